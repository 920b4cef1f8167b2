#include "shell/shell_ops.h"

#include "database/numbering.h"
#include "database/operator_roles.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <optional>

#include "database/document_tables.h"
#include "database/password.h"
#include "database/procedures.h"
#include "database/schema_upgrade.h"
#include "database/seed.h"
#include "database/seed_data.h"
#include "database/stock_routines.h"
#include "kit/db/lockwait.h"
#include "kit/settings/datafolder.h"
#include "kit/settings/scramble.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

bool hasRight(const QString& rights, const QString& code) {
    if (code.isEmpty()) return false;
    const QString needle = code + u"_"_s;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = rights.indexOf(needle, from);
        if (at < 0) return false;
        // The code must start a node, not end another code.
        if (at == 0 || rights.at(at - 1) == u'/') {
            const qsizetype state = at + needle.size();
            return state < rights.size() && rights.at(state) != u'1';
        }
        from = at + 1;
    }
}

// ---- files of the data folder ----

QString connectFilePath() { return settings::dataPath(u"qvz_connect.ini"_s); }
QString settingsIniPath() { return settings::dataPath(u"stockwarden30618.ini"_s); }

ConnectFile readConnectFile(const QString& path) {
    settings::IniFile ini(path);
    auto read = [&](const char* key) { return settings::unscramble(ini.value(u"sp"_s, QString::fromLatin1(key))); };
    return {.ym = read("ym"), .dkh = read("dkh"), .dlm = read("dlm"), .sjk = read("sjk"), .mm = read("mm")};
}

void writeConnectFile(const QString& path, const ConnectFile& f) {
    settings::IniFile ini(path);
    ini.setValue(u"sp"_s, u"ym"_s, settings::scramble(f.ym));
    ini.setValue(u"sp"_s, u"dkh"_s, settings::scramble(f.dkh));
    ini.setValue(u"sp"_s, u"dlm"_s, settings::scramble(f.dlm));
    ini.setValue(u"sp"_s, u"sjk"_s, settings::scramble(f.sjk));
    if (f.mm.isEmpty()) ini.remove(u"sp"_s, u"mm"_s);
    else ini.setValue(u"sp"_s, u"mm"_s, settings::scramble(f.mm));
    ini.sync();
}

std::unique_ptr<QLockFile> acquireCopySlot(const QString& folder, int maxCopies) {
    QDir().mkpath(folder);
    for (int i = 1; i <= maxCopies; ++i) {
        auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(u"copy-%1.lock"_s.arg(i)));
        lock->setStaleLockTime(0);  // a crashed copy's lock is taken over through its dead process id
        if (lock->tryLock(0)) return lock;
    }
    return nullptr;
}

