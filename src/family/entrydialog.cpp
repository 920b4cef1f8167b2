#include "family/entrydialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <vector>

#include "kit/grid/datagrid.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

// The editor a grid opened on one of its cells that is, or holds, `w`; none
// when `w` lies in no cell editor.
QWidget* cellEditorOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        const auto* view = parent ? qobject_cast<const QAbstractItemView*>(parent->parentWidget()) : nullptr;
        if (view && view->viewport() == parent) return w;
    }
    return nullptr;
}

}  // namespace

EntryDialog::EntryDialog(QWidget* parent) : QDialog(parent) {
    // A cell editor keeps Esc to itself (it would drop what it holds and stay
    // open); the form hears it first, so Esc leaves from a cell as from a box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now)) return;
        if (QWidget* editor = cellEditorOf(now)) {
            editor->installEventFilter(this);
            if (now != editor) now->installEventFilter(this);
        }
    });
}

void EntryDialog::placeOnScreen(bool look) {
    if (!look) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        resize(area.width() - 100, area.height() - 50);
        move(area.center() - rect().center());
    }
}

void EntryDialog::releaseFocusQuietly() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) return;
    std::vector<QSignalBlocker> quiet;
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) quiet.emplace_back(w);
    focus->clearFocus();
}

void EntryDialog::commitOpenCells() {
    for (grid::DataGrid* g : findChildren<grid::DataGrid*>()) g->closeCellEditor();
}

void EntryDialog::closeEvent(QCloseEvent* e) {
    commitOpenCells();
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

void EntryDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_acceleratorsShared) return;
    m_acceleratorsShared = true;
    ui::acceleratorsFollowFocus(this);
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && w && isAncestorOf(w) &&
            cellEditorOf(w)) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace ld::family
