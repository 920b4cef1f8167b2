#pragma once

// The timed loop the benchmarks share: the operation run once untimed, then
// timed, and what every benchmark reports of the rows it read.
#include <benchmark/benchmark.h>

#include "kit/db/connection.h"

namespace ld::bench {

// Runs a benchmark's operation once before its timed loop. The first run
// after the data is generated fills the caches (the database's pages, the
// server's plans, the process's memory) and would charge them to whichever
// side runs first; one untimed run gives both sides the caches of an account
// set in use. Each side then times only runs of its own operation.
template <class Operation>
void untimedFirstRun(Operation&& once) {
    once();
}

// Reads every value of every row, as a window filling its grid does.
inline int readAll(db::Query& q) {
    int rows = 0;
    const int fields = q.columnCount();
    while (q.next()) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(q.value(f));
        ++rows;
    }
    return rows;
}

// Times `read`, which runs one statement and returns the number of rows it
// read, after one untimed run; reports the rows of the last run.
template <class Read>
void timeRows(benchmark::State& state, Read&& read) {
    untimedFirstRun(read);
    int rows = 0;
    for (auto _ : state) rows = read();
    state.counters["rows"] = rows;
}

}  // namespace ld::bench
