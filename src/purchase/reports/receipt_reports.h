#pragma once

#include "family/reports/reportkind.h"

namespace ld::purchase {

// The purchase receipt's report screens. Each is a report descriptor over
// the receipt tables (shared with returns and exchanges, told apart by the
// "CJ" prefix); the forms and the statements come from the report layer.
const family::reports::ReportKind& receiptDetailReport();     // 采购进货明细表
const family::reports::ReportKind& receiptSummaryReport();    // 采购进货汇总表
const family::reports::ReportKind& receiptDayReport();        // 采购进货日报表
const family::reports::ReportKind& receiptMonthReport();      // 采购进货月报表
const family::reports::ReportKind& receiptExecutionReport();  // 采购进货执行明细表

}  // namespace ld::purchase
