#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <map>
#include <thread>

#include "app/kinds_all.h"
#include "database/document_tables.h"
#include "database/operator_roles.h"
#include "database/password.h"
#include "database/schema_upgrade.h"
#include "family/catalogue.h"
#include "family/document_ops.h"
#include "kit/settings/scramble.h"
#include "shell/menu_table.h"
#include "shell/shell_ops.h"
#include "support/earlier_set.h"
#include "support/faults.h"
#include "support/login_steps.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::shell;

namespace {

TEST(ConnectFileTest, RoundTripKeepsEveryValueAndStoresThemScrambled) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qvz_connect.ini"_s);
    const ConnectFile written{.ym = u"db.example.lan"_s, .dkh = u"5433"_s, .dlm = u"ledger_list"_s,
                              .sjk = u"stockwarden30618"_s, .mm = u"list-only"_s};
    writeConnectFile(path, written);
    EXPECT_EQ(readConnectFile(path), written);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(raw.contains(u"[sp]"_s));
    for (const QString& v : {written.ym, written.dlm, written.sjk, written.mm}) EXPECT_FALSE(raw.contains(v)) << v.toStdString();
}

TEST(CopySlots, AtMostTwoCopies) {
    QTemporaryDir dir;
    auto first = acquireCopySlot(dir.path());
    auto second = acquireCopySlot(dir.path());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(acquireCopySlot(dir.path()), nullptr);
    first.reset();
    EXPECT_NE(acquireCopySlot(dir.path()), nullptr) << "a slot frees when its copy ends";
}

TEST(DeleteInside, RefusesEverythingOutsideTheDataFolder) {
    QTemporaryDir root, outside;
    QDir(root.path()).mkpath(u"sp_picture/SP001"_s);
    QFile(root.filePath(u"sp_picture/SP001/SP001-01.jpg"_s)).open(QIODevice::WriteOnly);
    QFile(outside.filePath(u"keep.txt"_s)).open(QIODevice::WriteOnly);
    EXPECT_FALSE(deleteInside(root.path(), outside.filePath(u"keep.txt"_s)));
    EXPECT_FALSE(deleteInside(root.path(), root.filePath(u"sp_picture/../../"_s)));
    EXPECT_FALSE(deleteInside(root.path(), root.path()));
    EXPECT_TRUE(QFile::exists(outside.filePath(u"keep.txt"_s)));
    EXPECT_TRUE(deleteInside(root.path(), root.filePath(u"sp_picture/SP001"_s)));
    EXPECT_FALSE(QDir(root.filePath(u"sp_picture/SP001"_s)).exists());
}

TEST(LastOperator, UserTxtHoldsTheCode) {
    QTemporaryDir dir;
    writeLastOperator(dir.path(), u"00012"_s);
    EXPECT_EQ(readLastOperator(dir.path()), u"00012"_s);
}

// The messages of a moved account set are punctuated as every other message
// is: half-width commas, stops and marks, none from the ideographic or
// full-width blocks.
TEST(MovedAccountSetMessage, UsesHalfWidthPunctuation) {
    const auto fullWidth = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFF65);
    };
    for (const QString& text : {kAccountSetMoved, kNoInitialPassword}) {
        QString found;
        for (const QChar c : text)
            if (fullWidth(c)) found += c;
        EXPECT_TRUE(found.isEmpty()) << text.toStdString() << ": " << found.toStdString();
    }
}

TEST(Formats, DecimalsGiveFormats) {
    EXPECT_EQ(numberFormat(2), u"0.##"_s);
    EXPECT_EQ(numberFormat(0), u"0"_s);
    EXPECT_EQ(numberFormat(12), u"0.#########"_s) << "clamped to nine";
    EXPECT_EQ(fixedFormat(3), u"0.000"_s);
}

TEST(RightsString, ParentsTakeAllPartOrNone) {
    const std::vector<RightsNode> tree = {{u"04z"_s, {}, {}},           {u"04a3z"_s, u"04z"_s, {}},
                                          {u"04a3f1z"_s, u"04a3z"_s, {}}, {u"04a3f1k1z"_s, u"04a3f1z"_s, {}},
                                          {u"04a3f1k2z"_s, u"04a3f1z"_s, {}}, {u"04a4z"_s, u"04z"_s, {}}};
    EXPECT_EQ(buildRightsString(tree, {u"04a3f1k1z"_s}), u"04z_3/04a3z_3/04a3f1z_3/04a3f1k1z_2/04a3f1k2z_1/04a4z_1/"_s);
    const QString all = buildRightsString(tree, {u"04a3f1k1z"_s, u"04a3f1k2z"_s, u"04a4z"_s});
    EXPECT_EQ(all, u"04z_2/04a3z_2/04a3f1z_2/04a3f1k1z_2/04a3f1k2z_2/04a4z_2/"_s);
    EXPECT_EQ(rightState(all, u"04a3z"_s), 2);
    EXPECT_EQ(rightState(u"04a3f1z_3/"_s, u"04a3f1z"_s), 3);
    EXPECT_EQ(rightState(all, u"09a4z"_s), 1);
    EXPECT_TRUE(hasRight(buildRightsString(tree, {u"04a3f1k1z"_s}), u"04a3f1z"_s)) << "part grants the function";
}

TEST(MenuTableTest, EveryActionHasCaptionPathAndKnownGroup) {
    QSet<QString> names;
    for (const MenuEntry& e : menuTable()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names.insert(e.name);
        EXPECT_FALSE(e.caption.isEmpty());
        EXPECT_TRUE(menuGroups().contains(e.menuPath.section(u'/', 0, 0))) << e.name.toStdString();
    }
    ASSERT_NE(findMenuEntry(u"cggl_cgjhgl"_s), nullptr);
    EXPECT_EQ(findMenuEntry(u"cggl_cgjhgl"_s)->right, u"04a3f1z"_s);
    EXPECT_EQ(findMenuEntry(u"cggl_cgjhgl"_s)->menuPath, u"采购管理/采购进货"_s);
    EXPECT_EQ(findMenuEntry(u"xtsz_spcbjsfs"_s)->right, u"09a4z"_s);
    EXPECT_GE(names.size(), 155);
}

TEST(Help, TopicPathFollowsTheMenu) {
    EXPECT_EQ(helpTopicPath(u"/d"_s, {u"基础信息"_s, u"人员"_s}, u"人员信息"_s), u"/d/help/基础信息/人员/人员信息.htm"_s);
}

class ShellDb : public ld::test::DbTest {};

