#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "database/money_routines.h"
#include "database/procedures.h"
#include "database/stock_routines.h"
#include "family/catalogue.h"
#include "family/document_ops.h"
#include "family/operation.h"
#include "kit/db/lockwait.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "sales/delivery_kind.h"
#include "stock/assembly_kind.h"
#include "stock/otherstock_kind.h"
#include "support/concurrent_kinds.h"
#include "support/faults.h"
#include "support/statement_texts.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kAmountDecimals = 2;

QVariantMap line(const QString& spbh, double sl, double dj, const QString& unit = u"个"_s) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, unit}, {u"sl"_s, sl}, {u"dj"_s, dj},
            {u"je"_s, sl * dj}, {u"zk"_s, 1.0}};
}

class Family : public ld::test::DbTest {
protected:
    const DocumentKind& receipt = ld::purchase::purchaseReceiptKind();

    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_ckb"_s)) conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 10)"_s);
    }

    DocumentDraft draft(std::vector<QVariantMap> lines, double paid = 0) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"供应商'甲'"_s},
                    {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, paid}, {u"hsl"_s, 13.0},
                    {u"zffs"_s, u"现金"_s}};
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(receipt, l));
        return d;
    }

    QString save(const DocumentDraft& d) {
        const SaveResult r = saveDocument(conn(), receipt, d, kOperator, kAmountDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }

    QVariant header(const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_cgjhb WHERE djbh = ?"_s, {djbh});
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    double stock(const QString& spbh) {
        return conn().scalar(u"SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb WHERE spbh = ?"_s, {spbh}).toDouble();
    }
};

TEST_F(Family, SaveNumbersTheDocumentAndWritesItUnaudited) {
    const QString first = save(draft({line(u"A"_s, 2, 1.005), line(u"B"_s, 3, 2)}));
    const QString yymmdd = conn().serverTime().date().toString(u"yyMMdd"_s);
    EXPECT_EQ(first, u"CJ"_s + yymmdd + u"0001"_s);
    EXPECT_EQ(save(draft({line(u"B"_s, 1, 1)})), u"CJ"_s + yymmdd + u"0002"_s);
    EXPECT_EQ(header(first, "sfsh").toString(), u"N"_s);
    EXPECT_EQ(header(first, "sfzf").toString(), u"N"_s);
    EXPECT_EQ(header(first, "sfcw").toString(), u"N"_s);
    EXPECT_EQ(header(first, "sfone").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(header(first, "ze").toDouble(), 8.01);
    EXPECT_EQ(header(first, "wldwmc").toString(), u"供应商'甲'"_s);
    EXPECT_EQ(header(first, "czyxm").toString(), u"系统管理员"_s);
    // Stamped with the server's time, whole seconds, on the number's day.
    const QDateTime czrq = ld::db::toDateTime(header(first, "czrq"));
    EXPECT_LE(qAbs(czrq.secsTo(conn().serverTime())), 60);
    EXPECT_EQ(czrq.time().msec(), 0);
    EXPECT_EQ(czrq.date().toString(u"yyMMdd"_s), first.mid(2, 6));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ?"_s, {first}), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb"_s), 0) << "saving never moves stock";
}

TEST_F(Family, UpdateKeepsLineIdsAndRefusesAChangedDocument) {
    const QString djbh = save(draft({line(u"A"_s, 1, 1), line(u"B"_s, 2, 2)}));
    std::vector<qint64> ids;
    {
        auto q = conn().exec(u"SELECT id FROM sp_cgjhjlb WHERE djbh = ? ORDER BY id"_s, {djbh});
        while (q.next()) ids.push_back(q.value(0).toLongLong());
    }
    DocumentDraft u = draft({});
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = djbh;
    u.lines = {ld::family::namedLine(receipt, line(u"A"_s, 5, 1), 0, ids[0]), ld::family::namedLine(receipt, line(u"B"_s, 1, 3))};
    save(u);
    EXPECT_EQ(conn().scalar(u"SELECT sl FROM sp_cgjhjlb WHERE id = ?"_s, {ids[0]}).toDouble(), 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE id = ?"_s, {ids[1]}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}), 2);
    EXPECT_DOUBLE_EQ(header(djbh, "ze").toDouble(), 8);

    ASSERT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(saveDocument(conn(), receipt, u, kOperator, 2).message, u"此单据已经审核了,不能修改!"_s);
    EXPECT_EQ(header(djbh, "sfsh").toString(), u"Y"_s);
    u.djbh = u"CJ404"_s;
    EXPECT_EQ(saveDocument(conn(), receipt, u, kOperator, 2).message, u"此单据已经删除了,不能修改!"_s);
}

TEST_F(Family, AFailureAtAnyStatementOfSaveOrAuditLeavesNothingBehind) {
    const DocumentDraft d = draft({line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)}, 3);
    int failures = 0, sent = 0;
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        const int first = conn().statementCount();
        const SaveResult r = saveDocument(conn(), receipt, d, kOperator, kAmountDecimals);
        sent = conn().statementCount() - first;
        conn().failStatement(0);
        if (r.ok()) break;
        ++failures;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb"_s), 0) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb"_s), 0) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"_s), 0) << "statement " << n;
        ASSERT_LT(n, 100);
    }
    // Every statement the save sends before its commit was made to fail once,
    // and each failure failed it. PostgreSQL draws the number and writes the
    // header and the lines in one statement, which reads the server's time
    // itself; SQLite takes them step by step.
    EXPECT_EQ(failures, sent);
    EXPECT_GE(failures, ld::test::fewestSaveStatements());
    const QString djbh = conn().scalar(u"SELECT djbh FROM sp_cgjhb"_s).toString();
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        const Outcome o = auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals);
        conn().failStatement(0);
        if (o.ok()) break;
        EXPECT_FALSE(o.message.isEmpty());
        EXPECT_EQ(header(djbh, "sfsh").toString(), u"N"_s) << "statement " << n;
        EXPECT_DOUBLE_EQ(stock(u"A"_s), 0) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), 0) << "statement " << n;
        ASSERT_LT(n, 200);
    }
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 1);
}

