#pragma once

#include "family/document_ops.h"

namespace ld::family {

// The checks a save makes of a draft before anything is written, beside the
// document operations that call them.

// The sum of the lines' amount column, rounded to the amount's decimals.
double lineAmountTotal(const DocumentKind& k, const DocumentDraft& d, int decimals);

// The draft as it may be stored: every number of the header and the lines
// checked by its rule and rounded (the lines too unless `linesSettled` says
// the caller checked them), and the deposit held between zero and the total.
// Throws Refusal with the operator's message.
DocumentDraft checkedDraft(const DocumentKind& k, const DocumentDraft& d, int amountDecimals,
                           bool linesSettled);

}  // namespace ld::family
