// The reports of deliveries and purchase orders and the purchase plan
// analysis against the bare statements that yield the same rows, on
// 1,000,000 lines of each kind (200,000 documents of 5 lines over 20,000
// goods, about 1,000 days from 2024-01-01) and 20,000 goods × 50 warehouses
// of stock, after the account set has statistics. Each row set is read
// whole, as the report window does. The goal:
// each report within 1.3× of its bare statement; the day report of one day
// reads that day's rows through the date index.
// SQLite always; PostgreSQL too when LEDGERDESK_BENCH_PGHOST (and optionally
// LEDGERDESK_BENCH_PGPORT) name a server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "database/statistics.h"
#include "datagen.h"
#include "family/reports/report_query.h"
#include "kit/db/connection.h"
#include "purchase/reports/order_reports.h"
#include "report_pair.h"
#include "timing.h"
#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

using Target = ld::bench::BenchAccountSet;

constexpr int kGoods = 20000;
constexpr int kWarehouses = 50;

// The generated receipts become deliveries ("XC") and purchase orders ("CD")
// with the same lines; a third of the orders are finished and their lines
// partly received.
Target open(bool postgres) {
    Target t = ld::bench::openBenchAccountSet(postgres, u"ld_bench_document_reports"_s);
    ld::db::Connection& c = *t.conn;
    ld::bench::DataGenerator gen(c, {});
    gen.fillGoods(kGoods);
    gen.fillReceipts(200000, 5, kGoods, kWarehouses);
    c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '箱', 1, 12 FROM sp_spb"
              u" WHERE spbh LIKE '%0'"_s);
    c.execute(u"INSERT INTO sp_xschb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, cxyje)"
              u" SELECT 'XC' || SUBSTR(djbh, 3), kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, 10 FROM sp_cgjhb"_s);
    c.execute(u"INSERT INTO sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je)"
              u" SELECT 'XC' || SUBSTR(djbh, 3), spbh, spmc, spdwmc, sl, dj, zk, je FROM sp_cgjhjlb"_s);
    c.execute(u"INSERT INTO sp_cgddb (djbh, kdrq, wldwbh, wldwmc, ze, sfsh, sfzf, sfone, cxyje, sxdj)"
              u" SELECT 'CD' || SUBSTR(djbh, 3), kdrq, wldwbh, wldwmc, ze, sfsh, sfzf,"
              u" CASE WHEN id % 3 = 0 THEN 'Y' ELSE 'N' END, 10, 20 FROM sp_cgjhb"_s);
    c.execute(u"INSERT INTO sp_cgddjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, jhsl)"
              u" SELECT 'CD' || SUBSTR(djbh, 3), spbh, spmc, spdwmc, sl, dj, zk, je, sl - id % 3 FROM sp_cgjhjlb"_s);
    // A fifth of the goods have a reasonable stock level; about half of those are below it.
    c.execute(u"UPDATE sp_spb SET sphlkcl = 1000, mrgysbh = 'S1', mrgysmc = '供应商1' WHERE spbh LIKE '%0' OR spbh LIKE '%5'"_s);
    gen.fillStock(kGoods, kWarehouses);
    // Measured as an account set in use runs: with the planner's statistics.
    ld::database::analyseTables(c);
    ld::bench::settle(c);
    return t;
}

ld::bench::BackendAccountSets g_sets(open);

ld::db::Connection* target(benchmark::State& state) { return g_sets.get(state); }

// Runs a statement and reads every value of every row.
int readStatement(ld::db::Connection& c, const QString& sql, const QVariantList& values) {
    ld::db::Query q = c.exec(sql, values);
    return ld::bench::readAll(q);
}

// The program's statement against the hand-written one, each run and read whole.
void runPair(benchmark::State& state, const Statement& program, const QString& handSql, const QVariantList& handValues) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    if (!program.ok()) {
        state.SkipWithError("statement refused");
        return;
    }
    ld::bench::timePaired(
        state, [&] { return readStatement(*c, program.sql, program.values); },
        [&] { return readStatement(*c, handSql, handValues); });
}

// The report window's statement for a period of the kind's date.
Statement reportFor(const ReportKind& kind, QDate from, QDate to) {
    ReportSearch s;
    s.dates = {{u"kdrq_from"_s, from}, {u"kdrq_to"_s, to}};
    return reportStatement(kind, s, {});
}

QVariantList range(QDate from, QDate to) {
    return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
}

QString prefixed(const QString& alias, const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) out << alias + u'.' + f;
    return out.join(u", "_s);
}

// What a person would write for the same rows: plain joins, the conversion
// row matched on goods and unit as typed, the averages in place.
QString bareJoins(const ReportKind& k) {
    return u" FROM "_s + k.headerTable + u" a LEFT JOIN "_s + k.lineTable +
           u" b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"
           u" LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"_s;
}
const QString kBase = u"COALESCE(b.je, 0) * COALESCE(w.hl, 1)"_s;
const QString kNoTax = u"COALESCE(b.je, 0) * COALESCE(w.hl, 1) * 100.0 / (100.0 + COALESCE(a.hsl, 0))"_s;
const QString kStock = u"b.sl * COALESCE(d.sntwo, 1) / COALESCE(d.snone, 1)"_s;

