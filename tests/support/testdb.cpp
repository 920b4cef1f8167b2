#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>

#include "database/password.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::test {

namespace {

std::atomic<int> g_serial{0};

QString templateDir() {
    QString dir = qEnvironmentVariable("LEDGERDESK_TEST_TEMPLATE_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath() + u"/ledgerdesk-test-template"_s;
    QDir().mkpath(dir);
    return dir;
}

QString templateFile() { return templateDir() + u"/template.db"_s; }
const QString kTemplateDatabase = u"ld_template"_s;

void removeSqliteFiles(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + u"-wal"_s);
    QFile::remove(file + u"-shm"_s);
}

}  // namespace

db::Backend testBackend() {
    const QString b = qEnvironmentVariable("LEDGERDESK_TEST_DB", u"sqlite"_s);
    return b == u"postgres"_s ? db::Backend::Postgres : db::Backend::Sqlite;
}

db::ConnectionSettings testServer() {
    db::ConnectionSettings s;
    s.backend = testBackend();
    s.host = qEnvironmentVariable("LEDGERDESK_TEST_PGHOST", u"/tmp"_s);
    s.port = qEnvironmentVariableIntValue("LEDGERDESK_TEST_PGPORT");
    if (s.port == 0) s.port = 5432;
    s.user = qEnvironmentVariable("LEDGERDESK_TEST_PGUSER", u"postgres"_s);
    // The tests' own way in for creating and dropping databases; the program
    // itself goes through its catalog.
    s.database = u"postgres"_s;
    // Long enough that a write lock held by another connection of a busy test
    // machine (sanitizers, several suites at once) is waited out, not reported.
    s.connectTimeoutSeconds = 20;
    return s;
}

database::AccountSetServer testAccountSetServer() {
    database::AccountSetServer where;
    where.server = testServer();
    where.folder = QDir::tempPath() + u"/ldtest-sets-"_s + QString::number(QCoreApplication::applicationPid());
    where.catalogName = u"ldt_catalog_"_s + QString::number(QCoreApplication::applicationPid());
    // On a server the catalog is made by its administrator, as the README
    // shows; here the tests stand in for them.
    if (where.server.backend == db::Backend::Postgres) {
        auto c = db::Connection::open(where.server);
        if (!c->exists(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {where.catalogName}))
            database::createDatabase(where.server, where.catalogName);
    }
    return where;
}

QString testAdminPassword() { return u"test-admin"_s; }

void useTestPasswordCosts() { database::setPasswordHashIterationsForTesting(2000); }

void buildTemplate() {
    const database::SeedOptions seed{.administratorPassword = testAdminPassword(), .companyName = u"测试公司"_s};
    if (testBackend() == db::Backend::Sqlite) {
        removeSqliteFiles(templateFile());
        db::ConnectionSettings s;
        s.file = templateFile();
        s.createIfMissing = true;
        auto c = db::Connection::open(s);
        database::initializeAccountSet(*c, seed);
        c->execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        return;
    }
    const db::ConnectionSettings server = testServer();
    {
        db::ConnectionSettings admin = server;
        admin.database = u"postgres"_s;
        auto c = db::Connection::open(admin);
        c->execute(u"DROP DATABASE IF EXISTS "_s + kTemplateDatabase + u" WITH (FORCE)"_s);
    }
    database::createDatabase(server, kTemplateDatabase);
    db::ConnectionSettings s = server;
    s.database = kTemplateDatabase;
    auto c = db::Connection::open(s);
    database::initializeAccountSet(*c, seed);
}

TestDatabase::TestDatabase() {
    const int serial = ++g_serial;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    if (testBackend() == db::Backend::Sqlite) {
        m_name = QDir::tempPath() + u"/ldtest-"_s + pid + u"-"_s + QString::number(serial) + u".db"_s;
        removeSqliteFiles(m_name);
        // Run by hand outside CTest, a test process builds the template itself.
        if (!QFile::exists(templateFile())) buildTemplate();
        if (!QFile::copy(templateFile(), m_name)) {
            throw std::runtime_error("cannot copy the template account set; did the db_template test run?");
        }
        QFile::setPermissions(m_name, QFile::ReadOwner | QFile::WriteOwner);
        m_settings.backend = db::Backend::Sqlite;
        m_settings.file = m_name;
    } else {
        m_name = u"ldt_"_s + pid + u"_"_s + QString::number(serial);
        const db::ConnectionSettings server = testServer();
        // Two processes copying the template at the same moment may collide
        // briefly; try again rather than fail.
        for (int attempt = 0;; ++attempt) {
            try {
                database::createDatabase(server, m_name, kTemplateDatabase);
                break;
            } catch (const db::DbError&) {
                if (attempt >= 50) throw;
                QThread::msleep(100);
            }
        }
        m_settings = server;
        m_settings.database = m_name;
    }
    m_conn = db::Connection::open(m_settings);
}

TestDatabase::~TestDatabase() {
    m_conn.reset();
    if (testBackend() == db::Backend::Sqlite) {
        removeSqliteFiles(m_name);
        return;
    }
    try {
        db::ConnectionSettings admin = testServer();
        admin.database = u"postgres"_s;
        auto c = db::Connection::open(admin);
        c->execute(u"DROP DATABASE IF EXISTS "_s + m_name + u" WITH (FORCE)"_s);
    } catch (const db::DbError&) {
        // A database left behind is removed with the throwaway server.
    }
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const { return db::Connection::open(m_settings); }

}  // namespace ld::test
