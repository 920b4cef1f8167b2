// The stock adjustment, requisition for use, department documents and
// production in-stock as the framework runs them: each kind moves stock its
// own way on audit and back on un-audit and void, incoming lines set the
// stock cost only for kinds ticked for it, a failure at any statement leaves
// nothing behind, the reasons stay unique and in use, and the reports total
// what an independent computation gives, a department with its children.
#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/entry_settings.h"
#include "family/reports/report_query.h"
#include "masterdata/masterdata_ops.h"
#include "stock/department_kinds.h"
#include "stock/department_reports.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "stock/otherstock_kind.h"
#include "support/concurrent_kinds.h"
#include "support/faults.h"
#include "stock/stock_kind_fixture.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const DocumentKind& kindOf(const char* code) {
    for (const DocumentKind* k : ld::stock::departmentStockKinds())
        if (k->identity.code == QString::fromLatin1(code)) return *k;
    ADD_FAILURE() << "no kind " << code;
    return *ld::stock::departmentStockKinds().front();
}

// The stock kinds' world with the departments 生产部, 一车间 below it, and 销售部,
// and the adjustment reasons 盘盈 and 盘亏.
class DepartmentStock : public ld::test::StockKindTest {
protected:
    void SetUp() override {
        StockKindTest::SetUp();
        conn().execute(u"INSERT INTO sp_bmb (bmbh, bmmc) VALUES ('0001', '生产部'), ('00010001', '一车间'), "
                       "('0002', '销售部')"_s);
        conn().execute(u"INSERT INTO sp_kctzyyb (kctzyy) VALUES ('盘盈'), ('盘亏')"_s);
    }

    DocumentDraft draft(const DocumentKind& k, std::vector<QVariantMap> lines, const QString& bmbh = u"0001"_s) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        if (!k.forms.departmentItem.isEmpty()) {
            d.header.insert(u"bmbh"_s, bmbh);
            d.header.insert(u"bmmc"_s, conn().scalar(u"SELECT bmmc FROM sp_bmb WHERE bmbh = ?"_s, {bmbh}));
        }
        if (k.header.category) d.header.insert(k.categoryColumn(), u"盘盈"_s);
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        return d;
    }
};

// Every kind moves A and B its own way; the adjustment by its signed lines.
struct MoveCase {
    const char* code;
    const char* prefix;
    double slA;  // in boxes of 10
    double slB;
    double afterAuditA, afterAuditB;
};

class Moves : public DepartmentStock, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, AuditMovesStockAndUnauditOrVoidTakesItBack) {
    const MoveCase& c = GetParam();
    const DocumentKind& k = kindOf(c.code);
    const QString djbh = save(k, draft(k, {line(u"A"_s, c.slA, 40, u"箱"_s), line(u"B"_s, c.slB, 1)}));
    EXPECT_EQ(djbh.left(2), QString::fromLatin1(c.prefix));
    EXPECT_EQ(djbh.size(), 12);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20) << "saving never moves stock";
    if (!k.forms.departmentItem.isEmpty()) {
        EXPECT_EQ(headerValue(k, "bmbh", djbh), u"0001"_s);
        EXPECT_EQ(headerValue(k, "bmmc", djbh), u"生产部"_s);
    }
    if (k.header.category) {
        EXPECT_EQ(headerValue(k, "kctzyy", djbh), u"盘盈"_s);
    }
    EXPECT_NEAR(
        conn().scalar(u"SELECT ze FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toDouble(),
        c.slA * 40 + c.slB, 1e-9);

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.afterAuditA);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), c.afterAuditB);
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"Y"_s);
    EXPECT_FALSE(auditDocument(conn(), k, djbh, kOperator, 2).ok()) << "a document is never audited twice";
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.afterAuditA);

    ASSERT_TRUE(unauditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"N"_s);

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    ASSERT_TRUE(voidDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(headerValue(k, "sfzf", djbh), u"Y"_s);
    EXPECT_FALSE(unauditDocument(conn(), k, djbh, kOperator, 2).ok()) << "a void document stays void";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Moves,
                         ::testing::Values(MoveCase{"kctz", "KM", 0.3, -2, 23, -2},
                                           MoveCase{"lyd", "KL", 1, 3, 10, -3},
                                           MoveCase{"lyghd", "KT", 1, 3, 30, 3},
                                           MoveCase{"lld", "KS", 1, 3, 10, -3},
                                           MoveCase{"llghd", "KY", 1, 3, 30, 3},
                                           MoveCase{"scrk", "KA", 1, 3, 30, 3}),
                         [](const auto& i) { return std::string(i.param.code); });

