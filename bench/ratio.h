#pragma once

// Prints, after the usual console table, each paired benchmark's program side
// beside its hand-written side with the ratio of their times per run (see
// timePaired in timing.h), and of their peak memory where both report one,
// with the machine's load average (one minute) when each figure was taken:
// on a shared host a ratio taken under a load above the number of cores is
// a figure of the host as much as of the program.
// Unless the command line says otherwise, each benchmark runs three times,
// the repetitions of all benchmarks in random order, and the medians are
// compared. Benchmarks that count operations per second for a number of
// operators (counters "operations_per_second" and "operators", the workload
// in the label) are listed too: each workload's throughput with the most
// operators beside its throughput with one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LD_BENCH_CALLGRIND_MARKS 1
#endif

namespace ld::bench {

// The one-minute load average of the machine; -1 where it cannot be read.
inline double loadAverage() {
    double load = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With --benchmark_repetitions the median of the repetitions
            // stands for the benchmark; it is reported after them.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = r.run_name.str();
#ifdef LD_BENCH_CALLGRIND_MARKS
            // Under callgrind the counted runs written out since the last
            // mark are this benchmark's (see CountedRun in timing.h).
            if (RUNNING_ON_VALGRIND && r.run_type == Run::RT_Iteration) {
                const std::string mark = "ld-end " + name;
                CALLGRIND_DUMP_STATS_AT(mark.c_str());
            }
#endif
            m_loads[name] = loadAverage();
            keep(r, name, "program_ms", "hand_ms", m_times);
            keep(r, name, "program_peak_mb", "hand_peak_mb", m_peaks);
            keepThroughput(r);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        printTable(m_times, "ms", "%-44s %14.3f %14.3f %7.2f %6.2f\n");
        printTable(m_peaks, "MB", "%-44s %14.1f %14.1f %7.2f %6.2f\n");
        printScaling();
        std::fflush(stdout);
    }

private:
    using Figures = std::map<std::string, std::pair<double, double>>;

    static void keep(const Run& r, const std::string& name, const char* program, const char* hand, Figures& into) {
        const auto p = r.counters.find(program);
        const auto h = r.counters.find(hand);
        if (p != r.counters.end() && h != r.counters.end()) into[name] = {p->second.value, h->second.value};
    }

    // Each program figure beside its hand-written one; nothing when there are none.
    void printTable(const Figures& figures, const char* unit, const char* format) const {
        bool heading = false;
        for (const auto& [name, pair] : figures) {
            if (pair.second <= 0) continue;
            if (!heading)
                std::printf("\n%-44s %14s %14s %7s %6s\n", "program / hand-written", (std::string("program ") + unit).c_str(),
                            (std::string("hand-written ") + unit).c_str(), "ratio", "load");
            heading = true;
            const auto load = m_loads.find(name);
            std::printf(format, name.c_str(), pair.first, pair.second, pair.first / pair.second,
                        load == m_loads.end() ? -1.0 : load->second);
        }
    }

    void keepThroughput(const Run& r) {
        const auto ops = r.counters.find("operations_per_second");
        const auto operators = r.counters.find("operators");
        if (ops == r.counters.end() || operators == r.counters.end()) return;
        m_throughput[r.run_name.function_name + " " + r.report_label][int(operators->second.value)] =
            ops->second.value;
    }

    // Per workload: operations per second with one operator and with the
    // most, and how many times the throughput of one the most give.
    void printScaling() const {
        bool heading = false;
        for (const auto& [workload, byOperators] : m_throughput) {
            const auto one = byOperators.find(1);
            const auto most = std::prev(byOperators.end());
            if (one == byOperators.end() || most == one || one->second <= 0) continue;
            if (!heading)
                std::printf("\n%-64s %12s %12s %7s\n", "throughput, operations per second", "1 operator",
                            "n operators", "ratio");
            heading = true;
            const std::string row = workload + ", n = " + std::to_string(most->first);
            std::printf("%-64s %12.1f %12.1f %7.2f\n", row.c_str(), one->second, most->second,
                        most->second / one->second);
        }
    }

    Figures m_times;  // time per run of each side in ms
    std::map<std::string, double> m_loads;  // the load average as each benchmark ended
    Figures m_peaks;  // peak memory growth of each side in MB
    // Operations per second of each workload by number of operators.
    std::map<std::string, std::map<int, double>> m_throughput;
};

// Runs the benchmarks the command line selects through a RatioReporter.
inline void runWithRatios(int* argc, char** argv) {
    std::vector<char*> args(argv, argv + *argc);
    const auto given = [&](const char* flag) {
        for (char* a : args)
            if (std::strncmp(a, flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleaving);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace ld::bench
