#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "database/accountset.h"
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
// "dkh" (port), "dlm" (login), "sjk" (database). Every value is stored
// scrambled. It never holds a password. An empty server means the account
// sets are SQLite files in the data folder.
struct ConnectFile {
    QString ym, dkh, dlm, sjk;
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
// The database password as earlier versions kept it: scrambled, in the
// settings file. Read once and moved (loadDatabasePassword).
inline constexpr settings::Setting<const char*> kPassword{"sp", "Password", ""};
// The database password where no credential store answers; the settings
// file is its owner's alone.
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

// The database login's password: in the desktop's credential store when one
// answers (`store` may be nullptr: none), otherwise in the settings file `ini`,
// never in both. A value an earlier version kept scrambled in the file is
// read once and moved. Never logged, never shown.
QString loadDatabasePassword(settings::IniFile& ini, settings::CredentialStore* store);
void saveDatabasePassword(settings::IniFile& ini, settings::CredentialStore* store, const QString& password);
// The name the store keeps the password under: one per settings file, so two
// data folders on one desktop never share it.
QString databasePasswordKey(const settings::IniFile& ini);

// Where the account sets are, from the connection file and the settings.
// `password` is the plain database password (never logged).
database::AccountSetServer accountSetServer(const ConnectFile& f, const QString& password, const QString& dataFolder);
// The server record of the session; it holds no password.
Tserver serverRecord(const ConnectFile& f);

// What the connection-settings form chose. way 1: automatic local set-up
// (a new SQLite account set in the data folder); 2: a local PostgreSQL
// instance; 3: a remote PostgreSQL server.
struct ConnectionChoice {
    int way = 1;
    ConnectFile file;        // ym, dkh, dlm, sjk (ym is ignored for way 1)
    QString password;        // the database login's password (plain, never logged)
    QString ztmc;            // the account set's name in the catalog
    QString adminPassword;   // the administrator's password when a new account set is made
};
// Reaches the server, creates the account set when it does not exist yet,
// then writes the connection file and the settings INI; the password goes
// where saveDatabasePassword puts it. An empty password keeps the stored one.
Outcome applyConnectionSettings(const ConnectionChoice& choice, const QString& dataFolder, const QString& connectPath,
                                const QString& iniPath, settings::CredentialStore* store);

// ---- login ----

struct Company {
    QString gsbh;
    Tsp_gsxx info;
};

Outcome checkVersion(db::Connection& c);
// The schema step of opening an account set, after the version row: one of
// an older schema version is brought up to date in one transaction and ret 0
// comes with the message saying so; one of the current version passes with
// no message; one made by a newer program, or whose upgrade failed (it is
// then left as it was), answers ret 1 and cannot be logged into.
Outcome openAccountSetSchema(db::Connection& c);
QString schemaUpgradedMessage(int from, int to);
QString newerSchemaMessage(int stored, int own);
inline const QString kSchemaUpgradeFailed =
    QStringLiteral("升级账套数据库结构时出现错误,账套没有改动,请与供应商联系!");
std::vector<Company> listCompanies(db::Connection& c);
Tsp_gsxx loadCompany(db::Connection& c, const QString& gsbh);

inline const QString kWrongVersion = QStringLiteral("数据库与此系统版本不符合,请与供应商联系!");
inline const QString kWrongPassword = QStringLiteral("操作员编号或密码错误!");
inline const QString kOperatorStopped = QStringLiteral("该操作员已停用,不能登录!");
inline const QString kThreeFailures = QStringLiteral("密码连续三次错误,不能登录!");

// Counts the attempts of one login form: three wrong attempts end it.
class LoginGate {
public:
    static constexpr int kMaxAttempts = 3;
    // ret 0: `user` holds the operator; 1 wrong code or password; 2 stopped
    // operator; 3 the third failure (the form closes).
    Outcome attempt(db::Connection& c, const QString& czybh, const QString& password, Tsp_user& user);
    bool exhausted() const { return m_failures >= kMaxAttempts; }
    int failures() const { return m_failures; }

private:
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
// Clears the chosen items in one transaction: a table shared by several kinds
// is emptied when all of them are chosen, otherwise only the chosen kinds'
// rows (by number prefix) go; each kind's sp_lsh row is removed; the item
// "恢复初始设置" empties its tables. Deletes "VurED.ini" from `dataFolder`.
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
