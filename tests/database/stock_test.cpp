#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "database/procedures.h"
#include "database/stock_routines.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

// A purchase receipt audited, un-audited and voided through the registered
// routines, as the receipt list calls them inside its own transaction.
class StockRoutines : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The receipt kind registers its routines from its descriptor; here the
        // routine itself is under test, described as the receipt describes it.
        registerStockKind({.code = u"cgjh"_s,
                           .ledgerType = u"采购进货"_s,
                           .headerTable = u"sp_cgjhb"_s,
                           .lineTable = u"sp_cgjhjlb"_s,
                           .sign = 1,
                           .sourceLineTable = u"sp_cgddjlb"_s,
                           .sourceQuantityColumn = u"jhsl"_s});
        if (!conn().tables().contains(u"sp_ckb"_s)) conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        if (!conn().tables().contains(u"sp_cgddjlb"_s)) {
            conn().execute(u"CREATE TABLE sp_cgddjlb ("_s + conn().dialect().identityColumn(u"id"_s) +
                           u", djbh TEXT, jhsl "_s + conn().dialect().floatType() + u")"_s);
        }
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj) VALUES ('A', '螺丝', '个', 1.5, 2), "
                       "('B', '螺母', '个', 0.5, 0.8)"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
    }

    void receipt(const QString& djbh, const QString& ckbh, const QList<QVariantList>& lines) {
        conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, ckbh, ckmc, ze, sfsh, sfzf) VALUES (?, ?, ?, '', 0, 'N', 'N')"_s,
                       {djbh, QDate(2026, 3, 1), ckbh});
        for (const QVariantList& l : lines) {
            conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je, ydid) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                           QVariantList{djbh} + l);
        }
    }

    // Runs a routine the way the lists do: the flags are the caller's to write.
    int call(const QString& name, const QString& djbh) {
        ld::db::Transaction tx(conn());
        const int ret = callProcedure(conn(), name, {djbh}).ret;
        if (ret == 0) {
            const QString flags = name.endsWith(u"_sh"_s) ? u"sfsh = 'Y'"_s
                                  : name.endsWith(u"_fs"_s) ? u"sfsh = 'N'"_s
                                                            : u"sfzf = 'Y'"_s;
            conn().execute(u"UPDATE sp_cgjhb SET "_s + flags + u" WHERE djbh = ?"_s, {djbh});
            tx.commit();
        }
        return ret;
    }

    double stock(const QString& ckbh, const QString& spbh, const char* column = "kcsl") {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s,
                             {ckbh, spbh}).toDouble();
    }

    // Every row `sql` reads, as text, "--" after the last.
    QStringList rowsOf(const char* sql) {
        QStringList out;
        auto q = conn().exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i) row << (q.value(i).isNull() ? u"NULL"_s : q.text(q.columnName(i)));
            out << row.join(u" | "_s);
        }
        return out << u"--"_s;
    }
};

TEST_F(StockRoutines, AuditMovesStockInStockUnitsAndUndoTakesBackExactly) {
    receipt(u"CJ1"_s, u"01"_s, {{u"A"_s, u"箱"_s, 2, 10, 20, QVariant()}, {u"B"_s, u"个"_s, 5, 1, 5, QVariant()},
                                {u"A"_s, u"个"_s, 3, 2, 6, QVariant()}});
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 27);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s, "rksl"), 27);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 5);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = 'CJ1' AND cz = '审核' AND djlx = '采购进货'"_s)
                  .toInt(), 3);
    // The ledger chains before and after for a goods item on two lines.
    auto q = conn().exec(u"SELECT ykcsl, hkcsl, ckmc FROM sp_spkclslsb WHERE spbh = 'A' ORDER BY id"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"hkcsl"_s), 24);
    EXPECT_EQ(q.text(u"ckmc"_s), u"总仓"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"ykcsl"_s), 24);

    // The conversion changes after the audit; the un-audit still takes back 27.
    conn().execute(u"UPDATE sp_sp_dwb SET sntwo = 10"_s);
    ASSERT_EQ(call(u"cgjh_fs"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s, "rksl"), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE cz = '反审'"_s).toInt(), 3);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spkcb"_s).toInt(), 2) << "stock rows are kept";
}

