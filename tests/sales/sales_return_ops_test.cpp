#include <gtest/gtest.h>

#include <thread>

#include "family/document_ops.h"
#include "family/entry_ops.h"
#include "family/operation.h"
#include "family/source_ops.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::sales::deliveryLinesForExchanges;
using ld::sales::deliveryLinesForReturns;
using ld::sales::salesDeliveryKind;
using ld::sales::salesExchangeKind;
using ld::sales::salesReturnKind;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
const Decimals kDecimals{.quantity = 2, .price = 2, .amount = 2};

QVariantMap goodsLine(const QString& spbh, double sl, double dj) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
            {u"dj"_s, dj},     {u"je"_s, sl * dj},              {u"zk"_s, 1.0}};
}

class SalesReturns : public ld::test::DbTest {
protected:
    const DocumentKind& delivery = salesDeliveryKind();
    const DocumentKind& ret = salesReturnKind();
    const DocumentKind& exchange = salesExchangeKind();

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj) VALUES ('A', '螺丝', '个', 3), ('B', '螺母', '个', 1)"_s);
        // Stock at a cost of 3 and 1 per piece, kept by the moving average.
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A', 1000, 3, 0, 0, 0, 0), ('01', 'B', 1000, 1, 0, 0, 0, 0)"_s);
    }

    QString save(const DocumentKind& k, const std::vector<QVariantMap>& lines, double received = 0) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"C01"_s}, {u"wldwmc"_s, u"客户甲"_s},
                    {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, received}};
        for (const auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        const SaveResult r = saveDocument(conn(), k, d, kOperator, kDecimals.amount);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    std::vector<QVariantMap> draw(const DocumentKind& view, const QString& xc) {
        std::vector<QVariantMap> out;
        auto q = conn().exec(sourceLineSql(view, {}), {xc});
        while (q.next()) {
            Row r;
            for (int i = 0; i < q.record().count(); ++i) r.insert(q.record().fieldName(i), q.value(i));
            out.push_back(drawnLine(r, xc, kDecimals));
        }
        return out;
    }
    Outcome audit(const DocumentKind& k, const QString& djbh) { return auditDocument(conn(), k, djbh, kOperator, 2); }
    Outcome unaudit(const DocumentKind& k, const QString& djbh) { return unauditDocument(conn(), k, djbh, kOperator, 2); }
    Outcome voidIt(const DocumentKind& k, const QString& djbh) { return voidDocument(conn(), k, djbh, kOperator, 2); }
    QVariant header(const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_xschb WHERE djbh = ?"_s, {djbh});
    }
    QVariant line(const QString& djbh, const QString& spbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_xschjlb WHERE djbh = ? AND spbh = ?"_s,
                             {djbh, spbh});
    }
    double stock(const QString& spbh) {
        return conn().scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"_s, {spbh}).toDouble();
    }
    int count(const QString& sql) { return conn().scalar(sql).toInt(); }
};

