// Other stock-in and other stock-out as the framework runs them: stock moves
// on audit and comes back on un-audit and void, incoming lines set the stock
// cost only for kinds ticked for it, a failure at any statement leaves
// nothing behind, categories in use stay, and the reports total what an
// independent computation gives.
#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "masterdata/masterdata_ops.h"
#include "stock/otherstock_kind.h"
#include "stock/otherstock_reports.h"
#include "stock/stock_kind_fixture.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

// The stock kinds' world with the in-stock category 盘盈入库.
class OtherStock : public ld::test::StockKindTest {
protected:
    const DocumentKind& in = ld::stock::otherStockInKind();
    const DocumentKind& out = ld::stock::otherStockOutKind();

    void SetUp() override {
        StockKindTest::SetUp();
        conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('盘盈入库')"_s);
    }

    DocumentDraft draft(const DocumentKind& k, std::vector<QVariantMap> lines) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {k.categoryColumn(), u"盘盈入库"_s}, {u"wldwbh"_s, QString()}};
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        return d;
    }
};

// Each direction moves a box of A (10 pieces) and 3 of B; un-audit and void
// take back exactly what the audit did.
struct MoveCase {
    const char* name;
    bool stockIn;
    double afterAuditA, afterAuditB;
    const char* prefix;
};

