#include "kit/grid/celledits.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include "kit/dataset/datasetmodel.h"

namespace ld::grid {

namespace {

// Writes one view's open editor through the view's own slots, the way the
// view does when the editor loses the focus.
bool commitEditor(QAbstractItemView* view, QWidget* editor) {
    bool refused = false;
    QMetaObject::Connection watch, failed;
    if (auto* rows = qobject_cast<dataset::DataSetModel*>(view->model())) {
        watch = QObject::connect(rows, &dataset::DataSetModel::postRefused, view, [&refused] { refused = true; });
        failed = QObject::connect(rows, &dataset::DataSetModel::postFailed, view, [&refused] { refused = true; });
    }
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QObject::disconnect(watch);
    QObject::disconnect(failed);
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return !refused;
}

// The item view whose open cell editor `w` is, or null.
QAbstractItemView* editorsView(QWidget* w) {
    QWidget* viewport = w ? w->parentWidget() : nullptr;
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport) return nullptr;
    const QModelIndex cell = view->currentIndex();
    return cell.isValid() && view->indexWidget(cell) == w ? view : nullptr;
}

bool insideItemView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return true;
    return false;
}

// Presses and shortcuts of buttons (and of actions, which tool bars show as
// buttons) commit the cell editors of their window before they take effect.
// A button that takes the focus when pressed does so before its press is
// delivered: the editor losing the focus to it is committed here first, and a
// refusal stops that press. A button inside an item view belongs to a cell
// editor and is left alone.
class ButtonPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut: return focusLeavesEditor(watched, static_cast<QFocusEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::Shortcut: break;
        default: return false;
        }
        QWidget* window = nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            if (!button->isEnabled() || insideItemView(button)) return false;
            if (event->type() == QEvent::MouseButtonPress) {
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                const bool stopped = m_refusedFor == button;
                m_refusedFor = nullptr;
                if (stopped) return true;
            }
            window = button->window();
        } else if (auto* action = qobject_cast<QAction*>(watched); action && event->type() == QEvent::Shortcut) {
            if (auto* owner = qobject_cast<QWidget*>(action->parent())) window = owner->window();
        }
        if (!window) return false;
        return !commitCellEditors(window);
    }

private:
    bool focusLeavesEditor(QObject* watched, const QFocusEvent* event) {
        if (event->reason() != Qt::MouseFocusReason) return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        auto* editor = qobject_cast<QWidget*>(watched);
        QAbstractItemView* view = editorsView(editor);
        if (!button || !view || insideItemView(button) || button->window() != view->window()) return false;
        if (!commitEditor(view, editor)) m_refusedFor = button;
        return false;
    }

    QPointer<QAbstractButton> m_refusedFor;  // the button whose press a refused value stops
};

}  // namespace

bool commitCellEditors(QWidget* window) {
    if (!window) return true;
    bool accepted = true;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (view->window() != window) continue;  // a dialog of its own commits on its own buttons
        const QModelIndex cell = view->currentIndex();
        QWidget* editor = cell.isValid() ? view->indexWidget(cell) : nullptr;
        if (editor && !commitEditor(view, editor)) accepted = false;
    }
    return accepted;
}

void commitCellEditorsBeforeButtons() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new ButtonPressFilter(qApp));
}

}  // namespace ld::grid