// Deliver, take part back with a refund, exchange part, then undo both.
TEST_F(SalesReturns, ReturnComesInExchangeGoesOutAndBothUndo) {
    const QString xc = save(delivery, {goodsLine(u"A"_s, 10, 8), goodsLine(u"B"_s, 5, 2)});
    ASSERT_TRUE(audit(delivery, xc).ok());
    ASSERT_DOUBLE_EQ(stock(u"A"_s), 990);

    std::vector<QVariantMap> back = draw(deliveryLinesForReturns(), xc);
    back[0].insert(u"sl"_s, 4.0);
    back[0].insert(u"je"_s, 32.0);
    const QString xt = save(ret, {back[0]}, 12);
    EXPECT_TRUE(xt.startsWith(u"XT"_s));
    ASSERT_TRUE(audit(ret, xt).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 994) << "a sales return brings the goods back";
    EXPECT_DOUBLE_EQ(line(xc, u"A"_s, "thsl").toDouble(), 4);
    EXPECT_DOUBLE_EQ(line(xt, u"A"_s, "cbj").toDouble(), 3) << "the stock unit cost before the movement";
    const QString ys = header(xt, "cwdh").toString();
    ASSERT_TRUE(ys.startsWith(u"YS"_s));
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM sp_skdb WHERE djbh = ?"_s, {ys}).toDouble(), -12);
    {
        auto q = conn().exec(u"SELECT ze, yje, wje, bckje, hsje FROM sp_skdjlb WHERE djbh = ?"_s, {ys});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), -32);
        EXPECT_DOUBLE_EQ(q.number(u"yje"_s), 0);
        EXPECT_DOUBLE_EQ(q.number(u"wje"_s), -32);
        EXPECT_DOUBLE_EQ(q.number(u"bckje"_s), -12);
        EXPECT_DOUBLE_EQ(q.number(u"hsje"_s), -20);
    }
    EXPECT_DOUBLE_EQ(header(xt, "yje").toDouble(), 12);

    std::vector<QVariantMap> swap = draw(deliveryLinesForExchanges(), xc);
    EXPECT_DOUBLE_EQ(swap[0].value(u"sl"_s).toDouble(), 10) << "returns do not count against exchanges";
    swap[1].insert(u"sl"_s, 2.0);
    swap[1].insert(u"je"_s, 4.0);
    const QString xh = save(exchange, {swap[1]}, 4);
    ASSERT_TRUE(audit(exchange, xh).ok());
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 993);
    EXPECT_DOUBLE_EQ(line(xc, u"B"_s, "hhsl").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line(xh, u"B"_s, "cbj").toDouble(), 1);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM sp_skdb WHERE yddh = ?"_s, {xh}).toDouble(), 4)
        << "an exchange's money is received as it is";

    ASSERT_TRUE(unaudit(ret, xt).ok());
    ASSERT_TRUE(voidIt(exchange, xh).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 990);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 995);
    EXPECT_DOUBLE_EQ(line(xc, u"A"_s, "thsl").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line(xc, u"B"_s, "hhsl").toDouble(), 0);
    EXPECT_TRUE(line(xt, u"A"_s, "cbj").isNull());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdb WHERE djbh <> '"_s +
                    header(xc, "cwdh").toString() + u"'"_s),
              0);

    // Each list keeps to its prefix; 完成 closes the delivery for one drawing kind.
    const auto numbers = [&](const QString& sql) {
        QStringList out;
        auto q = conn().exec(sql);
        while (q.next()) out << q.text(u"djbh"_s);
        return out;
    };
    EXPECT_EQ(numbers(headerListSql(delivery, 0)), QStringList{xc});
    EXPECT_EQ(numbers(headerListSql(ret, 0)), QStringList{xt});
    EXPECT_EQ(numbers(headerListSql(exchange, 0)), QStringList{xh});
    ASSERT_TRUE(finishDocument(conn(), deliveryLinesForExchanges(), xc).ok());
    EXPECT_EQ(numbers(sourceHeaderSql(deliveryLinesForReturns(), true, 0)), QStringList{xc});
    EXPECT_TRUE(numbers(sourceHeaderSql(deliveryLinesForExchanges(), true, 0)).isEmpty());
}

