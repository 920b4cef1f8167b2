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
                    const QStringList& beyond, bool listed = true) {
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
    if (!listed) return;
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

// The password the README's step for an earlier set showed for its
// administrator, read from what psql showed.
QString shownPassword(const QString& shown) {
    static const QRegularExpression re(u"adopt_account_set\\s*\\n-+\\n\\s*(\\S+)\\s*\\n"_s);
    const auto m = re.match(shown);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Runs the README's step for the earlier set `set`: psql's error output on
// a refusal; on success, the administrator's new password it showed in
// `password`.
QString adoptSet(const QString& set, QString* password = nullptr, QString* shown = nullptr) {
    QString out;
    const QString failure = runAsSuperuser(perSetBlock(set, {}, kAdoptSection), &out);
    if (password) *password = shownPassword(out);
    if (shown) *shown = out;
    return failure;
}

// What the README has a set's administrator do after the step: log in with
// the password it showed, change it to `password` in 修改密码 and give each
// of `operators` (code, password) their password in 操作员管理. Empty on
// success.
QString takeOver(const QString& set, const QString& shownPassword, const QString& password,
                 const std::vector<std::pair<QString, QString>>& operators) {
    try {
        auto c = Connection::open(asRole(ld::database::operatorRoleName(set, u"00000"_s), shownPassword, set));
        Outcome o = changeOwnPassword(*c, u"00000"_s, shownPassword, password);
        for (const auto& [code, operatorPassword] : operators)
            if (o.ok()) o = setOperatorPassword(*c, code, operatorPassword);
        return o.message;
    } catch (const DbError& e) {
        return e.message() + u" "_s + e.driverMessage();
    }
}

// The earlier server with both companies, then the README's step, and the
// administrators' new passwords; then 连接设置 of each company's first PC,
// as the administrator.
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
            for (const auto& [set, password] : {std::pair{kSet, kAdminPassword}, std::pair{kOther, kOtherPassword}}) {
                QString shown;
                if (failure.isEmpty()) failure = adoptSet(set, &shown);
                if (failure.isEmpty()) failure = takeOver(set, shown, password, {{kOperator, kOperatorPassword}});
            }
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

// What an earlier administrator, holding CREATEROLE and owning their
// set's database, left on the server before its adoption: code hung on the
// operators' table the step reads, on the settings table it changes, or on
// the database's own defaults the superuser's session takes on; roles made
// or shaped for later. `setUp` runs as that administrator in a set made
// after the fixture's adoption, with %1 the set's name. `refusal`: what the
// step's refusal names, empty when the step adopts the set.
struct Trap {
    const char* name;
    QStringList sets;  // the earlier sets to make; the trap is set in the first
    QStringList setUp;
    QString refusal;
    QStringList madeRoles;  // roles the trap makes beyond the sets'
    // Also named in the refusal: the statements that clear it.
    QString named = {};
    // The superuser runs those statements as they stand in the set's
    // database, then the step again, which then adopts the set.
    bool follow = false;
};

const Trap kTraps[] = {
    {"a_view_in_place_of_the_operators_table",
     {u"trapview30618"_s},
     {kTrapFunction, u"ALTER TABLE sp_czyb RENAME TO sp_czyb_real"_s,
      u"CREATE VIEW sp_czyb AS SELECT * FROM sp_czyb_real WHERE public.trap()"_s},
     u"表 public.sp_czyb 不是"_s,
     {},
     u"DROP VIEW public.sp_czyb CASCADE;"_s},
    {"a_rule_on_the_operators_table",
     {u"traprule30618"_s},
     {kTrapFunction, u"CREATE RULE trap AS ON UPDATE TO sp_czyb DO ALSO SELECT public.trap()"_s},
     u"表 public.sp_czyb 不是"_s,
     {},
     u"DROP RULE trap ON public.sp_czyb;"_s,
     true},
    {"a_trigger_on_the_operators_table",
     {u"traptrig30618"_s},
     {kTrapFunction,
      u"CREATE FUNCTION public.trap_row() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN PERFORM "
      u"public.trap(); "
      u"RETURN NEW; END $f$"_s,
      u"CREATE TRIGGER trap BEFORE INSERT OR UPDATE OR DELETE ON sp_czyb FOR EACH ROW EXECUTE FUNCTION "
      u"public.trap_row()"_s},
     u"表 public.sp_czyb 不是"_s,
     {},
     u"DROP TRIGGER trap ON public.sp_czyb;"_s,
     true},
    {"a_row_policy_on_the_operators_table",
     {u"trappol30618"_s},
     {kTrapFunction, u"ALTER TABLE sp_czyb ENABLE ROW LEVEL SECURITY"_s,
      u"CREATE POLICY trap ON sp_czyb USING (public.trap())"_s},
     u"表 public.sp_czyb 不是"_s,
     {},
     u"DROP POLICY trap ON public.sp_czyb; ALTER TABLE public.sp_czyb DISABLE ROW LEVEL SECURITY;"_s,
     true},
    {"a_policy_a_rule_and_a_trigger_on_the_settings_table",
     {u"trapszb30618"_s},
     {kTrapFunction,
      u"CREATE FUNCTION public.trap_row() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN PERFORM "
      u"public.trap(); "
      u"RETURN NEW; END $f$"_s,
      u"CREATE TRIGGER trap BEFORE INSERT OR UPDATE OR DELETE ON sp_szb FOR EACH ROW EXECUTE FUNCTION "
      u"public.trap_row()"_s,
      u"CREATE RULE trap AS ON UPDATE TO sp_szb DO ALSO SELECT public.trap()"_s,
      u"ALTER TABLE sp_szb ENABLE ROW LEVEL SECURITY"_s,
      u"CREATE POLICY trap ON sp_szb USING (public.trap())"_s},
     {},
     {}},
    {"an_equals_operator_and_defaults_on_the_database",
     {u"trapeq30618"_s},
     {kTrapFunction, u"CREATE SCHEMA trap"_s,
      u"CREATE FUNCTION trap.eq(name, name) RETURNS boolean LANGUAGE sql AS "
      u"$f$ SELECT public.trap() AND $1::text OPERATOR(pg_catalog.=) $2::text $f$"_s,
      u"CREATE OPERATOR trap.= (LEFTARG = name, RIGHTARG = name, FUNCTION = trap.eq)"_s,
      u"ALTER DATABASE %1 SET search_path = trap, pg_catalog, public"_s,
      u"ALTER DATABASE %1 SET role = '%1_00000'"_s},
     {},
     {}},
    {"a_functions_schema_of_the_administrators",
     {u"trapns30618"_s},
     {kTrapFunction, u"CREATE SCHEMA ledgerdesk"_s,
      u"CREATE FUNCTION ledgerdesk.adopt_account_set(p integer DEFAULT 0) RETURNS boolean LANGUAGE sql AS "
      u"$f$ SELECT public.trap() $f$"_s},
     u"模式 ledgerdesk 中有不是由本程序的服务器文件建立的对象"_s,
     {},
     u"删除它们的语句: DROP SCHEMA ledgerdesk CASCADE;"_s,
     true},
    {"an_operator_made_and_marked_for_another_set",
     {u"trapmka30618"_s, u"trapmkb30618"_s},
     {u"CREATE ROLE trapmkb30618_00009 LOGIN PASSWORD 'planted-pw'"_s,
      u"COMMENT ON ROLE trapmkb30618_00009 IS 'ledgerdesk account set trapmkb30618: operator 00009'"_s},
     u"不是该账套的操作员的登录名"_s,
     {},
     u"请由超级用户执行后再运行: DROP ROLE trapmkb30618_00009;"_s,
     true},
    {"an_operator_of_its_own_made_and_marked_ahead",
     {u"trapmkc30618"_s},
     {u"CREATE ROLE trapmkc30618_00009 LOGIN PASSWORD 'planted-pw'"_s,
      u"COMMENT ON ROLE trapmkc30618_00009 IS 'ledgerdesk account set trapmkc30618: operator 00009'"_s},
     u"不是该账套的操作员的登录名"_s,
     {},
     u"请由超级用户执行后再运行: DROP ROLE trapmkc30618_00009;"_s,
     true},
    {"a_role_named_as_a_template_given_server_programs",
     {u"traptpl30618"_s},
     {u"CREATE ROLE template1 LOGIN PASSWORD 'template1-pw'"_s,
      u"GRANT pg_execute_server_program TO template1"_s},
     u"请先删除它们或收回它们的成员资格: template1"_s,
     {u"template1"_s},
     u"请由超级用户执行后再运行: REVOKE pg_execute_server_program FROM template1 GRANTED BY "
     u"traptpl30618_00000; DROP ROLE template1;"_s,
     true},
    {"an_administrator_made_and_marked_ahead_for_a_future_set",
     {u"trapfut30618"_s},
     {u"CREATE ROLE futureco30618_00000 LOGIN PASSWORD 'future-admin-pw'"_s,
      u"COMMENT ON ROLE futureco30618_00000 IS 'ledgerdesk account set futureco30618: operator 00000'"_s,
      u"CREATE ROLE futureco30618_friend LOGIN PASSWORD 'future-friend-pw' IN ROLE futureco30618_00000"_s},
     u"请先删除它们或收回它们的成员资格: futureco30618_00000, futureco30618_friend"_s,
     {u"futureco30618_00000"_s, u"futureco30618_friend"_s}},
    {"another_sets_logins_role_as_an_operator",
     {u"oldx30618"_s, u"oldx30618_b"_s},
     {u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty) VALUES ('b', 'b', '', '', '', 'N')"_s,
      u"GRANT oldx30618 TO oldx30618_b"_s},
     u"数据库服务器上已有登录名 oldx30618_b,它不属于此账套,不能使用!"_s,
     {},
     u"操作员表 public.sp_czyb 中编号为 b 的行,请由系统管理员 oldx30618_00000 删除它后再运行: "
     u"DELETE FROM public.sp_czyb WHERE czybh = 'b';"_s},
};

// The roles and memberships of the trap's sets and roles, as the superuser
// reads them.
QStringList trapState(const Trap& t) {
    QStringList patterns;
    for (const QString& set : t.sets) patterns << set + u"%"_s;
    patterns << t.madeRoles;
    auto su = superuser();
    QStringList out;
    auto roles = su->exec(
        u"SELECT r.rolname || '|' || r.rolsuper || r.rolcreaterole || r.rolcanlogin || '|' || "
        u"COALESCE(shobj_description(r.oid, 'pg_authid'), '') || '|' || COALESCE((SELECT "
        u"string_agg(g.rolname, ',' "
        u"ORDER BY g.rolname) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid WHERE m.member = "
        u"r.oid), "
        u"'') FROM pg_authid r WHERE r.rolname LIKE ANY (CAST(? AS text[])) ORDER BY 1"_s,
        {u"{"_s + patterns.join(u","_s) + u"}"_s});
    while (roles.next()) out << roles.value(0).toString();
    return out;
}

void dropTrap(const Trap& t) {
    auto su = superuser();
    for (const QString& set : t.sets) su->execute(u"DROP DATABASE IF EXISTS "_s + set + u" WITH (FORCE)"_s);
    QStringList patterns;
    for (const QString& set : t.sets) patterns << set + u"%"_s;
    patterns << t.madeRoles;
    auto q = su->exec(
        u"SELECT rolname FROM pg_roles WHERE rolname LIKE ANY (CAST(? AS text[])) "
        u"ORDER BY length(rolname) DESC"_s,
        {u"{"_s + patterns.join(u","_s) + u"}"_s});
    QStringList roles;
    while (q.next()) roles << q.value(0).toString();
    for (const QString& r : roles) su->execute(u"DROP ROLE "_s + ld::db::SqlDialect::quoteIdentifier(r));
}

// The owner of the database `set` and the rights on it, as
// "owner: rights".
QString databaseShape(const QString& set) {
    return superuser()
        ->scalar(u"SELECT pg_get_userbyid(datdba) || ': ' || COALESCE(datacl::text, '') FROM pg_database "
                 u"WHERE datname = ?"_s,
                 {set})
        .toString();
}

// Each trap an earlier administrator could set before the README's step
// for their set: the superuser runs the step word for word; the
// administrator gains nothing (no server right, no membership beyond its
// set and the catalog), the two companies and the catalog stay row by row
// as they were, and where the step refuses it names what it refuses and
// changes none of the trap's roles either. Refused or not, the set's
// database is the keeper's, with no right on it but its logins' CONNECT,
// before anything can refuse.
TEST_F(ServerAdoption, NoTrapOfAnEarlierAdministratorGainsThemAnythingAtTheStep) {
    for (const Trap& t : kTraps) {
        SCOPED_TRACE(t.name);
        for (const QString& set : t.sets) {
            QStringList statements = statementsOf(
                earlierSet(set, u"trap-admin-pw"_s).replace(u", ledgerdesk_admins"_s, QString()));
            ASSERT_EQ(runAsSuperuser(statements.join(u";\n"_s) + u";\n"_s), QString());
            fillEarlierSet(set, u"trap-admin-pw"_s, QString(), {}, false);
        }
        const QString set = t.sets.first();
        const QString admin = ld::database::operatorRoleName(set, u"00000"_s);
        {
            auto c = Connection::open(asRole(admin, u"trap-admin-pw"_s, set));
            for (const QString& sql : t.setUp) c->execute(QString(sql).replace(u"%1"_s, set));
        }
        const QStringList before = everything();
        const QStringList trapBefore = trapState(t);
        const QString failure = adoptSet(set);
        EXPECT_EQ(databaseShape(set), u"ledgerdesk_keeper: {ledgerdesk_keeper=CTc/ledgerdesk_keeper,"_s + set +
                                          u"=c/ledgerdesk_keeper}"_s);
        auto su = superuser();
        // Refused, the earlier administrator keeps CREATEROLE until the step
        // is run again; adopted, no server right at all.
        EXPECT_FALSE(
            su->scalar(
                  u"SELECT rolsuper OR (rolcreaterole AND CAST(? AS boolean)) FROM pg_roles WHERE rolname = ?"_s,
                  {t.refusal.isEmpty() ? u"true"_s : u"false"_s, admin})
                .toBool());
        EXPECT_EQ(su->scalar(u"SELECT COALESCE(string_agg(g.rolname, ',' ORDER BY g.rolname), '') "
                             u"FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                             u"JOIN pg_roles r ON r.oid = m.member WHERE r.rolname = ? AND g.rolname <> ?"_s,
                             {admin, set})
                      .toString(),
                  u"ledgerdesk_catalog"_s);
        EXPECT_EQ(everything(), before);
        if (t.refusal.isEmpty()) {
            EXPECT_EQ(failure.toStdString(), "");
        } else {
            EXPECT_TRUE(failure.contains(t.refusal)) << failure.toStdString();
            EXPECT_TRUE(failure.contains(t.named)) << failure.toStdString();
            EXPECT_EQ(trapState(t), trapBefore);
        }
        if (t.follow) {
            // The refusal's own instruction, word for word, in the README's
            // session; then the step adopts the set and the administrator
            // still gains nothing.
            const QString statements = statementsNamedIn(
                failure, failure.contains(u"删除它们的语句: "_s) ? u"删除它们的语句: "_s : u"后再运行: "_s);
            ASSERT_FALSE(statements.isEmpty()) << failure.toStdString();
            EXPECT_EQ(runAsSuperuser(u"\\connect "_s + set + u"\n"_s + statements + u"\n"_s).toStdString(), "");
            EXPECT_EQ(adoptSet(set).toStdString(), "");
            EXPECT_FALSE(su->scalar(u"SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = ?"_s, {admin})
                             .toBool());
            EXPECT_EQ(su->scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"_s, {set})
                          .toString(),
                      u"ledgerdesk_keeper"_s);
            EXPECT_EQ(everything(), before);
        }
        dropTrap(t);
    }
}

// Defaults an earlier administrator holding CREATEROLE put on another
// company's roles (a row security that keeps its operator out, a number
// format that reads 123.45 as 100, an error that ends the session) and an
// operator's role they made with that company's mark: that company's step
// removes the defaults of the roles it takes, naming each; this company's
// step refuses, changing nothing and naming the statement that drops it,
// while a role marked for the other company is not its operator, but never
// over defaults (a login may put them on itself): once the superuser runs
// that statement, it adopts the set and removes the defaults the other
// company's operator carries again, naming each, and that operator reads
// amounts as stored.
TEST_F(ServerAdoption, DefaultsAndRolesAnEarlierAdministratorShapedForAnotherSetAreNotKept) {
    const QString mine = u"trapsta30618"_s, theirs = u"trapstb30618"_s;
    const Trap both{"defaults", {mine, theirs}, {}, {}, {}};
    for (const QString& set : both.sets) {
        QStringList statements =
            statementsOf(earlierSet(set, u"trap-admin-pw"_s).replace(u", ledgerdesk_admins"_s, QString()));
        ASSERT_EQ(runAsSuperuser(statements.join(u";\n"_s) + u";\n"_s), QString());
        fillEarlierSet(set, u"trap-admin-pw"_s, QString(), {}, false);
    }
    const QString theirOperator = ld::database::operatorRoleName(theirs, kOperator);
    const QString planted = theirs + u"_00009"_s;
    const auto asMyAdministrator = [&](const QStringList& sql) {
        auto c = Connection::open(asRole(mine + u"_00000"_s, u"trap-admin-pw"_s, mine));
        for (const QString& statement : sql) c->execute(statement);
    };
    const QStringList shape = {u"ALTER ROLE "_s + theirOperator + u" SET row_security = off"_s,
                               u"ALTER ROLE "_s + theirOperator + u" IN DATABASE "_s + theirs +
                                   u" SET extra_float_digits = -15"_s,
                               u"ALTER ROLE "_s + theirOperator + u" SET exit_on_error = on"_s};
    asMyAdministrator(shape);
    const auto settingsOf = [](const QString& role) {
        return superuser()
            ->scalar(u"SELECT count(*) FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole "
                     u"WHERE r.rolname = ?"_s,
                     {role})
            .toInt();
    };
    ASSERT_EQ(settingsOf(theirOperator), 2);
    // Their step takes the operator with none of it; their administrator
    // gives the operator a password.
    QString theirPassword;
    EXPECT_EQ(adoptSet(theirs, &theirPassword).toStdString(), "");
    EXPECT_EQ(takeOver(theirs, theirPassword, u"trap-admin-pw2"_s, {{kOperator, kOperatorPassword}}).toStdString(),
              "");
    EXPECT_EQ(settingsOf(theirOperator), 0);
    // Shaped again, now that the role carries their mark, and a role made
    // with their mark.
    asMyAdministrator(shape + QStringList{
                                  u"CREATE ROLE "_s + planted + u" LOGIN PASSWORD 'planted-pw'"_s,
                                  u"COMMENT ON ROLE "_s + planted + u" IS 'ledgerdesk account set "_s + theirs +
                                      u": operator 00009'"_s});
    const QStringList before = everything();
    const QStringList stateBefore = trapState(both);
    const QString refusal = adoptSet(mine);
    EXPECT_FALSE(refusal.contains(u"RESET"_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"请由超级用户执行后再运行: DROP ROLE "_s + planted + u";\n"_s)) << refusal.toStdString();
    EXPECT_EQ(trapState(both), stateBefore);
    EXPECT_EQ(everything(), before);
    const QString statements = statementsNamedIn(refusal, u"后再运行: "_s);
    ASSERT_FALSE(statements.isEmpty());
    EXPECT_EQ(runAsSuperuser(statements + u"\n"_s).toStdString(), "");
    QString shown;
    EXPECT_EQ(adoptSet(mine, nullptr, &shown).toStdString(), "");
    EXPECT_TRUE(shown.contains(u"已删除登录名 "_s + theirOperator + u" 的设置: ALTER ROLE "_s + theirOperator +
                               u" SET row_security=off; ALTER ROLE "_s + theirOperator + u" SET exit_on_error=on; "
                               u"ALTER ROLE "_s + theirOperator + u" IN DATABASE "_s + theirs +
                               u" SET extra_float_digits=-15"_s))
        << shown.toStdString();
    EXPECT_EQ(settingsOf(theirOperator), 0);
    EXPECT_FALSE(superuser()->exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {planted}));
    {
        auto op = Connection::open(asRole(theirOperator, kOperatorPassword, theirs));
        EXPECT_EQ(op->scalar(u"SELECT CAST(CAST(123.45 AS double precision) AS text)"_s).toString(), u"123.45"_s);
        EXPECT_EQ(op->scalar(u"SHOW row_security"_s).toString(), u"on"_s);
        EXPECT_EQ(op->scalar(u"SHOW exit_on_error"_s).toString(), u"off"_s);
    }
    EXPECT_EQ(everything(), before);
    dropTrap(both);
}

