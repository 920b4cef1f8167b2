#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kit/db/boundrows.h"
#include "kit/db/connection.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::db::Connection;
using ld::db::DbError;
using ld::db::SqlDialect;
using ld::db::Transaction;

namespace {

class DbLayer : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"CREATE TABLE t_probe (id "_s + u"INTEGER, nr TEXT, je "_s + conn().dialect().floatType() +
                       u", rq "_s + conn().dialect().dateTimeType() + u")"_s);
    }
    qint64 count() { return conn().scalar(u"SELECT COUNT(*) FROM t_probe"_s).toLongLong(); }
};

// The machine's zone named in TZ converts local times as before; a TZ the
// user set stays as it is.
TEST(LocalTimeZone, TheMachinesZoneIsNamedOnceAndAUsersChoiceKept) {
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray saved = qgetenv("TZ");
    const auto localEpoch = [] { return QDateTime(QDate(2026, 7, 1), QTime(12, 0)).toMSecsSinceEpoch(); };
    qunsetenv("TZ");
    const qint64 unset = localEpoch();
    ld::db::readLocalTimeZoneOnce();
    if (QFileInfo::exists(u"/etc/localtime"_s)) {
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }
    EXPECT_EQ(localEpoch(), unset);
    qputenv("TZ", "Asia/Shanghai");
    ld::db::readLocalTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
    if (wasSet) qputenv("TZ", saved);
    else qunsetenv("TZ");
    ld::db::readLocalTimeZoneOnce();
}

// Times stored as text are read in each shape the tables hold; an impossible
// date or time reads as no time, and other shapes as the format parser reads them.
TEST(StoredTimes, EveryStoredShapeReadsAsItsTime) {
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2026-12-17", QDateTime(QDate(2026, 12, 17), QTime(0, 0))},
        {"2026-12-17 08:05", QDateTime(QDate(2026, 12, 17), QTime(8, 5))},
        {"2026-12-17 08:05:09", QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9))},
        {"2026-12-17T08:05:09.123", QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9))},
        {" 2024-02-29 23:59:59 ", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"2026-02-30", QDateTime()},
        {"2026-12-17 24:00:00", QDateTime()},
        {"2026-1-7", QDateTime()},
        {"2026/12/17", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        const QDateTime read = ld::db::toDateTime(QVariant(QString::fromUtf8(c.text)));
        EXPECT_EQ(read.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(read, c.expected) << c.text;
        }
    }
}

TEST_F(DbLayer, TextRoundTripsUnchangedThroughEveryHelper) {
    const QStringList samples{u"O'Brien"_s, u"a\\b\\\\c"_s, u"100% _x_"_s, u"采购进货单“引号”"_s,
                              u"\"double\" ; DROP TABLE t_probe; --"_s, u"  spaces kept  "_s, u""_s};
    int i = 0;
    for (const QString& s : samples) {
        conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (?, ?)"_s, {++i, s});
        EXPECT_EQ(conn().scalar(u"SELECT nr FROM t_probe WHERE id = ?"_s, {i}).toString(), s);
        EXPECT_TRUE(conn().exists(u"SELECT 1 FROM t_probe WHERE nr = ?"_s, {s})) << s.toStdString();
        auto q = conn().exec(u"SELECT nr FROM t_probe WHERE id = ?"_s, {i});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"nr"_s), s);
    }
    EXPECT_EQ(count(), samples.size());
}

