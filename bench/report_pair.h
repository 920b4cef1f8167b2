#pragma once

// What the report benchmarks share: one account set per backend, filled on
// first use, and the report window's search timed against the bare
// statement that yields the same rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "datagen.h"
#include "family/reports/report_query.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "ratio.h"
#include "timing.h"

namespace ld::bench {

// The account sets of the backend argument (0 SQLite, 1 PostgreSQL when
// LEDGERDESK_BENCH_PGHOST names a server), each filled by `open` on first use.
class BackendAccountSets {
public:
    using Open = BenchAccountSet (*)(bool postgres);
    explicit BackendAccountSets(Open open) : m_open(open) {}

    // The benchmark's account set; none after marking the benchmark skipped.
    db::Connection* get(benchmark::State& state) {
        const int backend = int(state.range(0));
        if (backend == 1 && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
            state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
            return nullptr;
        }
        if (!m_sets[backend].conn) m_sets[backend] = m_open(backend == 1);
        return m_sets[backend].conn.get();
    }
    // The report window's search against the bare statement, on this
    // benchmark's account set (runReportPair below).
    void runPair(benchmark::State& state, const family::reports::ReportKind& kind,
                 const family::reports::ReportSearch& search, const QString& handSql, const QVariantList& handValues);
    // Closed before the application object goes away.
    void close() {
        for (BenchAccountSet& s : m_sets) {
            s.conn.reset();
            s.dir.reset();
        }
    }

private:
    Open m_open;
    BenchAccountSet m_sets[2];
};

// A search of the document dates from `from` to `to`, both included.
inline family::reports::ReportSearch period(QDate from, QDate to) {
    family::reports::ReportSearch s;
    s.dates.insert(QStringLiteral("kdrq_from"), from);
    s.dates.insert(QStringLiteral("kdrq_to"), to);
    return s;
}

// The report window's search (the statement, the grid's rows filled once,
// the footers computed over those rows) against the bare statement and a
// plain fill of its rows. Each side's peak is that of one search with no
// rows held before it.
inline void runReportPair(benchmark::State& state, db::Connection* c, const family::reports::ReportKind& kind,
                          const family::reports::ReportSearch& search, const QString& handSql,
                          const QVariantList& handValues) {
    if (!c) return;  // skipped
    dataset::DataSet programRows, handRows;
    timePaired(
        state,
        [&] {
            const family::reports::Statement st = family::reports::reportStatement(kind, search, {});
            if (!st.ok()) state.SkipWithError("statement refused");
            db::Query q = c->exec(st.sql, st.values);
            programRows.fillFrom(q);
            benchmark::DoNotOptimize(family::reports::footerTotals(kind, programRows));
            return programRows.rowCount();
        },
        [&] {
            db::Query q = c->exec(handSql, handValues);
            handRows.fillFrom(q);
            return handRows.rowCount();
        },
        Peak::Measure, [&](int side) { (side == 0 ? programRows : handRows).clearStructure(); });
    state.counters["columns"] = programRows.fieldCount();
}

inline void BackendAccountSets::runPair(benchmark::State& state, const family::reports::ReportKind& kind,
                                        const family::reports::ReportSearch& search, const QString& handSql,
                                        const QVariantList& handValues) {
    runReportPair(state, get(state), kind, search, handSql, handValues);
}

// A report benchmark's main: the benchmarks with their ratios, then the
// account sets closed.
inline int runReportBenchmarks(int argc, char** argv, BackendAccountSets& sets) {
    db::prepareProcess();
    QCoreApplication app(argc, argv);
    runWithRatios(&argc, argv);
    sets.close();
    return 0;
}

}  // namespace ld::bench