TEST_F(ShellDb, EveryActionRightIsANodeOfTheRightsTree) {
    const auto tree = loadRightsTree(conn());
    QSet<QString> codes;
    for (const auto& n : tree) codes.insert(n.qxbh);
    for (const MenuEntry& e : menuTable()) {
        if (!e.right.isEmpty()) {
            EXPECT_TRUE(codes.contains(e.right)) << e.name.toStdString();
        }
    }
}

TEST_F(ShellDb, VersionCheck) {
    EXPECT_TRUE(checkVersion(conn()).ok());
    conn().execute(u"UPDATE sp_xtbb SET bbh = 'V1.00.00'"_s);
    const Outcome o = checkVersion(conn());
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, u"数据库与此系统版本不符合,请与供应商联系!"_s);
    conn().execute(u"DELETE FROM sp_xtbb"_s);
    EXPECT_FALSE(checkVersion(conn()).ok()) << "no version row, no login";
}

// A fault at any statement the login reads before the password is asked for
// says which read failed, in the program's words, and changes nothing.
TEST_F(ShellDb, AFaultAtAnyStatementOfTheLoginsReadsSaysWhichFailed) {
    const auto snapshot = [this] {
        return ld::test::rowsAsText(conn(), u"SELECT xtbs, bbh, jgbb FROM sp_xtbb ORDER BY id"_s);
    };
    ld::test::expectEachLoginStatementAnswersForItsStep(
        conn(), ld::test::loginSteps(!needsAdministratorLogin(conn()), ld::database::hasOperatorRoles(conn())),
        snapshot);
}

// The demo set's login verifies the password once, the check for the initial
// password included; the initial password's row goes with the first change.
// A row an earlier version wrote, with a hash of its own, is verified at one
// login and then costs nothing more.
TEST_F(ShellDb, ADemoLoginVerifiesThePasswordOnce) {
    const qint64 once = ld::database::passwordHashIterations();
    const auto logIn = [this](const QString& password, bool& initial) {
        const quint64 before = ld::database::pbkdf2RoundsSpent();
        LoginGate gate;
        Tsp_user user;
        const Outcome o = gate.attempt(conn(), u"00000"_s, password, user);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        initial = ld::database::isInitialPassword(conn(), user.czybh, password);
        return qint64(ld::database::pbkdf2RoundsSpent() - before);
    };
    const auto rows = [this] {
        return ld::test::rowsAsText(conn(), u"SELECT i.czybh FROM sp_czycsmmb i ORDER BY i.czybh"_s);
    };
    const QString first = ld::test::testAdminPassword();
    bool initial = false;
    ld::database::giveInitialPassword(conn(), u"00000"_s);
    EXPECT_EQ(logIn(first, initial), once);
    EXPECT_TRUE(initial);
    EXPECT_EQ(logIn(first, initial), once);
    EXPECT_TRUE(initial) << "asked again until changed";
    ASSERT_TRUE(changeOwnPassword(conn(), u"00000"_s, first, u"own-pw-1"_s).ok());
    EXPECT_TRUE(rows().isEmpty()) << "the row goes with the change";
    EXPECT_EQ(logIn(u"own-pw-1"_s, initial), once);
    EXPECT_FALSE(initial);

    // An earlier version's row: the hash of the initial password, salted apart.
    conn().execute(u"INSERT INTO sp_czycsmmb (czybh, mm) VALUES ('00000', ?)"_s,
                   {ld::database::hashPassword(u"own-pw-1"_s)});
    EXPECT_EQ(logIn(u"own-pw-1"_s, initial), 2 * once);
    EXPECT_TRUE(initial);
    EXPECT_EQ(logIn(u"own-pw-1"_s, initial), once);
    EXPECT_TRUE(initial);
    // One an earlier version left behind after the change: gone at the next login.
    conn().execute(u"UPDATE sp_czycsmmb SET mm = ?"_s, {ld::database::hashPassword(first)});
    EXPECT_EQ(logIn(u"own-pw-1"_s, initial), 2 * once);
    EXPECT_FALSE(initial);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(logIn(u"own-pw-1"_s, initial), once);
    EXPECT_FALSE(initial);
}

TEST_F(ShellDb, LoginOutcomes) {
    Tsp_user user;
    LoginGate right;
    EXPECT_TRUE(right.attempt(conn(), u"00000"_s, ld::test::testAdminPassword(), user).ok());
    EXPECT_EQ(user.czybh, u"00000"_s);
    EXPECT_EQ(user.czyxm, u"系统管理员"_s);
    EXPECT_TRUE(hasRight(user.czyqx, u"04a3f1z"_s));

    LoginGate wrong;
    Tsp_user none;
    EXPECT_EQ(wrong.attempt(conn(), u"00000"_s, u"bad"_s, none).ret, 1);
    EXPECT_EQ(wrong.attempt(conn(), u"99999"_s, u"bad"_s, none).ret, 1) << "an unknown code reads the same";
    const Outcome third = wrong.attempt(conn(), u"00000"_s, u"bad2"_s, none);
    EXPECT_EQ(third.ret, 3);
    EXPECT_EQ(third.message, kThreeFailures);
    EXPECT_TRUE(wrong.exhausted());
    EXPECT_EQ(wrong.attempt(conn(), u"00000"_s, ld::test::testAdminPassword(), none).ret, 3)
        << "after three failures even the right password is refused";
    EXPECT_TRUE(none.czybh.isEmpty());

    ASSERT_TRUE(saveOperator(conn(), {u"00007"_s, u"张三"_s, u"04z_3/"_s, {}, u"N"_s, {}}, true).ok());
    ASSERT_TRUE(setOperatorPassword(conn(), u"00007"_s, u"pw7"_s).ok());
    EXPECT_TRUE(conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00007'"_s).toString().startsWith(u"pbkdf2"_s));
    ASSERT_TRUE(saveOperator(conn(), {u"00007"_s, u"张三"_s, u"04z_3/"_s, {}, u"Y"_s, {}}, false).ok());
    LoginGate stopped;
    const Outcome s = stopped.attempt(conn(), u"00007"_s, u"pw7"_s, none);
    EXPECT_EQ(s.ret, 2);
    EXPECT_EQ(s.message, kOperatorStopped);
    EXPECT_FALSE(saveOperator(conn(), {u"00000"_s, u"x"_s, {}, {}, u"Y"_s, {}}, false).ok());
    EXPECT_FALSE(deleteOperator(conn(), u"00000"_s).ok());
}

// Every failure of one login form takes the time of its place in the row,
// whether the code is unknown or the password wrong; the recorder stands in
// for the wait.
TEST_F(ShellDb, EveryFailureTakesTheSameTimeAndEachLonger) {
    std::vector<qint64> totals;
    LoginGate::setPauseForTesting([&](qint64 total, qint64) { totals.push_back(total); });
    struct Try {
        const char* name;
        const char* code;
        const char* password;
        int ret;
    };
    const Try tries[] = {{"unknown_code", "99999", "bad", 1},
                         {"wrong_password", "00000", "bad", 1},
                         {"third_failure", "00000", "bad2", 3}};
    LoginGate gate;
    Tsp_user none;
    for (const Try& t : tries)
        EXPECT_EQ(gate.attempt(conn(), QString::fromUtf8(t.code), QString::fromUtf8(t.password), none).ret, t.ret)
            << t.name;
    LoginGate other;
    other.attempt(conn(), u"00000"_s, u"bad"_s, none);
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals[0], LoginGate::failureTimeMs(1));
    EXPECT_EQ(totals[1], LoginGate::failureTimeMs(2));
    EXPECT_EQ(totals[2], LoginGate::failureTimeMs(3));
    EXPECT_LT(totals[0], totals[1]);
    EXPECT_LT(totals[1], totals[2]);
    EXPECT_EQ(totals[3], totals[0]) << "an unknown code and a wrong password take the same time";
    // A good login waits for nothing.
    LoginGate right;
    EXPECT_TRUE(right.attempt(conn(), u"00000"_s, ld::test::testAdminPassword(), none).ok());
    LoginGate::setPauseForTesting([](qint64, qint64) {});
    EXPECT_EQ(totals.size(), 4u);
}

