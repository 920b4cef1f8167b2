#include "database/accountset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "database/operator_roles.h"
#include "database/password.h"
#include "database/schema.h"
#include "database/seed.h"
#include "database/statistics.h"
#include "kit/settings/datafolder.h"

using namespace Qt::StringLiterals;

namespace ld::database {

bool isValidDatabaseName(const QString& name) {
    static const QRegularExpression re(u"^[a-z][a-z0-9_]{0,47}$"_s);
    return re.match(name).hasMatch();
}

namespace {

void requireValidName(const QString& name) {
    if (!isValidDatabaseName(name)) throw db::DbError(u"数据库名称不合法: "_s + name);
}

db::ConnectionSettings serverDatabase(const db::ConnectionSettings& server, const QString& database) {
    db::ConnectionSettings s = server;
    s.database = database;
    return s;
}

}  // namespace

db::ConnectionSettings accountSetSettings(const AccountSetServer& where, const QString& sjkmc) {
    requireValidName(sjkmc);
    if (where.server.backend == db::Backend::Sqlite) {
        db::ConnectionSettings s = where.server;
        s.file = QDir(where.folder).filePath(sjkmc + u".db"_s);
        return s;
    }
    return serverDatabase(where.server, sjkmc);
}

namespace {

// The catalog is the one database of the server the program opens before it
// knows the account set: existence checks and the creation of account sets
// go through it, never through the server's maintenance database.
db::ConnectionSettings catalogSettings(const AccountSetServer& where) {
    requireValidName(where.catalogName);
    return serverDatabase(where.server, where.catalogName);
}

bool databaseExists(db::Connection& c, const QString& name) {
    return c.exists(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {name});
}

// The database `via` names runs the statement; it is never the account set
// itself.
std::unique_ptr<db::Connection> openVia(const db::ConnectionSettings& via) {
    if (via.database.isEmpty()) throw db::DbError(u"没有指定连接的数据库"_s);
    return db::Connection::open(via);
}

}  // namespace

bool accountSetExists(const AccountSetServer& where, const QString& sjkmc) {
    if (where.server.backend == db::Backend::Sqlite) return QFile::exists(accountSetSettings(where, sjkmc).file);
    requireValidName(sjkmc);
    auto catalog = db::Connection::open(catalogSettings(where));
    return databaseExists(*catalog, sjkmc);
}

bool isAccountSetInitialised(const AccountSetServer& where, const QString& sjkmc) {
    if (!accountSetExists(where, sjkmc)) return false;
    return openAccountSet(where, sjkmc)->tables().contains(u"sp_xtbb"_s);
}

void createDatabase(const db::ConnectionSettings& via, const QString& name, const QString& templateName) {
    requireValidName(name);
    if (via.backend == db::Backend::Sqlite) return;
    auto admin = openVia(via);
    QString sql = u"CREATE DATABASE "_s + db::SqlDialect::quoteIdentifier(name) + u" ENCODING 'UTF8'"_s;
    if (!templateName.isEmpty()) {
        requireValidName(templateName);
        sql += u" TEMPLATE "_s + db::SqlDialect::quoteIdentifier(templateName);
        // A copy of a whole database is made file by file, several times
        // faster than page by page through the write-ahead log (the default
        // from PostgreSQL 15 on, which older servers neither have nor name).
        if (admin->scalar(u"SHOW server_version_num"_s).toInt() >= 150000) sql += u" STRATEGY FILE_COPY"_s;
    }
    admin->execute(sql);
}

void dropDatabase(const db::ConnectionSettings& via, const QString& name) {
    requireValidName(name);
    if (via.backend == db::Backend::Sqlite) return;
    auto admin = openVia(via);
    admin->execute(u"DROP DATABASE IF EXISTS "_s + db::SqlDialect::quoteIdentifier(name));
}

void initializeAccountSet(db::Connection& c, const SeedOptions& seed) {
    createTables(c, accountSetSchema());
    db::Transaction tx(c);
    installLogLoginCheck(c);
    insertSeedRows(c, seed);
    tx.commit();
    // Statistics from the start (the login's growth check compares with
    // them), of the set's own tables alone.
    QStringList tables;
    for (const Table& t : accountSetSchema()) tables << t.name;
    analyseTables(c, tables);
}

namespace {
// The account-set files hold every document and the operators' password
// hashes: their folder is the owner's alone.
void makeAccountsFolder(const QString& folder) {
    if (QFileInfo(folder).isSymLink() || settings::isLinkInDataFolder(folder))
        throw db::DbError(u"账套文件夹是一个链接,程序不会写入它: "_s + folder);
    QDir().mkpath(folder);
    settings::makeOwnerOnly(folder);
}
}  // namespace

std::unique_ptr<db::Connection> createAccountSet(const AccountSetServer& where, const QString& sjkmc,
                                                 const QString& ztmc, const SeedOptions& seed) {
    db::ConnectionSettings s = accountSetSettings(where, sjkmc);
    bool createdDatabase = false;
    std::unique_ptr<db::Connection> c;
    if (where.server.backend == db::Backend::Sqlite) {
        if (accountSetExists(where, sjkmc)) throw db::DbError(u"账套数据库已经存在: "_s + sjkmc);
        makeAccountsFolder(where.folder);
        s.createIfMissing = true;
        c = db::Connection::open(s);
    } else {
        // A database the server's administrator made empty is taken as it
        // is; one that holds an account set already is refused.
        {
            auto catalog = db::Connection::open(catalogSettings(where));
            if (!databaseExists(*catalog, sjkmc)) {
                catalog->execute(u"CREATE DATABASE "_s + db::SqlDialect::quoteIdentifier(sjkmc) + u" ENCODING 'UTF8'"_s);
                createdDatabase = true;
            }
        }
        c = db::Connection::open(s);
        if (c->tables().contains(u"sp_xtbb"_s)) throw db::DbError(u"账套数据库已经存在: "_s + sjkmc);
    }
    try {
        // On a server the tables, the roles' rights and the grants are made
        // in one transaction: a failure leaves the database as it was.
        db::Transaction tx(*c);
        initializeAccountSet(*c, seed);
        if (where.server.backend == db::Backend::Postgres) setUpOperatorRoles(*c);
        tx.commit();
    } catch (...) {
        c.reset();
        if (where.server.backend == db::Backend::Sqlite) {
            QFile::remove(s.file);
        } else if (createdDatabase) {
            dropDatabase(catalogSettings(where), sjkmc);
        }
        throw;
    }
    auto catalog = openCatalog(where);
    registerAccountSet(*catalog,
                       {.sjkmc = sjkmc, .ztmc = ztmc, .xtbs = kApplicationId, .bbh = kVersion});
    return c;
}

std::unique_ptr<db::Connection> openAccountSet(const AccountSetServer& where, const QString& sjkmc) {
    return db::Connection::open(accountSetSettings(where, sjkmc));
}

namespace {

// A table of the catalog is read before anyone logs in by the role named as
// the catalog, which may read nothing else, and belongs to the catalog
// database's owner, so that the administrator of every account set (a member
// of it) keeps it, not only the one who happened to make it.
void shareCatalogTable(db::Connection& c, const QString& table, const QString& catalogRole) {
    const QString quoted = db::SqlDialect::quoteIdentifier(table);
    if (c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {catalogRole}))
        c.execute(u"GRANT SELECT ON "_s + quoted + u" TO "_s + db::SqlDialect::quoteIdentifier(catalogRole));
    const QString owner =
        c.scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"_s).toString();
    if (c.scalar(u"SELECT current_user"_s).toString() != owner &&
        c.scalar(u"SELECT pg_has_role(current_user, CAST(? AS name), 'MEMBER')"_s, {owner}).toBool())
        c.execute(u"ALTER TABLE "_s + quoted + u" OWNER TO "_s + db::SqlDialect::quoteIdentifier(owner));
}

}  // namespace

