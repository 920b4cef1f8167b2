// An account set this program wrote is turned away by the login of every
// earlier release, by that release's own version check and before it reads
// or writes anything else; this program opens its own sets and the earlier
// ones it brings up to date.
#include <gtest/gtest.h>

#include <optional>

#include "database/schema.h"
#include "database/schema_upgrade.h"
#include "shell/shell_ops.h"
#include "support/earlier_set.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::shell;

namespace {

// The earlier releases as their logins checked an account set: each read
// the one row of sp_xtbb and compared the program's id and its own version
// text "V3.06.18" (unchanged since the first release); from the release that
// recorded set version 2 on, a set of a higher set version was turned away
// next, and one of a lower version upgraded.
struct EarlierRelease {
    const char* name;
    const char* bbh;
    int setVersion;  // 0: the release recorded none
};

const EarlierRelease kEarlierReleases[] = {
    {"before_the_set_version_was_recorded", "V3.06.18", 0},
    {"set_version_2", "V3.06.18", 2},
    {"set_version_3", "V3.06.18.3", 3},
    {"set_version_4", "V3.06.18.4", 4},
};

enum class EarlierVerdict { WrongVersion, NewerSet, WouldGoOn };

EarlierVerdict earlierLogin(ld::db::Connection& c, const EarlierRelease& r) {
    auto q = c.exec(u"SELECT xtbs, bbh FROM sp_xtbb ORDER BY id LIMIT 2"_s);
    int rows = 0;
    bool match = false;
    while (q.next()) {
        ++rows;
        match = q.text(u"xtbs"_s) == u"stockwarden"_s && q.text(u"bbh"_s) == QString::fromLatin1(r.bbh);
    }
    if (rows != 1 || !match) return EarlierVerdict::WrongVersion;
    if (r.setVersion > 0 && ld::database::storedSchemaVersion(c) > r.setVersion) return EarlierVerdict::NewerSet;
    return EarlierVerdict::WouldGoOn;
}

// What an earlier login could have changed: the version row and the operators.
QStringList loginState(ld::db::Connection& c) {
    QStringList out;
    for (const QString& sql : {u"SELECT xtbs || '|' || bbh || '|' || jgbb FROM sp_xtbb ORDER BY id"_s,
                               u"SELECT czybh || '|' || mm FROM sp_czyb ORDER BY id"_s}) {
        auto q = c.exec(sql);
        while (q.next()) out << q.value(0).toString();
    }
    return out;
}

// A set of an earlier version, as this program finds it.
enum class SetMadeBy { FirstDocumentsVersion, SetVersion2, SetVersion4, ThisProgram };

struct SetCase {
    const char* name;
    SetMadeBy madeBy;
};

class VersionCheck : public ::testing::TestWithParam<SetCase> {
protected:
    void make(SetMadeBy by) {
        switch (by) {
        case SetMadeBy::FirstDocumentsVersion:
            m_scratch.emplace();
            ld::test::createFirstDocumentsSet(m_scratch->conn());
            m_conn = &m_scratch->conn();
            return;
        case SetMadeBy::SetVersion2:
            m_db.emplace();
            m_conn = &m_db->conn();
            m_conn->execute(u"UPDATE sp_xtbb SET bbh = 'V3.06.18', jgbb = 2"_s);
            return;
        case SetMadeBy::SetVersion4:
            m_db.emplace();
            m_conn = &m_db->conn();
            m_conn->execute(u"UPDATE sp_xtbb SET bbh = 'V3.06.18.4', jgbb = 4"_s);
            return;
        case SetMadeBy::ThisProgram:
            m_db.emplace();
            m_conn = &m_db->conn();
            return;
        }
    }
    ld::db::Connection& conn() { return *m_conn; }

