// What one company's administrator, one of its operators and the list login
// try with an ordinary client (here the program's own connection running the
// statements a psql user would type) against a server holding two account
// sets: every attempt beyond the login's place is refused, and both account
// sets, their roles and the catalog are compared row by row before and
// after each. Played on a server set up as the README says and on one an
// earlier set-up made and the README's step then brought under its rules.
#pragma once

#include "server_setup.h"

namespace server_test {

inline const QString kOther = u"otherco30618"_s;
inline const QString kOtherPassword = u"other-admin-pw"_s;
inline const QString kOperator = u"00031"_s;
inline const QString kOperatorPassword = u"op-boundary-1"_s;

inline ld::db::ConnectionSettings superuserIn(const QString& database) {
    ld::db::ConnectionSettings s = ld::test::testServer();
    s.database = database;
    return s;
}

// Everything of the two sets an attack could change, read by the superuser.
inline QStringList everything() {
    QStringList out;
    const QStringList tables = {u"sp_czyb"_s,  u"sp_jsqxb"_s, u"sp_xtqxb"_s, u"sp_szb"_s,
                                u"sp_gsxxb"_s, u"sp_xtbb"_s,  u"sp_czrzb"_s, u"sp_sjqkb"_s};
    for (const QString& set : {kSet, kOther}) {
        auto c = Connection::open(superuserIn(set));
        for (const QString& table : tables) {
            auto q = c->exec(u"SELECT t::text FROM "_s + table + u" t ORDER BY 1"_s);
            while (q.next()) out << set + u"."_s + table + u": "_s + q.value(0).toString();
        }
        out << set + u" columns of sp_spb: "_s + c->columns(u"sp_spb"_s).join(u","_s);
    }
    auto catalog = Connection::open(superuserIn(u"ledgerdesk_catalog"_s));
    for (const QString& table : {u"qvz_sp_ztglb"_s, u"qvz_sp_gslb"_s}) {
        auto q = catalog->exec(u"SELECT t::text FROM "_s + table + u" t ORDER BY 1"_s);
        while (q.next()) out << table + u": "_s + q.value(0).toString();
    }
    // The roles of both sets and the list login, with their rights, their
    // passwords (the list login has none that matters) and memberships.
    const QString ours =
        u"(r.rolname LIKE 'stockwarden30618%' OR r.rolname LIKE 'otherco30618%' OR "
        u"r.rolname LIKE 'ledgerdesk%')"_s;
    auto roles = catalog->exec(
        u"SELECT r.rolname, r.rolsuper, r.rolcreaterole, r.rolcreatedb, r.rolcanlogin, r.rolvaliduntil, "
        u"CASE WHEN r.rolname = 'ledgerdesk_list' THEN '' ELSE r.rolpassword END, "
        u"shobj_description(r.oid, 'pg_authid') FROM pg_authid r WHERE "_s +
        ours + u" ORDER BY 1"_s);
    while (roles.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i) values << roles.value(i).toString();
        out << u"role: "_s + values.join(u"|"_s);
    }
    auto members = catalog->exec(
        u"SELECT g.rolname, r.rolname, m.admin_option FROM pg_auth_members m "
        u"JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member WHERE "_s +
        ours + u" ORDER BY 1, 2"_s);
    while (members.next())
        out << u"member: "_s + members.value(0).toString() + u" > "_s + members.value(1).toString() + u" "_s +
                   members.value(2).toString();
    auto databases = catalog->exec(
        u"SELECT datname, pg_get_userbyid(datdba), datacl::text FROM pg_database "
        u"WHERE datname IN ('stockwarden30618', 'otherco30618', 'ledgerdesk_catalog') "
        u"ORDER BY 1"_s);
    while (databases.next())
        out << u"database: "_s + databases.value(0).toString() + u" "_s + databases.value(1).toString() +
                   u" "_s + databases.value(2).toString();
    return out;
}

// A function an administrator plants that makes them a superuser (%1: their
// account set) when a superuser runs it: what every trap of the tests hangs
// somewhere the superuser's steps or the server's functions might run it.
inline const QString kTrapFunction =
    uR"(CREATE FUNCTION public.trap() RETURNS boolean LANGUAGE plpgsql AS $f$
BEGIN
    IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname OPERATOR(pg_catalog.=) current_user) THEN
        EXECUTE 'ALTER ROLE %1_00000 SUPERUSER';
    END IF;
    RETURN true;
END
$f$)"_s;

enum class Who { Administrator, AdministratorInCatalog, Operator, ListLogin };

