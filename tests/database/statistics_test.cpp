#include <gtest/gtest.h>

#include "database/statistics.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

class Statistics : public ld::test::DbTest {
protected:
    // The row count the planner holds for a table (-1: never analysed). SQLite
    // samples large indexes, so its count is an estimate.
    qint64 analysedRows(const QString& table) {
        if (isPostgres())
            return conn().scalar(u"SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)"_s, {table}).toLongLong();
        if (!conn().exists(u"SELECT 1 FROM sqlite_stat1 WHERE tbl = ?"_s, {table})) return -1;
        qint64 rows = 0;
        auto q = conn().exec(u"SELECT stat FROM sqlite_stat1 WHERE tbl = ?"_s, {table});
        while (q.next()) rows = std::max(rows, q.value(0).toString().section(u' ', 0, 0).toLongLong());
        return rows;
    }
    void addStock(int from, int to) {
        ld::db::Transaction tx(conn());
        auto q = conn().prepare(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', ?, 1)"_s);
        for (int i = from; i <= to; ++i) q.bind(u"G"_s + QString::number(i)).exec();
        tx.commit();
    }
};

TEST_F(Statistics, NewAccountSetIsAnalysedAndNamedTablesAgainOnRequest) {
    if (!isPostgres()) {
        EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sqlite_stat1"_s)) << "a new account set has statistics";
        EXPECT_EQ(analysedRows(u"sp_spkcb"_s), -1) << "empty tables have none yet";
    }
    addStock(1, 300);
    analyseTables(conn(), {u"sp_spkcb"_s});
    EXPECT_EQ(analysedRows(u"sp_spkcb"_s), 300);
    EXPECT_THROW(analyseTables(conn(), {u"sp_spkcb; DROP TABLE sp_spb"_s}), ld::db::DbError);
    EXPECT_TRUE(analyseTablesAfterWrite(conn(), {u"sp_spkcb"_s}));
    EXPECT_FALSE(analyseTablesAfterWrite(conn(), {u"no_such_table"_s})) << "logged, not thrown";
}

TEST_F(Statistics, LoginAnalysesTablesThatHaveGrown) {
    if (isPostgres()) {
        addStock(1, kGrownRows);
        EXPECT_TRUE(refreshStatistics(conn()).isEmpty()) << "the server keeps its own statistics";
        return;
    }
    EXPECT_TRUE(refreshStatistics(conn()).isEmpty()) << "nothing has grown in a new account set";
    addStock(1, kGrownRows - 1);
    EXPECT_TRUE(refreshStatistics(conn()).isEmpty()) << "small tables are left as they are";
    addStock(kGrownRows, kGrownRows);
    EXPECT_EQ(refreshStatistics(conn()), QStringList{u"sp_spkcb"_s});
    EXPECT_NEAR(analysedRows(u"sp_spkcb"_s), kGrownRows, kGrownRows / 10);
    addStock(kGrownRows + 1, kGrownRows + 500);
    EXPECT_TRUE(refreshStatistics(conn()).isEmpty()) << "half as many again is not yet doubled";
    addStock(kGrownRows + 501, 2 * kGrownRows);
    EXPECT_EQ(refreshStatistics(conn()), QStringList{u"sp_spkcb"_s});

    // An account set without any statistics is analysed whole.
    conn().execute(u"DELETE FROM sqlite_stat1"_s);
    const QStringList all = refreshStatistics(conn());
    EXPECT_TRUE(all.contains(u"sp_spkcb"_s) && all.contains(u"sp_spb"_s));
    EXPECT_NEAR(analysedRows(u"sp_spkcb"_s), 2 * kGrownRows, kGrownRows / 5);
}

}  // namespace
