#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <set>
#include <thread>

#include "family/reports/report_query.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"
#include "statistics/ledger_ops.h"
#include "stock/otherstock_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;
namespace st = ld::statistics;

namespace {

class Ledger : public ld::test::DbTest {
protected:
    void row(const QString& djlx, const QString& cz, const QDateTime& czrq, const QString& djbh = u"D1"_s,
             ld::db::Connection* on = nullptr) {
        auto q = (on ? *on : conn()).prepare(
            u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl, hkcsl,"
            u" ykcdj, hkcdj) VALUES (?, '01', '总仓', ?, ?, ?, ?, 'A', 1, 2, 0, 3, 1, 1)"_s);
        q.bindAll({czrq, djlx, djbh, czrq, cz});
        q.exec();
    }

    ReportRows search(const QHash<QString, QString>& texts, QString* refusal = nullptr) {
        ReportSearch s;
        s.texts = texts;
        const Statement stmt = reportStatement(st::stockLedgerReport(), s, {});
        if (refusal) *refusal = stmt.message;
        if (!stmt.ok()) return {};
        return runStatement(conn(), stmt);
    }
};

TEST(LedgerTypes, TheListHoldsEveryTypeTheStockKindsWrite) {
    const QStringList& names = st::ledgerTypeNames();
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(names[20], u"组装与装卸"_s);
    EXPECT_EQ(names.first(), u"采购进货"_s);
    EXPECT_EQ(names.last(), u"商品盘点"_s);
    for (const ld::family::DocumentKind* k :
         {&ld::purchase::purchaseReceiptKind(), &ld::purchase::purchaseReturnKind(),
          &ld::purchase::purchaseExchangeKind(), &ld::sales::salesDeliveryKind(), &ld::sales::salesReturnKind(),
          &ld::sales::salesExchangeKind(), &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind()})
        EXPECT_TRUE(names.contains(k->ledgerTypeName())) << k->ledgerTypeName().toStdString();
}

TEST_F(Ledger, TypeAndOperationFiltersAndNewestFirst) {
    const QDateTime t(QDate(2026, 5, 1), QTime(9, 0));
    row(u"采购进货"_s, u"审核"_s, t, u"CJ1"_s);
    row(u"销售出货"_s, u"审核"_s, t.addSecs(60), u"XC1"_s);
    row(u"组装与装卸"_s, u"审核"_s, t.addSecs(120), u"ZZ1"_s);
    row(u"采购进货"_s, u"反审"_s, t.addSecs(180), u"CJ1"_s);
    row(u"商品调拨"_s, u"作废"_s, t.addSecs(240), u"DB1"_s);

    struct Case { const char* key; const char* text; std::vector<const char*> numbers; const char* refusal; };
    const std::vector<Case> cases = {
        {"djlx", "", {"DB1", "CJ1", "ZZ1", "XC1", "CJ1"}, nullptr},
        {"djlx", "/采购进货/销售出货/", {"CJ1", "XC1", "CJ1"}, nullptr},
        {"djlx", "\\采购进货\\销售出货\\", {"DB1", "ZZ1"}, nullptr},
        {"djlx", "组装与装卸", {"ZZ1"}, nullptr},
        {"djlx", "组装", {}, nullptr},
        {"djlx", "/采购进货", {}, "单据类型不规范!"},
        {"cz", "/反审/作废/", {"DB1", "CJ1"}, nullptr},
        {"cz", "审核\\", {}, "操作不规范!"},
        {"ckmc", "/分仓", {}, "仓库名称不规范!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        QString refusal;
        const ReportRows r = search({{QString::fromLatin1(c.key), QString::fromUtf8(c.text)}}, &refusal);
        if (c.refusal) {
            EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
            continue;
        }
        ASSERT_EQ(r.rows.size(), c.numbers.size());
        for (int i = 0; i < int(c.numbers.size()); ++i)
            EXPECT_EQ(r.value(i, u"djbh"_s).toString(), QString::fromLatin1(c.numbers[size_t(i)]));
    }
}

// Everything up to the end of the chosen day goes, in one statement; the
// first moment of the next day stays.
TEST_F(Ledger, PurgeRemovesRowsUpToTheEndOfTheDay) {
    const QDate day(2026, 1, 11);
    row(u"采购进货"_s, u"审核"_s, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    row(u"采购进货"_s, u"审核"_s, QDateTime(day, QTime(23, 59, 59)));
    row(u"销售出货"_s, u"审核"_s, QDateTime(day.addDays(1), QTime(0, 0)), u"KEEP1"_s);
    row(u"销售出货"_s, u"审核"_s, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), u"KEEP2"_s);
    const st::PurgeOutcome o = st::purgeLedger(conn(), day);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.left, 2);
    EXPECT_EQ(o.message, u"数据删除成功,目前剩下2笔数据!"_s);
    std::set<QString> kept;
    auto q = conn().exec(u"SELECT djbh FROM sp_spkclslsb"_s);
    while (q.next()) kept.insert(q.value(0).toString());
    EXPECT_EQ(kept, (std::set<QString>{u"KEEP1"_s, u"KEEP2"_s}));

    // A day after the newest row empties the table, and says so.
    const st::PurgeOutcome all = st::purgeLedger(conn(), QDate(2026, 3, 1));
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(st::ledgerRowCount(conn()), 0);
}

// Another PC audits while the purge runs: the rows it writes stay. A purge
// that looked at the table first and then emptied it would take them along.
TEST_F(Ledger, RowsWrittenByAnotherConnectionDuringThePurgeStay) {
    for (int i = 0; i < 20; ++i) row(u"采购进货"_s, u"审核"_s, QDateTime(QDate(2026, 1, 1), QTime(8, i)));
    auto other = database().openAnother();
    std::atomic<bool> inserted{false}, failed{false};
    const QDateTime now = QDateTime::currentDateTime();
    std::thread pc([&] {
        try {
            ld::db::Transaction tx(*other);
            row(u"销售出货"_s, u"审核"_s, now, u"MEANWHILE"_s, other.get());
            inserted = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        } catch (const std::exception&) {
            failed = true;
        }
    });
    // The other PC's row is written at once; a PC that never writes it fails
    // the test instead of holding it until its time limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!inserted && !failed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!inserted) {
        pc.join();
        FAIL() << (failed ? "the other PC could not write its row" : "the other PC wrote no row in 20 s");
    }
    // Everything up to yesterday: all the old rows, none of today's.
    const st::PurgeOutcome o = st::purgeLedger(conn(), QDate::currentDate().addDays(-1));
    pc.join();
    EXPECT_EQ(o.ret, 0);
    // PostgreSQL purges beside the uncommitted row; SQLite waits for its commit.
    EXPECT_EQ(o.left, isPostgres() ? 0 : 1);
    auto q = conn().exec(u"SELECT djbh FROM sp_spkclslsb"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"MEANWHILE"_s);
    EXPECT_FALSE(q.next());
}

}  // namespace
