#include "sales/reports/return_report_forms.h"

#include "sales/reports/return_reports.h"

using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_xsthmx_frm> sp_xsthmx_frm;
QPointer<Tsp_xsthhz_frm> sp_xsthhz_frm;
QPointer<Tsp_xshhmx_frm> sp_xshhmx_frm;
QPointer<Tsp_xshhhz_frm> sp_xshhhz_frm;

Tsp_xsthmx_frm::Tsp_xsthmx_frm(QWidget* parent) : ReportForm(ld::sales::salesReturnDetailReport(), parent) {}
Tsp_xsthhz_frm::Tsp_xsthhz_frm(QWidget* parent) : ReportForm(ld::sales::salesReturnSummaryReport(), parent) {}
Tsp_xshhmx_frm::Tsp_xshhmx_frm(QWidget* parent) : ReportForm(ld::sales::salesExchangeDetailReport(), parent) {}
Tsp_xshhhz_frm::Tsp_xshhhz_frm(QWidget* parent) : ReportForm(ld::sales::salesExchangeSummaryReport(), parent) {}

namespace ld::sales {

void registerSalesReturnReportActions() {
    shell::registerAction(salesReturnDetailReport().action, [] { openReport(sp_xsthmx_frm); });
    shell::registerAction(salesReturnSummaryReport().action, [] { openReport(sp_xsthhz_frm); });
    shell::registerAction(salesExchangeDetailReport().action, [] { openReport(sp_xshhmx_frm); });
    shell::registerAction(salesExchangeSummaryReport().action, [] { openReport(sp_xshhhz_frm); });
}

}  // namespace ld::sales