// A NUL typed into a search or read from an imported cell is dropped from the
// bound text on both backends, whichever way the value is bound, rather than
// failing the statement on one of them.
TEST_F(DbLayer, ANulInBoundTextIsDroppedOnBothBackends) {
    const QString withNul = u"采购"_s + QChar(u'\0') + u"单"_s;
    const QString kept = u"采购单"_s;
    conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (?, ?)"_s, {1, withNul});
    ld::db::insertRows(conn(), u"t_probe"_s, {u"id"_s, u"nr"_s}, {{2, withNul}, {3, u"plain"_s}});
    auto named = conn().prepare(u"INSERT INTO t_probe (id, nr) VALUES (:id, :nr)"_s);
    named.bind(u":id"_s, 4).bind(u":nr"_s, withNul).exec();
    for (int id = 1; id <= 4; ++id) {
        if (id == 3) continue;
        EXPECT_EQ(conn().scalar(u"SELECT nr FROM t_probe WHERE id = ?"_s, {id}).toString(), kept) << id;
    }
    const struct {
        const char* name;
        QString sql;
        QVariantList values;
        qint64 expected;
    } searches[] = {
        {"equal", u"SELECT COUNT(*) FROM t_probe WHERE nr = ?"_s, {withNul}, 3},
        {"like", u"SELECT COUNT(*) FROM t_probe WHERE "_s + conn().dialect().likeInsensitive(u"nr"_s),
         {SqlDialect::containsPattern(QChar(u'\0') + u"采购"_s)}, 3},
        {"nul alone", u"SELECT COUNT(*) FROM t_probe WHERE nr = ?"_s, {QString(QChar(u'\0'))}, 0},
    };
    for (const auto& c : searches)
        EXPECT_EQ(conn().scalar(c.sql, c.values).toLongLong(), c.expected) << c.name;
}

TEST_F(DbLayer, DatesReadBackTheSameOnBothBackends) {
    const QDateTime when(QDate(2026, 3, 15), QTime(9, 8, 7));
    conn().execute(u"INSERT INTO t_probe (id, rq) VALUES (1, ?), (2, ?)"_s, {when, QDate(2026, 3, 16)});
    auto q = conn().exec(u"SELECT rq FROM t_probe ORDER BY id"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime(u"rq"_s), when);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.date(u"rq"_s), QDate(2026, 3, 16));
    // Range filters with the day after as exclusive bound find the right rows.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_probe WHERE rq >= ? AND rq < ?"_s,
                            {QDate(2026, 3, 15), QDate(2026, 3, 16)}).toInt(), 1);
    const SqlDialect& d = conn().dialect();
    auto parts = conn().exec(u"SELECT "_s + d.dayOf(u"rq"_s) + u" AS d, "_s + d.monthOf(u"rq"_s) + u" AS m, "_s +
                             d.yearOf(u"rq"_s) + u" AS y, "_s + d.dateTextOf(u"rq"_s) + u" AS t FROM t_probe WHERE id = 1"_s);
    ASSERT_TRUE(parts.next());
    EXPECT_EQ(parts.integer(u"d"_s), 15);
    EXPECT_EQ(parts.integer(u"m"_s), 3);
    EXPECT_EQ(parts.integer(u"y"_s), 2026);
    EXPECT_EQ(parts.text(u"t"_s), u"2026-03-15"_s);
}

TEST_F(DbLayer, ServerTimeIsNow) {
    const QDateTime server = conn().serverTime();
    ASSERT_TRUE(server.isValid());
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
}

// Inside a transaction the time is the one read when it began: asking for it
// sends nothing, and on PostgreSQL it is the transaction's own time.
TEST_F(DbLayer, ServerTimeInsideTransactionIsReadOnce) {
    Transaction tx(conn());
    const int before = conn().statementCount();
    const QDateTime first = conn().serverTime();
    ASSERT_TRUE(first.isValid());
    const int afterFirst = conn().statementCount();
    EXPECT_EQ(conn().serverTime(), first);
    EXPECT_EQ(conn().statementCount(), afterFirst);
    // PostgreSQL brings it back with BEGIN; SQLite's is this machine's clock.
    EXPECT_EQ(afterFirst, before);
    if (!conn().dialect().isSqlite()) {
        EXPECT_EQ(conn().scalar(u"SELECT LOCALTIMESTAMP(0)"_s).toDateTime(), first);
    } else {
        const QDateTime sqlite = ld::db::toDateTime(conn().scalar(u"SELECT datetime('now', 'localtime')"_s));
        EXPECT_LE(qAbs(first.secsTo(sqlite)), 1) << "the clock SQLite itself reads";
        EXPECT_EQ(first.time().msec(), 0);
    }
    // The transaction begun with the time is a real one.
    conn().execute(u"INSERT INTO t_probe (id) VALUES (1)"_s);
    tx.rollback();
    EXPECT_EQ(count(), 0);
}

