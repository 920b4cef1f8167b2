#include "purchase/reports/receipt_report_forms.h"

#include "purchase/reports/receipt_reports.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

LD_REPORT_FORM_OF(Tsp_cgjhmx_frm, sp_cgjhmx_frm, ld::purchase::receiptDetailReport())
LD_REPORT_FORM_OF(Tsp_cgjhhz_frm, sp_cgjhhz_frm, ld::purchase::receiptSummaryReport())
LD_REPORT_FORM_OF(Tsp_cgjhrbb_frm, sp_cgjhrbb_frm, ld::purchase::receiptDayReport())
LD_REPORT_FORM_OF(Tsp_cgjhybb_frm, sp_cgjhybb_frm, ld::purchase::receiptMonthReport())
LD_REPORT_FORM_OF(Tsp_cgjhzxmx_frm, sp_cgjhzxmx_frm, ld::purchase::receiptExecutionReport())

namespace ld::purchase {

void registerReportActions() {
    shell::registerAction(u"cggl_cgjhmx"_s, [] { shell::openSingle(sp_cgjhmx_frm); });
    shell::registerAction(u"cggl_cgjhhz"_s, [] { shell::openSingle(sp_cgjhhz_frm); });
    shell::registerAction(u"cggl_cgjhrbb"_s, [] { shell::openSingle(sp_cgjhrbb_frm); });
    shell::registerAction(u"cggl_cgjhybb"_s, [] { shell::openSingle(sp_cgjhybb_frm); });
    shell::registerAction(u"cggl_cgjhzxmx"_s, [] { shell::openSingle(sp_cgjhzxmx_frm); });
}

}  // namespace ld::purchase
