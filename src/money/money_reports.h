#pragma once

#include "family/reports/reportkind.h"
#include "money/money_kind.h"

namespace ld::money {

// The detail (one row per write-off line) and summary (one row per partner)
// reports of a side.
const family::reports::ReportKind& detailReport(const MoneyKind& k);   // 付款单明细表, 收款单明细表
const family::reports::ReportKind& summaryReport(const MoneyKind& k);  // 付款单汇总表, 收款单汇总表

// The management list's search: its criteria on the header table alone.
const family::reports::ReportKind& listSearch(const MoneyKind& k);

}  // namespace ld::money
