#pragma once

class QAbstractButton;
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
// A box that only shows what its picker chose (a department, a category, a
// handler's name): read-only, on aqua; `blueText` writes its text in blue.
void showPickedOnly(QLineEdit* box, bool blueText);
// The "▼" beside a box, which opens the box's picker; its hint says so.
void markPickerButton(QAbstractButton* button);

}  // namespace ld::ui