TEST_F(SalesReturns, AFailureAtAnyStatementLeavesNothingBehind) {
    const QString xc = save(delivery, {goodsLine(u"A"_s, 10, 8)});
    ASSERT_TRUE(audit(delivery, xc).ok());
    const QString xt = save(ret, draw(deliveryLinesForReturns(), xc), 5);
    const QString xh = save(exchange, draw(deliveryLinesForExchanges(), xc), 5);
    const auto snapshot = [&] {
        QStringList s;
        for (const char* sql : {"SELECT COALESCE(SUM(thsl), 0) FROM sp_xschjlb", "SELECT COALESCE(SUM(hhsl), 0) FROM sp_xschjlb",
                                "SELECT COALESCE(SUM(cbj), -1) FROM sp_xschjlb", "SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb",
                                "SELECT COUNT(*) FROM sp_skdb", "SELECT COUNT(*) FROM sp_skdjlb",
                                "SELECT COUNT(*) FROM sp_kcczjlb", "SELECT COALESCE(SUM(lsh), 0) FROM sp_lsh"}) {
            s << conn().scalar(QString::fromLatin1(sql)).toString();
        }
        auto q = conn().exec(u"SELECT sfsh, sfzf, sfone, sftwo, yje, cwdh FROM sp_xschb ORDER BY id"_s);
        while (q.next()) {
            for (int i = 0; i < 6; ++i) s << q.value(i).toString();
        }
        return s;
    };
    ld::test::expectEveryStatementAtomic<Outcome>(conn(), snapshot, {
        {"return_audit", [&] { return audit(ret, xt); }},
        {"return_unaudit", [&] { return unaudit(ret, xt); }},
        {"return_audit_again", [&] { return audit(ret, xt); }},
        {"return_void", [&] { return voidIt(ret, xt); }},
        {"exchange_audit", [&] { return audit(exchange, xh); }},
        {"exchange_void", [&] { return voidIt(exchange, xh); }},
        {"finish_for_returns", [&] { return finishDocument(conn(), deliveryLinesForReturns(), xc); }},
    });
}

// Two PCs deliver, take back and exchange the same goods drawing the same
// delivery lines: stock, the returned and exchanged quantities and the line
// costs stay exact.
TEST_F(SalesReturns, DeliveriesReturnsAndExchangesAtOnce) {
    const QString xc = save(delivery, {goodsLine(u"A"_s, 500, 8), goodsLine(u"B"_s, 500, 2)});
    ASSERT_TRUE(audit(delivery, xc).ok());
    const std::vector<QVariantMap> forReturns = draw(deliveryLinesForReturns(), xc);
    const std::vector<QVariantMap> forExchanges = draw(deliveryLinesForExchanges(), xc);
    const int rounds = isPostgres() ? 30 : 8;
    ld::test::FailureTally check;
    const auto worker = [&](bool reversed) {
        auto c = database().openAnother();
        for (int r = 0; r < rounds; ++r) {
            const DocumentKind& k = r % 3 == 0 ? salesDeliveryKind() : r % 3 == 1 ? salesReturnKind() : salesExchangeKind();
            std::vector<QVariantMap> lines = r % 3 == 2 ? forExchanges : forReturns;
            if (r % 3 == 0) lines = {goodsLine(u"A"_s, 3, 8), goodsLine(u"B"_s, 3, 2)};
            if (reversed) std::reverse(lines.begin(), lines.end());
            for (auto& l : lines) l.insert(u"sl"_s, 1.0 + r % 2);
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
            for (auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
            const SaveResult s = saveDocument(*c, k, d, kOperator, 2);
            check(s);
            if (!s.ok()) continue;
            check(auditDocument(*c, k, s.djbh, kOperator, 2));
            if (r % 2 == 0) check(unauditDocument(*c, k, s.djbh, kOperator, 2));
            if (r % 2 == 0) check(auditDocument(*c, k, s.djbh, kOperator, 2));
            if (r % 4 == 1) check(voidDocument(*c, k, s.djbh, kOperator, 2));
        }
    };
    std::thread one(worker, false), two(worker, true);
    one.join();
    two.join();
    EXPECT_EQ(check.count(), 0) << check.first();
    const auto live = [&](const QString& prefix, const QString& spbh) {
        return conn()
            .scalar(u"SELECT COALESCE(SUM(l.sl), 0) FROM sp_xschjlb l JOIN sp_xschb h ON h.djbh = l.djbh "
                    "WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND h.djbh LIKE ? AND l.spbh = ?"_s,
                    {prefix + u"%"_s, spbh})
            .toDouble();
    };
    for (const QString& spbh : {u"A"_s, u"B"_s}) {
        const double out = live(u"XC"_s, spbh), back = live(u"XT"_s, spbh), swapped = live(u"XH"_s, spbh);
        EXPECT_GT(back, 0);
        EXPECT_GT(swapped, 0);
        EXPECT_DOUBLE_EQ(stock(spbh), 1000 - out + back - swapped) << spbh.toStdString();
        EXPECT_DOUBLE_EQ(line(xc, spbh, "thsl").toDouble(), back) << spbh.toStdString();
        EXPECT_DOUBLE_EQ(line(xc, spbh, "hhsl").toDouble(), swapped) << spbh.toStdString();
    }
    // Every cost moved at the one stock cost; a line has one while its document is audited and not void.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_xschjlb l JOIN sp_xschb h ON h.djbh = l.djbh WHERE h.sfsh = 'Y' "
                    "AND h.sfzf = 'N' AND (l.cbj IS NULL OR ABS(l.cbj - CASE WHEN l.spbh = 'A' THEN 3 ELSE 1 END) > 0.0001)"_s),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_xschjlb l JOIN sp_xschb h ON h.djbh = l.djbh "
                    "WHERE (h.sfsh = 'N' OR h.sfzf = 'Y') AND l.cbj IS NOT NULL"_s),
              0);
}