TEST_F(DbLayer, FailedStatementInsideTransactionLeavesNothing) {
    conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (1, 'before')"_s);
    conn().failStatement(3);
    EXPECT_THROW(
        {
            Transaction tx(conn());
            conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (2, 'x')"_s);
            conn().execute(u"UPDATE t_probe SET nr = 'changed' WHERE id = 1"_s);
            conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (3, 'y')"_s);  // fails
            tx.commit();
        },
        DbError);
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT nr FROM t_probe WHERE id = 1"_s).toString(), u"before"_s);
    // The connection is usable again afterwards.
    conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (4, 'after')"_s);
    EXPECT_EQ(count(), 2);
}

TEST_F(DbLayer, NestedTransactionRollsBackOnlyItsOwnWork) {
    Transaction outer(conn());
    conn().execute(u"INSERT INTO t_probe (id) VALUES (1)"_s);
    {
        Transaction inner(conn());
        conn().execute(u"INSERT INTO t_probe (id) VALUES (2)"_s);
        // inner goes out of scope without commit
    }
    conn().execute(u"INSERT INTO t_probe (id) VALUES (3)"_s);
    outer.commit();
    EXPECT_EQ(conn().scalar(u"SELECT SUM(id) FROM t_probe"_s).toInt(), 4);
}

TEST_F(DbLayer, ServerErrorInsideTransactionRollsBackAndThrows) {
    EXPECT_THROW(
        {
            Transaction tx(conn());
            conn().execute(u"INSERT INTO t_probe (id) VALUES (1)"_s);
            conn().execute(u"INSERT INTO no_such_table (id) VALUES (1)"_s);
            tx.commit();
        },
        DbError);
    EXPECT_EQ(count(), 0);
}

TEST_F(DbLayer, LikeMatchesTypedWildcardsLiterallyAndIgnoresCase) {
    int i = 0;
    for (const QString& s : {u"ABC-100%"_s, u"abc-1000"_s, u"x_y"_s, u"xzy"_s, u"商品Ab"_s}) {
        conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (?, ?)"_s, {++i, s});
    }
    const auto countLike = [&](const QString& pattern) {
        return conn().scalar(u"SELECT COUNT(*) FROM t_probe WHERE "_s + conn().dialect().likeInsensitive(u"nr"_s),
                             {pattern}).toInt();
    };
    EXPECT_EQ(countLike(SqlDialect::containsPattern(u"abc"_s)), 2);
    EXPECT_EQ(countLike(SqlDialect::containsPattern(u"100%"_s)), 1);
    EXPECT_EQ(countLike(SqlDialect::containsPattern(u"_"_s)), 1);
    EXPECT_EQ(countLike(SqlDialect::containsPattern(u"品ab"_s)), 1);
    EXPECT_EQ(countLike(SqlDialect::startsWithPattern(u"X"_s)), 2);
}

TEST_F(DbLayer, ColumnsCanBeListedAddedAndDropped) {
    EXPECT_EQ(conn().columns(u"t_probe"_s), (QStringList{u"id"_s, u"nr"_s, u"je"_s, u"rq"_s}));
    conn().execute(conn().dialect().addColumnSql(u"t_probe"_s, u"zd001"_s, conn().dialect().floatType()));
    EXPECT_TRUE(conn().columns(u"t_probe"_s).contains(u"zd001"_s));
    conn().execute(conn().dialect().dropColumnSql(u"t_probe"_s, u"zd001"_s));
    EXPECT_FALSE(conn().columns(u"t_probe"_s).contains(u"zd001"_s));
    EXPECT_TRUE(conn().tables().contains(u"t_probe"_s));
}

