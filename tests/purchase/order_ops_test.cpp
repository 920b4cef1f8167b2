#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "family/document_ops.h"
#include "family/source_ops.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::purchase::purchaseOrderKind;
using ld::purchase::purchaseReceiptKind;
using ld::purchase::purchaseRequisitionKind;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
const Decimals kDecimals{.quantity = 2, .price = 2, .amount = 2};

QVariantMap goodsLine(const QString& spbh, double sl, double dj) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s},
            {u"sl"_s, sl},     {u"dj"_s, dj},                  {u"je"_s, sl * dj},
            {u"zk"_s, 1.0}};
}

class Orders : public ld::test::DbTest {
protected:
    const DocumentKind& requisition = purchaseRequisitionKind();
    const DocumentKind& order = purchaseOrderKind();
    const DocumentKind& receipt = purchaseReceiptKind();

    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_ckb"_s)) conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
    }

    QString save(const DocumentKind& k, std::vector<QVariantMap> lines, QVariantMap header = {}) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"供应商甲"_s},
                    {u"hsl"_s, 13.0}, {u"jzfs"_s, u"月结"_s}};
        for (auto it = header.cbegin(); it != header.cend(); ++it) d.header.insert(it.key(), it.value());
        if (k.header.hasWarehouse) {
            d.header.insert(u"ckbh"_s, u"01"_s);
            d.header.insert(u"ckmc"_s, u"总仓"_s);
        }
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        const SaveResult r = saveDocument(conn(), k, d, kOperator, kDecimals.amount);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }

    // The lines of a source document as the picker lists them, drawn into new lines.
    std::vector<QVariantMap> draw(const DocumentKind& source, const QString& djbh) {
        std::vector<QVariantMap> out;
        auto q = conn().exec(sourceLineSql(source, {}), {djbh});
        while (q.next()) {
            Row r;
            for (int i = 0; i < q.record().count(); ++i) r.insert(q.record().fieldName(i), q.value(i));
            out.push_back(drawnLine(r, djbh, kDecimals));
        }
        return out;
    }

    Outcome audit(const DocumentKind& k, const QString& djbh) { return auditDocument(conn(), k, djbh, kOperator, 2); }
    Outcome unaudit(const DocumentKind& k, const QString& djbh) {
        return unauditDocument(conn(), k, djbh, kOperator, 2);
    }
    Outcome voidIt(const DocumentKind& k, const QString& djbh) { return voidDocument(conn(), k, djbh, kOperator, 2); }

    QVariant value(const DocumentKind& k, const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s + k.tables.headerTable +
                                 u" WHERE djbh = ?"_s,
                             {djbh});
    }
    double executedOf(const DocumentKind& k, const QString& djbh, const QString& spbh) {
        return conn()
            .scalar(u"SELECT "_s + k.drawing.executedColumn + u" FROM "_s + k.tables.lineTable +
                        u" WHERE djbh = ? AND spbh = ?"_s,
                    {djbh, spbh})
            .toDouble();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
};