void shareCatalog(db::Connection& c, const QString& catalogRole) {
    shareCatalogTable(c, u"qvz_sp_ztglb"_s, catalogRole);
}

namespace {
const QString kPublishedCompanies = u"qvz_sp_gslb"_s;
}  // namespace

namespace {
// A catalog the server's administrator set up (server/catalog.sql) is
// written through its functions alone, each of which lets an account set's
// administrator change that set's rows only; one a superuser's login made
// is written directly.
bool hasCatalogFunctions(db::Connection& c) {
    return c.backend() == db::Backend::Postgres &&
           c.scalar(u"SELECT to_regproc('ledgerdesk.register_account_set') IS NOT NULL"_s).toBool();
}
}  // namespace

void publishCompanies(db::Connection& c, const QString& catalogRole, const QString& sjkmc,
                      const std::vector<PublishedCompany>& companies) {
    if (c.backend() != db::Backend::Postgres) return;
    if (hasCatalogFunctions(c)) {
        QJsonArray rows;
        for (const PublishedCompany& company : companies)
            rows.append(QJsonObject{{u"gsbh"_s, company.gsbh}, {u"gsmc"_s, company.gsmc}});
        c.execute(u"SELECT ledgerdesk.publish_companies(?, CAST(? AS json))"_s,
                  {sjkmc, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
        return;
    }
    db::Transaction tx(c);
    if (!c.tables().contains(kPublishedCompanies)) {
        c.execute(u"CREATE TABLE "_s + kPublishedCompanies +
                  u" (sjkmc varchar(50) NOT NULL, gsbh varchar(50) NOT NULL, gsmc varchar(200), "
                  u"PRIMARY KEY (sjkmc, gsbh))"_s);
        shareCatalogTable(c, kPublishedCompanies, catalogRole);
    }
    c.execute(u"DELETE FROM "_s + kPublishedCompanies + u" WHERE sjkmc = ?"_s, {sjkmc});
    for (const PublishedCompany& company : companies)
        c.execute(u"INSERT INTO "_s + kPublishedCompanies + u" (sjkmc, gsbh, gsmc) VALUES (?, ?, ?)"_s,
                  {sjkmc, company.gsbh, company.gsmc});
    tx.commit();
}

std::vector<PublishedCompany> publishedCompanies(db::Connection& c, const QString& sjkmc) {
    std::vector<PublishedCompany> out;
    if (c.backend() != db::Backend::Postgres || !c.tables().contains(kPublishedCompanies)) return out;
    auto q = c.exec(u"SELECT gsbh, gsmc FROM "_s + kPublishedCompanies + u" WHERE sjkmc = ? ORDER BY gsbh"_s, {sjkmc});
    while (q.next()) out.push_back({q.text(u"gsbh"_s), q.text(u"gsmc"_s)});
    return out;
}

std::unique_ptr<db::Connection> openCatalog(const AccountSetServer& where) {
    db::ConnectionSettings s = where.server;
    if (s.backend == db::Backend::Sqlite) {
        makeAccountsFolder(where.folder);
        s.file = QDir(where.folder).filePath(where.catalogName + u".db"_s);
        s.createIfMissing = true;
    } else {
        s = catalogSettings(where);
    }
    auto c = db::Connection::open(s);
    if (!c->tables().contains(u"qvz_sp_ztglb"_s)) {
        createTables(*c, catalogSchema());
        if (s.backend == db::Backend::Postgres) shareCatalog(*c, where.catalogName);
    }
    return c;
}

QString accountSetNameTakenMessage(const QString& ztmc) {
    return u"账套名称\"%1\"已被其他账套使用,请换一个名称!"_s.arg(ztmc);
}

void registerAccountSet(db::Connection& catalog, const AccountSetEntry& e) {
    if (hasCatalogFunctions(catalog)) {
        catalog.execute(u"SELECT ledgerdesk.register_account_set(?, ?, ?, ?)"_s, {e.sjkmc, e.ztmc, e.xtbs, e.bbh});
        return;
    }
    db::Transaction tx(catalog);
    if (catalog.exists(u"SELECT 1 FROM qvz_sp_ztglb WHERE ztmc = ? AND sjkmc <> ?"_s, {e.ztmc, e.sjkmc}))
        throw db::DbError(accountSetNameTakenMessage(e.ztmc), {}, {}, kRefusalCode);
    if (catalog.execute(u"UPDATE qvz_sp_ztglb SET ztmc = ?, xtbs = ?, bbh = ? WHERE sjkmc = ?"_s,
                        {e.ztmc, e.xtbs, e.bbh, e.sjkmc}) == 0)
        catalog.execute(u"INSERT INTO qvz_sp_ztglb (sjkmc, ztmc, xtbs, bbh) VALUES (?, ?, ?, ?)"_s,
                        {e.sjkmc, e.ztmc, e.xtbs, e.bbh});
    tx.commit();
}

std::vector<AccountSetEntry> listAccountSets(db::Connection& catalog, const QString& sjkmc) {
    db::Where w;
    w.add(u"xtbs = ?"_s, kApplicationId);
    w.add(u"bbh = ?"_s, kVersion);
    if (!sjkmc.isEmpty()) w.add(u"sjkmc = ?"_s, sjkmc);
    auto q = catalog.prepare(u"SELECT sjkmc, ztmc, xtbs, bbh FROM qvz_sp_ztglb"_s + w.sql() + u" ORDER BY id"_s);
    w.bindTo(q);
    q.exec();
    std::vector<AccountSetEntry> out;
    while (q.next()) out.push_back({q.text(u"sjkmc"_s), q.text(u"ztmc"_s), q.text(u"xtbs"_s), q.text(u"bbh"_s)});
    return out;
}

}  // namespace ld::database
