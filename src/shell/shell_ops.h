#pragma once

#include <QString>

namespace ld::shell {

// True when `rights` (code + "_" + state + "/" per node) grants `code`: the
// code occurs followed by "_" and its state is not "1".
bool hasRight(const QString& rights, const QString& code);

}  // namespace ld::shell