TEST_F(Orders, RequisitionToOrderToReceiptAndBack) {
    const QString cs = save(requisition, {goodsLine(u"A"_s, 10, 2), goodsLine(u"B"_s, 5, 3)},
                            {{u"bmbh"_s, u"0101"_s}, {u"bmmc"_s, u"采购部"_s}});
    EXPECT_TRUE(cs.startsWith(u"CS"_s));
    EXPECT_EQ(value(requisition, cs, "sfone").toString(), u"N"_s);
    EXPECT_TRUE(value(requisition, cs, "jhdhrq").isNull());
    EXPECT_EQ(value(requisition, cs, "bmbh").toString(), u"0101"_s);
    ASSERT_TRUE(audit(requisition, cs).ok());
    EXPECT_EQ(value(requisition, cs, "shrxm").toString(), u"系统管理员"_s);

    // A first order takes 4 of A; the second draws the 6 still outstanding.
    QVariantMap four = draw(requisition, cs)[0];
    four.insert(u"sl"_s, 4.0);
    four.insert(u"je"_s, 8.0);
    const QString first = save(order, {four});
    ASSERT_TRUE(audit(order, first).ok());
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"A"_s), 4);

    const std::vector<QVariantMap> drawn = draw(requisition, cs);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].value(u"sl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(drawn[0].value(u"je"_s).toDouble(), 12);
    EXPECT_EQ(drawn[0].value(u"yddh"_s).toString(), cs);
    EXPECT_DOUBLE_EQ(drawn[1].value(u"sl"_s).toDouble(), 5);
    const QString cd = save(order, drawn, {{u"cxyje"_s, 30.0}, {u"sxdj"_s, 20.0}, {u"zffs"_s, u"现金"_s}});
    EXPECT_DOUBLE_EQ(value(order, cd, "ze").toDouble(), 27);
    EXPECT_DOUBLE_EQ(value(order, cd, "cwyje").toDouble(), 0);
    EXPECT_EQ(value(order, cd, "cwdh").toString(), QString());

    ASSERT_TRUE(audit(order, cd).ok());
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"A"_s), 10);
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"B"_s), 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb"_s), 0) << "orders move no stock";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), 0);
    const QString yf = value(order, cd, "cwdh").toString();
    ASSERT_TRUE(yf.startsWith(u"YF"_s));
    {
        auto q = conn().exec(u"SELECT sfsh, lx, dddh, yddh, djlx, ze, wldwbh, zffs FROM sp_fkdb WHERE djbh = ?"_s, {yf});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"sfsh"_s), u"Y"_s);
        EXPECT_EQ(q.text(u"lx"_s), u"预付款"_s);
        EXPECT_EQ(q.text(u"dddh"_s), cd);
        EXPECT_EQ(q.text(u"yddh"_s), cd);
        EXPECT_EQ(q.text(u"djlx"_s), u"自动生成"_s);
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), 30);
        EXPECT_EQ(q.text(u"wldwbh"_s), u"S01"_s);
        EXPECT_EQ(q.text(u"zffs"_s), u"现金"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb"_s), 0) << "an advance has no lines";
    EXPECT_DOUBLE_EQ(value(order, cd, "cwyje").toDouble(), 30);

    // The receipt draws the order's lines; its audit raises jhsl.
    std::vector<QVariantMap> received = draw(order, cd);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].value(u"ydid"_s).toLongLong(),
              conn().scalar(u"SELECT id FROM sp_cgddjlb WHERE djbh = ? AND spbh = 'A'"_s, {cd}).toLongLong());
    received[1].insert(u"sl"_s, 2.0);
    const QString cj = save(receipt, received);
    ASSERT_TRUE(audit(receipt, cj).ok());
    EXPECT_DOUBLE_EQ(executedOf(order, cd, u"A"_s), 6);
    EXPECT_DOUBLE_EQ(executedOf(order, cd, u"B"_s), 2);
    const std::vector<QVariantMap> rest = draw(order, cd);
    EXPECT_DOUBLE_EQ(rest[1].value(u"sl"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(rest[1].value(u"je"_s).toDouble(), 9);
    EXPECT_TRUE(lineCompleted({{u"hssl"_s, 0.0}}, 2));
    ASSERT_TRUE(unaudit(receipt, cj).ok());
    EXPECT_DOUBLE_EQ(executedOf(order, cd, u"A"_s), 0);
    EXPECT_DOUBLE_EQ(executedOf(order, cd, u"B"_s), 0);
    ASSERT_TRUE(audit(receipt, cj).ok());

    // An advance offset against payables holds the order.
    const QString refusal = u"此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!"_s;
    conn().execute(u"INSERT INTO sp_fkdjl02b (djbh, dh, ze, bckje) VALUES (?, ?, 27, 10)"_s, {yf, cj});
    EXPECT_EQ(unaudit(order, cd).message, refusal);
    EXPECT_EQ(voidIt(order, cd).message, refusal);
    EXPECT_EQ(value(order, cd, "sfsh").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"A"_s), 10);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {yf}), 1);
    conn().execute(u"DELETE FROM sp_fkdjl02b"_s);

    ASSERT_TRUE(unaudit(order, cd).ok());
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"A"_s), 4);
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"B"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_DOUBLE_EQ(value(order, cd, "cwyje").toDouble(), 0);
    EXPECT_EQ(value(order, cd, "cwdh").toString(), QString());
    ASSERT_TRUE(audit(order, cd).ok());
    ASSERT_TRUE(voidIt(order, cd).ok());
    EXPECT_DOUBLE_EQ(executedOf(requisition, cs, u"A"_s), 4);
    EXPECT_EQ(value(order, cd, "sfsh").toString(), u"Y"_s);
    EXPECT_EQ(value(order, cd, "sfzf").toString(), u"Y"_s);
    EXPECT_EQ(finishDocument(conn(), order, cd).message, u"此单据已经被作废!"_s);

    // 完成 takes the first order out of the open list.
    const auto openOrders = [&] {
        QStringList out;
        auto q = conn().exec(sourceHeaderSql(order, true, 100));
        while (q.next()) out << q.text(u"djbh"_s);
        return out;
    };
    EXPECT_EQ(openOrders(), QStringList{first});
    ASSERT_TRUE(finishDocument(conn(), order, first).ok());
    EXPECT_EQ(value(order, first, "sfone").toString(), u"Y"_s);
    EXPECT_EQ(finishDocument(conn(), order, first).message, u"此单据已经处于完成状态了!"_s);
    EXPECT_TRUE(openOrders().isEmpty());
    EXPECT_EQ(value(order, first, "sfsh").toString(), u"Y"_s) << "完成 changes nothing else";
}

