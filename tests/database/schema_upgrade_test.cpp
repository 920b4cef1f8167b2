#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <thread>

#include "database/schema.h"
#include "database/schema_upgrade.h"
#include "database/seed.h"
#include "database/seed_data.h"
#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "purchase/receipt_kind.h"
#include "support/earlier_set.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

// Every row of a table, ordered by id (or by its first column), each value as
// text; only the given columns.
QStringList rowsOf(ld::db::Connection& c, const QString& table, const QStringList& columns) {
    const QString order = columns.contains(u"id"_s) ? u"id"_s : columns.first();
    QStringList out;
    auto q = c.exec(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table + u" ORDER BY "_s + order);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            values << (v.isNull() ? u"<null>"_s
                                  : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                        : v.toString());
        }
        out << values.join(u"|"_s);
    }
    return out;
}

struct IndexRow {
    bool unique;
    QStringList columns;
};

std::vector<IndexRow> indexesOf(ld::db::Connection& c, const QString& table) {
    std::vector<IndexRow> out;
    QString last;
    auto q = c.exec(c.dialect().indexListSql(), {table});
    while (q.next()) {
        if (out.empty() || q.text(u"name"_s) != last) out.push_back({q.value(u"isunique"_s).toBool(), {}});
        last = q.text(u"name"_s);
        out.back().columns << q.text(u"col"_s);
    }
    return out;
}

int countIndexes(ld::db::Connection& c, const QString& table, bool unique, const QStringList& columns) {
    int n = 0;
    for (const IndexRow& i : indexesOf(c, table))
        if (i.columns == columns && i.unique == unique) ++n;
    return n;
}

QSet<QString> columnSet(ld::db::Connection& c, const QString& table) {
    QSet<QString> out;
    for (const QString& col : c.columns(table)) out.insert(col.toLower());
    return out;
}