TEST_F(DbLayer, WhereBindsValuesInClauseOrder) {
    conn().execute(u"INSERT INTO t_probe (id, nr, je) VALUES (1, 'a', 5), (2, 'b', 10), (3, 'a', 20)"_s);
    ld::db::Where w;
    w.add(u"nr = ?"_s, u"a"_s);
    w.add(u"je BETWEEN ? AND ?"_s, {6, 30});
    auto q = conn().prepare(u"SELECT id FROM t_probe"_s + w.sql());
    w.bindTo(q);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(u"id"_s), 3);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(ld::db::Where().sql(), QString());
}

TEST(DbConnect, BadSettingsGiveAClearErrorQuickly) {
    QTemporaryDir dir;
    ld::db::ConnectionSettings missing;
    missing.file = dir.filePath(u"absent.db"_s);
    try {
        Connection::open(missing);
        FAIL() << "a missing account-set file must not open";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"absent.db"_s));
    }

    if (ld::test::testBackend() != ld::db::Backend::Postgres) return;
    ld::db::ConnectionSettings wrongPassword = ld::test::testServer();
    wrongPassword.database = u"no_such_database_here"_s;
    EXPECT_THROW(Connection::open(wrongPassword), DbError);

    ld::db::ConnectionSettings wrongHost = ld::test::testServer();
    wrongHost.host = u"127.0.0.1"_s;
    wrongHost.port = 1;  // nothing listens there
    wrongHost.database = u"postgres"_s;
    wrongHost.connectTimeoutSeconds = 2;
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(Connection::open(wrongHost), DbError);
    EXPECT_LT(t.elapsed(), 10000);
}

TEST_F(DbLayer, StatementsAreKeptPerTextAndDroppedWhenTablesChange) {
    conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (1, 'a'), (2, 'b')"_s);
    const QString byId = u"SELECT nr FROM t_probe WHERE id = ?"_s;
    const int kept = conn().keptStatements();
    EXPECT_EQ(conn().scalar(byId, {1}).toString(), u"a"_s);
    EXPECT_EQ(conn().scalar(byId, {2}).toString(), u"b"_s);
    EXPECT_EQ(conn().keptStatements(), kept + 1) << "one text, prepared once";
    // A query still held keeps its statement: the same text run meanwhile gets one of its own.
    auto held = conn().exec(byId, {1});
    ASSERT_TRUE(held.next());
    EXPECT_EQ(conn().scalar(byId, {2}).toString(), u"b"_s);
    EXPECT_EQ(held.text(u"nr"_s), u"a"_s);
    // A row list with "*" changes shape with the table, so it is never kept.
    const int before = conn().keptStatements();
    EXPECT_TRUE(conn().exists(u"SELECT * FROM t_probe WHERE id = ?"_s, {1}));
    EXPECT_EQ(conn().keptStatements(), before);
    // A change of the table drops what was kept; the kept texts still run afterwards.
    conn().execute(u"ALTER TABLE t_probe ADD COLUMN extra "_s + conn().dialect().floatType());
    EXPECT_EQ(conn().keptStatements(), 0);
    EXPECT_EQ(conn().scalar(byId, {2}).toString(), u"b"_s);
    auto all = conn().exec(u"SELECT * FROM t_probe WHERE id = ?"_s, {2});
    ASSERT_TRUE(all.next());
    EXPECT_TRUE(all.isNull(u"extra"_s));
}

