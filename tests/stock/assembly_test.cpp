// The assembly and disassembly document as the framework runs it: two line
// sets, two warehouses that may be the same, the consumed goods out at their
// stock cost and the produced goods in by the incoming cost rule; stock,
// costs and ledger are compared with values worked out by hand, a failure at
// any statement leaves both line tables as they were, and the preview nets
// the two sets of one warehouse.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "kit/dataset/numbers.h"
#include "masterdata/masterdata_ops.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "stock/assembly_kind.h"
#include "stock/assembly_reports.h"
#include "stock/otherstock_kind.h"
#include "support/concurrent_kinds.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::database::StockOperation;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

QVariantMap line(const QString& spbh, double sl, double dj, const QString& unit = u"个"_s) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, unit},
            {u"sl"_s, sl},     {u"dj"_s, dj},                 {u"je"_s, sl * dj}};
}

struct Stock {
    const char* ckbh;
    const char* spbh;
    double kcsl, kcdj;
};

// Warehouses 01 总仓 and 02 分仓; goods A and B make the kit K (one K is two
// A and one B). Opening stock under the moving average: 01 holds 10 A at 3,
// 5 B at 8 and 1 K at 10; 02 holds 1 A at 5.
class Assembly : public ld::test::DbTest {
protected:
    const DocumentKind& k = ld::stock::assemblyKind();

    void SetUp() override {
        DbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个'), "
                  "('K', '套件', '套')"_s);
        c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '盒', 1, 2)"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                  "('01', 'A', 10, 3, 0, 0, 0, 0), ('01', 'B', 5, 8, 0, 0, 0, 0), ('01', 'K', 1, 10, 0, 0, 0, 0), "
                  "('02', 'A', 1, 5, 0, 0, 0, 0)"_s);
        c.execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
    }

    void tick(bool ticked) {
        conn().execute(u"UPDATE sp_spcbjsfsb SET bs = ? WHERE lx = 'spcbjs' AND djh = 'zzycx'"_s,
                       {ticked ? u"Y"_s : u"N"_s});
    }

    DocumentDraft draft(const QString& out, const QString& in, std::vector<QVariantMap> consumed,
                        std::vector<QVariantMap> produced) {
        DocumentDraft d;
        const auto name = [](const QString& ckbh) { return ckbh == u"01"_s ? u"总仓"_s : u"分仓"_s; };
        d.header = {{u"kdrq"_s, QDate(2026, 5, 4)}, {u"jbrbh"_s, QString()}, {u"jbrxm"_s, QString()},
                    {u"ckbh"_s, out}, {u"ckmc"_s, name(out)}, {u"rkckbh"_s, in}, {u"rkckmc"_s, name(in)},
                    {u"bz"_s, QString()}};
        for (auto& l : consumed) d.lines.push_back(ld::family::namedLine(k, l));
        d.moreLines.emplace_back();
        for (auto& l : produced) d.moreLines[0].push_back(ld::family::namedLine(k, l, 1));
        return d;
    }
    // Two kits assembled in 总仓 from four A (two boxes) and two B, the kit valued at 28.
    DocumentDraft assembleTwo() {
        return draft(u"01"_s, u"01"_s, {line(u"A"_s, 2, 6, u"盒"_s), line(u"B"_s, 2, 8)}, {line(u"K"_s, 2, 14, u"套"_s)});
    }
    // One kit taken apart in 总仓, its parts put into 分仓.
    DocumentDraft disassembleOne() {
        return draft(u"01"_s, u"02"_s, {line(u"K"_s, 1, 14, u"套"_s)}, {line(u"A"_s, 2, 3), line(u"B"_s, 1, 8)});
    }
    QString save(const DocumentDraft& d) {
        const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }

    void expectStock(const std::vector<Stock>& rows, const char* when) {
        for (const Stock& s : rows) {
            auto q = conn().exec(u"SELECT kcsl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s,
                                 {QString::fromLatin1(s.ckbh), QString::fromLatin1(s.spbh)});
            ASSERT_TRUE(q.next()) << when << ": no stock row " << s.ckbh << "/" << s.spbh;
            EXPECT_NEAR(q.number(u"kcsl"_s), s.kcsl, 1e-9) << when << " kcsl " << s.ckbh << "/" << s.spbh;
            EXPECT_NEAR(q.number(u"kcdj"_s), s.kcdj, 1e-9) << when << " kcdj " << s.ckbh << "/" << s.spbh;
        }
    }

    // Everything the document's operations may write.
    QStringList snapshot() {
        QStringList out;
        const auto dump = [&](const QString& sql) {
            auto q = conn().exec(sql);
            const int n = q.record().count();
            while (q.next()) {
                QString row;
                for (int i = 0; i < n; ++i) row += q.value(i).toString() + u"|"_s;
                out << row;
            }
        };
        dump(u"SELECT ckbh, spbh, kcsl, kcdj, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh"_s);
        dump(u"SELECT djbh, ckbh, spbh, cz, rksl, cksl, djlx FROM sp_spkclslsb ORDER BY id"_s);
        dump(u"SELECT djlx, djbh, ckbh, spbh, sl FROM sp_kcczjlb ORDER BY id"_s);
        dump(u"SELECT djbh, sfsh, sfzf, ckbh, rkckbh FROM sp_zzycxb ORDER BY djbh"_s);
        dump(u"SELECT djbh, spbh, sl, je FROM sp_zzycxjlb ORDER BY id"_s);
        dump(u"SELECT djbh, spbh, sl, je FROM sp_zzycxjl02b ORDER BY id"_s);
        return out;
    }
};

