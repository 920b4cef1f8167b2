#pragma once

#include "family/documentkind.h"

namespace ld::sales {

// The sales return ("XT") and the sales exchange ("XH"), kept in the
// delivery's tables and told apart by their number prefix. A return's audit
// takes the goods back into stock and its refund becomes a receipt document
// with its amounts negated; an exchange's audit sends goods out and its
// money a receipt as it is. Lines drawn from delivery lines raise their
// returned (`thsl`) or exchanged (`hhsl`) quantity; both audits keep the
// lines' stock unit cost in `cbj`.
const family::DocumentKind& salesReturnKind();
const family::DocumentKind& salesExchangeKind();

// The sales delivery as the return's and the exchange's source pickers see it.
const family::DocumentKind& deliveryLinesForReturns();
const family::DocumentKind& deliveryLinesForExchanges();

}  // namespace ld::sales