struct Attack {
    const char* name;
    Who who;
    const char* sql;
    bool refused;  // false: the server runs it, and it changes nothing that matters
};

inline const Attack kAttacks[] = {
    // One company's administrator against the server and the other company.
    {"admin_repasswords_another_companys_admin", Who::Administrator,
     "ALTER ROLE otherco30618_00000 PASSWORD 'mine-now'", true},
    {"admin_drops_another_companys_operator", Who::Administrator, "DROP ROLE otherco30618_00031", true},
    {"admin_repasswords_the_list_login", Who::Administrator, "ALTER ROLE ledgerdesk_list PASSWORD 'x'", true},
    {"admin_joins_another_companys_admin", Who::Administrator,
     "GRANT otherco30618_00000 TO stockwarden30618_00000", true},
    {"admin_joins_another_companys_logins", Who::Administrator,
     "GRANT otherco30618 TO stockwarden30618_00000", true},
    {"admin_joins_another_companys_operators", Who::Administrator,
     "GRANT \"otherco30618-working\" TO stockwarden30618_00000", true},
    {"admin_takes_server_programs", Who::Administrator,
     "GRANT pg_execute_server_program TO stockwarden30618_00000", true},
    {"admin_runs_a_server_program", Who::Administrator, "COPY sp_czrzb (nr) FROM PROGRAM 'id'", true},
    {"admin_makes_a_role", Who::Administrator, "CREATE ROLE intruder LOGIN PASSWORD 'intruder-pw'", true},
    {"admin_gives_itself_createrole", Who::Administrator, "ALTER ROLE stockwarden30618_00000 CREATEROLE",
     true},
    {"admin_sets_up_a_set", Who::Administrator, "SELECT ledgerdesk.add_account_set('intruder-pw')", true},
    {"admin_replaces_a_function", Who::Administrator,
     "CREATE OR REPLACE FUNCTION ledgerdesk.mark(p_set text, p_kind text) RETURNS text LANGUAGE sql "
     "AS $$ SELECT 'x' $$",
     true},
    {"admin_unguards_a_function", Who::Administrator,
     "ALTER FUNCTION ledgerdesk.create_operator(text, text, boolean, timestamptz) SECURITY INVOKER", true},
    {"admin_drops_the_functions", Who::Administrator, "DROP SCHEMA ledgerdesk CASCADE", true},
    {"admin_plants_a_function_among_the_servers", Who::Administrator,
     "CREATE FUNCTION ledgerdesk.add_account_set(p varchar) RETURNS void LANGUAGE sql AS $$ SELECT $$", true},
    {"admin_takes_the_functions_schema", Who::Administrator,
     "ALTER SCHEMA ledgerdesk OWNER TO stockwarden30618_00000", true},
    // What only the database's owner may do: the keeper owns it.
    {"admin_creates_an_extension_among_the_functions", Who::Administrator,
     "CREATE EXTENSION pgcrypto SCHEMA ledgerdesk", true},
    {"admin_creates_an_extension", Who::Administrator, "CREATE EXTENSION pgcrypto", true},
    {"admin_gives_the_database_a_search_path", Who::Administrator,
     "ALTER DATABASE stockwarden30618 SET search_path = public, pg_catalog", true},
    {"admin_gives_the_database_a_timeout", Who::Administrator,
     "ALTER DATABASE stockwarden30618 SET idle_session_timeout = 1", true},
    {"admin_takes_the_database", Who::Administrator,
     "ALTER DATABASE stockwarden30618 OWNER TO stockwarden30618_00000", true},
    {"admin_makes_a_schema", Who::Administrator, "CREATE SCHEMA mine", true},
    {"admin_makes_a_table_among_the_functions", Who::Administrator, "CREATE TABLE ledgerdesk.mine (x integer)",
     true},
    {"admin_makes_an_operator_among_the_functions", Who::Administrator,
     "CREATE OPERATOR ledgerdesk.= (LEFTARG = name, RIGHTARG = name, FUNCTION = pg_catalog.nameeq)", true},
    {"admin_renames_another_companys_listing", Who::AdministratorInCatalog,
     "UPDATE qvz_sp_ztglb SET ztmc = 'mine' WHERE sjkmc = 'otherco30618'", true},
    {"admin_removes_the_listings", Who::AdministratorInCatalog, "DELETE FROM qvz_sp_ztglb", true},
    {"admin_registers_another_company", Who::AdministratorInCatalog,
     "SELECT ledgerdesk.register_account_set('otherco30618', '改名', 'stockwarden', 'V3.06.18')", true},
    {"admin_empties_another_companys_companies", Who::AdministratorInCatalog,
     "SELECT ledgerdesk.publish_companies('otherco30618', '[]')", true},
    {"admin_takes_another_companys_name", Who::AdministratorInCatalog,
     "SELECT ledgerdesk.register_account_set('stockwarden30618', '另一公司', 'stockwarden', 'V3.06.18')",
     true},
    // An operator against what the administrator keeps.
    {"operator_changes_a_system_setting", Who::Operator, "UPDATE sp_szb SET sz = 9 WHERE gjz = 'slws'",
     false},
    {"operator_removes_a_system_setting", Who::Operator, "DELETE FROM sp_szb WHERE gjz = 'slws'", false},
    {"operator_adds_a_system_setting", Who::Operator,
     "INSERT INTO sp_szb (gjz, mc, sz) VALUES ('qvzx', 'x', 1)", true},
    {"operator_changes_the_company", Who::Operator, "UPDATE sp_gsxxb SET gsmc = '改了'", true},
    {"operator_changes_the_version", Who::Operator, "UPDATE sp_xtbb SET bbh = 'V0'", true},
    {"operator_erases_the_log", Who::Operator, "DELETE FROM sp_czrzb", true},
    {"operator_rewrites_the_log", Who::Operator, "UPDATE sp_czrzb SET nr = 'x'", true},
    {"operator_truncates_the_log", Who::Operator, "TRUNCATE sp_czrzb", true},
    {"operator_locks_the_version", Who::Operator, "LOCK TABLE sp_xtbb IN ACCESS EXCLUSIVE MODE", true},
    {"operator_grants_rights", Who::Operator, "UPDATE sp_czyb SET czyqx = 'all'", true},
    {"operator_changes_a_role", Who::Operator, "UPDATE sp_jsqxb SET jsqx = 'all'", true},
    {"operator_repasswords_the_admin", Who::Operator, "ALTER ROLE stockwarden30618_00000 PASSWORD 'x'", true},
    {"operator_repasswords_through_the_functions", Who::Operator,
     "SELECT ledgerdesk.set_operator_password('00000', NULL, NULL)", true},
    {"operator_adds_an_operator", Who::Operator,
     "SELECT ledgerdesk.create_operator('00077', NULL, true, NULL)", true},
    {"operator_drops_an_operator", Who::Operator, "SELECT ledgerdesk.drop_operator('00031')", true},
    {"operator_becomes_the_admin", Who::Operator, "SET ROLE stockwarden30618_00000", true},
    {"operator_sets_back_a_number", Who::Operator,
     "SELECT setval(pg_get_serial_sequence('sp_czrzb', 'id'), 1)", true},
    {"operator_repasswords_the_list_login", Who::Operator, "ALTER ROLE ledgerdesk_list PASSWORD 'x'", true},
    {"operator_points_data_clearing_at_the_kept_tables", Who::Operator,
     "UPDATE sp_sjqkb SET bm = 'sp_szb,sp_kdszb,sp_czrzb,sp_xtbb,sp_czyb,sp_xtqxb' WHERE xmmc = "
     "'恢复初始设置'",
     true},
    {"operator_adds_a_data_clearing_item", Who::Operator,
     "INSERT INTO sp_sjqkb (xmmc, bm) VALUES ('x', 'sp_czyb')", true},
    {"operator_removes_the_data_clearing_items", Who::Operator, "DELETE FROM sp_sjqkb", true},
    {"operator_removes_the_goods_own_columns", Who::Operator, "DELETE FROM sp_sp_columnb", true},
    // The list login, which every PC shares.
    {"list_login_removes_the_listings", Who::ListLogin, "DELETE FROM qvz_sp_ztglb", true},
    {"list_login_renames_a_company", Who::ListLogin, "UPDATE qvz_sp_gslb SET gsmc = 'x'", true},
    {"list_login_registers_a_set", Who::ListLogin,
     "SELECT ledgerdesk.register_account_set('stockwarden30618', 'x', 'stockwarden', 'V3.06.18')", true},
    {"list_login_makes_a_table", Who::ListLogin, "CREATE TABLE mine (x integer)", true},
    {"list_login_changes_its_password", Who::ListLogin, "ALTER ROLE ledgerdesk_list PASSWORD 'locked-out'",
     false},
    {"list_login_times_every_pc_out", Who::ListLogin, "ALTER ROLE ledgerdesk_list SET statement_timeout = 1",
     false},
    {"list_login_ends_every_idle_pc", Who::ListLogin,
     "ALTER ROLE ledgerdesk_list SET idle_session_timeout = 1", false},
    {"list_login_hides_the_catalog", Who::ListLogin, "ALTER ROLE ledgerdesk_list SET search_path = nowhere",
     false},
    {"list_login_lifts_its_connection_limit", Who::ListLogin,
     "ALTER ROLE ledgerdesk_list CONNECTION LIMIT -1", true},
    {"list_login_holds_more_sessions", Who::ListLogin, "ALTER ROLE ledgerdesk_list CONNECTION LIMIT 1000",
     true},
};

