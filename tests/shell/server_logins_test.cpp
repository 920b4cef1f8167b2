// Operators reaching a PostgreSQL server as themselves: the README's server
// statements and pg_hba.conf lines are run word for word against the test
// server (password checks for every role they and the program create, trust
// for the tests' own superuser over the socket), and the program then
// creates, opens and logs into an account set through them. These
// behaviours are the server's own: on the SQLite run they do not exist.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "database/accountset.h"
#include "goods/columns_ops.h"
#include "database/operator_roles.h"
#include "kit/settings/credentials.h"
#include "kit/settings/settings.h"
#include "shell/shell_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::shell;
using ld::db::Connection;
using ld::db::DbError;

namespace {

const QString kSet = u"stockwarden30618"_s;
const QString kAdminPassword = u"change-me-00000"_s;
const QString kListLogin = u"ledgerdesk_list"_s;
const QString kListPassword = u"ledgerdesk-list"_s;

QString readme() {
    QFile f(QStringLiteral(LEDGERDESK_README));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The fenced blocks of `language` ("sql", or "" for a plain one) in the
// README's section on several PCs, in order.
QStringList readmeBlocks(const QString& language) {
    const QString text = readme();
    const qsizetype from = text.indexOf(u"## Several PCs on one database"_s);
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

QStringList statementsOf(const QString& block) {
    QStringList out;
    for (const QString& s : block.split(u";\n"_s, Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) out << s.trimmed();
    return out;
}

std::unique_ptr<Connection> superuser() { return Connection::open(ld::test::testServer()); }

ld::db::ConnectionSettings asRole(const QString& role, const QString& password, const QString& database) {
    ld::db::ConnectionSettings s = ld::test::testServer();
    s.user = role;
    s.password = password;
    s.database = database;
    s.connectTimeoutSeconds = 5;
    return s;
}

bool canConnect(const QString& role, const QString& password, const QString& database) {
    try {
        Connection::open(asRole(role, password, database));
        return true;
    } catch (const DbError&) {
        return false;
    }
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
            auto su = superuser();
            for (const QString& block : readmeBlocks(u"sql"_s))
                for (const QString& statement : statementsOf(block)) su->execute(statement);
            // The README's lines, above a trust line for the tests' own superuser.
            QFile hba(qEnvironmentVariable("LEDGERDESK_TEST_PGHBA"));
            if (!hba.open(QIODevice::ReadWrite)) {
                failure = u"LEDGERDESK_TEST_PGHBA names no writable pg_hba.conf"_s;
                return;
            }
            hbaBefore = hba.readAll();
            hba.resize(0);
            hba.write("local all postgres trust\n");
            for (const QString& block : readmeBlocks(QString())) hba.write(block.toUtf8());
            hba.close();
            su->exec(u"SELECT pg_reload_conf()"_s);
            // The server reads the file again a moment later.
            for (int i = 0; i < 100 && !canConnect(kListLogin, kListPassword, u"ledgerdesk_catalog"_s); ++i)
                QThread::msleep(50);
        } catch (const DbError& e) {
            failure = e.message() + u" "_s + e.sql() + u" "_s + e.driverMessage();
            return;
        }
        // As the administrator in 连接设置, on a PC where an earlier version
        // kept a shared login's password.
        ConnectionChoice choice;
        choice.way = 3;
        const auto server = ld::test::testServer();
        choice.file = {.ym = server.host, .dkh = QString::number(server.port), .dlm = kListLogin, .sjk = kSet,
                       .mm = kListPassword};
        choice.ztmc = u"共享账套"_s;
        choice.adminPassword = kAdminPassword;
        data = std::make_unique<QTemporaryDir>();
        {
            ld::settings::IniFile ini(data->filePath(u"s.ini"_s));
            ini.setText(keys::kStoredPassword, u"old-shared-pw"_s);
            store.values.insert(databasePasswordKey(ini), u"old-shared-pw"_s);
        }
        const Outcome o = applyConnectionSettings(choice, data->path(), data->filePath(u"qvz_connect.ini"_s),
                                                  data->filePath(u"s.ini"_s), &store);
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
            for (const QString& db : {kSet, u"ledgerdesk_catalog"_s})
                su->execute(u"DROP DATABASE IF EXISTS "_s + db + u" WITH (FORCE)"_s);
            auto q = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE 'stockwarden30618%' OR rolname LIKE "
                              u"'ledgerdesk\\_%' ORDER BY length(rolname) DESC"_s);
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

ServerSetUp* const g_server = static_cast<ServerSetUp*>(::testing::AddGlobalTestEnvironment(new ServerSetUp));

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
    static LoginGate::Connector connector() {
        return [w = where()](const QString& czybh, const QString& password) {
            return Connection::open(operatorConnection(w, kSet, czybh, password));
        };
    }
    static std::unique_ptr<Connection> login(const QString& czybh, const QString& password) {
        LoginGate gate;
        Tsp_user user;
        std::unique_ptr<Connection> conn;
        const Outcome o = gate.attempt(connector(), czybh, password, user, conn);
        EXPECT_TRUE(o.ok()) << czybh.toStdString() << ": " << o.message.toStdString();
        return conn;
    }
    static std::unique_ptr<Connection> admin() { return login(u"00000"_s, kAdminPassword); }

    // Adds operator `code` with a password, as 操作员管理 does.
    static void addOperator(Connection& c, const QString& code, const QString& password) {
        ASSERT_TRUE(saveOperator(c, {code, u"操作员"_s + code, {}, {}, u"N"_s, {}}, true).ok());
        ASSERT_TRUE(setOperatorPassword(c, code, password).ok());
    }

    static inline QTemporaryDir* s_data = nullptr;
};

TEST_F(ServerLogins, TheReadmesRolesLetTheProgramCreateListAndLogIntoTheAccountSet) {
    const auto w = where();
    EXPECT_EQ(w.server.user, kListLogin);
    auto catalog = ld::database::openCatalog(w);
    const auto sets = ld::database::listAccountSets(*catalog);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].sjkmc, kSet);
    EXPECT_EQ(sets[0].ztmc, u"共享账套"_s);
    auto conn = admin();
    ASSERT_TRUE(conn);
    EXPECT_TRUE(checkVersion(*conn).ok());
    EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), u"stockwarden30618_00000"_s);
    // The list login opens the list and nothing else.
    EXPECT_FALSE(canConnect(kListLogin, kListPassword, kSet));
    EXPECT_THROW(catalog->exec(u"DELETE FROM qvz_sp_ztglb"_s), DbError);
}

