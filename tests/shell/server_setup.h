// The server as the README sets it up, and the account set its
// administrator then makes in 连接设置, shared by the tests of operators'
// own server logins: one process, since they share the roles it makes.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "database/accountset.h"
#include "database/operator_roles.h"
#include "database/password.h"
#include "database/schema_upgrade.h"
#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "goods/columns_ops.h"
#include "purchase/receipt_kind.h"
#include "kit/settings/credentials.h"
#include "kit/settings/settings.h"
#include "shell/globals.h"
#include "shell/shell_ops.h"
#include "shell/sp_login.h"
#include "support/earlier_set.h"
#include "support/faults.h"
#include "support/login_steps.h"
#include "support/responder.h"
#include "support/widgets.h"
#include "support/testdb.h"

namespace server_test {

using namespace Qt::StringLiterals;
using namespace ld::shell;
using ld::db::Connection;
using ld::db::DbError;

inline const QString kSet = u"stockwarden30618"_s;
inline const QString kAdminPassword = u"change-me-00000"_s;
inline const QString kListLogin = u"ledgerdesk_list"_s;
// The list login has no password: the server lets it into the catalog alone.
inline const QString kListPassword;

inline QString readme() {
    QFile f(QStringLiteral(LEDGERDESK_README));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline const QString kSeveralPcs = u"## Several PCs on one database"_s;
inline const QString kMovingSection = u"## Moving an account set of an earlier version"_s;

// The fenced blocks of `language` ("sql", or "" for a plain one) in the
// README's section `heading` (the one on several PCs unless named), in order.
inline QStringList readmeBlocks(const QString& language, const QString& heading = kSeveralPcs) {
    const QString text = readme();
    const qsizetype from = text.indexOf(heading);
    if (from < 0) return {};
    const qsizetype to = text.indexOf(u"\n## "_s, from + 1);
    const QString section = text.mid(from, to < 0 ? -1 : to - from);
    QStringList out;
    static const QRegularExpression fence(u"```([a-z]*)\\n(.*?)```"_s, QRegularExpression::DotMatchesEverythingOption);
    auto it = fence.globalMatch(section);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1) == language) out << m.captured(2);
    }
    return out;
}

