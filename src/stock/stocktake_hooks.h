#pragma once

#include <memory>

#include "family/tradehooks.h"

namespace ld::stock {

// The stocktake's additions to the family's forms: the print's amount in
// words, the counted goods category of the header, a new document from the
// scope chooser with the warehouse's book stock, lines filled from the stock
// row and the save that derives every figure. One object serves the list and every entry form opened from it.
std::shared_ptr<family::DocumentHooks> makeStocktakeHooks();

}  // namespace ld::stock
