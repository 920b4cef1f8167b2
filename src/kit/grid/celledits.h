#pragma once

class QWidget;

namespace ld::grid {

// Commits what the open cell editor of every item view in `window` holds,
// as leaving the cell would, and closes it. False when a grid's rows refused
// the value or a fault stopped its post; the refusal has then been shown by
// the form that owns the rows, the fault by the grid.
bool commitCellEditors(QWidget* window);

// Makes every button press and button shortcut of the program commit the
// open cell editors of its window first (commitCellEditors), so a value still
// being typed is in the grid when the button's handler reads it; a refused
// value stops the press. Installed once on the application; idempotent.
void commitCellEditorsBeforeButtons();

}  // namespace ld::grid
