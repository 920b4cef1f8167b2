#pragma once

#include "family/documentkind.h"

namespace ld::purchase {

// The purchase receipt: goods come into the header's warehouse on audit, and
// the money paid with it may become an automatic payment document.
const family::DocumentKind& purchaseReceiptKind();

}  // namespace ld::purchase