// A statement without values is kept prepared on SQLite as well, so running
// it again parses nothing; PostgreSQL runs it directly, handing out its rows
// as they arrive. A change of the tables is never kept and drops what was.
TEST_F(DbLayer, StatementsWithoutValuesAreKeptOnSqlite) {
    conn().execute(u"INSERT INTO t_probe (id, nr) VALUES (1, 'a')"_s);
    const QString sql = u"SELECT nr FROM t_probe WHERE id = 1"_s;
    const int kept = conn().keptStatements();
    EXPECT_EQ(conn().scalar(sql).toString(), u"a"_s);
    EXPECT_EQ(conn().scalar(sql).toString(), u"a"_s);
    EXPECT_EQ(conn().keptStatements(), kept + (conn().dialect().isSqlite() ? 1 : 0));
    conn().execute(u"CREATE TABLE t_other (x INTEGER)"_s);
    EXPECT_EQ(conn().keptStatements(), 0);
    EXPECT_EQ(conn().scalar(sql).toString(), u"a"_s);
}

// Columns read by name resolve against each run's own result: a query run
// again reads the new row under the same names, names ignore letter case as
// the driver compares them, and a name the result lacks stops the read.
TEST_F(DbLayer, ColumnsReadByNameFollowEveryRun) {
    conn().execute(u"INSERT INTO t_probe (id, nr, je) VALUES (1, 'a', 2.5), (2, 'b', NULL)"_s);
    auto q = conn().prepare(u"SELECT je, nr, id FROM t_probe WHERE id = ?"_s);
    for (const int id : {1, 2, 1}) {
        SCOPED_TRACE(id);
        q.bind(id).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.indexOf(u"nr"_s), 1);
        EXPECT_EQ(q.text(u"NR"_s), id == 1 ? u"a"_s : u"b"_s);
        EXPECT_EQ(q.integer(u"id"_s), id);
        EXPECT_EQ(q.isNull(u"je"_s), id == 2);
        if (id == 1) {
            EXPECT_DOUBLE_EQ(q.number(u"je"_s), 2.5);
        }
        EXPECT_EQ(q.indexOf(u"rq"_s), -1);
        EXPECT_THROW(q.value(u"rq"_s), DbError);
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.columnName(2), u"id"_s);
}

TEST_F(DbLayer, InsertRowsSplitsLargeBatchesAndKeepsEveryValue) {
    const QStringList columns{u"id"_s, u"nr"_s, u"je"_s};
    const int perStatement = ld::db::kMaxBoundValues / 3;
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 2 * perStatement + 5; ++i)
        rows.push_back({i, u"行"_s + QString::number(i) + u"'"_s, i % 7 == 0 ? QVariant() : QVariant(i * 0.25)});
    const int statements = conn().statementCount();
    ld::db::insertRows(conn(), u"t_probe"_s, columns, rows);
    EXPECT_EQ(conn().statementCount() - statements, 3);
    EXPECT_EQ(count(), qint64(rows.size()));
    for (const int i : {1, perStatement, perStatement + 1, 2 * perStatement + 5}) {
        auto q = conn().exec(u"SELECT nr, je FROM t_probe WHERE id = ?"_s, {i});
        ASSERT_TRUE(q.next()) << i;
        EXPECT_EQ(q.text(u"nr"_s), rows[size_t(i - 1)][1].toString());
        EXPECT_EQ(q.isNull(u"je"_s), rows[size_t(i - 1)][2].isNull()) << i;
        EXPECT_DOUBLE_EQ(q.number(u"je"_s), rows[size_t(i - 1)][2].toDouble()) << i;
    }
}


