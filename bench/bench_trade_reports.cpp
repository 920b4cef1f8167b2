// The reports across the three kinds of each side's shared tables against
// the bare statements that yield the same rows, on 1,000,000 lines a side
// (200,000 documents of 5 lines over 20,000 goods, about 1,000 days from
// 2024-01-01; every fifth purchase document a return and every seventh an
// exchange, the same for sales), after the account set has statistics. The
// goal: each report within 1.3× of its bare statement, with one copy of the
// rows in memory. LEDGERDESK_BENCH_DOCUMENTS sets a smaller number of
// documents for a quick run. SQLite always; PostgreSQL too when
// LEDGERDESK_BENCH_PGHOST (and optionally LEDGERDESK_BENCH_PGPORT) name a server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "database/statistics.h"
#include "datagen.h"
#include "family/reports/report_query.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "statistics/reports/trade_reports.h"
#include "report_pair.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;
namespace st = ld::statistics;

namespace {

using Target = ld::bench::BenchAccountSet;

constexpr int kGoods = 20000;
constexpr int kWarehouses = 50;

int documents() {
    const int n = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_DOCUMENTS");
    return n > 0 ? n : 200000;
}

// The generated receipts, some renamed into returns and exchanges, and the
// same documents again as deliveries, returns and exchanges with a cost.
Target open(bool postgres) {
    Target t = ld::bench::openBenchAccountSet(postgres, u"ld_bench_trade_reports"_s);
    ld::db::Connection& c = *t.conn;
    ld::bench::DataGenerator gen(c, {});
    gen.fillGoods(kGoods);
    gen.fillReceipts(documents(), 5, kGoods, kWarehouses);
    c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '箱', 1, 12 FROM sp_spb"
              u" WHERE spbh LIKE '%0'"_s);
    const QString kind = u"CASE WHEN h.id % 5 = 0 THEN '%1' WHEN h.id % 7 = 0 THEN '%2' ELSE '%3' END"_s;
    c.execute(u"UPDATE sp_cgjhjlb SET djbh = (SELECT "_s + kind.arg(u"CT"_s, u"CH"_s, u"CJ"_s) +
              u" || SUBSTR(h.djbh, 3) FROM sp_cgjhb h WHERE h.djbh = sp_cgjhjlb.djbh)"_s);
    c.execute(u"UPDATE sp_cgjhb SET djbh = "_s + QString(kind).replace(u"h.id"_s, u"id"_s).arg(u"CT"_s, u"CH"_s, u"CJ"_s) +
              u" || SUBSTR(djbh, 3)"_s);
    c.execute(u"INSERT INTO sp_xschb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, cxyje, bmbh, bmmc, zrxm)"
              u" SELECT CASE SUBSTR(djbh, 1, 2) WHEN 'CT' THEN 'XT' WHEN 'CH' THEN 'XH' ELSE 'XC' END || SUBSTR(djbh, 3),"
              u" kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, 10, '000' || (id % 9), '部门' || (id % 9),"
              u" '业务员' || (id % 13) FROM sp_cgjhb"_s);
    c.execute(u"INSERT INTO sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, cbj)"
              u" SELECT CASE SUBSTR(djbh, 1, 2) WHEN 'CT' THEN 'XT' WHEN 'CH' THEN 'XH' ELSE 'XC' END || SUBSTR(djbh, 3),"
              u" spbh, spmc, spdwmc, sl, dj, zk, je, dj * 0.8 FROM sp_cgjhjlb"_s);
    ld::database::analyseTables(c);
    ld::bench::settle(c);
    return t;
}

ld::bench::BackendAccountSets g_sets(open);

using ld::bench::period;

const QVariantList kMonth{QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0))};
const QVariantList kYear{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(0, 0))};

// What a person would write: the sign as a case on the number prefix, the
// plain joins, the averages in place.
QString joins(const char* header, const char* lines) {
    return u" FROM "_s + QString::fromLatin1(header) + u" a LEFT JOIN "_s + QString::fromLatin1(lines) +
           u" b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"
           u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"_s;
}
const QString kPurchaseSign = u"(CASE WHEN a.djbh LIKE 'CT%' OR a.djbh LIKE 'CH%' THEN -1 ELSE 1 END)"_s;
const QString kSalesSign = u"(CASE WHEN a.djbh LIKE 'XT%' THEN -1 ELSE 1 END)"_s;
QString base(const QString& sign) { return sign + u" * COALESCE(b.je, 0) * COALESCE(w.hl, 1)"_s; }
QString noTax(const QString& sign) { return base(sign) + u" * 100.0 / (100.0 + COALESCE(a.hsl, 0))"_s; }
QString stock(const QString& sign) { return sign + u" * b.sl * COALESCE(d.sntwo, 1) / COALESCE(d.snone, 1)"_s; }

// The lines of the period grouped by goods code first, with only the
// conversion row each line needs; the goods' names joined to the 20,000
// totals afterwards, not to every line.
QString goodsSums(bool purchase, const QString& extraSums, const QString& where) {
    const QString sign = purchase ? kPurchaseSign : kSalesSign;
    return u"SELECT b.spbh, SUM("_s + stock(sign) + u") AS sumsl, SUM("_s + base(sign) + u") AS sumwqsje, SUM("_s +
           noTax(sign) + u") AS sumyqsje"_s + extraSums + u" FROM "_s +
           (purchase ? u"sp_cgjhb a LEFT JOIN sp_cgjhjlb"_s : u"sp_xschb a LEFT JOIN sp_xschjlb"_s) +
           u" b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh"
           u" AND d.dwmc = b.spdwmc WHERE "_s +
           where + u" GROUP BY b.spbh"_s;
}
const QString kGoodsNames = u"t.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s;

