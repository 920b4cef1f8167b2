#include "kit/ui/toolbar.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace ld::ui {

void showToolButton(QToolButton* b, bool shown) {
    if (auto* bar = qobject_cast<QToolBar*>(b->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == b) {
                a->setVisible(shown);
                return;
            }
    b->setVisible(shown);
}

}  // namespace ld::ui