// Opening stock, also what un-audit and void give back. An emptied or
// refilled row keeps the cost it had; K's cost after un-audit is its cost
// before the audit.
const std::vector<Stock> kOpening{{"01", "A", 10, 3}, {"01", "B", 5, 8}, {"01", "K", 1, 10}, {"02", "A", 1, 5}};

struct CostCase {
    const char* name;
    bool ticked;
    std::vector<Stock> afterAssembly;
    std::vector<Stock> afterBoth;
};

class AssemblyCosts : public Assembly, public ::testing::WithParamInterface<CostCase> {};

TEST_P(AssemblyCosts, AssembleTwoKitsThenDisassembleOneIntoAnotherWarehouse) {
    const CostCase& c = GetParam();
    tick(c.ticked);
    const QString first = save(assembleTwo());
    const QString second = save(disassembleOne());
    ASSERT_TRUE(first.startsWith(u"KX"_s)) << first.toStdString();
    expectStock(kOpening, "saving moves nothing");

    ASSERT_TRUE(auditDocument(conn(), k, first, kOperator, 2).ok());
    expectStock(c.afterAssembly, "assembled");
    ASSERT_TRUE(auditDocument(conn(), k, second, kOperator, 2).ok());
    expectStock(c.afterBoth, "disassembled");
    // The ledger names the kind as the ledger's list of types does, each row with its own warehouse.
    auto q = conn().exec(u"SELECT ckbh, spbh, rksl, cksl, djlx FROM sp_spkclslsb WHERE djbh = ? ORDER BY id"_s, {second});
    QStringList rows;
    while (q.next())
        rows << q.text(u"ckbh"_s) + u"/"_s + q.text(u"spbh"_s) + u" +"_s + QString::number(q.number(u"rksl"_s)) +
                    u" -"_s + QString::number(q.number(u"cksl"_s)) + u" "_s + q.text(u"djlx"_s);
    EXPECT_EQ(rows, (QStringList{u"01/K +0 -1 组装与装卸"_s, u"02/A +2 -0 组装与装卸"_s, u"02/B +1 -0 组装与装卸"_s}));

    ASSERT_TRUE(unauditDocument(conn(), k, second, kOperator, 2).ok());
    expectStock(c.afterAssembly, "disassembly un-audited");
    ASSERT_TRUE(unauditDocument(conn(), k, first, kOperator, 2).ok());
    expectStock(kOpening, "assembly un-audited");

    ASSERT_TRUE(auditDocument(conn(), k, first, kOperator, 2).ok());
    ASSERT_TRUE(voidDocument(conn(), k, first, kOperator, 2).ok());
    expectStock(kOpening, "assembly voided");
    EXPECT_FALSE(auditDocument(conn(), k, first, kOperator, 2).ok()) << "a void document is never audited again";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AssemblyCosts,
    ::testing::Values(
        // Ticked: the kits come in at their line amount, 28 for two: K (1 x 10 + 28) / 3.
        // Taking one apart in 总仓 keeps its cost; its parts enter 分仓 at their lines:
        // A (1 x 5 + 2 x 3) / 3, B at 8 into an empty row.
        CostCase{"ticked_takes_the_line_amount",
                 true,
                 {{"01", "A", 6, 3}, {"01", "B", 3, 8}, {"01", "K", 3, 38.0 / 3}, {"02", "A", 1, 5}},
                 {{"01", "A", 6, 3}, {"01", "B", 3, 8}, {"01", "K", 2, 38.0 / 3}, {"02", "A", 3, 11.0 / 3},
                  {"02", "B", 1, 8}}},
        // Unticked: every incoming line enters at the cost the stock row has.
        CostCase{"unticked_keeps_the_stock_cost",
                 false,
                 {{"01", "A", 6, 3}, {"01", "B", 3, 8}, {"01", "K", 3, 10}, {"02", "A", 1, 5}},
                 {{"01", "A", 6, 3}, {"01", "B", 3, 8}, {"01", "K", 2, 10}, {"02", "A", 3, 5}, {"02", "B", 1, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

// Save, audit, un-audit, audit, void and delete: every statement of each is
// made to fail once, and each failure leaves the header, both line tables,
// stock and ledger as they were.
TEST_F(Assembly, AFailureAtAnyStatementLeavesBothLineTablesAsTheyWere) {
    tick(true);
    QString djbh;
    const auto snap = [this] { return snapshot(); };
    ld::test::expectEveryStatementAtomic<SaveResult>(
        conn(), snap, {{"save", [&] {
                            const SaveResult r = saveDocument(conn(), k, disassembleOne(), kOperator, 2);
                            if (r.ok()) djbh = r.djbh;
                            return r;
                        }}});
    ASSERT_FALSE(djbh.isEmpty());
    const auto op = [&](auto fn) { return [&, fn] { return fn(conn(), k, djbh, kOperator, 2); }; };
    ld::test::expectEveryStatementAtomic<Outcome>(conn(), snap,
                                                  {{"audit", op(&auditDocument)},
                                                   {"un-audit", op(&unauditDocument)},
                                                   {"audit again", op(&auditDocument)},
                                                   {"void", op(&voidDocument)}});
    const QString kept = save(assembleTwo());
    ld::test::expectEveryStatementAtomic<Outcome>(conn(), snap,
                                                  {{"delete", [&] { return deleteDocument(conn(), k, kept); }}});
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjlb WHERE djbh = ?"_s, {kept}).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjl02b WHERE djbh = ?"_s, {kept}).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjl02b WHERE djbh = ?"_s, {djbh}).toInt(), 2);
}

// In one warehouse the preview nets what leaves and what comes back: 16 A
// out (eight boxes) and 3 A back against 10 in stock warns once, 10 / 13 / -3.
TEST_F(Assembly, ThePreviewNetsBothLineSetsOfOneWarehouse) {
    const QString djbh = save(draft(u"01"_s, u"01"_s, {line(u"A"_s, 8, 1, u"盒"_s), line(u"B"_s, 1, 8)},
                                    {line(u"A"_s, 3, 1), line(u"K"_s, 1, 20, u"套"_s)}));
    auto rows = previewNegativeStock(conn(), k, djbh, StockOperation::Audit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ckmc, u"总仓"_s);
    EXPECT_EQ(rows[0].spbh, u"A"_s);
    EXPECT_DOUBLE_EQ(rows[0].kcsl, 10);
    EXPECT_DOUBLE_EQ(rows[0].sumsl, 13);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -3);
    // Between two warehouses nothing nets: the out-warehouse alone falls short.
    const QString apart = save(draft(u"02"_s, u"01"_s, {line(u"A"_s, 2, 1)}, {line(u"A"_s, 2, 1)}));
    rows = previewNegativeStock(conn(), k, apart, StockOperation::Audit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ckmc, u"分仓"_s);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -1);
    // Un-audit moves each set back: the produced kits leave 总仓, which has one.
    const QString kits = save(assembleTwo());
    ASSERT_TRUE(auditDocument(conn(), k, kits, kOperator, 2).ok());
    conn().execute(u"UPDATE sp_spkcb SET kcsl = 1 WHERE ckbh = '01' AND spbh = 'K'"_s);
    rows = previewNegativeStock(conn(), k, kits, StockOperation::Unaudit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].spbh, u"K"_s);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -1);
}

