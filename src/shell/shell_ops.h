#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "database/accountset.h"
#include "database/operator_roles.h"
#include "kit/db/connection.h"
#include "kit/settings/credentials.h"
#include "kit/settings/settings.h"
#include "shell/records.h"

class QLockFile;

namespace ld::shell {

// True when `rights` (code + "_" + state + "/" per node) grants `code`: the
// code occurs followed by "_" and its state is not "1".
bool hasRight(const QString& rights, const QString& code);

// The outcome of a plain operation: ret 0 is success, otherwise `message` is
// the text the operator sees.
struct Outcome {
    int ret = 0;
    QString message;
    bool ok() const { return ret == 0; }
};

// ---- files of the data folder ----

// The connection file "qvz_connect.ini": section "sp", keys "ym" (server),
// "dkh" (port), "dlm" (login), "sjk" (database), "mm" (that login's
// password). Every value is stored scrambled. On PostgreSQL the login is the
// one that reads only the catalog's list of account sets, so its password
// opens nothing else; no operator's password is ever kept. An empty server
// means the account sets are SQLite files in the data folder.
struct ConnectFile {
    QString ym, dkh, dlm, sjk, mm;
    bool operator==(const ConnectFile&) const = default;
};
QString connectFilePath();
ConnectFile readConnectFile(const QString& path);
void writeConnectFile(const QString& path, const ConnectFile& f);

// The program's own settings INI, holding what the former registry key held.
// "Password" is the database login's password, stored scrambled.
namespace keys {
inline constexpr settings::Setting<const char*> kShowing{"sp", "Showing", ""};
inline constexpr settings::Setting<const char*> kInitialCatalog{"sp", "Initial Catalog", ""};
inline constexpr settings::Setting<const char*> kDataSource{"sp", "Data Source", ""};
inline constexpr settings::Setting<const char*> kDlm{"sp", "dlm", ""};
// Where earlier versions kept a shared database login's password: scrambled
// in the settings file, then in the credential store or this key of the
// settings file. Nothing is kept there any more; forgetDatabasePasswords
// removes what is left.
inline constexpr settings::Setting<const char*> kPassword{"sp", "Password", ""};
inline constexpr settings::Setting<const char*> kStoredPassword{"credentials", "database_password", ""};
inline constexpr settings::Setting<const char*> kDkh{"sp", "Dkh", ""};
// The way of connecting: "1" automatic local set-up (SQLite files), "2" a
// local PostgreSQL instance, "3" a remote PostgreSQL server.
inline constexpr settings::Setting<const char*> kDlfs{"sp", "Dlfs", "1"};
// Programs started by the auxiliary menu.
inline constexpr settings::Setting<const char*> kCalculator{"programs", "calculator", "gnome-calculator"};
inline constexpr settings::Setting<const char*> kTextEditor{"programs", "editor", "gedit"};
}  // namespace keys
QString settingsIniPath();

// Holds one of the two copy slots (lock files in `folder`); empty when two
// copies already run.
std::unique_ptr<QLockFile> acquireCopySlot(const QString& folder, int maxCopies = 2);

// The program's own date and time formats (the system's are never changed).
inline constexpr const char* kLongDateFormat = "yyyy'年'M'月'd'日'";
inline constexpr const char* kShortDateFormat = "yyyy-MM-dd";
inline constexpr const char* kTimeFormat = "HH:mm:ss";

// Rewrites "user.txt" with the operator code; reads it back.
void writeLastOperator(const QString& folder, const QString& czybh);
QString readLastOperator(const QString& folder);

// Deletes a file or folder tree, but only inside `root` (the data folder):
// anything else is refused and false returned.
bool deleteInside(const QString& root, const QString& path);

// The help topic file of a form: folder + "help/" + menu path + "/" + caption + ".htm".
QString helpTopicPath(const QString& helpFolder, const QStringList& menuPath, const QString& caption);

// ---- connection ----

// Removes every database password an earlier version kept on this PC: the
// scrambled and the plain one of the settings file `ini` and the credential
// store's entry (`store` may be nullptr: none runs).
void forgetDatabasePasswords(settings::IniFile& ini, settings::CredentialStore* store);
// The name an earlier version kept the password under in the store: one per
// settings file.
QString databasePasswordKey(const settings::IniFile& ini);

// Where the account sets are, from the connection file: on PostgreSQL
// reached with the login that reads the list of account sets.
database::AccountSetServer accountSetServer(const ConnectFile& f, const QString& dataFolder);
// The connection of operator `czybh` to account set `sjkmc` with their own
// login role and the password they typed (PostgreSQL).
db::ConnectionSettings operatorConnection(const database::AccountSetServer& where, const QString& sjkmc,
                                          const QString& czybh, const QString& password);
// The server record of the session; it holds no password.
Tserver serverRecord(const ConnectFile& f);

// What the connection-settings form chose. way 1: automatic local set-up
// (a new SQLite account set in the data folder); 2: a local PostgreSQL
// instance; 3: a remote PostgreSQL server.
struct ConnectionChoice {
    int way = 1;
    ConnectFile file;        // ym, dkh, dlm, sjk, mm (ym is ignored for way 1)
    QString ztmc;            // the account set's name in the catalog
    QString adminPassword;   // the administrator's (operator 00000's) password
};
inline const QString kAccountSetMoved = QStringLiteral(
    "账套已转换为每个操作员用自己的登录名连接数据库服务器.每个操作员的初始密码如下,只显示这一次,"
    "请打印或抄下后分别交给各操作员;初始密码30天内有效,操作员第一次登录后必须修改密码!");
inline const QString kNoInitialPassword = QStringLiteral("已停用,没有初始密码");
// The message of a move: kAccountSetMoved, then one line per operator
// ("<code> <name>: <initial password>").
QString accountSetMovedMessage(const database::MovedAccountSet& moved);
// Reaches the server and, given the administrator's password, creates the
// account set when it does not exist yet (on PostgreSQL with the
// administrator's own login role, in a database the server's administrator
// may have made empty), or moves one an earlier version made on a shared
// login to its operators' own login roles (with the initial password, which
// it then needs; ret 0 comes with kAccountSetMoved); without it the account
// set must be listed already.
// Then writes the connection file and the settings INI, and removes any
// database password an earlier version kept (forgetDatabasePasswords).
Outcome applyConnectionSettings(const ConnectionChoice& choice, const QString& dataFolder, const QString& connectPath,
                                const QString& iniPath, settings::CredentialStore* store);

// True when steps that change the account set's schema must wait for the
// administrator's own login: on a server whose operators log in as
// themselves, for every operator but the administrator.
bool needsAdministratorLogin(db::Connection& session);

// ---- login ----

struct Company {
    QString gsbh;
    Tsp_gsxx info;
};

// The version row: ret 1 with kWrongVersion when it does not match, with
// kVersionReadFailed when it cannot be read.
Outcome checkVersion(db::Connection& c);
// The schema step of opening an account set, after the version row: one of
// an older schema version is brought up to date in one transaction and ret 0
// comes with the message saying so; one of the current version passes with
// no message; one made by a newer program, or whose upgrade failed (it is
// then left as it was), answers ret 1 and cannot be logged into. On a
// server only the administrator's own login upgrades: any other operator's
// answers kUpgradeNeedsAdministrator and the set stays as it was. The
// administrator's login also grants the operators what an earlier step left
// ungranted; a failure of that step is logged and the login goes on. A
// failure of the reads before the upgrade says which one failed
// (kLoginReadFailed for the login's role, kVersionReadFailed for the schema
// version) and changes nothing. Database faults never escape.
Outcome openAccountSetSchema(db::Connection& c);
inline const QString kUpgradeNeedsAdministrator = QStringLiteral(
    "此账套的数据库结构需要升级,账套没有改动,不能登录!请系统管理员先登录,升级后再登录!");
QString schemaUpgradedMessage(int from, int to);
QString newerSchemaMessage(int stored, int own);
inline const QString kSchemaUpgradeFailed =
    QStringLiteral("升级账套数据库结构时出现错误,账套没有改动,请与供应商联系!");
std::vector<Company> listCompanies(db::Connection& c);
// On a server, the companies the login lists before anyone logs in: the
// catalog's copy (see database::publishCompanies), read with the list login.
std::vector<Company> companiesBeforeLogin(db::Connection& catalog, const QString& sjkmc);

// What a PC reads of the catalog before anyone logs in. On a server it is
// read through the list login, which has no password, so anyone may hold its
// connections: when the catalog cannot be read there, the PC still starts
// with what its connection settings name, and `fellBack` is set. Anywhere
// else a failure throws DbError as before.
// The account sets the chooser offers: those of database `sjkmc` when given,
// else all; falling back, the set of the connection settings (`sjkmc`) under
// the name `ztmc` last chosen, else its database's name.
std::vector<database::AccountSetEntry> accountSetsBeforeLogin(const database::AccountSetServer& where,
                                                              const QString& sjkmc, const QString& ztmc,
                                                              bool& fellBack);
// The companies of set `sjkmc` the login lists (on a server only); falling
// back, none: the login lists the set's own once the operator's login has
// read them.
std::vector<Company> companiesBeforeLogin(const database::AccountSetServer& where, const QString& sjkmc,
                                          bool& fellBack);
// Makes the catalog's copy of the companies of the account set of `session`
// again, when `session` is the administrator's login to a server (which
// reaches the catalog `catalogName`; an operator's does not). Nothing else.
void publishCompanyList(db::Connection& session, const QString& catalogName);
Tsp_gsxx loadCompany(db::Connection& c, const QString& gsbh);

inline const QString kWrongVersion = QStringLiteral("数据库与此系统版本不符合,请与供应商联系!");
// A login step that could not read what it checks: the version row or the
// schema version, or the login's own role; nothing was changed.
inline const QString kVersionReadFailed = QStringLiteral("读取数据库版本时出现错误,可能是数据库连接中断引起的!");
inline const QString kLoginReadFailed = QStringLiteral("读取登录信息时出现错误,可能是数据库连接中断引起的!");
inline const QString kWrongPassword = QStringLiteral("操作员编号或密码错误!");
inline const QString kOperatorStopped = QStringLiteral("该操作员已停用,不能登录!");
inline const QString kThreeFailures = QStringLiteral("密码连续三次错误,不能登录!");
// Said before the password change an operator still on the initial password
// of a moved account set must make.
inline const QString kInitialPasswordMustChange =
    QStringLiteral("您的密码是转换账套时系统管理员给的初始密码,请先修改密码!");
// Said before the password change the demo account set's administrator makes
// at the first login: its password stands in the README.
inline const QString kDemoPasswordMustChange = QStringLiteral("您的密码是演示账套的初始密码,请先修改密码!");

// Counts the attempts of one login form: three wrong attempts end it. Every
// failure takes the same time from the start of its attempt, whatever was
// wrong (an unknown code, a wrong password, an older hash, a stopped
// operator), and that time grows with each failure (failureTime), so codes
// and passwords cannot be told apart by how fast they are refused nor tried
// quickly one after another. The work before the wait is alike too: every
// path verifies with today's iterations at least.
class LoginGate {
public:
    static constexpr int kMaxAttempts = 3;
    // How long the `failures`-th failure of a form takes in all.
    static qint64 failureTimeMs(int failures) { return 1500LL * failures; }
    // Waits out the rest of a failure's time; tests put a recorder in its
    // place (`elapsedMs`: what the check itself took).
    using Pause = std::function<void(qint64 totalMs, qint64 elapsedMs)>;
    static void setPauseForTesting(Pause pause);
    // ret 0: `user` holds the operator; 1 wrong code or password; 2 stopped
    // operator; 3 the third failure (the form closes).
    Outcome attempt(db::Connection& c, const QString& czybh, const QString& password, Tsp_user& user);
    // On PostgreSQL the server checks the password: `connect` opens the
    // account set with the operator's own login (throwing DbError when the
    // server refuses it). A refused login counts as a wrong password, a
    // stopped operator's role may not log in; on success `conn` holds the
    // operator's connection. Faults other than a refusal are thrown.
    using Connector = std::function<std::unique_ptr<db::Connection>(const QString& czybh, const QString& password)>;
    Outcome attempt(const Connector& connect, const QString& czybh, const QString& password, Tsp_user& user,
                    std::unique_ptr<db::Connection>& conn);
    bool exhausted() const { return m_failures >= kMaxAttempts; }
    int failures() const { return m_failures; }

private:
    // Wait until the attempt begun at `started` has taken its time.
    Outcome failed(const QElapsedTimer& started);
    Outcome stopped(const QElapsedTimer& started);
    int m_failures = 0;
};

// The operation-log row (operator, text, computer name and address); the
// database stamps the time.
void writeLog(db::Connection& c, const Tsp_user& user, const QString& text, const QString& host, const QString& ip);

// ---- system settings (sp_szb) ----

// Display format of n decimals ("0.##"; "0" for none) and the fixed one ("0.00").
QString numberFormat(int decimals);
QString fixedFormat(int decimals);
// Loads Tsp_sz; every value falls back to its default when its row is missing.
// `pictureFolder` is the default of `lj`.
Tsp_sz loadSystemSettings(db::Connection& c, const QString& pictureFolder);
// Writes the rows of the system settings dialog in one transaction; true when
// the program must restart (multi-currency or sales performance changed).
bool saveSystemSettings(db::Connection& c, const Tsp_sz& before, const Tsp_sz& after);

// ---- goods custom columns ----

struct CustomColumn {
    QString zdbh, zdmc, px, nx, zdnx, zdcd, xskd, mrz, bxwcyz, bt, zdjzbxs, cyz;
    qint64 id = 0;
};
struct CustomCriterion {
    QString zdbh, zdmc, zdnr, bt, mrz, cyz, bxwcyz, nx;
};
// The definitions whose column exists in sp_spb, by px (empty first) then id;
// none when the definitions table does not exist.
std::vector<CustomColumn> loadCustomColumns(db::Connection& c);
std::vector<CustomCriterion> customCriteria(const std::vector<CustomColumn>& cols);
// ",hh." + zdbh of every shown column.
QString customColumnSelect(const std::vector<CustomColumn>& cols);

// ---- data clearing ----

struct ClearingItem {
    QString xmmc, bm, dh;
};
std::vector<ClearingItem> listClearingItems(db::Connection& c);
inline const QString kRestoreSettings = QStringLiteral("恢复初始设置");
// Clears the chosen items, by caption, in one transaction. What each item
// empties comes from the program's own catalogue, never from the stored rows:
// a kind's item its registered header and line tables, the item
// "恢复初始设置" its own tables. A table shared by several kinds is emptied
// when all of them are chosen, otherwise only the chosen kinds' rows (by
// number prefix) go, and with them the audits' records of what the kind's
// documents moved (sp_kcczjlb). Each cleared kind's sp_lsh row stays, raised
// to the highest cleared number where it stood below it, so no new document
// takes a number that the rows left behind still name. A caption the program
// does not know clears nothing. Deletes "VurED.ini" from `dataFolder`.
Outcome clearData(db::Connection& c, const QStringList& chosenCaptions, const QString& dataFolder);

// ---- administration ----

struct OperatorRow {
    QString czybh, czyxm, czyqx, jsbh, sfty, bz;
};
std::vector<OperatorRow> listOperators(db::Connection& c);
Outcome saveOperator(db::Connection& c, const OperatorRow& row, bool adding);
Outcome deleteOperator(db::Connection& c, const QString& czybh);
Outcome setOperatorPassword(db::Connection& c, const QString& czybh, const QString& password);
Outcome changeOwnPassword(db::Connection& c, const QString& czybh, const QString& oldPassword,
                          const QString& newPassword);

struct RoleRow {
    QString jsbh, jsmc, jsqx, bz;
};
std::vector<RoleRow> listRoles(db::Connection& c);
Outcome saveRole(db::Connection& c, const RoleRow& row, bool adding);
Outcome deleteRole(db::Connection& c, const QString& jsbh);

struct RightsNode {
    QString qxbh, sjbh, qxmc;
};
std::vector<RightsNode> loadRightsTree(db::Connection& c);
// The state of a node in a rights string: 1 none, 2 all, 3 part (1 when absent).
int rightState(const QString& rights, const QString& code);
// Builds the rights string from the leaves granted: a leaf is 2 or 1; a
// parent is 2 when all its children are 2, 1 when all are 1, 3 otherwise.
QString buildRightsString(const std::vector<RightsNode>& tree, const QStringList& grantedLeaves);

Outcome saveCompany(db::Connection& c, const QString& gsbh, const Tsp_gsxx& info);

// ---- stock unit cost ----

inline const QString kNoReturnValue = QStringLiteral("执行语句时出现错误,无返回值!");
// The stock unit cost of goods `spbh` in the warehouse named `ckmc` (empty:
// over every warehouse), from the database routine get_kcdj run in its own
// (or the caller's) transaction. On success `result` holds the cost as text;
// a refusal answers kNoReturnValue, a fault the fault's own text.
Outcome stockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh, QString* result);

}  // namespace ld::shell