void writeLastOperator(const QString& folder, const QString& czybh) {
    const QString path = QDir(folder).filePath(u"user.txt"_s);
    if (QFileInfo(path).isSymLink() || settings::isLinkInDataFolder(path)) {
        qWarning().noquote() << "not written, it is a link:" << path;
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream(&f) << czybh << '\n';
}

QString readLastOperator(const QString& folder) {
    QFile f(QDir(folder).filePath(u"user.txt"_s));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

bool deleteInside(const QString& root, const QString& path) {
    const QString base = QDir(root).canonicalPath();
    const QFileInfo info(path);
    if (base.isEmpty() || !info.exists()) return false;
    const QString target = info.canonicalFilePath();
    // The data folder itself and anything outside it are never deleted.
    if (!target.startsWith(base + u"/"_s)) return false;
    if (info.isDir() && !info.isSymLink()) return QDir(target).removeRecursively();
    return QFile::remove(info.absoluteFilePath());
}

QString helpTopicPath(const QString& helpFolder, const QStringList& menuPath, const QString& caption) {
    QStringList parts{helpFolder, u"help"_s};
    parts << menuPath << caption + u".htm"_s;
    return parts.join(u'/');
}

// ---- connection ----

database::AccountSetServer accountSetServer(const ConnectFile& f, const QString& dataFolder) {
    database::AccountSetServer where;
    where.folder = QDir(dataFolder).filePath(u"accounts"_s);
    if (f.ym.trimmed().isEmpty()) {
        where.server.backend = db::Backend::Sqlite;
        return where;
    }
    where.server.backend = db::Backend::Postgres;
    where.server.host = f.ym.trimmed();
    where.server.port = f.dkh.toInt() > 0 ? f.dkh.toInt() : 5432;
    where.server.user = f.dlm;
    where.server.password = f.mm;
    return where;
}

db::ConnectionSettings operatorConnection(const database::AccountSetServer& where, const QString& sjkmc,
                                          const QString& czybh, const QString& password) {
    db::ConnectionSettings s = database::accountSetSettings(where, sjkmc);
    s.user = database::operatorRoleName(sjkmc, czybh);
    s.password = password;
    return s;
}

Tserver serverRecord(const ConnectFile& f) {
    return {.server = f.ym,
            .dlm = f.dlm,
            .port = f.dkh,
            .sjk = f.sjk,
            .backend = f.ym.trimmed().isEmpty() ? u"sqlite"_s : u"postgres"_s};
}

QString databasePasswordKey(const settings::IniFile& ini) {
    return u"database-password:"_s + QFileInfo(ini.path()).absoluteFilePath();
}

void forgetDatabasePasswords(settings::IniFile& ini, settings::CredentialStore* store) {
    for (const auto& key : {keys::kPassword, keys::kStoredPassword})
        if (ini.contains(QString::fromLatin1(key.section), QString::fromLatin1(key.key)))
            ini.remove(QString::fromLatin1(key.section), QString::fromLatin1(key.key));
    if (store) store->remove(databasePasswordKey(ini));
    ini.sync();
}

QString accountSetMovedMessage(const database::MovedAccountSet& moved) {
    QStringList lines{kAccountSetMoved};
    for (const database::InitialPassword& p : moved.operators)
        lines << p.czybh + u" "_s + p.czyxm + u": "_s + (p.password.isEmpty() ? kNoInitialPassword : p.password);
    return lines.join(u"\n"_s);
}

Outcome applyConnectionSettings(const ConnectionChoice& choice, const QString& dataFolder, const QString& connectPath,
                                const QString& iniPath, settings::CredentialStore* store) {
    ConnectFile file = choice.file;
    file.sjk = file.sjk.trimmed();
    if (choice.way == 1) file = {.sjk = file.sjk};
    else if (file.ym.trimmed().isEmpty()) return {1, u"请输入服务器名称!"_s};
    if (!database::isValidDatabaseName(file.sjk))
        return {1, u"数据库名称只能由小写字母、数字和下划线组成,并以字母开头!"_s};
    const QString ztmc = choice.ztmc.trimmed().isEmpty() ? file.sjk : choice.ztmc.trimmed();
    settings::IniFile ini(iniPath);
    QString movedMessage;
    try {
        const database::AccountSetServer where = accountSetServer(file, dataFolder);
        if (choice.way == 1) {
            if (!database::accountSetExists(where, file.sjk)) {
                if (choice.adminPassword.isEmpty()) return {1, u"新建账套时请输入系统管理员的密码!"_s};
                database::createAccountSet(where, file.sjk, ztmc, {.administratorPassword = choice.adminPassword});
            } else {
                auto catalog = database::openCatalog(where);
                if (database::listAccountSets(*catalog, file.sjk).empty())
                    database::registerAccountSet(*catalog, {file.sjk, ztmc, database::kApplicationId, database::kVersion});
            }
        } else if (!choice.adminPassword.isEmpty()) {
            // An account set is made by its administrator, with their own
            // login role: in a database the server's administrator made empty,
            // or one made here through the catalog.
            database::AccountSetServer admin = where;
            admin.server = operatorConnection(where, file.sjk, database::kAdministrator, choice.adminPassword);
            admin.server.database.clear();
            std::unique_ptr<db::Connection> set;
            if (!database::isAccountSetInitialised(admin, file.sjk)) {
                set = database::createAccountSet(admin, file.sjk, ztmc, {.administratorPassword = choice.adminPassword});
            } else {
                set = database::openAccountSet(admin, file.sjk);
                if (database::isOnSharedLogin(*set))
                    movedMessage = accountSetMovedMessage(database::moveToOperatorRoles(*set));
                auto catalog = database::openCatalog(admin);
                if (database::listAccountSets(*catalog, file.sjk).empty())
                    database::registerAccountSet(*catalog, {file.sjk, ztmc, database::kApplicationId, database::kVersion});
            }
            publishCompanyList(*set, where.catalogName);
        }
        // On a server the list is read before anyone logs in, with the
        // login of the connection file: it must reach it and find the set.
        if (choice.way != 1) {
            auto catalog = database::openCatalog(where);
            if (database::listAccountSets(*catalog, file.sjk).empty())
                return {1, u"新建账套时请输入系统管理员的密码!"_s};
        }
    } catch (const db::DbError& e) {
        // What the server's functions refused is said as they word it.
        if (const QString refused = database::serverRefusal(e); !refused.isEmpty()) return {1, refused};
        // The server's own words go to the log.
        qWarning().noquote() << "connection settings failed:" << e.message() << e.sql() << e.driverMessage();
        return {1, u"连接数据库服务器失败: "_s + e.message()};
    }
    writeConnectFile(connectPath, file);
    ini.setText(keys::kDataSource, choice.way == 1 ? QDir(dataFolder).filePath(u"accounts"_s) : file.ym);
    ini.setText(keys::kDlm, file.dlm);
    forgetDatabasePasswords(ini, store);
    ini.setText(keys::kDkh, file.dkh);
    ini.setText(keys::kDlfs, QString::number(choice.way));
    ini.setText(keys::kInitialCatalog, ztmc);
    ini.sync();
    return {0, movedMessage};
}

bool needsAdministratorLogin(db::Connection& session) {
    if (!database::hasOperatorRoles(session)) return false;
    const QString database = session.scalar(u"SELECT current_database()"_s).toString();
    return session.scalar(u"SELECT session_user"_s).toString() !=
           database::operatorRoleName(database, database::kAdministrator);
}

// ---- login ----

namespace {

// One read step of the login: a database fault ends the login with the step's
// own message, the statement and the server's words going to the log.
template <class Read>
std::optional<Outcome> failedRead(const char* step, const QString& message, Read read) {
    try {
        read();
        return std::nullopt;
    } catch (const db::DbError& e) {
        qWarning().noquote() << step << e.message() << e.sql() << e.driverMessage();
        return Outcome{1, message};
    }
}

}  // namespace

Outcome checkVersion(db::Connection& c) {
    int rows = 0;
    bool match = false;
    if (auto failed = failedRead("version row not read:", kVersionReadFailed, [&] {
            auto q = c.exec(u"SELECT xtbs, bbh FROM sp_xtbb ORDER BY id LIMIT 2"_s);
            while (q.next()) {
                ++rows;
                match = q.text(u"xtbs"_s) == database::kApplicationId &&
                        database::isOpenableVersionText(q.text(u"bbh"_s));
            }
        }))
        return *failed;
    if (rows != 1 || !match) return {1, kWrongVersion};
    return {};
}

QString schemaUpgradedMessage(int from, int to) {
    return u"账套数据库已从结构版本 %1 升级到结构版本 %2,从现在起使用此账套的每台电脑都必须运行本版本的程序!"_s
        .arg(from)
        .arg(to);
}

QString newerSchemaMessage(int stored, int own) {
    return u"此账套的数据库结构版本为 %1,本程序的数据库结构版本为 %2,账套由更新版本的程序建立,请使用新版本的程序登录!"_s
        .arg(stored)
        .arg(own);
}

// The upgrade found the account set held by another PC for longer than it waits.
const QString kSchemaUpgradeBusy =
    u"此账套正在其他电脑上使用,暂时不能升级账套数据库结构,账套没有改动,请稍后重新登录!"_s;

Outcome openAccountSetSchema(db::Connection& c) {
    // Only the administrator's own login upgrades a set on a server: another
    // operator is told to wait for it, and nobody is asked for the
    // administrator's password.
    bool administrator = false;
    if (auto failed = failedRead("login's role check failed:", kLoginReadFailed,
                                 [&] { administrator = !needsAdministratorLogin(c); }))
        return *failed;
    int stored = 0;
    if (auto failed = failedRead("schema version not read:", kVersionReadFailed,
                                 [&] { stored = database::storedSchemaVersion(c); }))
        return *failed;
    if (stored < database::kSchemaVersion) {
        if (!administrator) return {1, kUpgradeNeedsAdministrator};
        try {
            // The upgrade grants the operators their rights on what it adds, in
            // its own transaction.
            const database::SchemaUpgrade u = database::upgradeAccountSet(c);
            if (u.upgraded()) return {0, schemaUpgradedMessage(u.from, u.to)};
            stored = u.from;
        } catch (const db::DbError& e) {
            qWarning().noquote() << "account set upgrade failed:" << e.message() << e.sql() << e.driverMessage();
            return {1, db::isLockWait(e) ? kSchemaUpgradeBusy : kSchemaUpgradeFailed};
        }
    }
    if (stored > database::kSchemaVersion) return {1, newerSchemaMessage(stored, database::kSchemaVersion)};
    // Each of the administrator's logins finishes what an earlier step left
    // ungranted; a failure here, of the check for the operators' roles or of
    // a grant, costs the operators access, not this login.
    if (administrator) {
        try {
            if (database::hasOperatorRoles(c)) {
                db::Transaction tx(c);
                database::grantOperatorRights(c);
                database::installLogLoginCheck(c);
                tx.commit();
            }
        } catch (const db::DbError& e) {
            qWarning().noquote() << "operators' rights not granted:" << e.message() << e.driverMessage();
        }
    }
    return {};
}

std::vector<Company> listCompanies(db::Connection& c) {
    std::vector<Company> out;
    auto q = c.exec(u"SELECT gsbh, gsmc, gsdz, lxdh, gscz FROM sp_gsxxb ORDER BY gsbh"_s);
    while (q.next())
        out.push_back({q.text(u"gsbh"_s),
                       {q.text(u"gsmc"_s), q.text(u"gsdz"_s), q.text(u"lxdh"_s), q.text(u"gscz"_s)}});
    return out;
}

std::vector<Company> companiesBeforeLogin(db::Connection& catalog, const QString& sjkmc) {
    std::vector<Company> out;
    for (const database::PublishedCompany& p : database::publishedCompanies(catalog, sjkmc))
        out.push_back({p.gsbh, {.gsmc = p.gsmc}});
    return out;
}

namespace {
// Reads the catalog before the login; on a server a failure gives `fallback`
// and is logged, since the operator's own login still reaches the set.
template <class T>
T readBeforeLogin(const database::AccountSetServer& where, bool& fellBack,
                  const std::function<T(db::Connection&)>& read, T fallback) {
    if (where.server.backend != db::Backend::Postgres) return read(*database::openCatalog(where));
    try {
        return read(*database::openCatalog(where));
    } catch (const db::DbError& e) {
        qWarning().noquote() << "catalog not read before the login:" << e.message() << e.driverMessage();
        fellBack = true;
        return fallback;
    }
}
}  // namespace

std::vector<database::AccountSetEntry> accountSetsBeforeLogin(const database::AccountSetServer& where,
                                                              const QString& sjkmc, const QString& ztmc,
                                                              bool& fellBack) {
    // Connection settings that name no database leave nothing to fall back to.
    if (sjkmc.isEmpty()) return database::listAccountSets(*database::openCatalog(where));
    using Sets = std::vector<database::AccountSetEntry>;
    const Sets fallback{{.sjkmc = sjkmc, .ztmc = ztmc.isEmpty() ? sjkmc : ztmc, .xtbs = database::kApplicationId,
                         .bbh = database::kVersion}};
    return readBeforeLogin<Sets>(
        where, fellBack, [&](db::Connection& catalog) { return database::listAccountSets(catalog, sjkmc); },
        fallback);
}

std::vector<Company> companiesBeforeLogin(const database::AccountSetServer& where, const QString& sjkmc,
                                          bool& fellBack) {
    if (where.server.backend != db::Backend::Postgres) return {};
    return readBeforeLogin<std::vector<Company>>(
        where, fellBack, [&](db::Connection& catalog) { return companiesBeforeLogin(catalog, sjkmc); }, {});
}

void publishCompanyList(db::Connection& session, const QString& catalogName) {
    if (!database::hasOperatorRoles(session) || needsAdministratorLogin(session)) return;
    std::vector<database::PublishedCompany> companies;
    for (const Company& c : listCompanies(session)) companies.push_back({c.gsbh, c.info.gsmc});
    db::ConnectionSettings s = session.settings();
    s.database = catalogName;
    auto catalog = db::Connection::open(s);
    database::publishCompanies(*catalog, catalogName, session.scalar(u"SELECT current_database()"_s).toString(),
                               companies);
}

Tsp_gsxx loadCompany(db::Connection& c, const QString& gsbh) {
    auto q = c.exec(u"SELECT gsmc, gsdz, lxdh, gscz FROM sp_gsxxb WHERE gsbh = ?"_s, {gsbh});
    if (!q.next()) return {};
    return {q.text(u"gsmc"_s), q.text(u"gsdz"_s), q.text(u"lxdh"_s), q.text(u"gscz"_s)};
}

namespace {
void waitOutFailure(qint64 totalMs, qint64 elapsedMs) {
    if (totalMs > elapsedMs) QThread::msleep(static_cast<unsigned long>(totalMs - elapsedMs));
}
LoginGate::Pause& failurePause() {
    static LoginGate::Pause pause = waitOutFailure;
    return pause;
}
}  // namespace

void LoginGate::setPauseForTesting(Pause pause) { failurePause() = pause ? std::move(pause) : waitOutFailure; }

Outcome LoginGate::failed(const QElapsedTimer& started) {
    ++m_failures;
    failurePause()(failureTimeMs(m_failures), started.elapsed());
    return exhausted() ? Outcome{3, kThreeFailures} : Outcome{1, kWrongPassword};
}

Outcome LoginGate::stopped(const QElapsedTimer& started) {
    // Told only to whoever typed the stopped operator's password, after the
    // time a failure takes here; it counts as none.
    failurePause()(failureTimeMs(m_failures + 1), started.elapsed());
    return {2, kOperatorStopped};
}

namespace {

// A hash of fewer iterations than new ones get is made again while the
// password is at hand. Another copy of the program logging the same operator
// in at once may be writing too: the write waits for it as any write does,
// and changes the hash only while it is still the one read, so the copy that
// comes second leaves the first one's. Should the account set stay busy past
// the wait, the login goes on and a later one makes the hash again.
void rehash(db::Connection& c, const QString& czybh, const QString& password, const QString& stored) {
    const QString fresh = database::hashPassword(password);
    try {
        db::Transaction tx(c);
        c.execute(u"UPDATE sp_czyb SET mm = ? WHERE czybh = ? AND mm = ?"_s, {fresh, czybh, stored});
        tx.commit();
    } catch (const db::DbError& e) {
        if (!db::isLockWait(e)) throw;
    }
}

}  // namespace

Outcome LoginGate::attempt(db::Connection& c, const QString& czybh, const QString& password, Tsp_user& user) {
    if (exhausted()) return {3, kThreeFailures};
    QElapsedTimer clock;
    clock.start();
    bool found = false;
    QString stored, sfty;
    Tsp_user read;
    {
        // The reading statement is done with before anything is written, so
        // the write below starts a transaction of its own rather than
        // widening this read's (which SQLite refuses at once, without
        // waiting, once another copy of the program wrote since).
        auto q =
            c.exec(u"SELECT czybh, czyxm, mm, czyqx, sfty FROM sp_czyb WHERE czybh = ?"_s, {czybh.trimmed()});
        found = q.next();
        if (found) {
            stored = q.text(u"mm"_s);
            sfty = q.text(u"sfty"_s);
            read = {q.text(u"czybh"_s), q.text(u"czyxm"_s), q.text(u"czyqx"_s)};
        }
    }
    // An unknown code, an empty hash and an older one cost the work of a
    // verification at today's count too.
    if (!database::verifyLoginPassword(password, found ? std::optional(stored) : std::nullopt)) return failed(clock);
    if (sfty == u"Y"_s) return stopped(clock);
    user = read;
    if (database::needsRehash(stored)) rehash(c, user.czybh, password, stored);
    m_failures = 0;
    return {};
}

namespace {

// What the server answers a refused login, whatever the reason it gives: an
// unknown role and a wrong password read the same, so neither is told apart.
enum class Refusal { None, WrongPassword, Stopped };
Refusal refusalOf(const db::DbError& e) {
    const QString text = e.driverMessage() + u" "_s + e.message();
    if (text.contains(u"not permitted to log in"_s)) return Refusal::Stopped;
    if (text.contains(u"authentication failed"_s) || text.contains(u"no password supplied"_s) ||
        text.contains(u"does not exist"_s) || text.contains(u"no pg_hba.conf entry"_s))
        return Refusal::WrongPassword;
    return Refusal::None;
}

}  // namespace

Outcome LoginGate::attempt(const Connector& connect, const QString& czybh, const QString& password, Tsp_user& user,
                           std::unique_ptr<db::Connection>& conn) {
    if (exhausted()) return {3, kThreeFailures};
    const QString code = czybh.trimmed();
    QElapsedTimer clock;
    clock.start();
    if (!database::isValidOperatorCode(code)) return failed(clock);
    std::unique_ptr<db::Connection> opened;
    try {
        opened = connect(code, password);
    } catch (const db::DbError& e) {
        switch (refusalOf(e)) {
        case Refusal::Stopped: return stopped(clock);
        case Refusal::WrongPassword: return failed(clock);
        case Refusal::None: throw;
        }
    }
    auto q = opened->exec(u"SELECT czybh, czyxm, czyqx, sfty FROM sp_czyb WHERE czybh = ?"_s, {code});
    if (!q.next()) return failed(clock);
    if (q.text(u"sfty"_s) == u"Y"_s) return stopped(clock);
    user = {q.text(u"czybh"_s), q.text(u"czyxm"_s), q.text(u"czyqx"_s)};
    m_failures = 0;
    conn = std::move(opened);
    return {};
}

void writeLog(db::Connection& c, const Tsp_user& user, const QString& text, const QString& host, const QString& ip) {
    c.execute(u"INSERT INTO sp_czrzb (czybh, czyxm, nr, jsjmc, ipdz) VALUES (?, ?, ?, ?, ?)"_s,
              {user.czybh, user.czyxm, text, host, ip});
}

// ---- system settings ----

QString numberFormat(int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, u'#');
}

QString fixedFormat(int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, u'0');
}

