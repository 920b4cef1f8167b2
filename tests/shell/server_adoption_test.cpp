// A server set up as an earlier README said (each set's administrator with
// CREATEROLE and a member of the group owning the catalog, operators' roles
// unmarked and granted every table, the list login with a password), with
// two companies the earlier program filled, brought under the rules by the
// README's step run word for word: the attacks of server_attacks.h are then
// refused as on a server set up anew, and the program still logs in and
// works as administrator and as operator.
#include "database/schema.h"
#include "server_attacks.h"

using namespace server_test;

namespace {

const QString kAdoptSection = u"## A server set up by an earlier README"_s;
const QString kEarlierListPassword = u"ledgerdesk-list"_s;
const QString kStopped = u"00032"_s;

// The earlier README's statements, once per server and once per set, and
// its pg_hba.conf lines.
const QString kEarlierServer =
    uR"(CREATE ROLE ledgerdesk_catalog NOLOGIN;
CREATE ROLE ledgerdesk_admins NOLOGIN;
CREATE ROLE ledgerdesk_list LOGIN PASSWORD 'ledgerdesk-list' IN ROLE ledgerdesk_catalog;
CREATE DATABASE ledgerdesk_catalog OWNER ledgerdesk_admins;
REVOKE ALL ON DATABASE ledgerdesk_catalog FROM PUBLIC;
GRANT CONNECT ON DATABASE ledgerdesk_catalog TO ledgerdesk_catalog;
)"_s;
const QString kEarlierSet =
    uR"(CREATE ROLE stockwarden30618 NOLOGIN;
CREATE ROLE stockwarden30618_00000 LOGIN CREATEROLE PASSWORD 'change-me-00000' IN ROLE stockwarden30618, ledgerdesk_catalog, ledgerdesk_admins;
CREATE DATABASE stockwarden30618 OWNER stockwarden30618_00000;
REVOKE ALL ON DATABASE stockwarden30618 FROM PUBLIC;
GRANT CONNECT ON DATABASE stockwarden30618 TO stockwarden30618;
)"_s;
const QString kEarlierHba = u"local   samerole   all                    scram-sha-256\n"_s;

QString earlierSet(const QString& name, const QString& password) {
    return QString(kEarlierSet).replace(u"stockwarden30618"_s, name).replace(u"change-me-00000"_s, password);
}

// What the earlier program did as the set's administrator (a login holding
// CREATEROLE): the tables and seed rows, every table granted to the set's
// logins' role, an operator's role made by hand, the catalog's tables made
// and given to the administrators' group; and, as the review saw it done,
// rights beyond the set that CREATEROLE let the administrator take.
void fillEarlierSet(const QString& set, const QString& password, const QString& ztmc,
                    const QStringList& beyond) {
    auto c = Connection::open(asRole(ld::database::operatorRoleName(set, u"00000"_s), password, set));
    ld::database::initializeAccountSet(*c, {.administratorPassword = password});
    const QString group = set;
    for (const QString& sql :
         {u"UPDATE sp_czyb SET mm = ''"_s,
          u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "_s + group,
          u"GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO "_s + group,
          u"REVOKE ALL ON sp_czyb, sp_jsqxb, sp_xtqxb FROM "_s + group,
          u"GRANT SELECT ON sp_jsqxb, sp_xtqxb TO "_s + group,
          u"GRANT SELECT (id, czybh, czyxm, czyqx, jsbh, sfty, bz) ON sp_czyb TO "_s + group})
        c->execute(sql);
    for (const auto& [code, stopped] : {std::pair{kOperator, false}, std::pair{kStopped, true}}) {
        c->execute(u"CREATE ROLE "_s + ld::database::operatorRoleName(set, code) +
                   (stopped ? u" NOLOGIN"_s : u" LOGIN"_s) + u" PASSWORD '"_s +
                   ld::database::scramVerifier(kOperatorPassword) + u"' IN ROLE "_s + group);
        c->execute(
            u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty) VALUES (?, ?, '', '', '', ?)"_s,
            {code, u"操作员"_s + code, stopped ? u"Y"_s : u"N"_s});
    }
    for (const QString& sql : beyond) c->execute(sql);
    auto catalog = Connection::open(
        asRole(ld::database::operatorRoleName(set, u"00000"_s), password, u"ledgerdesk_catalog"_s));
    if (!catalog->tables().contains(u"qvz_sp_ztglb"_s)) {
        ld::database::createTables(*catalog, ld::database::catalogSchema());
        catalog->execute(
            u"CREATE TABLE qvz_sp_gslb (sjkmc varchar(50) NOT NULL, gsbh varchar(50) NOT NULL, gsmc "
            u"varchar(200), "
            u"PRIMARY KEY (sjkmc, gsbh))"_s);
        for (const QString& table : {u"qvz_sp_ztglb"_s, u"qvz_sp_gslb"_s}) {
            catalog->execute(u"GRANT SELECT ON "_s + table + u" TO ledgerdesk_catalog"_s);
            catalog->execute(u"ALTER TABLE "_s + table + u" OWNER TO ledgerdesk_admins"_s);
        }
    }
    catalog->execute(u"INSERT INTO qvz_sp_ztglb (sjkmc, ztmc, xtbs, bbh) VALUES (?, ?, ?, ?)"_s,
                     {set, ztmc, ld::database::kApplicationId, ld::database::kVersion});
    catalog->execute(u"INSERT INTO qvz_sp_gslb (sjkmc, gsbh, gsmc) VALUES (?, '01', ?)"_s, {set, ztmc});
}

