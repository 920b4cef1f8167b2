#pragma once

#include <vector>

#include "family/documentkind.h"

namespace ld::purchase {

// The purchase kinds for the catalogue, in menu order: requisition, order,
// receipt, return, exchange.
std::vector<const family::DocumentKind*> purchaseKinds();

}  // namespace ld::purchase