// A commit the database refuses (a deferred check: a constraint trigger on
// PostgreSQL, a deferred foreign key on SQLite, made to fail on any row
// written to the table) fails the save of a document, its audit and the save
// of a payment as a refused statement does: the operator is told, and
// nothing is stored or reported as saved.
TEST_F(Family, ACommitTheDatabaseRefusesStoresNothingAndIsNeverReportedAsDone) {
    const bool sqlite = conn().dialect().isSqlite();
    if (sqlite) {
        conn().execute(u"PRAGMA foreign_keys = ON"_s);
        conn().execute(u"CREATE TABLE ld_commit_parent (k TEXT PRIMARY KEY)"_s);
        conn().execute(
            u"CREATE TABLE ld_commit_child (k TEXT REFERENCES ld_commit_parent (k) DEFERRABLE INITIALLY DEFERRED)"_s);
    } else {
        conn().execute(u"CREATE FUNCTION ld_refuse_commit() RETURNS trigger LANGUAGE plpgsql AS "
                       "'BEGIN RAISE EXCEPTION ''refused at commit''; END'"_s);
    }
    // Every commit that wrote a row of `table` by `event` (INSERT, UPDATE) fails from now on.
    const auto refuseCommits = [&](const QString& table, const QString& event) {
        if (sqlite)
            conn().execute(u"CREATE TRIGGER ld_refuse_"_s + table + u" AFTER "_s + event + u" ON "_s + table +
                           u" BEGIN INSERT INTO ld_commit_child VALUES ('none'); END"_s);
        else
            conn().execute(u"CREATE CONSTRAINT TRIGGER ld_refuse AFTER "_s + event + u" ON "_s + table +
                           u" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ld_refuse_commit()"_s);
    };
    const auto acceptCommits = [&](const QString& table) {
        conn().execute(sqlite ? u"DROP TRIGGER ld_refuse_"_s + table : u"DROP TRIGGER ld_refuse ON "_s + table);
    };

    refuseCommits(u"sp_cgjhb"_s, u"INSERT"_s);
    const SaveResult refused = saveDocument(conn(), receipt, draft({line(u"A"_s, 2, 3)}, 1), kOperator, kAmountDecimals);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_TRUE(refused.djbh.isEmpty()) << "no number shown as saved";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"_s), 0);
    acceptCommits(u"sp_cgjhb"_s);

    const QString djbh = save(draft({line(u"A"_s, 2, 3)}, 1));
    refuseCommits(u"sp_cgjhb"_s, u"UPDATE"_s);
    const Outcome audit = auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals);
    EXPECT_EQ(audit.message, u"审核数据时出现错误,可能是数据库连接中断引起的!"_s);
    EXPECT_EQ(header(djbh, "sfsh").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), 0);
    acceptCommits(u"sp_cgjhb"_s);

    const DocumentKind payment = moneyDocumentKind(ld::database::paymentSide());
    DocumentDraft advance;
    advance.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"lx"_s, u"预付款"_s}, {u"ze"_s, 50.0}};
    refuseCommits(u"sp_fkdb"_s, u"INSERT"_s);
    const SaveResult paid = saveDocument(conn(), payment, advance, kOperator, kAmountDecimals);
    EXPECT_FALSE(paid.ok());
    EXPECT_FALSE(paid.message.isEmpty());
    EXPECT_TRUE(paid.djbh.isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    acceptCommits(u"sp_fkdb"_s);
    const SaveResult saved = saveDocument(conn(), payment, advance, kOperator, kAmountDecimals);
    EXPECT_TRUE(saved.ok()) << saved.message.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 1);
}

// A line the database refuses is named although the lines go several to a
// statement, by the code of that line and not of the statement's first; a
// refused line added to a saved document is a fault of saving its lines.
TEST_F(Family, ASaveNamesTheLineTheDatabaseRefuses) {
    if (conn().dialect().isSqlite()) {
        conn().execute(u"CREATE TRIGGER refuse_b BEFORE INSERT ON sp_cgjhjlb WHEN NEW.spbh = 'B' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    } else {
        conn().execute(u"CREATE FUNCTION refuse_b() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF NEW.spbh = 'B' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"_s);
        conn().execute(u"CREATE TRIGGER refuse_b BEFORE INSERT ON sp_cgjhjlb FOR EACH ROW EXECUTE FUNCTION refuse_b()"_s);
    }
    const SaveResult added =
        saveDocument(conn(), receipt, draft({line(u"A"_s, 1, 1), line(u"B"_s, 2, 1), line(u"A"_s, 3, 1)}), kOperator,
                     kAmountDecimals);
    EXPECT_EQ(added.message, u"保存商品编号B时出现错误!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"_s), 0);

    const QString djbh = save(draft({line(u"A"_s, 1, 1)}));
    EXPECT_EQ(djbh.right(4), u"0001"_s) << "the refused save gave its number back";
    DocumentDraft u = draft({line(u"B"_s, 2, 1)});
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = djbh;
    EXPECT_EQ(saveDocument(conn(), receipt, u, kOperator, kAmountDecimals).message, u"保存明细时出现错误!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ? AND spbh = 'A'"_s, {djbh}), 1);
}

TEST_F(Family, SaveAndAuditSendAsManyStatementsForTwoHundredLinesAsForTwo) {
    for (int i = 0; i < 200; ++i)
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES (?, '件', '个')"_s, {u"G"_s + QString::number(i)});
    const auto statements = [&](int lines) {
        std::vector<QVariantMap> ls;
        for (int i = 0; i < lines; ++i) ls.push_back(line(u"G"_s + QString::number(i), 1, 2));
        const int before = conn().statementCount();
        const QString djbh = save(draft(ls));
        EXPECT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
        EXPECT_DOUBLE_EQ(stock(u"G"_s + QString::number(lines - 1)), 1);
        return conn().statementCount() - before;
    };
    const int two = statements(2);
    EXPECT_EQ(statements(200), two);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), 202);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb"_s), 202);
}

// The server plans each statement text once per connection: a save and an
// audit send the same texts, in the same order, whatever number of lines the
// document holds. Kinds whose audits differ: goods in, goods out with the
// line's cost written back, two line sets in two warehouses.
struct TextsCase {
    const char* name;
    const DocumentKind& (*kind)();
};

// Documents of any number of lines, their goods G0 to G199 in stock in
// warehouses 01 and 02.
class SameTexts : public Family, public ::testing::WithParamInterface<TextsCase> {
protected:
    void SetUp() override {
        Family::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
        for (int i = 0; i < 200; ++i) {
            const QString spbh = u"G"_s + QString::number(i);
            conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES (?, '件', '个')"_s, {spbh});
            for (const char* ckbh : {"01", "02"})
                conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                               "VALUES (?, ?, 1000, 2, 0, 0, 0, 0)"_s,
                               {QString::fromLatin1(ckbh), spbh});
        }
    }

    // A document without lines, each warehouse role in a warehouse of its
    // own, with a list of lines for each of the kind's line sets.
    DocumentDraft emptyDraft(const DocumentKind& k) {
        const std::vector<WarehouseRole> roles = k.warehouses();
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"单位"_s},
                    {u"cxyje"_s, 0.0}};
        for (size_t r = 0; r < roles.size(); ++r) {
            d.header.insert(roles[r].codeColumn, r == 0 ? u"01"_s : u"02"_s);
            d.header.insert(roles[r].nameColumn, r == 0 ? u"总仓"_s : u"分仓"_s);
        }
        d.moreLines.resize(k.lineSets().size() - 1);
        return d;
    }

    static std::vector<LineDraft>& linesOf(DocumentDraft& d, size_t set) {
        return set == 0 ? d.lines : d.moreLines[set - 1];
    }
};

