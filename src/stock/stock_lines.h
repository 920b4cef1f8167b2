#pragma once

#include <QStringList>
#include <vector>

#include "family/documentkind.h"

namespace ld::stock {

// The goods lines of the stock documents: the trading kinds' goods lines
// without what stock documents lack, the discount and the link to a source
// document. The columns a save writes, and the designed columns of the
// list's lines grid and of the entry form's grid.
QStringList stockLineColumns();
std::vector<family::FormColumn> stockListLineColumns();
std::vector<family::FormColumn> stockEntryLineColumns();

}  // namespace ld::stock
