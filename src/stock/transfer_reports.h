#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The transfer detail report (one row per line with its quantity in the
// stock unit) and summary report (one row per goods item): report
// descriptors over the transfer tables, both warehouses searchable.
const family::reports::ReportKind& transferDetailReport();   // 商品调拨明细表
const family::reports::ReportKind& transferSummaryReport();  // 商品调拨汇总表

}  // namespace ld::stock
