#include "shell/session.h"

#include <QHash>
#include <QWidget>

#include "shell/globals.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

namespace {
db::Connection* g_business = nullptr;
ChildHost g_host;
QHash<QString, ActionHandler>& actions() {
    static QHash<QString, ActionHandler> a;
    return a;
}
}  // namespace

db::Connection& businessDb() {
    if (!g_business) throw db::DbError(u"没有打开的账套数据库"_s);
    return *g_business;
}

bool hasBusinessDb() { return g_business != nullptr; }
void setBusinessDb(db::Connection* conn) { g_business = conn; }

void setChildHost(ChildHost host) { g_host = std::move(host); }

void showChild(QWidget* form) {
    if (g_host) {
        g_host(form);
        return;
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void registerAction(const QString& name, ActionHandler handler) { actions().insert(name, std::move(handler)); }
ActionHandler actionHandler(const QString& name) { return actions().value(name); }
QStringList registeredActions() { return actions().keys(); }

bool operatorHasRight(const QString& code) {
    return gSpUser.czybh == u"00000"_s || hasRight(gSpUser.czyqx, code);
}

}  // namespace ld::shell
