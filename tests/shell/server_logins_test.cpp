// Operators reaching a PostgreSQL server as themselves: the README's server
// statements and pg_hba.conf lines are run word for word against the test
// server (password checks for every role they and the program create, trust
// for the tests' own superuser over the socket), and the program then
// creates, opens and logs into an account set through them. These
// behaviours are the server's own: on the SQLite run they do not exist.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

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
#include "support/responder.h"
#include "support/widgets.h"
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

const QString kSeveralPcs = u"## Several PCs on one database"_s;
const QString kMovingSection = u"## Moving an account set of an earlier version"_s;

// The fenced blocks of `language` ("sql", or "" for a plain one) in the
// README's section `heading` (the one on several PCs unless named), in order.
QStringList readmeBlocks(const QString& language, const QString& heading = kSeveralPcs) {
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

// On a server nothing of the account set is readable before the login: the
// login lists the catalog's copy of its companies, read with the list login,
// which the administrator's login keeps as the set's own list.
TEST_F(ServerLogins, TheLoginListsTheCompaniesBeforeLoginThroughTheListLogin) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00006"_s, u"op-pw-6"_s);
    const auto listed = [] {
        auto catalog = ld::database::openCatalog(where());
        std::vector<std::pair<QString, QString>> out;
        for (const Company& c : companiesBeforeLogin(*catalog, kSet)) out.emplace_back(c.gsbh, c.info.gsmc);
        return out;
    };
    const auto ownList = [](Connection& c) {
        std::vector<std::pair<QString, QString>> out;
        for (const Company& company : listCompanies(c)) out.emplace_back(company.gsbh, company.info.gsmc);
        return out;
    };
    const auto atCreation = ownList(*a);
    ASSERT_FALSE(atCreation.empty());
    EXPECT_EQ(listed(), atCreation);
    ASSERT_TRUE(saveCompany(*a, u"99"_s, {u"第二公司"_s, u"二路"_s, u"555"_s, u"556"_s}).ok());
    // An operator's login reaches no catalog and leaves the copy alone.
    auto op = login(u"00006"_s, u"op-pw-6"_s);
    ASSERT_TRUE(op);
    publishCompanyList(*op, u"ledgerdesk_catalog"_s);
    EXPECT_EQ(listed(), atCreation);
    publishCompanyList(*a, u"ledgerdesk_catalog"_s);
    const auto now = ownList(*a);
    EXPECT_EQ(now.size(), atCreation.size() + 1);
    EXPECT_EQ(listed(), now);

    gSpUser = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(connector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    {
        auto catalog = ld::database::openCatalog(where());
        form->setCompanies(companiesBeforeLogin(*catalog, kSet));
    }
    form->show();
    auto* box = ld::test::findRequired<QComboBox>(form, u"ComboBox1"_s);
    ASSERT_EQ(box->count(), int(now.size()));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemData(i).toString(), now[size_t(i)].first) << i;
        EXPECT_EQ(box->itemText(i), now[size_t(i)].second) << i;
    }
    box->setCurrentIndex(box->findData(u"99"_s));
    ld::test::findRequired<QLineEdit>(form, u"Edit1"_s)->setText(u"00006"_s);
    QTest::keyClicks(ld::test::findRequired<QLineEdit>(form, u"Edit2"_s), u"op-pw-6"_s);
    QTest::mouseClick(ld::test::findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(box->currentData().toString(), u"99"_s);
    EXPECT_EQ(gSpGsxx.gsmc, u"第二公司"_s);
    EXPECT_EQ(gSpGsxx.lxdh, u"555"_s);
    form->close();
    gSpUser = {};
    a->execute(u"DELETE FROM sp_gsxxb WHERE gsbh = '99'"_s);
    publishCompanyList(*a, u"ledgerdesk_catalog"_s);
}

// An account set an earlier version made on the server: one login shared by
// every PC owns its tables, the operators' passwords are the program's own
// hashes, and the catalog's list belongs to that login too. The README's
// statements for the move are run (the set's name in place of the
// example's), and the administrator then moves it in 连接设置.
const QString kEarlierLogin = u"ledgerdesk"_s;
const QString kInitialPassword = u"first-pw"_s;

struct EarlierOperator {
    const char* code;
    const char* name;
    const char* password;  // the one the program checked before the move
    const char* sfty;
};
const EarlierOperator kEarlierOperators[] = {
    {"00001", "张三", "own-pw-1", "N"},
    {"00002", "李四", "own-pw-2", "N"},
    {"00003", "王五", "own-pw-3", "Y"},
};

