#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::money {

// The settlement reports of the documents a payment or receipt settles: one
// row per audited, not void document of a side's three kinds (returns, and on
// the purchase side exchanges, counted negative), or per order asking for a
// deposit, with what has been paid or received on it and what is still open,
// in its own currency and in the base currency at the currency's rate (1 when
// the currency has no rate). They only read; 查看 is added by their windows.
const family::reports::ReportKind& payablesList();                // 采购单据应付款列表
const family::reports::ReportKind& receivablesList();             // 销售单据应收款列表
const family::reports::ReportKind& paymentAnalysis();             // 采购单据付款分析表
const family::reports::ReportKind& receiptAnalysis();             // 销售单据收款分析表
const family::reports::ReportKind& purchaseOrderDepositAnalysis();  // 采购订单订金付款分析表
const family::reports::ReportKind& salesOrderDepositAnalysis();     // 销售订单订金收款分析表

// Every report above, in that order.
std::vector<const family::reports::ReportKind*> settlementReports();

}  // namespace ld::money
