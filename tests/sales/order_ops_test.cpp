#include <gtest/gtest.h>

#include <functional>

#include "family/document_ops.h"
#include "family/source_ops.h"
#include "sales/delivery_kind.h"
#include "sales/order_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
const Decimals kDecimals{.quantity = 2, .price = 2, .amount = 2};

QVariantMap goodsLine(const QString& spbh, double sl, double dj) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s},
            {u"sl"_s, sl},     {u"dj"_s, dj},                  {u"je"_s, sl * dj},
            {u"zk"_s, 1.0}};
}

// Quotations, orders and deliveries of goods A and B (stock 100 each in
// warehouse 01) for customer C01.
class SalesOrders : public ld::test::DbTest {
protected:
    const DocumentKind& quotation = ld::sales::salesQuotationKind();
    const DocumentKind& order = ld::sales::salesOrderKind();
    const DocumentKind& delivery = ld::sales::salesDeliveryKind();

    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_ckb"_s)) conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A', 100, 3, 0, 0, 0, 0), ('01', 'B', 100, 1, 0, 0, 0, 0)"_s);
    }

    QString save(const DocumentKind& k, std::vector<QVariantMap> lines, QVariantMap header = {}) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"C01"_s}, {u"wldwmc"_s, u"客户甲"_s},
                    {u"zrbh"_s, u"R1"_s},           {u"zrxm"_s, u"张一"_s},  {u"bmbh"_s, u"D1"_s},
                    {u"bmmc"_s, u"销售部"_s}};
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

    // The lines of a source document as its picker lists them, drawn into new lines.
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
    QStringList openDocuments(const DocumentKind& k) {
        QStringList out;
        auto q = conn().exec(sourceHeaderSql(k, true, 100));
        while (q.next()) out << q.text(u"djbh"_s);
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
    // The quantity drawn from a line of a source document: `ddsl` of quotation lines, `chsl` of order lines.
    double drawnOf(const DocumentKind& k, const QString& djbh, const QString& spbh) {
        return conn()
            .scalar(u"SELECT "_s + k.drawing.executedColumn + u" FROM "_s + k.tables.lineTable +
                        u" WHERE djbh = ? AND spbh = ?"_s,
                    {djbh, spbh})
            .toDouble();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
};

TEST_F(SalesOrders, QuotationToOrderToDeliveryAndBack) {
    const QString xb = save(quotation, {goodsLine(u"A"_s, 10, 5), goodsLine(u"B"_s, 4, 2)});
    ASSERT_TRUE(xb.startsWith(u"XB"_s));
    EXPECT_EQ(value(quotation, xb, "sfone").toString(), u"N"_s);
    EXPECT_EQ(value(quotation, xb, "zrxm").toString(), u"张一"_s);
    ASSERT_TRUE(audit(quotation, xb).ok());
    EXPECT_EQ(value(quotation, xb, "shrxm").toString(), u"系统管理员"_s);
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 0);

    // A first order takes 4 of A; the second draws what is still outstanding.
    QVariantMap four = draw(quotation, xb)[0];
    four.insert(u"sl"_s, 4.0);
    four.insert(u"je"_s, 20.0);
    const QString first = save(order, {four});
    ASSERT_TRUE(first.startsWith(u"XD"_s));
    ASSERT_TRUE(audit(order, first).ok());
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 4);

    const std::vector<QVariantMap> drawn = draw(quotation, xb);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].value(u"sl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(drawn[0].value(u"je"_s).toDouble(), 30);
    EXPECT_EQ(drawn[0].value(u"yddh"_s).toString(), xb);
    EXPECT_DOUBLE_EQ(drawn[1].value(u"sl"_s).toDouble(), 4);
    const QString xd = save(order, drawn,
                            {{u"cxyje"_s, 2.006}, {u"sxdj"_s, 20.0}, {u"zffs"_s, u"现金"_s}, {u"wldwdh"_s, u"PO-7"_s}});
    EXPECT_DOUBLE_EQ(value(order, xd, "ze").toDouble(), 38);
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 0);
    EXPECT_EQ(value(order, xd, "cwdh").toString(), QString());
    EXPECT_EQ(value(order, xd, "wldwdh").toString(), u"PO-7"_s);
    // Deposits an earlier advance receipt brought, stored unrounded.
    conn().execute(u"UPDATE sp_xsddb SET cwyje = 10.004 WHERE djbh = ?"_s, {xd});

    ASSERT_TRUE(audit(order, xd).ok());
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 10);
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"B"_s), 4);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), 0) << "orders move no stock";
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT SUM(kcsl) FROM sp_spkcb"_s).toDouble(), 200);
    const QString ys = value(order, xd, "cwdh").toString();
    ASSERT_TRUE(ys.startsWith(u"YS"_s));
    {
        auto q = conn().exec(u"SELECT sfsh, lx, dddh, yddh, djlx, ze, wldwbh, zffs FROM sp_skdb WHERE djbh = ?"_s, {ys});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"sfsh"_s), u"Y"_s);
        EXPECT_EQ(q.text(u"lx"_s), u"预收款"_s);
        EXPECT_EQ(q.text(u"dddh"_s), xd);
        EXPECT_EQ(q.text(u"yddh"_s), xd);
        EXPECT_EQ(q.text(u"djlx"_s), u"自动生成"_s);
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), 2.01);
        EXPECT_EQ(q.text(u"wldwbh"_s), u"C01"_s);
        EXPECT_EQ(q.text(u"zffs"_s), u"现金"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdjlb"_s), 0) << "an advance has no lines";
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 12.01);

    // Un-auditing a quotation some orders drew from keeps what they drew.
    ASSERT_TRUE(unaudit(quotation, xb).ok());
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 10);
    ASSERT_TRUE(audit(quotation, xb).ok());

    // The delivery draws the order; its audit raises chsl, its un-audit takes it back.
    std::vector<QVariantMap> delivered = draw(order, xd);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].value(u"ydid"_s).toLongLong(),
              conn().scalar(u"SELECT id FROM sp_xsddjlb WHERE djbh = ? AND spbh = 'A'"_s, {xd}).toLongLong());
    delivered[1].insert(u"sl"_s, 1.0);
    delivered[1].insert(u"je"_s, 2.0);
    const QString xc = save(delivery, delivered);
    ASSERT_TRUE(audit(delivery, xc).ok());
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"A"_s), 6);
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"B"_s), 1);
    const std::vector<QVariantMap> rest = draw(order, xd);
    EXPECT_DOUBLE_EQ(rest[0].value(u"sl"_s).toDouble(), 0) << "delivered in full";
    EXPECT_DOUBLE_EQ(rest[1].value(u"sl"_s).toDouble(), 3);
    ASSERT_TRUE(unaudit(delivery, xc).ok());
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"A"_s), 0);
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"B"_s), 0);
    ASSERT_TRUE(audit(delivery, xc).ok());
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"A"_s), 6);

    // An advance offset against receivables holds the order.
    const QString refusal = u"此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!"_s;
    conn().execute(u"INSERT INTO sp_skdjl02b (djbh, dh, ze, bckje) VALUES (?, ?, 12, 2)"_s, {ys, xc});
    EXPECT_EQ(unaudit(order, xd).message, refusal);
    EXPECT_EQ(voidIt(order, xd).message, refusal);
    EXPECT_EQ(value(order, xd, "sfsh").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 10);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdb WHERE djbh = ?"_s, {ys}), 1);
    conn().execute(u"DELETE FROM sp_skdjl02b"_s);

    ASSERT_TRUE(unaudit(order, xd).ok());
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"A"_s), 4);
    EXPECT_DOUBLE_EQ(drawnOf(quotation, xb, u"B"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdb"_s), 0);
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 10);
    EXPECT_EQ(value(order, xd, "cwdh").toString(), QString());
    EXPECT_DOUBLE_EQ(drawnOf(order, xd, u"A"_s), 6) << "the delivery still holds what it drew";

    // 完成 takes an order out of the deliveries' open list.
    ASSERT_TRUE(audit(order, xd).ok());
    EXPECT_EQ(openDocuments(order), (QStringList{xd, first}));
    ASSERT_TRUE(finishDocument(conn(), order, xd).ok());
    EXPECT_EQ(value(order, xd, "sfone").toString(), u"Y"_s);
    EXPECT_EQ(finishDocument(conn(), order, xd).message, u"此单据已经处于完成状态了!"_s);
    EXPECT_EQ(openDocuments(order), QStringList{first});
    ASSERT_TRUE(finishDocument(conn(), quotation, xb).ok());
    EXPECT_TRUE(openDocuments(quotation).isEmpty());

    ASSERT_TRUE(voidIt(order, xd).ok());
    EXPECT_EQ(value(order, xd, "sfzf").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 10);
}