// An account set as the first version with documents made it, with what its
// program wrote: a custom goods column, goods, a supplier, stock, and three
// purchase receipts. CJ1 was audited with its payment YF1 written audited by
// that audit (one time and one auditor on both); CJ2's payment YF2 was
// written unaudited and audited the next day in the payment list; CJ3 was
// saved only. Both payments record their receipt's audit as their origin
// ("自动生成" for it); the audit stamps tell which one the audit wrote audited.
class FirstDocumentsSet : public ::testing::Test {
protected:
    void SetUp() override {
        ld::test::createFirstDocumentsSet(c());
        auto& c = this->c();
        c.execute(u"INSERT INTO sp_sp_columnb (zdbh, zdmc, nx) VALUES ('zd01', '颜色', '文本')"_s);
        c.execute(c.dialect().addColumnSql(u"sp_spb"_s, u"zd01"_s, c.dialect().textType()));
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('G001', '华南五金')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, zd01) VALUES ('A001', '螺丝', '个', 10, '红')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj) VALUES ('01', 'A001', 5, 10)"_s);
        const QDateTime t1(QDate(2026, 12, 1), QTime(9, 30, 0)), t2(QDate(2026, 12, 2), QTime(10, 0, 0));
        receipt("CJ1", "YF1", "Y", t1);
        receipt("CJ2", "YF2", "Y", t1);
        receipt("CJ3", "", "N", QVariant(QMetaType::fromType<QDateTime>()));
        payment("YF1", "CJ1", t1, t1);
        payment("YF2", "CJ2", t1, t2);
        // The operator let other stock-in take part in the cost calculation.
        c.execute(u"UPDATE sp_spcbjsfsb SET bs = 'Y' WHERE djh = 'sprk'"_s);
    }

    ld::db::Connection& c() { return m_db.conn(); }
    QString versionRow() { return rowsOf(c(), u"sp_xtbb"_s, {u"xtbs"_s, u"bbh"_s}).join(u"/"_s); }

    // A receipt of 30, paid 20 on the spot with payment `cwdh` when it names one.
    void receipt(const char* djbh, const char* cwdh, const char* sfsh, const QVariant& shrq) {
        const QString auditor = *sfsh == 'Y' ? u"00000"_s : QString();
        c().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, cxyje, cwdh, yje, sfsh, shrq, "
                    "shrbh, shrxm) VALUES (?, ?, 'G001', '华南五金', '01', '总仓', 30, 20, ?, ?, ?, ?, ?, ?)"_s,
                    {QString::fromLatin1(djbh), QDate(2026, 12, 1), QString::fromLatin1(cwdh), *cwdh ? 20.0 : 0.0,
                     QString::fromLatin1(sfsh), shrq, auditor, auditor.isEmpty() ? QString() : u"系统管理员"_s});
        c().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                    "VALUES (?, 'A001', '螺丝', '个', 3, 10, 30)"_s,
                    {QString::fromLatin1(djbh)});
    }

    // A payment of 20 that receipt `dh`'s audit at `made` wrote, audited at
    // `shrq` by `shrbh`: by that audit when both are the receipt's, else in
    // the payment list.
    void payment(const char* djbh, const char* dh, const QDateTime& made, const QDateTime& shrq,
                 const QString& shrbh = u"00000"_s) {
        c().execute(u"INSERT INTO sp_fkdb (djbh, kdrq, czrq, wldwbh, wldwmc, lx, ze, djlx, yddh, czybh, czyxm, sfsh, "
                    "shrbh, shrxm, shrq) VALUES (?, ?, ?, 'G001', '华南五金', '应付款', 20, '自动生成', ?, '00000', "
                    "'系统管理员', 'Y', ?, ?, ?)"_s,
                    {QString::fromLatin1(djbh), made.date(), made, QString::fromLatin1(dh), shrbh,
                     shrbh == u"00000"_s ? u"系统管理员"_s : u"出纳"_s, shrq});
        c().execute(u"INSERT INTO sp_fkdjlb (djbh, dh, ze, bckje, hsje) VALUES (?, ?, 30, 20, 10)"_s,
                    {QString::fromLatin1(djbh), QString::fromLatin1(dh)});
    }

    // The rows of every table of that version, its own columns only, but for
    // the data-clearing items and the version text, which are the program's
    // own and follow it.
    std::map<QString, QStringList> snapshot() {
        std::map<QString, QStringList> out;
        for (const Table& t : ld::test::firstDocumentsSchema()) {
            if (t.name == u"sp_sjqkb"_s) continue;
            QStringList columns;
            for (const Column& col : t.columns)
                if (t.name != u"sp_xtbb"_s || col.name != u"bbh"_s) columns << col.name;
            if (t.name == u"sp_spb"_s) columns << u"zd01"_s;
            out[t.name] = rowsOf(c(), t.name, columns);
        }
        return out;
    }

    ld::test::ScratchDatabase m_db;
};

