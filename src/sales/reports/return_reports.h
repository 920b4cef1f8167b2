#pragma once

#include "sales/reports/delivery_reports.h"

namespace ld::sales {

// The detail and summary reports of sales returns ("XT") and exchanges
// ("XH"): the delivery's report shapes with the incoming kinds' words.
const family::reports::ReportKind& salesReturnDetailReport();      // 销售退货明细表
const family::reports::ReportKind& salesReturnSummaryReport();     // 销售退货汇总表
const family::reports::ReportKind& salesExchangeDetailReport();    // 销售换货明细表
const family::reports::ReportKind& salesExchangeSummaryReport();   // 销售换货汇总表

}  // namespace ld::sales
