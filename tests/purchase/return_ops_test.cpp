#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "family/document_ops.h"
#include "family/entry_ops.h"
#include "family/reports/report_query.h"
#include "family/source_ops.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/receipt_reports.h"
#include "purchase/return_kind.h"
#include "stock/stock_views_ops.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::purchase::purchaseExchangeKind;
using ld::purchase::purchaseReceiptKind;
using ld::purchase::purchaseReturnKind;
using ld::purchase::receiptLinesForExchanges;
using ld::purchase::receiptLinesForReturns;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
const Decimals kDecimals{.quantity = 2, .price = 2, .amount = 2};

QVariantMap goodsLine(const QString& spbh, double sl, double dj, double zk = 1.0) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
            {u"dj"_s, dj},     {u"je"_s, sl * dj * zk},         {u"zk"_s, zk}};
}

class Returns : public ld::test::DbTest {
protected:
    const DocumentKind& receipt = purchaseReceiptKind();
    const DocumentKind& ret = purchaseReturnKind();
    const DocumentKind& exchange = purchaseExchangeKind();

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
    }

    QString save(const DocumentKind& k, const std::vector<QVariantMap>& lines, QVariantMap header = {},
                 const QString& ckbh = u"01"_s) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"供应商甲"_s},
                    {u"hsl"_s, 13.0}, {u"ckbh"_s, ckbh}, {u"ckmc"_s, ckbh == u"01"_s ? u"总仓"_s : u"分仓"_s}};
        for (auto it = header.cbegin(); it != header.cend(); ++it) d.header.insert(it.key(), it.value());
        for (const auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        const SaveResult r = saveDocument(conn(), k, d, kOperator, kDecimals.amount);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }

    // The receipt lines as a source picker lists them for the drawing kind, drawn into new lines.
    std::vector<QVariantMap> draw(const DocumentKind& view, const QString& cj) {
        std::vector<QVariantMap> out;
        auto q = conn().exec(sourceLineSql(view, {}), {cj});
        while (q.next()) {
            Row r;
            for (int i = 0; i < q.record().count(); ++i) r.insert(q.record().fieldName(i), q.value(i));
            out.push_back(drawnLine(r, cj, kDecimals));
        }
        return out;
    }

    Outcome audit(const DocumentKind& k, const QString& djbh) { return auditDocument(conn(), k, djbh, kOperator, 2); }
    Outcome unaudit(const DocumentKind& k, const QString& djbh) { return unauditDocument(conn(), k, djbh, kOperator, 2); }
    Outcome voidIt(const DocumentKind& k, const QString& djbh) { return voidDocument(conn(), k, djbh, kOperator, 2); }

    QVariant header(const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_cgjhb WHERE djbh = ?"_s, {djbh});
    }
    double line(const QString& djbh, const QString& spbh, const char* column) {
        return conn()
            .scalar(u"SELECT COALESCE("_s + QString::fromLatin1(column) +
                        u", 0) FROM sp_cgjhjlb WHERE djbh = ? AND spbh = ?"_s,
                    {djbh, spbh})
            .toDouble();
    }
    double stock(const QString& spbh, const QString& ckbh = u"01"_s) {
        return conn().scalar(u"SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s, {ckbh, spbh})
            .toDouble();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    QStringList numbers(const QString& sql, const QVariantList& v = {}) {
        QStringList out;
        auto q = conn().exec(sql, v);
        while (q.next()) out << q.text(u"djbh"_s);
        return out;
    }
};

// Receive goods, return part of them and exchange part, then take both back.
TEST_F(Returns, ReturnAndExchangeDrawReceiptLinesMoveStockAndMoney) {
    const QString cj = save(receipt, {goodsLine(u"A"_s, 10, 2.5, 0.9), goodsLine(u"B"_s, 5, 4)});
    ASSERT_TRUE(audit(receipt, cj).ok());
    ASSERT_DOUBLE_EQ(stock(u"A"_s), 10);

    // A return of 4 of A with a refund of 3; the line is drawn from the receipt.
    std::vector<QVariantMap> back = draw(receiptLinesForReturns(), cj);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_DOUBLE_EQ(back[0].value(u"sl"_s).toDouble(), 10);
    back[0].insert(u"sl"_s, 4.0);
    back[0].insert(u"je"_s, 9.0);
    const QString ct = save(ret, {back[0]}, {{u"cxyje"_s, 3.0}, {u"zffs"_s, u"现金"_s}});
    EXPECT_EQ(ct, u"CT"_s + conn().serverTime().toString(u"yyMMdd"_s) + u"0001"_s);
    EXPECT_EQ(header(ct, "cwdh").toString(), QString());
    EXPECT_DOUBLE_EQ(header(ct, "yje").toDouble(), 0);
    EXPECT_EQ(header(ct, "sfcw").toString(), u"N"_s);
    EXPECT_EQ(line(ct, u"A"_s, "ydid"),
              conn().scalar(u"SELECT id FROM sp_cgjhjlb WHERE djbh = ? AND spbh = 'A'"_s, {cj}).toDouble());

    ASSERT_TRUE(audit(ret, ct).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 6) << "a return takes the goods out";
    EXPECT_DOUBLE_EQ(line(cj, u"A"_s, "thsl"), 4);
    EXPECT_DOUBLE_EQ(line(cj, u"A"_s, "hhsl"), 0);
    const QString yf = header(ct, "cwdh").toString();
    ASSERT_TRUE(yf.startsWith(u"YF"_s));
    {
        auto q = conn().exec(u"SELECT ze, lx, yddh, sfsh, djlx, wldwbh FROM sp_fkdb WHERE djbh = ?"_s, {yf});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), -3);
        EXPECT_EQ(q.text(u"lx"_s), u"应付款"_s);
        EXPECT_EQ(q.text(u"yddh"_s), ct);
        EXPECT_EQ(q.text(u"sfsh"_s), u"Y"_s);
        EXPECT_EQ(q.text(u"djlx"_s), u"自动生成"_s);
        EXPECT_EQ(q.text(u"wldwbh"_s), u"S01"_s);
    }
    {
        auto q = conn().exec(u"SELECT dh, ze, yje, wje, bckje, hsje FROM sp_fkdjlb WHERE djbh = ?"_s, {yf});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"dh"_s), ct);
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), -9);
        EXPECT_DOUBLE_EQ(q.number(u"yje"_s), 0);
        EXPECT_DOUBLE_EQ(q.number(u"wje"_s), -9);
        EXPECT_DOUBLE_EQ(q.number(u"bckje"_s), -3);
        EXPECT_DOUBLE_EQ(q.number(u"hsje"_s), -6);
        EXPECT_FALSE(q.next());
    }
    EXPECT_DOUBLE_EQ(header(ct, "yje").toDouble(), 3);
    EXPECT_EQ(header(ct, "sfcw").toString(), u"N"_s);

    // What is still open: 10 less 4 returned, at 2.5 with 0.9 off.
    const std::vector<QVariantMap> rest = draw(receiptLinesForReturns(), cj);
    EXPECT_DOUBLE_EQ(rest[0].value(u"sl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(rest[0].value(u"je"_s).toDouble(), 13.5);
    // The exchange counts on its own column, numbered on its own.
    std::vector<QVariantMap> swap = draw(receiptLinesForExchanges(), cj);
    EXPECT_DOUBLE_EQ(swap[0].value(u"sl"_s).toDouble(), 10);
    swap[1].insert(u"sl"_s, 2.0);
    swap[1].insert(u"je"_s, 8.0);
    const QString ch = save(exchange, {swap[1]});
    EXPECT_EQ(ch.right(4), u"0001"_s);
    EXPECT_TRUE(ch.startsWith(u"CH"_s));
    ASSERT_TRUE(audit(exchange, ch).ok());
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 3);
    EXPECT_DOUBLE_EQ(line(cj, u"B"_s, "hhsl"), 2);
    EXPECT_DOUBLE_EQ(line(cj, u"B"_s, "thsl"), 0);
    EXPECT_EQ(header(ch, "cwdh").toString(), QString()) << "no refund, no payment";

    // Un-audit removes the payment it made and gives stock and thsl back.
    EXPECT_EQ(moneyDocumentQuestion(ret, storedMoneyDocument(conn(), ret, ct), false),
              u"由于此单据自动生成了已审核的付款单"_s + yf + u",反审将会自动删除掉此付款单,真的要反审吗?"_s);
    ASSERT_TRUE(unaudit(ret, ct).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
    EXPECT_DOUBLE_EQ(line(cj, u"A"_s, "thsl"), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb"_s), 0);
    EXPECT_DOUBLE_EQ(header(ct, "yje").toDouble(), 0);
    EXPECT_EQ(header(ct, "cwdh").toString(), QString());
    ASSERT_TRUE(audit(ret, ct).ok());
    ASSERT_TRUE(voidIt(ret, ct).ok());
    ASSERT_TRUE(voidIt(exchange, ch).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 5);
    EXPECT_DOUBLE_EQ(line(cj, u"A"_s, "thsl"), 0);
    EXPECT_DOUBLE_EQ(line(cj, u"B"_s, "hhsl"), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(header(ct, "sfzf").toString(), u"Y"_s);
}

// An unaudited automatic payment is removed by un-audit without touching yje;
// one audited later in the payment list stays where it is.
TEST_F(Returns, UnauditedRefundFollowsTheStoredDocument) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgthgl_cw', '收款', 'Y', '2', '')"_s);
    const QString ct = save(ret, {goodsLine(u"A"_s, 1, 100)}, {{u"cxyje"_s, 100.0}});
    ASSERT_TRUE(audit(ret, ct).ok());
    const QString yf = header(ct, "cwdh").toString();
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_fkdb WHERE djbh = ?"_s, {yf}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM sp_fkdb WHERE djbh = ?"_s, {yf}).toDouble(), -100);
    EXPECT_DOUBLE_EQ(header(ct, "yje").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), -1);
    ASSERT_TRUE(unaudit(ret, ct).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);

    conn().execute(u"DELETE FROM sp_kdszb"_s);
    ASSERT_TRUE(audit(ret, ct).ok());
    EXPECT_DOUBLE_EQ(header(ct, "yje").toDouble(), 100);
    EXPECT_EQ(header(ct, "sfcw").toString(), u"Y"_s);
}

