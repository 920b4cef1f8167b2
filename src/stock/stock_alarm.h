#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The two pages of the stock alarm: goods whose total stock over all
// warehouses lies below their lower limit (a goods item without any stock row
// counts 0, so a lower limit of 0 lists it only when its stock is negative),
// and goods with an upper limit whose stock lies above it (an upper limit of
// 0 means none). Each page lists its first 100 goods in code order when it
// is first shown; "全部&A", the category tree and the search list them all.
const family::reports::ReportKind& stockBelowLowerLimitReport();
const family::reports::ReportKind& stockAboveUpperLimitReport();

}  // namespace ld::stock