// One PC audits and un-audits a delivery whose lines are stored out of id
// order, while another audits and un-audits a return drawing every one of
// them into another warehouse (so no stock row stands between them): the
// delivery's own line costs are written and cleared in id order, the order
// the return takes them in as source lines, so the server never undoes one
// of them for a deadlock.
TEST_F(SalesReturns, ADeliveryAndAReturnDrawingItsLinesNeverDeadlock) {
    constexpr int kLines = 60;
    std::vector<QVariantMap> lines;
    for (int i = 0; i < kLines; ++i) lines.push_back(goodsLine(i % 2 ? u"A"_s : u"B"_s, 1, 8));
    const QString xc = save(delivery, lines);
    ASSERT_TRUE(audit(delivery, xc).ok());
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"C01"_s}, {u"wldwmc"_s, u"客户甲"_s},
                {u"ckbh"_s, u"02"_s}, {u"ckmc"_s, u"分仓"_s}};
    for (const QVariantMap& l : draw(deliveryLinesForReturns(), xc)) d.lines.push_back(ld::family::namedLine(ret, l));
    ASSERT_EQ(d.lines.size(), size_t(kLines));
    const SaveResult xt = saveDocument(conn(), ret, d, kOperator, kDecimals.amount);
    ASSERT_TRUE(xt.ok()) << xt.message.toStdString();
    // The delivery's lines written again in descending id order, so the
    // server reads them in that order.
    conn().execute(u"CREATE TEMP TABLE moved AS SELECT * FROM sp_xschjlb WHERE 1 = 0"_s);
    conn().execute(u"INSERT INTO moved SELECT * FROM sp_xschjlb WHERE djbh = ?"_s, {xc});
    conn().execute(u"DELETE FROM sp_xschjlb WHERE djbh = ?"_s, {xc});
    conn().execute(u"INSERT INTO sp_xschjlb SELECT * FROM moved ORDER BY id DESC"_s);
    conn().execute(u"DROP TABLE moved"_s);

    const long retriedBefore = retriedOperations();
    const int rounds = isPostgres() ? 100 : 5;
    ld::test::FailureTally check;
    const auto pc = [&](const DocumentKind& k, const QString& djbh, bool auditFirst) {
        auto c = database().openAnother();
        for (int r = 0; r < rounds; ++r) {
            for (const bool auditing : {auditFirst, !auditFirst})
                check(auditing ? auditDocument(*c, k, djbh, kOperator, 2) : unauditDocument(*c, k, djbh, kOperator, 2));
        }
    };
    std::thread one(pc, std::cref(delivery), xc, false), two(pc, std::cref(ret), xt.djbh, true);
    one.join();
    two.join();
    EXPECT_EQ(check.count(), 0) << check.first();
    EXPECT_EQ(retriedOperations() - retriedBefore, 0) << "operations the server undid for a deadlock";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_xschjlb WHERE djbh = '"_s + xc + u"' AND (COALESCE(thsl, 0) <> 0 OR cbj IS NULL)"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 1000 - kLines / 2);
}

}  // namespace
