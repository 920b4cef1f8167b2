#pragma once

// The timed loop the benchmarks share: the operation run once untimed, then
// timed, and what every benchmark reports of the rows it read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/db/connection.h"
#include "memory.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LD_BENCH_CALLGRIND 1
#endif

namespace ld::bench {

// Runs a benchmark's operation once before its timed loop. The first run
// after the data is generated fills the caches (the database's pages, the
// server's plans, the process's memory) and would charge them to whichever
// side runs first; one untimed run of each side gives both the caches of an
// account set in use.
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

// Whether a paired benchmark also measures each side's peak memory.
enum class Peak { Skip, Measure };

// At least this many timed runs of each side go into a paired benchmark's
// figures, however few iterations the library asks for;
// LEDGERDESK_BENCH_ROUNDS sets another number (under callgrind, where each
// run's count of instructions is the same from one run to the next).
inline int minRounds() {
    const int n = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_ROUNDS");
    return n > 0 ? n : 30;
}

// Under callgrind (bench/instructions.sh runs the benchmark so, counting
// nothing at the start), each timed run of a side is counted by itself:
// counting is on for that run alone, and its count is written out under the
// side; the reporter marks the end of each benchmark's runs with its name
// (RatioReporter in ratio.h), so the script gives each side's instructions
// per run beside the times. Outside valgrind it does nothing.
class CountedRun {
public:
    explicit CountedRun(int side) {
#ifdef LD_BENCH_CALLGRIND
        if (RUNNING_ON_VALGRIND) {
            m_label = side == 0 ? "ld-run program" : "ld-run hand";
            CALLGRIND_TOGGLE_COLLECT;
        }
#else
        (void)side;
#endif
    }
    ~CountedRun() {
#ifdef LD_BENCH_CALLGRIND
        if (m_label.empty()) return;
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(m_label.c_str());
#endif
    }
    CountedRun(const CountedRun&) = delete;
    CountedRun& operator=(const CountedRun&) = delete;

private:
    std::string m_label;
};

// The median of `runs` (ms); 0 for none.
inline double medianOf(std::vector<double> runs) {
    if (runs.empty()) return 0;
    const size_t mid = runs.size() / 2;
    std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(mid), runs.end());
    const double upper = runs[mid];
    if (runs.size() % 2 == 1) return upper;
    return (upper + *std::max_element(runs.begin(), runs.begin() + std::ptrdiff_t(mid))) / 2;
}

// Times the program's operation against the hand-written one, the two in
// turn within every iteration: program, hand-written, hand-written, program,
// so that neither side always runs first, even in a benchmark of a single
// iteration. Each side then meets the same states of the machine (another
// tenant's load, the processor's speed, the caches the other side left),
// which on a shared host change from one second to the next; timing each
// side in runs of its own would give the side that happened to meet a slow
// moment the worse figure. Both sides run once
// untimed first. Each side returns the number of rows it read (or wrote);
// when the counts differ the two do not do the same work and the benchmark
// fails.
// Reports "program_ms" and "hand_ms", the median time of one run of each
// side over at least kMinRounds runs (more rounds in the same alternation
// follow the library's iterations when it asked for fewer), so that a
// moment of another tenant's load moves neither figure; with Peak::Measure
// the largest growth of the process during one run of each side
// ("program_peak_mb", "hand_peak_mb"), and "rows". A side that keeps what it
// read from one run to the next gives it up in `release(side)`, called
// untimed before each of its runs, so that its peak is that of one run
// from nothing held. The benchmark's own time is the sum of both sides, so
// it is registered with UseManualTime().
template <class Program, class Hand, class Release = void (*)(int)>
void timePaired(benchmark::State& state, Program&& program, Hand&& hand, Peak peak = Peak::Skip,
                Release&& release = [](int) {}) {
    untimedFirstRun(program);
    untimedFirstRun(hand);
    std::vector<double> ms[2];
    double peakMb[2] = {0, 0};
    int rows[2] = {0, 0};
    const auto runSide = [&](int side) {
        release(side);
        std::optional<PeakMemory> memory;
        if (peak == Peak::Measure) memory.emplace();
        const auto start = std::chrono::steady_clock::now();
        {
            const CountedRun counted(side);
            rows[side] = side == 0 ? program() : hand();
        }
        const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms[side].push_back(elapsed);
        if (memory) peakMb[side] = std::max(peakMb[side], memory->growthMb());
        return elapsed;
    };
    const auto oneRound = [&] { return runSide(0) + runSide(1) + runSide(1) + runSide(0); };
    bool failed = false;
    for (auto _ : state) {
        state.SetIterationTime(oneRound() / 1000.0);
        if (rows[0] != rows[1]) {
            state.SkipWithError("the program and the hand-written side read different numbers of rows");
            failed = true;
            break;
        }
    }
    if (ms[0].empty() || failed) return;
    while (ms[0].size() < size_t(minRounds())) oneRound();
    state.counters["program_ms"] = medianOf(ms[0]);
    state.counters["hand_ms"] = medianOf(ms[1]);
    state.counters["rounds"] = double(ms[0].size());
    if (peak == Peak::Measure) {
        state.counters["program_peak_mb"] = peakMb[0];
        state.counters["hand_peak_mb"] = peakMb[1];
    }
    state.counters["rows"] = rows[0];
}

}  // namespace ld::bench
