#include "sales/reports/order_report_forms.h"

#include "sales/reports/order_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_xsbjmx_frm> sp_xsbjmx_frm;
QPointer<Tsp_xsbjhz_frm> sp_xsbjhz_frm;
QPointer<Tsp_xsddmx_frm> sp_xsddmx_frm;
QPointer<Tsp_xsddhz_frm> sp_xsddhz_frm;
QPointer<Tsp_xsddrbb_frm> sp_xsddrbb_frm;
QPointer<Tsp_xsddybb_frm> sp_xsddybb_frm;
QPointer<Tsp_xsddzxmx_frm> sp_xsddzxmx_frm;

Tsp_xsbjmx_frm::Tsp_xsbjmx_frm(QWidget* parent) : ReportForm(ld::sales::quotationDetailReport(), parent) {}
Tsp_xsbjhz_frm::Tsp_xsbjhz_frm(QWidget* parent) : ReportForm(ld::sales::quotationSummaryReport(), parent) {}
Tsp_xsddmx_frm::Tsp_xsddmx_frm(QWidget* parent) : ReportForm(ld::sales::salesOrderDetailReport(), parent) {}
Tsp_xsddhz_frm::Tsp_xsddhz_frm(QWidget* parent) : ReportForm(ld::sales::salesOrderSummaryReport(), parent) {}
Tsp_xsddrbb_frm::Tsp_xsddrbb_frm(QWidget* parent) : ReportForm(ld::sales::salesOrderDayReport(), parent) {}
Tsp_xsddybb_frm::Tsp_xsddybb_frm(QWidget* parent) : ReportForm(ld::sales::salesOrderMonthReport(), parent) {}
Tsp_xsddzxmx_frm::Tsp_xsddzxmx_frm(QWidget* parent)
    : ReportForm(ld::sales::salesOrderExecutionReport(), parent) {}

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
