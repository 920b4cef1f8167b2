#include "purchase/purchase_kinds.h"

#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"

namespace ld::purchase {

std::vector<const family::DocumentKind*> purchaseKinds() {
    return {&purchaseRequisitionKind(), &purchaseOrderKind(), &purchaseReceiptKind(), &purchaseReturnKind(),
            &purchaseExchangeKind()};
}

}  // namespace ld::purchase