// The earlier server with both companies, then the README's step; then
// 连接设置 of each company's first PC, as the administrator.
class AdoptedServer : public ServerSetUp {
public:
    void SetUp() override {
        if (ld::test::testBackend() != ld::db::Backend::Postgres) return;
        try {
            failure = runAsSuperuser(kEarlierServer + earlierSet(kSet, kAdminPassword) +
                                     earlierSet(kOther, kOtherPassword));
            if (!failure.isEmpty()) return;
            failure = writeHba({kEarlierHba}, &hbaBefore, kEarlierListPassword);
            if (!failure.isEmpty()) return;
            fillEarlierSet(kSet, kAdminPassword, u"共享账套"_s,
                           {u"GRANT pg_execute_server_program TO stockwarden30618_00000"_s,
                            u"GRANT otherco30618 TO stockwarden30618_00000"_s,
                            u"ALTER ROLE ledgerdesk_list CREATEDB"_s});
            fillEarlierSet(kOther, kOtherPassword, u"另一公司"_s, {});
            const QStringList step = readmeBlocks(u"sql"_s, kAdoptSection);
            if (step.size() != 2) {
                failure = u"the README's step is not two blocks of statements"_s;
                return;
            }
            failure = runAsSuperuser(step.first());
            for (const QString& set : {kSet, kOther})
                if (failure.isEmpty()) failure = runAsSuperuser(perSetBlock(set, {}, kAdoptSection));
            if (!failure.isEmpty()) return;
            failure = writeHba(readmeBlocks(QString()), &hbaBefore);
            if (!failure.isEmpty()) return;
            auto su = superuser();
            auto list = su->exec(
                u"SELECT rolpassword IS NULL, rolcreatedb, (SELECT string_agg(g.rolname, ',') FROM "
                u"pg_auth_members m "
                u"JOIN pg_roles g ON g.oid = m.roleid WHERE m.member = a.oid) FROM pg_authid a "
                u"WHERE rolname = 'ledgerdesk_list'"_s);
            if (list.next())
                listLoginAfterStep = {list.value(0).toBool(), list.value(1).toBool(),
                                      list.value(2).toString()};
        } catch (const DbError& e) {
            failure = e.message() + u" "_s + e.sql() + u" "_s + e.driverMessage();
            return;
        }
        data = std::make_unique<QTemporaryDir>();
        otherData = std::make_unique<QTemporaryDir>();
        Outcome o = connectionSettings(data->path(), kSet, u"共享账套"_s, kAdminPassword);
        if (o.ok()) o = connectionSettings(otherData->path(), kOther, u"另一公司"_s, kOtherPassword);
        if (!o.ok()) failure = o.message;
    }

    std::unique_ptr<QTemporaryDir> otherData;
    // The list login as the step left it (before the attacks give it a
    // password of its own choosing, which opens nothing).
    struct ListLogin {
        bool noPassword = false, createdb = true;
        QString memberOf;
    } listLoginAfterStep;
};

}  // namespace

namespace server_test {
ServerSetUp* const g_server =
    static_cast<ServerSetUp*>(::testing::AddGlobalTestEnvironment(new AdoptedServer));
}  // namespace server_test