    std::optional<ld::test::ScratchDatabase> m_scratch;
    std::optional<ld::test::TestDatabase> m_db;
    ld::db::Connection* m_conn = nullptr;
};

TEST_P(VersionCheck, ThisProgramOpensItAndNoEarlierReleaseLogsInOnceItIsOpened) {
    make(GetParam().madeBy);
    const bool earlier = GetParam().madeBy != SetMadeBy::ThisProgram;
    const Outcome own = checkVersion(conn());
    EXPECT_TRUE(own.ok()) << own.message.toStdString();
    const Outcome opened = openAccountSetSchema(conn());
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    EXPECT_EQ(opened.message.isEmpty(), !earlier) << "an earlier set is upgraded, and the operator told";
    EXPECT_EQ(ld::database::storedSchemaVersion(conn()), ld::database::kSchemaVersion);
    EXPECT_EQ(conn().scalar(u"SELECT bbh FROM sp_xtbb"_s).toString(),
              ld::database::versionText(ld::database::kSchemaVersion));
    EXPECT_TRUE(checkVersion(conn()).ok());

    for (const EarlierRelease& r : kEarlierReleases) {
        SCOPED_TRACE(r.name);
        const QStringList before = loginState(conn());
        const int statements = conn().statementCount();
        EXPECT_EQ(earlierLogin(conn(), r), EarlierVerdict::WrongVersion)
            << "turned away by its version check, with \"" << kWrongVersion.toStdString() << "\"";
        EXPECT_LE(conn().statementCount() - statements, 1) << "it read the version row only";
        EXPECT_EQ(loginState(conn()), before) << "nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, VersionCheck,
                         ::testing::Values(SetCase{"made_by_the_first_documents_version", SetMadeBy::FirstDocumentsVersion},
                                           SetCase{"of_set_version_2", SetMadeBy::SetVersion2},
                                           SetCase{"of_set_version_4", SetMadeBy::SetVersion4},
                                           SetCase{"made_by_this_program", SetMadeBy::ThisProgram}),
                         [](const auto& i) { return std::string(i.param.name); });

// Each earlier release still opens the sets it made itself, as the model of
// its check says; the model is right about what they wrote.
TEST(EarlierReleaseModel, EachEarlierReleaseOpensTheSetsOfItsOwnVersion) {
    ld::test::ScratchDatabase first;
    ld::test::createFirstDocumentsSet(first.conn());
    EXPECT_EQ(earlierLogin(first.conn(), kEarlierReleases[0]), EarlierVerdict::WouldGoOn);
    ld::test::TestDatabase second;
    second.conn().execute(u"UPDATE sp_xtbb SET bbh = 'V3.06.18', jgbb = 2"_s);
    EXPECT_EQ(earlierLogin(second.conn(), kEarlierReleases[1]), EarlierVerdict::WouldGoOn);
    ld::test::TestDatabase third;
    third.conn().execute(u"UPDATE sp_xtbb SET bbh = 'V3.06.18.3', jgbb = 3"_s);
    EXPECT_EQ(earlierLogin(third.conn(), kEarlierReleases[2]), EarlierVerdict::WouldGoOn);
    ld::test::TestDatabase fourth;
    fourth.conn().execute(u"UPDATE sp_xtbb SET bbh = 'V3.06.18.4', jgbb = 4"_s);
    EXPECT_EQ(earlierLogin(fourth.conn(), kEarlierReleases[3]), EarlierVerdict::WouldGoOn);
}

// A set of a later version than this program's, whatever its text, and a
// set of another program are turned away by this program's check.
TEST(VersionText, ThisProgramTurnsAwayTheTextsItDoesNotKnow) {
    using ld::database::isOpenableVersionText;
    using ld::database::versionText;
    EXPECT_EQ(versionText(1), u"V3.06.18"_s);
    EXPECT_EQ(versionText(2), u"V3.06.18"_s);
    EXPECT_EQ(versionText(3), u"V3.06.18.3"_s);
    EXPECT_EQ(versionText(4), u"V3.06.18.4"_s);
    EXPECT_EQ(versionText(5), u"V3.06.18.5"_s);
    for (int v = 1; v <= ld::database::kSchemaVersion; ++v) EXPECT_TRUE(isOpenableVersionText(versionText(v))) << v;
    EXPECT_FALSE(isOpenableVersionText(versionText(ld::database::kSchemaVersion + 1)));
    EXPECT_FALSE(isOpenableVersionText(u"V1.00.00"_s));
    EXPECT_FALSE(isOpenableVersionText(QString()));
}

}  // namespace