// Under the moving average an incoming line values the stock at its own
// price only for kinds ticked for the cost calculation; outgoing lines keep
// the stock's cost.
struct CostCase {
    const char* name;
    const char* code;
    bool ticked;
    double sl;  // in pieces of A
    double dj;
    double expectedCost;
};

class Cost : public DepartmentStock, public ::testing::WithParamInterface<CostCase> {};

TEST_P(Cost, IncomingLinesFollowTheCostMethodOnlyWhenTicked) {
    const CostCase& c = GetParam();
    const DocumentKind& k = kindOf(c.code);
    useMovingAverage(k, c.ticked);
    expectCostAfterAudit(k, save(k, draft(k, {line(u"A"_s, c.sl, c.dj)})), c.expectedCost);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Cost,
    ::testing::Values(
        // 20 at 4 and 20 at 7: (80 + 140) / 40.
        CostCase{"use_return_ticked_averages", "lyghd", true, 20, 7, 5.5},
        CostCase{"use_return_unticked_keeps_cost", "lyghd", false, 20, 7, 4},
        CostCase{"material_return_ticked_averages", "llghd", true, 20, 7, 5.5},
        CostCase{"production_ticked_averages", "scrk", true, 20, 7, 5.5},
        CostCase{"production_unticked_keeps_cost", "scrk", false, 20, 7, 4},
        CostCase{"requisition_never_changes_cost", "lyd", true, 5, 9, 4},
        CostCase{"material_requisition_never_changes_cost", "lld", true, 5, 9, 4},
        CostCase{"adjustment_up_ticked_averages", "kctz", true, 20, 7, 5.5},
        CostCase{"adjustment_up_unticked_keeps_cost", "kctz", false, 20, 7, 4},
        CostCase{"adjustment_down_keeps_cost", "kctz", true, -5, 9, 4}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DepartmentStock, OnlyTheAdjustmentTakesNegativeLines) {
    for (const DocumentKind* k : ld::stock::departmentStockKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const SaveResult r = saveDocument(conn(), *k, draft(*k, {line(u"A"_s, -1, 2)}), kOperator, 2);
        if (k->questions.signedLines) {
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
        } else {
            EXPECT_EQ(r.message, u"商品编号A的数量不能小于零!"_s);
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable), 0);
        }
    }
}

