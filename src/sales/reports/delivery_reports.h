#pragma once

#include "family/reports/reportkind.h"

namespace ld::sales {

// The sales delivery's report screens. Each is a report descriptor over the
// delivery tables (shared with returns and exchanges, told apart by the "XC"
// prefix); the forms and the statements come from the report layer.
const family::reports::ReportKind& deliveryDetailReport();     // 销售出货明细表
const family::reports::ReportKind& deliverySummaryReport();    // 销售出货汇总表
const family::reports::ReportKind& deliveryDayReport();        // 销售出货日报表
const family::reports::ReportKind& deliveryMonthReport();      // 销售出货月报表
const family::reports::ReportKind& deliveryExecutionReport();  // 销售出货执行明细表

}  // namespace ld::sales
