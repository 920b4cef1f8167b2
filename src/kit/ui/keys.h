#pragma once

class QWidget;

namespace ld::ui {

// Esc pressed in `grid` (while it has the focus itself, not a cell editor)
// closes the window the grid lies in: the form of its window inside the main
// window's area (a list, a report, the window a report page lies in), else
// its own top-level window. A dialog closed this way is rejected.
void escapeCloses(QWidget* grid);

}  // namespace ld::ui
