#pragma once

#include "family/reports/reportkind.h"
#include "stock/partner_kinds.h"

namespace ld::stock {

// The detail report ("借入单明细表", 39 columns) and the summary report
// ("借入单汇总表", per goods item in stock units) of each partner stock kind.
const family::reports::ReportKind& partnerDetailReport(PartnerKind kind);
const family::reports::ReportKind& partnerSummaryReport(PartnerKind kind);

}  // namespace ld::stock
