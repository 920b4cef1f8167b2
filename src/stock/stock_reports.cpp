#include "stock/stock_reports.h"

#include "stock/assembly_reports.h"
#include "stock/department_kinds.h"
#include "stock/department_reports.h"
#include "stock/otherstock_reports.h"
#include "stock/partner_kinds.h"
#include "stock/partner_reports.h"
#include "stock/stock_cost.h"
#include "stock/stocktake_reports.h"
#include "stock/transfer_reports.h"

namespace ld::stock {

std::vector<const family::reports::ReportKind*> stockReports() {
    std::vector<const family::reports::ReportKind*> out{
        &otherStockInDetailReport(), &otherStockInSummaryReport(), &otherStockOutDetailReport(),
        &otherStockOutSummaryReport(), &transferDetailReport(),    &transferSummaryReport(),
        &stocktakeDetailReport(),    &stocktakeSummaryReport()};
    for (const family::DocumentKind* k : departmentStockKinds()) {
        if (k == &productionInKind()) {
            out.push_back(&assemblyDetailReport());
            out.push_back(&assemblySummaryReport());
        }
        out.push_back(&departmentStockDetailReport(*k));
        out.push_back(&departmentStockSummaryReport(*k));
    }
    for (const PartnerKind k : {PartnerKind::Jrd, PartnerKind::Jrghd, PartnerKind::Jcd, PartnerKind::Jcghd,
                                PartnerKind::Zsd, PartnerKind::Hzd, PartnerKind::Wfjgrk, PartnerKind::Wfjgck}) {
        out.push_back(&partnerDetailReport(k));
        out.push_back(&partnerSummaryReport(k));
    }
    out.push_back(&stockCostAnalysisReport());
    return out;
}

}  // namespace ld::stock
