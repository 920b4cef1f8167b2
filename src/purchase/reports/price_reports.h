#pragma once

#include "family/reports/reportkind.h"

namespace ld::purchase {

// What was paid for goods on audited, not void purchase receipts ("CJ";
// returns and exchanges in the same tables never count), over lines with a
// positive quantity: per goods item the highest, lowest, average and latest
// unit price per stock unit in the base currency, and every such line, the
// last entered first.
const family::reports::ReportKind& purchasePriceAnalysis();  // 采购价格分析表
const family::reports::ReportKind& goodsPriceHistory();      // 商品历史价格表

}  // namespace ld::purchase
