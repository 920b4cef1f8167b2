// Session settings someone put on an operator's role, on that role in the
// account set's database, on the database itself or on the list login:
// each one chosen to break the program's reading or writing (amounts read
// to one significant digit, dates in another order, a path that finds no
// table, a refused statement that ends the session, every transaction read
// only, timeouts of a millisecond, row security off over a table with
// policies). The program's own connections log in and read and write
// exactly as stored regardless.
#include <QTemporaryFile>
#include <QThread>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "server_attacks.h"

using namespace server_test;

namespace {

struct HostileSetting {
    const char* name;
    const char* hostile;  // as ALTER ... SET takes it
    const char* fixed;    // what the program's session holds instead
};

// TimeZone is checked through the server's clock (see below).
const HostileSetting kHostile[] = {
    {"search_path", "nowhere", "public,pg_temp"},
    {"row_security", "off", "on"},
    {"extra_float_digits", "-15", "3"},
    {"DateStyle", "'SQL, DMY'", "ISO, YMD"},
    {"IntervalStyle", "sql_standard", "postgres"},
    {"TimeZone", "'Pacific/Kiritimati'", nullptr},
    {"client_encoding", "'LATIN1'", "UTF8"},
    {"standard_conforming_strings", "off", "on"},
    {"transform_null_equals", "on", "off"},
    {"default_transaction_isolation", "'serializable'", "read committed"},
    {"default_transaction_read_only", "on", "off"},
    {"exit_on_error", "on", "off"},
    {"statement_timeout", "1", "0"},
    {"lock_timeout", "1", "0"},
    {"idle_in_transaction_session_timeout", "1", "0"},
    {"idle_session_timeout", "1", "0"},
    // The set's logins' group, which may read but not write.
    {"role", "stockwarden30618", "none"},
};

// Where the settings are put, as the "ALTER ..." each statement starts with
// (%1 the operator's role, %2 the account set's database).
struct Level {
    const char* name;
    const char* target;
};

const QString kSettingsOperator = u"00047"_s;
const QString kSettingsPassword = u"op-pass-7"_s;

// Every setting of kHostile holds the program's value, and the server's
// clock reads as this PC's.
void expectFixed(Connection& c, const char* who) {
    for (const HostileSetting& s : kHostile) {
        if (!s.fixed) continue;
        const QString name = QString::fromLatin1(s.name);
        // The encoding is read by its own function, which names it one way
        // however the session asked for it.
        const QVariant value = name == u"client_encoding"_s
                                   ? c.scalar(u"SELECT pg_client_encoding()"_s)
                                   : c.scalar(u"SELECT current_setting(?)"_s, {name});
        EXPECT_EQ(value.toString(), QString::fromLatin1(s.fixed)) << who << ": " << s.name;
    }
    const qint64 apart = std::abs(c.serverTime().secsTo(QDateTime::currentDateTime()));
    EXPECT_LT(apart, 120) << who << ": the server's time is read in another zone";
}

class HostileSettings : public ServerLogins, public ::testing::WithParamInterface<Level> {
protected:
    void SetUp() override {
        ServerLogins::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto a = admin();
        ASSERT_TRUE(a);
        if (!a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = ?"_s, {kSettingsOperator}))
            addOperator(*a, kSettingsOperator, kSettingsPassword);
    }
    QString target() const {
        return QString::fromLatin1(GetParam().target)
            .replace(u"%1"_s, ld::database::operatorRoleName(kSet, kSettingsOperator))
            .replace(u"%2"_s, kSet);
    }
    // Puts every hostile setting at this case's level; takes them away again
    // when the test ends, whatever happened.
    void putSettings() {
        auto su = superuser();
        for (const HostileSetting& s : kHostile)
            su->execute(target() + u" SET "_s + QString::fromLatin1(s.name) + u" = "_s +
                        QString::fromLatin1(s.hostile));
    }
    void TearDown() override {
        if (ld::test::testBackend() == ld::db::Backend::Postgres) {
            try {
                auto su = superuser();
                for (const HostileSetting& s : kHostile)
                    su->execute(target() + u" RESET "_s + QString::fromLatin1(s.name));
            } catch (const DbError&) {
            }
        }
        ServerLogins::TearDown();
    }
};

TEST_P(HostileSettings, TheProgramsConnectionLogsInAndReadsAndWritesAsStored) {
    putSettings();
    // The login itself: the gate reads the operator's row, the settings'
    // rows (under their row policies) and the company through this session.
    auto op = login(kSettingsOperator, kSettingsPassword);
    ASSERT_TRUE(op);
    expectFixed(*op, "operator");

    const QString text = u"上海 'quoted' \\ back\\slash 货品"_s;
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 6));
    const double amount = 123.45;
    {
        ld::db::Transaction tx(*op);
        op->execute(u"DELETE FROM sp_spb WHERE spbh = 'SET47'"_s);
        op->execute(u"INSERT INTO sp_spb (spbh, spmc, spjj, cj_rq) VALUES ('SET47', ?, ?, ?)"_s,
                    {text, amount, when});
        // Idle inside a transaction and between statements longer than the
        // role's timeouts would allow.
        QThread::msleep(30);
        tx.commit();
    }
    QThread::msleep(30);
    auto q = op->exec(u"SELECT spmc, spjj, spjj * 2 AS doubled, cj_rq FROM sp_spb WHERE spbh = 'SET47'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spmc"_s), text);
    EXPECT_EQ(q.number(u"spjj"_s), amount);
    EXPECT_EQ(q.number(u"doubled"_s), 246.9);
    EXPECT_EQ(q.dateTime(u"cj_rq"_s), when);
    // A literal as the program writes one in its statements.
    EXPECT_EQ(op->scalar(u"SELECT 'a\\b'"_s).toString(), u"a\\b"_s);
    // A statement the server refuses ends no session.
    EXPECT_THROW(op->execute(u"UPDATE sp_czyb SET mm = 'x'"_s), DbError);
    EXPECT_EQ(op->scalar(u"SELECT count(*) FROM sp_spb WHERE spbh = 'SET47'"_s).toInt(), 1);
    // Longer than the role's statement timeout.
    EXPECT_NO_THROW(op->exec(u"SELECT pg_sleep(0.02)"_s));
    op->execute(u"DELETE FROM sp_spb WHERE spbh = 'SET47'"_s);

    // The administrator's login too, at the database's level.
    if (QString::fromLatin1(GetParam().name) == u"database"_s) {
        auto a = admin();
        ASSERT_TRUE(a);
        expectFixed(*a, "administrator");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HostileSettings,
                         ::testing::Values(Level{"role", "ALTER ROLE %1"},
                                           Level{"role_in_database", "ALTER ROLE %1 IN DATABASE %2"},
                                           Level{"database", "ALTER DATABASE %2"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The list login may change its own settings: every PC still reads the list
// of account sets and the companies through it, with the program's settings.
TEST_F(ServerLogins, TheListLoginsOwnSettingsLeaveThePcsReadingTheList) {
    auto su = superuser();
    struct Reset {
        Connection& su;
        ~Reset() {
            try {
                for (const HostileSetting& s : kHostile)
                    su.execute(u"ALTER ROLE "_s + kListLogin + u" RESET "_s + QString::fromLatin1(s.name));
            } catch (const DbError&) {
            }
        }
    } reset{*su};
    for (const HostileSetting& s : kHostile)
        su->execute(u"ALTER ROLE "_s + kListLogin + u" SET "_s + QString::fromLatin1(s.name) + u" = "_s +
                    QString::fromLatin1(s.hostile));
    auto catalog = ld::database::openCatalog(where());
    expectFixed(*catalog, "list login");
    const auto sets = ld::database::listAccountSets(*catalog, kSet);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].ztmc, u"共享账套"_s);
    EXPECT_FALSE(companiesBeforeLogin(*catalog, kSet).empty());
}

// What `run` writes to this process's standard error, where the server's
// notices and warnings to a connection are printed.
QString standardErrorOf(const std::function<void()>& run) {
    QTemporaryFile file;
    if (!file.open()) return u"no file to hold the standard error"_s;
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// The README's once-per-set block over a database whose defaults would
// hide every notice, quote every name and hash passwords with MD5: the
// superuser's session shows the notices and stores the administrator's
// password as a SCRAM verifier, which add_account_set does even under a
// session asking for MD5; the administrator's 连接设置 then sets the set up
// without a single warning (its statistics gathered table by table).
TEST_F(ServerLogins, TheReadmesSessionHoldsItsSettingsAndSettingUpASetWarnsOfNothing) {
    const QString set = u"noticeco30618"_s;
    const QString admin = set + u"_00000"_s;
    QString block = perSetBlock(set, u"notice-admin-pw"_s);
    block.replace(u"\\connect "_s + set + u"\n"_s,
                  u"ALTER DATABASE "_s + set + u" SET client_min_messages = error;\nALTER DATABASE "_s + set +
                      u" SET quote_all_identifiers = on;\nALTER DATABASE "_s + set +
                      u" SET password_encryption = md5;\n\\connect "_s + set +
                      u"\nDROP TABLE IF EXISTS public.never_made;\n"_s);
    ASSERT_TRUE(block.contains(u"never_made"_s));
    QString shown;
    ASSERT_EQ(runAsSuperuser(block, &shown).toStdString(), "");
    EXPECT_TRUE(shown.contains(u"NOTICE:  table \"never_made\" does not exist, skipping"_s)) << shown.toStdString();
    auto su = superuser();
    const auto hashedAsScram = [&] {
        return su->scalar(u"SELECT rolpassword LIKE 'SCRAM-SHA-256$%' FROM pg_authid WHERE rolname = ?"_s, {admin})
            .toBool();
    };
    EXPECT_TRUE(hashedAsScram());
    ASSERT_EQ(runAsSuperuser(u"\\connect "_s + set + u"\nSET password_encryption = md5;\n"
                             u"SELECT ledgerdesk.add_account_set('notice-admin-pw2');\n"_s)
                  .toStdString(),
              "");
    EXPECT_TRUE(hashedAsScram());
    // A warning to the program's connection reaches the standard error.
    const QString control = standardErrorOf([&] {
        auto c = Connection::open(asRole(admin, u"notice-admin-pw2"_s, set));
        c->execute(u"ANALYZE pg_catalog.pg_class"_s);
    });
    EXPECT_TRUE(control.contains(u"pg_class"_s)) << control.toStdString();
    QTemporaryDir pc;
    Outcome o;
    const QString warnings = standardErrorOf(
        [&] { o = connectionSettings(pc.path(), set, u"通知公司"_s, u"notice-admin-pw2"_s); });
    EXPECT_TRUE(o.ok()) << o.message.toStdString();
    EXPECT_FALSE(warnings.contains(u"WARNING"_s) || warnings.contains(u"skipping"_s)) << warnings.toStdString();
    {
        auto c = Connection::open(superuserIn(set));
        EXPECT_TRUE(c->scalar(u"SELECT reltuples >= 0 FROM pg_class WHERE oid = 'public.sp_spb'::regclass"_s).toBool());
    }
    auto catalog = Connection::open(superuserIn(u"ledgerdesk_catalog"_s));
    for (const QString& table : {u"qvz_sp_ztglb"_s, u"qvz_sp_gslb"_s})
        catalog->execute(u"DELETE FROM "_s + table + u" WHERE sjkmc = ?"_s, {set});
    su->execute(u"DROP DATABASE "_s + set + u" WITH (FORCE)"_s);
    for (const QString& role : {admin, set + u"-working"_s, set})
        su->execute(u"DROP ROLE "_s + ld::db::SqlDialect::quoteIdentifier(role));
}

}  // namespace
