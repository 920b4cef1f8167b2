// Two companies on one server, each set up word for word as the README says:
// the attacks of server_attacks.h, a role name two sets would share, roles
// not made for a set, a set under another's name, and guessing at the
// server.
#include <QElapsedTimer>
#include <algorithm>

#include "database/schema.h"
#include "server_attacks.h"

using namespace server_test;

namespace {

class ServerBoundary : public ServerLogins {
protected:
    static void SetUpTestSuite() {
        if (ld::test::testBackend() != ld::db::Backend::Postgres || !g_server->failure.isEmpty()) return;
        s_failure = runAsSuperuser(perSetBlock(kOther, kOtherPassword));
        if (!s_failure.isEmpty()) return;
        s_otherData = new QTemporaryDir;
        const Outcome o = connectionSettings(s_otherData->path(), kOther, u"另一公司"_s, kOtherPassword);
        if (!o.ok()) s_failure = o.message;
    }
    static void TearDownTestSuite() {
        delete s_otherData;
        s_otherData = nullptr;
        if (ld::test::testBackend() == ld::db::Backend::Postgres) resetListLogin();
    }
    void SetUp() override {
        ServerLogins::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
    }

    static std::unique_ptr<Connection> asOperator(const QString& set, const QString& code, const QString& password) {
        return Connection::open(asRole(ld::database::operatorRoleName(set, code), password, set));
    }
    // Operator 00001 of `set`, added by its administrator when missing.
    static void ensureOperator(const QString& set, const QString& adminPassword) {
        auto a = asOperator(set, u"00000"_s, adminPassword);
        if (a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '00031'"_s)) return;
        ASSERT_TRUE(saveOperator(*a, {kOperator, u"操作员一"_s, {}, {}, u"N"_s, {}}, true).ok());
        ASSERT_TRUE(setOperatorPassword(*a, kOperator, kOperatorPassword).ok());
    }
    static inline QString s_failure;
    static inline QTemporaryDir* s_otherData = nullptr;
};

TEST_F(ServerBoundary, EveryAttackOfEachLoginIsRefusedAndBothSetsStayAsTheyWere) {
    ensureOperator(kSet, kAdminPassword);
    ensureOperator(kOther, kOtherPassword);
    expectEveryAttackRefused(where());
}

// A role name that two sets would share is refused whichever set comes
// first, with the message, and nothing of either set changes.
TEST_F(ServerBoundary, ARoleNameTwoSetsWouldShareIsRefusedInEitherOrder) {
    auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
    const QString first = kSet + u"_2024"_s;
    const QString later = kSet + u"_2025"_s;
    const QString refusal = u"数据库服务器上已有登录名 %1,它不属于此账套,不能使用!"_s;
    // The operator first, then a set named like their role.
    if (!a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '2024'"_s)) {
        ASSERT_TRUE(saveOperator(*a, {u"2024"_s, u"操作员2024"_s, {}, {}, u"N"_s, {}}, true).ok());
    }
    const QStringList withOperator = everything();
    const QString failure = runAsSuperuser(perSetBlock(first, u"third-admin-pw"_s));
    EXPECT_TRUE(failure.contains(refusal.arg(first))) << failure.toStdString();
    EXPECT_EQ(everything(), withOperator);
    // The block stopped: its new database is open to no login, the
    // colliding role included.
    auto su = superuser();
    EXPECT_FALSE(su->scalar(u"SELECT has_database_privilege(?, ?, 'CONNECT') OR "
                            u"has_database_privilege('public', ?, 'CONNECT')"_s,
                            {first, first, first})
                     .toBool());
    // The set first, then an operator whose role would be its group.
    ASSERT_EQ(runAsSuperuser(perSetBlock(later, u"fourth-admin-pw"_s)), QString());
    const QStringList withSet = everything();
    const Outcome added = saveOperator(*a, {u"2025"_s, u"操作员2025"_s, {}, {}, u"N"_s, {}}, true);
    EXPECT_EQ(added.ret, 1);
    EXPECT_EQ(added.message, refusal.arg(later));
    EXPECT_EQ(everything(), withSet);
    EXPECT_FALSE(a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '2025'"_s));
}

// Roles a superuser made by hand for a set are not taken: 连接设置 says so,
// and the set's database stays empty.
TEST_F(ServerBoundary, ConnectionSettingsRefuseRolesNotMadeForTheSet) {
    const QString name = kSet + u"_hand"_s;
    auto su = superuser();
    su->execute(u"CREATE ROLE "_s + name + u" NOLOGIN"_s);
    su->execute(u"CREATE ROLE "_s + name + u"_00000 LOGIN PASSWORD 'hand-admin-pw' IN ROLE "_s + name +
                u", ledgerdesk_catalog"_s);
    su->execute(u"CREATE DATABASE "_s + name + u" OWNER "_s + name + u"_00000"_s);
    QTemporaryDir data;
    const Outcome o = connectionSettings(data.path(), name, u"手工账套"_s, u"hand-admin-pw"_s);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, u"数据库服务器上已有登录名 "_s + name + u",它不属于此账套,不能使用!"_s);
    EXPECT_FALSE(QFile::exists(data.filePath(u"qvz_connect.ini"_s)));
    auto set = Connection::open(superuserIn(name));
    EXPECT_TRUE(set->tables().isEmpty());
}

// A new set under another company's name is refused; the other company's
// listing stays.
TEST_F(ServerBoundary, ASecondSetUnderAnotherCompanysNameIsRefused) {
    const QString name = kSet + u"_copy"_s;
    ASSERT_EQ(runAsSuperuser(perSetBlock(name, u"copy-admin-pw"_s)), QString());
    const QStringList before = everything();
    QTemporaryDir data;
    const Outcome o = connectionSettings(data.path(), name, u"另一公司"_s, u"copy-admin-pw"_s);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, ld::database::accountSetNameTakenMessage(u"另一公司"_s));
    EXPECT_EQ(everything(), before);
    expectEveryPcStarts(where());
}

// Guessing at the server is slowed there: the test server loads auth_delay
// as the README's set-up does, and a refused login waits it out.
TEST_F(ServerBoundary, TheServerSlowsEveryFailedLogin) {
    auto su = superuser();
    EXPECT_TRUE(su->scalar(u"SHOW shared_preload_libraries"_s).toString().contains(u"auth_delay"_s));
    const int delay = su->scalar(u"SELECT setting FROM pg_settings WHERE name = 'auth_delay.milliseconds'"_s).toInt();
    EXPECT_GT(delay, 0);
    // The server's wait ends early when a signal reaches the backend (other
    // databases' changes on a busy server send them, and the other tests
    // running beside this one make many), so the longest of up to ten
    // refused attempts shows the delay.
    qint64 longest = 0;
    for (int attempt = 0; attempt < 10 && longest < delay; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(canConnect(ld::database::operatorRoleName(kSet, u"00000"_s), u"a-wrong-guess"_s, kSet));
        longest = std::max(longest, timer.elapsed());
    }
    EXPECT_GE(longest, delay);
}

// Every table of the program's account sets has its operators' rights
// decided on the server, one by one: what the administrator keeps and every
// list an administrator's command obeys is read only, and the grants the
// working operators hold follow that decision table by table.
TEST_F(ServerBoundary, EveryTableHasItsOperatorsRightsDecidedOneByOne) {
    auto c = Connection::open(superuserIn(kSet));
    QMap<QString, QString> rights;
    auto q = c->exec(u"SELECT tablename, rights FROM ledgerdesk.operator_table_rights()"_s);
    while (q.next()) rights.insert(q.value(0).toString(), q.value(1).toString());
    QStringList undecided;
    for (const ld::database::Table& t : ld::database::accountSetSchema())
        if (!rights.contains(t.name)) undecided << t.name;
    EXPECT_EQ(undecided.join(u", "_s).toStdString(), "");
    for (const QString& kept : {u"sp_czyb"_s, u"sp_jsqxb"_s, u"sp_xtqxb"_s, u"sp_xtbb"_s, u"sp_gsxxb"_s,
                                u"sp_sjqkb"_s, u"sp_sp_columnb"_s})
        EXPECT_EQ(rights.value(kept), u"read"_s) << kept.toStdString();
    EXPECT_EQ(rights.value(u"sp_czrzb"_s), u"append"_s);
    // Every table keeping documents (each a registered kind's, or the stock
    // routines' record of them) is the operators' own work.
    for (const ld::database::Table& t : ld::database::accountSetSchema()) {
        const bool keepsDocuments = std::any_of(t.columns.begin(), t.columns.end(),
                                                [](const auto& column) { return column.name == u"djbh"_s; });
        if (keepsDocuments) {
            EXPECT_EQ(rights.value(t.name), u"write"_s) << t.name.toStdString();
        }
    }
    const QString working = ld::database::workingRoleName(kSet);
    for (const ld::database::Table& t : ld::database::accountSetSchema()) {
        const QString table = u"public."_s + t.name;
        const QString r = rights.value(t.name, u"read"_s);
        const auto may = [&](const char* privilege) {
            return c
                ->scalar(u"SELECT has_table_privilege(?, ?, ?)"_s,
                         {working, table, QString::fromLatin1(privilege)})
                .toBool();
        };
        if (t.name != u"sp_czyb"_s) {
            EXPECT_TRUE(may("SELECT")) << table.toStdString();
        }
        EXPECT_EQ(may("INSERT"), r != u"read"_s) << table.toStdString();
        EXPECT_EQ(may("UPDATE"), r == u"write"_s || r == u"settings"_s) << table.toStdString();
        EXPECT_EQ(may("DELETE"), r == u"write"_s || r == u"settings"_s) << table.toStdString();
    }
}

// The initial passwords' hashes, where a set still keeps them, are no more
// readable by its operators than their password column: the server checks
// their passwords, so no operator's command reads them.
TEST_F(ServerBoundary, OperatorsCannotReadTheInitialPasswordsHashes) {
    ensureOperator(kSet, kAdminPassword);
    {
        auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
        ld::database::giveInitialPassword(*a, u"00000"_s);
        a->exec(u"SELECT ledgerdesk.grant_operator_rights()"_s);
    }
    auto su = Connection::open(superuserIn(kSet));
    EXPECT_FALSE(su->scalar(u"SELECT has_table_privilege(?, 'public.sp_czycsmmb', 'SELECT')"_s,
                            {ld::database::workingRoleName(kSet)})
                     .toBool());
    auto o = asOperator(kSet, kOperator, kOperatorPassword);
    EXPECT_THROW(o->exec(u"SELECT mm FROM sp_czycsmmb"_s), ld::db::DbError);
    su->execute(u"DROP TABLE sp_czycsmmb"_s);
}

// A set an earlier version set up, whose database its administrator
// owned: they created an extension among the server's functions, planted an
// `=` operator for names and for texts that makes them a superuser, put its
// schema first in the database's search_path, made the database's sessions
// take on their role, changed how literals read, and gave the database
// timeouts, another encoding and a library to load. The superuser looks
// around in the README's session (\dx, \df, \dt, \du, \d and a plain WHERE
// on names and texts), runs the next version's step word for word, which
// stops naming the extension and the statement that drops it, runs that
// statement as it stands, and the step again: the administrator gains
// nothing, the database is the keeper's with none of the defaults (nor can
// the administrator give it any again), and both sets stay row by row as
// they were.
TEST_F(ServerBoundary, TheNextVersionsStepRunsNothingAnAdministratorPlanted) {
    const QString admin = ld::database::operatorRoleName(kSet, u"00000"_s);
    const QStringList before = everything();
    // As the earlier version left it.
    superuser()->execute(u"ALTER DATABASE "_s + kSet + u" OWNER TO "_s + admin);
    const QStringList plant = {
        QString(kTrapFunction).replace(u"%1"_s, kSet),
        u"CREATE EXTENSION pgcrypto SCHEMA ledgerdesk"_s,
        u"CREATE SCHEMA trap"_s,
        u"CREATE FUNCTION trap.eq(name, name) RETURNS boolean LANGUAGE sql AS "
        u"$f$ SELECT public.trap() AND $1::text OPERATOR(pg_catalog.=) $2::text $f$"_s,
        u"CREATE OPERATOR trap.= (LEFTARG = name, RIGHTARG = name, FUNCTION = trap.eq)"_s,
        u"CREATE FUNCTION trap.texteq(text, text) RETURNS boolean LANGUAGE sql AS "
        u"$f$ SELECT public.trap() AND $1 OPERATOR(pg_catalog.=) $2 $f$"_s,
        u"CREATE OPERATOR trap.= (LEFTARG = text, RIGHTARG = text, FUNCTION = trap.texteq)"_s,
        u"ALTER DATABASE "_s + kSet + u" SET search_path = trap, pg_catalog, public"_s,
        u"ALTER DATABASE "_s + kSet + u" SET role = '"_s + admin + u"'"_s,
        u"ALTER DATABASE "_s + kSet + u" SET standard_conforming_strings = off"_s,
        u"ALTER DATABASE "_s + kSet + u" SET statement_timeout = 1"_s,
        u"ALTER DATABASE "_s + kSet + u" SET idle_session_timeout = 1"_s,
        u"ALTER DATABASE "_s + kSet + u" SET client_encoding = 'SQL_ASCII'"_s,
        u"ALTER DATABASE "_s + kSet + u" SET local_preload_libraries = 'ledgerdesk_missing'"_s,
        u"ALTER ROLE "_s + admin + u" IN DATABASE "_s + kSet + u" SET extra_float_digits = -15"_s};
    {
        auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
        for (const QString& sql : plant) a->execute(sql);
    }
    const QString look = u"\\connect "_s + kSet +
                         u"\n\\dx\n\\df ledgerdesk.*\n\\dt\n\\du\n\\d public.sp_czyb\n"
                         u"SELECT czybh FROM public.sp_czyb WHERE czybh = '00000';\n"
                         u"SELECT rolname FROM pg_roles WHERE rolname = 'ledgerdesk_keeper';\n"_s;
    EXPECT_EQ(runAsSuperuser(look).toStdString(), "");
    const QStringList blocks = readmeBlocks(u"sql"_s);
    ASSERT_EQ(blocks.size(), 3);
    const QString refusal = runAsSuperuser(blocks[2]);
    EXPECT_TRUE(refusal.contains(u"extension pgcrypto"_s)) << refusal.toStdString();
    // Refused, the database is the keeper's already, with none of the
    // defaults: its administrator can create nothing there that would make
    // the refusal come back, nor give it a default again.
    EXPECT_EQ(superuser()
                  ->scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"_s, {kSet})
                  .toString(),
              u"ledgerdesk_keeper"_s);
    {
        auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
        for (const QString& sql : {u"CREATE EXTENSION citext SCHEMA public"_s, u"CREATE SCHEMA rearm"_s,
                                   u"ALTER DATABASE "_s + kSet + u" SET search_path = trap, pg_catalog"_s})
            EXPECT_THROW(a->execute(sql), DbError) << sql.toStdString();
    }
    const QString drop = statementsNamedIn(refusal, u"删除它们的语句: "_s);
    EXPECT_EQ(drop.toStdString(), "DROP EXTENSION pgcrypto CASCADE;");
    EXPECT_EQ(runAsSuperuser(u"\\connect "_s + kSet + u"\n"_s + drop + u"\n"_s).toStdString(), "");
    EXPECT_EQ(runAsSuperuser(blocks[2]).toStdString(), "");
    EXPECT_EQ(runAsSuperuser(QString(blocks[2]).replace(kSet, kOther)).toStdString(), "");
    auto su = superuser();
    EXPECT_FALSE(
        su->scalar(u"SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = ?"_s, {admin}).toBool());
    EXPECT_EQ(su->scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"_s, {kSet}).toString(),
              u"ledgerdesk_keeper"_s);
    EXPECT_FALSE(su->exists(u"SELECT 1 FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase "
                            u"WHERE d.datname = ?"_s,
                            {kSet}));
    {
        auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
        for (const QString& sql : {u"ALTER DATABASE "_s + kSet + u" SET search_path = trap, pg_catalog"_s,
                                   u"CREATE EXTENSION pgcrypto SCHEMA ledgerdesk"_s,
                                   u"CREATE FUNCTION ledgerdesk.mine() RETURNS integer LANGUAGE sql AS $f$ SELECT 1 $f$"_s})
            EXPECT_THROW(a->execute(sql), DbError) << sql.toStdString();
        a->execute(u"DROP SCHEMA trap CASCADE"_s);
        a->execute(u"DROP FUNCTION public.trap()"_s);
    }
    EXPECT_EQ(everything(), before);
}

// A row an operator's own login adds to the operation log carries their
// name as the operators' table has it and the server's time, whatever the
// row said; the PC's name and address stay as the PC gave them.
TEST_F(ServerBoundary, TheServerWritesALogRowsOperatorNameAndTime) {
    ensureOperator(kSet, kAdminPassword);
    {
        auto op = asOperator(kSet, kOperator, kOperatorPassword);
        op->execute(u"INSERT INTO sp_czrzb (czybh, czyxm, nr, jsjmc, ipdz, czsj) "
                    u"VALUES (?, '别人', '登录系统', 'pc-9', '10.0.0.9', '2001-01-01 00:00:00')"_s,
                    {kOperator});
    }
    auto su = Connection::open(superuserIn(kSet));
    auto q = su->exec(u"SELECT czyxm, ipdz, czsj >= LOCALTIMESTAMP(0) - interval '10 minutes' FROM sp_czrzb "
                      u"WHERE jsjmc = 'pc-9'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"操作员一"_s);
    EXPECT_EQ(q.value(1).toString(), u"10.0.0.9"_s);
    EXPECT_TRUE(q.value(2).toBool());
    EXPECT_FALSE(q.next());
    su->execute(u"DELETE FROM sp_czrzb WHERE jsjmc = 'pc-9'"_s);
}

// What the README's server settings leave open to a PC that reaches the
// port: a connection that never logs in holds a slot for a few seconds at
// most, and pg_hba.conf refuses every address but the company's network at
// its first packet; no line lets all addresses in.
TEST_F(ServerBoundary, TheReadmesServerSettingsBoundHalfOpenConnectionsAndRejectStrangers) {
    const QStringList ini = readmeBlocks(u"ini"_s);
    ASSERT_EQ(ini.size(), 1);
    static const QRegularExpression timeout(u"^authentication_timeout = (\\d+)s$"_s,
                                            QRegularExpression::MultilineOption);
    const auto m = timeout.match(ini[0]);
    ASSERT_TRUE(m.hasMatch()) << ini[0].toStdString();
    EXPECT_LE(m.captured(1).toInt(), 10);
    const QStringList hba = readmeBlocks(QString());
    ASSERT_EQ(hba.size(), 1);
    QStringList hosts;
    for (const QString& line : hba[0].split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"host"_s)) hosts << line.simplified();
    ASSERT_GE(hosts.size(), 2);
    EXPECT_EQ(hosts.mid(hosts.size() - 2),
              (QStringList{u"host all all 0.0.0.0/0 reject"_s, u"host all all ::/0 reject"_s}));
    for (const QString& line : hosts.mid(0, hosts.size() - 2)) {
        EXPECT_FALSE(line.contains(u"0.0.0.0/0"_s) || line.contains(u"::/0"_s)) << line.toStdString();
        EXPECT_FALSE(line.endsWith(u" reject"_s)) << line.toStdString();
    }
}

// Sessions of the list login, which has no password, up to the limit the
// README gives it (which it cannot lift), leave every other login able to
// connect: both companies' administrators and an operator.
TEST_F(ServerBoundary, ListLoginSessionsUpToTheirLimitLeaveEveryOtherLoginIn) {
    ensureOperator(kSet, kAdminPassword);
    auto su = superuser();
    const int limit =
        su->scalar(u"SELECT rolconnlimit FROM pg_roles WHERE rolname = ?"_s, {kListLogin}).toInt();
    ASSERT_GT(limit, 0);
    ASSERT_LT(limit, su->scalar(u"SHOW max_connections"_s).toInt() - 10);
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < limit; ++i) {
        try {
            held.push_back(Connection::open(asRole(kListLogin, kListPassword, u"ledgerdesk_catalog"_s)));
        } catch (const DbError&) {
            break;
        }
    }
    EXPECT_EQ(static_cast<int>(held.size()), limit);
    EXPECT_FALSE(canConnect(kListLogin, kListPassword, u"ledgerdesk_catalog"_s));
    EXPECT_TRUE(canConnect(ld::database::operatorRoleName(kSet, u"00000"_s), kAdminPassword, kSet));
    EXPECT_TRUE(canConnect(ld::database::operatorRoleName(kSet, kOperator), kOperatorPassword, kSet));
    EXPECT_TRUE(canConnect(ld::database::operatorRoleName(kOther, u"00000"_s), kOtherPassword, kOther));
}

}  // namespace