class EarlierServerSet : public ServerLogins {
protected:
    void SetUp() override {
        ServerLogins::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_db = std::make_unique<ld::test::ScratchDatabase>();
        Connection& c = m_db->conn();
        m_name = c.scalar(u"SELECT current_database()"_s).toString();
        auto su = superuser();
        if (!su->exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {kEarlierLogin}))
            su->execute(u"CREATE ROLE ledgerdesk LOGIN PASSWORD 'old-shared-pw'"_s);
        su->execute(u"ALTER DATABASE "_s + m_name + u" OWNER TO ledgerdesk"_s);
        c.execute(u"SET ROLE ledgerdesk"_s);
        ld::test::createFirstDocumentsSet(c);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('G001', '华南五金')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj) VALUES ('A001', '螺丝', '个', 10)"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj) VALUES ('01', 'A001', 5, 10)"_s);
        c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh) "
                  u"VALUES ('CJ3', ?, 'G001', '华南五金', '01', '总仓', 30, 'N')"_s,
                  {QDate(2026, 12, 1)});
        c.execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                  u"VALUES ('CJ3', 'A001', '螺丝', '个', 3, 10, 30)"_s);
        for (const EarlierOperator& o : kEarlierOperators)
            c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty) VALUES (?, ?, ?, '', '', ?)"_s,
                      {QString::fromUtf8(o.code), QString::fromUtf8(o.name),
                       ld::database::hashPassword(QString::fromUtf8(o.password)), QString::fromUtf8(o.sfty)});
        c.execute(u"RESET ROLE"_s);
        // Listed in a catalog whose list the earlier login owns and the list
        // login may not read yet.
        auto catalog = Connection::open(asCatalog());
        ld::database::registerAccountSet(
            *catalog, {m_name, u"早期账套"_s, ld::database::kApplicationId, ld::database::kVersion});
        catalog->execute(u"ALTER TABLE qvz_sp_ztglb OWNER TO ledgerdesk"_s);
        catalog->execute(u"REVOKE SELECT ON qvz_sp_ztglb FROM ledgerdesk_catalog"_s);
        for (const QString& block : readmeBlocks(u"sql"_s, kMovingSection))
            for (const QString& statement : statementsOf(block))
                su->execute(QString(statement).replace(u"stockwarden30618"_s, m_name));
        ASSERT_EQ(readmeBlocks(u"sql"_s, kMovingSection).size(), 2);
    }

    void TearDown() override {
        if (!m_db) return;
        m_db.reset();
        try {
            auto catalog = Connection::open(asCatalog());
            catalog->execute(u"DELETE FROM qvz_sp_ztglb WHERE sjkmc = ?"_s, {m_name});
            catalog->execute(u"ALTER TABLE qvz_sp_ztglb OWNER TO ledgerdesk_admins"_s);
            catalog->execute(u"GRANT SELECT ON qvz_sp_ztglb TO ledgerdesk_catalog"_s);
            auto su = superuser();
            auto q = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE ? OR rolname = ? "
                              u"ORDER BY length(rolname) DESC"_s,
                              {m_name + u"%"_s, kEarlierLogin});
            QStringList roles;
            while (q.next()) roles << q.value(0).toString();
            for (const QString& r : roles) su->execute(u"DROP ROLE "_s + ld::db::SqlDialect::quoteIdentifier(r));
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString() << " " << e.driverMessage().toStdString();
        }
    }

    static ld::db::ConnectionSettings asCatalog() {
        ld::db::ConnectionSettings s = ld::test::testServer();
        s.database = u"ledgerdesk_catalog"_s;
        return s;
    }

    // 连接设置 on a PC of this set, as its administrator.
    Outcome moveInConnectionSettings(const QString& initialPassword) {
        ConnectionChoice choice;
        choice.way = 3;
        const auto server = ld::test::testServer();
        choice.file = {.ym = server.host, .dkh = QString::number(server.port), .dlm = kListLogin, .sjk = m_name,
                       .mm = kListPassword};
        choice.adminPassword = kAdminPassword;
        choice.initialPassword = initialPassword;
        return applyConnectionSettings(choice, m_data.path(), m_data.filePath(u"qvz_connect.ini"_s),
                                       m_data.filePath(u"s.ini"_s), nullptr);
    }

    LoginGate::Connector setConnector() const { return connector(m_name); }
    std::unique_ptr<Connection> logIn(const QString& czybh, const QString& password) {
        return login(czybh, password, m_name);
    }
    QString role(const QString& code) const { return ld::database::operatorRoleName(m_name, code); }

    // Acts on the first visible window `match` takes once it shows, from
    // inside the wait of the step that showed it.
    static void whenShown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, match, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !match(w)) continue;
                poll->stop();
                poll->deleteLater();
                act(w);
                return;
            }
        });
        poll->start(10);
    }
    static void clickLogin(QWidget* form, const QString& code, const QString& password) {
        ld::test::findRequired<QLineEdit>(form, u"Edit1"_s)->setText(code);
        ld::test::findRequired<QLineEdit>(form, u"Edit2"_s)->setText(password);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    }

    // What a move changes, read by the server's superuser.
    struct MoveState {
        QStringList tableOwners;   // distinct
        QStringList roles;         // the set's operators' login roles
        QStringList operatorRows;  // code|name|rights|stopped|has a hash
        bool initialPasswords = false;
        bool adminInEarlierLogin = false;
        bool operator==(const MoveState&) const = default;
    };
    MoveState state() {
        auto su = superuser();
        MoveState s;
        auto owners = m_db->conn().exec(
            u"SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public' ORDER BY tableowner"_s);
        while (owners.next()) s.tableOwners << owners.value(0).toString();
        auto roles = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE ? ORDER BY rolname"_s,
                              {m_name + u"\\_%"_s});
        while (roles.next()) s.roles << roles.value(0).toString();
        auto rows = m_db->conn().exec(u"SELECT czybh, czyxm, czyqx, sfty, COALESCE(mm, '') <> '' AS hashed "
                                      u"FROM sp_czyb ORDER BY czybh"_s);
        while (rows.next())
            s.operatorRows << QStringList{rows.text(u"czybh"_s), rows.text(u"czyxm"_s), rows.text(u"czyqx"_s),
                                          rows.text(u"sfty"_s), rows.value(u"hashed"_s).toString()}
                                  .join(u"|"_s);
        s.initialPasswords = m_db->conn().tables().contains(u"sp_czycsmmb"_s);
        s.adminInEarlierLogin =
            su->scalar(u"SELECT pg_has_role(CAST(? AS name), CAST(? AS name), 'MEMBER')"_s,
                       {role(u"00000"_s), kEarlierLogin})
                .toBool();
        return s;
    }

    std::unique_ptr<ld::test::ScratchDatabase> m_db;
    QString m_name;
    QTemporaryDir m_data;
};

