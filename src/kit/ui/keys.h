#pragma once

class QDialog;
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

// Runs `form` modally and, however it is left, gives the keyboard back to
// the window it was opened from: that window's form inside the main
// window's area becomes the active one, its top-level window is activated
// and the widget that had the keys before has them again. Without a window
// manager's help the closing form may otherwise leave no window active, and
// the opener's shortcuts do nothing until a click. An opener gone meanwhile
// leaves the keys with the main window. Returns exec()'s result.
int execFromOpener(QDialog* form);

}  // namespace ld::ui
