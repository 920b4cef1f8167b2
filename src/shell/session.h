#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "kit/db/connection.h"

class QWidget;

namespace ld::shell {

// The business connection of the chosen account set, owned by the main
// window and reachable by every form. Throws db::DbError when none is open.
db::Connection& businessDb();
bool hasBusinessDb();
void setBusinessDb(db::Connection* conn);

// The connection a step that changes the schema runs on (商品自定义列, 数据清空):
// the business connection where the login may change the schema; on a
// server, for any operator but the administrator, nullptr after telling
// them (kAdministratorsStep) that the administrator's own login does it. The
// administrator's password is never asked for on another operator's PC.
db::Connection* schemaStepConnection(QWidget* parent);
inline const QString kAdministratorsStep =
    QStringLiteral("此操作会改变账套的数据库结构,须由系统管理员登录后进行!");

// Opens a form as a child of the main window's MDI area (or as a plain
// top-level window when no main window exists, as in tests). The main window
// installs the host at start-up.
using ChildHost = std::function<void(QWidget* form)>;
void setChildHost(ChildHost host);
void showChild(QWidget* form);

// Creates a form into its global on first use; a later use shows it again.
// The global empties itself when the form goes.
template <class Form>
void openSingle(QPointer<Form>& global) {
    if (!global) global = new Form();
    showChild(global);
}

// Main-menu actions by name ("jcxx_ck"): each area registers what its actions
// open; the main window and the navigation tree run them by name.
using ActionHandler = std::function<void()>;
void registerAction(const QString& name, ActionHandler handler);
ActionHandler actionHandler(const QString& name);
QStringList registeredActions();

// The current operator may use `code` (the administrator "00000" always may).
bool operatorHasRight(const QString& code);
// The check of a guarded command: the current operator holds any of `codes`,
// asked afresh each time the command runs.
std::function<bool()> rightCheck(const QString& code);
std::function<bool()> anyRightCheck(const QStringList& codes);

}  // namespace ld::shell

namespace ld::shell {

// The computer's name and first non-loopback IPv4 address, for the operation log.
QString localHostName();
QString localIpAddress();
// Writes an operation-log row for the current operator on the business
// connection; a failure is logged and otherwise ignored.
void logOperation(const QString& text);

// Opens the help topic of a form (menu path + caption) from the help folder
// in the desktop's browser, or tells the operator that there is none.
void showHelp(QWidget* parent, const QStringList& menuPath, const QString& caption);

// Restart: set by re-login and by settings that need a fresh start; the
// start-up loop runs again when the main window's message loop has ended.
void requestRestart();
// The restart the operator is told of (re-login, a setting that needs a
// fresh start): the flag set and the operation log's exit row written, as
// any end of a session writes it; the caller then closes the main window.
void restartSession();
bool restartRequested();
void clearRestartRequest();

// The goods custom columns loaded at login (the definitions, and those usable
// as search criteria); gSpColumnSelect is built from the same list.
struct CustomColumn;
struct CustomCriterion;
const std::vector<CustomColumn>& customColumns();
const std::vector<CustomCriterion>& customCriteriaList();
void setCustomColumns(std::vector<CustomColumn> cols);

}  // namespace ld::shell