namespace {

struct SzRow {
    QString mc;
    int sz = 0;
};

QHash<QString, SzRow> readSzb(db::Connection& c) {
    QHash<QString, SzRow> rows;
    auto q = c.exec(u"SELECT gjz, mc, sz FROM sp_szb"_s);
    while (q.next()) rows.insert(q.text(u"gjz"_s), {q.text(u"mc"_s), int(q.integer(u"sz"_s))});
    return rows;
}

// The rows the system settings dialog owns: key, field.
struct IntKey {
    const char* gjz;
    int Tsp_sz::*field;
    const char* mc;
};
const IntKey kIntKeys[] = {
    {"slws", &Tsp_sz::slws, "数量小数位数"},
    {"djws", &Tsp_sz::djws, "单价小数位数"},
    {"jews", &Tsp_sz::jews, "金额小数位数"},
    {"bbmc", &Tsp_sz::bbmc, "多币种"},
    {"xsyj", &Tsp_sz::xsyj, "销售业绩"},
    {"spfkcstx", &Tsp_sz::spfkcstx, "负库存提醒"},
    {"sptp", &Tsp_sz::sptp, "商品图片"},
    {"wz", &Tsp_sz::wz, "图片存放位置"},
    {"spxjl", &Tsp_sz::spxjl, "商品信息框"},
    {"spxjl_spxx", &Tsp_sz::spxjl_spxx, "商品信息页"},
    {"spxjl_kcxx", &Tsp_sz::spxjl_kcxx, "库存信息页"},
    {"spxjl_sptxm", &Tsp_sz::spxjl_sptxm, "多条码页"},
    {"spxjl_gqt", &Tsp_sz::spxjl_gqt, "高清图页"},
};

// The numbering rows hold the switch in `sz` and prefix + "," + digits in `mc`.
void readNumbering(const SzRow& row, int& on, QString& prefix, int& digits) {
    const database::CodeNumbering n = database::parseCodeNumbering(row.mc, 1);
    on = row.sz;
    prefix = n.prefix;
    digits = n.digits;
}

}  // namespace

