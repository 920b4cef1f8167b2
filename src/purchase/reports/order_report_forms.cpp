#include "purchase/reports/order_report_forms.h"

#include "purchase/reports/order_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;

LD_REPORT_FORM_OF(Tsp_cgsqmx_frm, sp_cgsqmx_frm, ld::purchase::requisitionDetailReport())
LD_REPORT_FORM_OF(Tsp_cgsqhz_frm, sp_cgsqhz_frm, ld::purchase::requisitionSummaryReport())
LD_REPORT_FORM_OF(Tsp_cgsqzxmx_frm, sp_cgsqzxmx_frm, ld::purchase::requisitionExecutionReport())
LD_REPORT_FORM_OF(Tsp_cgddmx_frm, sp_cgddmx_frm, ld::purchase::orderDetailReport())
LD_REPORT_FORM_OF(Tsp_cgddhz_frm, sp_cgddhz_frm, ld::purchase::orderSummaryReport())
LD_REPORT_FORM_OF(Tsp_cgddrbb_frm, sp_cgddrbb_frm, ld::purchase::orderDayReport())
LD_REPORT_FORM_OF(Tsp_cgddybb_frm, sp_cgddybb_frm, ld::purchase::orderMonthReport())
LD_REPORT_FORM_OF(Tsp_cgddzxmx_frm, sp_cgddzxmx_frm, ld::purchase::orderExecutionReport())
LD_REPORT_FORM_OF(Tsp_cgjhfxb_frm, sp_cgjhfxb_frm, ld::purchase::purchasePlanAnalysisReport())

namespace ld::purchase {

void registerOrderReportActions() {
    shell::registerAction(u"cggl_cgsqmx"_s, [] { openReport(sp_cgsqmx_frm); });
    shell::registerAction(u"cggl_cgsqhz"_s, [] { openReport(sp_cgsqhz_frm); });
    shell::registerAction(u"cggl_cgsqzxmx"_s, [] { openReport(sp_cgsqzxmx_frm); });
    shell::registerAction(u"cggl_cgddmx"_s, [] { openReport(sp_cgddmx_frm); });
    shell::registerAction(u"cggl_cgddhz"_s, [] { openReport(sp_cgddhz_frm); });
    shell::registerAction(u"cggl_cgddrbb"_s, [] { openReport(sp_cgddrbb_frm); });
    shell::registerAction(u"cggl_cgddybb"_s, [] { openReport(sp_cgddybb_frm); });
    shell::registerAction(u"cggl_cgddzxmx"_s, [] { openReport(sp_cgddzxmx_frm); });
    shell::registerAction(u"cggl_cgjhfxb"_s, [] { openReport(sp_cgjhfxb_frm); });
}

}  // namespace ld::purchase
