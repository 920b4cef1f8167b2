// Stock transfers as the framework runs them on their own tables: both
// warehouses' stock, the receiving warehouse's moving-average cost and the
// ledger after audit, un-audit, a second audit and void, worked out by hand;
// a failure at any statement of save, audit, un-audit and void leaves
// nothing behind; the preview names the warehouse that would fall short; and
// the reports total what an independent statement gives.
#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "stock/transfer_kind.h"
#include "stock/transfer_reports.h"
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

// Warehouses 01 总仓, 02 分仓 and 03 三仓. 总仓 holds 100 A at 2 and 50 B at 1,
// 分仓 10 A at 5. A box (箱) of A holds 12. The cost method is the moving
// average, with transfers taking part in it.
class Transfer : public ld::test::DbTest {
protected:
    const DocumentKind& kind = ld::stock::transferKind();

    void SetUp() override {
        DbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓'), ('03', '三仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                  "('01', 'A', 100, 2, 0, 0, 0, 0), ('01', 'B', 50, 1, 0, 0, 0, 0), ('02', 'A', 10, 5, 0, 0, 0, 0)"_s);
        c.execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
        takePartInCost(true);
    }
    void takePartInCost(bool on) {
        conn().execute(u"DELETE FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = 'spdb'"_s);
        conn().execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', 'spdb', '商品调拨', ?, 99)"_s,
                       {on ? u"Y"_s : u"N"_s});
    }
    static QString name(const QString& ckbh) {
        return ckbh == u"01"_s ? u"总仓"_s : ckbh == u"02"_s ? u"分仓"_s : u"三仓"_s;
    }
    DocumentDraft draft(const QString& out, const QString& in, const std::vector<QVariantMap>& lines) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 10)}, {u"jbrbh"_s, QString()}, {u"jbrxm"_s, QString()},
                    {u"ckbh"_s, out}, {u"ckmc"_s, name(out)}, {u"rkckbh"_s, in}, {u"rkckmc"_s, name(in)},
                    {u"bz"_s, QString()}};
        for (const QVariantMap& l : lines) d.lines.push_back(ld::family::namedLine(kind, l));
        return d;
    }
    QString save(const DocumentDraft& d) {
        const SaveResult r = saveDocument(conn(), kind, d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    std::pair<double, double> stock(const QString& ckbh, const QString& spbh) {
        auto q = conn().exec(u"SELECT kcsl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s, {ckbh, spbh});
        if (!q.next()) return {0, 0};
        return {q.number(u"kcsl"_s), q.number(u"kcdj"_s)};
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    // Everything an operation may write, row by row.
    QStringList snapshot() {
        QStringList out;
        for (const char* sql :
             {"SELECT ckbh, spbh, kcsl, kcdj, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh",
              "SELECT ckbh, spbh, cz, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj FROM sp_spkclslsb ORDER BY id",
              "SELECT djlx, djbh, ckbh, spbh, sl FROM sp_kcczjlb ORDER BY id",
              "SELECT djbh, sfsh, shrxm, sfzf, zfrxm, ckbh, rkckbh, ze FROM sp_spdbb ORDER BY djbh",
              "SELECT djbh, spbh, sl, dj, je FROM sp_spdbjlb ORDER BY id",
              "SELECT dh, lsh, zhdh FROM sp_lsh ORDER BY dh"})
            out << ld::test::rowsAsText(conn(), QString::fromLatin1(sql));
        return out;
    }
};

struct Stock {
    const char* ckbh;
    const char* spbh;
    double kcsl, kcdj;
};

// One transfer and what each step leaves, worked out by hand from the
// opening stock above.
struct TransferCase {
    const char* name;
    const char* out;
    const char* in;
    std::vector<QVariantMap> lines;
    bool costed;                    // transfers ticked in the cost calculation
    std::vector<Stock> afterAudit;  // every row the transfer touches
    std::vector<Stock> afterUndo;   // after un-audit, and again after void
};

class TransferSteps : public Transfer, public ::testing::WithParamInterface<TransferCase> {
protected:
    void expectStock(const std::vector<Stock>& rows, const char* when) {
        for (const Stock& s : rows) {
            const auto [kcsl, kcdj] = stock(QString::fromLatin1(s.ckbh), QString::fromLatin1(s.spbh));
            EXPECT_NEAR(kcsl, s.kcsl, 1e-9) << when << " kcsl " << s.ckbh << "/" << s.spbh;
            EXPECT_NEAR(kcdj, s.kcdj, 1e-9) << when << " kcdj " << s.ckbh << "/" << s.spbh;
        }
    }
};

TEST_P(TransferSteps, BothWarehousesAndTheReceivingCostFollowEveryStep) {
    const TransferCase& c = GetParam();
    takePartInCost(c.costed);
    const QString djbh = save(draft(QString::fromLatin1(c.out), QString::fromLatin1(c.in), c.lines));
    ASSERT_TRUE(djbh.startsWith(u"KB"_s)) << djbh.toStdString();
    std::vector<Stock> opening;
    for (const Stock& s : c.afterAudit) {
        const auto [kcsl, kcdj] = stock(QString::fromLatin1(s.ckbh), QString::fromLatin1(s.spbh));
        opening.push_back({s.ckbh, s.spbh, kcsl, kcdj});
    }

    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, 2).ok());
    expectStock(c.afterAudit, "audit");
    // One ledger row per line and side, each in its own warehouse, the out-side first.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ? AND cz = '审核' AND djlx = '商品调拨'"_s, {djbh}),
              2 * int(c.lines.size()));
    auto q = conn().exec(u"SELECT ckbh, ckmc, rksl, cksl FROM sp_spkclslsb WHERE djbh = ? ORDER BY id"_s, {djbh});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"ckbh"_s), QString::fromLatin1(c.out));
    EXPECT_EQ(q.text(u"ckmc"_s), name(QString::fromLatin1(c.out)));
    EXPECT_GT(q.number(u"cksl"_s), 0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"ckbh"_s), QString::fromLatin1(c.in));
    EXPECT_EQ(q.number(u"rksl"_s), conn().scalar(u"SELECT cksl FROM sp_spkclslsb WHERE djbh = ? ORDER BY id LIMIT 1"_s,
                                                 {djbh}).toDouble());

    ASSERT_TRUE(unauditDocument(conn(), kind, djbh, kOperator, 2).ok());
    expectStock(c.afterUndo, "un-audit");
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, 2).ok());
    expectStock(c.afterAudit, "second audit");
    ASSERT_TRUE(voidDocument(conn(), kind, djbh, kOperator, 2).ok());
    expectStock(c.afterUndo, "void");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), 0);
    EXPECT_FALSE(auditDocument(conn(), kind, djbh, kOperator, 2).ok()) << "a void transfer is never audited again";
    // Quantities come back exactly; a row the transfer created stays, empty.
    for (size_t i = 0; i < opening.size(); ++i)
        EXPECT_NEAR(stock(QString::fromLatin1(opening[i].ckbh), QString::fromLatin1(opening[i].spbh)).first,
                    opening[i].kcsl, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferSteps,
    ::testing::Values(
        // A box of A (12) into 分仓 at 总仓's cost 2: (10 x 5 + 12 x 2) / 22; B into
        // a row 分仓 did not have, at 总仓's cost 1, which the emptied row keeps.
        TransferCase{"into_a_warehouse_holding_stock", "01", "02",
                     {line(u"A"_s, 1, 30, u"箱"_s), line(u"B"_s, 5, 2)}, true,
                     {{"01", "A", 88, 2}, {"02", "A", 22, 74.0 / 22}, {"01", "B", 45, 1}, {"02", "B", 5, 1}},
                     {{"01", "A", 100, 2}, {"02", "A", 10, 5}, {"01", "B", 50, 1}, {"02", "B", 0, 1}}},
        // Four A back from 分仓 at its cost 5: (100 x 2 + 4 x 5) / 104; the line's price plays no part.
        TransferCase{"back_the_other_way", "02", "01", {line(u"A"_s, 4, 99)}, true,
                     {{"02", "A", 6, 5}, {"01", "A", 104, 220.0 / 104}},
                     {{"02", "A", 10, 5}, {"01", "A", 100, 2}}},
        // Two lines of A add up; 三仓 had nothing and takes 总仓's cost.
        TransferCase{"two_lines_into_an_empty_warehouse", "01", "03",
                     {line(u"A"_s, 2, 0), line(u"A"_s, 1, 0, u"箱"_s)}, true,
                     {{"01", "A", 86, 2}, {"03", "A", 14, 2}},
                     {{"01", "A", 100, 2}, {"03", "A", 0, 2}}},
        // Transfers unticked in the cost settings still carry their cost:
        // goods moved between warehouses are worth what they were worth
        // before, (10 x 5 + 10 x 2) / 20.
        TransferCase{"cost_carried_when_transfers_are_unticked", "01", "02", {line(u"A"_s, 10, 0)}, false,
                     {{"01", "A", 90, 2}, {"02", "A", 20, 3.5}},
                     {{"01", "A", 100, 2}, {"02", "A", 10, 5}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Transfer, AFailureAtAnyStatementLeavesNothingBehind) {
    const DocumentDraft d = draft(u"01"_s, u"02"_s, {line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)});
    QString djbh;
    const auto op = [&](auto fn) { return [&, fn] { return fn(conn(), kind, djbh, kOperator, 2); }; };
    ld::test::expectEveryStatementAtomic<Outcome>(conn(), [&] { return snapshot(); },
        {{"save", [&] {
              const SaveResult r = saveDocument(conn(), kind, d, kOperator, 2);
              djbh = r.djbh;
              return Outcome(r);
          }},
         {"audit", op(&auditDocument)},
         {"un-audit", op(&unauditDocument)},
         {"audit again", op(&auditDocument)},
         {"void", op(&voidDocument)}});
    EXPECT_TRUE(djbh.startsWith(u"KB"_s));
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s).first, 100);
    EXPECT_DOUBLE_EQ(stock(u"02"_s, u"A"_s).first, 10);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s).first, 50);
    EXPECT_EQ(conn().scalar(u"SELECT sfzf FROM sp_spdbb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
}

// The save refuses what the transfer never stores: one warehouse twice and a
// negative quantity, price or amount.
TEST_F(Transfer, TheSaveRefusesEqualWarehousesAndNegativeLines) {
    const struct {
        const char* name;
        DocumentDraft draft;
        const char* message;
    } cases[] = {
        {"same_warehouse", draft(u"01"_s, u"01"_s, {line(u"A"_s, 1, 1)}), "出库仓库与入库仓库不能为相同的仓库!"},
        {"negative_quantity", draft(u"01"_s, u"02"_s, {line(u"A"_s, -1, 1)}), "商品编号A的数量不能小于零!"},
        {"negative_price", draft(u"01"_s, u"02"_s, {line(u"A"_s, 1, -1)}), "商品编号A的单价不能小于零!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveDocument(conn(), kind, c.draft, kOperator, 2).message, QString::fromUtf8(c.message));
    }
    DocumentDraft amount = draft(u"01"_s, u"02"_s, {line(u"A"_s, 1, 1)});
    amount.lines[0].values[ld::family::lineColumnAt(kind, u"je"_s)] = -3.0;
    EXPECT_EQ(saveDocument(conn(), kind, amount, kOperator, 2).message, u"商品编号A的金额不能小于零!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spdbb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spdbjlb"_s), 0);
}

// The transfer's own save and audit hold its warehouse codes to the
// warehouse list, whoever calls them: a code in other letter case is stored
// as the list spells it, with the list's name; one naming no warehouse is
// refused; two codes naming one warehouse are the same warehouse. The audit
// refuses a stored code the list lacks (one spelt otherwise, one deleted).
TEST_F(Transfer, TheOperationsHoldTheWarehouseCodesToTheList) {
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('W2', '西仓')"_s);
    const struct {
        const char* name;
        DocumentDraft draft;
        const char* message;
    } refused[] = {
        {"unknown_in", draft(u"01"_s, u"W9"_s, {line(u"A"_s, 1, 1)}), "入库仓库W9不存在!"},
        {"unknown_out", draft(u"W9"_s, u"01"_s, {line(u"A"_s, 1, 1)}), "出库仓库W9不存在!"},
        {"empty_out", draft(u" "_s, u"01"_s, {line(u"A"_s, 1, 1)}), "出库仓库不能为空!"},
        {"same_in_other_case", draft(u"W2"_s, u"w2"_s, {line(u"A"_s, 1, 1)}), "出库仓库与入库仓库不能为相同的仓库!"},
    };
    const QStringList before = snapshot();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveDocument(conn(), kind, c.draft, kOperator, 2).message, QString::fromUtf8(c.message));
        EXPECT_EQ(snapshot(), before);
    }

    const QString djbh = save(draft(u"01"_s, u" w2 "_s, {line(u"A"_s, 3, 1)}));
    auto h = conn().exec(u"SELECT ckbh, ckmc, rkckbh, rkckmc FROM sp_spdbb WHERE djbh = ?"_s, {djbh});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text(u"ckbh"_s), u"01"_s);
    EXPECT_EQ(h.text(u"ckmc"_s), u"总仓"_s);
    EXPECT_EQ(h.text(u"rkckbh"_s), u"W2"_s);
    EXPECT_EQ(h.text(u"rkckmc"_s), u"西仓"_s);

    // Codes changed behind the save's back are refused by the audit, which moves nothing.
    const struct {
        const char* name;
        const char* ckbh;
        const char* rkckbh;
        const char* message;
    } audits[] = {
        {"in_spelt_otherwise", "01", "w2", "入库仓库w2不存在!"},
        {"out_unknown", "W9", "W2", "出库仓库W9不存在!"},
        {"same_warehouse", "W2", "W2", "出库仓库与入库仓库不能为相同的仓库!"},
    };
    for (const auto& c : audits) {
        SCOPED_TRACE(c.name);
        conn().execute(u"UPDATE sp_spdbb SET ckbh = ?, rkckbh = ? WHERE djbh = ?"_s,
                       {QString::fromLatin1(c.ckbh), QString::fromLatin1(c.rkckbh), djbh});
        const QStringList stored = snapshot();
        EXPECT_EQ(auditDocument(conn(), kind, djbh, kOperator, 2).message, QString::fromUtf8(c.message));
        EXPECT_EQ(snapshot(), stored);
    }
    conn().execute(u"UPDATE sp_spdbb SET ckbh = '01', rkckbh = 'W2' WHERE djbh = ?"_s, {djbh});
    conn().execute(u"DELETE FROM sp_ckb WHERE ckbh = 'W2'"_s);
    EXPECT_EQ(auditDocument(conn(), kind, djbh, kOperator, 2).message, u"入库仓库W2不存在!"_s) << "a deleted warehouse";
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('W2', '西仓')"_s);
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s).first, 97);
    EXPECT_DOUBLE_EQ(stock(u"W2"_s, u"A"_s).first, 3);
    EXPECT_EQ(stock(u"w2"_s, u"A"_s).first, 0.0) << "no stock row for a warehouse that does not exist";
}