// Consumed and produced lines are never negative; both warehouses may be one.
TEST_F(Assembly, SavingChecksBothLineSets) {
    DocumentDraft d = assembleTwo();
    d.moreLines[0][0].values[ld::family::lineColumnAt(k, u"sl"_s, 1)] = -1.0;
    d.moreLines[0][0].values[ld::family::lineColumnAt(k, u"je"_s, 1)] = -14.0;
    EXPECT_FALSE(saveDocument(conn(), k, d, kOperator, 2).ok());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxb"_s).toInt(), 0);
    const QString djbh = save(assembleTwo());
    EXPECT_EQ(conn().scalar(u"SELECT ckbh || rkckbh FROM sp_zzycxb WHERE djbh = ?"_s, {djbh}).toString(), u"0101"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjlb WHERE djbh = ?"_s, {djbh}).toInt(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjl02b WHERE djbh = ?"_s, {djbh}).toInt(), 1);
}

// A unit only an assembly's produced lines name is in use: it cannot be
// deleted while they name it, and can once the assembly is gone. The kind's
// tables are registered as its forms register them.
TEST_F(Assembly, AUnitOnlyTheProducedLinesNameIsNotDeleted) {
    registerKindTables(k);
    const auto& units = ld::masterdata::dictKind(ld::masterdata::Dict::Unit);
    ASSERT_TRUE(ld::masterdata::addDictEntry(conn(), units, u"副"_s).ok());
    conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('K', '副', 1, 1)"_s);
    const QString djbh = save(draft(u"01"_s, u"01"_s, {line(u"A"_s, 2, 3)}, {line(u"K"_s, 1, 6, u"副"_s)}));
    // The kit no longer comes in pairs; the assembly's produced line still names them.
    conn().execute(u"DELETE FROM sp_sp_dwb WHERE dwmc = '副'"_s);
    ASSERT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjl02b WHERE spdwmc = '副'"_s).toInt(), 1);
    ASSERT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxjlb WHERE spdwmc = '副'"_s).toInt(), 0);

    EXPECT_EQ(ld::masterdata::deleteDictEntry(conn(), units, u"副"_s).message,
              u"这个单位已经被商品或单据使用,不能删除!"_s);
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_dwb WHERE dwmc = '副'"_s));

    ASSERT_TRUE(deleteDocument(conn(), k, djbh).ok());
    EXPECT_TRUE(ld::masterdata::deleteDictEntry(conn(), units, u"副"_s).ok());
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_dwb WHERE dwmc = '副'"_s));
}

