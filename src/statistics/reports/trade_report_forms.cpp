#include "statistics/reports/trade_report_forms.h"

#include "statistics/reports/trade_reports.h"

using ld::family::reports::openReport;
using ld::family::reports::ReportForm;

QPointer<Tsp_cgjthhrbb_frm> sp_cgjthhrbb_frm;
QPointer<Tsp_cgjthhybb_frm> sp_cgjthhybb_frm;
QPointer<Tsp_cgjthhmx_frm> sp_cgjthhmx_frm;
QPointer<Tsp_cgjthhhz_frm> sp_cgjthhhz_frm;
QPointer<Tsp_xscthhrbb_frm> sp_xscthhrbb_frm;
QPointer<Tsp_xscthhybb_frm> sp_xscthhybb_frm;
QPointer<Tsp_xscthhmx_frm> sp_xscthhmx_frm;
QPointer<Tsp_xscthhhz_frm> sp_xscthhhz_frm;
QPointer<Tsp_spxslphb_frm> sp_spxslphb_frm;
QPointer<Tsp_spxsephb_frm> sp_spxsephb_frm;
QPointer<Tsp_spxslrphb_frm> sp_spxslrphb_frm;
QPointer<Tsp_khxsephb_frm> sp_khxsephb_frm;
QPointer<Tsp_khxslrphb_frm> sp_khxslrphb_frm;
QPointer<Tsp_spxsmx_frm> sp_spxsmx_frm;
QPointer<Tsp_khxsmx_frm> sp_khxsmx_frm;
QPointer<Tsp_spxshz_frm> sp_spxshz_frm;
QPointer<Tsp_khxshz_frm> sp_khxshz_frm;
QPointer<Tsp_bmyjmx_frm> sp_bmyjmx_frm;
QPointer<Tsp_ywyyjmx_frm> sp_ywyyjmx_frm;
QPointer<Tsp_bmyjhz_frm> sp_bmyjhz_frm;
QPointer<Tsp_ywyyjhz_frm> sp_ywyyjhz_frm;

Tsp_cgjthhrbb_frm::Tsp_cgjthhrbb_frm(QWidget* parent) : ReportForm(ld::statistics::purchaseDayReport(), parent) {}
Tsp_cgjthhybb_frm::Tsp_cgjthhybb_frm(QWidget* parent) : ReportForm(ld::statistics::purchaseMonthReport(), parent) {}
Tsp_cgjthhmx_frm::Tsp_cgjthhmx_frm(QWidget* parent) : ReportForm(ld::statistics::purchaseDetailReport(), parent) {}
Tsp_cgjthhhz_frm::Tsp_cgjthhhz_frm(QWidget* parent) : ReportForm(ld::statistics::purchaseSummaryReport(), parent) {}
Tsp_xscthhrbb_frm::Tsp_xscthhrbb_frm(QWidget* parent) : ReportForm(ld::statistics::salesDayReport(), parent) {}
Tsp_xscthhybb_frm::Tsp_xscthhybb_frm(QWidget* parent) : ReportForm(ld::statistics::salesMonthReport(), parent) {}
Tsp_xscthhmx_frm::Tsp_xscthhmx_frm(QWidget* parent) : ReportForm(ld::statistics::salesDetailReport(), parent) {}
Tsp_xscthhhz_frm::Tsp_xscthhhz_frm(QWidget* parent) : ReportForm(ld::statistics::salesSummaryReport(), parent) {}
Tsp_spxslphb_frm::Tsp_spxslphb_frm(QWidget* parent) : ReportForm(ld::statistics::goodsQuantityRanking(), parent) {}
Tsp_spxsephb_frm::Tsp_spxsephb_frm(QWidget* parent) : ReportForm(ld::statistics::goodsAmountRanking(), parent) {}
Tsp_spxslrphb_frm::Tsp_spxslrphb_frm(QWidget* parent) : ReportForm(ld::statistics::goodsProfitRanking(), parent) {}
Tsp_khxsephb_frm::Tsp_khxsephb_frm(QWidget* parent) : ReportForm(ld::statistics::customerAmountRanking(), parent) {}
Tsp_khxslrphb_frm::Tsp_khxslrphb_frm(QWidget* parent) : ReportForm(ld::statistics::customerProfitRanking(), parent) {}
Tsp_spxsmx_frm::Tsp_spxsmx_frm(QWidget* parent) : ReportForm(ld::statistics::goodsSalesDetail(), parent) {}
Tsp_khxsmx_frm::Tsp_khxsmx_frm(QWidget* parent) : ReportForm(ld::statistics::customerSalesDetail(), parent) {}
Tsp_spxshz_frm::Tsp_spxshz_frm(QWidget* parent) : ReportForm(ld::statistics::goodsSalesSummary(), parent) {}
Tsp_khxshz_frm::Tsp_khxshz_frm(QWidget* parent) : ReportForm(ld::statistics::customerSalesSummary(), parent) {}
Tsp_bmyjmx_frm::Tsp_bmyjmx_frm(QWidget* parent) : ReportForm(ld::statistics::departmentDetail(), parent) {}
Tsp_ywyyjmx_frm::Tsp_ywyyjmx_frm(QWidget* parent) : ReportForm(ld::statistics::salespersonDetail(), parent) {}
Tsp_bmyjhz_frm::Tsp_bmyjhz_frm(QWidget* parent) : ReportForm(ld::statistics::departmentSummary(), parent) {}
Tsp_ywyyjhz_frm::Tsp_ywyyjhz_frm(QWidget* parent) : ReportForm(ld::statistics::salespersonSummary(), parent) {}