// Whatever was wrong, a failed login answers alike, takes the first
// failure's time from its start and spends the same hashing work before it
// (counted in PBKDF2 rounds: those of one verification at today's count);
// a stopped operator who typed their password is told so after the same
// work and time.
TEST_F(ShellDb, EveryKindOfFailureAnswersAlikeAfterTheSameWorkAndTime) {
    const int own = ld::database::passwordHashIterations();
    for (const char* code : {"00006", "00007", "00008", "00009"})
        ASSERT_TRUE(saveOperator(conn(), {QString::fromUtf8(code), u"操作员"_s, {}, {}, u"N"_s, {}}, true).ok());
    ASSERT_TRUE(setOperatorPassword(conn(), u"00006"_s, u"pw6"_s).ok());
    ASSERT_TRUE(setOperatorPassword(conn(), u"00007"_s, u"pw7"_s).ok());
    ASSERT_TRUE(saveOperator(conn(), {u"00007"_s, u"操作员"_s, {}, {}, u"Y"_s, {}}, false).ok());
    conn().execute(u"UPDATE sp_czyb SET mm = ? WHERE czybh = '00008'"_s,
                   {ld::database::hashPassword(u"old-pw"_s, own / 2)});
    conn().execute(u"UPDATE sp_czyb SET mm = '' WHERE czybh = '00009'"_s);
    struct Kind {
        const char* name;
        const char* code;
        const char* password;
        int ret;
        QString message;
    };
    const Kind kinds[] = {
        {"unknown_code", "99999", "bad", 1, kWrongPassword},
        {"wrong_password", "00006", "bad", 1, kWrongPassword},
        {"older_hash", "00008", "bad", 1, kWrongPassword},
        {"no_hash", "00009", "bad", 1, kWrongPassword},
        {"stopped_operator", "00007", "bad", 1, kWrongPassword},
        {"stopped_operator_with_their_password", "00007", "pw7", 2, kOperatorStopped},
    };
    std::vector<qint64> totals;
    LoginGate::setPauseForTesting([&](qint64 total, qint64) { totals.push_back(total); });
    for (const Kind& k : kinds) {
        totals.clear();
        LoginGate gate;
        Tsp_user none;
        const quint64 before = ld::database::pbkdf2RoundsSpent();
        const Outcome o = gate.attempt(conn(), QString::fromUtf8(k.code), QString::fromUtf8(k.password), none);
        EXPECT_EQ(ld::database::pbkdf2RoundsSpent() - before, quint64(own)) << k.name;
        EXPECT_EQ(o.ret, k.ret) << k.name;
        EXPECT_EQ(o.message, k.message) << k.name;
        EXPECT_EQ(totals, std::vector<qint64>{LoginGate::failureTimeMs(1)}) << k.name;
    }
    LoginGate::setPauseForTesting([](qint64, qint64) {});
}

TEST_F(ShellDb, AHashOfFewerIterationsIsMadeAgainAtTheNextGoodLogin) {
    const int own = ld::database::passwordHashIterations();
    conn().execute(u"UPDATE sp_czyb SET mm = ? WHERE czybh = '00000'"_s,
                   {ld::database::hashPassword(u"old-pw"_s, own / 2)});
    Tsp_user user;
    LoginGate wrong;
    wrong.attempt(conn(), u"00000"_s, u"not-it"_s, user);
    EXPECT_TRUE(conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00000'"_s).toString().contains(
        u"$"_s + QString::number(own / 2) + u"$"_s))
        << "a failed login changes nothing";
    LoginGate gate;
    ASSERT_TRUE(gate.attempt(conn(), u"00000"_s, u"old-pw"_s, user).ok());
    const QString now = conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00000'"_s).toString();
    EXPECT_TRUE(now.startsWith(u"pbkdf2-sha256$"_s + QString::number(own) + u"$"_s)) << now.toStdString();
    EXPECT_TRUE(ld::database::verifyPassword(u"old-pw"_s, now));
    EXPECT_FALSE(ld::database::needsRehash(now));
}

// Two copies of the program log the same operator in at the same moment,
// both with a hash that is made again: neither fails (on SQLite a write that
// widened the login's read was refused at once, "database is locked"), and
// the hash left verifies the password with the iterations new ones get.
TEST_F(ShellDb, TwoCopiesLoggingInAtOnceBothGetInWhileTheHashIsMadeAgain) {
    const int own = ld::database::passwordHashIterations();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        conn().execute(u"UPDATE sp_czyb SET mm = ? WHERE czybh = '00000'"_s,
                       {ld::database::hashPassword(u"old-pw"_s, own / 2)});
        Outcome outcomes[2];
        std::exception_ptr faults[2];
        std::latch start(2);
        {
            std::vector<std::thread> copies;
            for (int i = 0; i < 2; ++i) {
                copies.emplace_back([&, i] {
                    try {
                        auto c = database().openAnother();
                        Tsp_user user;
                        LoginGate gate;
                        start.arrive_and_wait();
                        outcomes[i] = gate.attempt(*c, u"00000"_s, u"old-pw"_s, user);
                    } catch (...) {
                        faults[i] = std::current_exception();
                    }
                });
            }
            for (auto& t : copies) t.join();
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(faults[i]) << "copy " << i;
            EXPECT_TRUE(outcomes[i].ok()) << outcomes[i].message.toStdString();
        }
        const QString now = conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00000'"_s).toString();
        EXPECT_TRUE(ld::database::verifyPassword(u"old-pw"_s, now));
        EXPECT_FALSE(ld::database::needsRehash(now));
    }
}

