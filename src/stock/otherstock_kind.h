#pragma once

#include "family/documentkind.h"

namespace ld::stock {

// Other stock-in ("KR", stock rises on audit) and other stock-out ("KC",
// stock falls): one warehouse, a category, an optional partner, no discount
// and no money section. The two differ only in the facts of these descriptors.
const family::DocumentKind& otherStockInKind();
const family::DocumentKind& otherStockOutKind();

}  // namespace ld::stock
