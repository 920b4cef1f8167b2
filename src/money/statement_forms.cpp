#include "money/statement_forms.h"

#include "family/reports/goodscriteria.h"
#include "kit/grid/datagrid.h"
#include "money/reports/settlement_reports.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_gysdzmx_frm> sp_gysdzmx_frm;
QPointer<Tsp_khdzmx_frm> sp_khdzmx_frm;

namespace {

// The partner code every row carries is titled, though no column shows it;
// number custom columns are summed over the line rows that carry them.
void finishGrid(ReportForm* form) {
    ld::grid::DataGrid* g = form->grid();
    g->setColumnTitle(u"tempbh"_s, u"编号"_s);
    for (const ld::dataset::CustomColumn& c : ld::family::documentCustomColumns()) {
        if (!c.isFloat() || g->columnOf(c.zdbh) < 0) continue;
        g->setFooter(c.zdbh, 0, ld::grid::Footer{.kind = ld::grid::FooterKind::Text, .text = u"合计"_s});
        g->setFooter(c.zdbh, 1, ld::grid::Footer{.kind = ld::grid::FooterKind::Sum, .format = ::gSpSz.tygs});
    }
}

}  // namespace

Tsp_gysdzmx_frm::Tsp_gysdzmx_frm(QWidget* parent) : ReportForm(ld::money::supplierStatement(), parent) {
    finishGrid(this);
}
Tsp_khdzmx_frm::Tsp_khdzmx_frm(QWidget* parent) : ReportForm(ld::money::customerStatement(), parent) {
    finishGrid(this);
}

namespace ld::money {

void registerStatementActions() {
    shell::registerAction(supplierStatement().action, [] { openReport(sp_gysdzmx_frm); });
    shell::registerAction(customerStatement().action, [] { openReport(sp_khdzmx_frm); });
}

}  // namespace ld::money
