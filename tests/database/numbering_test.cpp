#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <optional>
#include <thread>

#include "database/numbering.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

class Numbering : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"CREATE TABLE t_docs (id INTEGER, djbh TEXT)"_s);
    }
    QString doc(const QDate& day, const QString& prefix = u"CJ"_s) {
        return nextDocumentNumber(conn(), prefix, u"采购进货"_s, u"t_docs"_s, day);
    }
    QString save(const QDate& day, const QString& prefix = u"CJ"_s) {
        const QString n = doc(day, prefix);
        conn().execute(u"INSERT INTO t_docs (djbh) VALUES (?)"_s, {n});
        return n;
    }
};

TEST_F(Numbering, DocumentSerialRunsWithinAMonthAndRestartsInTheNext) {
    EXPECT_EQ(save({2026, 3, 1}), u"CJ2603010001"_s);
    EXPECT_EQ(save({2026, 3, 15}), u"CJ2603150002"_s);
    EXPECT_EQ(save({2026, 4, 2}), u"CJ2604020001"_s);
    EXPECT_EQ(save({2027, 4, 2}), u"CJ2704020001"_s) << "same month of another year restarts too";
    EXPECT_EQ(save({2026, 3, 15}, u"XC"_s), u"XC2603150001"_s) << "each prefix has its own sequence";
    auto q = conn().exec(u"SELECT lsh, mc, zhdh FROM sp_lsh WHERE dh = 'CJ'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(u"lsh"_s), 1);
    EXPECT_EQ(q.text(u"mc"_s), u"采购进货"_s);
    EXPECT_EQ(q.text(u"zhdh"_s), u"CJ2704020001"_s);
}

TEST_F(Numbering, SkipsNumbersAlreadyTaken) {
    conn().execute(u"INSERT INTO t_docs (djbh) VALUES ('CJ2603010001'), ('CJ2603010002')"_s);
    EXPECT_EQ(doc({2026, 3, 1}), u"CJ2603010003"_s);
}

TEST_F(Numbering, CodesUsePrefixAndAtLeastTheGivenDigits) {
    NumberRequest r{.kind = NumberKind::Code, .digits = 2, .key = u"SPBH"_s, .prefix = u"SP"_s,
                    .name = u"商品编号"_s, .table = u"t_docs"_s, .field = u"djbh"_s};
    conn().execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES ('SPBH', 98, '商品编号', 'SP98')"_s);
    EXPECT_EQ(nextNumber(conn(), r), u"SP99"_s);
    EXPECT_EQ(nextNumber(conn(), r), u"SP100"_s);
    NumberRequest plain{.kind = NumberKind::Code, .digits = 5, .key = u"RYBH"_s, .name = u"人员编号"_s,
                        .table = u"t_docs"_s, .field = u"djbh"_s};
    EXPECT_EQ(nextNumber(conn(), plain), u"00001"_s) << "no prefix";
    conn().execute(u"INSERT INTO t_docs (djbh) VALUES ('00002')"_s);
    EXPECT_EQ(nextNumber(conn(), plain), u"00003"_s);
}

TEST_F(Numbering, FailureGivesEmptyTextAndUsesNoSerial) {
    NumberRequest bad{.key = u"CJ"_s, .prefix = u"CJ"_s, .table = u"t_docs; drop"_s, .field = u"djbh"_s};
    EXPECT_EQ(nextNumber(conn(), bad), QString());
    {
        ld::db::Transaction tx(conn());
        EXPECT_EQ(doc({2026, 3, 1}), u"CJ2603010001"_s);
        // the save fails afterwards: the caller's rollback returns the serial
    }
    EXPECT_EQ(doc({2026, 3, 1}), u"CJ2603010001"_s);
    int failures = 0;
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        const QString number = doc({2026, 3, 1});
        conn().failStatement(0);
        if (!number.isEmpty()) {
            EXPECT_EQ(number, u"CJ2603010002"_s) << "a failed draw at statement " << n - 1 << " used up a serial";
            break;
        }
        ++failures;
        EXPECT_EQ(conn().scalar(u"SELECT lsh FROM sp_lsh WHERE dh = 'CJ'"_s).toInt(), 1) << "statement " << n;
        ASSERT_LT(n, 20);
    }
    EXPECT_GE(failures, 1);
}