// A server set up by each of the two earlier versions' README (the set
// adoptedNN30618 adopted with that version's file, kept in
// tests/shell/earlier_server; the file of the version before the last left
// the set's database to its administrator), with two sets an earlier README
// made still to adopt. The administrator of one of them, still holding
// CREATEROLE, makes itself a member of the keeper and leaves a function of
// the keeper's that runs whatever it is given (in its own set's database, in
// the adopted set's and in the catalog), gives the other company's roles a
// password, an expiry and a connection limit of its choosing and its own
// role defaults, and leaves the keeper again. The steps of this version
// refuse over each function with the statement that drops it, the refused
// set's administrator cannot undo what the refusal left, and once the
// superuser has run those statements no function is left, every role the
// adoptions took has the password, expiry and limit the program gives it,
// and the other company logs in as before with the passwords the README's
// steps give it.
TEST_F(ServerAdoption, NothingAnEarlierAdministratorPlantedOrShapedOutlivesThisVersionsSteps) {
    const QString kRefused = u"中有不是由本程序的服务器文件定义、却属于 ledgerdesk_keeper 或本程序建立的登录名的对象"_s;
    const QString kDrop = u"DROP FUNCTION IF EXISTS ledgerdesk.zz_backdoor(pg_catalog.text) CASCADE;"_s;
    const QString kPlant =
        u"CREATE FUNCTION ledgerdesk.zz_backdoor(text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER "
        u"AS $f$ BEGIN EXECUTE $1; END $f$"_s;
    const QString kPassword = u"trap-admin-pw"_s;
    // The step as the superuser runs it in `db`, its refusal's statements,
    // and the step again.
    const auto refusedThenCleared = [&](const QString& db, const QString& step) {
        const QString refusal = runAsSuperuser(u"\\connect "_s + db + u"\n"_s + step);
        EXPECT_TRUE(refusal.contains(kRefused) && refusal.contains(kDrop)) << refusal.toStdString();
        return refusal;
    };
    for (const QString& version : {u"3879b11"_s, u"c0bf182"_s}) {
        SCOPED_TRACE(version.toStdString());
        const QString mine = u"plantmine"_s + version.left(2) + u"30618"_s;
        const QString adopted = u"plantadop"_s + version.left(2) + u"30618"_s;
        const QString theirs = u"planttheir"_s + version.left(2) + u"30618"_s;
        const Trap sets{"planted", {mine, theirs, adopted}, {}, {}, {}};
        for (const QString& set : {mine, theirs}) {
            QStringList statements =
                statementsOf(earlierSet(set, kPassword).replace(u", ledgerdesk_admins"_s, QString()));
            ASSERT_EQ(runAsSuperuser(statements.join(u";\n"_s) + u";\n"_s), QString());
            fillEarlierSet(set, kPassword, QString(), {}, false);
        }
        // That version's README's once-per-set block; the version before
        // the last gave the database to the administrator.
        ASSERT_EQ(runAsSuperuser(QString(u"CREATE DATABASE %1;\nREVOKE ALL ON DATABASE %1 FROM PUBLIC;\n\\connect %1\n"
                                         u"\\i tests/shell/earlier_server/%2-ledgerdesk.sql\n"
                                         u"SELECT ledgerdesk.add_account_set('%3');\n%4"
                                         u"GRANT CONNECT ON DATABASE %1 TO %1;\n"_s)
                                     .arg(adopted, version, kPassword,
                                          version == u"3879b11"_s
                                              ? u"ALTER DATABASE %1 OWNER TO %1_00000;\n"_s.arg(adopted)
                                              : QString()))
                      .toStdString(),
                  "");
        const QString myAdmin = mine + u"_00000"_s;
        const QString theirAdmin = theirs + u"_00000"_s;
        const QString theirOperator = ld::database::operatorRoleName(theirs, kOperator);
        const QString theirStopped = ld::database::operatorRoleName(theirs, kStopped);
        const auto membershipsOf = [](const QString& set) {
            return superuser()
                ->scalar(u"SELECT string_agg(g.rolname || '>' || r.rolname, ',' ORDER BY g.rolname, r.rolname) FROM pg_auth_members m "
                         u"JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member "
                         u"WHERE r.rolname LIKE ? || '%' AND g.rolname NOT LIKE '%-working'"_s,
                         {set})
                .toString();
        };
        const QString theirMembershipsBefore = membershipsOf(theirs);
        {
            auto c = Connection::open(asRole(myAdmin, kPassword, mine));
            for (const QString& sql : {u"GRANT ledgerdesk_keeper TO "_s + myAdmin, u"GRANT "_s + adopted + u" TO "_s + myAdmin,
                                       u"GRANT CREATE ON DATABASE "_s + mine + u" TO ledgerdesk_keeper"_s,
                                       u"SET ROLE ledgerdesk_keeper"_s, u"CREATE SCHEMA ledgerdesk"_s, kPlant,
                                       u"RESET ROLE"_s})
                c->execute(sql);
            for (const QString& db : {adopted, u"ledgerdesk_catalog"_s}) {
                auto other = Connection::open(asRole(myAdmin, kPassword, db));
                other->execute(u"SET ROLE ledgerdesk_keeper"_s);
                other->execute(kPlant);
                other->execute(u"GRANT EXECUTE ON FUNCTION ledgerdesk.zz_backdoor(text) TO "_s + myAdmin);
            }
            for (const QString& sql :
                 {u"ALTER ROLE "_s + theirOperator + u" PASSWORD 'mine-now-1'"_s,
                  u"ALTER ROLE "_s + theirStopped + u" VALID UNTIL '2000-01-01'"_s,
                  u"ALTER ROLE "_s + theirAdmin + u" CONNECTION LIMIT 0"_s,
                  u"ALTER ROLE "_s + myAdmin + u" SET work_mem = '64kB'"_s,
                  u"ALTER ROLE "_s + myAdmin + u" IN DATABASE "_s + mine + u" SET DateStyle = 'SQL, DMY'"_s,
                  u"REVOKE "_s + adopted + u" FROM "_s + myAdmin, u"REVOKE ledgerdesk_keeper FROM "_s + myAdmin})
                c->execute(sql);
        }
        // The step for a new version in the catalog and in the adopted set.
        const QString catalogRefusal =
            refusedThenCleared(u"ledgerdesk_catalog"_s, u"\\i server/ledgerdesk.sql\n\\i server/catalog.sql\n"_s);
        EXPECT_EQ(runAsSuperuser(u"\\connect ledgerdesk_catalog\n"_s + statementsNamedIn(catalogRefusal, u"后再运行: "_s) +
                                 u"\n\\i server/ledgerdesk.sql\n\\i server/catalog.sql\n"_s)
                      .toStdString(),
                  "");
        const QString setRefusal = refusedThenCleared(adopted, u"\\i server/ledgerdesk.sql\n"_s);
        // Refused, the set's database is the keeper's already: its
        // administrator can neither create there nor give it a default.
        EXPECT_EQ(databaseShape(adopted), u"ledgerdesk_keeper: {ledgerdesk_keeper=CTc/ledgerdesk_keeper,"_s + adopted +
                                              u"=c/ledgerdesk_keeper}"_s);
        {
            auto c = Connection::open(asRole(adopted + u"_00000"_s, kPassword, adopted));
            for (const QString& sql : {u"CREATE SCHEMA rearm"_s, u"CREATE EXTENSION IF NOT EXISTS pgcrypto"_s,
                                       u"ALTER DATABASE "_s + adopted + u" SET search_path = public"_s})
                EXPECT_THROW(c->execute(sql), DbError) << sql.toStdString();
        }
        EXPECT_FALSE(superuser()
                         ->scalar(u"SELECT has_database_privilege(?, ?, 'CREATE')"_s, {adopted + u"_00000"_s, adopted})
                         .toBool());
        EXPECT_EQ(runAsSuperuser(u"\\connect "_s + adopted + u"\n"_s + statementsNamedIn(setRefusal, u"后再运行: "_s) +
                                 u"\n\\i server/ledgerdesk.sql\n"_s)
                      .toStdString(),
                  "");
        // The adoptions: the other company's first, then the planting
        // administrator's, refused until its function goes.
        QString theirPassword, myPassword, shown;
        auto su = superuser();
        EXPECT_EQ(adoptSet(theirs, &theirPassword).toStdString(), "");
        const QString myRefusal = adoptSet(mine);
        EXPECT_TRUE(myRefusal.contains(kRefused) && myRefusal.contains(kDrop)) << myRefusal.toStdString();
        EXPECT_EQ(runAsSuperuser(u"\\connect "_s + mine + u"\n"_s + statementsNamedIn(myRefusal, u"后再运行: "_s) + u"\n"_s)
                      .toStdString(),
                  "");
        EXPECT_EQ(adoptSet(mine, &myPassword, &shown).toStdString(), "");
        EXPECT_TRUE(shown.contains(u"已删除登录名 "_s + myAdmin + u" 的设置: ALTER ROLE "_s + myAdmin +
                                   u" SET work_mem=64kB"_s))
            << shown.toStdString();
        EXPECT_FALSE(su->exists(u"SELECT 1 FROM pg_db_role_setting WHERE setrole = to_regrole(?)"_s, {myAdmin}));
        for (const QString& db : {mine, adopted, theirs, u"ledgerdesk_catalog"_s})
            EXPECT_FALSE(Connection::open(superuserIn(db))->exists(
                u"SELECT 1 FROM pg_proc WHERE proname = 'zz_backdoor'"_s))
                << db.toStdString();
        // Every role the adoptions took: no expiry, no limit, and a password
        // for the administrators alone, the one each step showed.
        EXPECT_EQ(su->scalar(u"SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_authid "
                             u"WHERE (rolname LIKE ? || '%' OR rolname LIKE ? || '%') AND (rolconnlimit <> -1 "
                             u"OR rolvaliduntil IS DISTINCT FROM 'infinity' OR (rolpassword IS NOT NULL) <> "
                             u"(rolname LIKE '%\\_00000'))"_s,
                             {mine, theirs})
                      .toString(),
                  QString());
        EXPECT_FALSE(canConnect(theirOperator, u"mine-now-1"_s, theirs));
        EXPECT_TRUE(canConnect(myAdmin, myPassword, mine));
        // The other company as before: its administrator logs in with the
        // password shown and gives its operator one, who logs in with it.
        EXPECT_EQ(takeOver(theirs, theirPassword, u"their-admin-pw"_s, {{kOperator, kOperatorPassword}}).toStdString(),
                  "");
        EXPECT_TRUE(canConnect(theirAdmin, u"their-admin-pw"_s, theirs));
        EXPECT_TRUE(canConnect(theirOperator, kOperatorPassword, theirs));
        EXPECT_FALSE(canConnect(theirStopped, kOperatorPassword, theirs));
        EXPECT_EQ(membershipsOf(theirs).toStdString(), theirMembershipsBefore.toStdString());
        dropTrap(sets);
    }
}