inline QStringList statementsOf(const QString& block) {
    QStringList out;
    for (const QString& s : block.split(u";\n"_s, Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) out << s.trimmed();
    return out;
}

inline std::unique_ptr<Connection> superuser() { return Connection::open(ld::test::testServer()); }

// The value the README gives the shell variable `name` ("export NAME='…'"
// or "export NAME=…") for every psql session of the superuser's.
inline QString readmeShellVariable(const QString& name) {
    const QRegularExpression re(u"^export "_s + name + u"=(?:'([^']*)'|(\\S+))$"_s,
                                QRegularExpression::MultilineOption);
    const auto m = re.match(readme());
    return !m.hasMatch() ? QString() : m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// Runs a block of the README's statements as the server's superuser does:
// through psql, in the source folder (where its \i lines find the files of
// server/), stopping at the first error. psql's error output on a failure,
// empty on success; `shown`, when given, receives what psql showed (its
// output, then its messages: notices and warnings).
inline QString runAsSuperuser(const QString& script, QString* shown = nullptr) {
    const auto server = ld::test::testServer();
    QProcess psql;
    psql.setWorkingDirectory(QStringLiteral(LEDGERDESK_SOURCE_DIR));
    // The session the README tells the superuser to work in: its settings
    // fixed before the first statement, whatever a database's defaults say.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"PGOPTIONS"_s, u"PGCLIENTENCODING"_s}) env.insert(name, readmeShellVariable(name));
    psql.setProcessEnvironment(env);
    psql.start(u"psql"_s, {u"-X"_s, u"-q"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s, server.host, u"-p"_s,
                           QString::number(server.port), u"-U"_s, server.user, u"-d"_s, server.database, u"-f"_s,
                           u"-"_s});
    if (!psql.waitForStarted()) return u"psql did not start"_s;
    psql.write(script.toUtf8());
    psql.closeWriteChannel();
    if (!psql.waitForFinished(120000)) return u"psql did not finish"_s;
    const QString errors = QString::fromUtf8(psql.readAllStandardError());
    if (shown) *shown = QString::fromUtf8(psql.readAllStandardOutput()) + errors;
    if (psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0) return {};
    return errors.isEmpty() ? u"psql failed"_s : errors;
}

// The statements a refusal of the server's files ends with, for the
// superuser to run as they stand: what follows `marker` up to the end of
// its line.
inline QString statementsNamedIn(const QString& refusal, const QString& marker) {
    const qsizetype at = refusal.indexOf(marker);
    if (at < 0) return {};
    return refusal.mid(at + marker.size()).section(u'\n', 0, 0).trimmed();
}

// The README's once-per-account-set block (the second of its section
// `heading`) for the set `name`, whose administrator gets `password`.
inline QString perSetBlock(const QString& name, const QString& password, const QString& heading = kSeveralPcs) {
    const QStringList blocks = readmeBlocks(u"sql"_s, heading);
    return blocks.size() < 2 ? QString()
                             : QString(blocks[1])
                                  .replace(u"stockwarden30618"_s, name)
                                  .replace(u"change-me-00000"_s, password);
}

inline ld::db::ConnectionSettings asRole(const QString& role, const QString& password, const QString& database) {
    ld::db::ConnectionSettings s = ld::test::testServer();
    s.user = role;
    s.password = password;
    s.database = database;
    s.connectTimeoutSeconds = 5;
    return s;
}

inline bool canConnect(const QString& role, const QString& password, const QString& database) {
    try {
        Connection::open(asRole(role, password, database));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// 连接设置 on a PC whose data folder is `data`: the tests' server, the list
// login, the database `set`, the account set's name `ztmc` and, when given,
// its administrator's password.
inline Outcome connectionSettings(const QString& data, const QString& set, const QString& ztmc,
                                  const QString& adminPassword, ld::settings::CredentialStore* store = nullptr) {
    ConnectionChoice choice;
    choice.way = 3;
    const auto server = ld::test::testServer();
    choice.file = {.ym = server.host, .dkh = QString::number(server.port), .dlm = kListLogin, .sjk = set,
                   .mm = kListPassword};
    choice.ztmc = ztmc;
    choice.adminPassword = adminPassword;
    return applyConnectionSettings(choice, data, QDir(data).filePath(u"qvz_connect.ini"_s),
                                   QDir(data).filePath(u"s.ini"_s), store);
}

// Makes the server's pg_hba.conf `lines`, above a trust line for the tests'
// own superuser, and waits until the server has read it again (the list
// login, with `listPassword`, reaches the catalog once more). Keeps the
// file's first contents in `before`. Empty on success.
inline QString writeHba(const QStringList& lines, QByteArray* before, const QString& listPassword = kListPassword) {
    QFile hba(qEnvironmentVariable("LEDGERDESK_TEST_PGHBA"));
    if (!hba.open(QIODevice::ReadWrite)) return u"LEDGERDESK_TEST_PGHBA names no writable pg_hba.conf"_s;
    if (before && before->isEmpty()) *before = hba.readAll();
    hba.resize(0);
    hba.write("local all postgres trust\n");
    for (const QString& block : lines) hba.write(block.toUtf8());
    hba.close();
    auto su = superuser();
    su->exec(u"SELECT pg_reload_conf()"_s);
    // The server reads the file again a moment later.
    for (int i = 0; i < 100 && !canConnect(kListLogin, listPassword, u"ledgerdesk_catalog"_s); ++i)
        QThread::msleep(50);
    return {};
}

class FakeStore : public ld::settings::CredentialStore {
public:
    QHash<QString, QString> values;
    Result read(const QString& key, QString& value) override {
        if (!values.contains(key)) return Result::NotFound;
        value = values.value(key);
        return Result::Ok;
    }
    Result write(const QString& key, const QString& value) override {
        values.insert(key, value);
        return Result::Ok;
    }
    Result remove(const QString& key) override {
        values.remove(key);
        return Result::Ok;
    }
};

// The server as the README sets it up, and the account set the
// administrator then makes in 连接设置: once for the whole test program,
// since every suite here shares the roles it creates.
class ServerSetUp : public ::testing::Environment {
public:
    void SetUp() override {
        if (ld::test::testBackend() != ld::db::Backend::Postgres) return;
        try {
            // The once-per-server block and the first account set's.
            for (const QString& block : readmeBlocks(u"sql"_s).mid(0, 2)) {
                failure = runAsSuperuser(block);
                if (!failure.isEmpty()) return;
            }
            failure = writeHba(readmeBlocks(QString()), &hbaBefore);
            if (!failure.isEmpty()) return;
        } catch (const DbError& e) {
            failure = e.message() + u" "_s + e.sql() + u" "_s + e.driverMessage();
            return;
        }
        // As the administrator in 连接设置, on a PC where an earlier version
        // kept a shared login's password.
        data = std::make_unique<QTemporaryDir>();
        {
            ld::settings::IniFile ini(data->filePath(u"s.ini"_s));
            ini.setText(keys::kStoredPassword, u"old-shared-pw"_s);
            store.values.insert(databasePasswordKey(ini), u"old-shared-pw"_s);
        }
        const Outcome o = connectionSettings(data->path(), kSet, u"共享账套"_s, kAdminPassword, &store);
        if (!o.ok()) failure = o.message;
    }
    void TearDown() override {
        if (ld::test::testBackend() != ld::db::Backend::Postgres) return;
        if (!hbaBefore.isEmpty()) {
            QFile hba(qEnvironmentVariable("LEDGERDESK_TEST_PGHBA"));
            if (hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) hba.write(hbaBefore);
        }
        try {
            auto su = superuser();
            su->exec(u"SELECT pg_reload_conf()"_s);
            QStringList databases{u"ledgerdesk_catalog"_s};
            auto sets = su->exec(u"SELECT datname FROM pg_database WHERE datname LIKE 'stockwarden30618%' "
                                 u"OR datname LIKE 'otherco30618%'"_s);
            while (sets.next()) databases << sets.value(0).toString();
            for (const QString& db : databases)
                su->execute(u"DROP DATABASE IF EXISTS "_s + db + u" WITH (FORCE)"_s);
            auto q = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE 'stockwarden30618%' OR rolname LIKE "
                              u"'otherco30618%' OR rolname LIKE 'ledgerdesk\\_%' ORDER BY length(rolname) DESC"_s);
            QStringList roles;
            while (q.next()) roles << q.value(0).toString();
            for (const QString& r : roles) su->execute(u"DROP ROLE "_s + ld::db::SqlDialect::quoteIdentifier(r));
        } catch (const DbError&) {
            // Left behind, they go with the throwaway server.
        }
    }

    QString failure;
    QByteArray hbaBefore;
    std::unique_ptr<QTemporaryDir> data;
    FakeStore store;
};

extern ServerSetUp* const g_server;

class ServerLogins : public ::testing::Test {
protected:
    void SetUp() override {
        if (ld::test::testBackend() != ld::db::Backend::Postgres)
            GTEST_SKIP() << "operators' own server logins exist on PostgreSQL only";
        ASSERT_TRUE(g_server->failure.isEmpty()) << g_server->failure.toStdString();
        s_data = g_server->data.get();
    }

    static ld::database::AccountSetServer where() {
        return accountSetServer(readConnectFile(s_data->filePath(u"qvz_connect.ini"_s)), s_data->path());
    }
    static LoginGate::Connector connector(const QString& set = kSet) {
        return [w = where(), set](const QString& czybh, const QString& password) {
            return Connection::open(operatorConnection(w, set, czybh, password));
        };
    }
    static std::unique_ptr<Connection> login(const QString& czybh, const QString& password,
                                             const QString& set = kSet) {
        LoginGate gate;
        Tsp_user user;
        std::unique_ptr<Connection> conn;
        const Outcome o = gate.attempt(connector(set), czybh, password, user, conn);
        EXPECT_TRUE(o.ok()) << czybh.toStdString() << ": " << o.message.toStdString();
        return conn;
    }
    static std::unique_ptr<Connection> admin() { return login(u"00000"_s, kAdminPassword); }

    // Adds operator `code` with a password, as 操作员管理 does.
    static void addOperator(Connection& c, const QString& code, const QString& password) {
        ASSERT_TRUE(saveOperator(c, {code, u"操作员"_s + code, {}, {}, u"N"_s, {}}, true).ok());
        ASSERT_TRUE(setOperatorPassword(c, code, password).ok());
    }
    // Operator `code`, added by the administrator's login `admin` with the
    // password "op-pass-" + the code's last digit, logged in as themselves.
    static std::unique_ptr<Connection> addedOperator(Connection& admin, const QString& code) {
        const QString password = u"op-pass-"_s + code.right(1);
        addOperator(admin, code, password);
        return login(code, password);
    }

    static inline QTemporaryDir* s_data = nullptr;
};


}  // namespace server_test