// Rows written with the number as it is drawn: the header and its lines
// carry it, a number already in the header table is skipped, rows beyond
// what one statement binds still get it, and a failure at any statement
// leaves neither rows nor a used serial behind.
TEST_F(Numbering, RowsWrittenWithTheNumberCarryItAndFailNothingBehind) {
    conn().execute(u"CREATE TABLE t_lines (id INTEGER, djbh TEXT, sl INTEGER)"_s);
    conn().execute(u"INSERT INTO t_docs (djbh) VALUES ('CJ2603010001')"_s);
    const NumberRequest r = documentNumberRequest(u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 3, 1});
    const int manyLines = ld::db::kMaxBoundValues;  // two values a line: more than one statement holds
    std::vector<QVariantList> lines;
    for (int i = 0; i < manyLines; ++i) lines.push_back({i});
    const std::vector<NumberedRows> writes{
        {.table = u"t_docs"_s, .numberColumn = u"djbh"_s, .columns = {u"id"_s}, .rows = {{7}}},
        {.table = u"t_lines"_s, .numberColumn = u"djbh"_s, .columns = {u"sl"_s}, .rows = lines}};
    const auto count = [&](const QString& sql) { return conn().scalar(sql).toInt(); };
    int failures = 0;
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        QString number;
        try {
            ld::db::Transaction tx(conn());
            number = insertNumbered(conn(), r, writes);
            tx.commit();
        } catch (const ld::db::DbError&) {
        }
        conn().failStatement(0);
        if (!number.isEmpty()) {
            EXPECT_EQ(number, u"CJ2603010002"_s);
            break;
        }
        ++failures;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM t_docs"_s), 1) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM t_lines"_s), 0) << "statement " << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"_s), 0) << "statement " << n;
        ASSERT_LT(n, 20);
    }
    EXPECT_GE(failures, 2) << "drawing and the rows past the first statement are separate statements";
    EXPECT_EQ(conn().scalar(u"SELECT id FROM t_docs WHERE djbh = 'CJ2603010002'"_s).toInt(), 7);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM t_lines WHERE djbh = 'CJ2603010002'"_s), manyLines);
    EXPECT_EQ(count(u"SELECT SUM(sl) FROM t_lines"_s), manyLines * (manyLines - 1) / 2);
    auto q = conn().exec(u"SELECT lsh, zhdh FROM sp_lsh WHERE dh = 'CJ'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(u"lsh"_s), 2);
    EXPECT_EQ(q.text(u"zhdh"_s), u"CJ2603010002"_s);

    const NumberRequest bad = documentNumberRequest(u"CJ"_s, u"采购进货"_s, u"t_docs; drop"_s, {2026, 3, 1});
    EXPECT_EQ(insertNumbered(conn(), bad, writes), QString());
    NumberedRows badColumn = writes[0];
    badColumn.columns = {u"id) VALUES (1); --"_s};
    EXPECT_EQ(insertNumbered(conn(), r, {badColumn}), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM t_docs"_s), 2);
}

// A save that is the numbering statement alone: a number already taken while
// the sequence has no row yet is skipped (the table's unique key refuses the
// first try, and the search from 1 follows), and the statement is committed
// as the server commits, waiting for the disk, before the save is reported.
TEST_F(Numbering, ASaveOfItsOwnSkipsTakenNumbersAndCommitsAsTheServerDoes) {
    conn().execute(u"CREATE UNIQUE INDEX ux_t_docs ON t_docs (djbh)"_s);
    conn().execute(u"INSERT INTO t_docs (id, djbh) VALUES (0, 'CJ2603010001')"_s);
    const NumberRequest r = documentNumberRequest(u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 3, 1});
    const std::vector<NumberedRows> writes{
        {.table = u"t_docs"_s, .numberColumn = u"djbh"_s, .columns = {u"id"_s}, .rows = {{1}}}};
    const bool pg = ld::test::testBackend() == ld::db::Backend::Postgres;
    if (pg) conn().execute(u"SET synchronous_commit = on"_s);  // the test server runs without it
    const int before = conn().statementCount();
    EXPECT_EQ(insertNumbered(conn(), r, writes), u"CJ2603010002"_s);
    // PostgreSQL: the refused statement and the searching one, nothing after the commit.
    if (pg) {
        EXPECT_EQ(conn().statementCount() - before, 2);
    }
    auto other = database().openAnother();
    EXPECT_EQ(other->scalar(u"SELECT id FROM t_docs WHERE djbh = 'CJ2603010002'"_s).toInt(), 1) << "committed";
    EXPECT_EQ(other->scalar(u"SELECT lsh FROM sp_lsh WHERE dh = 'CJ'"_s).toInt(), 2);
    if (!pg) return;
    EXPECT_EQ(conn().scalar(u"SHOW synchronous_commit"_s).toString(), u"on"_s);
    EXPECT_EQ(insertNumbered(conn(), r, writes), u"CJ2603010003"_s);
    EXPECT_EQ(conn().scalar(u"SHOW synchronous_commit"_s).toString(), u"on"_s);
}