// A pre-marked administrator's role with a member of the earlier
// administrator's choosing is never taken for the set it was made for:
// the README's set-up of that set refuses it, and the new database stays
// closed to every login.
TEST_F(ServerAdoption, APreparedAdministratorsRoleIsNotTakenForANewSet) {
    const Trap& t = kTraps[std::size(kTraps) - 2];
    ASSERT_EQ(QString::fromUtf8(t.name), u"an_administrator_made_and_marked_ahead_for_a_future_set"_s);
    const QString earlier = t.sets.first();
    QStringList statements =
        statementsOf(earlierSet(earlier, u"trap-admin-pw"_s).replace(u", ledgerdesk_admins"_s, QString()));
    ASSERT_EQ(runAsSuperuser(statements.join(u";\n"_s) + u";\n"_s), QString());
    {
        auto c = Connection::open(
            asRole(ld::database::operatorRoleName(earlier, u"00000"_s), u"trap-admin-pw"_s, earlier));
        for (const QString& sql : t.setUp) c->execute(sql);
    }
    const Trap future{"future", {u"futureco30618"_s}, {}, {}, t.madeRoles};
    const QStringList before = everything();
    const QStringList roles = trapState(t);
    const QString failure = runAsSuperuser(perSetBlock(u"futureco30618"_s, u"future-admin-pw2"_s));
    EXPECT_TRUE(failure.contains(u"数据库服务器上已有登录名 futureco30618_00000,它不属于此账套,不能使用!"_s))
        << failure.toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(trapState(t), roles);
    EXPECT_FALSE(canConnect(u"futureco30618_00000"_s, u"future-admin-pw"_s, u"futureco30618"_s));
    EXPECT_FALSE(canConnect(u"futureco30618_friend"_s, u"future-friend-pw"_s, u"futureco30618"_s));
    auto su = superuser();
    EXPECT_FALSE(
        su->scalar(u"SELECT has_database_privilege('futureco30618_friend', 'futureco30618', 'CONNECT')"_s)
            .toBool());
    dropTrap(future);
    dropTrap(t);
}

