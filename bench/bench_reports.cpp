// The receipt reports against the bare aggregate statements that yield the
// same rows, on 1,000,000 receipt lines (200,000 receipts of 5 lines over
// 20,000 goods, about 1,000 days from 2024-01-01), after the account set has
// statistics: the detail report for one month and whole, the summary by
// goods for a year and the month report (the stock view's pages are
// measured in bench_stock). The program's side is the report window's
// search: its statement, the fill of its grid's rows and the footers (sums,
// and header amounts once per document) over those rows; the hand-written
// side is its statement and a plain fill of the same rows. SQLite always;
// PostgreSQL too when LEDGERDESK_BENCH_PGHOST (and optionally
// LEDGERDESK_BENCH_PGPORT) name a server. The data is generated once per
// backend and run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "database/accountset.h"
#include "database/statistics.h"
#include "datagen.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "report_pair.h"
#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

using Target = ld::bench::BenchAccountSet;

constexpr int kGoods = 20000;
constexpr int kWarehouses = 50;

Target open(bool postgres) {
    Target t = ld::bench::openBenchAccountSet(postgres, u"ld_bench_reports"_s);
    ld::bench::DataGenerator gen(*t.conn, {});
    gen.fillGoods(kGoods);
    gen.fillReceipts(200000, 5, kGoods, kWarehouses);
    // A box of 12 for every tenth goods item, so the conversion join finds rows.
    t.conn->execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '箱', 1, 12 FROM sp_spb"
                    u" WHERE spbh LIKE '%0'"_s);
    ld::database::analyseTables(*t.conn);
    ld::bench::settle(*t.conn);
    return t;
}

ld::bench::BackendAccountSets g_sets(open);

using ld::bench::period;

const QVariantList kMonth{QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0))};
const QVariantList kYear{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(0, 0))};

// The hand-written equivalents read exactly the columns the reports show, so
// the comparison measures the statements, not the width of their rows. Their
// joins are the plain ones a person would write: the conversion row matched
// on goods and unit as typed, the averages computed in place.
QString prefixed(const QString& alias, const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) out << alias + u'.' + f;
    return out.join(u", "_s);
}

const QString kBareJoins =
    u" FROM sp_cgjhb a LEFT JOIN sp_cgjhjlb b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"
    u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"_s;
const QString kBareBase = u"COALESCE(b.je, 0) * COALESCE(w.hl, 1)"_s;
const QString kBareNoTax = u"COALESCE(b.je, 0) * COALESCE(w.hl, 1) * 100.0 / (100.0 + COALESCE(a.hsl, 0))"_s;
const QString kBareStock = u"b.sl * COALESCE(d.sntwo, 1) / COALESCE(d.snone, 1)"_s;

// The detail report's rows of one month.
QString bareDetail() {
    const ReportKind& k = ld::purchase::receiptDetailReport();
    return u"SELECT "_s + prefixed(u"a"_s, k.headerFields) + u", "_s + prefixed(u"b"_s, k.lineFields) + u", "_s +
           kBareBase + u" AS sumwqsje, "_s + kBareNoTax + u" AS sumyqsje, hh.spdwmc AS kcdwmc, "_s + kBareStock +
           u" AS sumsl, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE "_s + kBareBase +
           u" / b.sl END AS avgwqsdj, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE "_s + kBareNoTax +
           u" / b.sl END AS avgyqsdj"_s + kBareJoins +
           u" WHERE a.djbh LIKE 'CJ%' AND a.kdrq >= ? AND a.kdrq < ? ORDER BY a.djbh, b.id"_s;
}

// Every receipt line, as the detail report shows them without a period.
QString bareDetailAll() {
    QString sql = bareDetail();
    return sql.replace(u" AND a.kdrq >= ? AND a.kdrq < ?"_s, QString());
}

// The per-goods totals of a period (summary; the month report leaves void
// receipts out).
QString bareTotals(bool excludeVoid) {
    const QString goods = u"b.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s;
    const QString sl = u"SUM("_s + kBareStock + u")"_s;
    const QString base = u"SUM("_s + kBareBase + u")"_s;
    const QString noTax = u"SUM("_s + kBareNoTax + u")"_s;
    return u"SELECT "_s + goods + u", "_s + sl + u" AS sumsl, "_s + base + u" AS sumwqsje, "_s + noTax +
           u" AS sumyqsje, CASE WHEN COALESCE("_s + sl + u", 0) = 0 THEN 0 ELSE "_s + base + u" / "_s + sl +
           u" END AS avgwqsdj, CASE WHEN COALESCE("_s + sl + u", 0) = 0 THEN 0 ELSE "_s + noTax + u" / "_s + sl +
           u" END AS avgyqsdj"_s + kBareJoins + u" WHERE a.djbh LIKE 'CJ%'"_s +
           (excludeVoid ? u" AND a.sfzf = 'N'"_s : QString()) + u" AND a.kdrq >= ? AND a.kdrq < ? GROUP BY "_s +
           goods + u" ORDER BY b.spbh"_s;
}

void BM_DetailReportMonth(benchmark::State& state) {
    g_sets.runPair(state, ld::purchase::receiptDetailReport(), period({2025, 3, 1}, {2025, 3, 31}), bareDetail(), kMonth);
}
void BM_DetailReportAll(benchmark::State& state) {
    g_sets.runPair(state, ld::purchase::receiptDetailReport(), ReportSearch{}, bareDetailAll(), {});
}
void BM_SummaryReportYear(benchmark::State& state) {
    g_sets.runPair(state, ld::purchase::receiptSummaryReport(), period({2025, 1, 1}, {2025, 12, 31}), bareTotals(false),
            kYear);
}
void BM_MonthReport(benchmark::State& state) {
    g_sets.runPair(state, ld::purchase::receiptMonthReport(), period({2025, 3, 1}, {2025, 3, 31}), bareTotals(true), kMonth);
}

BENCHMARK(BM_DetailReportMonth)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// One iteration runs each side twice.
BENCHMARK(BM_DetailReportAll)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryReportYear)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthReport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ld::bench::runReportBenchmarks(argc, argv, g_sets); }
