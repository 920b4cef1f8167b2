#include "sales/reports/delivery_report_forms.h"

#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_xschmx_frm> sp_xschmx_frm;
QPointer<Tsp_xschhz_frm> sp_xschhz_frm;
QPointer<Tsp_xschrbb_frm> sp_xschrbb_frm;
QPointer<Tsp_xschybb_frm> sp_xschybb_frm;
QPointer<Tsp_xschzxmx_frm> sp_xschzxmx_frm;

Tsp_xschmx_frm::Tsp_xschmx_frm(QWidget* parent) : ReportForm(ld::sales::deliveryDetailReport(), parent) {}
Tsp_xschhz_frm::Tsp_xschhz_frm(QWidget* parent) : ReportForm(ld::sales::deliverySummaryReport(), parent) {}
Tsp_xschrbb_frm::Tsp_xschrbb_frm(QWidget* parent) : ReportForm(ld::sales::deliveryDayReport(), parent) {}
Tsp_xschybb_frm::Tsp_xschybb_frm(QWidget* parent) : ReportForm(ld::sales::deliveryMonthReport(), parent) {}
Tsp_xschzxmx_frm::Tsp_xschzxmx_frm(QWidget* parent)
    : ReportForm(ld::sales::deliveryExecutionReport(), parent) {}

namespace ld::sales {

void registerDeliveryReportActions() {
    shell::registerAction(u"xsgl_xschmx"_s, [] { openReport(sp_xschmx_frm); });
    shell::registerAction(u"xsgl_xschhz"_s, [] { openReport(sp_xschhz_frm); });
    shell::registerAction(u"xsgl_xschrbb"_s, [] { openReport(sp_xschrbb_frm); });
    shell::registerAction(u"xsgl_xschybb"_s, [] { openReport(sp_xschybb_frm); });
    shell::registerAction(u"xsgl_xschzxmx"_s, [] { openReport(sp_xschzxmx_frm); });
}

}  // namespace ld::sales