// A requisition's audit, un-audit and void only set flags, each refused in
// the wrong state with the state's own message.
TEST_F(Orders, RequisitionStepsAreFlagsRefusedInTheWrongState) {
    const QString cs = save(requisition, {goodsLine(u"A"_s, 1, 1)});
    struct Step { const char* name; std::function<Outcome()> run; const char* message; };
    const std::vector<Step> refused{
        {"void_unaudited", [&] { return voidIt(requisition, cs); }, "此单据还没有审核,不能作废,如不需要请直接删除!"},
        {"unaudit_unaudited", [&] { return unaudit(requisition, cs); }, "此单据还没有审核,不能进行反审操作!"},
        {"audit_missing", [&] { return audit(requisition, u"CS404"_s); }, "没有要审核的数据!"},
        {"unaudit_missing", [&] { return unaudit(requisition, u"CS404"_s); }, "没有要反审的数据!"},
        {"void_missing", [&] { return voidIt(requisition, u"CS404"_s); }, "没有要作废的数据!"},
    };
    for (const Step& s : refused) EXPECT_EQ(s.run().message, QString::fromUtf8(s.message)) << s.name;
    ASSERT_TRUE(audit(requisition, cs).ok());
    EXPECT_EQ(audit(requisition, cs).message, u"此单据已经审核过了,不能再审核了!"_s);
    ASSERT_TRUE(voidIt(requisition, cs).ok());
    EXPECT_EQ(value(requisition, cs, "sfsh").toString(), u"Y"_s);
    EXPECT_EQ(value(requisition, cs, "zfrxm").toString(), u"系统管理员"_s);
    EXPECT_EQ(voidIt(requisition, cs).message, u"此单据已经作废过了,不能再作废了!"_s);
    EXPECT_EQ(unaudit(requisition, cs).message, u"此单据已经作废,不能进行反审操作!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb"_s), 0);
}

