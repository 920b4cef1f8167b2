#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "kit/db/connection.h"

class QWidget;

namespace ld::shell {

// The business connection of the chosen account set, owned by the main
// window and reachable by every form. Throws db::DbError when none is open.
db::Connection& businessDb();
bool hasBusinessDb();
void setBusinessDb(db::Connection* conn);

// Opens a form as a child of the main window's MDI area (or as a plain
// top-level window when no main window exists, as in tests). The main window
// installs the host at start-up.
using ChildHost = std::function<void(QWidget* form)>;
void setChildHost(ChildHost host);
void showChild(QWidget* form);

// Main-menu actions by name ("jcxx_ck"): each area registers what its actions
// open; the main window and the navigation tree run them by name.
using ActionHandler = std::function<void()>;
void registerAction(const QString& name, ActionHandler handler);
ActionHandler actionHandler(const QString& name);
QStringList registeredActions();

// Every area's registration, called once by the main window.
void registerAllActions();

// The current operator may use `code` (the administrator "00000" always may).
bool operatorHasRight(const QString& code);

}  // namespace ld::shell