// A line's unit is converted by the first conversion row of its goods and
// unit, the unit's letter case ignored; a first row that cannot convert
// counts 1 even when a later one could, and a unit without a row counts 1.
TEST_F(StockRoutines, AuditConvertsByTheFirstRowOfTheLinesUnit) {
    conn().execute(
        u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('B', 'BOX', 1, 10), ('B', 'box', 1, 20),"
        " ('B', '盒', 1, 5), ('A', '盒', 0, 6), ('A', '盒', 1, 6)"_s);
    receipt(u"CJ1"_s, u"01"_s,
            {{u"B"_s, u"Box"_s, 2, 10, 20, QVariant()},
             {u"B"_s, u"包"_s, 3, 1, 3, QVariant()},
             {u"A"_s, u"盒"_s, 4, 1, 4, QVariant()},
             {u"A"_s, u"箱"_s, 1, 1, 1, QVariant()}});
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 23);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 16);
    EXPECT_EQ(rowsOf("SELECT spbh, rksl FROM sp_spkclslsb WHERE djbh = 'CJ1' ORDER BY id"),
              (QStringList{u"B | 20"_s, u"B | 3"_s, u"A | 4"_s, u"A | 12"_s, u"--"_s}));
    ASSERT_EQ(call(u"cgjh_fs"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 0);
}

TEST_F(StockRoutines, RefusesADocumentInTheWrongState) {
    receipt(u"CJ1"_s, u"01"_s, {{u"B"_s, u"个"_s, 1, 1, 1, QVariant()}});
    struct Step { const char* routine; int ret; };
    const Step steps[] = {{"cgjh_fs", 1}, {"cgjh_zf", 1}, {"cgjh_sh", 0}, {"cgjh_sh", 1},
                          {"cgjh_zf", 0}, {"cgjh_zf", 1}, {"cgjh_fs", 1}, {"cgjh_sh", 1}};
    for (const Step& s : steps) EXPECT_EQ(call(QString::fromLatin1(s.routine), u"CJ1"_s), s.ret) << s.routine;
    EXPECT_EQ(call(u"cgjh_sh"_s, u"CJ404"_s), 1) << "missing document";
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 0);
}

TEST_F(StockRoutines, TheCallersClosingWriteGoesWithTheRoutinesLastWrite) {
    receipt(u"CJ1"_s, u"01"_s, {{u"A"_s, u"个"_s, 2, 1, 2, QVariant()}});
    receipt(u"CJ2"_s, u"01"_s, {{u"A"_s, u"个"_s, 3, 1, 3, QVariant()}});
    int asked = 0;
    QString seenWarehouse;
    const ClosingWrite closing = [&](const QVariantMap& header) -> ld::db::Statement {
        ++asked;
        seenWarehouse = header.value(u"ckbh"_s).toString();
        if (header.value(u"djbh"_s) == u"CJ2"_s) return {};  // the caller writes it itself
        return {u"UPDATE sp_cgjhb SET sfsh = 'Y' WHERE djbh = ? AND sfsh = 'N'"_s, {header.value(u"djbh"_s)}};
    };
    // Statements sent by an audit, and what the routine answered.
    const auto audit = [&](const QString& djbh) {
        ld::db::Transaction tx(conn());
        const int before = conn().statementCount();
        const ProcedureResult r = callProcedure(conn(), u"cgjh_sh"_s, {djbh}, closing);
        const int sent = conn().statementCount() - before;
        tx.commit();
        return std::pair{r, sent};
    };
    const auto [closed, withClosing] = audit(u"CJ1"_s);
    EXPECT_EQ(closed.ret, 0);
    EXPECT_EQ(closed.closedRows, 1);
    EXPECT_EQ(seenWarehouse, u"01"_s) << "the closing write is made from the header read under the lock";
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = 'CJ1'"_s).toString(), u"Y"_s);
    const auto [open, without] = audit(u"CJ2"_s);
    EXPECT_EQ(open.ret, 0);
    EXPECT_EQ(open.closedRows, -1);
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = 'CJ2'"_s).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 5);
    // PostgreSQL sends the closing write inside the routine's last statement.
    EXPECT_EQ(withClosing, without + (isPostgres() ? 0 : 1));
    // A routine that refuses writes nothing and never asks for the closing write.
    asked = 0;
    const auto [refused, _] = audit(u"CJ1"_s);
    EXPECT_EQ(refused.ret, 1);
    EXPECT_EQ(refused.closedRows, -1);
    EXPECT_EQ(asked, 0);
}