TEST_F(FirstDocumentsSet, IsBroughtUpToTheDescribedSchemaKeepingEveryRow) {
    const auto before = snapshot();
    const QString adminRights = c().scalar(u"SELECT czyqx FROM sp_czyb WHERE czybh = '00000'"_s).toString();
    ASSERT_EQ(storedSchemaVersion(c()), kFirstSchemaVersion);
    ASSERT_EQ(versionRow(), u"stockwarden|V3.06.18"_s);

    const SchemaUpgrade u = upgradeAccountSet(c());
    EXPECT_EQ(u.from, kFirstSchemaVersion);
    EXPECT_EQ(u.to, kSchemaVersion);
    EXPECT_TRUE(u.upgraded());
    EXPECT_EQ(storedSchemaVersion(c()), kSchemaVersion);
    EXPECT_EQ(versionRow(), u"stockwarden|"_s + versionText(kSchemaVersion)) << "which earlier programs turn away";

    // Every described table, column, unique key and index is there; the
    // custom goods column stays beside them.
    const QStringList tables = c().tables();
    for (const Table& t : accountSetSchema()) {
        SCOPED_TRACE(t.name.toStdString());
        ASSERT_TRUE(tables.contains(t.name));
        QSet<QString> expected;
        for (const Column& col : t.columns) expected.insert(col.name);
        if (t.name == u"sp_spb"_s) expected.insert(u"zd01"_s);
        EXPECT_EQ(columnSet(c(), t.name), expected);
        for (const QStringList& key : t.uniqueKeys) EXPECT_EQ(countIndexes(c(), t.name, true, key), 1) << key.join(u","_s).toStdString();
        for (const QStringList& key : t.indexes) EXPECT_EQ(countIndexes(c(), t.name, false, key), 1) << key.join(u","_s).toStdString();
    }
    // Nothing the set held is lost or changed.
    EXPECT_EQ(snapshot(), before);
    // Only the payment stamped with its receipt's audit is that audit's own.
    EXPECT_EQ(rowsOf(c(), u"sp_cgjhb"_s, {u"djbh"_s, u"cwdhsh"_s}), (QStringList{u"CJ1|Y"_s, u"CJ2|N"_s, u"CJ3|N"_s}));
    // The program's own seed rows are current; the operator's are not touched.
    QStringList items, wanted;
    for (const QString& row : rowsOf(c(), u"sp_sjqkb"_s, {u"px"_s, u"xmmc"_s, u"bm"_s, u"dh"_s})) items << row.section(u'|', 1);
    for (const ClearingItem& i : clearingItems())
        wanted << QString::fromUtf8(i.caption) + u"|"_s + QString::fromUtf8(i.tables) + u"|"_s + QString::fromUtf8(i.prefix);
    EXPECT_EQ(items, wanted);
    EXPECT_EQ(c().scalar(u"SELECT COUNT(*) FROM sp_xtqxb"_s).toInt(), int(rightsTree().size()));
    EXPECT_EQ(c().scalar(u"SELECT czyqx FROM sp_czyb WHERE czybh = '00000'"_s).toString(), adminRights);
    EXPECT_EQ(c().scalar(u"SELECT bs FROM sp_spcbjsfsb WHERE djh = 'sprk'"_s).toString(), u"Y"_s);

    // Opened again, it is current and nothing happens.
    const SchemaUpgrade again = upgradeAccountSet(c());
    EXPECT_EQ(again.from, kSchemaVersion);
    EXPECT_FALSE(again.upgraded());
    EXPECT_TRUE(again.changes.isEmpty());
}

// The upgrade is one transaction: a failure at any of its statements leaves
// the account set exactly as the first version left it. Every statement up
// to the first tables it makes fails once, and every fifth after them (each
// round runs the upgrade again up to its failing statement).
TEST_F(FirstDocumentsSet, AFailureAtAnyStatementOfTheUpgradeLeavesItAsItWas) {
    const auto before = snapshot();
    const int tableCount = int(c().tables().size());
    int failures = 0;
    for (int n = 1;; n += n < 40 ? 1 : 5) {
        c().failStatement(n);
        try {
            upgradeAccountSet(c());
            c().failStatement(0);
            break;
        } catch (const ld::db::DbError&) {
            ++failures;
        }
        c().failStatement(0);
        SCOPED_TRACE(n);
        ASSERT_EQ(storedSchemaVersion(c()), kFirstSchemaVersion);
        ASSERT_EQ(versionRow(), u"stockwarden|V3.06.18"_s);
        ASSERT_EQ(int(c().tables().size()), tableCount);
        ASSERT_FALSE(columnSet(c(), u"sp_cgjhb"_s).contains(u"cwdhsh"_s));
        ASSERT_EQ(snapshot(), before);
        ASSERT_EQ(rowsOf(c(), u"sp_sjqkb"_s, {u"px"_s, u"bm"_s}).first(), u"1|sp_cgsqb,sp_cgsqjlb"_s);
    }
    EXPECT_GT(failures, 80) << "every table of the later versions is created in the one transaction";
    EXPECT_EQ(storedSchemaVersion(c()), kSchemaVersion);
    EXPECT_EQ(versionRow(), u"stockwarden|"_s + versionText(kSchemaVersion));
    EXPECT_EQ(snapshot(), before);
}

