#pragma once

#include "family/reports/reportkind.h"

namespace ld::statistics {

// The reports that read across the three kinds of one side's shared tables:
// purchase receipts, returns and exchanges, or sales deliveries, returns and
// exchanges. Each is a report descriptor whose sources are those kinds, each
// counting with the sign its own descriptor gives (returns against, and on
// the purchase side exchanges against too); forms and statements come from
// the report layer.

const family::reports::ReportKind& purchaseDayReport();      // 采购进退换货日报表
const family::reports::ReportKind& purchaseMonthReport();    // 采购进退换货月报表
const family::reports::ReportKind& purchaseDetailReport();   // 采购进退换货明细表
const family::reports::ReportKind& purchaseSummaryReport();  // 采购进退换货汇总表
const family::reports::ReportKind& salesDayReport();         // 销售出退换货日报表
const family::reports::ReportKind& salesMonthReport();       // 销售出退换货月报表
const family::reports::ReportKind& salesDetailReport();      // 销售出退换货明细表
const family::reports::ReportKind& salesSummaryReport();     // 销售出退换货汇总表

// Rankings of the audited, not void sales, highest first.
const family::reports::ReportKind& goodsQuantityRanking();   // 商品销售量排行榜
const family::reports::ReportKind& goodsAmountRanking();     // 商品销售额排行榜
const family::reports::ReportKind& goodsProfitRanking();     // 商品销售利润排行榜
const family::reports::ReportKind& customerAmountRanking();  // 客户销售额排行榜
const family::reports::ReportKind& customerProfitRanking();  // 客户销售利润排行榜

// Sales with cost and profit, line by line and totalled.
const family::reports::ReportKind& goodsSalesDetail();       // 商品销售明细表
const family::reports::ReportKind& goodsSalesSummary();      // 商品销售汇总表
const family::reports::ReportKind& customerSalesDetail();    // 客户销售明细表
const family::reports::ReportKind& customerSalesSummary();   // 客户销售汇总表

// Sales performance, shown while sales performance is switched on.
const family::reports::ReportKind& departmentDetail();       // 部门业绩明细表
const family::reports::ReportKind& salespersonDetail();      // 业务员业绩明细表
const family::reports::ReportKind& departmentSummary();      // 部门业绩汇总表
const family::reports::ReportKind& salespersonSummary();     // 业务员业绩汇总表

// Every report above, for registration and tests.
std::vector<const family::reports::ReportKind*> tradeReports();

}  // namespace ld::statistics