TEST_P(SameTexts, SaveAndAuditSendTheSameStatementTextsAtAnyNumberOfLines) {
    const DocumentKind& k = GetParam().kind();
    const size_t sets = k.lineSets().size();
    // The lines of a document of `lines` lines, shared out over the kind's line sets.
    const auto saved = [&](int lines) {
        DocumentDraft d = emptyDraft(k);
        for (int i = 0; i < lines; ++i) {
            const size_t set = size_t(i) % sets;
            linesOf(d, set).push_back(namedLine(k, line(u"G"_s + QString::number(i), 1, 2), set));
        }
        return d;
    };
    const auto sent = [&](int lines) {
        QString djbh;
        const ld::test::Sent out = ld::test::sentBy(conn(), [&] {
            const SaveResult r = saveDocument(conn(), k, saved(lines), kOperator, kAmountDecimals);
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
            const Outcome audited = auditDocument(conn(), k, r.djbh, kOperator, kAmountDecimals);
            EXPECT_TRUE(audited.ok()) << audited.message.toStdString();
            djbh = r.djbh;
        });
        int stored = 0;
        for (const LineSet& set : k.lineSets())
            stored += count(u"SELECT COUNT(*) FROM "_s + set.table + u" WHERE djbh = ?"_s, {djbh});
        EXPECT_EQ(stored, lines);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ?"_s, {djbh}), lines);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), lines);
        return out;
    };
    ld::test::expectSameTextsAtAnyCount(sent);
    // Each line's goods moved by its own quantity in its own set's
    // warehouse: G0 by each of the four documents, G19 by two, G199 by one.
    const auto moved = [&](const QString& spbh) { return stock(spbh) - 2000; };
    const auto signOf = [&](int set) {
        for (const MovementLeg& leg : k.movementLegs())
            if (leg.lineSet == set) return double(leg.sign);
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(moved(u"G0"_s), 4 * signOf(0));
    EXPECT_DOUBLE_EQ(moved(u"G19"_s), 2 * signOf(19 % int(sets)));
    EXPECT_DOUBLE_EQ(moved(u"G199"_s), signOf(199 % int(sets)));
    // The lines keep the order they were typed in.
    auto q = conn().exec(u"SELECT spbh FROM "_s + k.tables.lineTable + u" WHERE djbh = (SELECT MAX(djbh) FROM "_s +
                         k.tables.headerTable + u") ORDER BY id LIMIT 2"_s);
    for (const int i : {0, int(sets)}) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"spbh"_s), u"G"_s + QString::number(i));
    }
}

// A saved document's lines changed to `lines` lines and saved again, every
// kind of change growing with them: in each set as many lines deleted as
// kept, each kept line changed; in the first set every second line new.
TEST_P(SameTexts, AnUpdateSendsTheSameStatementTextsAtAnyNumberOfLines) {
    const DocumentKind& k = GetParam().kind();
    const std::vector<LineSet> sets = k.lineSets();
    const auto sent = [&](int lines) {
        std::vector<int> kept(sets.size(), 0), added(sets.size(), 0);
        for (int i = 0; i < lines; ++i) {
            const size_t set = size_t(i) % sets.size();
            const int at = i / int(sets.size());  // the line's place in its set
            ++(set == 0 && at % 2 == 1 ? added : kept)[set];
        }
        // First saved: each line to keep followed by one to delete.
        DocumentDraft first = emptyDraft(k);
        for (size_t set = 0; set < sets.size(); ++set)
            for (int i = 0; i < 2 * kept[set]; ++i)
                linesOf(first, set).push_back(namedLine(k, line(u"G"_s + QString::number(i / 2), 1, 2), set));
        const SaveResult saved = saveDocument(conn(), k, first, kOperator, kAmountDecimals);
        EXPECT_TRUE(saved.ok()) << saved.message.toStdString();
        DocumentDraft update = emptyDraft(k);
        update.mode = DocumentDraft::Mode::Update;
        update.djbh = saved.djbh;
        std::vector<std::vector<qint64>> ids(sets.size());
        for (size_t set = 0; set < sets.size(); ++set) {
            auto q = conn().exec(u"SELECT id FROM "_s + sets[set].table + u" WHERE djbh = ? ORDER BY id"_s, {saved.djbh});
            while (q.next()) ids[set].push_back(q.value(0).toLongLong());
            EXPECT_EQ(ids[set].size(), size_t(2 * kept[set]));
            for (int i = 0; i < kept[set] + added[set]; ++i) {
                const bool isNew = set == 0 && i % 2 == 1;
                const qint64 id = isNew ? 0 : ids[set][size_t(2 * (set == 0 ? i - i / 2 : i))];
                linesOf(update, set).push_back(namedLine(k, line(u"G"_s + QString::number(i), isNew ? 3 : 2, 2), set, id));
            }
        }
        const ld::test::Sent out = ld::test::sentBy(conn(), [&] {
            const SaveResult r = saveDocument(conn(), k, update, kOperator, kAmountDecimals);
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
        });
        // Each set holds its kept lines, changed, under their ids, and its new lines.
        for (size_t set = 0; set < sets.size(); ++set) {
            const QString& t = sets[set].table;
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + t + u" WHERE djbh = ?"_s, {saved.djbh}),
                      kept[set] + added[set]);
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + t + u" WHERE djbh = ? AND sl = 2 AND id <= ?"_s,
                            {saved.djbh, ids[set].back()}),
                      kept[set]);
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + t + u" WHERE djbh = ? AND sl = 3 AND id > ?"_s,
                            {saved.djbh, ids[set].back()}),
                      added[set]);
        }
        return out;
    };
    ld::test::expectSameTextsAtAnyCount(sent);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SameTexts,
                         ::testing::Values(TextsCase{"receipt", &ld::purchase::purchaseReceiptKind},
                                           TextsCase{"delivery", &ld::sales::salesDeliveryKind},
                                           TextsCase{"other_out", &ld::stock::otherStockOutKind},
                                           TextsCase{"assembly", &ld::stock::assemblyKind}),
                         [](const auto& i) { return std::string(i.param.name); });

struct PaymentCase {
    const char* name;
    double dj;           // one line of quantity 1
    double paid;
    const char* setting; // sp_kdszb row "bt/sz", "" for none
    bool document;
    bool documentAudited;
    double yje;
    const char* sfcw;
};

