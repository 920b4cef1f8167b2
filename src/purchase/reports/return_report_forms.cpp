#include "purchase/reports/return_report_forms.h"

#include "purchase/reports/price_reports.h"
#include "purchase/reports/return_reports.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

LD_REPORT_FORM_OF(Tsp_cgthmx_frm, sp_cgthmx_frm, ld::purchase::returnDetailReport())
LD_REPORT_FORM_OF(Tsp_cgthhz_frm, sp_cgthhz_frm, ld::purchase::returnSummaryReport())
LD_REPORT_FORM_OF(Tsp_cghhmx_frm, sp_cghhmx_frm, ld::purchase::exchangeDetailReport())
LD_REPORT_FORM_OF(Tsp_cghhhz_frm, sp_cghhhz_frm, ld::purchase::exchangeSummaryReport())
LD_REPORT_FORM_OF(Tsp_cgjgfxb_frm, sp_cgjgfxb_frm, ld::purchase::purchasePriceAnalysis())
LD_REPORT_FORM_OF(Tsp_splsjgb_frm, sp_splsjgb_frm, ld::purchase::goodsPriceHistory())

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