// Two PCs open the same older account set at once: one upgrades it, the
// other waits and finds it current; neither fails.
TEST_F(FirstDocumentsSet, TwoPcsOpeningItAtOnceUpgradeItOnce) {
    SchemaUpgrade results[2];
    std::exception_ptr faults[2];
    {
        std::vector<std::thread> pcs;
        for (int i = 0; i < 2; ++i) {
            pcs.emplace_back([this, i, &results, &faults] {
                try {
                    auto own = m_db.openAnother();
                    results[i] = upgradeAccountSet(*own);
                } catch (...) {
                    faults[i] = std::current_exception();
                }
            });
        }
        for (auto& t : pcs) t.join();
    }
    for (const auto& f : faults) EXPECT_FALSE(f);
    EXPECT_EQ(int(results[0].upgraded()) + int(results[1].upgraded()), 1);
    EXPECT_EQ(storedSchemaVersion(c()), kSchemaVersion);
    EXPECT_EQ(rowsOf(c(), u"sp_cgjhb"_s, {u"djbh"_s, u"cwdhsh"_s}), (QStringList{u"CJ1|Y"_s, u"CJ2|N"_s, u"CJ3|N"_s}));
}

// The version recorded where a payment came from, not who audited it. YF1 is
// still as CJ1's audit wrote it, so it is the audit's own. YF2, written
// unaudited by CJ2's audit, was edited by the operator ("自动转手动") and
// audited in the second of CJ2's audit; YF3, the operator's own payment, wrote
// 10 off CJ1 in the second of CJ1's audit. After the upgrade neither counts as
// an audit's own: un-audit of either receipt is refused while they settle it,
// and every payment stays as it was.
TEST_F(FirstDocumentsSet, PaymentsTheOperatorAuditedInTheSecondOfTheAuditStayTheOperators) {
    ld::database::registerBuiltinProcedures();
    const QDateTime t1(QDate(2026, 12, 1), QTime(9, 30, 0));
    c().execute(u"UPDATE sp_fkdb SET djlx = '自动转手动', shrq = ? WHERE djbh = 'YF2'"_s, {t1});
    c().execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, yddh, sfsh, shrq) "
                "VALUES ('YF3', ?, 'G001', '华南五金', '应付款', 10, '手动生成', '', 'Y', ?)"_s,
                {QDate(2026, 12, 1), t1});
    c().execute(u"INSERT INTO sp_fkdjlb (djbh, dh, ze, yje, wje, bckje, hsje) VALUES ('YF3', 'CJ1', 30, 20, 10, 10, 0)"_s);
    c().execute(u"UPDATE sp_cgjhb SET yje = yje + 10 WHERE djbh = 'CJ1'"_s);
    const QStringList payments{u"id"_s, u"djbh"_s, u"djlx"_s, u"sfsh"_s, u"sfzf"_s, u"ze"_s, u"yddh"_s};
    const QStringList paymentsBefore = rowsOf(c(), u"sp_fkdb"_s, payments);
    const QStringList linesBefore = rowsOf(c(), u"sp_fkdjlb"_s, {u"id"_s, u"djbh"_s, u"dh"_s, u"bckje"_s});
    const QStringList receipts{u"djbh"_s, u"sfsh"_s, u"yje"_s, u"cwdh"_s};
    const QStringList receiptsBefore = rowsOf(c(), u"sp_cgjhb"_s, receipts);

    upgradeAccountSet(c());
    EXPECT_EQ(rowsOf(c(), u"sp_cgjhb"_s, {u"djbh"_s, u"cwdhsh"_s}), (QStringList{u"CJ1|Y"_s, u"CJ2|N"_s, u"CJ3|N"_s}));
    for (const QString& djbh : {u"CJ1"_s, u"CJ2"_s}) {
        SCOPED_TRACE(djbh.toStdString());
        const ld::family::Outcome o = ld::family::unauditDocument(
            c(), ld::purchase::purchaseReceiptKind(), djbh, {u"00000"_s, u"系统管理员"_s}, 2);
        EXPECT_EQ(o.message, u"此单据已经在付款单中冲了款,请先到付款单管理中反审该单据再操作!"_s);
    }
    EXPECT_EQ(rowsOf(c(), u"sp_fkdb"_s, payments), paymentsBefore);
    EXPECT_EQ(rowsOf(c(), u"sp_fkdjlb"_s, {u"id"_s, u"djbh"_s, u"dh"_s, u"bckje"_s}), linesBefore);
    EXPECT_EQ(rowsOf(c(), u"sp_cgjhb"_s, receipts), receiptsBefore);
}

