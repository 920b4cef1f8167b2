#include "kit/ui/commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "kit/ui/messages.h"

namespace ld::ui {

Commands::Commands(QWidget* window, QString faultMessage)
    : QObject(window), m_window(window), m_fault(std::move(faultMessage)) {}

QAction* Commands::addCommand(const QString& name, const QString& text, Allowed allowed, Handler handler,
                              bool checkInAction) {
    auto* a = new QAction(text, m_window);
    a->setObjectName(name);
    // An icon text of its own keeps the mnemonic on the tool button.
    a->setIconText(text);
    Handler direct = checkInAction ? Handler([this, name, body = std::move(handler)] {
        if (enter(name)) body();
    })
                                   : std::move(handler);
    connect(a, &QAction::triggered, this, [this, direct] {
        if (m_fault.isEmpty()) direct();
        else guarded(m_window, m_fault, direct);
    });
    m_commands.push_back({name, a, std::move(allowed), std::move(direct)});
    a->setVisible(this->allowed(name));
    return a;
}

const Commands::Command* Commands::find(const QString& name) const {
    for (const Command& c : m_commands)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {
void showButton(QWidget* button, bool shown);
}  // namespace

Commands::Command* Commands::find(QAction* action) {
    for (Command& c : m_commands)
        if (c.action == action) return &c;
    return nullptr;
}

QToolButton* Commands::place(QToolBar* bar, QAction* action) {
    bar->addAction(action);
    auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (b) {
        b->setObjectName(action->objectName());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (Command* c = find(action)) c->buttons.emplace_back(b);
        showButton(b, action->isVisible());
    }
    return b;
}

void Commands::place(QMenu* menu, QAction* action) { menu->addAction(action); }

namespace {
// A button standing in a tool bar is shown and hidden through the bar's
// action for it, which the bar's layout follows; the button takes the same
// state at once, so it is right before the bar's next layout too.
void showButton(QWidget* button, bool shown) {
    if (auto* bar = qobject_cast<QToolBar*>(button->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == button) a->setVisible(shown);
    button->setHidden(!shown);
}
}  // namespace

void Commands::bind(QAbstractButton* button, QAction* action) {
    connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    if (Command* c = find(action)) c->buttons.emplace_back(button);
    const auto follow = [button, action] { showButton(button, action->isVisible()); };
    connect(action, &QAction::visibleChanged, button, follow);
    follow();
}

// The button is a widget of its own holding the menu, so a click drops the
// menu's items at once; the menu's own action in the bar would drop a menu
// whose one item is that menu.
QToolButton* Commands::menuButton(QToolBar* bar, const QString& name, const QString& text, QMenu* menu) {
    menu->setTitle(text);
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    bindMenu(b, menu);
    return b;
}

void Commands::bindMenu(QToolButton* button, QMenu* menu) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    m_menuWidgets.emplace_back(button, menu);
    apply();
}

bool Commands::allowed(const QString& name) const {
    const Command* c = find(name);
    return c && c->allowed && c->allowed();
}

bool Commands::enter(const QString& name) {
    if (!allowed(name)) return false;
    emit entered(name);
    return true;
}

QAction* Commands::action(const QString& name) const {
    const Command* c = find(name);
    return c ? c->action.data() : nullptr;
}

void Commands::setShown(const QString& name, bool shown) {
    for (Command& c : m_commands)
        if (c.name == name) c.shown = shown;
    apply();
}

void Commands::apply() {
    for (const Command& c : m_commands) {
        if (!c.action) continue;
        const bool shown = c.shown && c.allowed && c.allowed();
        c.action->setVisible(shown);
        for (const QPointer<QWidget>& b : c.buttons)
            if (b) showButton(b, shown);
    }
    const auto anyShown = [](QMenu* menu) {
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->isVisible()) return true;
        return false;
    };
    for (const auto& [b, menu] : m_menuWidgets)
        if (b && menu) showButton(b, anyShown(menu));
}

QList<Commands*> Commands::of(QWidget* window) {
    return window->findChildren<Commands*>();
}

}  // namespace ld::ui