class Payment : public Family, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Payment, AuditCreatesTheAutomaticPaymentDocumentAndUnauditRemovesIt) {
    const PaymentCase& p = GetParam();
    const QString setting = QString::fromLatin1(p.setting);
    if (!setting.isEmpty()) {
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_cw', '', ?, ?, '')"_s,
                       {setting.section(u'/', 0, 0), setting.section(u'/', 1, 1)});
    }
    const QString djbh = save(draft({line(u"B"_s, 1, p.dj)}, p.paid));
    ASSERT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
    const QString cwdh = header(djbh, "cwdh").toString();
    EXPECT_EQ(!cwdh.isEmpty(), p.document);
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), p.yje);
    EXPECT_EQ(header(djbh, "sfcw").toString(), QString::fromLatin1(p.sfcw));
    if (p.document) {
        auto q = conn().exec(u"SELECT sfsh, lx, djlx, yddh, ze, wldwmc FROM sp_fkdb WHERE djbh = ?"_s, {cwdh});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"sfsh"_s), p.documentAudited ? u"Y"_s : u"N"_s);
        EXPECT_EQ(q.text(u"lx"_s), u"应付款"_s);
        EXPECT_EQ(q.text(u"djlx"_s), u"自动生成"_s);
        EXPECT_EQ(q.text(u"yddh"_s), djbh);
        EXPECT_DOUBLE_EQ(q.number(u"ze"_s), p.paid);
        EXPECT_TRUE(cwdh.startsWith(u"YF"_s));
        auto l = conn().exec(u"SELECT dh, ze, yje, wje, bckje, hsje FROM sp_fkdjlb WHERE djbh = ?"_s, {cwdh});
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.text(u"dh"_s), djbh);
        EXPECT_DOUBLE_EQ(l.number(u"hsje"_s), p.dj - p.paid);
    }
    ASSERT_TRUE(unauditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(header(djbh, "cwdh").toString(), p.document ? QString() : cwdh);
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Payment,
    ::testing::Values(PaymentCase{"paid_in_full", 100, 100, "", true, true, 100, "Y"},
                      PaymentCase{"paid_in_part", 100, 60, "", true, true, 60, "N"},
                      PaymentCase{"negative_total_paid_back", -50, -50, "", true, true, -50, "Y"},
                      PaymentCase{"nothing_paid", 100, 0, "", false, false, 0, "N"},
                      PaymentCase{"unaudited_document", 100, 100, "Y/2", true, false, 0, "N"},
                      PaymentCase{"feature_off", 100, 100, "N/1", false, false, 0, "N"}),
    [](const auto& i) { return std::string(i.param.name); });

// The payment an audit writes audited is audited as the payment list audits
// one: a receipt and a purchase return (whose payment carries the amounts
// negated) end with the same settled amount, flag and payment whether the
// payment was written audited or written unaudited and audited in its list
// afterwards; and un-audit takes what it booked back through the same rule.
struct AutomaticCase {
    const char* name;
    const DocumentKind& (*kind)();
    double dj;
    double paid;
    double paymentTotal;  // the payment's `ze`
    const char* sfcw;
};

class AutomaticPayment : public Family, public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(AutomaticPayment, IsAuditedAsThePaymentListAuditsOne) {
    const AutomaticCase& p = GetParam();
    const DocumentKind& k = p.kind();
    const auto run = [&](bool writtenAudited) {
        conn().execute(u"DELETE FROM sp_kdszb WHERE gjz = ?"_s, {k.finance.money->settingsKey});
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES (?, '', 'Y', ?, '')"_s,
                       {k.finance.money->settingsKey, writtenAudited ? u"1"_s : u"2"_s});
        const SaveResult saved = saveDocument(conn(), k, draft({line(u"B"_s, 1, p.dj)}, p.paid), kOperator,
                                              kAmountDecimals);
        EXPECT_TRUE(saved.ok()) << saved.message.toStdString();
        EXPECT_TRUE(auditDocument(conn(), k, saved.djbh, kOperator, kAmountDecimals).ok());
        const QString cwdh = header(saved.djbh, "cwdh").toString();
        EXPECT_EQ(header(saved.djbh, "cwdhsh").toString(), writtenAudited ? u"Y"_s : u"N"_s);
        if (!writtenAudited) {
            EXPECT_DOUBLE_EQ(header(saved.djbh, "yje").toDouble(), 0) << "nothing booked before the payment's audit";
            const Outcome audited =
                auditDocument(conn(), moneyDocumentKind(ld::database::paymentSide()), cwdh, kOperator, kAmountDecimals);
            EXPECT_TRUE(audited.ok()) << audited.message.toStdString();
        }
        auto q = conn().exec(u"SELECT sfsh, shrxm, ze FROM sp_fkdb WHERE djbh = ?"_s, {cwdh});
        EXPECT_TRUE(q.next());
        return QStringList{QString::number(header(saved.djbh, "yje").toDouble()), header(saved.djbh, "sfcw").toString(),
                           q.text(u"sfsh"_s), q.text(u"shrxm"_s), QString::number(q.number(u"ze"_s)), saved.djbh};
    };
    const QStringList written = run(true);
    const QStringList listed = run(false);
    const QStringList expected{QString::number(p.paid), QString::fromLatin1(p.sfcw), u"Y"_s, kOperator.name,
                               QString::number(p.paymentTotal)};
    EXPECT_EQ(written.mid(0, 5), expected);
    EXPECT_EQ(listed.mid(0, 5), expected);

    const QString djbh = written.back();
    const QString cwdh = header(djbh, "cwdh").toString();
    ASSERT_TRUE(unauditDocument(conn(), k, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), 0);
    EXPECT_EQ(header(djbh, "sfcw").toString(), u"N"_s);
    EXPECT_EQ(header(djbh, "cwdh").toString(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {cwdh}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb WHERE djbh = ?"_s, {cwdh}), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AutomaticPayment,
    ::testing::Values(AutomaticCase{"receipt_paid_in_full", &ld::purchase::purchaseReceiptKind, 100, 100, 100, "Y"},
                      AutomaticCase{"receipt_paid_in_part", &ld::purchase::purchaseReceiptKind, 100, 60, 60, "N"},
                      AutomaticCase{"return_refunded_in_full", &ld::purchase::purchaseReturnKind, 80, 80, -80, "Y"},
                      AutomaticCase{"return_refunded_in_part", &ld::purchase::purchaseReturnKind, 80, 30, -30, "N"}),
    [](const auto& i) { return std::string(i.param.name); });

// An unaudited payment audited meanwhile in the payment list, in the same
// second as the receipt's audit, books money against the receipt: it holds
// the receipt until it is un-audited there, and is never taken for one the
// audit wrote audited.
TEST_F(Family, AnUnauditedPaymentAuditedMeanwhileStaysAndHoldsItsReceipt) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_cw', '', 'Y', '2', '')"_s);
    const QString djbh = save(draft({line(u"B"_s, 1, 100)}, 40));
    ASSERT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(header(djbh, "cwdhsh").toString(), u"N"_s);
    conn().execute(u"UPDATE sp_fkdb SET sfsh = 'Y', shrbh = ?, shrxm = ?, shrq = ?"_s,
                   {kOperator.code, kOperator.name, header(djbh, "shrq")});
    EXPECT_FALSE(storedMoneyDocument(conn(), receipt, djbh).createdAudited);
    const QString held = u"此单据已经在付款单中冲了款,请先到付款单管理中反审该单据再操作!"_s;
    EXPECT_EQ(voidDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).message, held);
    EXPECT_EQ(unauditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).message, held);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb WHERE sfsh = 'Y'"_s), 1);
    EXPECT_EQ(header(djbh, "sfzf").toString(), u"N"_s);
    EXPECT_FALSE(header(djbh, "cwdh").toString().isEmpty());
    // Voided in the payment list, it books nothing and holds nothing; it stays as the record of the void.
    conn().execute(u"UPDATE sp_fkdb SET sfzf = 'Y'"_s);
    ASSERT_TRUE(voidDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 1);
    EXPECT_EQ(header(djbh, "cwdh").toString(), QString());
    EXPECT_EQ(header(djbh, "sfzf").toString(), u"Y"_s);
    EXPECT_EQ(header(djbh, "zfrxm").toString(), u"系统管理员"_s);
}