// Three ways a save gets its number: drawn first and written by the next
// statement, drawn by the statement that writes the rows inside a caller's
// transaction, or by that statement alone as its own transaction.
struct ConcurrentCase {
    const char* name;
    bool drawnByTheWrite;
    bool alone = false;
};
class ManyConnections : public Numbering, public ::testing::WithParamInterface<ConcurrentCase> {};

TEST_P(ManyConnections, NeverShareANumberAndLeaveNoGap) {
    const int workers = 8, each = ld::test::testBackend() == ld::db::Backend::Postgres ? 200 : 40;
    const NumberRequest r = documentNumberRequest(u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 5, 1});
    std::vector<QStringList> got(workers);
    std::atomic<int> failedAttempts{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            auto c = database().openAnother();
            for (int i = 0; i < each; ++i) {
                for (int attempt = 0; attempt < 20; ++attempt, ++failedAttempts) {
                    try {
                        std::optional<ld::db::Transaction> tx;
                        if (!GetParam().alone) tx.emplace(*c);
                        QString n;
                        if (GetParam().drawnByTheWrite) {
                            n = insertNumbered(*c, r, {{.table = u"t_docs"_s, .numberColumn = u"djbh"_s,
                                                        .columns = {u"id"_s}, .rows = {{w}}}});
                        } else {
                            n = nextDocumentNumber(*c, u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 5, 1});
                            if (!n.isEmpty()) c->execute(u"INSERT INTO t_docs (id, djbh) VALUES (?, ?)"_s, {w, n});
                        }
                        if (n.isEmpty()) continue;  // a busy database: try again
                        if (tx) tx->commit();
                        got[w] << n;
                        break;
                    } catch (const ld::db::DbError&) {
                    }
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    QSet<QString> all;
    int total = 0;
    for (const auto& l : got) {
        total += l.size();
        for (const auto& n : l) all.insert(n);
    }
    EXPECT_EQ(total, workers * each);
    EXPECT_EQ(all.size(), workers * each);
    // The server queues the saves on the sequence row: none is refused, so
    // none met a number another had drawn. (SQLite may report itself busy.)
    if (ld::test::testBackend() == ld::db::Backend::Postgres) {
        EXPECT_EQ(failedAttempts.load(), 0);
    }
    EXPECT_EQ(conn().scalar(u"SELECT lsh FROM sp_lsh WHERE dh = 'CJ'"_s).toInt(), workers * each);
    const QString last = u"CJ260501"_s + QString::number(workers * each).rightJustified(4, u'0');
    EXPECT_TRUE(all.contains(last)) << "the serials run from 1 without a gap";
    for (int w = 0; w < workers; ++w) {
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_docs WHERE id = ?"_s, {w}).toInt(), each) << "worker " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, ManyConnections,
                         ::testing::Values(ConcurrentCase{"drawn_then_written", false},
                                           ConcurrentCase{"drawn_by_the_writing_statement", true},
                                           ConcurrentCase{"drawn_by_the_writing_statement_alone", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
