// The stock screens against the hand-written statements a careful programmer
// would write for the same rows on each engine, on the account set of
// stock_account_set.h: the stock view's pages (goods totals, the first page
// per warehouse), the stock cost analysis's first page, and the stock alarm's
// first page and its 全部 on both pages. Each side builds its statement, runs
// it and reads every row, as the screen's grid does. A first page of the
// hand-written side walks the warehouses in name order and reads about the
// page's rows: on PostgreSQL each warehouse's first rows through a LATERAL
// subquery with its own LIMIT, on SQLite the join in index order (it stops
// after the page by itself). The goal: the program within 1.3× of the
// hand-written side. The stocktake's benchmarks are in bench_stocktake.cpp.
// Statements without values run unprepared on PostgreSQL on both sides, so
// both are planned on every run, as the screens' opening statements are; the
// first pages per warehouse and of the cost analysis carry values on both
// sides, so both are prepared once per connection.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "database/statistics.h"
#include "datagen.h"
#include "kit/db/connection.h"
#include "ratio.h"
#include "stock/stock_alarm.h"
#include "stock/stock_cost.h"
#include "stock/stock_views_ops.h"
#include "stock_account_set.h"
#include "timing.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::bench {

namespace {

BenchAccountSet g_sets[2];

int warehouses() {
    const int n = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_WAREHOUSES");
    return n > 0 ? n : 55;
}

int ledgerRows() {
    const int n = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_LEDGER");
    return n > 0 ? n : 1000000;
}

void fill(db::Connection& c) {
    DataGenerator gen(c, {});
    gen.fillGoods(kStockGoods);
    gen.fillStock(kStockGoods, warehouses(), 3);
    // Stock limits for the alarm: every third goods item far short of its
    // lower limit, every fifth with an upper limit its stock exceeds.
    c.execute(u"UPDATE sp_spb SET spkcxx = CASE WHEN id % 3 = 0 THEN 1000000 ELSE 0 END,"
              u" spkcsx = CASE WHEN id % 5 = 0 THEN 1 ELSE 0 END"_s);
    // The stocktake warehouse: the first 10,000 goods, each with its stock.
    {
        db::Transaction tx(c);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES (?, ?, 'Y')"_s,
                  {kStocktakeWarehouse, kStocktakeWarehouseName});
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl)"
                  u" SELECT ?, spbh, 50 + id % 37, spjj, 10 + id % 7, spjj * 0.9, 60 + id % 37, 20 + id % 7"
                  u" FROM sp_spb WHERE id <= ?"_s,
                  {kStocktakeWarehouse, kStocktakeGoods});
        tx.commit();
    }
    gen.fillLedger(ledgerRows(), kStockGoods, warehouses());
    database::analyseTables(c);
    settle(c);
}

}  // namespace

db::Connection* stockAccountSet(benchmark::State& state) {
    const int backend = int(state.range(0));
    if (backend == 1 && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return nullptr;
    }
    BenchAccountSet& t = g_sets[backend];
    if (!t.conn) {
        t = openBenchAccountSet(backend == 1, u"ld_bench_stock"_s);
        fill(*t.conn);
    }
    return t.conn.get();
}

void closeStockAccountSets() {
    for (BenchAccountSet& t : g_sets) {
        t.conn.reset();
        t.dir.reset();
    }
}

}  // namespace ld::bench

