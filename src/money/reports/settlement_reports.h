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

// The supplier and customer statements: partner by partner, every audited,
// not void purchase (sales) document with its total, settled and open
// amount in its own and in the base currency, each header row followed by
// its goods lines. Returns and exchanges count with their kinds' signs. The
// rows are one statement: a header row per document (`djbh` set, amounts,
// no goods) and a line row per line (goods, `sl`, `je`, custom columns,
// `djbh` empty), each carrying the partner's code in `tempbh`; a document
// without lines still has one line row, holding only `tempbh`.
const family::reports::ReportKind& supplierStatement();  // 供应商对帐明细表
const family::reports::ReportKind& customerStatement();  // 客户对帐明细表

// The customer's and the supplier's statement, then every report above in
// that order.
std::vector<const family::reports::ReportKind*> settlementReports();

}  // namespace ld::money