// Rows sent by statements of one text, whatever their number: each value
// stored as bound, a null text apart from an empty one and a null number
// apart from a number, however the rows before held the same column.
TEST_F(DbLayer, RowStatementsStoreEachRowAsBoundAndCountAsOneStatement) {
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 30, 0));
    const QStringList columns{u"id"_s, u"nr"_s, u"je"_s, u"rq"_s};
    const std::vector<QVariantList> rows{
        {1, u"a"_s, 1.5, t},
        {2, u"a"_s, 1.5, t},
        {3, QString(), 1.5, t},
        {4, u""_s, QVariant(), t},
        {5, u""_s, 2.0, QVariant()},
        {6, QString(), 2.0, QVariant()},
    };
    const auto stored = [&](int id) {
        auto q = conn().exec(u"SELECT nr, je, rq FROM t_probe WHERE id = ?"_s, {id});
        EXPECT_TRUE(q.next()) << id;
        return QVariantList{q.isNull(u"nr"_s) ? QVariant() : QVariant(q.text(u"nr"_s)),
                            q.isNull(u"je"_s) ? QVariant() : QVariant(q.number(u"je"_s)),
                            q.isNull(u"rq"_s) ? QVariant() : QVariant(q.dateTime(u"rq"_s))};
    };
    const auto sent = [&](const std::vector<ld::db::Statement>& sts) {
        const int before = conn().statementCount();
        for (const ld::db::Statement& st : sts) conn().execute(st);
        return conn().statementCount() - before;
    };
    EXPECT_EQ(sent(ld::db::rowStatements(conn().backend(), u"t_probe"_s, columns, rows)), 1);
    ASSERT_EQ(count(), 6);
    for (const QVariantList& row : rows) {
        const QVariantList back = stored(row[0].toInt());
        for (int c = 1; c < 4; ++c) {
            SCOPED_TRACE(row[0].toInt() * 10 + c);
            const bool isNull = row[c].isNull() || (row[c].typeId() == QMetaType::QString && row[c].toString().isNull());
            EXPECT_EQ(back[c - 1].isNull(), isNull);
            if (!isNull) {
                EXPECT_EQ(back[c - 1], row[c]);
            }
        }
    }
    // Rows changed and deleted by their ids, each by one statement.
    EXPECT_EQ(sent(ld::db::updateStatements(conn().backend(), u"t_probe"_s, {u"nr"_s, u"je"_s}, {u"id"_s},
                                            {{u"x"_s, 7.0, 2}, {QString(), 7.0, 5}, {u"y"_s, QVariant(), 6}})),
              1);
    EXPECT_EQ(stored(2), (QVariantList{u"x"_s, 7.0, t}));
    EXPECT_EQ(stored(5), (QVariantList{QVariant(), 7.0, QVariant()}));
    EXPECT_EQ(stored(6), (QVariantList{u"y"_s, QVariant(), QVariant()}));
    EXPECT_EQ(stored(1), (QVariantList{u"a"_s, 1.5, t}));
    EXPECT_EQ(sent(ld::db::deleteStatements(conn().backend(), u"t_probe"_s, {u"id"_s, u"nr"_s},
                                            {{1, u"a"_s}, {2, u"x"_s}, {3, u"no such text"_s}})),
              1);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_probe WHERE id IN (1, 2)"_s).toInt(), 0);
    EXPECT_EQ(count(), 4);
    // No rows, no statement.
    EXPECT_EQ(sent(ld::db::rowStatements(conn().backend(), u"t_probe"_s, columns, {})), 0);
    EXPECT_EQ(sent(ld::db::deleteStatements(conn().backend(), u"t_probe"_s, {u"id"_s}, {})), 0);
}