namespace ld::statistics {

void registerTradeReportActions() {
    shell::registerAction(purchaseDayReport().action, [] { openReport(sp_cgjthhrbb_frm); });
    shell::registerAction(purchaseMonthReport().action, [] { openReport(sp_cgjthhybb_frm); });
    shell::registerAction(purchaseDetailReport().action, [] { openReport(sp_cgjthhmx_frm); });
    shell::registerAction(purchaseSummaryReport().action, [] { openReport(sp_cgjthhhz_frm); });
    shell::registerAction(salesDayReport().action, [] { openReport(sp_xscthhrbb_frm); });
    shell::registerAction(salesMonthReport().action, [] { openReport(sp_xscthhybb_frm); });
    shell::registerAction(salesDetailReport().action, [] { openReport(sp_xscthhmx_frm); });
    shell::registerAction(salesSummaryReport().action, [] { openReport(sp_xscthhhz_frm); });
    shell::registerAction(goodsQuantityRanking().action, [] { openReport(sp_spxslphb_frm); });
    shell::registerAction(goodsAmountRanking().action, [] { openReport(sp_spxsephb_frm); });
    shell::registerAction(goodsProfitRanking().action, [] { openReport(sp_spxslrphb_frm); });
    shell::registerAction(customerAmountRanking().action, [] { openReport(sp_khxsephb_frm); });
    shell::registerAction(customerProfitRanking().action, [] { openReport(sp_khxslrphb_frm); });
    shell::registerAction(goodsSalesDetail().action, [] { openReport(sp_spxsmx_frm); });
    shell::registerAction(customerSalesDetail().action, [] { openReport(sp_khxsmx_frm); });
    shell::registerAction(goodsSalesSummary().action, [] { openReport(sp_spxshz_frm); });
    shell::registerAction(customerSalesSummary().action, [] { openReport(sp_khxshz_frm); });
    shell::registerAction(departmentDetail().action, [] { openReport(sp_bmyjmx_frm); });
    shell::registerAction(salespersonDetail().action, [] { openReport(sp_ywyyjmx_frm); });
    shell::registerAction(departmentSummary().action, [] { openReport(sp_bmyjhz_frm); });
    shell::registerAction(salespersonSummary().action, [] { openReport(sp_ywyyjhz_frm); });
}

}  // namespace ld::statistics
