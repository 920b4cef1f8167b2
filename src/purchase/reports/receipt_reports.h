#pragma once

#include "family/reports/report_parts.h"

namespace ld::purchase {

// The titles that tell the line reports of the kinds kept in the receipt
// tables apart.
using PurchaseWords = family::reports::LineReportWords;
// The receipt's tables, words and criteria, and the titles of its line
// reports: what the reports across the purchase kinds start from.
const family::reports::ReportFamily& receiptReportFamily();
// The kinds kept in these tables as sources of the reports across them, in
// the order of their type names, each with the sign of its own movement
// (goods coming in count positive), and the document-kind box of
// their searches ("采购单据").
const std::vector<family::reports::ReportSource>& purchaseSources();
family::reports::Criterion purchaseKindCriterion();
const PurchaseWords& receiptReportWords();
// One row per line with its header over the documents of such a kind.
family::reports::ReportKind purchaseLineReport(const family::reports::ReportFamily& family, const PurchaseWords& words,
                                               const char* form, const char* caption, const char* action,
                                               const char* stem);

// The purchase receipt's report screens. Each is a report descriptor over
// the receipt tables (shared with returns and exchanges, told apart by the
// "CJ" prefix); the forms and the statements come from the report layer.
const family::reports::ReportKind& receiptDetailReport();     // 采购进货明细表
const family::reports::ReportKind& receiptSummaryReport();    // 采购进货汇总表
const family::reports::ReportKind& receiptDayReport();        // 采购进货日报表
const family::reports::ReportKind& receiptMonthReport();      // 采购进货月报表
const family::reports::ReportKind& receiptExecutionReport();  // 采购进货执行明细表

}  // namespace ld::purchase
