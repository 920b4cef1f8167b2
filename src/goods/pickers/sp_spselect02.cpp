#include "goods/pickers/sp_spselect02.h"

#include "goods/sp_spadd.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_spselect02_frm> sp_spselect02_frm;

Tsp_spselect02_frm::Tsp_spselect02_frm(QWidget* parent) : Tsp_spselect_frm(parent, Variant::Copy) {}

void Tsp_spselect02_frm::SpeedButton55Click() {
    dataset::DataSet* d = currentRow();
    if (!d) {
        ui::information(this, ld::goods::kNoPick);
        return;
    }
    if (gSpSpbs.spxzms != ld::goods::kPickSingle || !sp_spadd_frm) return;
    // The entry form empties itself and takes the copy; its own messages say
    // what failed, and the picker then stays open.
    const QString code = currentCode();
    if (!sp_spadd_frm->copyFrom(code)) return;
    close();
}
