#include "kit/ui/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QShortcutEvent>
#include <QWidget>
#include <utility>

namespace ld::ui {

namespace {

// The form of the window inside the main window's area that holds `w`, else
// its top-level window. A dialog parented to such a form (an entry form over
// its list) is a window of its own: the search stops at `w`'s own window.
QWidget* windowOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->widget();
        if (p->isWindow()) break;
    }
    return w->window();
}

// How many widgets down from the window `w` lies.
int depthOf(const QWidget* w) {
    int depth = 0;
    for (; w && !w->isWindow(); w = w->parentWidget()) ++depth;
    return depth;
}

// The innermost widget holding both `a` and `b`.
const QWidget* commonPart(const QWidget* a, const QWidget* b) {
    for (; a; a = a->parentWidget())
        if (a == b || a->isAncestorOf(b)) return a;
    return nullptr;
}

// Watches the buttons of a window that share an accelerator: the shortcut
// event Qt sends one of them (flagged ambiguous while several are enabled)
// goes to the one nearest the focus instead.
class SharedAccelerators : public QObject {
public:
    explicit SharedAccelerators(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || !m_window->isAncestorOf(focus)) return false;
        QAbstractButton* nearest = nullptr;
        int best = -1;
        bool tie = false;
        for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || QKeySequence::mnemonic(b->text()) != key) continue;
            const int depth = depthOf(commonPart(b, focus));
            if (depth > best) {
                best = depth;
                nearest = b;
                tie = false;
            } else if (depth == best) {
                tie = true;
            }
        }
        if (!nearest || tie) return false;
        if (nearest->isEnabled()) nearest->animateClick();
        return true;
    }

private:
    QWidget* m_window;
};

}  // namespace

void acceleratorsFollowFocus(QWidget* window) {
    QHash<QKeySequence, QList<QAbstractButton*>> byKey;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        if (!key.isEmpty()) byKey[key] << b;
    }
    SharedAccelerators* watcher = nullptr;
    for (const QList<QAbstractButton*>& sharing : std::as_const(byKey)) {
        if (sharing.size() < 2) continue;
        if (!watcher) watcher = new SharedAccelerators(window);
        for (QAbstractButton* b : sharing) b->installEventFilter(watcher);
    }
}

void escapeCloses(QWidget* grid) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), grid);
    esc->setContext(Qt::WidgetShortcut);
    QObject::connect(esc, &QShortcut::activated, grid, [grid] { windowOf(grid)->close(); });
}

int execFromOpener(QDialog* form) {
    // The form's parent is the window it was opened from; the widget holding
    // the keys stands for it when it lies inside that window (a click on a
    // tool button leaves the keys where they were, in the main window's tree
    // or another form).
    QPointer<QWidget> opener = QApplication::focusWidget();
    QWidget* parent = form->parentWidget();
    if (!opener || form->isAncestorOf(opener) || (parent && !parent->isAncestorOf(opener) && parent != opener))
        opener = parent;
    const int result = form->exec();
    QWidget* back = opener;
    if (!back) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) && w->isVisible()) back = w;
    }
    if (!back) return result;
    for (QWidget* p = back->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    back->window()->activateWindow();
    // An opener that did not hold the keys itself gives them to the part of it that held them last.
    QWidget* keys = back->focusWidget() && back->isAncestorOf(back->focusWidget()) ? back->focusWidget() : back;
    if (keys->isVisible() && keys->isEnabled()) keys->setFocus(Qt::ActiveWindowFocusReason);
    return result;
}

}  // namespace ld::ui