Tsp_sz loadSystemSettings(db::Connection& c, const QString& pictureFolder) {
    Tsp_sz s;
    s.lj = pictureFolder;
    const auto rows = readSzb(c);
    for (const IntKey& k : kIntKeys) {
        const auto it = rows.find(QString::fromLatin1(k.gjz));
        if (it != rows.end()) s.*k.field = it->sz;
    }
    s.slws = std::clamp(s.slws, 0, 9);
    s.djws = std::clamp(s.djws, 0, 9);
    s.jews = std::clamp(s.jews, 0, 9);
    s.slgs = numberFormat(s.slws);
    s.djgs = numberFormat(s.djws);
    s.jegs = numberFormat(s.jews);
    s.slgs_gd = fixedFormat(s.slws);
    if (rows.contains(u"lj"_s) && !rows[u"lj"_s].mc.isEmpty()) s.lj = rows[u"lj"_s].mc;
    if (rows.contains(u"spxjl_mrxsy"_s)) s.spxjl_mrxsy = rows[u"spxjl_mrxsy"_s].mc;
    if (rows.contains(u"spbh"_s)) readNumbering(rows[u"spbh"_s], s.spbh, s.spbh_qz, s.spbh_ws);
    if (rows.contains(u"gzbh"_s)) readNumbering(rows[u"gzbh"_s], s.gzbh, s.gzbh_qz, s.gzbh_ws);
    if (rows.contains(u"spcbjsfs"_s)) s.spcbjsfs = rows[u"spcbjsfs"_s].mc;
    return s;
}