// A quotation's audit, un-audit and void only set flags, each refused in the
// wrong state with the state's own message.
TEST_F(SalesOrders, QuotationStepsAreFlagsRefusedInTheWrongState) {
    const QString xb = save(quotation, {goodsLine(u"A"_s, 1, 1)});
    struct Step { const char* name; std::function<Outcome()> run; const char* message; };
    const std::vector<Step> refused{
        {"void_unaudited", [&] { return voidIt(quotation, xb); }, "此单据还没有审核,不能作废,如不需要请直接删除!"},
        {"unaudit_unaudited", [&] { return unaudit(quotation, xb); }, "此单据还没有审核,不能进行反审操作!"},
        {"finish_unaudited", [&] { return finishDocument(conn(), quotation, xb); }, "此单据还没有审核!"},
        {"audit_missing", [&] { return audit(quotation, u"XB404"_s); }, "没有要审核的数据!"},
    };
    for (const Step& s : refused) EXPECT_EQ(s.run().message, QString::fromUtf8(s.message)) << s.name;
    ASSERT_TRUE(audit(quotation, xb).ok());
    EXPECT_EQ(audit(quotation, xb).message, u"此单据已经审核过了,不能再审核了!"_s);
    ASSERT_TRUE(voidIt(quotation, xb).ok());
    EXPECT_EQ(value(quotation, xb, "zfrxm").toString(), u"系统管理员"_s);
    EXPECT_EQ(unaudit(quotation, xb).message, u"此单据已经作废,不能进行反审操作!"_s);
}