// Save, audit, un-audit, audit again and void of every kind, with each of
// their statements made to fail in turn.
TEST_F(DepartmentStock, AFailureAtAnyStatementLeavesNothingBehind) {
    for (const DocumentKind* k : ld::stock::departmentStockKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const DocumentDraft d = draft(*k, {line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)});
        QString djbh;
        const auto snapshot = [&] {
            QStringList s;
            for (const QString& sql :
                 {u"SELECT COUNT(*) FROM "_s + k->tables.headerTable,
                  u"SELECT COUNT(*) FROM "_s + k->tables.lineTable, u"SELECT COUNT(*) FROM sp_spkclslsb"_s,
                  u"SELECT COUNT(*) FROM sp_kcczjlb"_s, u"SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb"_s,
                  u"SELECT MAX(sfsh || sfzf) FROM "_s + k->tables.headerTable})
                s << conn().scalar(sql).toString();
            s << QString::number(stock(u"A"_s)) << QString::number(stock(u"B"_s));
            return s;
        };
        const auto op = [&](auto operation) {
            return [&, operation] { return operation(conn(), *k, djbh, kOperator, 2); };
        };
        ld::test::expectEveryStatementAtomic<SaveResult>(
            conn(), snapshot, {{"save", [&] {
                                    SaveResult r = saveDocument(conn(), *k, d, kOperator, 2);
                                    if (r.ok()) djbh = r.djbh;
                                    return r;
                                }}});
        ASSERT_FALSE(djbh.isEmpty());
        ld::test::expectEveryStatementAtomic<Outcome>(conn(), snapshot,
                                                      {{"audit", op(&auditDocument)},
                                                       {"unaudit", op(&unauditDocument)},
                                                       {"audit again", op(&auditDocument)},
                                                       {"void", op(&voidDocument)}});
        EXPECT_DOUBLE_EQ(stock(u"A"_s), 20) << "audit, un-audit, audit, void end where they began";
        EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    }
}

// Several PCs saving, auditing, un-auditing and voiding documents of these
// kinds beside the other moving kinds at once lose no stock movement.
// The run starts from an empty account set: every stock row must come from its documents.
class DepartmentStockConcurrent : public ld::test::DbTest {};

TEST_F(DepartmentStockConcurrent, OperatorsKeepStockEqualToTheDocuments) {
    std::vector<const DocumentKind*> kinds{&ld::purchase::purchaseReceiptKind(), &ld::sales::salesDeliveryKind(),
                                           &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind()};
    for (const DocumentKind* k : ld::stock::departmentStockKinds()) kinds.push_back(k);
    std::vector<ld::test::ConcurrentKind> run;
    for (const DocumentKind* k : kinds) run.push_back({k});
    // The adjustment lowers stock by some of its lines.
    for (auto& r : run)
        if (r.kind->questions.signedLines)
            r.adjust = [sl = ld::family::lineColumnAt(*r.kind, u"sl"_s)](DocumentDraft& d, QRandomGenerator& g) {
                for (LineDraft& l : d.lines)
                    if (g.bounded(2) == 0) l.values[sl] = -l.values[sl].toDouble();
            };
    const bool pg = isPostgres();
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, int(kinds.size()) * 12, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
}

// Reasons are unique whatever the letter case, by the entry's check and, for
// two PCs adding at once, by the table's unique index; a reason an
// adjustment gives cannot be deleted.
TEST_F(DepartmentStock, ReasonsStayUniqueAndInUse) {
    using ld::masterdata::Dict;
    const auto& yy = ld::masterdata::dictKind(Dict::AdjustmentReason);
    EXPECT_EQ(ld::masterdata::addDictEntry(conn(), yy, u"盘盈"_s).message, u"已经存在这个库存调整原因,请输入另外一个!"_s);
    EXPECT_EQ(ld::masterdata::addDictEntry(conn(), yy, QString()).message, u"库存调整原因不能为空!"_s);
    ASSERT_TRUE(ld::masterdata::addDictEntry(conn(), yy, u"Damage"_s).ok());
    EXPECT_EQ(ld::masterdata::addDictEntry(conn(), yy, u"DAMAGE"_s).message,
              u"已经存在这个库存调整原因,请输入另外一个!"_s);
    EXPECT_ANY_THROW(conn().execute(u"INSERT INTO sp_kctzyyb (kctzyy) VALUES ('盘亏')"_s))
        << "the index refuses what a racing PC would add";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kctzyyb WHERE kctzyy = '盘亏'"_s), 1);

    save(kindOf("kctz"), draft(kindOf("kctz"), {line(u"A"_s, 1, 1)}));
    const struct {
        const char* name;
        const char* message;  // empty: deleted
    } cases[] = {{"盘盈", "这个库存调整原因已经被使用,不能删除!"}, {"盘亏", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ld::masterdata::deleteDictEntry(conn(), yy, QString::fromUtf8(c.name)).message,
                  QString::fromUtf8(c.message));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kctzyyb WHERE kctzyy = ?"_s, {QString::fromUtf8(c.name)}),
                  *c.message ? 1 : 0);
    }
}

