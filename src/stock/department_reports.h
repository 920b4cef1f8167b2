#pragma once

#include "family/documentkind.h"
#include "family/reports/reportkind.h"

namespace ld::stock {

// The detail and summary reports of the stock adjustment, the requisition
// for use, the three department documents and production in-stock: report
// descriptors over each kind's tables, with its department (its subtree
// counts) or its adjustment reason among the criteria.
const family::reports::ReportKind& departmentStockDetailReport(const family::DocumentKind& kind);   // ...明细表
const family::reports::ReportKind& departmentStockSummaryReport(const family::DocumentKind& kind);  // ...汇总表

}  // namespace ld::stock