TEST_F(Family, StateMachineAndDelete) {
    const QString djbh = save(draft({line(u"A"_s, 2, 1)}));
    const QString refused = u"执行语句时出现错误,无返回值!"_s;
    EXPECT_EQ(unauditDocument(conn(), receipt, djbh, kOperator, 2).message, refused);
    EXPECT_EQ(voidDocument(conn(), receipt, djbh, kOperator, 2).message, refused);
    ASSERT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, 2).ok());
    EXPECT_EQ(auditDocument(conn(), receipt, djbh, kOperator, 2).message, refused);
    EXPECT_EQ(deleteDocument(conn(), receipt, djbh).message, u"审核过的单据不能删除!"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 2);
    ASSERT_TRUE(unauditDocument(conn(), receipt, djbh, kOperator, 2).ok());
    EXPECT_EQ(header(djbh, "shrxm").toString(), QString());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 0);
    ASSERT_TRUE(deleteDocument(conn(), receipt, djbh).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb"_s), 0);
    EXPECT_EQ(deleteDocument(conn(), receipt, djbh).message, u"没有要删除的数据!"_s);
}

// A second kind made from a descriptor alone: goods leave stock on audit.
TEST_F(Family, ASecondKindIsADescriptor) {
    const auto& d = conn().dialect();
    conn().execute(u"CREATE TABLE t_ckdb ("_s + d.identityColumn(u"id"_s) +
                   u", djbh TEXT, kdrq TEXT, czrq TEXT, ckbh TEXT, ckmc TEXT, bz TEXT, ze "_s + d.floatType() +
                   u", czybh TEXT, czyxm TEXT, sfsh TEXT, shrbh TEXT, shrxm TEXT, shrq TEXT, sfzf TEXT, zfrbh TEXT, "
                   "zfrxm TEXT, zfrq TEXT)"_s);
    conn().execute(u"CREATE TABLE t_ckdjlb ("_s + d.identityColumn(u"id"_s) +
                   u", djbh TEXT, spbh TEXT, spdwmc TEXT, sl "_s + d.floatType() + u", je "_s + d.floatType() + u")"_s);
    if (!d.isSqlite()) {
        conn().execute(u"ALTER TABLE t_ckdb ALTER COLUMN kdrq TYPE TIMESTAMP USING NULL, "
                       "ALTER COLUMN czrq TYPE TIMESTAMP USING NULL, ALTER COLUMN shrq TYPE TIMESTAMP USING NULL, "
                       "ALTER COLUMN zfrq TYPE TIMESTAMP USING NULL"_s);
    }
    const DocumentKind issue{
        .identity = {.code = u"tckd"_s,
                     .noun = u"测试出库"_s,
                     .prefix = u"TK"_s,
                     .sequenceName = u"测试出库"_s},
        .tables = {.headerTable = u"t_ckdb"_s,
                   .lineTable = u"t_ckdjlb"_s,
                   .headerColumns = {u"kdrq"_s, u"ckbh"_s, u"ckmc"_s, u"bz"_s},
                   .lineColumns = {u"spbh"_s, u"spdwmc"_s, u"sl"_s, u"je"_s}},
        .stock = {.stockSign = -1},
    };
    // Its stock routine is registered from the descriptor on first use.
    EXPECT_FALSE(ld::database::hasProcedure(u"tckd_sh"_s));
    DocumentDraft dd;
    dd.header = {{u"kdrq"_s, QDate(2026, 5, 2)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    dd.lines = {ld::family::namedLine(issue, {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"箱"_s}, {u"sl"_s, 1.0}, {u"je"_s, 0.0}})};
    const SaveResult r = saveDocument(conn(), issue, dd, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(r.djbh.startsWith(u"TK"_s));
    ASSERT_TRUE(auditDocument(conn(), issue, r.djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), -10);
    EXPECT_EQ(deleteDocument(conn(), issue, r.djbh).message, u"审核过的单据不能删除!"_s);
    ASSERT_TRUE(unauditDocument(conn(), issue, r.djbh, kOperator, 2).ok());
    ASSERT_TRUE(deleteDocument(conn(), issue, r.djbh).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 0);
}

// Several PCs at once: saves, audits, un-audits and voids of receipts,
// deliveries, other stock-in and other stock-out in random order over the
// same goods and warehouses. Afterwards stock equals what the audited,
// unvoided documents brought in less what they took out, nothing ran twice,
// and exactly the audited, unvoided delivery lines carry their cost.
TEST_F(Family, ConcurrentOperatorsKeepStockExact) {
    const bool pg = isPostgres();
    const std::vector<const DocumentKind*> kinds{&receipt, &ld::sales::salesDeliveryKind(),
                                                 &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind()};
    std::vector<ld::test::ConcurrentKind> run;
    for (const DocumentKind* k : kinds) run.push_back({k});
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, pg ? 60 : 40, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
    // The check sees one stock row off by one piece.
    conn().execute(u"UPDATE sp_spkcb SET kcsl = kcsl + 1 WHERE id = (SELECT MIN(id) FROM sp_spkcb)"_s);
    EXPECT_EQ(ld::test::stockOffItsDocuments(conn(), kinds), 1);
    // Exactly the audited, unvoided delivery lines carry their cost.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_xschjlb l JOIN sp_xschb h ON h.djbh = l.djbh WHERE "
                    "(h.sfsh = 'Y' AND h.sfzf = 'N') <> (l.cbj IS NOT NULL)"_s), 0);
}