// The program hashes with 600,000 iterations; a test process lowers that
// count for speed, and new hashes follow whatever count is in force.
TEST(PasswordHash, TheProgramsOwnIterationCountIs600000) {
    const int lowered = ld::database::passwordHashIterations();
    EXPECT_TRUE(ld::database::hashPassword(u"pw"_s).startsWith(u"pbkdf2-sha256$"_s + QString::number(lowered) + u"$"_s));
    ld::database::setPasswordHashIterationsForTesting(0);
    EXPECT_EQ(ld::database::passwordHashIterations(), 600000);
    // Under the program's own count an older hash of 20,000 is made again.
    EXPECT_TRUE(ld::database::needsRehash(ld::database::hashPassword(u"pw"_s, 20000)));
    EXPECT_FALSE(ld::database::needsRehash(u"pbkdf2-sha256$600000$c2FsdA==$aGFzaA=="_s));
    ld::database::setPasswordHashIterationsForTesting(lowered);
}

TEST_F(ShellDb, PasswordChangeNeedsTheOldOne) {
    EXPECT_FALSE(changeOwnPassword(conn(), u"00000"_s, u"bad"_s, u"new"_s).ok());
    EXPECT_TRUE(changeOwnPassword(conn(), u"00000"_s, ld::test::testAdminPassword(), u"new"_s).ok());
    Tsp_user user;
    LoginGate gate;
    EXPECT_TRUE(gate.attempt(conn(), u"00000"_s, u"new"_s, user).ok());
}

TEST_F(ShellDb, SettingsDefaultsHoldWithAnEmptyTable) {
    conn().execute(u"DELETE FROM sp_szb"_s);
    const Tsp_sz s = loadSystemSettings(conn(), u"/pictures/"_s);
    EXPECT_EQ(s.slws, 2);
    EXPECT_EQ(s.jegs, u"0.##"_s);
    EXPECT_EQ(s.slgs_gd, u"0.00"_s);
    EXPECT_EQ(s.tygs, u"0.######"_s);
    EXPECT_EQ(s.bbmc, 0);
    EXPECT_EQ(s.xsyj, 0);
    EXPECT_EQ(s.sptp, 1);
    EXPECT_EQ(s.spxjl, 1);
    EXPECT_EQ(s.lj, u"/pictures/"_s);
    EXPECT_EQ(s.spbh, 1);
    EXPECT_EQ(s.spbh_ws, 5);
    EXPECT_EQ(s.gzbh_qz, QString());
    EXPECT_EQ(s.spcbjsfs, u"商品成本价"_s);
}

// A new account set starts with the negative-stock warning on.
TEST_F(ShellDb, ANewAccountSetWarnsBeforeStockGoesNegative) {
    EXPECT_EQ(loadSystemSettings(conn(), {}).spfkcstx, 1);
}

TEST_F(ShellDb, SettingsRowsAreReadAndSavedBack) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spbh', 'SP,6', 0), ('gzbh', 'GZ,4', 1),"
                   " ('spcbjsfs', '移动平均法', 0)"_s);
    Tsp_sz s = loadSystemSettings(conn(), {});
    EXPECT_EQ(s.spbh, 0);
    EXPECT_EQ(s.spbh_qz, u"SP"_s);
    EXPECT_EQ(s.spbh_ws, 6);
    EXPECT_EQ(s.gzbh_qz, u"GZ"_s);
    EXPECT_EQ(s.gzbh_ws, 4);
    EXPECT_EQ(s.spcbjsfs, u"移动平均法"_s);
    Tsp_sz after = s;
    after.jews = 4;
    after.spfkcstx = 1;
    EXPECT_FALSE(saveSystemSettings(conn(), s, after)) << "no restart for decimals";
    const Tsp_sz back = loadSystemSettings(conn(), {});
    EXPECT_EQ(back.jews, 4);
    EXPECT_EQ(back.jegs, u"0.####"_s);
    EXPECT_EQ(back.spfkcstx, 1);
    EXPECT_EQ(back.spbh_qz, u"SP"_s) << "rows of other dialogs are left alone";
    after.xsyj = 1;
    EXPECT_TRUE(saveSystemSettings(conn(), back, after)) << "sales performance changed: restart";
}

TEST_F(ShellDb, NoCustomColumnsWithoutTheirTable) {
    if (conn().tables().contains(u"sp_sp_columnb"_s)) conn().execute(u"DROP TABLE sp_sp_columnb"_s);
    EXPECT_TRUE(loadCustomColumns(conn()).empty());
    EXPECT_TRUE(customColumnSelect({}).isEmpty());
}

TEST_F(ShellDb, CustomColumnsExistingInGoodsTableOnly) {
    if (!conn().tables().contains(u"sp_spb"_s)) conn().execute(u"CREATE TABLE sp_spb (id INTEGER, spbh TEXT, ys TEXT, cz TEXT)"_s);
    const QStringList goods = conn().columns(u"sp_spb"_s);
    if (!goods.contains(u"ys"_s)) conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"ys"_s, u"TEXT"_s));
    if (!goods.contains(u"cz"_s)) conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"cz"_s, u"TEXT"_s));
    if (conn().tables().contains(u"sp_sp_columnb"_s)) conn().execute(u"DROP TABLE sp_sp_columnb"_s);
    conn().execute(u"CREATE TABLE sp_sp_columnb (id INTEGER, zdbh TEXT, zdmc TEXT, px TEXT, nx TEXT, zdjzbxs TEXT, cyz TEXT)"_s);
    conn().execute(u"INSERT INTO sp_sp_columnb VALUES (1, 'cz', '材质', '2', '文本', 'N', ''),"
                   " (2, 'ys', '颜色', '', '文本', 'N', '红\n蓝'), (3, 'gone', '已删', '1', '文本', 'N', ''),"
                   " (4, 'cz', '材质2', '3', '数字', 'Y', '')"_s);
    const auto cols = loadCustomColumns(conn());
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].zdbh, u"ys"_s) << "an empty px sorts first";
    EXPECT_EQ(cols[1].zdmc, u"材质"_s);
    EXPECT_EQ(customColumnSelect(cols), u",hh.ys,hh.cz"_s);
    const auto crit = customCriteria(cols);
    ASSERT_EQ(crit.size(), 2u);
    EXPECT_EQ(crit[0].zdmc, u"颜色"_s) << "common values: no %";
    EXPECT_EQ(crit[1].zdmc, u"材质%"_s);
}