// A price source outside "1".."8" (only a hand-edited row) prices lines at 0
// for these kinds, while other kinds keep their default source.
TEST(DepartmentStockSettings, APriceSourceOutsideTheRangeGivesPriceZero) {
    EntrySettings rows;
    rows.insert(u"dj"_s, SettingRow{.bt = u"N"_s, .sz = u"9"_s});
    for (const DocumentKind* k : ld::stock::departmentStockKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        EXPECT_EQ(entryConfig(rows, k->forms.defaultPriceSource, k->categoryColumn(), k->forms.unknownPriceSource)
                      .priceSource,
                  u"7"_s);
    }
    EXPECT_EQ(entryConfig(rows, u"2"_s).priceSource, u"2"_s);
    rows.insert(u"dj"_s, SettingRow{.bt = u"N"_s, .sz = u"3"_s});
    EXPECT_EQ(entryConfig(rows, u"2"_s, {}, u"7"_s).priceSource, u"3"_s);
}

}  // namespace

namespace {

using namespace ld::family::reports;

// Documents of every kind in March in three departments, with units, signed
// adjustment lines and a void document; the totals are worked out here.
struct FixtureLine {
    QString spbh, unit;
    double sl, dj, factor;
};
struct FixtureDoc {
    const char* code;
    QString bmbh;  // the department, or the adjustment reason
    bool voided;
    std::vector<FixtureLine> lines;
};

class DepartmentStockReports : public DepartmentStock {
protected:
    std::vector<FixtureDoc> docs = {
        {"lld", u"0001"_s, false, {{u"A"_s, u"箱"_s, 2, 40, 10}, {u"B"_s, u"个"_s, 3, 1.5, 1}}},
        {"lld", u"00010001"_s, false, {{u"A"_s, u"个"_s, 5, 4.25, 1}}},
        {"lld", u"0002"_s, false, {{u"B"_s, u"个"_s, 7, 2, 1}}},
        {"lld", u"00010001"_s, true, {{u"B"_s, u"个"_s, 9, 1, 1}}},
        {"lyd", u"0001"_s, false, {{u"A"_s, u"个"_s, 1, 3, 1}}},
        {"kctz", u"盘盈"_s, false, {{u"A"_s, u"个"_s, 10, 2, 1}, {u"B"_s, u"个"_s, 4, 1, 1}}},
        {"kctz", u"盘亏"_s, false, {{u"A"_s, u"个"_s, -10, 2, 1}}},
    };

    void SetUp() override {
        DepartmentStock::SetUp();
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'B', 100, 1, 0, 0, 0, 0)"_s);
        for (const FixtureDoc& f : docs) {
            const DocumentKind& k = kindOf(f.code);
            DocumentDraft d = k.header.category ? draft(k, {}) : draft(k, {}, f.bmbh);
            if (k.header.category) d.header.insert(k.categoryColumn(), f.bmbh);
            d.header.insert(u"kdrq"_s, QDate(2026, 3, 10));
            for (const FixtureLine& l : f.lines) d.lines.push_back(ld::family::namedLine(k, line(l.spbh, l.sl, l.dj, l.unit)));
            const QString djbh = save(k, d);
            ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
            if (f.voided) {
                ASSERT_TRUE(voidDocument(conn(), k, djbh, kOperator, 2).ok());
            }
        }
    }