// Every registered kind holds each of its warehouse roles to the warehouse
// list in its save and its audit, whoever calls them: a code the list lacks
// is refused naming it and its box, with nothing written; one that differs
// from the list's only in letter case or spaces is stored as the list spells
// it, with the list's name; and a warehouse deleted after the save is
// refused by the audit, which leaves the document unaudited.
TEST_F(Family, EveryKindHoldsEachWarehouseRoleToTheList) {
    const QStringList listed{u"WA"_s, u"WB"_s};
    const QStringList names{u"甲仓"_s, u"乙仓"_s};
    for (int i = 0; i < listed.size(); ++i)
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s, {listed[i], names[i]});
    int roles = 0;
    for (const DocumentKind* k : registeredDocumentKinds()) {
        const std::vector<WarehouseRole> wr = k->warehouses();
        ASSERT_LE(wr.size(), size_t(listed.size())) << k->identity.code.toStdString();
        // A draft of the kind with role `role` given `code` and every other role its own listed warehouse.
        const auto draftWith = [&](size_t role, const QString& code) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"cxyje"_s, 0.0}};
            for (size_t r = 0; r < wr.size(); ++r) {
                d.header.insert(wr[r].codeColumn, r == role ? code : listed[int(r)]);
                d.header.insert(wr[r].nameColumn, u"某仓"_s);
            }
            const std::vector<LineSet> sets = k->lineSets();
            d.moreLines.resize(sets.size() - 1);
            for (size_t set = 0; set < sets.size(); ++set)
                (set == 0 ? d.lines : d.moreLines[set - 1]).push_back(ld::family::namedLine(*k, line(u"A"_s, 1, 1), set));
            return d;
        };
        const auto headers = [&] { return count(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable); };
        for (size_t role = 0; role < wr.size(); ++role) {
            ++roles;
            const WarehouseRole& r = wr[role];
            SCOPED_TRACE(k->identity.code.toStdString() + " " + r.codeColumn.toStdString());
            ASSERT_FALSE(r.label.isEmpty());
            const int before = headers();
            EXPECT_EQ(saveDocument(conn(), *k, draftWith(role, u"W9"_s), kOperator, kAmountDecimals).message,
                      r.label + u"W9不存在!"_s);
            EXPECT_EQ(headers(), before) << "nothing written";

            const QString code = listed[int(role)];
            const SaveResult saved =
                saveDocument(conn(), *k, draftWith(role, u" "_s + code.toLower() + u" "_s), kOperator, kAmountDecimals);
            ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
            auto h = conn().exec(u"SELECT "_s + r.codeColumn + u", "_s + r.nameColumn + u" FROM "_s +
                                     k->tables.headerTable + u" WHERE djbh = ?"_s,
                                 {saved.djbh});
            ASSERT_TRUE(h.next());
            EXPECT_EQ(h.text(r.codeColumn), code);
            EXPECT_EQ(h.text(r.nameColumn), names[int(role)]);

            conn().execute(u"DELETE FROM sp_ckb WHERE ckbh = ?"_s, {code});
            EXPECT_EQ(auditDocument(conn(), *k, saved.djbh, kOperator, kAmountDecimals).message,
                      r.label + code + u"不存在!"_s);
            EXPECT_EQ(conn()
                          .scalar(u"SELECT sfsh FROM "_s + k->tables.headerTable + u" WHERE djbh = ?"_s,
                                  {saved.djbh})
                          .toString(),
                      u"N"_s);
            conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s, {code, names[int(role)]});
        }
    }
    EXPECT_GE(roles, 22) << "every kind with warehouses, both of the two-warehouse kinds";
}

// Bad numbers never reach the tables: each is refused with a message naming
// the line and the column, or stored cleanly; audit and un-audit of what was
// stored leave the stock where it stood.
struct BadNumberCase {
    const char* name;
    const char* column;  // a line column, or "h:" + a header column
    QVariant value;
    const char* message;  // empty: stored cleanly
};