// A statement that carries several rows is whole or not at all, as one
// statement of many rows is: a refused row takes back the rows before it,
// and an injected fault stops it before any.
TEST_F(DbLayer, RowStatementsAreWholeOrNothing) {
    conn().execute(u"CREATE UNIQUE INDEX t_probe_id ON t_probe (id)"_s);
    const QStringList columns{u"id"_s, u"nr"_s};
    const auto insert = [&](const std::vector<QVariantList>& rows) {
        for (const ld::db::Statement& st : ld::db::rowStatements(conn().backend(), u"t_probe"_s, columns, rows))
            conn().execute(st);
    };
    EXPECT_THROW(insert({{10, u"a"_s}, {11, u"b"_s}, {10, u"c"_s}}), DbError);
    EXPECT_EQ(count(), 0);
    conn().failStatement(1);
    EXPECT_THROW(insert({{12, u"a"_s}, {13, u"b"_s}}), DbError);
    EXPECT_EQ(count(), 0);
    insert({{12, u"a"_s}, {13, u"b"_s}});
    EXPECT_EQ(count(), 2);
    // Inside a caller's transaction the runs are that transaction's: the
    // caller's rollback after the refusal takes back every row, those of
    // the statements before it too.
    {
        Transaction tx(conn());
        insert({{20, u"a"_s}});
        EXPECT_THROW(insert({{21, u"b"_s}, {22, u"c"_s}, {20, u"d"_s}}), DbError);
    }
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_probe WHERE id >= 20"_s).toInt(), 0);
    EXPECT_EQ(count(), 2);
    // Rows that go in several batches: a refusal in the last batch takes
    // back the batches before it, on its own and in a caller's transaction.
    std::vector<QVariantList> many;
    for (int i = 0; i < 21; ++i) many.push_back({100 + i, u"m"_s});
    many.back()[0] = 100;
    EXPECT_THROW(insert(many), DbError);
    EXPECT_EQ(count(), 2);
    {
        Transaction tx(conn());
        EXPECT_THROW(insert(many), DbError);
    }
    EXPECT_EQ(count(), 2);
    many.back()[0] = 120;
    insert(many);
    EXPECT_EQ(count(), 23);
}

// Rows go in batches of a few fixed sizes: every row changed or deleted once
// whatever their number and wherever the batches split them, and the
// connection keeps the same statements after 3 rows as after 20 and 200.
TEST_F(DbLayer, RowStatementsRunInFixedBatchesOfKeptTexts) {
    const auto kept = [&](int n) {
        conn().execute(u"DELETE FROM t_probe"_s);
        std::vector<QVariantList> rows, changes, gone;
        for (int i = 0; i < n; ++i) {
            rows.push_back({i, u"r"_s + QString::number(i), double(i)});
            changes.push_back({u"c"_s + QString::number(i), double(i) / 4, i});
            // Every third row deleted, the others' keys not all matching.
            if (i % 3 == 0) gone.push_back({i, u"c"_s + QString::number(i)});
            if (i % 3 == 1) gone.push_back({i, u"not its text"_s});
        }
        int sent = 0;
        const auto run = [&](const std::vector<ld::db::Statement>& sts) {
            const int before = conn().statementCount();
            int changed = 0;
            for (const ld::db::Statement& st : sts) changed += conn().execute(st);
            sent += conn().statementCount() - before;
            return changed;
        };
        EXPECT_EQ(run(ld::db::rowStatements(conn().backend(), u"t_probe"_s, {u"id"_s, u"nr"_s, u"je"_s}, rows)), n);
        EXPECT_EQ(run(ld::db::updateStatements(conn().backend(), u"t_probe"_s, {u"nr"_s, u"je"_s}, {u"id"_s},
                                               changes)),
                  n);
        EXPECT_EQ(run(ld::db::deleteStatements(conn().backend(), u"t_probe"_s, {u"id"_s, u"nr"_s}, gone)),
                  (n + 2) / 3);
        EXPECT_EQ(sent, 3) << n << " rows";
        auto q = conn().exec(u"SELECT id, nr, je FROM t_probe ORDER BY id"_s);
        for (int i = 0; i < n; ++i) {
            if (i % 3 == 0) continue;
            EXPECT_TRUE(q.next()) << i;
            EXPECT_EQ(q.integer(u"id"_s), i);
            EXPECT_EQ(q.text(u"nr"_s), u"c"_s + QString::number(i));
            EXPECT_DOUBLE_EQ(q.number(u"je"_s), double(i) / 4);
        }
        EXPECT_FALSE(q.next()) << n << " rows";
        return conn().keptStatements();
    };
    const int three = kept(3);
    for (const int n : {1, 4, 5, 16, 17, 20, 21, 37, 200}) EXPECT_EQ(kept(n), three) << n << " rows";
}

