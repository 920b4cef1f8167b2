#pragma once

#include "family/documentkind.h"

namespace ld::purchase {

// The purchase return ("CT") and the purchase exchange ("CH"): goods leave
// the header's warehouse on audit and go back to the supplier. Both live in
// the receipt's tables, told apart from receipts and each other by their
// number prefix; their lines may be drawn from receipt lines, raising the
// receipt line's returned (`thsl`) or exchanged (`hhsl`) quantity. A return's
// refund becomes a payment document with its amounts negated.
const family::DocumentKind& purchaseReturnKind();
const family::DocumentKind& purchaseExchangeKind();

// The purchase receipt as the return's and the exchange's source pickers see
// it: the executed column and the finished flag of the drawing kind.
const family::DocumentKind& receiptLinesForReturns();
const family::DocumentKind& receiptLinesForExchanges();

}  // namespace ld::purchase