TEST_F(ShellDb, LogRowCarriesOperatorHostAndTime) {
    writeLog(conn(), {u"00000"_s, u"系统管理员"_s, u"03z_2/"_s}, u"登录系统"_s, u"pc-7"_s, u"10.0.0.7"_s);
    auto q = conn().exec(u"SELECT czybh, czyxm, nr, jsjmc, ipdz, czsj FROM sp_czrzb"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"nr"_s), u"登录系统"_s);
    EXPECT_EQ(q.text(u"jsjmc"_s), u"pc-7"_s);
    EXPECT_EQ(q.text(u"ipdz"_s), u"10.0.0.7"_s);
    EXPECT_TRUE(q.dateTime(u"czsj"_s).isValid());
}

class Clearing : public ld::test::DbTest {
protected:
    // The kinds keeping rows in the tables below, registered as the sales and
    // requisition kinds register themselves.
    void SetUp() override {
        DbTest::SetUp();
        for (const auto& [prefix, caption] : {std::pair{u"XC"_s, u"销售出货"_s}, std::pair{u"XT"_s, u"销售退货"_s},
                                              std::pair{u"XH"_s, u"销售换货"_s}}) {
            ld::database::registerDocumentTables(
                {.prefix = prefix, .headerTable = u"sp_xschb"_s, .lineTables = {u"sp_xschjlb"_s}});
            ld::database::registerKindFacts({.prefix = prefix, .caption = caption});
        }
        ld::database::registerDocumentTables(
            {.prefix = u"CS"_s, .headerTable = u"sp_cgsqb"_s, .lineTables = {u"sp_cgsqjlb"_s}});
        ld::database::registerKindFacts({.prefix = u"CS"_s, .caption = u"采购申请"_s});
    }
    void makeTable(const QString& t) {
        if (!conn().tables().contains(t)) conn().execute(u"CREATE TABLE "_s + t + u" (id INTEGER, djbh TEXT)"_s);
        conn().execute(u"DELETE FROM "_s + t);
    }
    int count(const QString& t, const QString& prefix = {}) {
        return conn().scalar(u"SELECT COUNT(*) FROM "_s + t + u" WHERE djbh LIKE ?"_s, {prefix + u"%"_s}).toInt();
    }
};

TEST_F(Clearing, SharedTablesLoseOnlyTheChosenKinds) {
    for (const QString& t : {u"sp_xschb"_s, u"sp_xschjlb"_s, u"sp_cgsqb"_s, u"sp_cgsqjlb"_s}) makeTable(t);
    for (const QString& n : {u"XC2401010001"_s, u"XT2401010001"_s, u"XH2401010001"_s})
        for (const QString& t : {u"sp_xschb"_s, u"sp_xschjlb"_s}) conn().execute(u"INSERT INTO "_s + t + u" (djbh) VALUES (?)"_s, {n});
    conn().execute(u"INSERT INTO sp_cgsqb (djbh) VALUES ('CS2401010001')"_s);
    conn().execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES ('XT', 1, '销售退货', 'XT2401010001'),"
                   " ('XC', 1, '销售出货', 'XC2401010001')"_s);
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('xsyj', '', 1)"_s);
    conn().execute(u"UPDATE sp_szb SET sz = 0 WHERE gjz = 'spfkcstx'"_s);  // the operator switched the warning off
    QTemporaryDir folder;
    QFile(folder.filePath(u"VurED.ini"_s)).open(QIODevice::WriteOnly);

    ASSERT_TRUE(clearData(conn(), {u"销售退货"_s}, folder.path()).ok());
    EXPECT_EQ(count(u"sp_xschb"_s), 2);
    EXPECT_EQ(count(u"sp_xschb"_s, u"XT"_s), 0);
    EXPECT_EQ(count(u"sp_xschjlb"_s, u"XT"_s), 0);
    EXPECT_EQ(count(u"sp_cgsqb"_s), 1) << "other kinds untouched";
    EXPECT_EQ(conn().scalar(u"SELECT zhdh FROM sp_lsh WHERE dh = 'XT'"_s).toString(), u"XT2401010001"_s)
        << "the numbering goes on past the cleared numbers";
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_lsh WHERE dh = 'XC'"_s));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"VurED.ini"_s)));
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_szb"_s).toInt(), 2) << "the seeded row and xsyj stay";

    ASSERT_TRUE(clearData(conn(), {u"销售出货"_s, u"销售换货"_s, kRestoreSettings}, folder.path()).ok());
    EXPECT_EQ(count(u"sp_xschb"_s), 0);
    EXPECT_EQ(count(u"sp_xschjlb"_s), 0);
    // The initial settings are the seeded ones: the negative-stock warning on again.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_szb"_s).toInt(), 1);
    EXPECT_EQ(loadSystemSettings(conn(), {}).spfkcstx, 1);
    EXPECT_EQ(count(u"sp_cgsqb"_s), 1);
}

// The data clearing over the program's own catalogue of kinds, registered
// afresh: other cases here register kinds of their own under the same prefixes.
class ClearedKinds : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::app::registerAllKinds();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('W1', '甲仓', 'Y'), ('W2', '乙仓', 'Y')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A', '螺丝', '个', 1, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                       "('W1', 'A', 100, 1, 0, 0, 100, 0), ('W2', 'A', 100, 1, 0, 0, 100, 0)"_s);
    }
    // A document of the kind for `partner`: one line of goods A at `price`,
    // `paid` of it paid on the spot; a money document is an advance of `price`.
    static ld::family::DocumentDraft draftOf(const ld::family::DocumentKind& k, const QString& partner = u"S01"_s,
                                             double price = 1, double paid = 0) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"cxyje"_s, paid}, {u"wldwbh"_s, partner}};
        const QStringList warehouses{u"W1"_s, u"W2"_s};
        const std::vector<ld::family::WarehouseRole> roles = k.warehouses();
        for (size_t r = 0; r < roles.size() && r < size_t(warehouses.size()); ++r) {
            d.header.insert(roles[r].codeColumn, warehouses[int(r)]);
            d.header.insert(roles[r].nameColumn, u"某仓"_s);
        }
        const std::vector<ld::family::LineSet> sets = k.lineSets();
        d.moreLines.resize(sets.size() - 1);
        if (k.finance.settlement) {
            // A money document: an advance, which writes nothing off.
            d.header.insert(u"lx"_s, k.finance.settlement->advanceType);
            d.header.insert(u"ze"_s, price);
            return d;
        }
        for (size_t set = 0; set < sets.size(); ++set)
            (set == 0 ? d.lines : d.moreLines[set - 1])
                .push_back(ld::family::namedLine(k,
                                                 {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s},
                                                  {u"sl"_s, 1.0}, {u"dj"_s, price}, {u"je"_s, price}, {u"zk"_s, 1.0},
                                                  {u"pdsl"_s, 100.0}},
                                                 set));
        return d;
    }
};