// Lines and refunds are never negative: the kind gives the direction.
TEST_F(Returns, NegativeLinesAreRefusedAtSaving) {
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    d.lines = {ld::family::namedLine(ret, goodsLine(u"A"_s, -1, 2))};
    const SaveResult r = saveDocument(conn(), ret, d, kOperator, 2);
    EXPECT_EQ(r.message, u"商品编号A的数量不能小于零!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb"_s), 0);
    d.lines = {ld::family::namedLine(receipt, goodsLine(u"A"_s, -1, 2))};
    EXPECT_TRUE(saveDocument(conn(), receipt, d, kOperator, 2).ok()) << "a receipt may take goods back";
}

// Receipts, returns and exchanges share tables: each list, picker and report
// sees only its own prefix.
TEST_F(Returns, EveryListPickerAndReportKeepsToItsPrefix) {
    const QString cj = save(receipt, {goodsLine(u"A"_s, 10, 2)});
    ASSERT_TRUE(audit(receipt, cj).ok());
    const QString ct = save(ret, {goodsLine(u"A"_s, 1, 3)});
    ASSERT_TRUE(audit(ret, ct).ok());
    const QString ch = save(exchange, {goodsLine(u"A"_s, 1, 4)});
    ASSERT_TRUE(audit(exchange, ch).ok());

    EXPECT_EQ(numbers(headerListSql(receipt, 100)), QStringList{cj});
    EXPECT_EQ(numbers(headerListSql(ret, 0)), QStringList{ct});
    EXPECT_EQ(numbers(headerListSql(exchange, 100)), QStringList{ch});
    for (const DocumentKind* view : {&receipt, &receiptLinesForReturns(), &receiptLinesForExchanges()}) {
        if (view->drawing.executedColumn.isEmpty()) continue;
        EXPECT_EQ(numbers(sourceHeaderSql(*view, true, 100)), QStringList{cj})
            << view->drawing.executedColumn.toStdString();
        EXPECT_EQ(numbers(sourceHeaderSql(*view, false, 0)), QStringList{cj});
    }
    // The receipt's reports count its own line only.
    const ld::family::reports::ReportSearch none;
    for (const auto* report : {&ld::purchase::receiptDetailReport(), &ld::purchase::receiptSummaryReport()}) {
        const auto rows = ld::family::reports::runStatement(conn(), ld::family::reports::reportStatement(*report, none, {}));
        ASSERT_EQ(rows.rows.size(), 1u) << report->caption.toStdString();
        EXPECT_DOUBLE_EQ(rows.value(0, u"sumsl"_s).toDouble(), 10) << report->caption.toStdString();
    }
    // The supplier's latest purchase price is the receipt's, not the later return's.
    const auto latest = ld::family::reports::runStatement(
        conn(), ld::stock::latestPurchaseStatement(u"S01"_s, {}, {}));
    ASSERT_EQ(latest.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(latest.value(0, u"avgwqszjdj"_s).toDouble(), 2);

    // 完成 closes the receipt for returns only; exchanges keep drawing from it.
    ASSERT_TRUE(finishDocument(conn(), receiptLinesForReturns(), cj).ok());
    EXPECT_EQ(header(cj, "sfone").toString(), u"Y"_s);
    EXPECT_EQ(header(cj, "sftwo").toString(), u"N"_s);
    EXPECT_TRUE(numbers(sourceHeaderSql(receiptLinesForReturns(), true, 100)).isEmpty());
    EXPECT_EQ(numbers(sourceHeaderSql(receiptLinesForExchanges(), true, 100)), QStringList{cj});
    EXPECT_EQ(finishDocument(conn(), receiptLinesForReturns(), cj).message, u"此单据已经处于完成状态了!"_s);
    ASSERT_TRUE(finishDocument(conn(), receiptLinesForExchanges(), cj).ok());
    EXPECT_EQ(header(cj, "sftwo").toString(), u"Y"_s);
}

// Every statement of every return and exchange operation may fail: nothing is left behind.
TEST_F(Returns, AFailureAtAnyStatementLeavesNothingBehind) {
    const QString cj = save(receipt, {goodsLine(u"A"_s, 10, 2)});
    ASSERT_TRUE(audit(receipt, cj).ok());
    const QString ct = save(ret, draw(receiptLinesForReturns(), cj), {{u"cxyje"_s, 5.0}});
    const QString ch = save(exchange, draw(receiptLinesForExchanges(), cj));
    const auto snapshot = [&] {
        QStringList s;
        for (const char* sql : {"SELECT COALESCE(SUM(thsl), 0) FROM sp_cgjhjlb", "SELECT COALESCE(SUM(hhsl), 0) FROM sp_cgjhjlb",
                                "SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb", "SELECT COUNT(*) FROM sp_fkdb",
                                "SELECT COUNT(*) FROM sp_fkdjlb", "SELECT COUNT(*) FROM sp_kcczjlb",
                                "SELECT COUNT(*) FROM sp_spkclslsb", "SELECT COUNT(*) FROM sp_cgjhb",
                                "SELECT COALESCE(SUM(lsh), 0) FROM sp_lsh"}) {
            s << conn().scalar(QString::fromLatin1(sql)).toString();
        }
        auto q = conn().exec(u"SELECT sfsh, sfzf, sfone, sftwo, yje, sfcw, cwdh FROM sp_cgjhb ORDER BY id"_s);
        while (q.next()) {
            for (int i = 0; i < 7; ++i) s << q.value(i).toString();
        }
        return s;
    };
    ld::test::expectEveryStatementAtomic<Outcome>(conn(), snapshot, {
        {"return_save", [&] {
             DocumentDraft d;
             d.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"ckbh"_s, u"01"_s}, {u"cxyje"_s, 1.0}};
             d.lines = {ld::family::namedLine(ret, goodsLine(u"A"_s, 1, 1))};
             return Outcome(saveDocument(conn(), ret, d, kOperator, 2));
         }},
        {"return_audit", [&] { return audit(ret, ct); }},
        {"return_unaudit", [&] { return unaudit(ret, ct); }},
        {"return_audit_again", [&] { return audit(ret, ct); }},
        {"return_void", [&] { return voidIt(ret, ct); }},
        {"exchange_audit", [&] { return audit(exchange, ch); }},
        {"exchange_unaudit", [&] { return unaudit(exchange, ch); }},
        {"exchange_audit_again", [&] { return audit(exchange, ch); }},
        {"exchange_void", [&] { return voidIt(exchange, ch); }},
        {"finish_for_returns", [&] { return finishDocument(conn(), receiptLinesForReturns(), cj); }},
        {"finish_for_exchanges", [&] { return finishDocument(conn(), receiptLinesForExchanges(), cj); }},
    });
}