// The preview of an audit names the out-warehouse, of an un-audit or void
// the in-warehouse, in stock units and per goods item; the number is a bound
// value, so a number that is no number finds nothing and breaks nothing.
TEST_F(Transfer, ThePreviewNamesTheWarehouseThatWouldFallShort) {
    const QString djbh = save(draft(u"02"_s, u"03"_s, {line(u"A"_s, 1, 0, u"箱"_s), line(u"A"_s, 3, 0)}));
    auto rows = previewNegativeStock(conn(), kind, djbh, StockOperation::Audit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ckmc, u"分仓"_s);
    EXPECT_EQ(rows[0].spbh, u"A"_s);
    EXPECT_DOUBLE_EQ(rows[0].kcsl, 10);
    EXPECT_DOUBLE_EQ(rows[0].sumsl, 15);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -5);

    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, 2).ok());
    EXPECT_TRUE(previewNegativeStock(conn(), kind, djbh, StockOperation::Unaudit).empty());
    conn().execute(u"UPDATE sp_spkcb SET kcsl = 4 WHERE ckbh = '03' AND spbh = 'A'"_s);
    for (StockOperation op : {StockOperation::Unaudit, StockOperation::Void}) {
        rows = previewNegativeStock(conn(), kind, djbh, op);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].ckmc, u"三仓"_s);
        EXPECT_DOUBLE_EQ(rows[0].kcsl, 4);
        EXPECT_DOUBLE_EQ(rows[0].sumsl, 15);
        EXPECT_DOUBLE_EQ(rows[0].hkcsl, -11);
    }
    EXPECT_TRUE(previewNegativeStock(conn(), kind, djbh + u"' OR '1'='1"_s, StockOperation::Audit).empty());
    EXPECT_TRUE(warnsOfNegativeStock(kind, 0)) << "whatever the system's switch says";
}

}  // namespace