class BadNumbers : public Family, public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(BadNumbers, AreRefusedBySaveOrStoredCleanly) {
    const BadNumberCase& b = GetParam();
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                   "VALUES ('01', 'A', 5, 2, 0, 0, 0, 0)"_s);
    DocumentDraft d = draft({line(u"A"_s, 2, 3)});
    const QString column = QString::fromLatin1(b.column);
    if (column.startsWith(u"h:"_s)) {
        d.header.insert(column.mid(2), b.value);
    } else {
        const int at = ld::family::lineColumnAt(receipt, column);
        ASSERT_GE(at, 0) << b.column;
        d.lines[0].values[at] = b.value;
    }
    const SaveResult r = saveDocument(conn(), receipt, d, kOperator, kAmountDecimals);
    if (*b.message) {
        EXPECT_EQ(r.message, QString::fromUtf8(b.message));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb"_s), 0);
        return;
    }
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    ASSERT_TRUE(auditDocument(conn(), receipt, r.djbh, kOperator, kAmountDecimals).ok());
    ASSERT_TRUE(unauditDocument(conn(), receipt, r.djbh, kOperator, kAmountDecimals).ok());
    const QVariant kcsl = conn().scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A'"_s);
    ASSERT_FALSE(kcsl.isNull());
    EXPECT_EQ(kcsl.toDouble(), 5.0);
    EXPECT_TRUE(std::isfinite(conn().scalar(u"SELECT kcdj FROM sp_spkcb WHERE spbh = 'A'"_s).toDouble()));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Rows, BadNumbers,
    ::testing::Values(
        BadNumberCase{"quantity_nan", "sl", kNaN, "商品编号A的数量不是有效的数值,不能保存!"},
        BadNumberCase{"quantity_infinity", "sl", kInf, "商品编号A的数量不是有效的数值,不能保存!"},
        BadNumberCase{"quantity_minus_infinity", "sl", -kInf, "商品编号A的数量不是有效的数值,不能保存!"},
        BadNumberCase{"quantity_huge", "sl", 1e300, "商品编号A的数量超出了允许的范围,不能保存!"},
        BadNumberCase{"quantity_minus_zero", "sl", -0.0, ""},
        BadNumberCase{"quantity_exponent_text", "sl", u"1e5"_s, "商品编号A的数量不是有效的数值,不能保存!"},
        BadNumberCase{"quantity_comma_text", "sl", u"1,5"_s, "商品编号A的数量不是有效的数值,不能保存!"},
        BadNumberCase{"quantity_empty_text", "sl", u""_s, ""},
        BadNumberCase{"price_nan", "dj", kNaN, "商品编号A的单价不是有效的数值,不能保存!"},
        BadNumberCase{"amount_infinity", "je", kInf, "商品编号A的金额不是有效的数值,不能保存!"},
        BadNumberCase{"amount_huge", "je", 1e300, "商品编号A的金额超出了允许的范围,不能保存!"},
        BadNumberCase{"amount_minus_zero", "je", -0.0, ""},
        BadNumberCase{"discount_above_one", "zk", 1.5, "商品编号A的折扣超出了允许的范围,不能保存!"},
        BadNumberCase{"paid_nan", "h:cxyje", kNaN, "付款金额不是有效的数值,不能保存!"},
        BadNumberCase{"paid_huge", "h:cxyje", -1e300, "付款金额超出了允许的范围,不能保存!"},
        BadNumberCase{"tax_infinity", "h:hsl", kInf, "税率(%)不是有效的数值,不能保存!"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Family, SaveRoundsAmountsAndNeverStoresMinusZero) {
    QVariantMap l = line(u"A"_s, -0.0, 3);
    l.insert(u"je"_s, 12.345);
    const QString djbh = save(draft({l}, 0.004));
    auto q = conn().exec(u"SELECT sl, je FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh});
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(std::signbit(q.number(u"sl"_s)));
    EXPECT_DOUBLE_EQ(q.number(u"je"_s), 12.35);
    EXPECT_DOUBLE_EQ(header(djbh, "ze").toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(header(djbh, "cxyje").toDouble(), 0);
}

// The stock routines refuse what no save would write, whoever wrote it.
TEST_F(Family, TheAuditRefusesAStoredQuantityThatWouldDamageStock) {
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                   "VALUES ('01', 'A', 5, 2, 0, 0, 0, 0)"_s);
    const QString djbh = save(draft({line(u"A"_s, 2, 3)}));
    conn().execute(u"UPDATE sp_cgjhjlb SET sl = 1e300 WHERE djbh = ?"_s, {djbh});
    const Outcome o = auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals);
    EXPECT_EQ(o.message, u"商品编号A的数量不是有效的数值,不能审核!"_s);
    EXPECT_EQ(header(djbh, "sfsh").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 5);
}

// Un-audit and void follow the money document as stored, whatever the
// setting says by then, and take back only what the audit added.
TEST_F(Family, UnauditFollowsTheStoredMoneyDocumentNotTodaysSetting) {
    const auto setMoney = [this](const QString& bt, const QString& sz) {
        conn().execute(u"DELETE FROM sp_kdszb WHERE gjz = 'cgjhgl_cw'"_s);
        if (!bt.isEmpty())
            conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_cw', '', ?, ?, '')"_s, {bt, sz});
    };
    // Made unaudited, un-audited under the default: yje was never raised, so it stays.
    setMoney(u"Y"_s, u"2"_s);
    const QString first = save(draft({line(u"B"_s, 1, 100)}, 50));
    ASSERT_TRUE(auditDocument(conn(), receipt, first, kOperator, kAmountDecimals).ok());
    const StoredMoneyDocument unaudited = storedMoneyDocument(conn(), receipt, first);
    EXPECT_TRUE(unaudited.exists);
    EXPECT_TRUE(unaudited.unaudited);
    EXPECT_FALSE(unaudited.createdAudited);
    setMoney({}, {});
    ASSERT_TRUE(unauditDocument(conn(), receipt, first, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(header(first, "yje").toDouble(), 0);
    EXPECT_EQ(header(first, "cwdh").toString(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);

    // Made audited, voided while the feature is off: the document goes and yje comes back.
    const QString second = save(draft({line(u"B"_s, 1, 100)}, 50));
    ASSERT_TRUE(auditDocument(conn(), receipt, second, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(header(second, "yje").toDouble(), 50);
    const StoredMoneyDocument audited = storedMoneyDocument(conn(), receipt, second);
    EXPECT_TRUE(audited.createdAudited);
    setMoney(u"N"_s, u""_s);
    ASSERT_TRUE(voidDocument(conn(), receipt, second, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(header(second, "yje").toDouble(), 0);
    EXPECT_EQ(header(second, "sfcw").toString(), u"N"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb"_s), 0);
}

TEST_F(Family, TheMoneyQuestionNamesTheStoredDocumentAndTheOperation) {
    StoredMoneyDocument m{.number = u"YF2603010001"_s, .exists = true, .createdAudited = true};
    EXPECT_EQ(moneyDocumentQuestion(receipt, m, false),
              u"由于此单据自动生成了已审核的付款单YF2603010001,反审将会自动删除掉此付款单,真的要反审吗?"_s);
    EXPECT_EQ(moneyDocumentQuestion(receipt, m, true),
              u"由于此单据自动生成了已审核的付款单YF2603010001,作废将会自动删除掉此付款单,真的要作废吗?"_s);
    m.createdAudited = false;
    m.unaudited = true;
    EXPECT_EQ(moneyDocumentQuestion(receipt, m, false),
              u"由于此单据自动生成了未审核的付款单YF2603010001,如果此付款单未审核,反审将会自动删除掉此付款单,真的要反审吗?"_s);
    m.exists = false;
    EXPECT_EQ(moneyDocumentQuestion(receipt, m, false), QString());
}

// Another copy of the program in the middle of a write, on its own
// connection: on SQLite it holds the file's write lock, on PostgreSQL the
// receipts' header table. It holds from the constructor's return until
// `hold` has passed or it is let go, and then undoes what it held.
class HeldWrite {
public:
    HeldWrite(const ld::test::TestDatabase& db, std::chrono::milliseconds hold) {
        std::promise<QString> taken;
        std::future<QString> ready = taken.get_future();
        m_thread = std::thread([this, &db, hold, taken = std::move(taken)]() mutable {
            std::unique_ptr<ld::db::Connection> c;
            std::optional<ld::db::Transaction> tx;
            try {
                c = db.openAnother();
                tx.emplace(*c);
                if (const QString lock = c->dialect().lockTableSql(u"sp_cgjhb"_s); !lock.isEmpty()) c->execute(lock);
                taken.set_value({});
            } catch (const ld::db::DbError& e) {
                taken.set_value(e.message() + u" "_s + e.driverMessage());
                return;
            }
            std::unique_lock lock(m_mutex);
            m_letGo.wait_for(lock, hold, [this] { return m_released; });
        });
        const QString failure = ready.get();
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    ~HeldWrite() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_letGo.notify_all();
        m_thread.join();
    }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_released = false;
    std::thread m_thread;
};

enum class Step { Save, Audit, Void, Finish };

struct HeldWriteCase {
    const char* name;
    Step step;
    // false: the other copy goes on writing past every run of the step.
    bool letGoMeanwhile;
};

class WaitForAnotherCopy : public Family, public ::testing::WithParamInterface<HeldWriteCase> {};

// A save, an audit, a void and 完成 meeting another copy's write wait for it
// past the file's busy timeout (shortened here) and go through once it ends; when
// it outlasts every run they say the other PC is changing the same data, and
// nothing of them stays. A server waits for the lock as long as it is held.
TEST_P(WaitForAnotherCopy, WaitsThenGoesThroughOrSaysAnotherPcIsWriting) {
    using namespace std::chrono_literals;
    const HeldWriteCase& c = GetParam();
    if (isPostgres() && !c.letGoMeanwhile)
        GTEST_SKIP() << "the server waits for a held lock until it is let go";
    const DocumentDraft d = draft({line(u"A"_s, 2, 1)});
    QString djbh;
    if (c.step != Step::Save) {
        djbh = save(d);
        if (c.step == Step::Void || c.step == Step::Finish) {
            ASSERT_TRUE(auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals).ok());
        }
    }
    const auto snapshot = [&] {
        QStringList rows;
        for (const char* sql : {"SELECT djbh, sfsh, sfzf, sfone FROM sp_cgjhb ORDER BY djbh",
                                "SELECT djbh, spbh, sl FROM sp_cgjhjlb ORDER BY id",
                                "SELECT ckbh, spbh, kcsl FROM sp_spkcb ORDER BY ckbh, spbh",
                                "SELECT COUNT(*) FROM sp_spkclslsb", "SELECT lsh FROM sp_lsh ORDER BY lsh"})
            rows << ld::test::rowsAsText(conn(), QString::fromLatin1(sql));
        return rows;
    };
    const QStringList before = snapshot();
    constexpr auto kBusyTimeout = 300ms;
    std::optional<ld::db::LockWaitLimit> shortWait;
    if (!isPostgres()) shortWait.emplace(conn(), kBusyTimeout);
    Outcome o;
    QElapsedTimer clock;
    {
        HeldWrite other(database(), c.letGoMeanwhile ? 2 * kBusyTimeout + 150ms : 60s);
        clock.start();
        switch (c.step) {
        case Step::Save: {
            const SaveResult r = saveDocument(conn(), receipt, d, kOperator, kAmountDecimals);
            o = {r.ret, r.message};
            djbh = r.djbh;
            break;
        }
        case Step::Audit: o = auditDocument(conn(), receipt, djbh, kOperator, kAmountDecimals); break;
        case Step::Void: o = voidDocument(conn(), receipt, djbh, kOperator, kAmountDecimals); break;
        case Step::Finish: o = finishDocument(conn(), receipt, djbh); break;
        }
    }
    const qint64 waited = clock.elapsed();
    shortWait.reset();
    if (!c.letGoMeanwhile) {
        EXPECT_EQ(o.ret, 1);
        EXPECT_EQ(o.message, kConflictMessage);
        EXPECT_GE(waited, (kBusyRuns - 1) * kBusyTimeout.count()) << "every run waits its busy timeout";
        EXPECT_EQ(snapshot(), before);
        return;
    }
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_GE(waited, 2 * kBusyTimeout.count()) << "it waited for the other copy";
    switch (c.step) {
    case Step::Save: EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}), 1); break;
    case Step::Audit:
        EXPECT_EQ(header(djbh, "sfsh").toString(), u"Y"_s);
        EXPECT_DOUBLE_EQ(stock(u"A"_s), 2);
        break;
    case Step::Void: EXPECT_EQ(header(djbh, "sfzf").toString(), u"Y"_s); break;
    case Step::Finish: EXPECT_EQ(header(djbh, "sfone").toString(), u"Y"_s); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WaitForAnotherCopy,
    ::testing::Values(HeldWriteCase{"save_goes_through_once_it_ends", Step::Save, true},
                      HeldWriteCase{"audit_goes_through_once_it_ends", Step::Audit, true},
                      HeldWriteCase{"void_goes_through_once_it_ends", Step::Void, true},
                      HeldWriteCase{"finish_goes_through_once_it_ends", Step::Finish, true},
                      HeldWriteCase{"save_outlasted_is_a_conflict", Step::Save, false},
                      HeldWriteCase{"audit_outlasted_is_a_conflict", Step::Audit, false},
                      HeldWriteCase{"void_outlasted_is_a_conflict", Step::Void, false},
                      HeldWriteCase{"finish_outlasted_is_a_conflict", Step::Finish, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Two PCs audit and un-audit receipts drawing the same order lines in
// opposite line orders. Source lines are locked in one order, and a deadlock
// the server still reports is retried inside the operation, so no operator
// sees a failure and the executed quantities come out exact.
TEST_F(Family, ReceiptsDrawingTheSameOrderLinesNeverDeadlock) {
    const auto& d = conn().dialect();
    if (!conn().tables().contains(u"sp_cgddjlb"_s)) {
        conn().execute(u"CREATE TABLE sp_cgddjlb ("_s + d.identityColumn(u"id"_s) + u", djbh TEXT, spbh TEXT, sl "_s +
                       d.floatType() + u", jhsl "_s + d.floatType() + u")"_s);
    }
    constexpr int kLines = 12;
    std::vector<qint64> ids;
    for (int i = 0; i < kLines; ++i) {
        conn().execute(u"INSERT INTO sp_cgddjlb (djbh, spbh, sl, jhsl) VALUES ('CD1', ?, 100, 0)"_s,
                       {i % 2 ? u"A"_s : u"B"_s});
    }
    {
        auto q = conn().exec(u"SELECT id FROM sp_cgddjlb ORDER BY id"_s);
        while (q.next()) ids.push_back(q.value(0).toLongLong());
    }
    // Each receipt goes to its own warehouse, so only the order lines are shared.
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
    const auto drawing = [&](bool reversed, double quantity) {
        std::vector<QVariantMap> lines;
        for (int i = 0; i < kLines; ++i) {
            const int at = reversed ? kLines - 1 - i : i;
            QVariantMap l = line(at % 2 ? u"A"_s : u"B"_s, quantity, 1);
            l.insert(u"ydid"_s, ids[size_t(at)]);
            l.insert(u"yddh"_s, u"CD1"_s);
            lines.push_back(l);
        }
        DocumentDraft d = draft(lines);
        if (reversed) {
            d.header.insert(u"ckbh"_s, u"02"_s);
            d.header.insert(u"ckmc"_s, u"分仓"_s);
        }
        return save(d);
    };
    const QString forward = drawing(false, 1), backward = drawing(true, 2);
    std::atomic<int> failures{0};
    std::vector<QString> messages(2);
    std::vector<std::thread> pcs;
    for (int pc = 0; pc < 2; ++pc) {
        pcs.emplace_back([&, pc] {
            auto c = database().openAnother();
            const QString djbh = pc == 0 ? forward : backward;
            for (int round = 0; round < 50; ++round) {
                for (const bool auditing : {true, false}) {
                    const Outcome o = auditing ? auditDocument(*c, receipt, djbh, kOperator, kAmountDecimals)
                                               : unauditDocument(*c, receipt, djbh, kOperator, kAmountDecimals);
                    if (!o.ok()) {
                        ++failures;
                        messages[size_t(pc)] = o.message;
                    }
                }
            }
        });
    }
    for (auto& t : pcs) t.join();
    EXPECT_EQ(failures.load(), 0) << messages[0].toStdString() << " | " << messages[1].toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgddjlb WHERE jhsl <> 0"_s), 0);
    ASSERT_TRUE(auditDocument(conn(), receipt, forward, kOperator, kAmountDecimals).ok());
    ASSERT_TRUE(auditDocument(conn(), receipt, backward, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgddjlb WHERE jhsl <> 3"_s), 0);
    ASSERT_TRUE(voidDocument(conn(), receipt, backward, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgddjlb WHERE jhsl <> 1"_s), 0);
}

}  // namespace