TEST_F(StockRoutines, FailureAtAnyStatementOfTheAuditLeavesNothingBehind) {
    receipt(u"CJ1"_s, u"01"_s, {{u"A"_s, u"个"_s, 4, 1, 4, QVariant()}, {u"B"_s, u"个"_s, 1, 1, 1, QVariant()}});
    int failures = 0;
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        bool threw = false;
        int ret = -1;
        try {
            ret = call(u"cgjh_sh"_s, u"CJ1"_s);
        } catch (const ld::db::DbError&) {
            threw = true;
        }
        conn().failStatement(0);
        if (!threw) {
            EXPECT_EQ(ret, 0) << "the document can be audited afterwards";
            break;
        }
        ++failures;
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spkcb"_s).toInt(), 0) << "statement " << n;
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spkclslsb"_s).toInt(), 0) << "statement " << n;
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_kcczjlb"_s).toInt(), 0) << "statement " << n;
        ASSERT_LT(n, 50);
    }
    EXPECT_GE(failures, 4) << "header, lines, stock rows and the writes each fail on their own";
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 4);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_kcczjlb"_s).toInt(), 2);
}

// A second PC creates a stock row of the document's goods and commits only
// while the audit is already waiting for it: the audit must still start from
// that row as committed (its quantity before the movement in the ledger) and
// add to it, never take it for empty.
TEST_F(StockRoutines, AStockRowCreatedMeanwhileBySomeoneElseIsReadAsCommitted) {
    receipt(u"CJ1"_s, u"01"_s, {{u"A"_s, u"个"_s, 4, 1, 4, QVariant()}, {u"B"_s, u"个"_s, 1, 1, 1, QVariant()}});
    auto other = database().openAnother();
    std::atomic<bool> inserted{false};
    std::thread pc([&] {
        ld::db::Transaction tx(*other);
        other->execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A', 5, 2, 0, 0, 5, 0)"_s);
        inserted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    while (!inserted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int ret = call(u"cgjh_sh"_s, u"CJ1"_s);
    pc.join();
    ASSERT_EQ(ret, 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 9);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 1);
    auto q = conn().exec(u"SELECT ykcsl, rksl, hkcsl FROM sp_spkclslsb WHERE spbh = 'A'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"ykcsl"_s), 5);
    EXPECT_DOUBLE_EQ(q.number(u"rksl"_s), 4);
    EXPECT_DOUBLE_EQ(q.number(u"hkcsl"_s), 9);
}

TEST_F(StockRoutines, MovingAverageCostAndItsUndo) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
    receipt(u"CJ1"_s, u"01"_s, {{u"B"_s, u"个"_s, 10, 1, 10, QVariant()}});
    receipt(u"CJ2"_s, u"01"_s, {{u"B"_s, u"个"_s, 10, 2, 20, QVariant()}});
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s, "kcdj"), 1.0);
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ2"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s, "kcdj"), 1.5);
    ASSERT_EQ(call(u"cgjh_fs"_s, u"CJ2"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s, "kcdj"), 1.0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 10);
}

TEST_F(StockRoutines, LatestPriceAndCostLookup) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '最新进价法', 0)"_s);
    receipt(u"CJ1"_s, u"01"_s, {{u"A"_s, u"箱"_s, 1, 24, 24, QVariant()}});
    receipt(u"CJ2"_s, u"02"_s, {{u"A"_s, u"个"_s, 12, 4, 48, QVariant()}});
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ1"_s), 0);
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ2"_s), 0);
    struct Case { const char* ckmc; int ret; const char* result; };
    const Case cases[] = {{"总仓", 0, "2"}, {"分仓", 0, "4"}, {"", 0, "3"}, {"没有的仓库", 1, nullptr}};
    for (const Case& k : cases) {
        const ProcedureResult r = getStockUnitCost(conn(), QString::fromUtf8(k.ckmc), u"A"_s);
        EXPECT_EQ(r.ret, k.ret) << k.ckmc;
        if (k.result) {
            EXPECT_EQ(r.outputs.value(u"result"_s).toString(), QString::fromLatin1(k.result)) << k.ckmc;
        }
    }
    conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
    EXPECT_EQ(getStockUnitCost(conn(), u"总仓"_s, u"A"_s).outputs.value(u"result"_s).toString(), u"1.5"_s)
        << "the goods cost price under the default method";
}

