#include "sales/sales_kinds.h"

#include "sales/delivery_kind.h"
#include "sales/order_kind.h"
#include "sales/return_kind.h"

namespace ld::sales {

std::vector<const family::DocumentKind*> salesKinds() {
    return {&salesQuotationKind(), &salesOrderKind(), &salesDeliveryKind(), &salesReturnKind(), &salesExchangeKind()};
}

}  // namespace ld::sales
