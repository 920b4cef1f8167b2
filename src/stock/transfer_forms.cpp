#include "stock/transfer_forms.h"

#include "stock/otherstock_forms.h"
#include "stock/transfer_kind.h"
#include "stock/transfer_reports.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

class TransferHooks : public family::DocumentHooks {
public:
    void fillOtherMenu(family::DocumentEntryForm& f, QMenu* menu, int) override { addStockLinesItem(f, menu); }
};

std::shared_ptr<family::DocumentHooks> transferHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<TransferHooks>();
    return hooks;
}

}  // namespace

const family::KindForms& transferForms() {
    static const family::KindForms forms{.kind = transferKind(),
                                         .hooks = transferHooks,
                                         .reports = {&transferDetailReport(), &transferSummaryReport()},
                                         .list = [] { return new Tsp_spdbgl_frm(); },
                                         .entry = [] { return new Tsp_spdbgladd_frm(); }};
    return forms;
}

void registerTransferActions() { family::registerKindForms(transferForms()); }

}  // namespace ld::stock

Tsp_spdbgl_frm::Tsp_spdbgl_frm(QWidget* parent) : DocumentListForm(ld::stock::transferForms(), parent) {}

Tsp_spdbgladd_frm::Tsp_spdbgladd_frm(QWidget* parent)
    : DocumentEntryForm(ld::stock::transferKind(), ld::stock::transferHooks(), parent) {}
