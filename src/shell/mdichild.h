#pragma once

#include <QWidget>

namespace ld::shell {

// Base of every management, report and settings form that opens inside the
// main window. It tells the main window when it is activated (1) and when it
// closes (2) with caption + "=" + class name + "|" + form name, so the main
// window keeps one tab per open form. It deletes itself when closed, which
// empties the form's global QPointer.
class MdiChild : public QWidget {
    Q_OBJECT
public:
    explicit MdiChild(QWidget* parent = nullptr);
    // caption + "=" + class name + "|" + form name
    QString showFormText() const;
    // Ends a window whose opening failed, after the failing step's message:
    // it is not shown, and it closes once control is back in the event loop,
    // so no half-built window stays open.
    void abandonOpening();
    bool openingAbandoned() const { return m_abandoned; }
    // A small form (a dialog's worth of boxes) keeps its own size in the main
    // window's area instead of filling it.
    void keepOwnSize() { m_ownSize = true; }
    bool keepsOwnSize() const { return m_ownSize; }
    // Whether this form is the one the main window's area has active (or
    // stands alone). The main window's activation reaches every form in its
    // area; only the active one acts on it.
    bool isActiveForm() const;

Q_SIGNALS:
    void qvzshowform(int param, const QString& text);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_abandoned = false;
    bool m_ownSize = false;
};

}  // namespace ld::shell
