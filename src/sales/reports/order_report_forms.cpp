#include "sales/reports/order_report_forms.h"

#include "sales/reports/order_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;

LD_REPORT_FORM_OF(Tsp_xsbjmx_frm, sp_xsbjmx_frm, ld::sales::quotationDetailReport())
LD_REPORT_FORM_OF(Tsp_xsbjhz_frm, sp_xsbjhz_frm, ld::sales::quotationSummaryReport())
LD_REPORT_FORM_OF(Tsp_xsddmx_frm, sp_xsddmx_frm, ld::sales::salesOrderDetailReport())
LD_REPORT_FORM_OF(Tsp_xsddhz_frm, sp_xsddhz_frm, ld::sales::salesOrderSummaryReport())
LD_REPORT_FORM_OF(Tsp_xsddrbb_frm, sp_xsddrbb_frm, ld::sales::salesOrderDayReport())
LD_REPORT_FORM_OF(Tsp_xsddybb_frm, sp_xsddybb_frm, ld::sales::salesOrderMonthReport())
LD_REPORT_FORM_OF(Tsp_xsddzxmx_frm, sp_xsddzxmx_frm, ld::sales::salesOrderExecutionReport())

namespace ld::sales {

void registerOrderReportActions() {
    shell::registerAction(u"xsgl_xsbjmx"_s, [] { openReport(sp_xsbjmx_frm); });
    shell::registerAction(u"xsgl_xsbjhz"_s, [] { openReport(sp_xsbjhz_frm); });
    shell::registerAction(u"xsgl_xsddmx"_s, [] { openReport(sp_xsddmx_frm); });
    shell::registerAction(u"xsgl_xsddhz"_s, [] { openReport(sp_xsddhz_frm); });
    shell::registerAction(u"xsgl_xsddrbb"_s, [] { openReport(sp_xsddrbb_frm); });
    shell::registerAction(u"xsgl_xsddybb"_s, [] { openReport(sp_xsddybb_frm); });
    shell::registerAction(u"xsgl_xsddzxmx"_s, [] { openReport(sp_xsddzxmx_frm); });
}

}  // namespace ld::sales
