#include "money/reports/settlement_report_forms.h"

#include <map>
#include <memory>

#include "family/kindforms.h"
#include "family/reports/goodscriteria.h"
#include "kit/grid/datagrid.h"
#include "money/reports/settlement_reports.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;
using ld::family::reports::ReportForm;
using ld::family::reports::ReportKind;

namespace {

// A report's descriptor with 查看 (the row's document in its kind's own
// form), made once per report and kept while the program runs, as the
// windows hold on to it.
const ReportKind& looking(const ReportKind& k) {
    static std::map<const ReportKind*, std::unique_ptr<ReportKind>> made;
    std::unique_ptr<ReportKind>& slot = made[&k];
    if (!slot) {
        slot = std::make_unique<ReportKind>(k);
        slot->look = &ld::family::lookAtDocument;
    }
    return *slot;
}

// The partner code every statement row carries is titled, though no column
// shows it; number custom columns are summed over the line rows that carry them.
void finishStatementGrid(ReportForm* form) {
    ld::grid::DataGrid* g = form->grid();
    g->setColumnTitle(u"tempbh"_s, u"编号"_s);
    for (const ld::dataset::CustomColumn& c : ld::family::documentCustomColumns()) {
        if (!c.isFloat() || g->columnOf(c.zdbh) < 0) continue;
        g->setFooter(c.zdbh, 0, ld::grid::Footer{.kind = ld::grid::FooterKind::Text, .text = u"合计"_s});
        g->setFooter(c.zdbh, 1, ld::grid::Footer{.kind = ld::grid::FooterKind::Sum, .format = ::gSpSz.tygs});
    }
}

}  // namespace

LD_REPORT_FORM_OF(Tsp_cgdjyfklb_frm, sp_cgdjyfklb_frm, looking(ld::money::payablesList()))
LD_REPORT_FORM_OF(Tsp_xsdjysklb_frm, sp_xsdjysklb_frm, looking(ld::money::receivablesList()))
LD_REPORT_FORM_OF(Tsp_cgdjfkfxb_frm, sp_cgdjfkfxb_frm, looking(ld::money::paymentAnalysis()))
LD_REPORT_FORM_OF(Tsp_xsdjskfxb_frm, sp_xsdjskfxb_frm, looking(ld::money::receiptAnalysis()))
LD_REPORT_FORM_OF(Tsp_cgdddjfkfxb_frm, sp_cgdddjfkfxb_frm, looking(ld::money::purchaseOrderDepositAnalysis()))
LD_REPORT_FORM_OF(Tsp_xsdddjskfxb_frm, sp_xsdddjskfxb_frm, looking(ld::money::salesOrderDepositAnalysis()))
QPointer<Tsp_gysdzmx_frm> sp_gysdzmx_frm;
QPointer<Tsp_khdzmx_frm> sp_khdzmx_frm;

Tsp_gysdzmx_frm::Tsp_gysdzmx_frm(QWidget* parent) : ReportForm(ld::money::supplierStatement(), parent) {
    finishStatementGrid(this);
}
Tsp_khdzmx_frm::Tsp_khdzmx_frm(QWidget* parent) : ReportForm(ld::money::customerStatement(), parent) {
    finishStatementGrid(this);
}

namespace ld::money {

void registerSettlementReportActions() {
    shell::registerAction(payablesList().action, [] { openReport(sp_cgdjyfklb_frm); });
    shell::registerAction(receivablesList().action, [] { openReport(sp_xsdjysklb_frm); });
    shell::registerAction(paymentAnalysis().action, [] { openReport(sp_cgdjfkfxb_frm); });
    shell::registerAction(receiptAnalysis().action, [] { openReport(sp_xsdjskfxb_frm); });
    shell::registerAction(purchaseOrderDepositAnalysis().action, [] { openReport(sp_cgdddjfkfxb_frm); });
    shell::registerAction(salesOrderDepositAnalysis().action, [] { openReport(sp_xsdddjskfxb_frm); });
    shell::registerAction(supplierStatement().action, [] { openReport(sp_gysdzmx_frm); });
    shell::registerAction(customerStatement().action, [] { openReport(sp_khdzmx_frm); });
}

}  // namespace ld::money
