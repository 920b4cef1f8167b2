// Operators reaching a PostgreSQL server as themselves: the README's server
// statements and pg_hba.conf lines are run word for word against the test
// server (password checks for every role they and the program create, trust
// for the tests' own superuser over the socket), and the program then
// creates, opens and logs into an account set through them. These
// behaviours are the server's own: on the SQLite run they do not exist.
#include "server_setup.h"

#include <QAbstractItemView>
#include <QListWidget>

#include "shell/session.h"
#include "shell/sp_ztxz.h"

using namespace server_test;

namespace {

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
    addOperator(*a, u"00001"_s, u"op-pass-1"_s);
    struct Attempt {
        const char* name;
        const char* code;
        const char* password;
        int ret;
        QString message;
    };
    const Attempt attempts[] = {
        {"wrong_password", "00001", "op-pass-x", 1, kWrongPassword},
        {"unknown_code", "00099", "op-pass-1", 1, kWrongPassword},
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
    ASSERT_TRUE(fresh.attempt(connector(), u"00001"_s, u"op-pass-1"_s, user, conn).ok());
    EXPECT_EQ(user.czybh, u"00001"_s);
    EXPECT_EQ(user.czyxm, u"操作员00001"_s);
    EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), u"stockwarden30618_00001"_s);
    // A stopped operator's role may not log in.
    ASSERT_TRUE(saveOperator(*a, {u"00001"_s, u"操作员00001"_s, {}, {}, u"Y"_s, {}}, false).ok());
    LoginGate third;
    std::unique_ptr<Connection> none;
    const Outcome stopped = third.attempt(connector(), u"00001"_s, u"op-pass-1"_s, user, none);
    EXPECT_EQ(stopped.ret, 2);
    EXPECT_EQ(stopped.message, kOperatorStopped);
    ASSERT_TRUE(saveOperator(*a, {u"00001"_s, u"操作员00001"_s, {}, {}, u"N"_s, {}}, false).ok());
}

TEST_F(ServerLogins, AnOperatorsRoleReachesTheBusinessTablesAndNothingElse) {
    auto a = admin();
    ASSERT_TRUE(a);
    auto op = addedOperator(*a, u"00002"_s);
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
        EXPECT_FALSE(canConnect(u"stockwarden30618_00002"_s, u"op-pass-2"_s, other)) << other.toStdString();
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
    auto op = addedOperator(*a, u"00003"_s);
    ASSERT_TRUE(op);
    const Outcome wrong = changeOwnPassword(*op, u"00003"_s, u"not-it"_s, u"new-pw-3"_s);
    EXPECT_EQ(wrong.ret, 1);
    EXPECT_EQ(wrong.message, u"原密码不正确!"_s);
    ASSERT_TRUE(changeOwnPassword(*op, u"00003"_s, u"op-pass-3"_s, u"new-pw-3"_s).ok());
    EXPECT_TRUE(canConnect(u"stockwarden30618_00003"_s, u"new-pw-3"_s, kSet));
    EXPECT_FALSE(canConnect(u"stockwarden30618_00003"_s, u"op-pass-3"_s, kSet));
    // Its own login changes no other operator's password.
    EXPECT_THROW(ld::database::setOperatorRolePassword(*op, u"00000"_s, u"x"_s), DbError);
}