TEST_F(StockRoutines, ExecutedQuantityOfTheSourceOrderLine) {
    const qint64 orderLine = conn().insertId(u"INSERT INTO sp_cgddjlb (djbh, jhsl) VALUES ('CD1', 0)"_s);
    receipt(u"CJ1"_s, u"01"_s, {{u"B"_s, u"个"_s, 3, 1, 3, orderLine}, {u"B"_s, u"个"_s, 2, 1, 2, 999999}});
    ASSERT_EQ(call(u"cgjh_sh"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT jhsl FROM sp_cgddjlb WHERE id = ?"_s, {orderLine}).toDouble(), 3);
    ASSERT_EQ(call(u"cgjh_zf"_s, u"CJ1"_s), 0);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT jhsl FROM sp_cgddjlb WHERE id = ?"_s, {orderLine}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 0);
}

// A kind whose one leg leaves the stock cost as it is (a stocktake's
// difference) is audited by statements the server computes; it must leave
// the same ledger, audit records and stock rows as the line-by-line audit
// every other kind runs, which the same kind with a leg valued by its lines
// takes under a cost method that keeps no stock cost. The document has a
// goods item on two lines (the second starting where the first ended), a
// line in a unit with a conversion row, a line that moves nothing, lines
// without goods and a goods item without a stock row yet.
TEST_F(StockRoutines, ServerComputedMovesGiveTheRowsOfTheLineByLineAudit) {
    const auto kind = [](const char* code, LegCost cost) {
        return StockKind{.code = QString::fromLatin1(code),
                         .ledgerType = u"商品盘点"_s,
                         .headerTable = u"sp_sppdb"_s,
                         .lineTable = u"sp_sppdjlb"_s,
                         .sign = 0,
                         .legs = {{.lineTable = u"sp_sppdjlb"_s,
                                   .quantityColumn = u"sysl"_s,
                                   .cost = cost,
                                   .skipsZero = true}}};
    };
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
                   u" ('01', 'A', 10, 2.5, 1, 2, 12, 3), ('01', 'B', 4, 0.75, 0, 0, 4, 0)"_s);
    conn().execute(u"INSERT INTO sp_sppdb (djbh, kdrq, ckbh, ckmc, sfsh, sfzf) VALUES"
                   u" ('KF1', '2026-03-01 00:00:00', '01', '总仓', 'N', 'N')"_s);
    struct Line { QVariant spbh; const char* unit; double sysl; };
    const Line lines[] = {{u"A"_s, "个", -1.5}, {u"B"_s, "个", 0}, {u"C"_s, "个", 3}, {u"A"_s, "箱", 0.25},
                          {u""_s, "个", 5}, {QVariant(), "个", 2}, {u"B"_s, "个", -4}};
    for (const Line& l : lines)
        conn().execute(u"INSERT INTO sp_sppdjlb (djbh, spbh, spdwmc, sysl) VALUES ('KF1', ?, ?, ?)"_s,
                       {l.spbh, QString::fromUtf8(l.unit), l.sysl});
    // Every row the audit leaves, as text, in a stable order.
    const auto leftBehind = [&] {
        QStringList out;
        for (const char* sql :
             {"SELECT ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj FROM sp_spkclslsb"
              " ORDER BY id",
              "SELECT djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl FROM sp_kcczjlb ORDER BY id",
              "SELECT ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh"})
            out << rowsOf(sql);
        return out;
    };
    const auto audited = [&](const StockKind& k) {
        ld::db::Transaction tx(conn());
        EXPECT_EQ(runStockOperation(conn(), k, u"KF1"_s, StockOperation::Audit).ret, 0);
        const QStringList rows = leftBehind();
        tx.rollback();
        return rows;
    };
    const QStringList bySet = audited(kind("sppd", LegCost::Unchanged));
    const QStringList byLine = audited(kind("sppd", LegCost::FromLine));
    EXPECT_EQ(bySet, byLine);
    // The moves themselves: A down 1.5 then up 3 (a box holds 12), C new at
    // 3, B down 4 to nothing; the unchanged cost on every ledger row.
    const QStringList expectedLedger{
        u"01 | 总仓 | 商品盘点 | KF1 | 2026-03-01 00:00:00 | 审核 | A | 10 | 0 | 1.5 | 8.5 | 2.5 | 2.5"_s,
        u"01 | 总仓 | 商品盘点 | KF1 | 2026-03-01 00:00:00 | 审核 | C | 0 | 3 | 0 | 3 | 0 | 0"_s,
        u"01 | 总仓 | 商品盘点 | KF1 | 2026-03-01 00:00:00 | 审核 | A | 8.5 | 3 | 0 | 11.5 | 2.5 | 2.5"_s,
        u"01 | 总仓 | 商品盘点 | KF1 | 2026-03-01 00:00:00 | 审核 | B | 4 | 0 | 4 | 0 | 0.75 | 0.75"_s};
    ASSERT_GE(bySet.size(), expectedLedger.size());
    EXPECT_EQ(bySet.mid(0, expectedLedger.size()), expectedLedger);
    const qsizetype stockRows = bySet.lastIndexOf(u"--"_s, bySet.size() - 2) + 1;
    EXPECT_EQ(bySet.mid(stockRows),
              (QStringList{u"01 | A | 11.5 | 2.5 | 1 | 2 | 15 | 4.5"_s, u"01 | B | 0 | 0.75 | 0 | 0 | 4 | 4"_s,
                           u"01 | C | 3 | 0 | 0 | 0 | 3 | 0"_s, u"--"_s}));
    // What the audit recorded takes it back exactly.
    ASSERT_EQ(runStockOperation(conn(), kind("sppd", LegCost::Unchanged), u"KF1"_s, StockOperation::Audit).ret, 0);
    conn().execute(u"UPDATE sp_sppdb SET sfsh = 'Y' WHERE djbh = 'KF1'"_s);
    ASSERT_EQ(runStockOperation(conn(), kind("sppd", LegCost::Unchanged), u"KF1"_s, StockOperation::Unaudit).ret, 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s), 10);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"B"_s), 4);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"C"_s), 0);
    EXPECT_DOUBLE_EQ(stock(u"01"_s, u"A"_s, "rksl"), 12);
}