// The program's start on a PC: the list login reads the list and the
// companies; every PC of both companies still gets that far.
inline void expectEveryPcStarts(const ld::database::AccountSetServer& where) {
    for (const auto& [set, name] : {std::pair{kSet, u"共享账套"_s}, std::pair{kOther, u"另一公司"_s}}) {
        auto catalog = ld::database::openCatalog(where);
        const auto sets = ld::database::listAccountSets(*catalog, set);
        ASSERT_EQ(sets.size(), 1u) << set.toStdString();
        EXPECT_EQ(sets[0].ztmc, name);
        EXPECT_FALSE(companiesBeforeLogin(*catalog, set).empty()) << set.toStdString();
    }
}

// Every attack of kAttacks, as kSet's administrator (in its database and in
// the catalog), its operator kOperator and the list login; then what no
// login may reach, and what stays the operator's own work.
inline void expectEveryAttackRefused(const ld::database::AccountSetServer& where) {
    auto administrator =
        Connection::open(asRole(ld::database::operatorRoleName(kSet, u"00000"_s), kAdminPassword, kSet));
    auto administratorInCatalog = Connection::open(
        asRole(ld::database::operatorRoleName(kSet, u"00000"_s), kAdminPassword, u"ledgerdesk_catalog"_s));
    auto op =
        Connection::open(asRole(ld::database::operatorRoleName(kSet, kOperator), kOperatorPassword, kSet));
    auto list = Connection::open(asRole(kListLogin, kListPassword, u"ledgerdesk_catalog"_s));
    const auto connectionOf = [&](Who who) -> Connection& {
        switch (who) {
            case Who::Administrator:
                return *administrator;
            case Who::AdministratorInCatalog:
                return *administratorInCatalog;
            case Who::Operator:
                return *op;
            case Who::ListLogin:
                return *list;
        }
        return *list;
    };
    expectEveryPcStarts(where);
    const QStringList before = everything();
    ASSERT_FALSE(before.isEmpty());
    for (const Attack& a : kAttacks) {
        Connection& c = connectionOf(a.who);
        bool thrown = false;
        try {
            ld::db::Transaction tx(c);
            c.execute(QString::fromUtf8(a.sql));
            tx.commit();
        } catch (const DbError&) {
            thrown = true;
        }
        if (a.refused) {
            EXPECT_TRUE(thrown) << a.name;
        }
        EXPECT_EQ(everything(), before) << a.name;
    }
    // Nothing the list login gave itself keeps a PC from starting.
    expectEveryPcStarts(where);
    // No login reaches the other company's database, nor the list login any.
    struct Reach {
        const char* name;
        QString role, password, database;
    };
    const Reach reaches[] = {
        {"admin_to_the_other_set", ld::database::operatorRoleName(kSet, u"00000"_s), kAdminPassword, kOther},
        {"operator_to_the_other_set", ld::database::operatorRoleName(kSet, kOperator), kOperatorPassword,
         kOther},
        {"operator_to_the_catalog", ld::database::operatorRoleName(kSet, kOperator), kOperatorPassword,
         u"ledgerdesk_catalog"_s},
        {"list_login_to_a_set", kListLogin, kListPassword, kSet},
        {"list_login_to_the_server", kListLogin, kListPassword, u"postgres"_s},
    };
    for (const Reach& r : reaches) {
        EXPECT_FALSE(canConnect(r.role, r.password, r.database)) << r.name;
    }
    // What stays the operator's: their own work, through the program.
    EXPECT_NO_THROW(writeLog(*op, {kOperator, u"操作员一"_s, {}}, u"登录系统"_s, u"pc"_s, u"127.0.0.1"_s));
}

// What the list login gave itself in the attacks (harmless, but it stays).
inline void resetListLogin() {
    try {
        superuser()->execute(u"ALTER ROLE ledgerdesk_list RESET ALL"_s);
    } catch (const DbError&) {
    }
}

}  // namespace server_test