namespace {

class ServerAdoption : public ServerLogins {
protected:
    static void TearDownTestSuite() {
        if (ld::test::testBackend() == ld::db::Backend::Postgres) resetListLogin();
    }
};

TEST_F(ServerAdoption, EveryAttackOfEachLoginIsRefusedAndBothSetsStayAsTheyWere) {
    expectEveryAttackRefused(where());
}

// What the step leaves: no server right and no former group, every role of
// both sets marked as its set's, the stopped operator out of the working
// operators, no table granted to the logins' role, the catalog the
// keeper's, and no password for the list login.
TEST_F(ServerAdoption, NoLoginKeepsWhatTheEarlierSetUpGaveIt) {
    auto su = superuser();
    EXPECT_FALSE(su->exists(u"SELECT 1 FROM pg_roles WHERE rolname = 'ledgerdesk_admins'"_s));
    EXPECT_EQ(
        su->scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'ledgerdesk_catalog'"_s)
            .toString(),
        u"ledgerdesk_keeper"_s);
    const auto& list = static_cast<AdoptedServer*>(g_server)->listLoginAfterStep;
    EXPECT_TRUE(list.noPassword);
    EXPECT_FALSE(list.createdb);
    EXPECT_EQ(list.memberOf, u"ledgerdesk_catalog"_s);
    for (const QString& set : {kSet, kOther}) {
        struct Expected {
            QString role, mark;
            bool login;
            QStringList groups;
        };
        const QString working = ld::database::workingRoleName(set);
        const Expected roles[] = {
            {set, u"logins"_s, false, {}},
            {working, u"working operators"_s, false, {}},
            {ld::database::operatorRoleName(set, u"00000"_s),
             u"operator 00000"_s,
             true,
             {u"ledgerdesk_catalog"_s, set}},
            {ld::database::operatorRoleName(set, kOperator),
             u"operator "_s + kOperator,
             true,
             {set, working}},
            {ld::database::operatorRoleName(set, kStopped), u"operator "_s + kStopped, false, {set}},
        };
        for (const Expected& e : roles) {
            auto q = su->exec(
                u"SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls, "
                u"rolcanlogin, "
                u"shobj_description(oid, 'pg_authid'), (SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) "
                u"FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid WHERE m.member = r.oid) "
                u"FROM pg_roles r WHERE rolname = ?"_s,
                {e.role});
            ASSERT_TRUE(q.next()) << e.role.toStdString();
            EXPECT_FALSE(q.value(0).toBool()) << e.role.toStdString();
            EXPECT_EQ(q.value(1).toBool(), e.login) << e.role.toStdString();
            EXPECT_EQ(q.value(2).toString(), u"ledgerdesk account set "_s + set + u": "_s + e.mark);
            EXPECT_EQ(q.value(3).toString(), e.groups.join(u","_s)) << e.role.toStdString();
        }
        auto c = Connection::open(superuserIn(set));
        // On a table or a sequence.
        const auto grantedTo = [&c](const QString& role) {
            return c->exists(u"SELECT 1 FROM pg_class c, aclexplode(c.relacl) a "
                             u"WHERE c.relnamespace = 'public'::regnamespace AND a.grantee = to_regrole(?)"_s,
                             {role});
        };
        EXPECT_FALSE(grantedTo(set)) << set.toStdString();
        EXPECT_TRUE(grantedTo(working)) << set.toStdString();
    }
}

// The administrator logs in and manages operators through the server's
// functions; the operators log in with their passwords and work; a stopped
// operator does not log in, and one stopped now loses their open session.
TEST_F(ServerAdoption, TheProgramLogsInAndWorksAsAdministratorAndOperator) {
    auto a = admin();
    ASSERT_TRUE(a);
    auto op = login(kOperator, kOperatorPassword);
    ASSERT_TRUE(op);
    EXPECT_NO_THROW(
        writeLog(*op, {kOperator, u"操作员"_s + kOperator, {}}, u"登录系统"_s, u"pc"_s, u"127.0.0.1"_s));
    EXPECT_NO_THROW(op->execute(u"UPDATE sp_szb SET sz = sz WHERE gjz = 'spbh'"_s));
    EXPECT_FALSE(canConnect(ld::database::operatorRoleName(kSet, kStopped), kOperatorPassword, kSet));
    addOperator(*a, u"00033"_s, u"op-pass-33"_s);
    auto added = login(u"00033"_s, u"op-pass-33"_s);
    ASSERT_TRUE(added);
    EXPECT_NO_THROW(added->exec(u"SELECT 1 FROM sp_spb"_s));
    const Outcome stopped = saveOperator(*a, {u"00033"_s, u"操作员00033"_s, {}, {}, u"Y"_s, {}}, false);
    EXPECT_TRUE(stopped.ok()) << stopped.message.toStdString();
    EXPECT_THROW(added->exec(u"SELECT 1 FROM sp_spb"_s), DbError);
}

// Adopting a set whose logins' role another set has marked as one of its
// operators' (an earlier set named after another set's operator) is refused
// with the message, and nothing of any set changes.
TEST_F(ServerAdoption, ARoleAnotherSetMarkedIsRefused) {
    auto a = admin();
    ASSERT_TRUE(a);
    const QString taken = kSet + u"_2024"_s;
    addOperator(*a, u"2024"_s, u"op-pass-2024"_s);
    // The earlier set-up took the existing role as the new set's (its
    // administrators' group is gone by now).
    QStringList statements =
        statementsOf(earlierSet(taken, u"taken-admin-pw"_s).replace(u", ledgerdesk_admins"_s, QString()));
    statements.removeFirst();
    ASSERT_EQ(runAsSuperuser(statements.join(u";\n"_s) + u";\n"_s), QString());
    {
        auto c = Connection::open(asRole(taken + u"_00000"_s, u"taken-admin-pw"_s, taken));
        ld::database::initializeAccountSet(*c, {.administratorPassword = u"taken-admin-pw"_s});
    }
    const QStringList before = everything();
    const QString failure = runAsSuperuser(perSetBlock(taken, {}, kAdoptSection));
    EXPECT_TRUE(failure.contains(u"数据库服务器上已有登录名 "_s + taken + u",它不属于此账套,不能使用!"_s))
        << failure.toStdString();
    EXPECT_EQ(everything(), before);
}

}  // namespace
