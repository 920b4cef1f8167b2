#pragma once

#include "purchase/reports/receipt_reports.h"

namespace ld::purchase {

// The detail and summary reports of purchase returns ("CT") and exchanges
// ("CH"): the receipt's report shapes with the outgoing kinds' words.
const family::reports::ReportKind& returnDetailReport();     // 采购退货明细表
const family::reports::ReportKind& returnSummaryReport();    // 采购退货汇总表
const family::reports::ReportKind& exchangeDetailReport();   // 采购换货明细表
const family::reports::ReportKind& exchangeSummaryReport();  // 采购换货汇总表

}  // namespace ld::purchase
