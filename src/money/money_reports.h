#pragma once

#include <vector>

#include "family/reports/reportkind.h"
#include "money/money_kind.h"
#include "money/offset_ops.h"

namespace ld::money {

// The detail (one row per write-off line) and summary (one row per partner)
// reports of a side.
const family::reports::ReportKind& detailReport(const MoneyKind& k);   // 付款单明细表, 收款单明细表
const family::reports::ReportKind& summaryReport(const MoneyKind& k);  // 付款单汇总表, 收款单汇总表

// The management list's search: its criteria on the header table alone.
const family::reports::ReportKind& listSearch(const MoneyKind& k);

// The offset list's search: its criteria on the advances' own table (no
// alias), the audited, unvoided advances of the kind left to the list.
const family::reports::ReportKind& offsetListSearch(const OffsetKind& k);

// The detail report (one row per offset line of every audited, unvoided
// advance of the kind; an advance without lines keeps one row with empty line
// columns) and the summary report (per partner, the advances' totals and the
// amounts offset from them in the base currency).
const family::reports::ReportKind& offsetDetailReport(const OffsetKind& k);   // 预付冲应付明细表, 预收冲应收明细表
const family::reports::ReportKind& offsetSummaryReport(const OffsetKind& k);  // 预付冲应付汇总表, 预收冲应收汇总表

// Every money report screen with a menu action: each side's detail and
// summary reports, each offset kind's, the partner statements and the
// settlement analyses and lists. The composition root registers them in the
// catalogue.
std::vector<const family::reports::ReportKind*> moneyReports();

}  // namespace ld::money
