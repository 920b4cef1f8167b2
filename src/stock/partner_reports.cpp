#include "stock/partner_reports.h"

#include "stock/otherstock_reports.h"

namespace ld::stock {

namespace {

using family::reports::ReportKind;

// One report per kind, made from the kind's descriptor by `make`.
template <ReportKind (*make)(const family::DocumentKind&)>
const ReportKind& reportOf(PartnerKind kind) {
    static const std::vector<ReportKind> all = [] {
        std::vector<ReportKind> out;
        for (const family::DocumentKind* k : partnerKinds()) out.push_back(make(*k));
        return out;
    }();
    return all.at(size_t(kind));
}

}  // namespace

const ReportKind& partnerDetailReport(PartnerKind kind) { return reportOf<&stockDocumentDetailReport>(kind); }
const ReportKind& partnerSummaryReport(PartnerKind kind) { return reportOf<&stockDocumentSummaryReport>(kind); }

}  // namespace ld::stock