    struct Totals {
        int lines = 0;
        double sl = 0, sumsl = 0, je = 0;
    };
    // `under`: a department code whose subtree counts, or a reason.
    Totals expected(const char* code, const QString& under, bool includeVoid, const QString& spbh = {}) const {
        Totals t;
        for (const FixtureDoc& f : docs) {
            if (QString::fromLatin1(f.code) != QString::fromLatin1(code) || (f.voided && !includeVoid)) continue;
            if (!under.isEmpty() && !f.bmbh.startsWith(under)) continue;
            for (const FixtureLine& l : f.lines) {
                if (!spbh.isEmpty() && l.spbh != spbh) continue;
                ++t.lines;
                t.sl += l.sl;
                t.sumsl += l.sl * l.factor;
                t.je += l.sl * l.dj;
            }
        }
        return t;
    }
    ReportRows run(const ReportKind& k, const ReportSearch& s) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }
};

TEST_F(DepartmentStockReports, DetailAndSummaryTotalByDepartmentWithItsChildren) {
    const struct {
        const char* name;
        const char* code;
        const char* key;   // the criterion
        const char* text;  // what the search box holds
        const char* under; // the documents it keeps
        bool voided;       // void documents searched for too
    } cases[] = {{"every_department", "lld", "bmbh", "", "", false},
                 {"parent_with_child", "lld", "bmbh", "0001", "0001", false},
                 {"child_alone", "lld", "bmbh", "00010001", "00010001", false},
                 {"other_department", "lld", "bmbh", "0002", "0002", false},
                 {"requisition", "lyd", "bmbh", "0001", "0001", false},
                 {"adjustment_every_reason", "kctz", "kctzyy", "", "", false},
                 {"adjustment_one_reason", "kctz", "kctzyy", "/盘亏/", "盘亏", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKind& k = kindOf(c.code);
        ReportSearch s;
        s.texts.insert(QString::fromLatin1(c.key), QString::fromUtf8(c.text));
        s.texts.insert(u"sfzf"_s, c.voided ? QString() : u"N"_s);
        s.dates.insert(u"kdrq_from"_s, QDate(2026, 3, 1));
        s.dates.insert(u"kdrq_to"_s, QDate(2026, 3, 31));
        const Totals t = expected(c.code, QString::fromUtf8(c.under), c.voided);

        const ReportKind& detailKind = ld::stock::departmentStockDetailReport(k);
        const ReportRows detail = run(detailKind, s);
        ASSERT_EQ(int(detail.rows.size()), t.lines);
        const auto sums = footerTotals(detailKind, detail);
        EXPECT_NEAR(sums.value(u"sl"_s), t.sl, 1e-9);
        EXPECT_NEAR(sums.value(u"sumsl"_s), t.sumsl, 1e-9);
        EXPECT_NEAR(sums.value(u"je"_s), t.je, 1e-9);
        // Each line carries its document's total, the sum of the document's line amounts.
        QHash<QString, double> documentTotals;
        for (int i = 0; i < int(detail.rows.size()); ++i)
            documentTotals[detail.value(i, u"djbh"_s).toString()] += detail.value(i, u"je"_s).toDouble();
        for (int i = 0; i < int(detail.rows.size()); ++i) {
            const QString djbh = detail.value(i, u"djbh"_s).toString();
            EXPECT_NEAR(detail.value(i, u"ze"_s).toDouble(), documentTotals.value(djbh), 1e-9) << djbh.toStdString();
            EXPECT_TRUE(detail.value(i, u"djbh"_s).toString().startsWith(k.identity.prefix));
            if (k.header.category) continue;
            const QString bmbh = detail.value(i, u"bmbh"_s).toString();
            EXPECT_TRUE(bmbh.startsWith(QString::fromUtf8(c.under))) << bmbh.toStdString();
            EXPECT_EQ(detail.value(i, u"bmmc"_s).toString(),
                      conn().scalar(u"SELECT bmmc FROM sp_bmb WHERE bmbh = ?"_s, {bmbh}).toString());
        }

        const ReportKind& summaryKind = ld::stock::departmentStockSummaryReport(k);
        const ReportRows summary = run(summaryKind, s);
        double total = 0;
        for (int i = 0; i < int(summary.rows.size()); ++i) {
            const QString spbh = summary.value(i, u"spbh"_s).toString();
            const Totals g = expected(c.code, QString::fromUtf8(c.under), c.voided, spbh);
            EXPECT_NEAR(summary.value(i, u"sumsl"_s).toDouble(), g.sumsl, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"sumwqsje"_s).toDouble(), g.je, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"avgwqsdj"_s).toDouble(), g.sumsl == 0 ? 0 : g.je / g.sumsl, 1e-9)
                << spbh.toStdString();
            total += g.je;
        }
        EXPECT_NEAR(footerTotals(summaryKind, summary).value(u"sumwqsje"_s), t.je, 1e-9);
        EXPECT_NEAR(total, t.je, 1e-9);
    }
}

