#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The stocktake detail report (one row per counted line) and summary report
// (the lines' quantities and amounts summed per goods item), as report
// descriptors with their own statements over the stocktake tables.
const family::reports::ReportKind& stocktakeDetailReport();   // 商品盘点明细表
const family::reports::ReportKind& stocktakeSummaryReport();  // 商品盘点汇总表

}  // namespace ld::stock
