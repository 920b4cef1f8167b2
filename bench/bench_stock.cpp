// The stock view's pages against the hand-written statements a careful
// programmer would write for the same rows, on 20,000 goods in 50 warehouses
// with about 625,000 stock rows, after the account set has statistics. Each
// side builds its statement, runs it and reads every row, as the view's grid
// does. The goal: the program within 1.5× of the hand-written side.
// SQLite always; PostgreSQL too when LEDGERDESK_BENCH_PGHOST (and optionally
// LEDGERDESK_BENCH_PGPORT) name a server. Arg 0 = SQLite, 1 = PostgreSQL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "database/statistics.h"
#include "datagen.h"
#include "kit/db/connection.h"
#include "ratio.h"
#include "timing.h"
#include "stock/stock_alarm.h"
#include "stock/stock_views_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

using Target = ld::bench::BenchAccountSet;

constexpr int kGoods = 20000;
constexpr int kWarehouses = 50;

Target g_targets[2];

ld::db::Connection* target(benchmark::State& state) {
    const int backend = int(state.range(0));
    if (backend == 1 && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return nullptr;
    }
    Target& t = g_targets[backend];
    if (!t.conn) {
        t = ld::bench::openBenchAccountSet(backend == 1, u"ld_bench_stock"_s);
        ld::bench::DataGenerator gen(*t.conn, {});
        gen.fillGoods(kGoods);
        gen.fillStock(kGoods, kWarehouses, 3);
        // Stock limits for the alarm: every third goods item far short of its
        // lower limit, every fifth with an upper limit its stock exceeds.
        t.conn->execute(u"UPDATE sp_spb SET spkcxx = CASE WHEN id % 3 = 0 THEN 1000000 ELSE 0 END,"
                        u" spkcsx = CASE WHEN id % 5 = 0 THEN 1 ELSE 0 END"_s);
        ld::database::analyseTables(*t.conn);
        ld::bench::settle(*t.conn);
    }
    return t.conn.get();
}

// The program's own statement for the page, as the stock view asks for it,
// against the hand-written one, each run and every row read.
void runPage(benchmark::State& state, ld::stock::StockList list, int limit, const QString& handSql) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    ld::bench::timePaired(
        state,
        [&] {
            ld::stock::StockFilter filter;
            filter.limit = limit;
            const Statement st = ld::stock::stockStatement(list, filter, {});
            ld::db::Query q = c->exec(st.sql, st.values);
            return ld::bench::readAll(q);
        },
        [&] {
            ld::db::Query q = c->exec(handSql);
            return ld::bench::readAll(q);
        });
}

const QString kGoodsColumns =
    u"g.spmc, g.spgg, g.spflmc, g.spdwmc, g.sptxm, g.spty, g.spms, g.spkcxx, g.spkcsx"_s;

QString handTotals(const QString& limit) {
    return u"SELECT t.spbh, "_s + kGoodsColumns +
           u", t.sumkcsl FROM (SELECT spbh, SUM(COALESCE(kcsl, 0)) AS sumkcsl FROM sp_spkcb GROUP BY spbh"
           u" ORDER BY spbh"_s +
           limit + u") t LEFT JOIN sp_spb g ON g.spbh = t.spbh ORDER BY t.spbh"_s;
}

void BM_TotalsFirstPage(benchmark::State& state) {
    runPage(state, ld::stock::StockList::GoodsTotals, 100, handTotals(u" LIMIT 100"_s));
}
void BM_TotalsAll(benchmark::State& state) { runPage(state, ld::stock::StockList::GoodsTotals, 0, handTotals({})); }
void BM_PerWarehouseFirstPage(benchmark::State& state) {
    runPage(state, ld::stock::StockList::PerWarehouse, 100,
            u"SELECT s.spbh, w.ckmc, "_s + kGoodsColumns +
                u", COALESCE(s.kcsl, 0) FROM sp_ckb w JOIN sp_spkcb s ON s.ckbh = w.ckbh"
                u" LEFT JOIN sp_spb g ON g.spbh = s.spbh ORDER BY w.ckmc, s.spbh LIMIT 100"_s);
}

// The stock alarm's first page as it opens against the statement a careful
// programmer would write for the same rows.
void BM_AlarmFirstPage(benchmark::State& state) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    ld::bench::timePaired(
        state,
        [&] {
            const Statement st = openingStatement(ld::stock::stockBelowLowerLimitReport(), {});
            ld::db::Query q = c->exec(st.sql, st.values);
            return ld::bench::readAll(q);
        },
        [&] {
            ld::db::Query q = c->exec(
                u"SELECT g.spbh, "_s + kGoodsColumns +
                u", COALESCE(s.sumkcsl, 0) AS sumkcsl, g.spkcxx - COALESCE(s.sumkcsl, 0) AS cysl FROM sp_spb g"
                u" LEFT JOIN (SELECT spbh, SUM(kcsl) AS sumkcsl FROM sp_spkcb GROUP BY spbh) s ON s.spbh = g.spbh"
                u" WHERE COALESCE(s.sumkcsl, 0) < g.spkcxx ORDER BY g.spbh LIMIT 100"_s);
            return ld::bench::readAll(q);
        });
}

#define STOCK_BENCH(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
STOCK_BENCH(BM_TotalsFirstPage);
STOCK_BENCH(BM_TotalsAll);
STOCK_BENCH(BM_PerWarehouseFirstPage);
STOCK_BENCH(BM_AlarmFirstPage);

}  // namespace

int main(int argc, char** argv) {
    ld::db::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    ld::bench::runWithRatios(&argc, argv);
    for (Target& t : g_targets) {
        t.conn.reset();
        t.dir.reset();
    }
    return 0;
}