// The advance follows the money setting read at each step.
TEST_F(Orders, TheAdvanceFollowsTheMoneySetting) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgddgl_cw', '付款', 'Y', '2', '')"_s);
    const QString cd = save(order, {goodsLine(u"A"_s, 10, 10)}, {{u"cxyje"_s, 40.0}});
    ASSERT_TRUE(audit(order, cd).ok());
    const QString yf = value(order, cd, "cwdh").toString();
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_fkdb WHERE djbh = ?"_s, {yf}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(value(order, cd, "cwyje").toDouble(), 0) << "an unaudited advance counts at its own audit";
    ASSERT_TRUE(unaudit(order, cd).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);

    conn().execute(u"UPDATE sp_kdszb SET bt = 'N' WHERE gjz = 'cgddgl_cw'"_s);
    ASSERT_TRUE(audit(order, cd).ok());
    EXPECT_EQ(value(order, cd, "cwdh").toString(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);

    // Saving an update keeps the deposit paid so far.
    ASSERT_TRUE(unaudit(order, cd).ok());
    conn().execute(u"UPDATE sp_cgddb SET cwyje = 25 WHERE djbh = ?"_s, {cd});
    DocumentDraft u;
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = cd;
    u.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"cxyje"_s, 0.0}};
    u.lines = {ld::family::namedLine(order, goodsLine(u"B"_s, 1, 1))};
    ASSERT_TRUE(saveDocument(conn(), order, u, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(value(order, cd, "cwyje").toDouble(), 25);
}

struct DrawCase {
    const char* name;
    double sl, hssl, dj, zk, je;
    double expectedSl, expectedJe;
};

class Draw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draw, QuantityRule) {
    const DrawCase& c = GetParam();
    const QVariantMap v = drawnLine({{u"id"_s, 7}, {u"spbh"_s, u"A"_s}, {u"sl"_s, c.sl}, {u"hssl"_s, c.hssl},
                                     {u"dj"_s, c.dj}, {u"zk"_s, c.zk}, {u"je"_s, c.je}},
                                    u"CD1"_s, kDecimals);
    EXPECT_DOUBLE_EQ(v.value(u"sl"_s).toDouble(), c.expectedSl);
    EXPECT_DOUBLE_EQ(v.value(u"je"_s).toDouble(), c.expectedJe);
    EXPECT_EQ(v.value(u"ydid"_s).toInt(), 7);
    EXPECT_EQ(v.value(u"yddh"_s).toString(), u"CD1"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Draw,
    ::testing::Values(DrawCase{"nothing_executed_keeps_the_typed_amount", 10, 10, 2, 1, 19.5, 10, 19.5},
                      DrawCase{"part_executed_recomputes", 10, 6, 2.5, 0.8, 25, 6, 12},
                      DrawCase{"all_executed_takes_zero_quantity", 10, 0, 2, 1, 20, 0, 0},
                      DrawCase{"taken_back_beyond_keeps_the_line", 10, 12, 2, 1, 20, 10, 20},
                      DrawCase{"over_executed_takes_nothing", 10, -2, 2, 1, 20, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Every statement of every new operation may fail: nothing is left behind.
TEST_F(Orders, AFailureAtAnyStatementLeavesNothingBehind) {
    const QString cs = save(requisition, {goodsLine(u"A"_s, 10, 1)});
    ASSERT_TRUE(audit(requisition, cs).ok());
    const QString cd = save(order, draw(requisition, cs), {{u"cxyje"_s, 5.0}});
    const auto snapshot = [&] {
        QStringList s;
        for (const char* sql : {"SELECT COALESCE(SUM(ddsl), 0) FROM sp_cgsqjlb", "SELECT COUNT(*) FROM sp_fkdb",
                                "SELECT COALESCE(SUM(cwyje), 0) FROM sp_cgddb", "SELECT COUNT(*) FROM sp_kcczjlb",
                                "SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"}) {
            s << conn().scalar(QString::fromLatin1(sql)).toString();
        }
        for (const DocumentKind* k : {&requisition, &order}) {
            auto q = conn().exec(u"SELECT sfsh, sfzf, sfone, shrxm, zfrxm FROM "_s + k->tables.headerTable +
                                 u" ORDER BY id"_s);
            while (q.next()) {
                for (int i = 0; i < 5; ++i) s << q.value(i).toString();
            }
        }
        return s;
    };
    struct Op { const char* name; std::function<Outcome()> run; };
    const std::vector<Op> ops{
        {"requisition_unaudit", [&] { return unaudit(requisition, cs); }},
        {"requisition_audit", [&] { return audit(requisition, cs); }},
        {"order_audit", [&] { return audit(order, cd); }},
        {"order_unaudit", [&] { return unaudit(order, cd); }},
        {"order_audit_again", [&] { return audit(order, cd); }},
        {"order_finish", [&] { return finishDocument(conn(), order, cd); }},
        {"order_void", [&] { return voidIt(order, cd); }},
        {"requisition_void", [&] { return voidIt(requisition, cs); }},
    };
    for (const Op& op : ops) {
        const QStringList before = snapshot();
        int failures = 0;
        for (int n = 1;; ++n) {
            conn().failStatement(n);
            const Outcome o = op.run();
            conn().failStatement(0);
            if (o.ok()) break;
            ++failures;
            EXPECT_FALSE(o.message.isEmpty()) << op.name << " statement " << n;
            EXPECT_EQ(snapshot(), before) << op.name << " statement " << n;
            ASSERT_LT(n, 100) << op.name;
        }
        EXPECT_GT(failures, 0) << op.name;
        EXPECT_NE(snapshot(), before) << op.name << " did something in the end";
    }
}

// Two PCs audit, un-audit and void receipts drawing the same order lines in
// opposite orders: the received quantities stay exact and no deadlock
// reaches the operator.
TEST_F(Orders, ReceiptsDrawingTheSameOrderLinesAtOnce) {
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
    for (const char* g : {"C", "D"}) {
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES (?, 'x', '个')"_s, {QString::fromLatin1(g)});
    }
    const QString cd = save(order, {goodsLine(u"A"_s, 100, 1), goodsLine(u"B"_s, 100, 1), goodsLine(u"C"_s, 100, 1),
                                    goodsLine(u"D"_s, 100, 1)});
    ASSERT_TRUE(audit(order, cd).ok());
    const std::vector<QVariantMap> lines = draw(order, cd);
    const int rounds = isPostgres() ? 50 : 10;
    ld::test::FailureTally check;
    const auto worker = [&](bool reversed) {
        auto c = database().openAnother();
        for (int r = 0; r < rounds; ++r) {
            std::vector<QVariantMap> mine = lines;
            if (reversed) std::reverse(mine.begin(), mine.end());
            for (auto& l : mine) l.insert(u"sl"_s, 1.0 + r % 3);
            DocumentDraft d;
            // Each PC receives into its own warehouse: the order lines are the only rows both touch.
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, reversed ? u"02"_s : u"01"_s}, {u"ckmc"_s, u""_s}};
            for (auto& l : mine) d.lines.push_back(ld::family::namedLine(receipt, l));
            const SaveResult s = saveDocument(*c, receipt, d, kOperator, 2);
            check(s);
            if (!s.ok()) continue;
            check(auditDocument(*c, receipt, s.djbh, kOperator, 2));
            if (r % 2 == 0) check(unauditDocument(*c, receipt, s.djbh, kOperator, 2));
            if (r % 2 == 0) check(auditDocument(*c, receipt, s.djbh, kOperator, 2));
            if (r % 3 == 0) check(voidDocument(*c, receipt, s.djbh, kOperator, 2));
        }
    };
    std::thread one(worker, false), two(worker, true);
    one.join();
    two.join();
    EXPECT_EQ(check.count(), 0) << check.first();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgddjlb o WHERE o.djbh = ? AND ABS(o.jhsl - COALESCE(("
                    "SELECT SUM(l.sl) FROM sp_cgjhjlb l JOIN sp_cgjhb h ON h.djbh = l.djbh "
                    "WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND l.ydid = o.id), 0)) > 0.0001"_s,
                    {cd}),
              0);
    EXPECT_GT(conn().scalar(u"SELECT SUM(jhsl) FROM sp_cgddjlb"_s).toDouble(), 0);
}

}  // namespace
