#pragma once

#include "family/documentkind.h"

namespace ld::sales {

// The sales delivery: goods leave the header's warehouse on audit, and the
// money received with it may become an automatic receipt document.
const family::DocumentKind& salesDeliveryKind();

}  // namespace ld::sales