bool saveSystemSettings(db::Connection& c, const Tsp_sz& before, const Tsp_sz& after) {
    db::Transaction tx(c);
    auto put = [&](const QString& gjz, const QString& mc, const QString& text, int sz) {
        c.execute(u"DELETE FROM sp_szb WHERE gjz = ?"_s, {gjz});
        c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES (?, ?, ?)"_s, {gjz, text.isNull() ? mc : text, sz});
    };
    for (const IntKey& k : kIntKeys) {
        int v = after.*k.field;
        if (k.field == &Tsp_sz::slws || k.field == &Tsp_sz::djws || k.field == &Tsp_sz::jews) v = std::clamp(v, 0, 9);
        put(QString::fromLatin1(k.gjz), QString::fromUtf8(k.mc), {}, v);
    }
    put(u"lj"_s, {}, after.lj, 0);
    put(u"spxjl_mrxsy"_s, {}, after.spxjl_mrxsy, 0);
    tx.commit();
    return before.bbmc != after.bbmc || before.xsyj != after.xsyj;
}

// ---- goods custom columns ----

std::vector<CustomColumn> loadCustomColumns(db::Connection& c) {
    std::vector<CustomColumn> out;
    if (!c.tables().contains(u"sp_sp_columnb"_s)) return out;
    const QStringList goodsColumns = c.columns(u"sp_spb"_s);
    auto q = c.exec(u"SELECT * FROM sp_sp_columnb"_s);
    while (q.next()) {
        const QSqlRecord r = q.record();
        auto f = [&](const char* name) {
            const QString n = QString::fromLatin1(name);
            return r.contains(n) ? q.value(n).toString() : QString();
        };
        CustomColumn col{f("zdbh"), f("zdmc"), f("px"), f("nx"), f("zdnx"), f("zdcd"), f("xskd"),
                         f("mrz"),  f("bxwcyz"), f("bt"), f("zdjzbxs"), f("cyz"), q.integer(u"id"_s)};
        if (!goodsColumns.contains(col.zdbh, Qt::CaseInsensitive)) continue;
        out.push_back(col);
    }
    // An empty px sorts before every numbered one; then the order of definition.
    std::stable_sort(out.begin(), out.end(), [](const CustomColumn& a, const CustomColumn& b) {
        const bool ae = a.px.trimmed().isEmpty(), be = b.px.trimmed().isEmpty();
        if (ae != be) return ae;
        if (!ae) {
            const double pa = a.px.toDouble(), pb = b.px.toDouble();
            if (pa != pb) return pa < pb;
        }
        return a.id < b.id;
    });
    return out;
}

