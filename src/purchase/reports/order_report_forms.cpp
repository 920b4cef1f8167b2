#include "purchase/reports/order_report_forms.h"

#include "purchase/reports/order_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_cgsqmx_frm> sp_cgsqmx_frm;
QPointer<Tsp_cgsqhz_frm> sp_cgsqhz_frm;
QPointer<Tsp_cgsqzxmx_frm> sp_cgsqzxmx_frm;
QPointer<Tsp_cgddmx_frm> sp_cgddmx_frm;
QPointer<Tsp_cgddhz_frm> sp_cgddhz_frm;
QPointer<Tsp_cgddrbb_frm> sp_cgddrbb_frm;
QPointer<Tsp_cgddybb_frm> sp_cgddybb_frm;
QPointer<Tsp_cgddzxmx_frm> sp_cgddzxmx_frm;
QPointer<Tsp_cgjhfxb_frm> sp_cgjhfxb_frm;

Tsp_cgsqmx_frm::Tsp_cgsqmx_frm(QWidget* parent)
    : ReportForm(ld::purchase::requisitionDetailReport(), parent) {}
Tsp_cgsqhz_frm::Tsp_cgsqhz_frm(QWidget* parent)
    : ReportForm(ld::purchase::requisitionSummaryReport(), parent) {}
Tsp_cgsqzxmx_frm::Tsp_cgsqzxmx_frm(QWidget* parent)
    : ReportForm(ld::purchase::requisitionExecutionReport(), parent) {}
Tsp_cgddmx_frm::Tsp_cgddmx_frm(QWidget* parent) : ReportForm(ld::purchase::orderDetailReport(), parent) {}
Tsp_cgddhz_frm::Tsp_cgddhz_frm(QWidget* parent) : ReportForm(ld::purchase::orderSummaryReport(), parent) {}
Tsp_cgddrbb_frm::Tsp_cgddrbb_frm(QWidget* parent) : ReportForm(ld::purchase::orderDayReport(), parent) {}
Tsp_cgddybb_frm::Tsp_cgddybb_frm(QWidget* parent) : ReportForm(ld::purchase::orderMonthReport(), parent) {}
Tsp_cgddzxmx_frm::Tsp_cgddzxmx_frm(QWidget* parent)
    : ReportForm(ld::purchase::orderExecutionReport(), parent) {}
Tsp_cgjhfxb_frm::Tsp_cgjhfxb_frm(QWidget* parent)
    : ReportForm(ld::purchase::purchasePlanAnalysisReport(), parent) {}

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
