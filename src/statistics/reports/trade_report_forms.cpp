#include "statistics/reports/trade_report_forms.h"

#include "statistics/reports/trade_reports.h"

using ld::family::reports::openReport;

LD_REPORT_FORM_OF(Tsp_cgjthhrbb_frm, sp_cgjthhrbb_frm, ld::statistics::purchaseDayReport())
LD_REPORT_FORM_OF(Tsp_cgjthhybb_frm, sp_cgjthhybb_frm, ld::statistics::purchaseMonthReport())
LD_REPORT_FORM_OF(Tsp_cgjthhmx_frm, sp_cgjthhmx_frm, ld::statistics::purchaseDetailReport())
LD_REPORT_FORM_OF(Tsp_cgjthhhz_frm, sp_cgjthhhz_frm, ld::statistics::purchaseSummaryReport())
LD_REPORT_FORM_OF(Tsp_xscthhrbb_frm, sp_xscthhrbb_frm, ld::statistics::salesDayReport())
LD_REPORT_FORM_OF(Tsp_xscthhybb_frm, sp_xscthhybb_frm, ld::statistics::salesMonthReport())
LD_REPORT_FORM_OF(Tsp_xscthhmx_frm, sp_xscthhmx_frm, ld::statistics::salesDetailReport())
LD_REPORT_FORM_OF(Tsp_xscthhhz_frm, sp_xscthhhz_frm, ld::statistics::salesSummaryReport())
LD_REPORT_FORM_OF(Tsp_spxslphb_frm, sp_spxslphb_frm, ld::statistics::goodsQuantityRanking())
LD_REPORT_FORM_OF(Tsp_spxsephb_frm, sp_spxsephb_frm, ld::statistics::goodsAmountRanking())
LD_REPORT_FORM_OF(Tsp_spxslrphb_frm, sp_spxslrphb_frm, ld::statistics::goodsProfitRanking())
LD_REPORT_FORM_OF(Tsp_khxsephb_frm, sp_khxsephb_frm, ld::statistics::customerAmountRanking())
LD_REPORT_FORM_OF(Tsp_khxslrphb_frm, sp_khxslrphb_frm, ld::statistics::customerProfitRanking())
LD_REPORT_FORM_OF(Tsp_spxsmx_frm, sp_spxsmx_frm, ld::statistics::goodsSalesDetail())
LD_REPORT_FORM_OF(Tsp_khxsmx_frm, sp_khxsmx_frm, ld::statistics::customerSalesDetail())
LD_REPORT_FORM_OF(Tsp_spxshz_frm, sp_spxshz_frm, ld::statistics::goodsSalesSummary())
LD_REPORT_FORM_OF(Tsp_khxshz_frm, sp_khxshz_frm, ld::statistics::customerSalesSummary())
LD_REPORT_FORM_OF(Tsp_bmyjmx_frm, sp_bmyjmx_frm, ld::statistics::departmentDetail())
LD_REPORT_FORM_OF(Tsp_ywyyjmx_frm, sp_ywyyjmx_frm, ld::statistics::salespersonDetail())
LD_REPORT_FORM_OF(Tsp_bmyjhz_frm, sp_bmyjhz_frm, ld::statistics::departmentSummary())
LD_REPORT_FORM_OF(Tsp_ywyyjhz_frm, sp_ywyyjhz_frm, ld::statistics::salespersonSummary())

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