// A step that changes the schema is refused under an operator's own login:
// the operator is told the administrator's own login does it (nobody types
// the administrator's password on their PC), and it runs there.
TEST_F(ServerLogins, ASchemaStepWaitsForTheAdministratorsOwnLogin) {
    auto a = admin();
    ASSERT_TRUE(a);
    EXPECT_FALSE(needsAdministratorLogin(*a));
    auto op = addedOperator(*a, u"00005"_s);
    ASSERT_TRUE(op);
    EXPECT_TRUE(needsAdministratorLogin(*op));
    const QStringList columnsBefore = a->columns(u"sp_spb"_s);
    ld::goods::ColumnDefinition refused{.zdmc = u"产地"_s, .nx = u"文字(100以内)"_s, .xskd = u"80"_s};
    EXPECT_NE(ld::goods::addCustomColumn(*op, refused, u"0.##"_s).ret, 0);
    EXPECT_EQ(a->columns(u"sp_spb"_s), columnsBefore);
    EXPECT_FALSE(a->exists(u"SELECT 1 FROM sp_sp_columnb WHERE zdmc = '产地'"_s)) << "the definition stayed";
    {
        ld::test::ScriptedResponder r;
        setBusinessDb(op.get());
        EXPECT_EQ(schemaStepConnection(nullptr), nullptr);
        setBusinessDb(a.get());
        EXPECT_EQ(schemaStepConnection(nullptr), a.get());
        setBusinessDb(nullptr);
        EXPECT_EQ(r.texts(), QStringList{kAdministratorsStep});
    }

    ld::goods::ColumnDefinition added{.zdmc = u"产地"_s, .nx = u"文字(100以内)"_s, .xskd = u"80"_s};
    const auto o = ld::goods::addCustomColumn(*a, added, u"0.##"_s);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    // The operator's own login reads and writes the new column.
    op->execute(u"UPDATE sp_spb SET "_s + added.zdbh + u" = 'x' WHERE 1 = 0"_s);
    EXPECT_TRUE(op->columns(u"sp_spb"_s).contains(added.zdbh, Qt::CaseInsensitive));
}

// The administrator's login finishes what an earlier step left ungranted,
// and leaves the settings' policies as they are when they are right (making
// them again would lock the settings against every PC).
TEST_F(ServerLogins, TheAdministratorsLoginFinishesTheOperatorsMissingRights) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00007"_s, u"op-pass-7"_s);
    const auto policy = [&a] {
        return a->scalar(u"SELECT oid FROM pg_policy WHERE polname = 'operators_write'"_s).toLongLong();
    };
    const qint64 before = policy();
    ASSERT_NE(before, 0);
    ASSERT_TRUE(openAccountSetSchema(*a).ok());
    EXPECT_EQ(policy(), before);
    a->execute(u"REVOKE ALL ON sp_spb FROM \"stockwarden30618-working\""_s);
    a->execute(u"DROP POLICY operators_write ON sp_szb"_s);
    auto op = login(u"00007"_s, u"op-pass-7"_s);
    ASSERT_TRUE(op);
    EXPECT_THROW(op->exec(u"SELECT 1 FROM sp_spb"_s), DbError);
    EXPECT_THROW(op->execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spbh', ',5', 1)"_s), DbError);
    ASSERT_TRUE(openAccountSetSchema(*a).ok());
    EXPECT_NO_THROW(op->exec(u"SELECT 1 FROM sp_spb"_s));
    EXPECT_NE(policy(), 0);
    // The numbering its own commands keep stays the operator's to write.
    EXPECT_NO_THROW(op->execute(u"UPDATE sp_szb SET sz = sz WHERE gjz = 'spbh'"_s));
}

// A fault at any statement of the reads before a login says which of them
// failed and changes nothing; one of the administrator's grants, or of the
// check for the operators' roles before them, is logged and the login goes on.
TEST_F(ServerLogins, AFaultAtAnyStatementOfTheLoginsReadsSaysWhichFailed) {
    auto a = admin();
    ASSERT_TRUE(a);
    auto op = addedOperator(*a, u"00008"_s);
    ASSERT_TRUE(op);
    const auto snapshot = [&a] {
        return ld::test::rowsAsText(*a, u"SELECT xtbs, bbh, jgbb FROM sp_xtbb ORDER BY id"_s);
    };
    ld::test::expectEachLoginStatementAnswersForItsStep(*a, ld::test::loginSteps(true, true), snapshot);
    ld::test::expectEachLoginStatementAnswersForItsStep(*op, ld::test::loginSteps(false, true), snapshot);
}