// An assembly-shaped document: goods consumed out of one warehouse and
// produced into another, here the same one, so that one stock row moves
// several times in one audit: A out on two lines (one in boxes of 12) and in
// again, B out, C in without a stock row yet. Under a cost method that keeps
// no stock cost, and under one that does for a kind that takes no part in
// it, every movement leaves the cost as it is; a kind that takes part values
// its produced goods by their amounts. Each ledger row starts where the
// previous movement of its row ended, in line order, consumed goods first.
struct CostCase {
    const char* name;
    const char* method;  // nullptr: no setting row, the goods' cost price
    bool takesPart;
    QStringList ledger, stock;
    friend void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }
};

class AssemblyAudit : public StockRoutines, public ::testing::WithParamInterface<CostCase> {};

TEST_P(AssemblyAudit, ChainsEachRowsMovementsInLineOrder) {
    const CostCase& c = GetParam();
    if (c.method)
        conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s, {QString::fromUtf8(c.method)});
    conn().execute(u"DELETE FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = 'zzycx'"_s);
    conn().execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', 'zzycx', '组装', ?, 1)"_s,
                   {c.takesPart ? u"Y"_s : u"N"_s});
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
                   u" ('01', 'A', 30, 2.5, 1, 2, 40, 10), ('01', 'B', 4, 0.75, 0, 0, 4, 0)"_s);
    conn().execute(u"INSERT INTO sp_zzycxb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc, sfsh, sfzf) VALUES"
                   u" ('KX1', '2026-03-01 00:00:00', '01', '', '01', '', 'N', 'N')"_s);
    struct Line { const char* table; const char* spbh; const char* unit; double sl, je; };
    const Line lines[] = {{"sp_zzycxjlb", "A", "个", 2, 0},    {"sp_zzycxjlb", "B", "个", 1, 0},
                          {"sp_zzycxjlb", "A", "箱", 1, 0},    {"sp_zzycxjl02b", "A", "个", 3, 12},
                          {"sp_zzycxjl02b", "C", "个", 5, 7.5}};
    for (const Line& l : lines)
        conn().execute(u"INSERT INTO "_s + QString::fromLatin1(l.table) +
                           u" (djbh, spbh, spdwmc, sl, je) VALUES ('KX1', ?, ?, ?, ?)"_s,
                       {QString::fromLatin1(l.spbh), QString::fromUtf8(l.unit), l.sl, l.je});
    const StockKind kind{.code = u"zzycx"_s,
                         .ledgerType = u"组装与装卸"_s,
                         .headerTable = u"sp_zzycxb"_s,
                         .sign = 0,
                         .legs = {{.lineTable = u"sp_zzycxjlb"_s, .sign = -1},
                                  {.lineTable = u"sp_zzycxjl02b"_s,
                                   .warehouseColumn = u"rkckbh"_s,
                                   .warehouseNameColumn = u"rkckmc"_s}}};
    {
        ld::db::Transaction tx(conn());
        ASSERT_EQ(runStockOperation(conn(), kind, u"KX1"_s, StockOperation::Audit).ret, 0);
        tx.commit();
    }
    EXPECT_EQ(rowsOf("SELECT ckbh, ckmc, djlx, cz, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj FROM sp_spkclslsb"
                     " ORDER BY id"),
              c.ledger);
    EXPECT_EQ(rowsOf("SELECT ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh"), c.stock);
    // What the audit recorded takes every row's quantities back to where
    // they were, the created one's to nothing.
    conn().execute(u"UPDATE sp_zzycxb SET sfsh = 'Y'"_s);
    {
        ld::db::Transaction tx(conn());
        ASSERT_EQ(runStockOperation(conn(), kind, u"KX1"_s, StockOperation::Unaudit).ret, 0);
        tx.commit();
    }
    EXPECT_EQ(rowsOf("SELECT ckbh, spbh, kcsl, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh"),
              (QStringList{u"01 | A | 30 | 40 | 10"_s, u"01 | B | 4 | 4 | 0"_s, u"01 | C | 0 | 0 | 0"_s, u"--"_s}));
}