namespace {

using ld::bench::stockAccountSet;

bool onPostgres(benchmark::State& state) { return state.range(0) == 1; }

// A statement of the program against the hand-written one, each run and
// every row read.
void runPair(benchmark::State& state, const std::function<Statement()>& program, const QString& handSql,
             const QVariantList& handValues = {}) {
    ld::db::Connection* c = stockAccountSet(state);
    if (!c) return;
    ld::bench::timePaired(
        state,
        [&] {
            const Statement st = program();
            ld::db::Query q = c->exec(st.sql, st.values);
            return ld::bench::readAll(q);
        },
        [&] {
            ld::db::Query q = c->exec(handSql, handValues);
            return ld::bench::readAll(q);
        });
}

// The program's own statement for a stock view page, as the view asks for it.
std::function<Statement()> stockPage(benchmark::State& state, ld::stock::StockList list, int limit) {
    const ld::db::Backend backend = onPostgres(state) ? ld::db::Backend::Postgres : ld::db::Backend::Sqlite;
    return [list, limit, backend] {
        ld::stock::StockFilter filter;
        filter.limit = limit;
        return ld::stock::stockStatement(list, filter, {}, backend);
    };
}

const QString kGoodsColumns =
    u"g.spmc, g.spgg, g.spflmc, g.spdwmc, g.sptxm, g.spty, g.spms, g.spkcxx, g.spkcsx"_s;

// The first `limit` stock rows in warehouse-name, goods-code order, with
// `columns` over the stock row b, the warehouse d and the goods g.
QString firstStockRows(bool postgres, const QString& columns, int limit) {
    const QString n = QString::number(limit);
    if (postgres) {
        return u"SELECT "_s + columns +
               u" FROM sp_ckb d CROSS JOIN LATERAL (SELECT x.ckbh, x.spbh, x.kcsl, x.kcdj, x.qcsl, x.qcdj,"
               u" x.rksl, x.cksl FROM sp_spkcb x WHERE x.ckbh = d.ckbh ORDER BY x.spbh LIMIT "_s +
               n + u") b LEFT JOIN sp_spb g ON g.spbh = b.spbh ORDER BY d.ckmc, b.spbh LIMIT "_s + n;
    }
    return u"SELECT "_s + columns +
           u" FROM sp_ckb d JOIN sp_spkcb b ON b.ckbh = d.ckbh LEFT JOIN sp_spb g ON g.spbh = b.spbh"
           u" ORDER BY d.ckmc, d.id, b.spbh LIMIT "_s + n;
}

QString handTotals(const QString& limit) {
    return u"SELECT t.spbh, "_s + kGoodsColumns +
           u", t.sumkcsl FROM (SELECT spbh, SUM(COALESCE(kcsl, 0)) AS sumkcsl FROM sp_spkcb GROUP BY spbh"
           u" ORDER BY spbh"_s +
           limit + u") t LEFT JOIN sp_spb g ON g.spbh = t.spbh ORDER BY t.spbh"_s;
}

void BM_TotalsFirstPage(benchmark::State& state) {
    runPair(state, stockPage(state, ld::stock::StockList::GoodsTotals, 100), handTotals(u" LIMIT 100"_s));
}
void BM_TotalsAll(benchmark::State& state) {
    runPair(state, stockPage(state, ld::stock::StockList::GoodsTotals, 0), handTotals({}));
}

// 商品库存信息, 区分仓库: the first page.
void BM_PerWarehouseFirstPage(benchmark::State& state) {
    runPair(state, stockPage(state, ld::stock::StockList::PerWarehouse, 100),
            firstStockRows(onPostgres(state),
                           u"b.spbh, d.ckmc, "_s + kGoodsColumns + u", COALESCE(b.kcsl, ?)"_s, 100),
            {0.0});
}

// 商品库存成本分析表: the first page as the screen opens, valued by the goods'
// cost price (no method saved). The careful side walks the warehouses' stock
// rows in page order and stops after the page, the method it was given bound
// as a value, so the server prepares the statement once; only when the
// warehouses hold fewer rows than the page would it read the rows of
// warehouses that are gone (written to the tables outside the program), by a
// second statement in goods-code order. Both sides' statements carry values,
// so both are prepared once per connection.
void BM_CostAnalysisFirstPage(benchmark::State& state) {
    ld::db::Connection* c = stockAccountSet(state);
    if (!c) return;
    const QString price = u"(CASE CAST(? AS TEXT) WHEN '商品成本价' THEN COALESCE(g.spcbj, 0) WHEN '商品进价' THEN"
                          u" COALESCE(g.spjj, 0) ELSE COALESCE(b.kcdj, 0) END)"_s;
    const QString columns =
        u"b.spbh, d.ckmc, g.spmc, g.spgg, g.spflmc, g.spdwmc, g.sptxm, g.spty, g.spms, COALESCE(b.kcsl, 0) AS kcsl,"
        u" COALESCE(b.qcsl, 0) AS qcsl, COALESCE(b.qcdj, 0) AS qcdj, COALESCE(b.rksl, 0) AS rksl,"
        u" COALESCE(b.cksl, 0) AS cksl, p.kcdj, COALESCE(b.kcsl, 0) * p.kcdj AS kcje,"
        u" COALESCE(b.qcsl, 0) * COALESCE(b.qcdj, 0) AS qcje, COALESCE(b.rksl, 0) * p.kcdj AS rkje,"
        u" COALESCE(b.cksl, 0) * p.kcdj AS ckje"_s;
    // The unit price chosen once per row, beside the row.
    const QString priced = u" CROSS JOIN LATERAL (SELECT "_s + price + u" AS kcdj) p"_s;
    QString walk = firstStockRows(onPostgres(state), columns, 100);
    QString gone = u"SELECT "_s + columns +
                   u" FROM sp_spkcb b LEFT JOIN sp_spb g ON g.spbh = b.spbh LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"
                   u" WHERE d.ckbh IS NULL ORDER BY b.spbh LIMIT ?"_s;
    if (onPostgres(state)) {
        walk.replace(u"LEFT JOIN sp_spb g ON g.spbh = b.spbh"_s, u"LEFT JOIN sp_spb g ON g.spbh = b.spbh"_s + priced);
        gone.replace(u"LEFT JOIN sp_ckb d"_s, priced + u" LEFT JOIN sp_ckb d"_s);
    } else {
        // SQLite has no LATERAL: the price is written out where it is used.
        for (QString* sql : {&walk, &gone}) {
            sql->replace(u"p.kcdj AS kcje"_s, price + u" AS kcje"_s)
                .replace(u"* p.kcdj AS rkje"_s, u"* "_s + price + u" AS rkje"_s)
                .replace(u"* p.kcdj AS ckje"_s, u"* "_s + price + u" AS ckje"_s)
                .replace(u"p.kcdj"_s, price + u" AS kcdj"_s);
        }
    }
    const int perRow = onPostgres(state) ? 1 : 4;  // the method's value, once per use of the price
    const QVariantList method(perRow, u"商品成本价"_s);
    ld::bench::timePaired(
        state,
        [&] {
            const Statement st = openingStatement(ld::stock::stockCostAnalysisReport(), {}, c->backend());
            ld::db::Query q = c->exec(st.sql, st.values);
            return ld::bench::readAll(q);
        },
        [&] {
            ld::db::Query q = c->exec(walk, method);
            int rows = ld::bench::readAll(q);
            if (rows < 100) {
                ld::db::Query rest = c->exec(gone, method + QVariantList{100 - rows});
                rows += ld::bench::readAll(rest);
            }
            return rows;
        });
}

// The stock alarm's first page as it opens.
void BM_AlarmFirstPage(benchmark::State& state) {
    const ld::db::Backend backend = onPostgres(state) ? ld::db::Backend::Postgres : ld::db::Backend::Sqlite;
    runPair(
        state, [backend] { return openingStatement(ld::stock::stockBelowLowerLimitReport(), {}, backend); },
        u"SELECT g.spbh, "_s + kGoodsColumns +
            u", COALESCE(s.sumkcsl, 0) AS sumkcsl, g.spkcxx - COALESCE(s.sumkcsl, 0) AS cysl FROM sp_spb g"
            u" LEFT JOIN (SELECT spbh, SUM(kcsl) AS sumkcsl FROM sp_spkcb GROUP BY spbh) s ON s.spbh = g.spbh"
            u" WHERE COALESCE(s.sumkcsl, 0) < g.spkcxx ORDER BY g.spbh LIMIT 100"_s);
}

// 库存报警信息, 全部: every goods item of a page, its stock summed over all
// warehouses. Arg 1: 0 the page below the lower limit, 1 above the upper.
void BM_AlarmAll(benchmark::State& state) {
    const bool above = state.range(1) == 1;
    const ReportKind& kind =
        above ? ld::stock::stockAboveUpperLimitReport() : ld::stock::stockBelowLowerLimitReport();
    const QString stock = u"COALESCE(s.sumkcsl, 0)"_s;
    // Below the lower limit every goods item can be listed, so the stock is
    // summed whole, in one pass; above the upper limit only the stock rows of
    // the goods that have one are summed, found through the goods index of
    // the stock rows.
    const QString sums = above ? u"SELECT k.spbh, SUM(k.kcsl) AS sumkcsl FROM sp_spkcb k WHERE k.spbh IN (SELECT"
                                 u" spbh FROM sp_spb WHERE spkcsx > 0) GROUP BY k.spbh"_s
                               : u"SELECT spbh, SUM(kcsl) AS sumkcsl FROM sp_spkcb GROUP BY spbh"_s;
    const QString hand = u"SELECT g.spbh, "_s + kGoodsColumns + u", "_s + stock + u" AS sumkcsl, "_s +
                         (above ? stock + u" - g.spkcsx"_s : u"g.spkcxx - "_s + stock) +
                         u" AS cysl FROM sp_spb g LEFT JOIN ("_s + sums + u") s ON s.spbh = g.spbh WHERE "_s +
                         (above ? u"g.spkcsx > 0 AND "_s + stock + u" > g.spkcsx"_s : stock + u" < g.spkcxx"_s) +
                         u" ORDER BY g.spbh"_s;
    runPair(state, [&kind] { return reportStatement(kind, {}, {}); }, hand);
    state.SetLabel(above ? "above the upper limit" : "below the lower limit");
}

#define STOCK_BENCH(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
STOCK_BENCH(BM_TotalsFirstPage);
STOCK_BENCH(BM_TotalsAll);
STOCK_BENCH(BM_PerWarehouseFirstPage);
STOCK_BENCH(BM_CostAnalysisFirstPage);
STOCK_BENCH(BM_AlarmFirstPage);
BENCHMARK(BM_AlarmAll)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    ld::bench::runWithRatios(&argc, argv);
    ld::bench::closeStockAccountSets();
    return 0;
}