TEST_F(ServerLogins, NoFileOfTheDataFolderAndNoStoreEntryHoldsADatabasePassword) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00004"_s, u"op-pass-4"_s);
    EXPECT_TRUE(g_server->store.values.isEmpty()) << "an earlier version's store entry stays";
    int files = 0;
    QDirIterator it(s_data->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        ++files;
        for (const QString& secret : {kAdminPassword, u"op-pass-4"_s, u"old-shared-pw"_s})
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
    addOperator(*a, u"00006"_s, u"op-pass-6"_s);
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
    auto op = login(u"00006"_s, u"op-pass-6"_s);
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
    QTest::keyClicks(ld::test::findRequired<QLineEdit>(form, u"Edit2"_s), u"op-pass-6"_s);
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

// The server ties each row of the operation log to the login writing it: an
// operator (their role's name lower-cases the code) and the administrator
// write under their own code alone, whatever the program's rows say; the
// check is the administrator's and no operator switches it off; an older
// set gets it from its upgrade.
TEST_F(ServerLogins, TheOperationLogTakesRowsOnlyUnderTheWritersOwnCode) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"Ab8"_s, u"op-pass-8"_s);
    auto op = login(u"Ab8"_s, u"op-pass-8"_s);
    ASSERT_TRUE(op);
    const auto rowsOf = [&a](const QString& code) {
        return a->scalar(u"SELECT COUNT(*) FROM sp_czrzb WHERE czybh = ?"_s, {code}).toInt();
    };
    const int ownBefore = rowsOf(u"Ab8"_s), adminBefore = rowsOf(u"00000"_s);
    writeLog(*op, {u"Ab8"_s, u"操作员Ab8"_s, {}}, u"登录系统"_s, u"pc-8"_s, u"10.0.0.8"_s);
    writeLog(*a, {u"00000"_s, u"系统管理员"_s, {}}, u"登录系统"_s, u"pc-0"_s, u"10.0.0.1"_s);
    EXPECT_EQ(rowsOf(u"Ab8"_s), ownBefore + 1);
    EXPECT_EQ(rowsOf(u"00000"_s), adminBefore + 1);

    struct Forged {
        const char* name;
        Connection* writer;
        QVariant czybh;
    };
    const Forged forged[] = {
        {"operator_as_administrator", op.get(), u"00000"_s},
        {"operator_as_another_operator", op.get(), u"00001"_s},
        {"operator_as_unknown_code", op.get(), u"zz9"_s},
        {"operator_under_no_code", op.get(), QVariant(QMetaType(QMetaType::QString))},
        {"operator_as_own_role_name", op.get(), u"stockwarden30618_ab8"_s},
        {"administrator_as_operator", a.get(), u"Ab8"_s},
    };
    const int total = a->scalar(u"SELECT COUNT(*) FROM sp_czrzb"_s).toInt();
    for (const Forged& f : forged) {
        try {
            f.writer->execute(u"INSERT INTO sp_czrzb (czybh, czyxm, nr) VALUES (?, '系统管理员', '登录系统')"_s,
                              {f.czybh});
            ADD_FAILURE() << f.name << ": the row was taken";
        } catch (const DbError& e) {
            EXPECT_EQ(ld::database::serverRefusal(e), u"操作日志只能记录本人的操作!"_s) << f.name;
        }
    }
    EXPECT_EQ(a->scalar(u"SELECT COUNT(*) FROM sp_czrzb"_s).toInt(), total);

    // The server names an operator's role as the program does.
    for (const QString& code : {u"Ab8"_s, u"00000"_s, u"XYZ12q"_s})
        EXPECT_EQ(a->scalar(u"SELECT "_s + ld::database::operatorRoleNameSql(u"CAST(? AS text)"_s,
                                                                             u"CAST(? AS text)"_s),
                            {kSet, code})
                      .toString(),
                  ld::database::operatorRoleName(kSet, code))
            << code.toStdString();

    EXPECT_EQ(a->scalar(u"SELECT pg_get_userbyid(proowner) FROM pg_proc WHERE proname = 'czrzb_login_check'"_s)
                  .toString(),
              u"stockwarden30618_00000"_s);
    for (const char* statement :
         {"ALTER TABLE sp_czrzb DISABLE TRIGGER czrzb_login_check", "DROP TRIGGER czrzb_login_check ON sp_czrzb",
          "CREATE OR REPLACE FUNCTION public.czrzb_login_check() RETURNS trigger LANGUAGE plpgsql "
          "AS $f$ BEGIN RETURN NEW; END $f$"})
        EXPECT_THROW(op->execute(QString::fromUtf8(statement)), DbError) << statement;

    // A set of the version before the check: its administrator's login
    // brings it back.
    a->execute(u"DROP TRIGGER czrzb_login_check ON sp_czrzb"_s);
    a->execute(u"DROP FUNCTION public.czrzb_login_check()"_s);
    a->execute(u"UPDATE sp_xtbb SET jgbb = 3, bbh = ?"_s, {ld::database::versionText(3)});
    // With a stock residue its version left, which the upgrade repairs under
    // the administrator's own role.
    a->execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
               "VALUES ('01', 'R', 2.7755575615628914e-17, 2.4e16, 0, 0, 10, 10)"_s);
    a->execute(u"INSERT INTO sp_spkclslsb (ckbh, djlx, djbh, cz, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
               "VALUES ('01', '采购进货', 'CJ9', '审核', 'R', 0, 10, 0, 10, 0, 7)"_s);
    EXPECT_FALSE(openAccountSetSchema(*op).ok()) << "an operator waits for the administrator";
    ASSERT_EQ(openAccountSetSchema(*a).message,
              schemaUpgradedMessage(3, ld::database::kSchemaVersion));
    EXPECT_EQ(a->scalar(u"SELECT kcsl || '|' || kcdj FROM sp_spkcb WHERE spbh = 'R'"_s).toString(), u"0|7"_s);
    EXPECT_THROW(op->execute(u"INSERT INTO sp_czrzb (czybh, czyxm, nr) VALUES ('00000', '系统管理员', '登录系统')"_s),
                 DbError);
    writeLog(*op, {u"Ab8"_s, u"操作员Ab8"_s, {}}, u"退出系统"_s, u"pc-8"_s, u"10.0.0.8"_s);
    EXPECT_EQ(rowsOf(u"Ab8"_s), ownBefore + 2);
}