class Moves : public OtherStock, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, AuditMovesStockAndUnauditOrVoidTakesItBack) {
    const MoveCase& c = GetParam();
    const DocumentKind& k = c.stockIn ? in : out;
    const QString djbh = save(k, draft(k, {line(u"A"_s, 1, 40, u"箱"_s), line(u"B"_s, 3, 1)}));
    EXPECT_TRUE(djbh.startsWith(QString::fromLatin1(c.prefix))) << djbh.toStdString();
    EXPECT_EQ(conn()
                  .scalar(u"SELECT "_s + k.categoryColumn() + u" FROM "_s + k.tables.headerTable +
                              u" WHERE djbh = ?"_s,
                          {djbh})
                  .toString(),
              u"盘盈入库"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20) << "saving never moves stock";

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.afterAuditA);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), c.afterAuditB);
    EXPECT_EQ(auditDocument(conn(), k, djbh, kOperator, 2).message, u"执行语句时出现错误,无返回值!"_s)
        << "a document is never audited twice";

    ASSERT_TRUE(unauditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    ASSERT_TRUE(voidDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(conn()
                  .scalar(u"SELECT sfzf FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                  .toString(),
              u"Y"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Moves,
                         ::testing::Values(MoveCase{"stock_in_raises", true, 30, 3, "KR"},
                                           MoveCase{"stock_out_lowers", false, 10, -3, "KC"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Under the moving average an incoming line values the stock at its own
// price only for kinds ticked for the cost calculation; other movements keep
// the stock's cost.
struct CostCase {
    const char* name;
    bool stockIn;
    bool ticked;
    double sl;      // in pieces of A
    double dj;
    double expectedCost;
};

class Cost : public OtherStock, public ::testing::WithParamInterface<CostCase> {};

TEST_P(Cost, IncomingLinesFollowTheCostMethodOnlyWhenTicked) {
    const CostCase& c = GetParam();
    const DocumentKind& k = c.stockIn ? in : out;
    useMovingAverage(k, c.ticked);
    expectCostAfterAudit(k, save(k, draft(k, {line(u"A"_s, c.sl, c.dj)})), c.expectedCost);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Cost,
    ::testing::Values(
        // 20 at 4 and 20 at 7: (80 + 140) / 40.
        CostCase{"stock_in_ticked_averages", true, true, 20, 7, 5.5},
        CostCase{"stock_in_unticked_keeps_cost", true, false, 20, 7, 4},
        CostCase{"stock_out_never_changes_cost", false, true, 5, 9, 4},
        // A negative stock-out line brings 20 in at 1: (80 + 20) / 40.
        CostCase{"stock_out_negative_line_ticked_averages", false, true, -20, 1, 2.5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(OtherStock, AFailureAtAnyStatementLeavesNothingBehind) {
    for (const DocumentKind* k : {&in, &out}) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const DocumentDraft d = draft(*k, {line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)});
        const int before = count(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable);
        int failures = 0, sent = 0;
        for (int n = 1;; ++n) {
            conn().failStatement(n);
            const int first = conn().statementCount();
            const SaveResult r = saveDocument(conn(), *k, d, kOperator, 2);
            sent = conn().statementCount() - first;
            conn().failStatement(0);
            if (r.ok()) break;
            ++failures;
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable), before) << "statement " << n;
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->tables.lineTable), 2 * before)
                << "statement " << n;
            ASSERT_LT(n, 100);
        }
        // Every statement the save sends before its commit was made to fail once, and each failure failed it.
        EXPECT_EQ(failures, sent);
        EXPECT_GE(failures, ld::test::fewestSaveStatements());
        const QString djbh = conn().scalar(u"SELECT MAX(djbh) FROM "_s + k->tables.headerTable).toString();
        const double a = stock(u"A"_s), b = stock(u"B"_s);
        const int ledger = count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s);
        for (auto op : {&auditDocument, &unauditDocument, &auditDocument, &voidDocument}) {
            const QString sfsh =
                conn()
                    .scalar(u"SELECT sfsh FROM "_s + k->tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                    .toString();
            const QString sfzf =
                conn()
                    .scalar(u"SELECT sfzf FROM "_s + k->tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                    .toString();
            const double a0 = stock(u"A"_s), b0 = stock(u"B"_s);
            const int l0 = count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s);
            for (int n = 1;; ++n) {
                conn().failStatement(n);
                const Outcome o = op(conn(), *k, djbh, kOperator, 2);
                conn().failStatement(0);
                if (o.ok()) break;
                EXPECT_FALSE(o.message.isEmpty());
                EXPECT_EQ(
                    conn()
                        .scalar(u"SELECT sfsh FROM "_s + k->tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                        .toString(),
                    sfsh);
                EXPECT_EQ(
                    conn()
                        .scalar(u"SELECT sfzf FROM "_s + k->tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                        .toString(),
                    sfzf);
                EXPECT_DOUBLE_EQ(stock(u"A"_s), a0) << "statement " << n;
                EXPECT_DOUBLE_EQ(stock(u"B"_s), b0) << "statement " << n;
                EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), l0) << "statement " << n;
                ASSERT_LT(n, 200);
            }
        }
        EXPECT_DOUBLE_EQ(stock(u"A"_s), a) << "audit, un-audit, audit, void end where they began";
        EXPECT_DOUBLE_EQ(stock(u"B"_s), b);
        EXPECT_GT(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), ledger);
    }
}

TEST_F(OtherStock, ACategoryADocumentNamesCannotBeDeleted) {
    using ld::masterdata::Dict;
    const auto& rk = ld::masterdata::dictKind(Dict::StockIn);
    const auto& ck = ld::masterdata::dictKind(Dict::StockOut);
    conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('赠品入库')"_s);
    conn().execute(u"INSERT INTO sp_cklbb (cklb) VALUES ('盘盈入库'), ('报损出库')"_s);
    save(in, draft(in, {line(u"A"_s, 1, 1)}));
    DocumentDraft d = draft(out, {line(u"A"_s, 1, 1)});
    d.header.insert(u"cklb"_s, u"报损出库"_s);
    save(out, d);
    const struct {
        const ld::masterdata::DictKind* kind;
        const char* name;
        const char* message;  // empty: deleted
    } cases[] = {{&rk, "盘盈入库", "这个入库类别已经被使用,不能删除!"},
                 {&rk, "赠品入库", ""},
                 {&ck, "报损出库", "这个出库类别已经被使用,不能删除!"},
                 {&ck, "盘盈入库", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto o = ld::masterdata::deleteDictEntry(conn(), *c.kind, QString::fromUtf8(c.name));
        EXPECT_EQ(o.message, QString::fromUtf8(c.message));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + c.kind->table + u" WHERE "_s + c.kind->field + u" = ?"_s,
                        {QString::fromUtf8(c.name)}),
                  *c.message ? 1 : 0);
    }
}

}  // namespace

namespace {

using namespace ld::family::reports;

// Documents of both directions in March with currencies, tax, units,
// categories and a void one; the expected totals are worked out here.
using ld::test::FixtureLine;
using ld::test::Totals;

struct FixtureDoc {
    bool stockIn;
    QString category, bbmc;
    double rate, hsl;
    bool voided;
    std::vector<FixtureLine> lines;
};

class OtherStockReports : public OtherStock {
protected:
    std::vector<FixtureDoc> docs = {
        {true, u"盘盈入库"_s, u"人民币"_s, 1, 13, false, {{u"A"_s, u"箱"_s, 2, 200, 10}, {u"B"_s, u"个"_s, 3, 30, 1}}},
        {true, u"赠品入库"_s, u"美元"_s, 7, 0, false, {{u"A"_s, u"个"_s, 5, 45, 1}}},
        {true, u"盘盈入库"_s, u"人民币"_s, 1, 6, true, {{u"B"_s, u"个"_s, 9, 90, 1}}},
        {false, u"报损出库"_s, u"人民币"_s, 1, 17, false, {{u"A"_s, u"箱"_s, 1, 50, 10}, {u"B"_s, u"个"_s, -2, -4, 1}}},
    };