// Two PCs receive, return and exchange the same goods drawing the same
// receipt lines: stock and the returned and exchanged quantities stay exact.
TEST_F(Returns, ReceiptsReturnsAndExchangesAtOnce) {
    const QString cj = save(receipt, {goodsLine(u"A"_s, 1000, 1), goodsLine(u"B"_s, 1000, 1)});
    ASSERT_TRUE(audit(receipt, cj).ok());
    const std::vector<QVariantMap> forReturns = draw(receiptLinesForReturns(), cj);
    const std::vector<QVariantMap> forExchanges = draw(receiptLinesForExchanges(), cj);
    const int rounds = isPostgres() ? 30 : 8;
    ld::test::FailureTally check;
    const auto worker = [&](bool reversed) {
        auto c = database().openAnother();
        for (int r = 0; r < rounds; ++r) {
            const DocumentKind& k = r % 3 == 0 ? purchaseReceiptKind() : r % 3 == 1 ? purchaseReturnKind()
                                                                                     : purchaseExchangeKind();
            std::vector<QVariantMap> lines = r % 3 == 2 ? forExchanges : forReturns;
            if (r % 3 == 0) lines = {goodsLine(u"A"_s, 3, 1), goodsLine(u"B"_s, 3, 1)};
            if (reversed) std::reverse(lines.begin(), lines.end());
            for (auto& l : lines) {
                l.insert(u"sl"_s, 1.0 + r % 2);
                l.insert(u"je"_s, 1.0 + r % 2);
            }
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
    // Independent sums over the documents that count.
    const auto live = [&](const QString& prefix, const QString& spbh) {
        return conn()
            .scalar(u"SELECT COALESCE(SUM(l.sl), 0) FROM sp_cgjhjlb l JOIN sp_cgjhb h ON h.djbh = l.djbh "
                    "WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND h.djbh LIKE ? AND l.spbh = ?"_s,
                    {prefix + u"%"_s, spbh})
            .toDouble();
    };
    for (const QString& spbh : {u"A"_s, u"B"_s}) {
        const double in = live(u"CJ"_s, spbh), back = live(u"CT"_s, spbh), swapped = live(u"CH"_s, spbh);
        EXPECT_GT(back, 0);
        EXPECT_GT(swapped, 0);
        EXPECT_DOUBLE_EQ(stock(spbh), in - back - swapped) << spbh.toStdString();
        EXPECT_DOUBLE_EQ(line(cj, spbh, "thsl"), back) << spbh.toStdString();
        EXPECT_DOUBLE_EQ(line(cj, spbh, "hhsl"), swapped) << spbh.toStdString();
    }
}

}  // namespace