std::vector<CustomCriterion> customCriteria(const std::vector<CustomColumn>& cols) {
    std::vector<CustomCriterion> out;
    for (const CustomColumn& c : cols) {
        if (c.zdjzbxs == u"Y"_s) continue;
        const bool free = c.cyz.trimmed().isEmpty() && c.nx != u"数字"_s;
        out.push_back({c.zdbh, free ? c.zdmc + u"%"_s : c.zdmc, {}, c.bt, c.mrz, c.cyz, c.bxwcyz, c.nx});
    }
    return out;
}

QString customColumnSelect(const std::vector<CustomColumn>& cols) {
    QString out;
    for (const CustomColumn& c : cols)
        if (c.zdjzbxs != u"Y"_s && database::isPlainIdentifier(c.zdbh)) out += u",hh."_s + c.zdbh;
    return out;
}

// ---- data clearing ----

std::vector<ClearingItem> listClearingItems(db::Connection& c) {
    std::vector<ClearingItem> out;
    auto q = c.exec(u"SELECT xmmc, bm, dh FROM sp_sjqkb ORDER BY px, id"_s);
    while (q.next()) out.push_back({q.text(u"xmmc"_s), q.text(u"bm"_s), q.text(u"dh"_s)});
    return out;
}

Outcome clearData(db::Connection& c, const QStringList& chosenCaptions, const QString& dataFolder) {
    // What an item empties is the program's own knowledge: a kind's item its
    // registered header and line tables, the settings item its own tables.
    // The stored rows only name the items the form offers, and any operator
    // may have written them: a row naming other tables (the operators', the
    // log, the version row) empties nothing more.
    const std::vector<database::ClearingItem> items = database::clearingItems();
    const QStringList existing = c.tables();
    // For every table: the prefixes of all kinds keeping rows there and of
    // the chosen ones.
    QHash<QString, QStringList> allPrefixes, chosenPrefixes;
    QStringList order, clearedPrefixes;
    QHash<QString, QString> clearedCaptions;
    const auto note = [&](const QString& table, const QString& prefix, bool chosen) {
        if (!order.contains(table)) order << table;
        if (!allPrefixes[table].contains(prefix)) allPrefixes[table] << prefix;
        if (chosen) chosenPrefixes[table] << prefix;
    };
    const std::vector<database::DocumentTables> kinds = database::registeredDocumentTables();
    for (const database::DocumentTables& kind : kinds)
        for (const QString& table : kind.all()) note(table, kind.prefix, false);
    for (const database::ClearingItem& item : items) {
        const QString prefix = QString::fromUtf8(item.prefix);
        const bool chosen = chosenCaptions.contains(QString::fromUtf8(item.caption));
        if (chosen && !prefix.isEmpty()) {
            clearedPrefixes << prefix;
            clearedCaptions.insert(prefix, QString::fromUtf8(item.caption));
        }
        const auto kind = prefix.isEmpty() ? std::nullopt : database::documentTablesOf(prefix);
        const QStringList tables =
            kind ? kind->all() : QString::fromUtf8(item.tables).split(u',', Qt::SkipEmptyParts);
        for (const QString& table : tables) note(table.trimmed(), prefix, chosen);
    }
    db::Transaction tx(c);
    // Rows of the kinds that stay (a payment's lines, a receipt's automatic
    // payment) go on naming the cleared documents' numbers: each cleared
    // kind's numbering goes on past the highest of them.
    for (const QString& prefix : clearedPrefixes) {
        const auto kind = database::documentTablesOf(prefix);
        if (kind && existing.contains(kind->headerTable))
            database::keepDocumentNumbersPast(c, prefix, clearedCaptions.value(prefix), kind->headerTable);
    }
    for (const QString& table : order) {
        if (!chosenPrefixes.contains(table) || !existing.contains(table)) continue;
        const QString quoted = db::SqlDialect::quoteIdentifier(table);
        const QStringList& chosen = chosenPrefixes[table];
        const bool all = std::all_of(allPrefixes[table].begin(), allPrefixes[table].end(),
                                     [&](const QString& p) { return chosen.contains(p); });
        if (all || chosen.contains(QString())) {
            c.execute(u"DELETE FROM "_s + quoted);
            continue;
        }
        // Only some of the kinds sharing the table: their rows by number prefix.
        if (!c.columns(table).contains(u"djbh"_s)) continue;
        for (const QString& prefix : chosen)
            c.execute(u"DELETE FROM "_s + quoted + u" WHERE djbh LIKE ? ESCAPE '\\'"_s,
                      {db::SqlDialect::startsWithPattern(prefix)});
    }
    // Back to the initial cost method: only the purchase receipt takes part in it.
    if (chosenCaptions.contains(kRestoreSettings) && existing.contains(u"sp_spcbjsfsb"_s))
        c.execute(u"UPDATE sp_spcbjsfsb SET bs = 'N' WHERE djh <> 'cgjh' AND lx = 'spcbjs'"_s);
    if (chosenCaptions.contains(kRestoreSettings) && existing.contains(u"sp_szb"_s)) database::insertInitialSettings(c);
    // The audit's record of what each cleared document moved, which names
    // the document by its kind and number alone, goes with the documents.
    QHash<QString, QString> codes;
    for (const database::KindFacts& f : database::registeredKindFacts()) codes.insert(f.prefix, f.code);
    for (const QString& prefix : clearedPrefixes) {
        if (codes.value(prefix).isEmpty() || !existing.contains(u"sp_kcczjlb"_s)) continue;
        c.execute(u"DELETE FROM sp_kcczjlb WHERE djlx = ? AND djbh LIKE ? ESCAPE '\\'"_s,
                  {codes.value(prefix), db::SqlDialect::startsWithPattern(prefix)});
    }
    tx.commit();
    QFile::remove(QDir(dataFolder).filePath(u"VurED.ini"_s));
    return {};
}

