#pragma once

#include "family/reports/reportkind.h"

namespace ld::purchase {

// The purchase requisition's and the purchase order's report screens, and
// the purchase plan analysis. Each is a report descriptor; the forms and the
// statements come from the report layer. Requisitions and orders have
// tables of their own, so their reports carry no number-prefix condition.
const family::reports::ReportKind& requisitionDetailReport();     // 采购申请明细表
const family::reports::ReportKind& requisitionSummaryReport();    // 采购申请汇总表
const family::reports::ReportKind& requisitionExecutionReport();  // 采购申请执行明细表
const family::reports::ReportKind& orderDetailReport();           // 采购订单明细表
const family::reports::ReportKind& orderSummaryReport();          // 采购订单汇总表
const family::reports::ReportKind& orderDayReport();              // 采购订单日报表
const family::reports::ReportKind& orderMonthReport();            // 采购订单月报表
const family::reports::ReportKind& orderExecutionReport();        // 采购订单执行明细表

// 采购计划分析表: the goods whose stock over all warehouses is below their
// reasonable stock level (`sphlkcl` above 0), with the quantity to buy
// (`cysl` = `sphlkcl` − stock) and the default supplier, by goods code. Its
// statement serves pickers too: reportStatement(purchasePlanAnalysisReport(), ...).
const family::reports::ReportKind& purchasePlanAnalysisReport();

}  // namespace ld::purchase
