#include "purchase/reports/receipt_report_forms.h"

#include "purchase/reports/receipt_reports.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgjhmx_frm> sp_cgjhmx_frm;
QPointer<Tsp_cgjhhz_frm> sp_cgjhhz_frm;
QPointer<Tsp_cgjhrbb_frm> sp_cgjhrbb_frm;
QPointer<Tsp_cgjhybb_frm> sp_cgjhybb_frm;
QPointer<Tsp_cgjhzxmx_frm> sp_cgjhzxmx_frm;

Tsp_cgjhmx_frm::Tsp_cgjhmx_frm(QWidget* parent) : ReportForm(ld::purchase::receiptDetailReport(), parent) {}
Tsp_cgjhhz_frm::Tsp_cgjhhz_frm(QWidget* parent) : ReportForm(ld::purchase::receiptSummaryReport(), parent) {}
Tsp_cgjhrbb_frm::Tsp_cgjhrbb_frm(QWidget* parent) : ReportForm(ld::purchase::receiptDayReport(), parent) {}
Tsp_cgjhybb_frm::Tsp_cgjhybb_frm(QWidget* parent) : ReportForm(ld::purchase::receiptMonthReport(), parent) {}
Tsp_cgjhzxmx_frm::Tsp_cgjhzxmx_frm(QWidget* parent) : ReportForm(ld::purchase::receiptExecutionReport(), parent) {}


namespace ld::purchase {

void registerReportActions() {
    shell::registerAction(u"cggl_cgjhmx"_s, [] { shell::openSingle(sp_cgjhmx_frm); });
    shell::registerAction(u"cggl_cgjhhz"_s, [] { shell::openSingle(sp_cgjhhz_frm); });
    shell::registerAction(u"cggl_cgjhrbb"_s, [] { shell::openSingle(sp_cgjhrbb_frm); });
    shell::registerAction(u"cggl_cgjhybb"_s, [] { shell::openSingle(sp_cgjhybb_frm); });
    shell::registerAction(u"cggl_cgjhzxmx"_s, [] { shell::openSingle(sp_cgjhzxmx_frm); });
}

}  // namespace ld::purchase
