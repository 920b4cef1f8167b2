#include "purchase/reports/return_report_forms.h"

#include "purchase/reports/price_reports.h"
#include "purchase/reports/return_reports.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgthmx_frm> sp_cgthmx_frm;
QPointer<Tsp_cgthhz_frm> sp_cgthhz_frm;
QPointer<Tsp_cghhmx_frm> sp_cghhmx_frm;
QPointer<Tsp_cghhhz_frm> sp_cghhhz_frm;
QPointer<Tsp_cgjgfxb_frm> sp_cgjgfxb_frm;
QPointer<Tsp_splsjgb_frm> sp_splsjgb_frm;

Tsp_cgthmx_frm::Tsp_cgthmx_frm(QWidget* parent) : ReportForm(ld::purchase::returnDetailReport(), parent) {}
Tsp_cgthhz_frm::Tsp_cgthhz_frm(QWidget* parent) : ReportForm(ld::purchase::returnSummaryReport(), parent) {}
Tsp_cghhmx_frm::Tsp_cghhmx_frm(QWidget* parent) : ReportForm(ld::purchase::exchangeDetailReport(), parent) {}
Tsp_cghhhz_frm::Tsp_cghhhz_frm(QWidget* parent) : ReportForm(ld::purchase::exchangeSummaryReport(), parent) {}
Tsp_cgjgfxb_frm::Tsp_cgjgfxb_frm(QWidget* parent) : ReportForm(ld::purchase::purchasePriceAnalysis(), parent) {}
Tsp_splsjgb_frm::Tsp_splsjgb_frm(QWidget* parent) : ReportForm(ld::purchase::goodsPriceHistory(), parent) {}


namespace ld::purchase {

void registerReturnReportActions() {
    shell::registerAction(returnDetailReport().action, [] { shell::openSingle(sp_cgthmx_frm); });
    shell::registerAction(returnSummaryReport().action, [] { shell::openSingle(sp_cgthhz_frm); });
    shell::registerAction(exchangeDetailReport().action, [] { shell::openSingle(sp_cghhmx_frm); });
    shell::registerAction(exchangeSummaryReport().action, [] { shell::openSingle(sp_cghhhz_frm); });
    shell::registerAction(purchasePriceAnalysis().action, [] { shell::openSingle(sp_cgjgfxb_frm); });
    shell::registerAction(goodsPriceHistory().action, [] { shell::openSingle(sp_splsjgb_frm); });
}

}  // namespace ld::purchase
