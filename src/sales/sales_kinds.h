#pragma once

#include <vector>

#include "family/documentkind.h"

namespace ld::sales {

// The sales kinds for the catalogue, in menu order: quotation, order,
// delivery, return, exchange.
std::vector<const family::DocumentKind*> salesKinds();

}  // namespace ld::sales
