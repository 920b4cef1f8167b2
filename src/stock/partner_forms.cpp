#include "stock/partner_forms.h"

#include <deque>

#include "family/documentforms.h"
#include "stock/otherstock_forms.h"
#include "stock/partner_reports.h"

namespace ld::stock {

const family::KindForms& partnerForms(PartnerKind kind) {
    // A deque keeps every element where it was built: actions hold references to them.
    static const std::deque<family::KindForms> all = [] {
        std::deque<family::KindForms> out;
        for (size_t i = 0; i < partnerKinds().size(); ++i) {
            const auto which = PartnerKind(i);
            const family::DocumentKind& k = partnerKind(which);
            auto hooks = makeStockDocumentHooks(k);
            out.push_back({.kind = k,
                           .hooks = [hooks] { return hooks; },
                           .reports = {&partnerDetailReport(which), &partnerSummaryReport(which)}});
        }
        return out;
    }();
    return all.at(size_t(kind));
}

void registerPartnerStockActions() {
    for (size_t i = 0; i < partnerKinds().size(); ++i) family::registerKindForms(partnerForms(PartnerKind(i)));
}

}  // namespace ld::stock