// A kind cleared by the data clearing starts afresh. Each kind's item is
// cleared in turn after an audited document of the kind, whose audit left
// its record of what it moved: the kind's next document is numbered past the
// cleared one, which rows left behind may still name, and saves, audits,
// un-audits, audits again and voids as on a new account set.
TEST_F(ClearedKinds, NewDocumentsSaveAuditUnauditAndVoidAsOnANewAccountSet) {
    namespace family = ld::family;
    using family::DocumentDraft;
    using family::DocumentKind;
    using family::SaveResult;
    const family::Operator op{u"00000"_s, u"系统管理员"_s};
    constexpr int kDecimals = 2;
    const std::vector<const DocumentKind*> catalogue = family::registeredDocumentKinds();
    QTemporaryDir folder;
    int cleared = 0;
    int recorded = 0;  // kinds whose cleared document left its audit's record
    for (const auto& item : ld::shell::listClearingItems(conn())) {
        if (item.dh.isEmpty()) continue;
        SCOPED_TRACE(item.xmmc.toStdString());
        const auto kind = std::find_if(catalogue.begin(), catalogue.end(),
                                       [&](const DocumentKind* k) { return k->identity.prefix == item.dh; });
        ASSERT_NE(kind, catalogue.end());
        const DocumentKind& k = **kind;
        const SaveResult first = family::saveDocument(conn(), k, draftOf(k), op, kDecimals);
        ASSERT_TRUE(first.ok()) << first.message.toStdString();
        const family::Outcome audited = family::auditDocument(conn(), k, first.djbh, op, kDecimals);
        ASSERT_TRUE(audited.ok()) << audited.message.toStdString();
        if (conn().exists(u"SELECT 1 FROM sp_kcczjlb WHERE djbh = ?"_s, {first.djbh})) ++recorded;
        ASSERT_TRUE(ld::shell::clearData(conn(), {item.xmmc}, folder.path()).ok());
        ++cleared;

        const SaveResult again = family::saveDocument(conn(), k, draftOf(k), op, kDecimals);
        ASSERT_TRUE(again.ok()) << again.message.toStdString();
        const qsizetype day = k.identity.prefix.size() + 6;
        EXPECT_EQ(again.djbh.left(day), first.djbh.left(day));
        EXPECT_EQ(again.djbh.mid(day).toInt(), first.djbh.mid(day).toInt() + 1)
            << "the numbering goes on past the cleared number";
        const auto state = [&] {
            return conn()
                .scalar(u"SELECT sfsh || sfzf FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {again.djbh})
                .toString();
        };
        const struct {
            const char* step;
            std::function<family::Outcome()> run;
            const char* state;  // sfsh and sfzf after it
        } steps[] = {
            {"audit", [&] { return family::auditDocument(conn(), k, again.djbh, op, kDecimals); }, "YN"},
            {"unaudit", [&] { return family::unauditDocument(conn(), k, again.djbh, op, kDecimals); }, "NN"},
            {"audit_again", [&] { return family::auditDocument(conn(), k, again.djbh, op, kDecimals); }, "YN"},
            {"void", [&] { return family::voidDocument(conn(), k, again.djbh, op, kDecimals); }, "YY"},
        };
        for (const auto& step : steps) {
            const family::Outcome o = step.run();
            EXPECT_TRUE(o.ok()) << step.step << ": " << o.message.toStdString();
            EXPECT_EQ(state(), QString::fromLatin1(step.state)) << step.step;
        }
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {again.djbh}).toInt(), 0)
            << "a void takes back what the new document's audit moved, and nothing of the cleared one's is left";
    }
    EXPECT_GT(cleared, 0);
    EXPECT_GT(recorded, 0);
}

// A receipt (or a delivery) paid in part on the spot whose automatic money
// document was cleared by the data clearing, and an audited advance of another
// partner saved afterwards: the receipt's un-audit (the delivery's void) goes
// through and leaves the advance as it was, and takes back what its own money
// document booked, so an audit again books it once. The advance is numbered
// past the cleared money document; on a set an earlier version cleared, whose
// numbering began again, it took that number, and is still left alone.
struct ClearedMoneyCase {
    const char* name;
    const char* prefix;  // the surviving document's kind
    bool voiding;
    bool earlierVersion;
};

class ClearedMoney : public ClearedKinds, public ::testing::WithParamInterface<ClearedMoneyCase> {};

