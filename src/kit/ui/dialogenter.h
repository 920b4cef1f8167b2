#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QCoreApplication;
class QWidget;

namespace ld::ui {

// The text of a dialog's confirm button, as every dialog spells it.
QString confirmText();

// Enter (or the keypad's Enter) in a dialog's edit, check box, radio button,
// date or number box, or combo box whose list is closed runs the dialog's
// "确定&Y" exactly once (so does any other form with a 确定, such as 修改密码
// inside the main window): the key goes no further, so neither the box's own
// return signal nor the dialog's default push button (a picker's ▼ that
// comes first in the tab order) runs as well. A dialog whose 确定 is hidden
// or disabled (look mode) does nothing on Enter; a dialog without one keeps
// Qt's own handling. One filter on the application serves every dialog;
// installed once at start-up, before any window.
void installDialogEnter(QCoreApplication* app);

// Names the button Enter runs in a form whose confirming button is not
// "确定&Y" (公司信息's 保存).
void enterRuns(QAbstractButton* button);

// A box whose Enter means something of its own while `when` holds (always
// when empty): a quick search, storing a row, stepping into a list of
// suggestions. Enter in it is left to the box and its form.
void ownEnter(QWidget* box, std::function<bool()> when = {});

}  // namespace ld::ui