TEST_F(EarlierServerSet, EveryOperatorLogsInWithTheInitialPasswordAndIsAskedToChangeIt) {
    const MoveState before = state();
    EXPECT_EQ(before.tableOwners, QStringList{kEarlierLogin});
    EXPECT_TRUE(before.adminInEarlierLogin);
    const Outcome moved = moveInConnectionSettings(kInitialPassword);
    ASSERT_TRUE(moved.ok()) << moved.message.toStdString();
    EXPECT_EQ(moved.message, kAccountSetMoved);
    struct Attempt {
        const char* name;
        const char* code;
        QString password;
        int ret;
        QString message;
        bool initial;  // asked to change the password
    };
    const Attempt attempts[] = {
        {"first_operator", "00001", kInitialPassword, 0, {}, true},
        {"second_operator", "00002", kInitialPassword, 0, {}, true},
        {"stopped_operator", "00003", kInitialPassword, 2, kOperatorStopped, false},
        {"password_the_program_checked", "00001", u"own-pw-1"_s, 1, kWrongPassword, false},
        {"administrator", "00000", kAdminPassword, 0, {}, false},
        {"administrator_with_the_initial_password", "00000", kInitialPassword, 1, kWrongPassword, false},
    };
    for (const Attempt& a : attempts) {
        LoginGate gate;
        Tsp_user user;
        std::unique_ptr<Connection> conn;
        const QString code = QString::fromUtf8(a.code);
        const Outcome o = gate.attempt(setConnector(), code, a.password, user, conn);
        EXPECT_EQ(o.ret, a.ret) << a.name;
        EXPECT_EQ(o.message, a.message) << a.name;
        if (!o.ok()) continue;
        EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), role(code)) << a.name;
        EXPECT_EQ(ld::database::isInitialPassword(*conn, code, a.password), a.initial) << a.name;
    }
    // The change asked for: the new password logs in and is not asked about,
    // the initial one no longer logs in.
    auto first = logIn(u"00001"_s, kInitialPassword);
    ASSERT_TRUE(first);
    ASSERT_TRUE(changeOwnPassword(*first, u"00001"_s, kInitialPassword, u"new-pw-1"_s).ok());
    auto again = logIn(u"00001"_s, u"new-pw-1"_s);
    ASSERT_TRUE(again);
    EXPECT_FALSE(ld::database::isInitialPassword(*again, u"00001"_s, u"new-pw-1"_s));
    EXPECT_FALSE(canConnect(role(u"00001"_s), kInitialPassword, m_name));
    // An operator reads the initial passwords' hashes but changes none of them.
    EXPECT_THROW(again->execute(u"DELETE FROM sp_czycsmmb"_s), DbError);
    EXPECT_THROW(again->execute(u"UPDATE sp_czycsmmb SET mm = ''"_s), DbError);

    // The administrator's role owns every table, keeps no right of the
    // earlier login, and the program keeps no password hash.
    const MoveState after = state();
    EXPECT_EQ(after.tableOwners, QStringList{role(u"00000"_s)});
    EXPECT_FALSE(after.adminInEarlierLogin);
    EXPECT_EQ(after.roles, (QStringList{role(u"00000"_s), role(u"00001"_s), role(u"00002"_s), role(u"00003"_s)}));
    QStringList rowsWithoutHashes;
    for (QString row : before.operatorRows) {
        EXPECT_TRUE(row.endsWith(u"|true"_s)) << row.toStdString();
        rowsWithoutHashes << row.replace(u"|true"_s, u"|false"_s);
    }
    EXPECT_EQ(after.operatorRows, rowsWithoutHashes);
    EXPECT_TRUE(after.initialPasswords);
    // The list login reads the list of the earlier catalog.
    auto catalog = ld::database::openCatalog(where());
    EXPECT_EQ(ld::database::listAccountSets(*catalog, m_name).size(), 1u);
}

