#pragma once

#include "family/documentkind.h"
#include "family/reports/reportkind.h"

namespace ld::stock {

// The detail and summary report of a one-warehouse stock document kind over
// its own two tables; the kind's category and the partner's own number join
// the columns and the criteria where the kind keeps them.
family::reports::ReportKind stockDocumentDetailReport(const family::DocumentKind& kind);
family::reports::ReportKind stockDocumentSummaryReport(const family::DocumentKind& kind);

// The detail and summary reports of other stock-in and other stock-out:
// report descriptors over the kinds' tables; the forms and the statements
// come from the report layer.
const family::reports::ReportKind& otherStockInDetailReport();    // 其它入库明细表
const family::reports::ReportKind& otherStockInSummaryReport();   // 其它入库汇总表
const family::reports::ReportKind& otherStockOutDetailReport();   // 其它出库明细表
const family::reports::ReportKind& otherStockOutSummaryReport();  // 其它出库汇总表

}  // namespace ld::stock
