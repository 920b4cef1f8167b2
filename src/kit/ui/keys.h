#pragma once

class QWidget;

namespace ld::ui {

// Esc pressed in `grid` (while it has the focus itself, not a cell editor)
// closes the window the grid lies in: the form of its window inside the main
// window's area (a list, a report, the window a report page lies in), else
// its own top-level window. A dialog closed this way is rejected.
void escapeCloses(QWidget* grid);

// Buttons of `window` that share an accelerator (the same letter after "&",
// as the two line bars of a form of two line sets) take it by where the
// focus is: the key presses the one lying in the innermost part of the
// window that holds the focus too, or none while that one is disabled.
// When none lies nearer the focus than the others, the key moves the focus
// between them as usual. Buttons present when called.
void acceleratorsFollowFocus(QWidget* window);

}  // namespace ld::ui