QString bareGoodsTotals(bool purchase, bool excludeVoid, bool audited) {
    const QString where = u"a.kdrq >= ? AND a.kdrq < ?"_s + (excludeVoid ? u" AND a.sfzf = 'N'"_s : QString()) +
                          (audited ? u" AND a.sfsh = 'Y'"_s : QString());
    return u"SELECT "_s + kGoodsNames +
           u", t.sumsl, t.sumwqsje, t.sumyqsje, CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE t.sumwqsje / t.sumsl"
           u" END AS avgwqsdj, CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE t.sumyqsje / t.sumsl END AS avgyqsdj"
           u" FROM ("_s +
           goodsSums(purchase, {}, where) + u") t LEFT JOIN sp_spb hh ON hh.spbh = t.spbh ORDER BY t.spbh"_s;
}

QString bareSalesDetail() {
    const ReportKind& k = st::salesDetailReport();
    QStringList select;
    for (const QString& f : k.headerFields) select << (f == u"ze"_s ? kSalesSign + u" * a.ze AS ze"_s : u"a."_s + f);
    for (const QString& f : k.lineFields)
        select << (f == u"sl"_s || f == u"je"_s ? kSalesSign + u" * b."_s + f + u" AS "_s + f : u"b."_s + f);
    return u"SELECT "_s + select.join(u", "_s) + u", "_s + base(kSalesSign) + u" AS sumwqsje, "_s +
           noTax(kSalesSign) + u" AS sumyqsje, hh.spdwmc AS kcdwmc, "_s + stock(kSalesSign) +
           u" AS sumsl, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE COALESCE(b.je, 0) * COALESCE(w.hl, 1) / b.sl"
           u" END AS avgwqsdj, CASE WHEN COALESCE(b.sl, 0) = 0 THEN 0 ELSE COALESCE(b.je, 0) * COALESCE(w.hl, 1)"
           u" * 100.0 / (100.0 + COALESCE(a.hsl, 0)) / b.sl END AS avgyqsdj"_s +
           joins("sp_xschb", "sp_xschjlb") + u" WHERE a.kdrq >= ? AND a.kdrq < ? ORDER BY a.djbh, b.id"_s;
}

QString bareProfitRanking() {
    return u"SELECT "_s + kGoodsNames +
           u", t.sumsl, t.sumwqsje, t.sumyqsje, t.sumcbje, COALESCE(t.sumwqsje, 0) - COALESCE(t.sumcbje, 0) AS xsmlwqs"
           u" FROM ("_s +
           goodsSums(false, u", SUM(("_s + stock(kSalesSign) + u") * b.cbj) AS sumcbje"_s,
                     u"a.sfsh = 'Y' AND a.sfzf = 'N' AND a.kdrq >= ? AND a.kdrq < ?"_s) +
           u") t LEFT JOIN sp_spb hh ON hh.spbh = t.spbh"
           u" ORDER BY COALESCE(t.sumwqsje, 0) - COALESCE(t.sumcbje, 0) DESC, t.spbh"_s;
}

QString bareDepartments() {
    return u"SELECT a.bmbh, MAX(a.bmmc) AS bmmc, SUM("_s + base(kSalesSign) + u") AS sumwqsje, SUM("_s +
           noTax(kSalesSign) + u") AS sumyqsje FROM sp_xschb a LEFT JOIN sp_xschjlb b ON b.djbh = a.djbh"
           u" LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"
           u" WHERE a.sfsh = 'Y' AND a.sfzf = 'N' AND a.kdrq >= ? AND a.kdrq < ? GROUP BY a.bmbh ORDER BY a.bmbh"_s;
}

void BM_PurchaseSummaryYear(benchmark::State& state) {
    g_sets.runPair(state, st::purchaseSummaryReport(), period({2025, 1, 1}, {2025, 12, 31}),
            bareGoodsTotals(true, false, false), kYear);
}
void BM_SalesMonthReport(benchmark::State& state) {
    ReportSearch s = period({2025, 3, 1}, {2025, 3, 31});
    s.texts.insert(u"sfsh"_s, u"Y"_s);
    g_sets.runPair(state, st::salesMonthReport(), s, bareGoodsTotals(false, true, true), kMonth);
}
void BM_SalesDetailMonth(benchmark::State& state) {
    g_sets.runPair(state, st::salesDetailReport(), period({2025, 3, 1}, {2025, 3, 31}), bareSalesDetail(), kMonth);
}
void BM_GoodsProfitRankingYear(benchmark::State& state) {
    g_sets.runPair(state, st::goodsProfitRanking(), period({2025, 1, 1}, {2025, 12, 31}), bareProfitRanking(), kYear);
}
void BM_DepartmentSummaryYear(benchmark::State& state) {
    g_sets.runPair(state, st::departmentSummary(), period({2025, 1, 1}, {2025, 12, 31}), bareDepartments(), kYear);
}

BENCHMARK(BM_PurchaseSummaryYear)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesMonthReport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesDetailMonth)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsProfitRankingYear)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DepartmentSummaryYear)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ld::bench::runReportBenchmarks(argc, argv, g_sets); }