QString bareLines(const ReportKind& k) {
    QString executed;
    if (!k.executedField.isEmpty())
        executed = u", COALESCE(b."_s + k.executedField + u", 0) AS done, b.sl - COALESCE(b."_s + k.executedField +
                   u", 0) AS hssl"_s;
    const QString prefix = k.prefix.isEmpty() ? QString() : u"a.djbh LIKE '"_s + k.prefix + u"%' AND "_s;
    return u"SELECT "_s + prefixed(u"a"_s, k.headerFields) + u", "_s + prefixed(u"b"_s, k.lineFields) + executed +
           u", "_s + kBase + u" AS sumwqsje, "_s + kNoTax + u" AS sumyqsje, hh.spdwmc AS kcdwmc, "_s + kStock +
           u" AS sumsl, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE "_s + kBase +
           u" / b.sl END AS avgwqsdj, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE "_s + kNoTax +
           u" / b.sl END AS avgyqsdj"_s + bareJoins(k) + u" WHERE "_s + prefix +
           u"a.kdrq >= ? AND a.kdrq < ? ORDER BY a.djbh, b.id"_s;
}

QString bareTotals(const ReportKind& k) {
    const QString goods = u"b.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s;
    const QString sl = u"SUM("_s + kStock + u")"_s;
    const QString base = u"SUM("_s + kBase + u")"_s;
    const QString noTax = u"SUM("_s + kNoTax + u")"_s;
    const QString prefix = k.prefix.isEmpty() ? QString() : u"a.djbh LIKE '"_s + k.prefix + u"%' AND "_s;
    return u"SELECT "_s + goods + u", "_s + sl + u" AS sumsl, "_s + base + u" AS sumwqsje, "_s + noTax +
           u" AS sumyqsje, CASE WHEN COALESCE("_s + sl + u", 0) = 0 THEN 0 ELSE "_s + base + u" / "_s + sl +
           u" END AS avgwqsdj, CASE WHEN COALESCE("_s + sl + u", 0) = 0 THEN 0 ELSE "_s + noTax + u" / "_s + sl +
           u" END AS avgyqsdj"_s + bareJoins(k) + u" WHERE "_s + prefix +
           u"a.sfzf = 'N' AND a.kdrq >= ? AND a.kdrq < ? GROUP BY "_s + goods + u" ORDER BY b.spbh"_s;
}

const QDate kMarch1{2025, 3, 1};
const QDate kMarch31{2025, 3, 31};
const QDate kDay{2025, 3, 12};

void BM_DeliveryDetailMonth(benchmark::State& state) {
    const ReportKind& k = ld::sales::deliveryDetailReport();
    runPair(state, reportFor(k, kMarch1, kMarch31), bareLines(k), range(kMarch1, kMarch31));
}
void BM_DeliveryMonthReport(benchmark::State& state) {
    const ReportKind& k = ld::sales::deliveryMonthReport();
    runPair(state, reportFor(k, kMarch1, kMarch31), bareTotals(k), range(kMarch1, kMarch31));
}
void BM_OrderExecutionMonth(benchmark::State& state) {
    const ReportKind& k = ld::purchase::orderExecutionReport();
    runPair(state, reportFor(k, kMarch1, kMarch31), bareLines(k), range(kMarch1, kMarch31));
}
void BM_OrderDayReport(benchmark::State& state) {
    const ReportKind& k = ld::purchase::orderDayReport();
    runPair(state, reportFor(k, kDay, kDay), bareTotals(k), range(kDay, kDay));
}
const QString kBarePlan =
    u"SELECT hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.sphlkcl, hh.mrgysbh,"
    u" hh.mrgysmc, s.sumkcsl, hh.sphlkcl - s.sumkcsl AS cysl FROM sp_spb hh JOIN (SELECT spbh,"
    u" SUM(kcsl) AS sumkcsl FROM sp_spkcb GROUP BY spbh) s ON s.spbh = hh.spbh"
    u" WHERE s.sumkcsl < hh.sphlkcl ORDER BY hh.spbh"_s;
void BM_PlanAnalysisAll(benchmark::State& state) {
    runPair(state, reportStatement(ld::purchase::purchasePlanAnalysisReport(), ReportSearch{}, {}), kBarePlan, {});
}
// The window opens with the first 100 rows.
void BM_PlanAnalysisOpening(benchmark::State& state) {
    const ld::db::Backend backend = state.range(0) == 1 ? ld::db::Backend::Postgres : ld::db::Backend::Sqlite;
    runPair(state, openingStatement(ld::purchase::purchasePlanAnalysisReport(), {}, backend),
            kBarePlan + u" LIMIT 100"_s, {});
}

#define REPORT_BENCH(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
REPORT_BENCH(BM_DeliveryDetailMonth);
REPORT_BENCH(BM_DeliveryMonthReport);
REPORT_BENCH(BM_OrderExecutionMonth);
REPORT_BENCH(BM_OrderDayReport);
REPORT_BENCH(BM_PlanAnalysisAll);
REPORT_BENCH(BM_PlanAnalysisOpening);

}  // namespace

int main(int argc, char** argv) { return ld::bench::runReportBenchmarks(argc, argv, g_sets); }
