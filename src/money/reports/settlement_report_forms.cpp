#include "money/reports/settlement_report_forms.h"

#include <map>
#include <memory>

#include "family/kindforms.h"
#include "money/reports/settlement_reports.h"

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

}  // namespace

QPointer<Tsp_cgdjyfklb_frm> sp_cgdjyfklb_frm;
QPointer<Tsp_xsdjysklb_frm> sp_xsdjysklb_frm;
QPointer<Tsp_cgdjfkfxb_frm> sp_cgdjfkfxb_frm;
QPointer<Tsp_xsdjskfxb_frm> sp_xsdjskfxb_frm;
QPointer<Tsp_cgdddjfkfxb_frm> sp_cgdddjfkfxb_frm;
QPointer<Tsp_xsdddjskfxb_frm> sp_xsdddjskfxb_frm;

Tsp_cgdjyfklb_frm::Tsp_cgdjyfklb_frm(QWidget* parent) : ReportForm(looking(ld::money::payablesList()), parent) {}
Tsp_xsdjysklb_frm::Tsp_xsdjysklb_frm(QWidget* parent) : ReportForm(looking(ld::money::receivablesList()), parent) {}
Tsp_cgdjfkfxb_frm::Tsp_cgdjfkfxb_frm(QWidget* parent) : ReportForm(looking(ld::money::paymentAnalysis()), parent) {}
Tsp_xsdjskfxb_frm::Tsp_xsdjskfxb_frm(QWidget* parent) : ReportForm(looking(ld::money::receiptAnalysis()), parent) {}
Tsp_cgdddjfkfxb_frm::Tsp_cgdddjfkfxb_frm(QWidget* parent)
    : ReportForm(looking(ld::money::purchaseOrderDepositAnalysis()), parent) {}
Tsp_xsdddjskfxb_frm::Tsp_xsdddjskfxb_frm(QWidget* parent)
    : ReportForm(looking(ld::money::salesOrderDepositAnalysis()), parent) {}

namespace ld::money {

void registerSettlementReportActions() {
    shell::registerAction(payablesList().action, [] { openReport(sp_cgdjyfklb_frm); });
    shell::registerAction(receivablesList().action, [] { openReport(sp_xsdjysklb_frm); });
    shell::registerAction(paymentAnalysis().action, [] { openReport(sp_cgdjfkfxb_frm); });
    shell::registerAction(receiptAnalysis().action, [] { openReport(sp_xsdjskfxb_frm); });
    shell::registerAction(purchaseOrderDepositAnalysis().action, [] { openReport(sp_cgdddjfkfxb_frm); });
    shell::registerAction(salesOrderDepositAnalysis().action, [] { openReport(sp_xsdddjskfxb_frm); });
}

}  // namespace ld::money
