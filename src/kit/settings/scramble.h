#pragma once

#include <QString>

namespace ld::settings {

// The reversible scrambling of the connection file and of the held database
// password. It keeps values from being read at a glance; it is not a cipher.
QString scramble(const QString& plain);
// The inverse of scramble(); text that was not scrambled by it comes back empty.
QString unscramble(const QString& scrambled);

}  // namespace ld::settings
