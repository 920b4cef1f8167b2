#include "kit/grid/celledits.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include "kit/dataset/datasetmodel.h"

namespace ld::grid {

namespace {

// Writes one view's open editor through the view's own slots, the way the
// view does when the editor loses the focus.
bool commitEditor(QAbstractItemView* view, QWidget* editor) {
    bool refused = false;
    QMetaObject::Connection watch;
    if (auto* rows = qobject_cast<dataset::DataSetModel*>(view->model()))
        watch = QObject::connect(rows, &dataset::DataSetModel::postRefused, view, [&refused] { refused = true; });
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QObject::disconnect(watch);
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return !refused;
}

// Presses and shortcuts of buttons (and of actions, which tool bars show as
// buttons) commit the cell editors of their window before they take effect.
// A button inside an item view belongs to a cell editor and is left alone.
class ButtonPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::Shortcut) return false;
        QWidget* window = nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            if (!button->isEnabled() || insideItemView(button)) return false;
            if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            window = button->window();
        } else if (auto* action = qobject_cast<QAction*>(watched); action && type == QEvent::Shortcut) {
            if (auto* owner = qobject_cast<QWidget*>(action->parent())) window = owner->window();
        }
        if (!window) return false;
        return !commitCellEditors(window);
    }

private:
    static bool insideItemView(QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p)) return true;
        return false;
    }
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
