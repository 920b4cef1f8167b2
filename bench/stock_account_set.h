#pragma once

// The account set the stock benchmarks share, one per backend, filled on
// first use: 20,000 goods with stock limits, their stock in 55 warehouses
// (687,500 stock rows), a stocktake warehouse "90" (盘点仓) of 10,000 goods,
// LEDGERDESK_BENCH_LEDGER stock ledger rows and audit records (default
// 1,000,000), and the planner's statistics. LEDGERDESK_BENCH_WAREHOUSES sets
// fewer warehouses for a quick run. Arg 0 = SQLite, 1 = PostgreSQL (when
// LEDGERDESK_BENCH_PGHOST, and optionally LEDGERDESK_BENCH_PGPORT, name a
// server).
#include <benchmark/benchmark.h>

#include "kit/db/connection.h"

namespace ld::bench {

inline constexpr int kStockGoods = 20000;
inline constexpr int kStocktakeGoods = 10000;
inline const QString kStocktakeWarehouse = QStringLiteral("90");
inline const QString kStocktakeWarehouseName = QStringLiteral("盘点仓");

// The benchmark's account set; none after marking the benchmark skipped.
db::Connection* stockAccountSet(benchmark::State& state);
// Closed before the application object goes away.
void closeStockAccountSets();

}  // namespace ld::bench