// ---- administration ----

std::vector<OperatorRow> listOperators(db::Connection& c) {
    std::vector<OperatorRow> out;
    auto q = c.exec(u"SELECT czybh, czyxm, czyqx, jsbh, sfty, bz FROM sp_czyb ORDER BY czybh"_s);
    while (q.next())
        out.push_back({q.text(u"czybh"_s), q.text(u"czyxm"_s), q.text(u"czyqx"_s), q.text(u"jsbh"_s),
                       q.text(u"sfty"_s), q.text(u"bz"_s)});
    return out;
}

namespace {
// The password column of an account set whose operators log in as
// themselves stays empty: the server alone holds what checks a password.
QString storedPassword(bool roles, const QString& password) {
    return roles ? QString() : database::hashPassword(password);
}
}  // namespace

namespace {
// A step of 操作员管理: what the server's functions refuse (a role another
// set has, one not made for this set) comes back as the step's message, and
// the step's transaction has undone the rest.
Outcome refusalAsMessage(const std::function<Outcome()>& step) {
    try {
        return step();
    } catch (const db::DbError& e) {
        const QString refused = database::serverRefusal(e);
        if (refused.isEmpty()) throw;
        return {1, refused};
    }
}

Outcome saveOperatorRow(db::Connection& c, const OperatorRow& row, bool adding) {
    const QString code = row.czybh.trimmed();
    if (code.isEmpty()) return {1, u"操作员编号不能为空!"_s};
    if (row.czyxm.trimmed().isEmpty()) return {1, u"操作员姓名不能为空!"_s};
    if (code == database::kAdministrator && row.sfty == u"Y"_s) return {1, u"系统管理员不能停用!"_s};
    const bool roles = database::hasOperatorRoles(c);
    if (roles && !database::isValidOperatorCode(code)) return {1, u"操作员编号只能由字母和数字组成!"_s};
    // The row and the operator's login role change in one transaction.
    db::Transaction tx(c);
    const bool exists = c.exists(u"SELECT 1 FROM sp_czyb WHERE czybh = ?"_s, {code});
    if (adding && exists) return {1, u"该操作员编号已存在!"_s};
    if (!adding && !exists) return {1, u"该操作员不存在!"_s};
    const QString sfty = row.sfty == u"Y"_s ? u"Y"_s : u"N"_s;
    if (adding) {
        c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty, bz) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                  {code, row.czyxm, storedPassword(roles, QString()), row.czyqx, row.jsbh, sfty, row.bz});
        if (roles) database::createOperatorRole(c, code, QString(), sfty != u"Y"_s);
    } else {
        c.execute(u"UPDATE sp_czyb SET czyxm = ?, czyqx = ?, jsbh = ?, sfty = ?, bz = ? WHERE czybh = ?"_s,
                  {row.czyxm, row.czyqx, row.jsbh, sfty, row.bz, code});
        if (roles && code != database::kAdministrator) database::setOperatorRoleLogin(c, code, sfty != u"Y"_s);
    }
    tx.commit();
    return {};
}

Outcome deleteOperatorRow(db::Connection& c, const QString& czybh) {
    if (czybh == database::kAdministrator) return {1, u"系统管理员不能删除!"_s};
    const bool roles = database::hasOperatorRoles(c);
    db::Transaction tx(c);
    if (c.execute(u"DELETE FROM sp_czyb WHERE czybh = ?"_s, {czybh}) == 0) return {1, u"该操作员不存在!"_s};
    if (roles) database::dropOperatorRole(c, czybh);
    tx.commit();
    return {};
}

const QString kServerPasswordTooShort =
    u"密码至少要有%1个字符!"_s.arg(database::kMinimumServerPasswordLength);

Outcome setOperatorRowPassword(db::Connection& c, const QString& czybh, const QString& password) {
    const bool roles = database::hasOperatorRoles(c);
    if (roles && password.size() < database::kMinimumServerPasswordLength) return {1, kServerPasswordTooShort};
    db::Transaction tx(c);
    if (c.execute(u"UPDATE sp_czyb SET mm = ? WHERE czybh = ?"_s, {storedPassword(roles, password), czybh}) == 0)
        return {1, u"该操作员不存在!"_s};
    if (roles) database::setOperatorRolePassword(c, czybh, password);
    // A server's initial passwords expire with the role's; an embedded set's
    // row goes with the first change.
    else database::forgetInitialPassword(c, czybh);
    tx.commit();
    return {};
}

}  // namespace

Outcome saveOperator(db::Connection& c, const OperatorRow& row, bool adding) {
    return refusalAsMessage([&] { return saveOperatorRow(c, row, adding); });
}

Outcome deleteOperator(db::Connection& c, const QString& czybh) {
    return refusalAsMessage([&] { return deleteOperatorRow(c, czybh); });
}

Outcome setOperatorPassword(db::Connection& c, const QString& czybh, const QString& password) {
    return refusalAsMessage([&] { return setOperatorRowPassword(c, czybh, password); });
}

