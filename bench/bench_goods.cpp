#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "database/accountset.h"
#include "datagen.h"
#include "goods/columns_ops.h"
#include "goods/goods_ops.h"
#include "goods/import_ops.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<ld::db::Connection> freshAccountSet(QTemporaryDir& dir) {
    return ld::bench::newSqliteAccountSet(dir.filePath(u"bench.db"_s));
}

// 20,000 goods with 20 custom columns, half numbers, half texts.
std::unique_ptr<ld::db::Connection> goodsAccountSet(QTemporaryDir& dir) {
    auto c = freshAccountSet(dir);
    for (int i = 0; i < 20; ++i) {
        ld::goods::ColumnDefinition d{.zdmc = u"列%1"_s.arg(i), .nx = i % 2 ? u"数字"_s : u"文字(100以内)"_s,
                                      .xskd = u"60"_s};
        ld::goods::addCustomColumn(*c, d, u"0.######"_s);
    }
    ld::db::Transaction tx(*c);
    auto q = c->prepare(
        u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spjj, spsj, spty, cj_rxm, cj_rq, xg_rxm, xg_rq) "
        u"VALUES (?, ?, ?, '个', ?, ?, 'N', '管理员', ?, '管理员', ?)"_s);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 30));
    for (int i = 0; i < 20000; ++i) {
        const QDateTime made = start.addSecs(i * 97);
        q.bindAll({u"SP%1"_s.arg(i, 6, 10, QLatin1Char('0')), u"商品%1"_s.arg(i), u"规格%1"_s.arg(i % 50), i * 0.5,
                   i * 0.8, made, made.addDays(3)});
        q.exec();
    }
    c->execute(u"UPDATE sp_spb SET zd0001 = spmc, zd0002 = spjj"_s);
    tx.commit();
    return c;
}

// The goods list's first query with the fill of its in-memory rows.
void BM_GoodsListAll(benchmark::State& state) {
    QTemporaryDir dir;
    auto c = goodsAccountSet(dir);
    for (auto _ : state) {
        const ld::goods::Statement s = ld::goods::allGoods();
        auto q = c->exec(s.sql, s.values);
        ld::dataset::DataSet rows;
        rows.fillFrom(q);
        benchmark::DoNotOptimize(rows.rowCount());
    }
}
BENCHMARK(BM_GoodsListAll)->Unit(benchmark::kMillisecond);

// The bare SELECT of the same rows, read value by value.
void BM_GoodsBareSelect(benchmark::State& state) {
    QTemporaryDir dir;
    auto c = goodsAccountSet(dir);
    for (auto _ : state) {
        auto q = c->exec(u"SELECT * FROM sp_spb ORDER BY id DESC"_s);
        const int n = q.columnCount();
        qint64 rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_GoodsBareSelect)->Unit(benchmark::kMillisecond);

void BM_GoodsImport10000(benchmark::State& state) {
    QTemporaryDir dir;
    auto c = freshAccountSet(dir);
    c->execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
    std::vector<QStringList> rows{ld::goods::importCaptions()};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c->execute(u"DELETE FROM sp_spb"_s);
        rows.resize(1);
        for (int i = 0; i < 10000; ++i) {
            QStringList cells;
            for (const QString& caption : ld::goods::importCaptions()) {
                if (caption == u"商品编号"_s) cells << u"R%1-%2"_s.arg(round).arg(i);
                else if (caption == u"商品名称"_s) cells << u"导入%1"_s.arg(i);
                else if (caption == u"库存单位"_s) cells << u"个"_s;
                else if (caption == u"进价"_s) cells << u"12.346"_s;
                else cells << QString();
            }
            rows.push_back(cells);
        }
        ++round;
        const ld::office::Sheet sheet(rows);
        state.ResumeTiming();
        ld::goods::ImportOptions o;
        o.settings.spbh = 0;
        o.askDuplicateNames = false;
        const auto out = ld::goods::importGoods(*c, sheet, o);
        if (out.imported != 10000) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_GoodsImport10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
