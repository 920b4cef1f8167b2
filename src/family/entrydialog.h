#pragma once

#include <QDialog>

namespace ld::family {

// The window of an entry form. While the form holds what the operator typed
// and has not saved, every way out the operator takes (退出 on the tool bar
// or the look panel, which close the form, the close box, Esc anywhere in
// it) asks "数据没有保存,真的要退出吗?" first; 否 keeps the form as it was. A
// done() or reject() from code (a closing opener, a finished save) closes
// without asking. Typing takes the whole screen, looking at a record the
// screen but for a margin. UI thread only.
class EntryDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // Whether closing now would lose what was typed since the last save.
    virtual bool unsaved() const = 0;
    // Maximised while typing; while looking, the screen less 100 wide and
    // 50 high, centred.
    void placeOnScreen(bool look);
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace ld::family