namespace {

using namespace ld::family::reports;

// Transfers in March between the three warehouses, with units, an
// unaudited and a void one; the expected rows come from a statement of
// their own over the tables.
class TransferReports : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        const struct {
            const char* out;
            const char* in;
            std::vector<QVariantMap> lines;
            bool audited, voided;
        } docs[] = {
            {"01", "02", {line(u"A"_s, 2, 24, u"箱"_s), line(u"B"_s, 3, 1.5)}, true, false},
            {"02", "01", {line(u"A"_s, 5, 5)}, true, false},
            {"01", "03", {line(u"B"_s, 4, 1), line(u"A"_s, 0, 2)}, true, false},
            {"01", "02", {line(u"B"_s, 9, 1)}, true, true},
            {"01", "03", {line(u"A"_s, 7, 2)}, false, false},
        };
        for (const auto& d : docs) {
            const QString djbh = save(draft(QString::fromLatin1(d.out), QString::fromLatin1(d.in), d.lines));
            if (d.audited) {
                ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, 2).ok());
            }
            if (d.voided) {
                ASSERT_TRUE(voidDocument(conn(), kind, djbh, kOperator, 2).ok());
            }
        }
    }
    ReportRows run(const ReportKind& k, const ReportSearch& s) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }
    // Per goods code: stock-unit quantity, amount and line count of the
    // audited, unvoided lines whose header passes `where`.
    struct Totals {
        double sumsl = 0, je = 0, sl = 0;
        int lines = 0;
    };
    QMap<QString, Totals> expected(const QString& where) {
        QMap<QString, Totals> out;
        auto q = conn().exec(
            u"SELECT l.spbh, SUM(l.sl * CASE WHEN u.sntwo IS NULL THEN 1 ELSE u.sntwo / u.snone END) AS q, "
            "SUM(l.je) AS je, SUM(l.sl) AS sl, COUNT(*) AS n FROM sp_spdbjlb l "
            "JOIN sp_spdbb h ON h.djbh = l.djbh LEFT JOIN sp_sp_dwb u ON u.spbh = l.spbh AND u.dwmc = l.spdwmc "
            "WHERE h.sfsh = 'Y' AND h.sfzf = 'N' "_s + where + u" GROUP BY l.spbh"_s);
        while (q.next())
            out.insert(q.text(u"spbh"_s), {q.number(u"q"_s), q.number(u"je"_s), q.number(u"sl"_s), q.value(u"n"_s).toInt()});
        return out;
    }
};