const QStringList kUnchangedLedger{u"01 | 总仓 | 组装与装卸 | 审核 | A | 30 | 0 | 2 | 28 | 2.5 | 2.5"_s,
                                   u"01 | 总仓 | 组装与装卸 | 审核 | B | 4 | 0 | 1 | 3 | 0.75 | 0.75"_s,
                                   u"01 | 总仓 | 组装与装卸 | 审核 | A | 28 | 0 | 12 | 16 | 2.5 | 2.5"_s,
                                   u"01 | 总仓 | 组装与装卸 | 审核 | A | 16 | 3 | 0 | 19 | 2.5 | 2.5"_s,
                                   u"01 | 总仓 | 组装与装卸 | 审核 | C | 0 | 5 | 0 | 5 | 0 | 0"_s,
                                   u"--"_s};
const QStringList kUnchangedStock{u"01 | A | 19 | 2.5 | 1 | 2 | 43 | 24"_s, u"01 | B | 3 | 0.75 | 0 | 0 | 4 | 1"_s,
                                  u"01 | C | 5 | 0 | 0 | 0 | 5 | 0"_s, u"--"_s};

INSTANTIATE_TEST_SUITE_P(
    Methods, AssemblyAudit,
    ::testing::Values(CostCase{"goods_cost_price", nullptr, true, kUnchangedLedger, kUnchangedStock},
                      CostCase{"moving_average_kind_apart", "移动平均法", false, kUnchangedLedger, kUnchangedStock},
                      // A: (16 × 2.5 + 3 × 12 / 3) / 19 at the ten decimals costs are kept at; C: 7.5 / 5.
                      CostCase{"moving_average_kind_takes_part", "移动平均法", true,
                               {u"01 | 总仓 | 组装与装卸 | 审核 | A | 30 | 0 | 2 | 28 | 2.5 | 2.5"_s,
                                u"01 | 总仓 | 组装与装卸 | 审核 | B | 4 | 0 | 1 | 3 | 0.75 | 0.75"_s,
                                u"01 | 总仓 | 组装与装卸 | 审核 | A | 28 | 0 | 12 | 16 | 2.5 | 2.5"_s,
                                u"01 | 总仓 | 组装与装卸 | 审核 | A | 16 | 3 | 0 | 19 | 2.5 | 2.7368421053"_s,
                                u"01 | 总仓 | 组装与装卸 | 审核 | C | 0 | 5 | 0 | 5 | 0 | 1.5"_s,
                                u"--"_s},
                               {u"01 | A | 19 | 2.7368421053 | 1 | 2 | 43 | 24"_s,
                                u"01 | B | 3 | 0.75 | 0 | 0 | 4 | 1"_s, u"01 | C | 5 | 1.5 | 0 | 0 | 5 | 0"_s,
                                u"--"_s}}),
    [](const auto& i) { return std::string(i.param.name); });