TEST_F(EarlierServerSet, EveryRowStaysAndADocumentAuditsUnderAnOperatorsOwnLogin) {
    const auto rowsOf = [](Connection& c, const QString& sql) {
        QStringList out;
        auto q = c.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            out << values.join(u"|"_s);
        }
        return out;
    };
    const QStringList reads = {
        u"SELECT djbh, kdrq, wldwbh, ckbh, ze, sfsh FROM sp_cgjhb ORDER BY djbh"_s,
        u"SELECT djbh, spbh, sl, dj, je FROM sp_cgjhjlb ORDER BY djbh, spbh"_s,
        u"SELECT ckbh, spbh, kcsl, kcdj FROM sp_spkcb ORDER BY ckbh, spbh"_s,
        u"SELECT gsbh, gsmc FROM sp_gsxxb ORDER BY gsbh"_s,
        u"SELECT qxbh, qxmc FROM sp_xtqxb ORDER BY qxbh"_s,
    };
    std::vector<QStringList> before;
    for (const QString& sql : reads) before.push_back(rowsOf(m_db->conn(), sql));
    const Outcome moved = moveInConnectionSettings(kInitialPassword);
    ASSERT_TRUE(moved.ok()) << moved.message.toStdString();
    auto admin = logIn(u"00000"_s, kAdminPassword);
    ASSERT_TRUE(admin);
    for (qsizetype i = 0; i < reads.size(); ++i) EXPECT_EQ(rowsOf(*admin, reads[i]), before[size_t(i)]) << reads[i].toStdString();
    // The administrator's login brings the earlier schema up to date.
    const Outcome upgraded = openAccountSetSchema(*admin);
    EXPECT_EQ(upgraded.ret, 0) << upgraded.message.toStdString();
    EXPECT_EQ(upgraded.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));

    auto op = logIn(u"00001"_s, kInitialPassword);
    ASSERT_TRUE(op);
    EXPECT_TRUE(checkVersion(*op).ok());
    EXPECT_TRUE(openAccountSetSchema(*op).ok());
    ld::database::registerBuiltinProcedures();
    const auto audit = ld::family::auditDocument(*op, ld::purchase::purchaseReceiptKind(), u"CJ3"_s,
                                                 {u"00001"_s, u"张三"_s}, 2);
    ASSERT_EQ(audit.ret, 0) << audit.message.toStdString();
    EXPECT_EQ(op->scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = 'CJ3'"_s).toString(), u"Y"_s);
    EXPECT_EQ(op->scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 8.0);
    // What a print reads: the report templates and the document with its lines.
    EXPECT_EQ(rowsOf(*op, u"SELECT bbbh, bbmc FROM sp_reportb ORDER BY bbbh"_s),
              rowsOf(*admin, u"SELECT bbbh, bbmc FROM sp_reportb ORDER BY bbbh"_s));
    EXPECT_EQ(rowsOf(*op, reads[1]), before[1]);
}