// Anyone may hold every connection the list login may take, since it has no
// password: the PC then starts with the account set of its connection
// settings, and an operator logs in with their own password; the login
// lists the set's companies once it has read them.
// Shuts the list login out (CONNECTION LIMIT 0) for a test's length, so the
// catalog cannot be read before login, and lets it in again afterwards.
struct ListLoginShutOut {
    explicit ListLoginShutOut(std::unique_ptr<Connection> superuser) : su(std::move(superuser)) {
        limit = su->scalar(u"SELECT rolconnlimit FROM pg_roles WHERE rolname = ?"_s, {kListLogin}).toString();
        su->execute(u"ALTER ROLE "_s + kListLogin + u" CONNECTION LIMIT 0"_s);
    }
    ~ListLoginShutOut() { su->execute(u"ALTER ROLE "_s + kListLogin + u" CONNECTION LIMIT "_s + limit); }
    std::unique_ptr<Connection> su;
    QString limit;
};

TEST_F(ServerLogins, WithTheListLoginShutOutThePcStillStartsAndAnOperatorLogsIn) {
    auto a = admin();
    ASSERT_TRUE(a);
    addOperator(*a, u"00009"_s, u"op-pass-9"_s);
    const std::vector<Company> own = listCompanies(*a);
    ASSERT_FALSE(own.empty());
    bool fellBack = false;
    const auto readable = accountSetsBeforeLogin(where(), kSet, u"旧名字"_s, fellBack);
    EXPECT_FALSE(fellBack);
    ASSERT_EQ(readable.size(), 1u);
    EXPECT_EQ(readable[0].ztmc, u"共享账套"_s) << "the catalog's name while it can be read";

    const ListLoginShutOut shut(superuser());
    ASSERT_FALSE(canConnect(kListLogin, kListPassword, u"ledgerdesk_catalog"_s));

    const auto sets = accountSetsBeforeLogin(where(), kSet, u"共享账套"_s, fellBack);
    EXPECT_TRUE(fellBack);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].sjkmc, kSet);
    EXPECT_EQ(sets[0].ztmc, u"共享账套"_s);
    bool unnamed = false;
    EXPECT_EQ(accountSetsBeforeLogin(where(), kSet, {}, unnamed).at(0).ztmc, kSet) << "no name chosen yet";
    Tsp_ztxz_frm chooser(sets, u"共享账套"_s);
    auto* list = ld::test::findRequired<QListWidget>(&chooser, u"ListView1"_s);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentItem()->text(), u"共享账套"_s);
    EXPECT_EQ(chooser.chosen().sjkmc, kSet);

    bool companiesMissed = false;
    const std::vector<Company> before = companiesBeforeLogin(where(), kSet, companiesMissed);
    EXPECT_TRUE(companiesMissed);
    EXPECT_TRUE(before.empty());

    gSpUser = {};
    gSpGsxx = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(connector(chooser.chosen().sjkmc));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setCompanies(before);
    form->show();
    ld::test::findRequired<QLineEdit>(form, u"Edit1"_s)->setText(u"00009"_s);
    QTest::keyClicks(ld::test::findRequired<QLineEdit>(form, u"Edit2"_s), u"op-pass-9"_s);
    QTest::mouseClick(ld::test::findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(gSpUser.czybh, u"00009"_s);
    auto* box = ld::test::findRequired<QComboBox>(form, u"ComboBox1"_s);
    EXPECT_EQ(box->count(), int(own.size()));
    EXPECT_EQ(gSpGsxx.gsmc, own.front().info.gsmc);
    form->close();
    gSpUser = {};
}

