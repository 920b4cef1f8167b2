#include "sales/reports/return_report_forms.h"

#include "sales/reports/return_reports.h"

using ld::family::reports::openReport;

LD_REPORT_FORM_OF(Tsp_xsthmx_frm, sp_xsthmx_frm, ld::sales::salesReturnDetailReport())
LD_REPORT_FORM_OF(Tsp_xsthhz_frm, sp_xsthhz_frm, ld::sales::salesReturnSummaryReport())
LD_REPORT_FORM_OF(Tsp_xshhmx_frm, sp_xshhmx_frm, ld::sales::salesExchangeDetailReport())
LD_REPORT_FORM_OF(Tsp_xshhhz_frm, sp_xshhhz_frm, ld::sales::salesExchangeSummaryReport())

namespace ld::sales {

void registerSalesReturnReportActions() {
    shell::registerAction(salesReturnDetailReport().action, [] { openReport(sp_xsthmx_frm); });
    shell::registerAction(salesReturnSummaryReport().action, [] { openReport(sp_xsthhz_frm); });
    shell::registerAction(salesExchangeDetailReport().action, [] { openReport(sp_xshhmx_frm); });
    shell::registerAction(salesExchangeSummaryReport().action, [] { openReport(sp_xshhhz_frm); });
}

}  // namespace ld::sales
