#pragma once

#include <QString>

namespace ld::ui {

// The width a small window needs so that its title bar shows `caption`
// whole, with the program's name the window system adds after it and the
// title bar's buttons.
int wholeTitleWidth(const QString& caption);

}  // namespace ld::ui