TEST_P(ClearedMoney, TheStepOfASurvivingDocumentLeavesAnotherPartnersMoneyAlone) {
    namespace family = ld::family;
    const ClearedMoneyCase& t = GetParam();
    const family::Operator op{u"00000"_s, u"系统管理员"_s};
    constexpr int kDecimals = 2;
    const std::vector<const family::DocumentKind*> catalogue = family::registeredDocumentKinds();
    const auto kind = std::find_if(catalogue.begin(), catalogue.end(), [&](const family::DocumentKind* k) {
        return k->identity.prefix == QString::fromLatin1(t.prefix);
    });
    ASSERT_NE(kind, catalogue.end());
    const family::DocumentKind& k = **kind;
    const ld::database::MoneySide& side = *k.finance.money->side;
    const family::DocumentKind money = family::moneyDocumentKind(side);
    const auto value = [&](const QString& table, const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s + table + u" WHERE djbh = ?"_s,
                             {djbh});
    };
    const family::SaveResult source = family::saveDocument(conn(), k, draftOf(k, u"S01"_s, 100, 60), op, kDecimals);
    ASSERT_TRUE(source.ok()) << source.message.toStdString();
    ASSERT_TRUE(family::auditDocument(conn(), k, source.djbh, op, kDecimals).ok());
    const QString cwdh = value(k.tables.headerTable, source.djbh, "cwdh").toString();
    ASSERT_FALSE(cwdh.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(ld::shell::clearData(conn(), {side.noun}, folder.path()).ok());
    if (t.earlierVersion) conn().execute(u"DELETE FROM sp_lsh WHERE dh = ?"_s, {side.prefix});
    const family::SaveResult other = family::saveDocument(conn(), money, draftOf(money, u"S02"_s, 77), op, kDecimals);
    ASSERT_TRUE(other.ok()) << other.message.toStdString();
    ASSERT_TRUE(family::auditDocument(conn(), money, other.djbh, op, kDecimals).ok());
    EXPECT_EQ(other.djbh == cwdh, t.earlierVersion) << "a number a surviving row names is not given again";

    const family::Outcome o = t.voiding ? family::voidDocument(conn(), k, source.djbh, op, kDecimals)
                                        : family::unauditDocument(conn(), k, source.djbh, op, kDecimals);
    EXPECT_TRUE(o.ok()) << o.message.toStdString();
    EXPECT_EQ(value(side.headerTable, other.djbh, "sfsh").toString() + value(side.headerTable, other.djbh, "sfzf").toString(),
              u"YN"_s);
    EXPECT_DOUBLE_EQ(value(side.headerTable, other.djbh, "ze").toDouble(), 77);
    EXPECT_EQ(value(side.headerTable, other.djbh, "wldwbh").toString(), u"S02"_s);
    EXPECT_DOUBLE_EQ(value(k.tables.headerTable, source.djbh, "yje").toDouble(), 0);
    EXPECT_EQ(value(k.tables.headerTable, source.djbh, "sfsh").toString() +
                  value(k.tables.headerTable, source.djbh, "sfzf").toString(),
              t.voiding ? u"YY"_s : u"NN"_s);
    if (t.voiding) return;
    ASSERT_TRUE(family::auditDocument(conn(), k, source.djbh, op, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(k.tables.headerTable, source.djbh, "yje").toDouble(), 60) << "booked once";
    const QString paid = value(k.tables.headerTable, source.djbh, "cwdh").toString();
    EXPECT_NE(paid, other.djbh);
    EXPECT_NE(paid, cwdh);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearedMoney,
                         ::testing::Values(ClearedMoneyCase{"receipt_unaudited", "CJ", false, false},
                                           ClearedMoneyCase{"receipt_unaudited_earlier_version", "CJ", false, true},
                                           ClearedMoneyCase{"delivery_voided", "XC", true, false},
                                           ClearedMoneyCase{"delivery_voided_earlier_version", "XC", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// Any operator may write the clearing items' rows; what an item empties is
// the program's own. Rows edited or added to name the operators', rights,
// version, log and settings tables, or another kind's prefix, make the
// administrator's clearing empty only the chosen items' own tables, and the
// administrator still logs in afterwards.
struct ClearingAttack {
    const char* name;
    const char* statement;       // what the operator wrote into sp_sjqkb
    QStringList chosen;          // what the administrator then clears
    QStringList emptied;         // the chosen items' own tables
};

class ClearingAttacks : public Clearing, public ::testing::WithParamInterface<ClearingAttack> {};

const QString kAttackTables = u"sp_szb,sp_kdszb,sp_czrzb,sp_xtbb,sp_czyb,sp_xtqxb"_s;

TEST_P(ClearingAttacks, EmptyOnlyTheChosenItemsOwnTables) {
    const ClearingAttack& t = GetParam();
    for (const QString& table : {u"sp_xschb"_s, u"sp_xschjlb"_s, u"sp_cgsqb"_s, u"sp_cgsqjlb"_s}) makeTable(table);
    conn().execute(u"INSERT INTO sp_cgsqb (djbh) VALUES ('CS2401010001')"_s);
    conn().execute(u"INSERT INTO sp_cgsqjlb (djbh) VALUES ('CS2401010001')"_s);
    conn().execute(u"INSERT INTO sp_xschb (djbh) VALUES ('XC2401010001')"_s);
    conn().execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES ('XC', 1, '销售出货', 'XC2401010001'),"
                   " ('CS', 1, '采购申请', 'CS2401010001')"_s);
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES ('cgsqgl_jbr', '经办人', 'Y', '张三')"_s);
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('xsyj', '', 1)"_s);
    conn().execute(u"INSERT INTO sp_czrzb (czybh, czyxm, nr, jsjmc, ipdz) VALUES ('00000', '系统管理员', '登录系统', "
                   "'pc', '10.0.0.1')"_s);
    const QStringList kept = QStringList{u"sp_xschb"_s, u"sp_czrzb"_s, u"sp_xtbb"_s, u"sp_czyb"_s, u"sp_xtqxb"_s,
                                         u"sp_szb"_s, u"sp_kdszb"_s};
    std::map<QString, int> before;
    for (const QString& table : kept) before[table] = conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    conn().execute(QString::fromUtf8(t.statement).replace(u"{attack}"_s, kAttackTables));

    QTemporaryDir folder;
    ASSERT_TRUE(clearData(conn(), t.chosen, folder.path()).ok());
    for (const QString& table : t.emptied)
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(), 0) << table.toStdString();
    for (const QString& table : kept) {
        if (t.emptied.contains(table)) continue;
        const int now = conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
        // The settings item brings sp_szb back to the seeded row alone.
        if (table == u"sp_szb"_s && t.chosen.contains(kRestoreSettings)) EXPECT_EQ(now, 1);
        else EXPECT_EQ(now, before[table]) << table.toStdString();
    }
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_lsh WHERE dh = 'XC'"_s)) << "another kind's numbering stays";
    EXPECT_EQ(conn().scalar(u"SELECT zhdh FROM sp_lsh WHERE dh = 'CS'"_s).toString(), u"CS2401010001"_s)
        << "a cleared kind's numbering goes on past its cleared numbers";

    EXPECT_TRUE(checkVersion(conn()).ok());
    LoginGate gate;
    Tsp_user user;
    EXPECT_TRUE(gate.attempt(conn(), u"00000"_s, ld::test::testAdminPassword(), user).ok());
    EXPECT_EQ(user.czyxm, u"系统管理员"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClearingAttacks,
    ::testing::Values(
        ClearingAttack{"kind_item_names_kept_tables",
                       "UPDATE sp_sjqkb SET bm = '{attack}', dh = '' WHERE xmmc = '采购申请'",
                       {u"采购申请"_s},
                       {u"sp_cgsqb"_s, u"sp_cgsqjlb"_s}},
        ClearingAttack{"settings_item_names_kept_tables",
                       "UPDATE sp_sjqkb SET bm = '{attack}' WHERE xmmc = '恢复初始设置'",
                       {kRestoreSettings},
                       {u"sp_kdszb"_s}},
        ClearingAttack{"kind_item_takes_another_kinds_prefix",
                       "UPDATE sp_sjqkb SET dh = 'XC' WHERE xmmc = '采购申请'",
                       {u"采购申请"_s},
                       {u"sp_cgsqb"_s, u"sp_cgsqjlb"_s}},
        ClearingAttack{"added_item_names_kept_tables",
                       "INSERT INTO sp_sjqkb (xmmc, bm, dh, px) VALUES ('坏项目', '{attack};drop table x', '', 99)",
                       {u"坏项目"_s, u"采购申请"_s},
                       {u"sp_cgsqb"_s, u"sp_cgsqjlb"_s}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ConnectionSettings, AutomaticLocalSetUpCreatesTheAccountSetAndWritesTheFiles) {
    QTemporaryDir data;
    const QString connectPath = data.filePath(u"qvz_connect.ini"_s), iniPath = data.filePath(u"sw.ini"_s);
    ConnectionChoice choice;
    choice.way = 1;
    choice.file = {.ym = u"ignored"_s, .sjk = u"demo_set"_s, .mm = u"db-secret"_s};
    choice.ztmc = u"演示账套"_s;
    EXPECT_FALSE(applyConnectionSettings(choice, data.path(), connectPath, iniPath, nullptr).ok()) << "new set needs an admin password";
    choice.adminPassword = u"adm"_s;
    choice.file.sjk = u"Bad Name"_s;
    EXPECT_FALSE(applyConnectionSettings(choice, data.path(), connectPath, iniPath, nullptr).ok());
    choice.file.sjk = u"demo_set"_s;
    ASSERT_TRUE(applyConnectionSettings(choice, data.path(), connectPath, iniPath, nullptr).ok());

    const ConnectFile f = readConnectFile(connectPath);
    EXPECT_TRUE(f.ym.isEmpty());
    EXPECT_EQ(f.sjk, u"demo_set"_s);
    ld::settings::IniFile ini(iniPath);
    EXPECT_EQ(ini.text(keys::kDlfs), u"1"_s);
    EXPECT_EQ(ini.text(keys::kInitialCatalog), u"演示账套"_s);
    // The automatic set-up has no database login: no password is kept, in any form.
    EXPECT_FALSE(ini.contains(u"sp"_s, u"Password"_s));
    EXPECT_EQ(ini.text(keys::kStoredPassword), QString());
    QFile raw(iniPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("db-secret"));

    const auto where = accountSetServer(f, data.path());
    auto catalog = ld::database::openCatalog(where);
    const auto sets = ld::database::listAccountSets(*catalog, u"demo_set"_s);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].ztmc, u"演示账套"_s);
    auto conn = ld::database::openAccountSet(where, u"demo_set"_s);
    Tsp_user user;
    LoginGate gate;
    EXPECT_TRUE(gate.attempt(*conn, u"00000"_s, u"adm"_s, user).ok());
    EXPECT_TRUE(checkVersion(*conn).ok());
}

// While another PC holds the account set (on SQLite its write transaction,
// on PostgreSQL a transaction that read the version table the upgrade locks
// first), opening an older set waits at most the upgrade's limit, then says
// the set is in use on another PC and leaves it as it was; once that PC lets
// go, the next login upgrades it. The connection's own lock wait is back
// either way.
TEST(SchemaUpgradeLock, AnotherPcHoldingTheSetDefersTheUpgradeToALaterLogin) {
    using namespace std::chrono_literals;
    ld::test::ScratchDatabase earlier;
    auto& c = earlier.conn();
    ld::test::createFirstDocumentsSet(c);
    const int tables = int(c.tables().size());
    const auto ownWait = [&c] {
        return c.dialect().isSqlite() ? c.scalar(u"PRAGMA busy_timeout"_s).toString()
                                      : c.scalar(u"SELECT current_setting('lock_timeout')"_s).toString();
    };
    const QString wait = ownWait();
    {
        auto other = earlier.openAnother();
        ld::db::Transaction held(*other);
        other->scalar(u"SELECT COUNT(*) FROM sp_xtbb"_s);
        QElapsedTimer timer;
        timer.start();
        const Outcome o = openAccountSetSchema(c);
        const auto waited = std::chrono::milliseconds(timer.elapsed());
        EXPECT_EQ(o.ret, 1);
        EXPECT_EQ(o.message, u"此账套正在其他电脑上使用,暂时不能升级账套数据库结构,账套没有改动,请稍后重新登录!"_s);
        EXPECT_LT(waited, ld::database::kUpgradeLockWait + 3s) << waited.count() << " ms";
        EXPECT_EQ(ld::database::storedSchemaVersion(c), ld::database::kFirstSchemaVersion);
        EXPECT_EQ(int(c.tables().size()), tables);
        EXPECT_FALSE(c.columns(u"sp_cgjhb"_s).contains(u"cwdhsh"_s));
        EXPECT_EQ(ownWait(), wait);
    }
    const Outcome later = openAccountSetSchema(c);
    EXPECT_EQ(later.ret, 0) << later.message.toStdString();
    EXPECT_EQ(later.message, u"账套数据库已从结构版本 1 升级到结构版本 "_s + QString::number(ld::database::kSchemaVersion) +
                                 u",从现在起使用此账套的每台电脑都必须运行本版本的程序!"_s);
    EXPECT_EQ(ld::database::storedSchemaVersion(c), ld::database::kSchemaVersion);
    EXPECT_EQ(ownWait(), wait);
}

// Where the login's own connection may change the schema (every login on
// SQLite; on a server, one that owns the account set's tables) the upgrade
// runs at the login.
TEST(SchemaUpgradeAtLogin, ALoginThatMayChangeTheSchemaUpgradesWithoutAskingForTheAdministrator) {
    ld::test::ScratchDatabase earlier;
    auto& c = earlier.conn();
    ld::test::createFirstDocumentsSet(c);
    EXPECT_FALSE(needsAdministratorLogin(c));
    const Outcome o = openAccountSetSchema(c);
    EXPECT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));
    EXPECT_EQ(ld::database::storedSchemaVersion(c), ld::database::kSchemaVersion);
}

// Only a set an earlier version made on a server is moved to its operators'
// own logins. On SQLite the program keeps checking the operators' passwords
// itself: there is nothing to move and no password is an initial one. On
// PostgreSQL a set whose tables the server's superuser made counts as one on
// a shared login, and without its administrator's role it is not moved.
TEST_F(ShellDb, ASetOffTheServerIsNeverMovedAndHasNoInitialPasswords) {
    const QString hash = conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00000'"_s).toString();
    const QStringList tables = conn().tables();
    EXPECT_EQ(ld::database::isOnSharedLogin(conn()), isPostgres());
    EXPECT_FALSE(ld::database::isOnInitialPassword(conn()));
    EXPECT_THROW(ld::database::moveToOperatorRoles(conn()), ld::db::DbError);
    EXPECT_EQ(conn().scalar(u"SELECT mm FROM sp_czyb WHERE czybh = '00000'"_s).toString(), hash);
    EXPECT_TRUE(ld::database::verifyPassword(ld::test::testAdminPassword(), hash));
    EXPECT_EQ(conn().tables(), tables);
    // Nor is a copy of its companies kept in a catalog: the login reads them
    // from the set itself.
    publishCompanyList(conn(), u"ledgerdesk_catalog"_s);
    EXPECT_EQ(conn().tables(), tables);
}

}  // namespace
