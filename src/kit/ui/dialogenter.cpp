#include "kit/ui/dialogenter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace ld::ui {

QString confirmText() { return u"确定&Y"_s; }

namespace {

// Held by a box whose Enter is its own: a child object, so it goes with the box.
class OwnEnter : public QObject {
public:
    OwnEnter(QWidget* box, std::function<bool()> when) : QObject(box), m_when(std::move(when)) {}
    bool holds() const { return !m_when || m_when(); }

private:
    std::function<bool()> m_when;
};

bool ownsEnter(const QWidget* w) {
    for (QObject* child : w->children())
        if (const auto* own = dynamic_cast<const OwnEnter*>(child); own && own->holds()) return true;
    return false;
}

// A cell editor of a grid: Enter there ends the cell's edit.
bool insideItemView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// The box that takes the key: the combo box or spin box around an inner
// line edit; null for any other widget (a grid and its cell editors, a
// button, a text area).
QWidget* enterBox(QWidget* w) {
    if (insideItemView(w)) return nullptr;
    if (qobject_cast<QLineEdit*>(w)) {
        QWidget* outer = w->parentWidget();
        if (qobject_cast<QComboBox*>(outer) || qobject_cast<QAbstractSpinBox*>(outer)) return outer;
        return w;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->view() && combo->view()->isVisible() ? nullptr : w;
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
    return nullptr;
}

// The form a widget belongs to: its dialog, its MDI child, or its window.
QWidget* formOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<QDialog*>(w) || w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return nullptr;
}

const char* const kRunsOnEnter = "runsOnEnter";

// A form's 确定, or the button a form named for Enter.
bool runsOnEnter(const QAbstractButton* b) {
    return b->property(kRunsOnEnter).toBool() || b->text() == confirmText();
}

// What Enter in `box` meets: no 确定 in its form (Qt's own handling), a
// 确定 that cannot run now (the key is swallowed), or the one to run.
struct Target {
    bool found = false;
    QAbstractButton* button = nullptr;
};

// The 确定 nearest to the box: a page's own before the form's. Whether it
// can run is judged within the part of the form that holds both, so a 确定
// hidden for look mode does not run while a page not on top keeps its own.
Target targetOf(QWidget* box) {
    QWidget* form = formOf(box);
    if (!form) return {};
    for (QWidget* level = box->parentWidget(); level; level = level->parentWidget()) {
        Target t;
        for (QAbstractButton* b : level->findChildren<QAbstractButton*>()) {
            if (formOf(b) != form || !runsOnEnter(b)) continue;
            t.found = true;
            if (b->isVisibleTo(level) && b->isEnabled()) {
                t.button = b;
                break;
            }
        }
        if (t.found || level == form) return t;
    }
    return {};
}

class DialogEnter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QWidget* box = enterBox(static_cast<QWidget*>(watched));
        if (!box || ownsEnter(box) || ownsEnter(static_cast<QWidget*>(watched))) return false;
        const Target t = targetOf(box);
        if (!t.found) return false;
        if (t.button) {
            // A date or number still being typed is taken as it stands.
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) spin->interpretText();
            t.button->click();
        }
        return true;
    }
};

}  // namespace

void installDialogEnter(QCoreApplication* app) {
    static DialogEnter* filter = nullptr;
    if (filter) return;
    filter = new DialogEnter(app);
    app->installEventFilter(filter);
}

void ownEnter(QWidget* box, std::function<bool()> when) { new OwnEnter(box, std::move(when)); }

void enterRuns(QAbstractButton* button) { button->setProperty(kRunsOnEnter, true); }

}  // namespace ld::ui
