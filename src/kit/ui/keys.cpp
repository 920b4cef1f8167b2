#include "kit/ui/keys.h"

#include <QKeySequence>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QWidget>

namespace ld::ui {

namespace {

// The form of the window inside the main window's area that holds `w`, else its top-level window.
QWidget* windowOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->widget();
    return w->window();
}

}  // namespace

void escapeCloses(QWidget* grid) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), grid);
    esc->setContext(Qt::WidgetShortcut);
    QObject::connect(esc, &QShortcut::activated, grid, [grid] { windowOf(grid)->close(); });
}

}  // namespace ld::ui