Outcome changeOwnPassword(db::Connection& c, const QString& czybh, const QString& oldPassword,
                          const QString& newPassword) {
    if (!database::hasOperatorRoles(c)) {
        const QString stored = c.scalar(u"SELECT mm FROM sp_czyb WHERE czybh = ?"_s, {czybh}).toString();
        if (!database::verifyPassword(oldPassword, stored)) return {1, u"原密码不正确!"_s};
        return setOperatorPassword(c, czybh, newPassword);
    }
    if (newPassword.size() < database::kMinimumServerPasswordLength) return {1, kServerPasswordTooShort};
    // The server checks the old password: a login with it must be accepted.
    // The operator's own role may change its own password and nothing else.
    db::ConnectionSettings own = c.settings();
    own.user = database::operatorRoleName(c.scalar(u"SELECT current_database()"_s).toString(), czybh);
    own.password = oldPassword;
    try {
        db::Connection::open(own);
    } catch (const db::DbError& e) {
        if (refusalOf(e) == Refusal::None) throw;
        return {1, u"原密码不正确!"_s};
    }
    database::changeOwnRolePassword(c, newPassword);
    return {};
}

std::vector<RoleRow> listRoles(db::Connection& c) {
    std::vector<RoleRow> out;
    auto q = c.exec(u"SELECT jsbh, jsmc, jsqx, bz FROM sp_jsqxb ORDER BY jsbh"_s);
    while (q.next()) out.push_back({q.text(u"jsbh"_s), q.text(u"jsmc"_s), q.text(u"jsqx"_s), q.text(u"bz"_s)});
    return out;
}

Outcome saveRole(db::Connection& c, const RoleRow& row, bool adding) {
    const QString code = row.jsbh.trimmed();
    if (code.isEmpty()) return {1, u"角色编号不能为空!"_s};
    if (row.jsmc.trimmed().isEmpty()) return {1, u"角色名称不能为空!"_s};
    db::Transaction tx(c);
    const bool exists = c.exists(u"SELECT 1 FROM sp_jsqxb WHERE jsbh = ?"_s, {code});
    if (adding && exists) return {1, u"该角色编号已存在!"_s};
    if (adding)
        c.execute(u"INSERT INTO sp_jsqxb (jsbh, jsmc, jsqx, bz) VALUES (?, ?, ?, ?)"_s, {code, row.jsmc, row.jsqx, row.bz});
    else
        c.execute(u"UPDATE sp_jsqxb SET jsmc = ?, jsqx = ?, bz = ? WHERE jsbh = ?"_s, {row.jsmc, row.jsqx, row.bz, code});
    tx.commit();
    return {};
}

Outcome deleteRole(db::Connection& c, const QString& jsbh) {
    if (c.exists(u"SELECT 1 FROM sp_czyb WHERE jsbh = ?"_s, {jsbh})) return {1, u"该角色已有操作员使用,不能删除!"_s};
    c.execute(u"DELETE FROM sp_jsqxb WHERE jsbh = ?"_s, {jsbh});
    return {};
}

std::vector<RightsNode> loadRightsTree(db::Connection& c) {
    std::vector<RightsNode> out;
    auto q = c.exec(u"SELECT qxbh, sjbh, qxmc FROM sp_xtqxb ORDER BY px, id"_s);
    while (q.next()) out.push_back({q.text(u"qxbh"_s), q.text(u"sjbh"_s), q.text(u"qxmc"_s)});
    return out;
}

int rightState(const QString& rights, const QString& code) {
    const QString needle = code + u"_"_s;
    qsizetype from = 0;
    while (!code.isEmpty()) {
        const qsizetype at = rights.indexOf(needle, from);
        if (at < 0) break;
        if (at == 0 || rights.at(at - 1) == u'/') {
            const qsizetype state = at + needle.size();
            if (state < rights.size() && rights.at(state).isDigit()) return rights.at(state).digitValue();
            break;
        }
        from = at + 1;
    }
    return 1;
}

QString buildRightsString(const std::vector<RightsNode>& tree, const QStringList& grantedLeaves) {
    QHash<QString, QStringList> children;
    for (const RightsNode& n : tree) children[n.sjbh] << n.qxbh;
    QHash<QString, int> state;
    // Children follow their parents, so walking backwards settles every child first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        const QStringList& kids = children.value(it->qxbh);
        if (kids.isEmpty()) {
            state[it->qxbh] = grantedLeaves.contains(it->qxbh) ? 2 : 1;
            continue;
        }
        bool allOn = true, allOff = true;
        for (const QString& k : kids) {
            const int s = state.value(k, 1);
            allOn = allOn && s == 2;
            allOff = allOff && s == 1;
        }
        state[it->qxbh] = allOn ? 2 : (allOff ? 1 : 3);
    }
    QString out;
    for (const RightsNode& n : tree) out += n.qxbh + u"_"_s + QString::number(state.value(n.qxbh, 1)) + u"/"_s;
    return out;
}

Outcome saveCompany(db::Connection& c, const QString& gsbh, const Tsp_gsxx& info) {
    if (info.gsmc.trimmed().isEmpty()) return {1, u"公司名称不能为空!"_s};
    db::Transaction tx(c);
    if (c.exists(u"SELECT 1 FROM sp_gsxxb WHERE gsbh = ?"_s, {gsbh}))
        c.execute(u"UPDATE sp_gsxxb SET gsmc = ?, gsdz = ?, lxdh = ?, gscz = ? WHERE gsbh = ?"_s,
                  {info.gsmc, info.gsdz, info.lxdh, info.gscz, gsbh});
    else
        c.execute(u"INSERT INTO sp_gsxxb (gsbh, gsmc, gsdz, lxdh, gscz, yzbm, dzyj, bz) VALUES (?, ?, ?, ?, ?, '', '', '')"_s,
                  {gsbh, info.gsmc, info.gsdz, info.lxdh, info.gscz});
    tx.commit();
    return {};
}

Outcome stockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh, QString* result) {
    try {
        const std::optional<QString> r = database::lookUpStockUnitCost(c, ckmc, spbh);
        if (!r) return {1, kNoReturnValue};
        if (result) *result = *r;
        return {};
    } catch (const db::DbError& e) {
        return {1, e.message()};
    }
}

}  // namespace ld::shell
