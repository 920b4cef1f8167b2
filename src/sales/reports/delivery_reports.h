#pragma once

#include "family/reports/report_parts.h"

namespace ld::sales {

// The titles that tell the line reports of the kinds kept in the delivery
// tables apart.
using SalesWords = family::reports::LineReportWords;
// The delivery's tables, words and criteria, and the titles of its line
// reports: what the reports across the sales kinds start from.
const family::reports::ReportFamily& deliveryReportFamily();
// The kinds kept in these tables as sources of the reports across them, in
// the order of their type names, each with the sign of its own movement
// (goods going out count positive), and the document-kind box of
// their searches ("销售单据").
const std::vector<family::reports::ReportSource>& salesSources();
family::reports::Criterion salesKindCriterion();
const SalesWords& deliveryReportWords();
// One row per line with its header over the documents of such a kind.
family::reports::ReportKind salesLineReport(const family::reports::ReportFamily& family, const SalesWords& words,
                                            const char* form, const char* caption, const char* action,
                                            const char* stem);

// The sales delivery's report screens. Each is a report descriptor over the
// delivery tables (shared with returns and exchanges, told apart by the "XC"
// prefix); the forms and the statements come from the report layer.
const family::reports::ReportKind& deliveryDetailReport();     // 销售出货明细表
const family::reports::ReportKind& deliverySummaryReport();    // 销售出货汇总表
const family::reports::ReportKind& deliveryDayReport();        // 销售出货日报表
const family::reports::ReportKind& deliveryMonthReport();      // 销售出货月报表
const family::reports::ReportKind& deliveryExecutionReport();  // 销售出货执行明细表

}  // namespace ld::sales