// Both kinds of automatic payment of that version: written audited by the
// receipt's audit, and written unaudited and audited later in the payment
// list, the next day, a second after the audit, or in the audit's second by
// the cashier. After the upgrade, un-audit of a receipt takes back the payment
// its audit wrote audited, and is refused while the operator's audited
// payment settles it: no payment the operator audited is deleted.
struct AutomaticPaymentCase {
    const char* name;
    const char* receipt;
    const char* payment;
    int secondsAfterTheAudit;  // when the payment was audited
    const char* auditor;       // by whom
    bool theAuditsOwn;
};

class AutomaticPayments : public FirstDocumentsSet, public ::testing::WithParamInterface<AutomaticPaymentCase> {};

TEST_P(AutomaticPayments, UnauditOfTheReceiptTakesBackOnlyWhatItsAuditWroteAudited) {
    const AutomaticPaymentCase& p = GetParam();
    ld::database::registerBuiltinProcedures();
    const QDateTime t1(QDate(2026, 12, 1), QTime(9, 30, 0));
    receipt("CJ4", "YF4", "Y", t1);
    payment("YF4", "CJ4", t1, t1.addSecs(1));
    receipt("CJ5", "YF5", "Y", t1);
    payment("YF5", "CJ5", t1, t1, u"00001"_s);
    c().execute(u"UPDATE sp_spkcb SET kcsl = 15"_s);
    const QStringList payments{u"id"_s, u"djbh"_s, u"djlx"_s, u"sfsh"_s, u"shrbh"_s, u"shrq"_s, u"ze"_s};
    const QString own = QString::fromLatin1(p.payment);
    const QString others = u"SELECT "_s + payments.join(u", "_s) + u" FROM sp_fkdb WHERE djbh <> ? ORDER BY id"_s;
    const auto rows = [&](const QString& sql) {
        QStringList out;
        auto q = c().exec(sql, {own});
        while (q.next()) {
            QStringList values;
            for (const QString& col : payments) values << q.value(col).toString();
            out << values.join(u"|"_s);
        }
        return out;
    };
    const QStringList othersBefore = rows(others);
    const QStringList ownBefore = rows(u"SELECT "_s + payments.join(u", "_s) + u" FROM sp_fkdb WHERE djbh = ?"_s);
    ASSERT_EQ(ownBefore.size(), 1);
    ASSERT_TRUE(ownBefore.first().contains(QString::fromLatin1(p.auditor)));
    ASSERT_EQ(c().scalar(u"SELECT shrq FROM sp_fkdb WHERE djbh = ?"_s, {own}).toDateTime(),
              t1.addSecs(p.secondsAfterTheAudit));

    upgradeAccountSet(c());
    const QString djbh = QString::fromLatin1(p.receipt);
    EXPECT_EQ(c().scalar(u"SELECT cwdhsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(),
              p.theAuditsOwn ? u"Y"_s : u"N"_s);
    const ld::family::Outcome o =
        ld::family::unauditDocument(c(), ld::purchase::purchaseReceiptKind(), djbh, {u"00000"_s, u"系统管理员"_s}, 2);
    const auto receiptState = [&] {
        auto q = c().exec(u"SELECT sfsh, cwdh, yje FROM sp_cgjhb WHERE djbh = ?"_s, {djbh});
        return q.next() ? q.text(u"sfsh"_s) + u"|"_s + q.text(u"cwdh"_s) + u"|"_s + QString::number(q.number(u"yje"_s))
                        : QString();
    };
    if (p.theAuditsOwn) {
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        EXPECT_TRUE(rows(u"SELECT "_s + payments.join(u", "_s) + u" FROM sp_fkdb WHERE djbh = ?"_s).isEmpty());
        EXPECT_EQ(receiptState(), u"N||0"_s);
    } else {
        EXPECT_EQ(o.message, u"此单据已经在付款单中冲了款,请先到付款单管理中反审该单据再操作!"_s);
        EXPECT_EQ(rows(u"SELECT "_s + payments.join(u", "_s) + u" FROM sp_fkdb WHERE djbh = ?"_s), ownBefore);
        EXPECT_EQ(receiptState(), u"Y|"_s + own + u"|20"_s);
    }
    EXPECT_EQ(rows(others), othersBefore) << "every other payment stays";
}

INSTANTIATE_TEST_SUITE_P(
    FirstDocumentsSet, AutomaticPayments,
    ::testing::Values(AutomaticPaymentCase{"written_audited_by_the_audit", "CJ1", "YF1", 0, "00000", true},
                      AutomaticPaymentCase{"audited_in_the_list_the_next_day", "CJ2", "YF2", 88200, "00000", false},
                      AutomaticPaymentCase{"audited_in_the_list_a_second_later", "CJ4", "YF4", 1, "00000", false},
                      AutomaticPaymentCase{"audited_in_the_list_in_the_same_second_by_the_cashier", "CJ5", "YF5", 0,
                                           "00001", false}),
    [](const auto& i) { return std::string(i.param.name); });

// Columns the backend cannot add in place (a default that is the time of
// insertion, on SQLite) come by making the table again: its rows with their
// ids, a custom column, its index and its identity counter stay.
class SchemaUpgradeShapes : public ::testing::Test {
protected:
    ld::test::ScratchDatabase m_db;
};

TEST_F(SchemaUpgradeShapes, MissingColumnsComeWithTheirDefaultsAndKeysWithoutDuplicates) {
    auto& c = m_db.conn();
    const Table before{.name = u"t_up"_s, .columns = {id(), text("a"), num("b")}, .indexes = {{u"a"_s}}};
    const Table plainBefore{.name = u"t_plain"_s, .columns = {id(), text("a")}};
    createTables(c, {before, plainBefore});
    c.execute(c.dialect().addColumnSql(u"t_up"_s, u"x"_s, c.dialect().textType()));
    for (const char* a : {"甲", "乙", "丙"})
        c.execute(u"INSERT INTO t_up (a, b, x) VALUES (?, 1.5, ?)"_s, {QString::fromUtf8(a), QString::fromUtf8(a) + u"x"_s});
    c.execute(u"DELETE FROM t_up WHERE a = '丙'"_s);
    c.execute(u"INSERT INTO t_plain (a) VALUES ('p')"_s);

    Column older = text("e");
    older.existingRows = u"'old:' || {table}.a"_s;
    const Table after{.name = u"t_up"_s,
                      .columns = {id(), text("a"), num("b"), flag("f"), stamp("s"),
                                  {.name = u"n"_s, .type = ColumnType::Float, .notNull = true, .defaultValue = u"0"_s},
                                  older},
                      .uniqueKeys = {{u"a"_s, u"f"_s}},
                      .indexes = {{u"a"_s}, {u"b"_s}}};
    const Table plainAfter{.name = u"t_plain"_s, .columns = {id(), text("a"), flag("f")}};
    const Table added{.name = u"t_new"_s, .columns = {id(), text("k")}, .uniqueKeys = {{u"k"_s}}};
    QStringList changes;
    {
        ld::db::Transaction tx(c);
        changes = upgradeTables(c, {after, plainAfter, added});
        tx.commit();
    }
    EXPECT_EQ(changes, (QStringList{u"t_up: 增加列 f, s, n, e"_s, u"t_plain: 增加列 f"_s, u"t_new: 新建"_s,
                                    u"t_up: 增加唯一索引 a, f"_s, u"t_up: 增加索引 b"_s}));
    EXPECT_EQ(columnSet(c, u"t_up"_s),
              (QSet<QString>{u"id"_s, u"a"_s, u"b"_s, u"x"_s, u"f"_s, u"s"_s, u"n"_s, u"e"_s}));
    EXPECT_EQ(rowsOf(c, u"t_up"_s, {u"id"_s, u"a"_s, u"b"_s, u"x"_s, u"f"_s, u"n"_s, u"e"_s}),
              (QStringList{u"1|甲|1.5|甲x|N|0|old:甲"_s, u"2|乙|1.5|乙x|N|0|old:乙"_s}));
    EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM t_up WHERE s IS NULL"_s).toInt(), 0);
    EXPECT_EQ(rowsOf(c, u"t_plain"_s, {u"id"_s, u"a"_s, u"f"_s}), QStringList{u"1|p|N"_s});

    // A new row takes every default, and an id after the deleted one.
    c.execute(u"INSERT INTO t_up (a) VALUES ('丁')"_s);
    EXPECT_EQ(rowsOf(c, u"t_up"_s, {u"id"_s, u"a"_s, u"f"_s, u"n"_s, u"e"_s}).last(), u"4|丁|N|0|<null>"_s);
    EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM t_up WHERE s IS NULL"_s).toInt(), 0);

    EXPECT_EQ(countIndexes(c, u"t_up"_s, false, {u"a"_s}), 1) << "the index it had serves";
    EXPECT_EQ(countIndexes(c, u"t_up"_s, true, {u"a"_s, u"f"_s}), 1);
    EXPECT_EQ(countIndexes(c, u"t_up"_s, false, {u"b"_s}), 1);
    EXPECT_EQ(countIndexes(c, u"t_new"_s, true, {u"k"_s}), 1);
    EXPECT_THROW(c.execute(u"INSERT INTO t_up (a, f) VALUES ('甲', 'N')"_s), ld::db::DbError) << "the new unique key holds";

    // Run again, it finds nothing to do.
    ld::db::Transaction tx(c);
    EXPECT_TRUE(upgradeTables(c, {after, plainAfter, added}).isEmpty());
}

class SchemaVersions : public ld::test::DbTest {};

TEST_F(SchemaVersions, ANewSetRecordsTheCurrentVersion) {
    EXPECT_EQ(storedSchemaVersion(conn()), kSchemaVersion);
    const SchemaUpgrade u = upgradeAccountSet(conn());
    EXPECT_FALSE(u.upgraded());
    EXPECT_FALSE(u.newer());
}

TEST_F(SchemaVersions, ASetOfANewerProgramIsLeftAlone) {
    conn().execute(u"UPDATE sp_xtbb SET jgbb = ?"_s, {kSchemaVersion + 1});
    conn().execute(u"CREATE TABLE t_later (a TEXT)"_s);
    const int statements = conn().statementCount();
    const SchemaUpgrade u = upgradeAccountSet(conn());
    EXPECT_TRUE(u.newer());
    EXPECT_EQ(u.from, kSchemaVersion + 1);
    EXPECT_EQ(u.to, kSchemaVersion);
    EXPECT_LE(conn().statementCount() - statements, 2) << "it only reads the version";
    EXPECT_EQ(storedSchemaVersion(conn()), kSchemaVersion + 1);
}

// A set of the version before holds what its stock routines left behind: a
// stock that came back to 0 kept as a binary residue, and unit costs worked
// out by dividing by one. Opened by this program, those rows are repaired
// and every other row stays as it was, alike on both backends.
TEST_F(SchemaVersions, StockResiduesOfTheVersionBeforeAreRepairedAsTheSetIsOpened) {
    auto& c = conn();
    c.execute(u"UPDATE sp_xtbb SET jgbb = 4, bbh = ?"_s, {versionText(4)});
    // Stock rows: warehouse, goods, quantity, unit cost.
    const struct {
        const char* spbh;
        double kcsl, kcdj;
    } stock[] = {
        {"A", 2.7755575615628914e-17, 2.4e16},  // a residue and its cost
        {"B", -3.552713678800501e-15, 5},       // a residue, and a cost below every cost that came in
        {"C", 12.0 / 7, 70.0 / 12},             // fine stock, kept exact
        {"D", 0.0049, 0},                       // little stock, no residue; a row with no cost yet
        {"E", 3, 12.5},                         // stock at a cost within its incoming costs
    };
    for (const auto& r : stock)
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES ('01', ?, ?, ?, 0, 0, 0, 0)"_s,
                  {QString::fromLatin1(r.spbh), r.kcsl, r.kcdj});
    // The stock ledger's incoming audits (and one issue, which brings no cost in).
    const struct {
        const char* spbh;
        const char* cz;
        double rksl, cksl, hkcdj;
    } ledger[] = {{"A", "审核", 10, 0, 8},  {"A", "审核", 10, 0, 9},  {"A", "审核", 0, 20, 2.4e16},
                  {"B", "审核", 10, 0, 10}, {"B", "审核", 10, 0, 20}, {"B", "审核", 10, 0, 15},
                  {"B", "反审", 0, 10, 5},  {"C", "审核", 12.0 / 7, 0, 70.0 / 12}, {"D", "审核", 1, 0, 3},
                  {"E", "审核", 2, 0, 10},  {"E", "审核", 2, 0, 15}};
    for (const auto& l : ledger)
        c.execute(u"INSERT INTO sp_spkclslsb (ckbh, ckmc, djlx, djbh, cz, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
                  "VALUES ('01', '总仓', '销售出货', 'X1', ?, ?, 0, ?, ?, 0, 0, ?)"_s,
                  {QString::fromUtf8(l.cz), QString::fromLatin1(l.spbh), l.rksl, l.cksl, l.hkcdj});
    // The records of audits still standing: A's second receipt brought 9.5
    // in; its delivery recorded the cost it met before and after.
    c.execute(u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lysl) VALUES "
              "('cgjh', 'CJ1', '01', 'A', 10, 9.5, 8, 9, '', '', 0), "
              "('xsch', 'XC1', '01', 'A', -20, NULL, 2.4e16, 2.4e16, '', '', 0), "
              "('xsch', 'XC2', '01', 'E', -1, NULL, 12.5, 12.5, '', '', 0)"_s);
    const auto everything = [&] {
        return rowsOf(c, u"sp_spkcb"_s, {u"id"_s, u"spbh"_s, u"kcsl"_s, u"kcdj"_s}) +
               rowsOf(c, u"sp_kcczjlb"_s, {u"id"_s, u"djbh"_s, u"sl"_s, u"dj"_s, u"ykcdj"_s, u"hkcdj"_s}) +
               rowsOf(c, u"sp_spkclslsb"_s, {u"id"_s, u"spbh"_s, u"rksl"_s, u"cksl"_s, u"hkcdj"_s});
    };
    const QStringList before = everything();

    const SchemaUpgrade u = upgradeAccountSet(c);
    EXPECT_EQ(u.from, 4);
    EXPECT_TRUE(u.upgraded());
    EXPECT_EQ(storedSchemaVersion(c), kSchemaVersion);

    // Only the repaired rows differ, each found by its id and what names it.
    QStringList expected = before;
    const auto change = [&](const QString& table, const char* key, const char* named, const QString& rest) {
        const QString id = c.scalar(u"SELECT id FROM "_s + table + u" WHERE "_s + QString::fromLatin1(key) + u" = ?"_s,
                                    {QString::fromLatin1(named)})
                               .toString();
        const QString head = id + u"|"_s + QString::fromLatin1(named) + u"|"_s;
        const auto at = std::find_if(expected.begin(), expected.end(), [&](const QString& r) { return r.startsWith(head); });
        ASSERT_NE(at, expected.end()) << head.toStdString();
        *at = head + rest;
    };
    // A: no stock, at the cost its last standing receipt brought in.
    change(u"sp_spkcb"_s, "spbh", "A", u"0|9.5"_s);
    // B: no stock, at the cost the ledger's last incoming audit left.
    change(u"sp_spkcb"_s, "spbh", "B", u"0|15"_s);
    // The delivery's record of A: the costs before and after within A's.
    change(u"sp_kcczjlb"_s, "djbh", "XC1", u"-20|<null>|9.5|9.5"_s);
    EXPECT_EQ(everything().join(u"\n"_s).toStdString(), expected.join(u"\n"_s).toStdString());
    EXPECT_TRUE(u.changes.filter(u"sp_spkcb"_s).size() >= 2) << u.changes.join(u"; "_s).toStdString();
}

// A version stands for one description of the schema. A change of the
// description (a table, column, default, key or index) needs the next
// version and its fingerprint here, or account sets made before the change
// would never get it; a release that changes only the rules documents are
// written by raises the version too. (Version 3 changed what the rows of an
// older set take in `cwdhsh`, and the rules documents are written by;
// version 4 added the server's check of who writes the operation log;
// version 5 repairs the stock residues earlier versions left.)
TEST(SchemaVersion, StandsForOneDescription) {
    struct Pinned {
        int version;
        const char* fingerprint;
    };
    const Pinned current{5, "0dd3c68ba5af7b9c"};
    EXPECT_EQ(kSchemaVersion, current.version);
    EXPECT_EQ(schemaFingerprint(accountSetSchema()).toStdString(), current.fingerprint)
        << "the schema changed: raise kSchemaVersion and pin the new fingerprint";
}

}  // namespace