// An outgoing kind that keeps each line's stock unit cost and draws from
// source lines: the cost is the goods' cost price under that method and the
// stock row's own cost under the moving average (no outgoing movement
// changes it), each line costed once; the audit record holds the stock
// movements in line order and then the source line's draw.
TEST_F(StockRoutines, AnOutgoingAuditCostsEachLineAndRecordsItsSourceDraws) {
    const qint64 orderLine = conn().insertId(u"INSERT INTO sp_xsddjlb (djbh, spbh, chsl) VALUES ('XD1', 'A', 1)"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
                   u" ('01', 'A', 30, 2.25, 0, 0, 30, 0), ('01', 'B', 4, 0.75, 0, 0, 4, 0)"_s);
    conn().execute(u"INSERT INTO sp_xschb (djbh, kdrq, ckbh, ckmc, sfsh, sfzf) VALUES"
                   u" ('XC1', '2026-03-01 00:00:00', '01', '', 'N', 'N')"_s);
    struct Line { const char* spbh; const char* unit; double sl; QVariant ydid; };
    const Line lines[] = {{"A", "个", 2, orderLine}, {"B", "个", 1, QVariant()}, {"A", "箱", 1, QVariant()}};
    for (const Line& l : lines)
        conn().execute(u"INSERT INTO sp_xschjlb (djbh, spbh, spdwmc, sl, je, ydid) VALUES ('XC1', ?, ?, ?, 0, ?)"_s,
                       {QString::fromLatin1(l.spbh), QString::fromUtf8(l.unit), l.sl, l.ydid});
    const StockKind kind{.code = u"xsch"_s,
                         .ledgerType = u"销售出货"_s,
                         .headerTable = u"sp_xschb"_s,
                         .lineTable = u"sp_xschjlb"_s,
                         .sign = -1,
                         .sourceLineTable = u"sp_xsddjlb"_s,
                         .sourceQuantityColumn = u"chsl"_s,
                         .lineCostColumn = u"cbj"_s};
    struct Method { const char* name; const char* a; const char* b; };
    const Method methods[] = {{"商品成本价", "1.5", "0.5"}, {"移动平均法", "2.25", "0.75"}};
    for (const Method& m : methods) {
        SCOPED_TRACE(m.name);
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s, {QString::fromUtf8(m.name)});
        ld::db::Transaction tx(conn());
        ASSERT_EQ(runStockOperation(conn(), kind, u"XC1"_s, StockOperation::Audit).ret, 0);
        const QString a = QString::fromLatin1(m.a);
        EXPECT_EQ(rowsOf("SELECT spbh, cbj FROM sp_xschjlb ORDER BY id"),
                  (QStringList{u"A | "_s + a, u"B | "_s + QString::fromLatin1(m.b), u"A | "_s + a, u"--"_s}));
        EXPECT_EQ(rowsOf("SELECT ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl FROM sp_kcczjlb ORDER BY id"),
                  (QStringList{u"01 | A | -2 | NULL | 2.25 | 2.25 |  |  | NULL | 0"_s,
                               u"01 | B | -1 | NULL | 0.75 | 0.75 |  |  | NULL | 0"_s,
                               u"01 | A | -12 | NULL | 2.25 | 2.25 |  |  | NULL | 0"_s,
                               u" |  | 0 | NULL | 0 | 0 | sp_xsddjlb | chsl | "_s + QString::number(orderLine) +
                                   u" | 2"_s,
                               u"--"_s}));
        EXPECT_EQ(rowsOf("SELECT spbh, ykcsl, cksl, hkcsl FROM sp_spkclslsb ORDER BY id"),
                  (QStringList{u"A | 30 | 2 | 28"_s, u"B | 4 | 1 | 3"_s, u"A | 28 | 12 | 16"_s, u"--"_s}));
        EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT chsl FROM sp_xsddjlb WHERE id = ?"_s, {orderLine}).toDouble(), 3);
        tx.rollback();
    }
}

}  // namespace