TEST_F(ServerLogins, AnOperatorLogsInWithTheirOwnPasswordAndTheServerRefusesAWrongOne) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00001"_s, u"op-pw-1"_s);
    struct Attempt {
        const char* name;
        const char* code;
        const char* password;
        int ret;
        QString message;
    };
    const Attempt attempts[] = {
        {"wrong_password", "00001", "op-pw-x", 1, kWrongPassword},
        {"unknown_code", "00099", "op-pw-1", 1, kWrongPassword},
        {"another_operators_password", "00001", "change-me-00000", 3, kThreeFailures},
    };
    LoginGate gate;
    for (const Attempt& t : attempts) {
        Tsp_user user;
        std::unique_ptr<Connection> conn;
        const Outcome o = gate.attempt(connector(), QString::fromUtf8(t.code), QString::fromUtf8(t.password), user, conn);
        EXPECT_EQ(o.ret, t.ret) << t.name;
        EXPECT_EQ(o.message, t.message) << t.name;
        EXPECT_FALSE(conn) << t.name;
    }
    LoginGate fresh;
    Tsp_user user;
    std::unique_ptr<Connection> conn;
    ASSERT_TRUE(fresh.attempt(connector(), u"00001"_s, u"op-pw-1"_s, user, conn).ok());
    EXPECT_EQ(user.czybh, u"00001"_s);
    EXPECT_EQ(user.czyxm, u"操作员00001"_s);
    EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), u"stockwarden30618_00001"_s);
    // A stopped operator's role may not log in.
    ASSERT_TRUE(saveOperator(*a, {u"00001"_s, u"操作员00001"_s, {}, {}, u"Y"_s, {}}, false).ok());
    LoginGate third;
    std::unique_ptr<Connection> none;
    const Outcome stopped = third.attempt(connector(), u"00001"_s, u"op-pw-1"_s, user, none);
    EXPECT_EQ(stopped.ret, 2);
    EXPECT_EQ(stopped.message, kOperatorStopped);
    ASSERT_TRUE(saveOperator(*a, {u"00001"_s, u"操作员00001"_s, {}, {}, u"N"_s, {}}, false).ok());
}