// An operator who logs in first to a set that needs the upgrade gives the
// administrator's password; without it the set stays as it was.
TEST_F(EarlierServerSet, AnOperatorLoggingInFirstUpgradesWithTheAdministratorsPassword) {
    ASSERT_TRUE(moveInConnectionSettings(kInitialPassword).ok());
    auto op = logIn(u"00002"_s, kInitialPassword);
    ASSERT_TRUE(op);
    ASSERT_TRUE(needsAdministratorLogin(*op));
    const QStringList columnsBefore = op->columns(u"sp_cgjhb"_s);
    struct Given {
        const char* name;
        const char* password;  // nullptr: cancelled
    };
    for (const Given& g : {Given{"cancelled", nullptr}, Given{"refused", "not-the-administrators"},
                           Given{"another_operators", "first-pw"}}) {
        int asked = 0;
        const Outcome o = openAccountSetSchema(*op, [&]() -> std::unique_ptr<Connection> {
            ++asked;
            if (!g.password) return nullptr;
            try {
                return openAdministratorConnection(*op, QString::fromUtf8(g.password));
            } catch (const DbError&) {
                return nullptr;
            }
        });
        EXPECT_EQ(asked, 1) << g.name;
        EXPECT_EQ(o.ret, 1) << g.name;
        EXPECT_EQ(o.message, kUpgradeNeedsAdministrator) << g.name;
        EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kFirstSchemaVersion) << g.name;
        EXPECT_EQ(op->columns(u"sp_cgjhb"_s), columnsBefore) << g.name;
    }
    const Outcome o = openAccountSetSchema(*op, [&] { return openAdministratorConnection(*op, kAdminPassword); });
    EXPECT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));
    EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kSchemaVersion);
    // The added columns are the operators' too; the upgraded set asks nothing more.
    EXPECT_NO_THROW(op->exec(u"SELECT cwdhsh FROM sp_cgjhb"_s));
    int asked = 0;
    EXPECT_TRUE(openAccountSetSchema(*op, [&] {
                    ++asked;
                    return std::unique_ptr<Connection>();
                }).ok());
    EXPECT_EQ(asked, 0);
}

TEST_F(EarlierServerSet, AMoveRefusedOrFailingAtAnyStatementLeavesTheSetAsItWas) {
    const MoveState before = state();
    struct Refusal {
        const char* name;
        QString initialPassword;
        QString message;
    };
    for (const Refusal& r : {Refusal{"no_initial_password", {}, kInitialPasswordNeeded},
                             Refusal{"the_administrators_password", kAdminPassword, kInitialPasswordIsAdministrators}}) {
        const Outcome o = moveInConnectionSettings(r.initialPassword);
        EXPECT_EQ(o.ret, 1) << r.name;
        EXPECT_EQ(o.message, r.message) << r.name;
        EXPECT_EQ(state(), before) << r.name;
    }
    // An operator code that cannot name a login is refused before anything
    // is made.
    m_db->conn().execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, sfty) VALUES ('op-9', '赵六', 'x', 'N')"_s);
    const MoveState withBadCode = state();
    const Outcome bad = moveInConnectionSettings(kInitialPassword);
    EXPECT_EQ(bad.ret, 1);
    EXPECT_TRUE(bad.message.endsWith(u"操作员编号不能作为数据库登录名: op-9"_s)) << bad.message.toStdString();
    EXPECT_EQ(state(), withBadCode);
    m_db->conn().execute(u"DELETE FROM sp_czyb WHERE czybh = 'op-9'"_s);

    auto admin = Connection::open(asRole(role(u"00000"_s), kAdminPassword, m_name));
    bool done = false;
    for (int n = 1; n < 400 && !done; ++n) {
        admin->failStatement(n);
        try {
            ld::database::moveToOperatorRoles(*admin, kInitialPassword, u"ledgerdesk_catalog"_s);
            done = true;
        } catch (const DbError&) {
        }
        admin->failStatement(0);
        if (!done) {
            EXPECT_EQ(state(), before) << "statement " << n;
        }
    }
    ASSERT_TRUE(done);
    EXPECT_NE(state(), before);
}

