#pragma once

#include "family/reports/reportkind.h"

namespace ld::sales {

// The sales quotation's and the sales order's report screens. Each is a
// report descriptor; quotations and orders have tables of their own, so
// their reports carry no number-prefix condition.
const family::reports::ReportKind& quotationDetailReport();      // 销售报价明细表
const family::reports::ReportKind& quotationSummaryReport();     // 销售报价汇总表
const family::reports::ReportKind& salesOrderDetailReport();     // 销售订单明细表
const family::reports::ReportKind& salesOrderSummaryReport();    // 销售订单汇总表
const family::reports::ReportKind& salesOrderDayReport();        // 销售订单日报表
const family::reports::ReportKind& salesOrderMonthReport();      // 销售订单月报表
const family::reports::ReportKind& salesOrderExecutionReport();  // 销售订单执行明细表

}  // namespace ld::sales