TEST_F(ServerLogins, AnOperatorsRoleReachesTheBusinessTablesAndNothingElse) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00002"_s, u"op-pw-2"_s);
    auto op = login(u"00002"_s, u"op-pw-2"_s);
    ASSERT_TRUE(op);
    // Business tables: read and written.
    writeLog(*op, {u"00002"_s, u"操作员00002"_s, {}}, u"登录系统"_s, u"pc"_s, u"127.0.0.1"_s);
    EXPECT_TRUE(op->exists(u"SELECT 1 FROM sp_czrzb WHERE czybh = '00002'"_s));
    EXPECT_EQ(listOperators(*op).size(), listOperators(*a).size());
    struct Refused {
        const char* name;
        const char* sql;
    };
    const Refused refused[] = {
        {"change_a_password", "UPDATE sp_czyb SET mm = 'x' WHERE czybh = '00000'"},
        {"grant_rights", "UPDATE sp_czyb SET czyqx = 'all' WHERE czybh = '00002'"},
        {"add_an_operator", "INSERT INTO sp_czyb (czybh, czyxm) VALUES ('00077', 'x')"},
        {"change_a_role", "UPDATE sp_jsqxb SET jsqx = 'all'"},
        {"change_the_rights_tree", "DELETE FROM sp_xtqxb"},
        {"read_the_password_column", "SELECT mm FROM sp_czyb"},
        {"make_a_table", "CREATE TABLE mine (x integer)"},
        {"drop_a_table", "DROP TABLE sp_czrzb"},
        {"add_a_column", "ALTER TABLE sp_spb ADD COLUMN mine integer"},
        {"make_a_temporary_table", "CREATE TEMPORARY TABLE mine (x integer)"},
        {"change_another_login", "ALTER ROLE stockwarden30618_00000 PASSWORD 'x'"},
        {"make_a_login", "CREATE ROLE someone LOGIN PASSWORD 'x'"},
    };
    for (const Refused& r : refused) EXPECT_THROW(op->execute(QString::fromUtf8(r.sql)), DbError) << r.name;
    for (const QString& other : {u"postgres"_s, u"template1"_s, u"ledgerdesk_catalog"_s})
        EXPECT_FALSE(canConnect(u"stockwarden30618_00002"_s, u"op-pw-2"_s, other)) << other.toStdString();
}

// Each step of 操作员管理 and 修改密码, made to fail at each of its
// statements in turn: the row and the role are then both as they were.
struct OperatorState {
    bool row = false;
    QString sfty;
    bool role = false;
    bool canLogin = false;
    bool earlierPasswordLogsIn = false;
    bool operator==(const OperatorState&) const = default;
};
const QString kEarlierPassword = u"before-pw"_s;

OperatorState stateOf(Connection& admin, const QString& code) {
    OperatorState s;
    auto q = admin.exec(u"SELECT sfty FROM sp_czyb WHERE czybh = ?"_s, {code});
    if (q.next()) {
        s.row = true;
        s.sfty = q.text(u"sfty"_s);
    }
    auto r = admin.exec(u"SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"_s,
                        {ld::database::operatorRoleName(kSet, code)});
    if (r.next()) {
        s.role = true;
        s.canLogin = r.value(0).toBool();
    }
    s.earlierPasswordLogsIn = canConnect(ld::database::operatorRoleName(kSet, code), kEarlierPassword, kSet);
    return s;
}

struct StepCase {
    const char* name;
    const char* code;
    bool exists;  // the operator is there before the step
    std::function<Outcome(Connection&, const QString&)> step;
    const char* passwordAfter;  // the password that logs in after the step, "" for none
};

class OperatorSteps : public ServerLogins, public ::testing::WithParamInterface<StepCase> {};