// The login of an operator still on the initial password opens 修改密码 and
// goes on only once the password is changed there.
TEST_F(EarlierServerSet, TheLoginGoesOnOnlyOnceTheInitialPasswordIsChanged) {
    ASSERT_TRUE(moveInConnectionSettings(kInitialPassword).ok());
    {
        auto admin = logIn(u"00000"_s, kAdminPassword);
        ASSERT_TRUE(admin);
        ASSERT_TRUE(openAccountSetSchema(*admin).ok());
    }
    gSpUser = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(setConnector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    const auto onPasswordChange = [](std::function<void(QWidget*)> act) {
        whenShown([](QWidget* w) { return w->objectName() == u"sp_xgmm_frm"_s; }, std::move(act));
    };
    const auto logInAs = [&](const QString& password) { clickLogin(form, u"00001"_s, password); };
    // Closed without a change: no login.
    onPasswordChange([](QWidget* w) { w->close(); });
    logInAs(kInitialPassword);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
    EXPECT_EQ(r.texts(), QStringList{kInitialPasswordMustChange});
    EXPECT_FALSE(form->takeConnection());

    r.clear();
    onPasswordChange([](QWidget* w) {
        ld::test::findRequired<QLineEdit>(w, u"Edit1"_s)->setText(u"first-pw"_s);
        ld::test::findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"new-pw-1"_s);
        ld::test::findRequired<QLineEdit>(w, u"Edit3"_s)->setText(u"new-pw-1"_s);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
    });
    logInAs(kInitialPassword);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r.texts(), (QStringList{kInitialPasswordMustChange, u"密码修改成功!"_s}));
    EXPECT_EQ(gSpUser.czybh, u"00001"_s);
    EXPECT_TRUE(canConnect(role(u"00001"_s), u"new-pw-1"_s, m_name));
    EXPECT_FALSE(canConnect(role(u"00001"_s), kInitialPassword, m_name));
    auto conn = form->takeConnection();
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), role(u"00001"_s));
    form->close();
    conn.reset();
    gSpUser = {};
}

// Through the login's widgets: an operator logging in first to a set that
// needs the upgrade is asked for the administrator's password; cancelled, the
// set stays as it was and the login does not go on; given, the set is
// upgraded and the login goes on (here to the initial password's change).
TEST_F(EarlierServerSet, TheLoginAsksAnOperatorForTheAdministratorsPasswordToUpgrade) {
    ASSERT_TRUE(moveInConnectionSettings(kInitialPassword).ok());
    gSpUser = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(setConnector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    const auto isPrompt = [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; };
    QString asked;
    whenShown(isPrompt, [&asked](QWidget* w) {
        asked = static_cast<QInputDialog*>(w)->labelText();
        static_cast<QInputDialog*>(w)->reject();
    });
    clickLogin(form, u"00002"_s, kInitialPassword);
    EXPECT_EQ(asked, u"请输入系统管理员的密码:"_s);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(r.texts(), QStringList{kUpgradeNeedsAdministrator});
    EXPECT_EQ(ld::database::storedSchemaVersion(m_db->conn()), ld::database::kFirstSchemaVersion);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());

    r.clear();
    whenShown(isPrompt, [](QWidget* w) {
        static_cast<QInputDialog*>(w)->setTextValue(u"change-me-00000"_s);
        static_cast<QInputDialog*>(w)->accept();
    });
    whenShown([](QWidget* w) { return w->objectName() == u"sp_xgmm_frm"_s; },
              [](QWidget* w) {
                  ld::test::findRequired<QLineEdit>(w, u"Edit1"_s)->setText(u"first-pw"_s);
                  ld::test::findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"new-pw-2"_s);
                  ld::test::findRequired<QLineEdit>(w, u"Edit3"_s)->setText(u"new-pw-2"_s);
                  QTest::mouseClick(ld::test::findRequired<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
              });
    clickLogin(form, u"00002"_s, kInitialPassword);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r.texts(), (QStringList{schemaUpgradedMessage(ld::database::kFirstSchemaVersion,
                                                            ld::database::kSchemaVersion),
                                      kInitialPasswordMustChange, u"密码修改成功!"_s}));
    EXPECT_EQ(ld::database::storedSchemaVersion(m_db->conn()), ld::database::kSchemaVersion);
    EXPECT_EQ(gSpUser.czybh, u"00002"_s);
    form->close();
    gSpUser = {};
}

}  // namespace
