#pragma once

#include <QString>

namespace ld::shell {

// The program's name as the window caption and the application title show it.
QString applicationTitle();

}  // namespace ld::shell
