#pragma once

#include <vector>

#include "family/documentkind.h"

namespace ld::stock {

// The stock kinds for the catalogue, in menu order: other stock-in and
// stock-out, transfer, stocktake, the department kinds with the assembly
// before production, then the partner kinds.
std::vector<const family::DocumentKind*> stockKinds();

}  // namespace ld::stock
