#pragma once

class QComboBox;
class QLineEdit;

namespace ld::ui {

// The box turns what is typed or pasted into upper case as it arrives:
// document numbers and Y/N flags are stored in upper case.
void typeUpperCase(QLineEdit* box);
// The same for an editable combo box (a box that only lists keeps its items).
void typeUpperCase(QComboBox* box);
// While the box is read-only, a text set into it shows from its start (a
// long name in a narrow box shows its beginning, not its end).
void showStartWhileReadOnly(QLineEdit* box);

}  // namespace ld::ui
