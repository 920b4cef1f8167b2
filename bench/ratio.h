#pragma once

// Prints, after the usual console table, each program benchmark beside its
// hand-written counterpart with the ratio of their real times per iteration.
// A pair is named once (program name, hand-written name); runs match by the
// arguments after the name, so "BM_SaveAndAudit/1/20" pairs with
// "BM_BareSaveAndAudit/1/20". Where both sides report a "peak_mb" counter
// (see memory.h), the ratio of their peak memory follows. Unless the command
// line says otherwise, each benchmark runs three times, the repetitions of
// all benchmarks in random order, and the medians are compared: the two
// sides of a pair then meet the same states of the machine (caches, memory
// the process has given back, other work on the host) rather than the side
// that runs first meeting them alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ld::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With --benchmark_repetitions the median of the repetitions
            // stands for the benchmark; it is reported after them.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = r.run_name.str();
            m_times[name] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
            const auto peak = r.counters.find("peak_mb");
            if (peak != r.counters.end()) m_peaks[name] = peak->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        printTable(m_times, "ms", "%-44s %14.3f %14.3f %7.2f\n");
        printTable(m_peaks, "MB", "%-44s %14.1f %14.1f %7.2f\n");
        std::fflush(stdout);
    }

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }

    // Each paired figure beside its hand-written one; nothing when no pair has both.
    void printTable(const std::map<std::string, double>& figures, const char* unit, const char* format) const {
        bool heading = false;
        for (const auto& [program, bare] : m_pairs) {
            for (const auto& [name, figure] : figures) {
                if (name.rfind(program, 0) != 0) continue;
                const std::string args = name.substr(program.size());
                if (!args.empty() && args[0] != '/') continue;
                const auto other = figures.find(bare + args);
                if (other == figures.end() || other->second <= 0) continue;
                if (!heading)
                    std::printf("\n%-44s %14s %14s %7s\n", "program / hand-written", (std::string("program ") + unit).c_str(),
                                (std::string("hand-written ") + unit).c_str(), "ratio");
                heading = true;
                std::printf(format, name.c_str(), figure, other->second, figure / other->second);
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_times;  // real time per iteration in ms
    std::map<std::string, double> m_peaks;  // peak memory growth in MB
};

// Runs the benchmarks the command line selects through a RatioReporter.
inline void runWithRatios(int* argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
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
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace ld::bench
