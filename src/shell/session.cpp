#include "shell/session.h"

#include <QHash>
#include <QWidget>

#include "shell/globals.h"
#include "shell/mdichild.h"
#include "shell/shell_ops.h"
#include "kit/ui/messages.h"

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

db::Connection* schemaStepConnection(QWidget* parent) {
    db::Connection& c = businessDb();
    if (!needsAdministratorLogin(c)) return &c;
    ui::information(parent, kAdministratorsStep);
    return nullptr;
}

void setChildHost(ChildHost host) { g_host = std::move(host); }

void showChild(QWidget* form) {
    if (auto* child = qobject_cast<MdiChild*>(form); child && child->openingAbandoned()) return;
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

std::function<bool()> rightCheck(const QString& code) {
    return [code] { return operatorHasRight(code); };
}

std::function<bool()> anyRightCheck(const QStringList& codes) {
    return [codes] {
        for (const QString& c : codes)
            if (operatorHasRight(c)) return true;
        return false;
    };
}

}  // namespace ld::shell

#include <QDesktopServices>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUrl>

#include "kit/settings/datafolder.h"
#include "kit/ui/messages.h"

namespace ld::shell {

namespace {
bool g_restart = false;
std::vector<CustomColumn> g_columns;
std::vector<CustomCriterion> g_criteria;
}  // namespace

QString localHostName() { return QHostInfo::localHostName(); }

QString localIpAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return u"127.0.0.1"_s;
}

void logOperation(const QString& text) {
    if (!hasBusinessDb()) return;
    try {
        writeLog(businessDb(), gSpUser, text, localHostName(), localIpAddress());
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
}

void showHelp(QWidget* parent, const QStringList& menuPath, const QString& caption) {
    const QString topic = helpTopicPath(settings::dataFolder(), menuPath, caption);
    if (QFileInfo::exists(topic) && QDesktopServices::openUrl(QUrl::fromLocalFile(topic))) return;
    ui::information(parent, u"没有找到帮助文件: "_s + topic);
}

void requestRestart() { g_restart = true; }
void restartSession() {
    requestRestart();
    logOperation(u"退出系统"_s);
}
bool restartRequested() { return g_restart; }
void clearRestartRequest() { g_restart = false; }

const std::vector<CustomColumn>& customColumns() { return g_columns; }
const std::vector<CustomCriterion>& customCriteriaList() { return g_criteria; }
void setCustomColumns(std::vector<CustomColumn> cols) {
    g_criteria = customCriteria(cols);
    gSpColumnSelect = customColumnSelect(cols);
    g_columns = std::move(cols);
}

}  // namespace ld::shell