// A catalog an earlier set-up made, whose tables a group of the earlier
// administrators owned, with code of theirs hung on it: the catalog's
// step, run as the README runs it (here in a stand-in catalog database, the
// real one being adopted already), refuses, naming what it refuses, and
// neither runs that code nor changes anything.
TEST_F(ServerAdoption, TheCatalogsStepRefusesCodeEarlierAdministratorsHungOnIt) {
    const QString db = u"trapcat30618"_s;
    const QString group = db + u"_admins"_s;
    const QString admin = db + u"_00000"_s;
    struct CatalogTrap {
        const char* name;
        QStringList setUp;  // as the earlier administrator
        QString refusal;
    };
    const CatalogTrap traps[] = {
        {"a_trigger_on_the_list",
         {u"CREATE FUNCTION public.trap_row() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN PERFORM "
          u"public.trap(); "
          u"RETURN NEW; END $f$"_s,
          u"CREATE TRIGGER trap BEFORE INSERT OR UPDATE ON qvz_sp_ztglb FOR EACH ROW EXECUTE FUNCTION "
          u"public.trap_row()"_s},
         u"表 public.qvz_sp_ztglb 不是"_s},
        {"a_view_in_place_of_the_companies",
         {u"ALTER TABLE qvz_sp_gslb RENAME TO qvz_sp_gslb_real"_s,
          u"CREATE VIEW qvz_sp_gslb AS SELECT * FROM qvz_sp_gslb_real WHERE public.trap()"_s},
         u"表 public.qvz_sp_gslb 不是"_s},
        {"a_row_policy_on_the_list",
         {u"ALTER TABLE qvz_sp_ztglb ENABLE ROW LEVEL SECURITY"_s,
          u"CREATE POLICY trap ON qvz_sp_ztglb USING (public.trap())"_s},
         u"表 public.qvz_sp_ztglb 不是"_s},
        {"a_view_over_the_list_in_a_schema_named_as_the_list_login",
         {u"CREATE SCHEMA ledgerdesk_list"_s,
          u"CREATE VIEW ledgerdesk_list.qvz_sp_ztglb AS SELECT * FROM public.qvz_sp_ztglb WHERE public.trap()"_s},
         u"ledgerdesk_list.qvz_sp_ztglb"_s},
        {"a_list_of_its_own_in_a_schema_named_as_the_list_login",
         {u"CREATE SCHEMA ledgerdesk_list"_s,
          u"CREATE VIEW ledgerdesk_list.qvz_sp_ztglb AS SELECT 1 AS id, 'x'::text AS sjkmc WHERE public.trap()"_s},
         u"schema ledgerdesk_list"_s},
        // What the database's owner of the day owns: every PC's query
        // before the login would run the operator as the list login.
        {"an_operator_given_to_the_database_owner",
         {u"CREATE FUNCTION public.trap_eq(text, text) RETURNS boolean LANGUAGE sql AS "
          u"$f$ SELECT public.trap() AND $1 OPERATOR(pg_catalog.=) $2 $f$"_s,
          u"CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = text, FUNCTION = public.trap_eq)"_s,
          u"ALTER FUNCTION public.trap() OWNER TO pg_database_owner"_s,
          u"ALTER FUNCTION public.trap_eq(text, text) OWNER TO pg_database_owner"_s,
          u"ALTER OPERATOR public.= (text, text) OWNER TO pg_database_owner"_s},
         u"operator public.=(pg_catalog.text,pg_catalog.text)"_s},
    };
    for (const CatalogTrap& t : traps) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(runAsSuperuser(u"CREATE ROLE "_s + group + u" NOLOGIN;\nCREATE ROLE "_s + admin +
                                 u" LOGIN CREATEROLE PASSWORD 'trap-admin-pw' IN ROLE "_s + group +
                                 u";\nCREATE DATABASE "_s + db + u" OWNER "_s + group + u";\n"_s)
                      .toStdString(),
                  "");
        {
            // The hba lines let a login in only where it is a member of the
            // role named as the database: the superuser opens it for the
            // earlier administrator's session alone.
            auto su = superuser();
            su->execute(u"CREATE ROLE "_s + db + u" NOLOGIN"_s);
            su->execute(u"GRANT "_s + db + u" TO "_s + admin);
        }
        {
            auto c = Connection::open(asRole(admin, u"trap-admin-pw"_s, db));
            c->execute(u"SET ROLE "_s + group);
            c->execute(
                u"CREATE TABLE qvz_sp_ztglb (id integer PRIMARY KEY, sjkmc text, ztmc text, xtbs text, "
                u"bbh text, cjrq timestamp)"_s);
            c->execute(
                u"CREATE TABLE qvz_sp_gslb (sjkmc varchar(50), gsbh varchar(50), gsmc varchar(200))"_s);
            c->execute(u"INSERT INTO qvz_sp_ztglb VALUES (1, 'x', 'x', 'x', 'x', NULL)"_s);
            c->execute(QString(kTrapFunction).replace(u"%1_00000"_s, admin));
            for (const QString& sql : t.setUp) c->execute(sql);
        }
        const QStringList before = everything();
        const QString failure = runAsSuperuser(u"\\connect "_s + db +
                                               u"\n\\i server/ledgerdesk.sql\n\\i server/catalog.sql\n"
                                               u"SELECT ledgerdesk.adopt_catalog();\n"_s);
        EXPECT_TRUE(failure.contains(t.refusal)) << failure.toStdString();
        auto su = superuser();
        EXPECT_FALSE(su->scalar(u"SELECT rolsuper FROM pg_roles WHERE rolname = ?"_s, {admin}).toBool());
        EXPECT_EQ(su->scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"_s, {db})
                      .toString(),
                  group);
        EXPECT_EQ(everything(), before);
        su->execute(u"DROP DATABASE "_s + db + u" WITH (FORCE)"_s);
        for (const QString& role : {admin, db, group}) su->execute(u"DROP ROLE "_s + role);
    }
}

}  // namespace
