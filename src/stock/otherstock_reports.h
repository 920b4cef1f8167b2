#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The detail and summary reports of other stock-in and other stock-out:
// report descriptors over the kinds' tables; the forms and the statements
// come from the report layer.
const family::reports::ReportKind& otherStockInDetailReport();    // 其它入库明细表
const family::reports::ReportKind& otherStockInSummaryReport();   // 其它入库汇总表
const family::reports::ReportKind& otherStockOutDetailReport();   // 其它出库明细表
const family::reports::ReportKind& otherStockOutSummaryReport();  // 其它出库汇总表

}  // namespace ld::stock
