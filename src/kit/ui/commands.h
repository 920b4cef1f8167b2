#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace ld::ui {

// The guarded commands of one window. Each command is one QAction: its tool
// button, push button, menu item, shortcut and double click all trigger that
// action, and the window's public handler of the command starts with
// enter(name), so a handler called directly meets the same check as a click.
// A command the operator may not use is hidden through its action (a tool
// bar's button through the bar's action for it); its buttons follow. Lives
// on the UI thread as a child of its window, which finds it again with of().
class Commands : public QObject {
    Q_OBJECT
public:
    using Allowed = std::function<bool()>;
    using Handler = std::function<void()>;

    struct Command {
        QString name;
        QPointer<QAction> action;
        Allowed allowed;
        // What a direct call runs: the window's own handler, which checks
        // itself, or the checked body of a command that has no handler.
        Handler handler;
        bool shown = true;
        // The buttons that trigger it (a menu item is the action itself).
        std::vector<QPointer<QWidget>> buttons;
    };

    // A fault a command's action runs into is shown with `faultMessage`
    // (none: the handlers guard themselves).
    explicit Commands(QWidget* window, QString faultMessage = {});

    // Where a command's check is made: in its action, before a body that is
    // no handler of its own; or in the handler, which starts with
    // `if (!commands.enter(name)) return;` so that a direct call meets it too.
    enum class Check { InAction, InHandler };

    QAction* add(const QString& name, const QString& text, Allowed allowed, Handler handler,
                 Check where = Check::InAction) {
        return addCommand(name, text, std::move(allowed), std::move(handler), where == Check::InAction);
    }
    // A command run by the window's public handler `handler`, which checks itself.
    template <class W>
    QAction* add(const QString& name, const QString& text, Allowed allowed, W* window, void (W::*handler)()) {
        return addCommand(name, text, std::move(allowed), [window, handler] { (window->*handler)(); }, false);
    }

    // The tool-bar button of a command, named as the command.
    QToolButton* place(QToolBar* bar, QAction* action);
    // A command as a menu item.
    void place(QMenu* menu, QAction* action);
    // A button that triggers the command and is shown exactly while it is
    // (its enabled state stays the window's).
    void bind(QAbstractButton* button, QAction* action);
    // A tool-bar button dropping `menu` at a click; shown while any item of
    // the menu is, so it never drops an empty menu.
    QToolButton* menuButton(QToolBar* bar, const QString& name, const QString& text, QMenu* menu);
    // The same for a button outside a tool bar.
    void bindMenu(QToolButton* button, QMenu* menu);

    // True when the command may run now; the handler returns at once on false.
    bool enter(const QString& name);
    bool allowed(const QString& name) const;
    QAction* action(const QString& name) const;
    // Another condition of showing a command (a mode, a setting): it hides,
    // it never grants.
    void setShown(const QString& name, bool shown);
    // Shows every command that may run and is not hidden otherwise, hides the
    // rest, and shows a menu button while its menu has a shown item.
    void apply();

    const std::vector<Command>& commands() const { return m_commands; }
    // The command sets of a window and of the forms inside it.
    static QList<Commands*> of(QWidget* window);

Q_SIGNALS:
    // A command passed its check and runs.
    void entered(const QString& name);

private:
    QAction* addCommand(const QString& name, const QString& text, Allowed allowed, Handler handler, bool checkInAction);
    const Command* find(const QString& name) const;
    Command* find(QAction* action);

    QWidget* m_window;
    QString m_fault;
    std::vector<Command> m_commands;
    std::vector<std::pair<QPointer<QToolButton>, QPointer<QMenu>>> m_menuWidgets;
};

}  // namespace ld::ui
