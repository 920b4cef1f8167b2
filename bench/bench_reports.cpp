// The receipt reports against the bare aggregate statements that yield the
// same rows, on 1,000,000 receipt lines (200,000 receipts of 5 lines over
// 20,000 goods, about 1,000 days from 2024-01-01): the detail report for one
// month, the summary by goods for a year and the month report; and the stock
// view's first page over 20,000 goods × 50 warehouses. Each report row set is
// read whole into memory, as the report window does. The goal: each report
// within 1.5× of its bare statement, the stock page under a second.
// SQLite always; PostgreSQL too when LEDGERDESK_BENCH_PGHOST (and optionally
// LEDGERDESK_BENCH_PGPORT) name a server. The data is generated once per
// backend and run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "database/accountset.h"
#include "datagen.h"
#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"
#include "stock/stock_views_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

struct Target {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ld::db::Connection> conn;
};

constexpr int kGoods = 20000;
constexpr int kWarehouses = 50;

// Every goods item in every warehouse, in one transaction.
void fillStock(ld::db::Connection& c) {
    ld::db::Transaction tx(c);
    auto q = c.prepare(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES (?, ?, ?)"_s);
    for (int w = 1; w <= kWarehouses; ++w) {
        const QString ck = QString::number(w).rightJustified(2, u'0');
        for (int g = 1; g <= kGoods; ++g)
            q.bind(ck).bind(u"SP"_s + QString::number(g).rightJustified(5, u'0')).bind(double((g * 7 + w) % 40)).exec();
    }
    auto ck = c.prepare(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s);
    for (int w = 1; w <= kWarehouses; ++w) {
        const QString code = QString::number(w).rightJustified(2, u'0');
        ck.bind(code).bind(u"仓库"_s + code).exec();
    }
    tx.commit();
}

Target open(bool postgres) {
    Target t;
    const QString name = u"ld_bench_reports"_s;
    ld::db::ConnectionSettings s;
    if (postgres) {
        s.backend = ld::db::Backend::Postgres;
        s.host = qEnvironmentVariable("LEDGERDESK_BENCH_PGHOST");
        s.port = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_PGPORT");
        if (s.port == 0) s.port = 5432;
        s.user = u"postgres"_s;
        ld::database::dropDatabase(s, name);
        ld::database::createDatabase(s, name);
        s.database = name;
    } else {
        t.dir = std::make_unique<QTemporaryDir>();
        s.file = t.dir->filePath(name + u".db"_s);
        s.createIfMissing = true;
    }
    t.conn = ld::db::Connection::open(s);
    ld::database::initializeAccountSet(*t.conn, {.administratorPassword = u"bench"_s});
    ld::bench::DataGenerator gen(*t.conn, {});
    gen.fillGoods(kGoods);
    gen.fillReceipts(200000, 5, kGoods, kWarehouses);
    // A box of 12 for every tenth goods item, so the conversion join finds rows.
    t.conn->execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '箱', 1, 12 FROM sp_spb"
                    u" WHERE spbh LIKE '%0'"_s);
    fillStock(*t.conn);
    if (postgres) t.conn->execute(u"ANALYZE"_s);
    return t;
}

ld::db::Connection* target(benchmark::State& state) {
    static Target targets[2];
    const int backend = int(state.range(0));
    if (backend == 1 && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return nullptr;
    }
    if (!targets[backend].conn) targets[backend] = open(backend == 1);
    return targets[backend].conn.get();
}

ReportSearch period(QDate from, QDate to) {
    ReportSearch s;
    s.dates.insert(u"kdrq_from"_s, from);
    s.dates.insert(u"kdrq_to"_s, to);
    return s;
}

// Reads every value of every row, as a window filling its grid does.
int readAll(ld::db::Query& q) {
    int rows = 0;
    const int fields = q.columnCount();
    while (q.next()) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(q.value(f));
        ++rows;
    }
    return rows;
}

void runReport(benchmark::State& state, const ReportKind& kind, const ReportSearch& search) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    int rows = 0;
    for (auto _ : state) {
        const Statement st = reportStatement(kind, search, {});
        if (!st.ok()) state.SkipWithError("statement refused");
        ld::db::Query q = c->exec(st.sql, st.values);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

void runBare(benchmark::State& state, const QString& sql, const QVariantList& values) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    int rows = 0;
    for (auto _ : state) {
        ld::db::Query q = c->exec(sql, values);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

const QVariantList kMonth{QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0))};
const QVariantList kYear{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(0, 0))};

// The detail report's rows of one month written by hand.
const QString kBareDetail =
    u"SELECT a.djbh, a.kdrq, a.ckmc, b.id, b.spbh, b.spmc, b.spdwmc, b.sl, b.dj, b.je,"
    u" COALESCE(b.je, 0) * COALESCE(w.hl, 1) AS sumwqsje,"
    u" COALESCE(b.je, 0) * COALESCE(w.hl, 1) * 100 / (100 + COALESCE(a.hsl, 0)) AS sumyqsje,"
    u" b.sl * COALESCE(d.sntwo, 1) / COALESCE(d.snone, 1) AS sumsl"
    u" FROM sp_cgjhb a LEFT JOIN sp_cgjhjlb b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"
    u" LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"
    u" WHERE a.djbh LIKE 'CJ%' AND a.kdrq >= ? AND a.kdrq < ? ORDER BY a.djbh, b.id"_s;

// The per-goods totals of a period written by hand (summary and month report).
const QString kBareTotals =
    u"SELECT b.spbh, hh.spmc, SUM(b.sl * COALESCE(d.sntwo, 1) / COALESCE(d.snone, 1)) AS sumsl,"
    u" SUM(COALESCE(b.je, 0) * COALESCE(w.hl, 1)) AS sumwqsje,"
    u" SUM(COALESCE(b.je, 0) * COALESCE(w.hl, 1) * 100 / (100 + COALESCE(a.hsl, 0))) AS sumyqsje"
    u" FROM sp_cgjhb a LEFT JOIN sp_cgjhjlb b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"
    u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"
    u" WHERE a.djbh LIKE 'CJ%' AND a.kdrq >= ? AND a.kdrq < ? GROUP BY b.spbh, hh.spmc ORDER BY b.spbh"_s;

void BM_DetailReportMonth(benchmark::State& state) {
    runReport(state, ld::purchase::receiptDetailReport(), period({2025, 3, 1}, {2025, 3, 31}));
}
void BM_BareDetailMonth(benchmark::State& state) { runBare(state, kBareDetail, kMonth); }
void BM_SummaryReportYear(benchmark::State& state) {
    runReport(state, ld::purchase::receiptSummaryReport(), period({2025, 1, 1}, {2025, 12, 31}));
}
void BM_BareTotalsYear(benchmark::State& state) { runBare(state, kBareTotals, kYear); }
void BM_MonthReport(benchmark::State& state) {
    runReport(state, ld::purchase::receiptMonthReport(), period({2025, 3, 1}, {2025, 3, 31}));
}
void BM_BareTotalsMonth(benchmark::State& state) { runBare(state, kBareTotals, kMonth); }

// The first page the stock view shows: the first 100 goods totals.
void BM_StockViewFirstPage(benchmark::State& state) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    ld::stock::StockFilter first;
    first.limit = 100;
    int rows = 0;
    for (auto _ : state) {
        const Statement st = ld::stock::stockStatement(ld::stock::StockList::GoodsTotals, first, {});
        ld::db::Query q = c->exec(st.sql, st.values);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_DetailReportMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDetailMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryReportYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTotalsYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTotalsMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockViewFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