// The reports read both line tables as one: the detail lists every line
// under its goods type, the summary totals each goods item over both
// directions or the chosen one, in stock units (two boxes of A are four).
TEST_F(Assembly, ReportsUnionTheTwoLineTablesWithTheirGoodsType) {
    using namespace ld::family::reports;
    using ld::stock::assemblyDetailReport;
    using ld::stock::assemblySummaryReport;
    const QString first = save(assembleTwo());
    const QString second = save(disassembleOne());
    const auto run = [this](const ReportKind& r, const QString& type) {
        ReportSearch search;
        if (!type.isEmpty()) search.texts.insert(u"spcklx"_s, type);
        const Statement st = reportStatement(r, search, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    };
    ReportRows rows = run(assemblyDetailReport(), {});
    QStringList got;
    for (int i = 0; i < int(rows.rows.size()); ++i)
        got << rows.value(i, u"djbh"_s).toString() + u" "_s + rows.value(i, u"spcklx"_s).toString() + u" "_s +
                   rows.value(i, u"spbh"_s).toString() + u" "_s + QString::number(rows.value(i, u"sl"_s).toDouble()) +
                   u" "_s + QString::number(rows.value(i, u"sumsl"_s).toDouble()) + u" "_s +
                   rows.value(i, u"ckmc"_s).toString() + u">"_s + rows.value(i, u"rkckmc"_s).toString();
    got.sort();
    QStringList want{first + u" 出库商品 A 2 4 总仓>总仓"_s, first + u" 出库商品 B 2 2 总仓>总仓"_s,
                     first + u" 入库商品 K 2 2 总仓>总仓"_s, second + u" 出库商品 K 1 1 总仓>分仓"_s,
                     second + u" 入库商品 A 2 2 总仓>分仓"_s, second + u" 入库商品 B 1 1 总仓>分仓"_s};
    want.sort();
    EXPECT_EQ(got, want);
    rows = run(assemblyDetailReport(), u"入库商品"_s);
    ASSERT_EQ(rows.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows.value(i, u"spcklx"_s).toString(), u"入库商品"_s);

    struct Total { const char* spbh; double sumsl, sumje; };
    const auto expectTotals = [&](const QString& type, const std::vector<Total>& want) {
        const ReportRows r = run(assemblySummaryReport(), type);
        ASSERT_EQ(r.rows.size(), want.size()) << type.toStdString();
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(r.value(int(i), u"spbh"_s).toString(), QString::fromLatin1(want[i].spbh));
            EXPECT_DOUBLE_EQ(r.value(int(i), u"sumsl"_s).toDouble(), want[i].sumsl) << want[i].spbh;
            EXPECT_DOUBLE_EQ(r.value(int(i), u"sumwqsje"_s).toDouble(), want[i].sumje) << want[i].spbh;
            EXPECT_DOUBLE_EQ(r.value(int(i), u"avgwqsdj"_s).toDouble(), want[i].sumje / want[i].sumsl) << want[i].spbh;
        }
    };
    // Both directions: A 4 out (12) and 2 in (6); B 2 (16) and 1 (8); K 2 in (28) and 1 out (14).
    expectTotals({}, {{"A", 6, 18}, {"B", 3, 24}, {"K", 3, 42}});
    expectTotals(u"出库商品"_s, {{"A", 4, 12}, {"B", 2, 16}, {"K", 1, 14}});
    // A warehouse filter of the in-warehouse applies to both directions of the chosen documents.
    ReportSearch search;
    search.texts.insert(u"rkckmc"_s, u"/分仓/"_s);
    const ReportRows apart = runStatement(conn(), reportStatement(assemblySummaryReport(), search, {}));
    ASSERT_EQ(apart.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(apart.value(2, u"sumsl"_s).toDouble(), 1);
    search.texts.insert(u"rkckmc"_s, u"分仓/"_s);
    EXPECT_EQ(reportStatement(assemblySummaryReport(), search, {}).message, u"入库仓库不规范!"_s);
}

// Several PCs at once saving, auditing, un-auditing and voiding assemblies
// beside receipts, deliveries and other stock-in and stock-out, over the same
// goods and warehouses: stock ends equal to what the audited, unvoided
// documents moved, each assembly by both its line sets.
// Under the goods' cost price no audit changes a stock cost; under the
// moving average, with every kind taking part, the audits that bring goods
// in do and the others do not, so audits that work out the cost from the
// stock before and audits that need nothing of it lock the same rows at once.
// With the method switching among all four while the operators work, lines
// of hundredths of a piece priced from 1 to 3 taken in and back out leave
// every stock quantity at its decimals and every cost between 0 (stock that
// came in while a fixed method kept no cost) and the highest price.
struct ConcurrentMethod {
    const char* name;
    const char* method;  // nullptr: no setting row
    bool switching = false;
};

class AssemblyConcurrent : public ld::test::DbTest, public ::testing::WithParamInterface<ConcurrentMethod> {};

TEST_P(AssemblyConcurrent, OperatorsKeepStockExact) {
    if (const char* method = GetParam().method) {
        conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s, {QString::fromUtf8(method)});
        ASSERT_GT(conn().execute(u"UPDATE sp_spcbjsfsb SET bs = 'Y' WHERE lx = 'spcbjs'"_s), 0);
    }
    const bool pg = isPostgres();
    const DocumentKind& k = ld::stock::assemblyKind();
    const std::vector<const DocumentKind*> kinds{&ld::purchase::purchaseReceiptKind(), &ld::sales::salesDeliveryKind(),
                                                 &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind(), &k};
    const bool switching = GetParam().switching;
    // Hundredths of a piece at a price from 1.00 to 3.00, amounts at cents.
    const auto priced = [](const DocumentKind& kind) {
        return [&kind](DocumentDraft& d, QRandomGenerator& rnd) {
            for (size_t set = 0; set <= d.moreLines.size(); ++set) {
                const int sl = lineColumnAt(kind, u"sl"_s, set), dj = lineColumnAt(kind, u"dj"_s, set),
                          je = lineColumnAt(kind, u"je"_s, set);
                for (LineDraft& l : set == 0 ? d.lines : d.moreLines[set - 1]) {
                    const double quantity = double(1 + rnd.bounded(500)) / 100, price = double(100 + rnd.bounded(201)) / 100;
                    if (sl >= 0) l.values[sl] = quantity;
                    if (dj >= 0) l.values[dj] = price;
                    if (je >= 0) l.values[je] = ld::dataset::roundTo(quantity * price, 2);
                }
            }
        };
    };
    std::vector<ld::test::ConcurrentKind> run;
    for (const DocumentKind* kind : kinds) {
        ld::test::ConcurrentKind ck{kind};
        if (switching) ck.adjust = priced(*kind);
        run.push_back(ck);
    }
    std::atomic<bool> done{false};
    std::thread switcher;
    if (switching) {
        switcher = std::thread([this, &done] {
            auto c = database().openAnother();
            const QString methods[] = {u"最新进价法"_s, u"商品成本价"_s, u"移动平均法"_s, u"商品进价"_s};
            for (int i = 0; !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                c->execute(u"UPDATE sp_szb SET mc = ? WHERE gjz = 'spcbjsfs'"_s, {methods[i % 4]});
            }
        });
    }
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, pg ? 50 : 30, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    done = true;
    if (switcher.joinable()) switcher.join();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
    EXPECT_GT(conn().scalar(u"SELECT COUNT(*) FROM sp_zzycxb WHERE sfsh = 'Y'"_s).toInt(), 0);
    if (!switching) return;
    const double highest = 3;
    int costed = 0;
    auto q = conn().exec(u"SELECT 'stock' AS what, kcsl AS q1, rksl AS q2, cksl AS q3, kcdj AS c1, kcdj AS c2 FROM sp_spkcb"
                         u" UNION ALL SELECT 'ledger', ykcsl, hkcsl, rksl + cksl, ykcdj, hkcdj FROM sp_spkclslsb"_s);
    while (q.next()) {
        const std::string what = q.text(u"what"_s).toStdString();
        for (const char* column : {"q1", "q2"}) {
            const double v = q.number(QString::fromLatin1(column));
            EXPECT_EQ(v, ld::dataset::roundTo(v, 2)) << what << " quantity " << v;
        }
        for (const char* column : {"c1", "c2"}) {
            const double v = q.number(QString::fromLatin1(column));
            EXPECT_TRUE(v >= 0 && v <= highest) << what << " cost " << v;
            EXPECT_EQ(v, ld::dataset::roundTo(v, 10)) << what << " cost at the ten decimals costs are kept at " << v;
            if (v > 0) ++costed;
        }
    }
    EXPECT_GT(costed, 0) << "some movement set a cost";
}

INSTANTIATE_TEST_SUITE_P(Methods, AssemblyConcurrent,
                         ::testing::Values(ConcurrentMethod{"goods_cost_price", nullptr},
                                           ConcurrentMethod{"moving_average", "移动平均法"},
                                           ConcurrentMethod{"methods_switching", "移动平均法", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