// The advance follows the money setting when the order is audited, the
// un-audit follows the advance as it was made, and a save keeps cwyje.
TEST_F(SalesOrders, AnUnauditedAdvanceGoesAndAnUpdateKeepsTheDeposit) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('xsddgl_cw', '收款', 'Y', '2', '')"_s);
    const QString xd = save(order, {goodsLine(u"A"_s, 10, 10)}, {{u"cxyje"_s, 40.0}});
    ASSERT_TRUE(audit(order, xd).ok());
    const QString ys = value(order, xd, "cwdh").toString();
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_skdb WHERE djbh = ?"_s, {ys}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 0);
    conn().execute(u"DELETE FROM sp_kdszb"_s);
    ASSERT_TRUE(unaudit(order, xd).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdb"_s), 0);
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 0);
    EXPECT_EQ(value(order, xd, "cwdh").toString(), QString());

    // Saving an update keeps the deposit received so far.
    conn().execute(u"UPDATE sp_xsddb SET cwyje = 25 WHERE djbh = ?"_s, {xd});
    DocumentDraft u;
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = xd;
    u.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"cxyje"_s, 0.0}};
    u.lines = {ld::family::namedLine(order, goodsLine(u"B"_s, 1, 1))};
    ASSERT_TRUE(saveDocument(conn(), order, u, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(value(order, xd, "cwyje").toDouble(), 25);
    EXPECT_DOUBLE_EQ(value(order, xd, "ze").toDouble(), 1);
}

// Every statement of every operation on quotations and orders may fail:
// nothing is left behind.
TEST_F(SalesOrders, AFailureAtAnyStatementLeavesNothingBehind) {
    const QString xb = save(quotation, {goodsLine(u"A"_s, 10, 1)});
    ASSERT_TRUE(audit(quotation, xb).ok());
    const QString xd = save(order, draw(quotation, xb), {{u"cxyje"_s, 5.0}});
    const auto snapshot = [&] {
        QStringList s;
        for (const char* sql : {"SELECT COALESCE(SUM(ddsl), 0) FROM sp_xsbjjlb", "SELECT COALESCE(SUM(chsl), 0) FROM sp_xsddjlb",
                                "SELECT COUNT(*) FROM sp_skdb", "SELECT COALESCE(SUM(cwyje), 0) FROM sp_xsddb",
                                "SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb", "SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"}) {
            s << conn().scalar(QString::fromLatin1(sql)).toString();
        }
        for (const DocumentKind* k : {&quotation, &order, &delivery}) {
            auto q = conn().exec(u"SELECT sfsh, sfzf, sfone, shrxm, zfrxm FROM "_s + k->tables.headerTable +
                                 u" ORDER BY id"_s);
            while (q.next()) {
                for (int i = 0; i < 5; ++i) s << q.value(i).toString();
            }
        }
        return s;
    };
    QString xc;
    std::vector<QVariantMap> deliveryLines;
    // `prepare` reads what the operation needs before its statements may fail.
    struct Op { const char* name; std::function<Outcome()> run; std::function<void()> prepare = {}; };
    const std::vector<Op> ops{
        {"quotation_unaudit", [&] { return unaudit(quotation, xb); }},
        {"quotation_audit", [&] { return audit(quotation, xb); }},
        {"order_audit", [&] { return audit(order, xd); }},
        {"order_unaudit", [&] { return unaudit(order, xd); }},
        {"order_audit_again", [&] { return audit(order, xd); }},
        {"delivery_save", [&]() -> Outcome {
             DocumentDraft d;
             d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
             for (const QVariantMap& l : deliveryLines) d.lines.push_back(ld::family::namedLine(delivery, l));
             const SaveResult r = saveDocument(conn(), delivery, d, kOperator, 2);
             xc = r.djbh;
             return r;
         },
         [&] { deliveryLines = draw(order, xd); }},
        {"delivery_audit", [&] { return audit(delivery, xc); }},
        {"delivery_unaudit", [&] { return unaudit(delivery, xc); }},
        {"order_finish", [&] { return finishDocument(conn(), order, xd); }},
        {"order_void", [&] { return voidIt(order, xd); }},
        {"quotation_finish", [&] { return finishDocument(conn(), quotation, xb); }},
        {"quotation_void", [&] { return voidIt(quotation, xb); }},
    };
    for (const Op& op : ops) {
        if (op.prepare) op.prepare();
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

}  // namespace