    void SetUp() override {
        OtherStock::SetUp();
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'B', 100, 1, 0, 0, 0, 0)"_s);
        for (const FixtureDoc& f : docs) {
            const DocumentKind& k = f.stockIn ? in : out;
            DocumentDraft d = draft(k, {});
            d.header.insert(k.categoryColumn(), f.category);
            saveFixture(k, d, f.bbmc, f.hsl, f.lines, true, f.voided);
        }
    }

    Totals expected(bool stockIn, const QString& category, bool includeVoid, const QString& spbh = {}) const {
        Totals t;
        for (const FixtureDoc& f : docs) {
            if (f.stockIn != stockIn || (f.voided && !includeVoid)) continue;
            if (!category.isEmpty() && f.category != category) continue;
            for (const FixtureLine& l : f.lines)
                if (spbh.isEmpty() || l.spbh == spbh) t.add(l, f.rate, f.hsl);
        }
        return t;
    }
};

TEST_F(OtherStockReports, DetailAndSummaryTotalTheLinesInStockUnitsAndBaseCurrency) {
    conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('赠品入库')"_s);
    const struct {
        const char* name;
        bool stockIn;
        const char* categoryText;  // the search box
        const char* category;      // the documents it keeps
    } cases[] = {{"stock_in_every_category", true, "", ""},
                 {"stock_in_one_category", true, "盘盈入库", "盘盈入库"},
                 {"stock_in_category_list", true, "/赠品入库/", "赠品入库"},
                 {"stock_out", false, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKind& k = c.stockIn ? in : out;
        ReportSearch s;
        s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}, {k.categoryColumn(), QString::fromUtf8(c.categoryText)}};
        s.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
        const Totals t = expected(c.stockIn, QString::fromUtf8(c.category), false);
        const ReportKind& detailKind = c.stockIn ? ld::stock::otherStockInDetailReport() : ld::stock::otherStockOutDetailReport();
        const ReportRows detail = run(detailKind, s);
        ASSERT_EQ(int(detail.rows.size()), t.lines);
        const auto d = footerTotals(detailKind, detail);
        EXPECT_NEAR(d.value(u"sl"_s), t.sl, 1e-9);
        EXPECT_NEAR(d.value(u"sumsl"_s), t.sumsl, 1e-9);
        EXPECT_NEAR(d.value(u"je"_s), t.je, 1e-9);
        EXPECT_NEAR(d.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
        EXPECT_NEAR(d.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
        for (int i = 0; i < int(detail.rows.size()); ++i) {
            EXPECT_TRUE(detail.value(i, u"djbh"_s).toString().startsWith(k.identity.prefix));
            if (*c.category) {
                EXPECT_EQ(detail.value(i, k.categoryColumn()).toString(), QString::fromUtf8(c.category));
            }
        }

        const ReportKind& summaryKind = c.stockIn ? ld::stock::otherStockInSummaryReport() : ld::stock::otherStockOutSummaryReport();
        const ReportRows summary = run(summaryKind, s);
        for (int i = 0; i < int(summary.rows.size()); ++i) {
            const QString spbh = summary.value(i, u"spbh"_s).toString();
            const Totals g = expected(c.stockIn, QString::fromUtf8(c.category), false, spbh);
            EXPECT_NEAR(summary.value(i, u"sumsl"_s).toDouble(), g.sumsl, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"sumwqsje"_s).toDouble(), g.sumwqsje, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"sumyqsje"_s).toDouble(), g.sumyqsje, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"avgwqsdj"_s).toDouble(), g.sumsl == 0 ? 0 : g.sumwqsje / g.sumsl, 1e-9);
        }
        const auto sum = footerTotals(summaryKind, summary);
        EXPECT_NEAR(sum.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
    }
    ReportSearch bad;
    bad.texts = {{u"rklb"_s, u"/盘盈入库"_s}};
    EXPECT_EQ(reportStatement(ld::stock::otherStockInDetailReport(), bad, {}).message, u"入库类别不规范!"_s);
}

}  // namespace