// Every kind's detail shows the document total 总额 after the barcode,
// without a sum: the total repeats on each of the document's lines.
TEST(DepartmentStockDetail, ShowsTheDocumentTotalAfterTheBarcode) {
    for (const DocumentKind* k : ld::stock::departmentStockKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const auto& columns = ld::stock::departmentStockDetailReport(*k).columns;
        QStringList fields;
        for (const auto& c : columns) fields << c.field;
        const int at = int(fields.indexOf(u"ze"_s));
        ASSERT_GE(at, 1);
        EXPECT_EQ(fields.at(at - 1), u"sptxm"_s);
        EXPECT_EQ(fields.value(at + 1), u"jbrxm"_s);
        EXPECT_EQ(columns[size_t(at)].title, u"总额"_s);
        EXPECT_EQ(columns[size_t(at)].format, ld::family::reports::Format::Amount);
        EXPECT_EQ(columns[size_t(at)].footer, ld::family::reports::Footer::None);
    }
}

// An adjustment of +10 and −10 of one goods item nets to nothing, price 0.
TEST_F(DepartmentStockReports, TheAdjustmentSummaryNetsSignedLines) {
    const ReportRows rows = run(ld::stock::departmentStockSummaryReport(kindOf("kctz")), {});
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"sumsl"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"avgwqsdj"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"sumsl"_s).toDouble(), 4);
    ReportSearch bad;
    bad.texts = {{u"kctzyy"_s, u"盘亏\\"_s}};
    EXPECT_EQ(reportStatement(ld::stock::departmentStockDetailReport(kindOf("kctz")), bad, {}).message,
              u"库存调整原因不规范!"_s);
}

// Reason and warehouse names typed into a search match without letter case.
TEST_F(DepartmentStockReports, NamesMatchWithoutLetterCase) {
    conn().execute(u"INSERT INTO sp_kctzyyb (kctzyy) VALUES ('Damage')"_s);
    conn().execute(u"UPDATE sp_ckb SET ckmc = 'Main' WHERE ckbh = '01'"_s);
    const DocumentKind& k = kindOf("kctz");
    DocumentDraft d = draft(k, {line(u"B"_s, -1, 1)});
    d.header.insert(u"kctzyy"_s, u"Damage"_s);
    d.header.insert(u"ckmc"_s, u"Main"_s);
    const QString djbh = save(k, d);
    const struct {
        const char* key;
        const char* text;
        int rows;  // lines of the new document found
    } cases[] = {{"kctzyy", "/DAMAGE/", 1}, {"kctzyy", "damage", 1}, {"kctzyy", "\\dAmAgE\\", 0},
                 {"ckmc", "/MAIN/", 1},     {"ckmc", "main", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReportSearch s;
        s.texts.insert(QString::fromLatin1(c.key), QString::fromUtf8(c.text));
        s.texts.insert(u"djbh"_s, djbh);
        EXPECT_EQ(int(run(ld::stock::departmentStockDetailReport(k), s).rows.size()), c.rows);
    }
}

}  // namespace
