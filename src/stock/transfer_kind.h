#pragma once

#include "family/documentkind.h"

namespace ld::stock {

// Stock transfers ("KB"): the lines leave the out-warehouse at its stock cost
// and enter the in-warehouse at that same cost. Two warehouses that must
// differ, no partner, no money, no discount; every line number is zero or more.
// The save and the audit hold both warehouse codes to the warehouse list and
// compare them as the list spells them.
const family::DocumentKind& transferKind();

}  // namespace ld::stock
