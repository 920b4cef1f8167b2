#pragma once

#include "family/documentkind.h"

namespace ld::purchase {

// The purchase requisition: an internal request to buy goods for a
// department. It moves no stock and no money; its audit only sets flags.
// Purchase orders draw its lines, raising their ordered quantity `ddsl`.
const family::DocumentKind& purchaseRequisitionKind();

// The purchase order: no stock; its audit raises the ordered quantity of the
// requisition lines it drew and writes the deposit paid with it as an
// advance payment. Purchase receipts draw its lines, raising `jhsl`.
const family::DocumentKind& purchaseOrderKind();

}  // namespace ld::purchase
