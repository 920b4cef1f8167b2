#pragma once

#include <QDialog>

namespace ld::family {

// The window of an entry form. While the form holds what the operator typed
// and has not saved, every way out the operator takes (退出 on the tool bar
// or the look panel, which close the form, the close box, Esc anywhere in
// it, an open cell editor included) asks "数据没有保存,真的要退出吗?" first;
// 否 keeps the form as it was. What an open cell editor holds is written
// into its line before that check, so a quantity still being typed counts
// as typed. A done() or reject() from code (a closing opener, a finished
// save) closes without asking. Controls of the form's parts that share an
// accelerator (the line bars of a form of two line sets) take it in the
// part holding the focus. Typing takes the whole screen, looking at a record
// the screen but for a margin. UI thread only.
class EntryDialog : public QDialog {
    Q_OBJECT

public:
    explicit EntryDialog(QWidget* parent = nullptr);

protected:
    // Whether closing now would lose what was typed since the last save.
    virtual bool unsaved() const = 0;
    // Maximised while typing; while looking, the screen less 100 wide and
    // 50 high, centred.
    void placeOnScreen(bool look);
    // The first step of a form's destructor: the focus leaves the form
    // without a box's leaving handler running, since by the time the base
    // destroys the boxes those handlers would reach parts already gone.
    void releaseFocusQuietly();
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Writes the open cell editor of each grid into its line, as leaving the cell does.
    void commitOpenCells();
    bool m_acceleratorsShared = false;
};

}  // namespace ld::family
