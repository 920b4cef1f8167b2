#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The stock cost analysis: one row per stock row (warehouse and goods item)
// with its opening, incoming, outgoing and current quantities, valued at the
// unit price the stock cost method in force selects: the goods' cost price
// for "商品成本价" (also when no method was ever saved), its purchase price
// for "商品进价", the stock row's own unit cost for any other method. The
// opening amount is always the opening quantity at the opening unit price.
// The method is read from the system settings by every statement, so a newly
// saved method applies from the next listing on. Rows in warehouse-name, then
// goods-code order; the first 100 at opening.
const family::reports::ReportKind& stockCostAnalysisReport();

}  // namespace ld::stock
