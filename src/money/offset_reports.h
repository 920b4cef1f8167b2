#pragma once

#include "family/reports/reportkind.h"
#include "money/offset_ops.h"

namespace ld::money {

// The offset list's search: its criteria on the advances' own table (no
// alias), the audited, unvoided advances of the kind left to the list.
const family::reports::ReportKind& offsetListSearch(const OffsetKind& k);

// The detail report (one row per offset line of every audited, unvoided
// advance of the kind; an advance without lines keeps one row with empty line
// columns) and the summary report (per partner, the advances' totals and the
// amounts offset from them in the base currency).
const family::reports::ReportKind& offsetDetailReport(const OffsetKind& k);   // 预付冲应付明细表, 预收冲应收明细表
const family::reports::ReportKind& offsetSummaryReport(const OffsetKind& k);  // 预付冲应付汇总表, 预收冲应收汇总表

}  // namespace ld::money
