#include "database/accountset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

bool accountSetExists(const AccountSetServer& where, const QString& sjkmc) {
    if (where.server.backend == db::Backend::Sqlite) return QFile::exists(accountSetSettings(where, sjkmc).file);
    auto admin = db::Connection::open(serverDatabase(where.server, u"postgres"_s));
    return admin->exists(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {sjkmc});
}

void createDatabase(const db::ConnectionSettings& server, const QString& name, const QString& templateName) {
    requireValidName(name);
    if (server.backend == db::Backend::Sqlite) return;
    auto admin = db::Connection::open(serverDatabase(server, u"postgres"_s));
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

void dropDatabase(const db::ConnectionSettings& server, const QString& name) {
    requireValidName(name);
    if (server.backend == db::Backend::Sqlite) return;
    auto admin = db::Connection::open(serverDatabase(server, u"postgres"_s));
    admin->execute(u"DROP DATABASE IF EXISTS "_s + db::SqlDialect::quoteIdentifier(name));
}

void initializeAccountSet(db::Connection& c, const SeedOptions& seed) {
    createTables(c, accountSetSchema());
    db::Transaction tx(c);
    insertSeedRows(c, seed);
    tx.commit();
    // Statistics from the start: the login's growth check compares with them.
    analyseTables(c);
}

namespace {
// The account-set files hold every document and the operators' password
// hashes: their folder is the owner's alone.
void makeAccountsFolder(const QString& folder) {
    QDir().mkpath(folder);
    settings::makeOwnerOnly(folder);
}
}  // namespace

std::unique_ptr<db::Connection> createAccountSet(const AccountSetServer& where, const QString& sjkmc,
                                                 const QString& ztmc, const SeedOptions& seed) {
    if (accountSetExists(where, sjkmc)) throw db::DbError(u"账套数据库已经存在: "_s + sjkmc);
    db::ConnectionSettings s = accountSetSettings(where, sjkmc);
    if (where.server.backend == db::Backend::Sqlite) makeAccountsFolder(where.folder);
    createDatabase(where.server, sjkmc);
    s.createIfMissing = true;
    auto c = db::Connection::open(s);
    try {
        initializeAccountSet(*c, seed);
    } catch (...) {
        c.reset();
        if (where.server.backend == db::Backend::Sqlite) {
            QFile::remove(s.file);
        } else {
            dropDatabase(where.server, sjkmc);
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

std::unique_ptr<db::Connection> openCatalog(const AccountSetServer& where) {
    db::ConnectionSettings s = where.server;
    if (s.backend == db::Backend::Sqlite) {
        makeAccountsFolder(where.folder);
        s.file = QDir(where.folder).filePath(where.catalogName + u".db"_s);
        s.createIfMissing = true;
    } else {
        requireValidName(where.catalogName);
        auto admin = db::Connection::open(serverDatabase(where.server, u"postgres"_s));
        if (!admin->exists(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {where.catalogName})) {
            admin.reset();
            createDatabase(where.server, where.catalogName);
        }
        s.database = where.catalogName;
    }
    auto c = db::Connection::open(s);
    if (!c->tables().contains(u"qvz_sp_ztglb"_s)) createTables(*c, catalogSchema());
    return c;
}

void registerAccountSet(db::Connection& catalog, const AccountSetEntry& e) {
    db::Transaction tx(catalog);
    catalog.execute(u"DELETE FROM qvz_sp_ztglb WHERE ztmc = ?"_s, {e.ztmc});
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