// With the catalog unread and more than one company in the set, the login
// takes none silently: once the server has accepted the operator's password
// the login lists the set's companies, and the operator's choice is the one
// logged into.
TEST_F(ServerLogins, WithTheCatalogUnreadTheOperatorChoosesTheCompanyAfterThePasswordCheck) {
    auto a = admin();
    ASSERT_TRUE(a);
    if (!a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '00048'"_s)) addOperator(*a, u"00048"_s, u"op-pass-48"_s);
    const QString second = u"第二公司"_s;
    ASSERT_TRUE(saveCompany(*a, u"99"_s, {.gsmc = second}).ok());
    struct Remove {
        Connection& a;
        ~Remove() { a.execute(u"DELETE FROM sp_gsxxb WHERE gsbh = '99'"_s); }
    } remove{*a};
    const std::vector<Company> own = listCompanies(*a);
    ASSERT_EQ(own.size(), 2u);
    ASSERT_EQ(own.back().info.gsmc, second) << "the chosen company is not the first listed";

    const ListLoginShutOut shut(superuser());
    bool missed = false;
    const std::vector<Company> before = companiesBeforeLogin(where(), kSet, missed);
    ASSERT_TRUE(missed);

    gSpUser = {};
    gSpGsxx = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(connector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setCompanies(before);
    form->show();
    auto* code = ld::test::findRequired<QLineEdit>(form, u"Edit1"_s);
    auto* password = ld::test::findRequired<QLineEdit>(form, u"Edit2"_s);
    auto* box = ld::test::findRequired<QComboBox>(form, u"ComboBox1"_s);
    auto* ok = ld::test::findRequired<QPushButton>(form, u"BitBtn1"_s);
    code->setText(u"00048"_s);
    QTest::keyClicks(password, u"op-pass-48"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Not logged in yet: the set's companies are offered, the operator's
    // code and password stay as the server accepted them.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(u"|"_s).toStdString();
    ASSERT_EQ(box->count(), 2);
    EXPECT_TRUE(box->view()->isVisible()) << "the list is opened for the choice";
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(password->isEnabled());
    box->hidePopup();
    box->setCurrentIndex(box->findText(second));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(gSpUser.czybh, u"00048"_s);
    EXPECT_EQ(gSpGsxx.gsmc, second);
    form->close();
    gSpUser = {};
    gSpGsxx = {};
}

}  // namespace
