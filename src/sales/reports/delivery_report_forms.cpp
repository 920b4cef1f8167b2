#include "sales/reports/delivery_report_forms.h"

#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;

LD_REPORT_FORM_OF(Tsp_xschmx_frm, sp_xschmx_frm, ld::sales::deliveryDetailReport())
LD_REPORT_FORM_OF(Tsp_xschhz_frm, sp_xschhz_frm, ld::sales::deliverySummaryReport())
LD_REPORT_FORM_OF(Tsp_xschrbb_frm, sp_xschrbb_frm, ld::sales::deliveryDayReport())
LD_REPORT_FORM_OF(Tsp_xschybb_frm, sp_xschybb_frm, ld::sales::deliveryMonthReport())
LD_REPORT_FORM_OF(Tsp_xschzxmx_frm, sp_xschzxmx_frm, ld::sales::deliveryExecutionReport())

namespace ld::sales {

void registerDeliveryReportActions() {
    shell::registerAction(u"xsgl_xschmx"_s, [] { openReport(sp_xschmx_frm); });
    shell::registerAction(u"xsgl_xschhz"_s, [] { openReport(sp_xschhz_frm); });
    shell::registerAction(u"xsgl_xschrbb"_s, [] { openReport(sp_xschrbb_frm); });
    shell::registerAction(u"xsgl_xschybb"_s, [] { openReport(sp_xschybb_frm); });
    shell::registerAction(u"xsgl_xschzxmx"_s, [] { openReport(sp_xschzxmx_frm); });
}

}  // namespace ld::sales