TEST_F(TransferReports, DetailAndSummaryTotalTheLinesInStockUnits) {
    const struct {
        const char* name;
        const char* out;  // the search boxes
        const char* in;
        const char* where;  // the same choice for the independent statement
    } cases[] = {{"every_transfer", "", "", ""},
                 {"out_of_one_warehouse", "总仓", "", "AND h.ckmc = '总仓'"},
                 {"into_a_list_of_warehouses", "", "/分仓/三仓/", "AND h.rkckmc IN ('分仓', '三仓')"},
                 {"into_any_but_one", "", "\\分仓\\", "AND h.rkckmc <> '分仓'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSearch s;
        s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}, {u"ckmc"_s, QString::fromUtf8(c.out)},
                   {u"rkckmc"_s, QString::fromUtf8(c.in)}};
        s.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
        const QMap<QString, Totals> want = expected(QString::fromUtf8(c.where));
        Totals all;
        for (const Totals& t : want) {
            all.sumsl += t.sumsl;
            all.je += t.je;
            all.sl += t.sl;
            all.lines += t.lines;
        }

        const ReportKind& dk = ld::stock::transferDetailReport();
        const ReportRows detail = run(dk, s);
        ASSERT_EQ(int(detail.rows.size()), all.lines);
        const auto d = footerTotals(dk, detail);
        EXPECT_NEAR(d.value(u"sl"_s), all.sl, 1e-9);
        EXPECT_NEAR(d.value(u"sumsl"_s), all.sumsl, 1e-9);
        EXPECT_NEAR(d.value(u"je"_s), all.je, 1e-9);
        for (int i = 0; i < int(detail.rows.size()); ++i) {
            const QString unit = detail.value(i, u"spdwmc"_s).toString();
            EXPECT_NEAR(detail.value(i, u"sumsl"_s).toDouble(),
                        detail.value(i, u"sl"_s).toDouble() * (unit == u"箱"_s ? 12 : 1), 1e-9);
            EXPECT_EQ(detail.value(i, u"kcdwmc"_s).toString(), u"个"_s);
            if (*c.out) {
                EXPECT_EQ(detail.value(i, u"ckmc"_s).toString(), QString::fromUtf8(c.out));
            }
        }

        const ReportKind& sk = ld::stock::transferSummaryReport();
        const ReportRows summary = run(sk, s);
        ASSERT_EQ(int(summary.rows.size()), int(want.size()));
        for (int i = 0; i < int(summary.rows.size()); ++i) {
            const QString spbh = summary.value(i, u"spbh"_s).toString();
            ASSERT_TRUE(want.contains(spbh)) << spbh.toStdString();
            const Totals& g = want[spbh];
            EXPECT_NEAR(summary.value(i, u"sumsl"_s).toDouble(), g.sumsl, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"sumwqsje"_s).toDouble(), g.je, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(summary.value(i, u"avgwqsdj"_s).toDouble(), g.sumsl == 0 ? 0 : g.je / g.sumsl, 1e-9)
                << spbh.toStdString();
        }
        EXPECT_NEAR(footerTotals(sk, summary).value(u"sumsl"_s), all.sumsl, 1e-9);
    }
    for (const auto& [key, text, message] : {std::tuple{"ckmc", "总仓/", "出库仓库不规范!"},
                                             std::tuple{"rkckmc", "/分仓", "入库仓库不规范!"}}) {
        ReportSearch bad;
        bad.texts = {{QString::fromLatin1(key), QString::fromUtf8(text)}};
        EXPECT_EQ(reportStatement(ld::stock::transferSummaryReport(), bad, {}).message, QString::fromUtf8(message));
    }
}

}  // namespace
