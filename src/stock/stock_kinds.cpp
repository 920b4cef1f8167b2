#include "stock/stock_kinds.h"

#include "stock/assembly_kind.h"
#include "stock/department_kinds.h"
#include "stock/otherstock_kind.h"
#include "stock/partner_kinds.h"
#include "stock/stocktake_kind.h"
#include "stock/transfer_kind.h"

namespace ld::stock {

std::vector<const family::DocumentKind*> stockKinds() {
    std::vector<const family::DocumentKind*> out{&otherStockInKind(), &otherStockOutKind(), &transferKind(),
                                                 &stocktakeKind()};
    for (const family::DocumentKind* k : departmentStockKinds()) {
        if (k == &productionInKind()) out.push_back(&assemblyKind());
        out.push_back(k);
    }
    out.insert(out.end(), partnerKinds().begin(), partnerKinds().end());
    return out;
}

}  // namespace ld::stock
