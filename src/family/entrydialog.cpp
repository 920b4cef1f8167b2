#include "family/entrydialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::family {

void EntryDialog::placeOnScreen(bool look) {
    if (!look) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        resize(area.width() - 100, area.height() - 50);
        move(area.center() - rect().center());
    }
}

void EntryDialog::closeEvent(QCloseEvent* e) {
    if (unsaved() && !ui::question(this, u"数据没有保存,真的要退出吗?"_s)) return e->ignore();
    QDialog::closeEvent(e);
}

// Esc leaves as the close box does, asking first; a plain dialog would reject
// at once and lose the typed data.
void EntryDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace ld::family
