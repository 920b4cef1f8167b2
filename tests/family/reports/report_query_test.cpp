#include <gtest/gtest.h>

#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

struct FilterCase {
    const char* name;
    const char* text;
    int ret;
    const char* sql;
    QVariantList values;
};

class MultiChoice : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MultiChoice, BuildsABoundCondition) {
    const FilterCase& c = GetParam();
    const Condition got = multiChoiceCondition(u"d.ckmc"_s, QString::fromUtf8(c.text), u"仓库名称"_s);
    EXPECT_EQ(got.ret, c.ret);
    if (c.ret != 0) {
        EXPECT_EQ(got.message, u"仓库名称不规范!"_s);
        return;
    }
    EXPECT_EQ(got.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(got.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MultiChoice,
    ::testing::Values(FilterCase{"empty_adds_nothing", "", 0, "", {}},
                      FilterCase{"plain_name_is_exact", "总仓", 0, "d.ckmc = ?", {u"总仓"_s}},
                      FilterCase{"include_list", "/A/B/", 0, "((d.ckmc = ?) OR (d.ckmc = ?))", {u"A"_s, u"B"_s}},
                      FilterCase{"exclude_list", "\\A\\B\\", 0, "((d.ckmc <> ?) AND (d.ckmc <> ?))", {u"A"_s, u"B"_s}},
                      FilterCase{"empty_values_skipped", "/A//B/", 0, "((d.ckmc = ?) OR (d.ckmc = ?))",
                                 {u"A"_s, u"B"_s}},
                      FilterCase{"quote_stays_a_value", "/O'Neil/", 0, "((d.ckmc = ?))", {u"O'Neil"_s}},
                      FilterCase{"only_separators_match_nothing", "//", 0, "d.ckmc = ?", {QString()}},
                      FilterCase{"lone_separator", "/", 0, "d.ckmc = ?", {QString()}},
                      FilterCase{"slash_read_first", "/A\\B/", 0, "((d.ckmc = ?))", {u"A\\B"_s}},
                      FilterCase{"missing_closing", "/A", 1, "", {}},
                      FilterCase{"missing_opening", "A/", 1, "", {}},
                      FilterCase{"backslash_inside", "A\\B", 1, "", {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CustomColumns, OnlyProgramCodesReachAStatementAndAreQuoted) {
    EXPECT_TRUE(isCustomColumnCode(u"zd0001"_s));
    EXPECT_TRUE(isCustomColumnCode(u"zd7"_s));
    for (const char* bad : {"zd", "zdx1", "ZD0001", "zd1;drop table sp_spb", "spmc", "zd1 ", "zd1\"", ""})
        EXPECT_FALSE(isCustomColumnCode(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(customColumnRef(u"hh"_s, u"zd0001"_s), u"hh.\"zd0001\""_s);
    EXPECT_EQ(customColumnRef(u"hh"_s, u"zd1 or 1=1"_s), QString());
    EXPECT_EQ(customSelectTail({u"zd0001"_s, u"evil--"_s, u"zd0002"_s}), u", hh.\"zd0001\", hh.\"zd0002\""_s);
}

TEST(Criteria, AddInOrderWithEveryValueBound) {
    const std::vector<Criterion> criteria = {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, u"b.spmc"_s, Match::Contains},
        {u"spflbh"_s, u"hh.spflbh"_s, Match::Category},
        {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"入库仓库"_s},
        {u"from"_s, u"a.kdrq"_s, Match::DateFrom},
        {u"to"_s, u"a.kdrq"_s, Match::DateTo},
    };
    ReportSearch s;
    s.texts = {{u"spbh"_s, u"A'1"_s}, {u"spmc"_s, u"50%"_s}, {u"spflbh"_s, u"0001"_s}, {u"ckmc"_s, u"/总仓/"_s}};
    s.dates = {{u"from"_s, QDate(2026, 3, 1)}, {u"to"_s, QDate(2026, 3, 31)}};
    s.custom = {{.zdbh = u"zd0002"_s, .numeric = true, .value = u"2.5"_s},
                {.zdbh = u"zd0001"_s, .commonValues = true, .value = u"红"_s},
                {.zdbh = u"zd0003"_s, .value = u"x'y"_s},
                {.zdbh = u"zd0004"_s, .value = {}}};
    const Condition c = criteriaCondition(criteria, s);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.sql, u"(b.spbh = ?) AND (b.spmc LIKE ? ESCAPE '\\') AND (hh.spflbh LIKE ? ESCAPE '\\')"
                     u" AND (((a.ckmc = ?))) AND (a.kdrq >= ?) AND (a.kdrq < ?) AND (hh.\"zd0002\" = ?)"
                     u" AND (hh.\"zd0001\" = ?) AND (hh.\"zd0003\" LIKE ? ESCAPE '\\')"_s);
    EXPECT_EQ(c.values, (QVariantList{u"A'1"_s, u"%50\\%%"_s, u"0001%"_s, u"总仓"_s,
                                      QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                      QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 2.5, u"红"_s, u"%x'y%"_s}));
}

// The kind's own prefix is written into the statement when it is plain
// capital letters, so a search without criteria binds nothing; any other
// prefix, and everything the operator enters, stays a bound value.
TEST(Criteria, OnlyTheOperatorsCriteriaAndAnUnusualPrefixAreBound) {
    const ReportKind& receipts = ld::purchase::receiptDetailReport();
    ReportSearch march;
    march.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
    ReportKind unusual = receipts;
    unusual.prefix = u"C_J"_s;
    struct Case {
        const char* name;
        const ReportKind& kind;
        ReportSearch search;
        QVariantList values;
    };
    const QVariantList days{QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))};
    const Case cases[] = {
        {"no_criteria", receipts, {}, {}},
        {"a_period", receipts, march, days},
        {"unusual_prefix", unusual, {}, {u"C\\_J%"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Statement st = reportStatement(c.kind, c.search, {});
        ASSERT_TRUE(st.ok());
        EXPECT_EQ(st.values, c.values);
        EXPECT_EQ(st.sql.contains(u"a.djbh LIKE 'CJ%'"_s), &c.kind == &receipts);
    }
}

TEST(Criteria, RefuseMalformedInput) {
    const std::vector<Criterion> criteria = {{u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"入库仓库"_s}};
    ReportSearch s;
    s.texts = {{u"ckmc"_s, u"/总仓"_s}};
    EXPECT_EQ(criteriaCondition(criteria, s).message, u"入库仓库不规范!"_s);

    ReportSearch number;
    number.custom = {{.zdbh = u"zd0002"_s, .numeric = true, .value = u"abc"_s}};
    EXPECT_FALSE(criteriaCondition({}, number).ok());

    ReportSearch code;
    code.custom = {{.zdbh = u"spmc) OR (1=1"_s, .value = u"x"_s}};
    const Condition c = criteriaCondition({}, code);
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.message, u"查询过程中出现错误!"_s);
}

TEST(Periods, MonthBoundsFollowTheCalendar) {
    EXPECT_EQ(firstOfMonth(QDate(2024, 2, 17)), QDate(2024, 2, 1));
    EXPECT_EQ(lastOfMonth(QDate(2024, 2, 17)), QDate(2024, 2, 29));
    EXPECT_EQ(lastOfMonth(QDate(2026, 2, 3)), QDate(2026, 2, 28));
    EXPECT_EQ(lastOfMonth(QDate(2026, 12, 31)), QDate(2026, 12, 31));
}

}  // namespace