// Keys read in batches: every row they name once, by one statement counted,
// the same texts kept whatever their number.
TEST_F(DbLayer, ASelectOverKeysReadsEachRowOnceInBatches) {
    std::vector<QVariantList> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({i, u"n"_s + QString::number(i)});
    for (const ld::db::Statement& st : ld::db::rowStatements(conn().backend(), u"t_probe"_s, {u"id"_s, u"nr"_s}, rows))
        conn().execute(st);
    const ld::db::RowsText text{u"SELECT id, nr FROM t_probe WHERE je IS NULL AND nr IN ("_s, u"?"_s, u", "_s, u")"_s};
    int texts = -1;
    for (const int n : {3, 1, 5, 20, 21, 37}) {
        SCOPED_TRACE(n);
        std::vector<QVariantList> keys;
        for (int i = 0; i < n; ++i) keys.push_back({u"n"_s + QString::number(i)});
        keys.push_back({u"no such row"_s});
        std::vector<int> seen;
        const int before = conn().statementCount();
        conn().select({text.text(1), {}, keys, text}, [&](const ld::db::Query& q) {
            EXPECT_EQ(q.text(u"nr"_s), u"n"_s + QString::number(q.integer(u"id"_s)));
            seen.push_back(int(q.integer(u"id"_s)));
        });
        EXPECT_EQ(conn().statementCount() - before, 1);
        std::sort(seen.begin(), seen.end());
        std::vector<int> expected(size_t(n), 0);
        for (int i = 0; i < n; ++i) expected[size_t(i)] = i;
        EXPECT_EQ(seen, expected);
        if (texts < 0) texts = conn().keptStatements();
        EXPECT_EQ(conn().keptStatements(), texts);
    }
    // An injected fault stops it before any row.
    conn().failStatement(1);
    int rowsSeen = 0;
    const std::vector<QVariantList> some{{u"n1"_s}, {u"n2"_s}};
    EXPECT_THROW(conn().select({text.text(1), {}, some, text}, [&](const ld::db::Query&) { ++rowsSeen; }), DbError);
    EXPECT_EQ(rowsSeen, 0);
}


// Rows inserted by one statement keep their order and their values whatever
// their number, the same value repeated from row to row or not, and each
// begins with the values every row shares.
TEST_F(DbLayer, RowStatementsKeepTheRowsOrderAtAnyNumberOfRows) {
    conn().execute(u"CREATE TABLE t_order ("_s + conn().dialect().identityColumn(u"seq"_s) +
                   u", nr TEXT, je "_s + conn().dialect().floatType() + u", id INTEGER)"_s);
    for (const int n : {1, 4, 5, 7, 8, 9, 16, 17, 19, 21, 37}) {
        SCOPED_TRACE(n);
        std::vector<QVariantList> rows;
        for (int i = 0; i < n; ++i) rows.push_back({i % 3 == 0 ? QVariant(1.5) : QVariant(double(i)), n * 100 + i});
        const QString nr = u"单"_s + QString::number(n);
        for (const ld::db::Statement& st :
             ld::db::rowStatements(conn().backend(), u"t_order"_s, {u"nr"_s, u"je"_s, u"id"_s}, rows, {nr}))
            conn().execute(st);
        auto q = conn().exec(u"SELECT nr, je, id FROM t_order WHERE nr = ? ORDER BY seq"_s, {nr});
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.text(u"nr"_s), nr);
            EXPECT_DOUBLE_EQ(q.number(u"je"_s), row[0].toDouble());
            EXPECT_EQ(q.integer(u"id"_s), row[1].toInt());
        }
        EXPECT_FALSE(q.next());
    }
}

}  // namespace