TEST_P(OperatorSteps, AFailureAtAnyStatementLeavesRowAndRoleAsTheyWere) {
    const StepCase& c = GetParam();
    const QString code = QString::fromUtf8(c.code);
    auto a = admin();
    ASSERT_TRUE(a);
    if (c.exists) addOperator(*a, code, kEarlierPassword);
    const OperatorState before = stateOf(*a, code);
    bool done = false;
    for (int n = 1; n < 40 && !done; ++n) {
        a->failStatement(n);
        Outcome o;
        try {
            o = c.step(*a, code);
        } catch (const DbError&) {
            o = {1, u"fault"_s};
        }
        a->failStatement(0);
        if (o.ok()) {
            done = true;
            break;
        }
        EXPECT_EQ(stateOf(*a, code), before) << "statement " << n;
    }
    ASSERT_TRUE(done);
    EXPECT_NE(stateOf(*a, code), before);
    if (*c.passwordAfter) {
        EXPECT_TRUE(canConnect(ld::database::operatorRoleName(kSet, code), QString::fromUtf8(c.passwordAfter), kSet));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OperatorSteps,
    ::testing::Values(
        StepCase{"add", "00011", false,
                 [](Connection& c, const QString& code) {
                     return saveOperator(c, {code, u"新操作员"_s, {}, {}, u"N"_s, {}}, true);
                 },
                 ""},
        StepCase{"stop", "00012", true,
                 [](Connection& c, const QString& code) {
                     return saveOperator(c, {code, u"操作员"_s + code, {}, {}, u"Y"_s, {}}, false);
                 },
                 ""},
        StepCase{"delete", "00013", true, [](Connection& c, const QString& code) { return deleteOperator(c, code); },
                 ""},
        StepCase{"password", "00014", true,
                 [](Connection& c, const QString& code) { return setOperatorPassword(c, code, u"after-pw"_s); },
                 "after-pw"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ServerLogins, AnOperatorChangesTheirOwnPasswordWhenTheServerAcceptsTheOldOne) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00003"_s, u"op-pw-3"_s);
    auto op = login(u"00003"_s, u"op-pw-3"_s);
    ASSERT_TRUE(op);
    const Outcome wrong = changeOwnPassword(*op, u"00003"_s, u"not-it"_s, u"new-pw-3"_s);
    EXPECT_EQ(wrong.ret, 1);
    EXPECT_EQ(wrong.message, u"原密码不正确!"_s);
    ASSERT_TRUE(changeOwnPassword(*op, u"00003"_s, u"op-pw-3"_s, u"new-pw-3"_s).ok());
    EXPECT_TRUE(canConnect(u"stockwarden30618_00003"_s, u"new-pw-3"_s, kSet));
    EXPECT_FALSE(canConnect(u"stockwarden30618_00003"_s, u"op-pw-3"_s, kSet));
    // Its own login changes no other operator's password.
    EXPECT_THROW(ld::database::setOperatorRolePassword(*op, u"00000"_s, u"x"_s), DbError);
}

// A step that changes the schema is refused under an operator's own login
// and runs under the administrator's, opened with the administrator's
// password the server checks.
TEST_F(ServerLogins, ASchemaStepRunsUnderTheAdministratorsLogin) {
    auto a = admin();
    ASSERT_TRUE(a);
    EXPECT_FALSE(needsAdministratorLogin(*a));
    addOperator(*a, u"00005"_s, u"op-pw-5"_s);
    auto op = login(u"00005"_s, u"op-pw-5"_s);
    ASSERT_TRUE(op);
    EXPECT_TRUE(needsAdministratorLogin(*op));
    const QStringList columnsBefore = a->columns(u"sp_spb"_s);
    ld::goods::ColumnDefinition refused{.zdmc = u"产地"_s, .nx = u"文字(100以内)"_s, .xskd = u"80"_s};
    EXPECT_NE(ld::goods::addCustomColumn(*op, refused, u"0.##"_s).ret, 0);
    EXPECT_EQ(a->columns(u"sp_spb"_s), columnsBefore);
    EXPECT_FALSE(a->exists(u"SELECT 1 FROM sp_sp_columnb WHERE zdmc = '产地'"_s)) << "the definition stayed";

    EXPECT_THROW(openAdministratorConnection(*op, u"op-pw-5"_s), DbError);
    auto stepConnection = openAdministratorConnection(*op, kAdminPassword);
    ld::goods::ColumnDefinition added{.zdmc = u"产地"_s, .nx = u"文字(100以内)"_s, .xskd = u"80"_s};
    const auto o = ld::goods::addCustomColumn(*stepConnection, added, u"0.##"_s);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    // The operator's own login reads and writes the new column.
    op->execute(u"UPDATE sp_spb SET "_s + added.zdbh + u" = 'x' WHERE 1 = 0"_s);
    EXPECT_TRUE(op->columns(u"sp_spb"_s).contains(added.zdbh, Qt::CaseInsensitive));
}

TEST_F(ServerLogins, NoFileOfTheDataFolderAndNoStoreEntryHoldsADatabasePassword) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00004"_s, u"op-pw-4"_s);
    EXPECT_TRUE(g_server->store.values.isEmpty()) << "an earlier version's store entry stays";
    int files = 0;
    QDirIterator it(s_data->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        ++files;
        for (const QString& secret : {kAdminPassword, u"op-pw-4"_s, u"old-shared-pw"_s})
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << path.toStdString() << " holds " << secret.toStdString();
    }
    EXPECT_GE(files, 2) << "the connection and settings files";
    // The account set keeps no password hash either: the server checks them.
    EXPECT_EQ(a->scalar(u"SELECT count(*) FROM sp_czyb WHERE COALESCE(mm, '') <> ''"_s).toInt(), 0);
}

}  // namespace
