#include "stock/stocktake_kindforms.h"

#include "shell/globals.h"
#include "shell/session.h"
#include "stock/stocktake_forms.h"
#include "stock/stocktake_hooks.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_reports.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

const family::KindForms& stocktakeForms() {
    static const family::KindForms forms{
        .kind = stocktakeKind(),
        .hooks = makeStocktakeHooks,
        .reports = {&stocktakeDetailReport(), &stocktakeSummaryReport()},
        .list = [] { return new Tsp_sppdgl_frm(); },
        .entry = []() -> family::DocumentEntryForm* { return new Tsp_sppdgladd_frm(); }};
    return forms;
}

void registerStocktakeActions() {
    family::registerKindForms(stocktakeForms());
    shell::registerAction(u"kcgl_pdkqygb"_s, [] { shell::openSingle(sp_pdkqygb_frm); });
    shell::registerAction(u"xtsz_spcbjsfs"_s, [] {
        Tsp_spcbjsfs_frm f;
        f.exec();
    });
}

}  // namespace ld::stock

using namespace ld;
using namespace ld::stock;

Tsp_sppdgl_frm::Tsp_sppdgl_frm(QWidget* parent) : DocumentListForm(stocktakeForms(), parent) {}

Tsp_sppdgladd_frm::Tsp_sppdgladd_frm(QWidget* parent)
    : DocumentEntryForm(stocktakeKind(), stocktakeForms().makeHooks(), parent) {}

Tsp_sppdgladd_frm::Tsp_sppdgladd_frm(family::DocumentListForm& list, const QString& mode, QWidget* parent)
    : Tsp_sppdgladd_frm(parent) {
    Mode = mode;
    HeaderQuery = &list;
    if (mode == u"look"_s) LinesQuery = list.lineGrid();
}
