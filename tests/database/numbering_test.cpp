#include <gtest/gtest.h>

#include <QSet>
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
    conn().failStatement(2);
    EXPECT_EQ(doc({2026, 3, 1}), QString());
    EXPECT_EQ(doc({2026, 3, 1}), u"CJ2603010002"_s);
}

TEST_F(Numbering, ManyConnectionsNeverShareANumber) {
    const int workers = 8, each = ld::test::testBackend() == ld::db::Backend::Postgres ? 200 : 40;
    std::vector<QStringList> got(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            auto c = database().openAnother();
            for (int i = 0; i < each; ++i) {
                for (int attempt = 0; attempt < 20; ++attempt) {
                    try {
                        ld::db::Transaction tx(*c);
                        const QString n = nextDocumentNumber(*c, u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 5, 1});
                        if (n.isEmpty()) continue;  // a busy database: try again
                        c->execute(u"INSERT INTO t_docs (djbh) VALUES (?)"_s, {n});
                        tx.commit();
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
    EXPECT_EQ(conn().scalar(u"SELECT lsh FROM sp_lsh WHERE dh = 'CJ'"_s).toInt(), workers * each);
}

}  // namespace
