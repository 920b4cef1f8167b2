// A 付款单 writing off 1, 5, 20 or 200 purchase documents, as the operator saves
// and audits it (the program's own save and audit), against the SQL a careful
// programmer would send for the same rows and nothing more: the save checks
// the partner, the payment method and that every document is the partner's
// (one statement for all of them), then draws the number and writes the
// header and the lines in one transaction; the audit locks the documents and
// reads them with the lines (one statement, ascending id), changes the
// header's state (which locks it, after the documents), checks the lines and
// moves every document's paid amount and settled flag by one statement (a
// join to a list of values on PostgreSQL, a CASE on SQLite). On PostgreSQL
// the hand-written audit makes the checks the program's makes among several
// PCs, folded into the same three statements: no order on the header, and
// the header's row version read with the documents and required unchanged
// by the header's update. The careful side is made as fast as its writer
// could: the fewest statements and round trips, every list of rows in one
// statement whose text is made for its count (kept prepared per text by
// the connection, as the program's are), no column named that the rows do
// not need. Timed: the save and the audit in a row, and the audit alone of a
// payment saved untimed before. On PostgreSQL each benchmark also reports
// how often the server planned each side's audit read for the values at
// hand against running its one kept plan (program_custom_plans,
// program_generic_plans, hand_…). Instructions beside the times on SQLite:
// bench/instructions.sh, which counts each side's timed runs alone.
//
// The account set holds 100,000 audited purchase receipts of 200 suppliers
// (500 each; LEDGERDESK_BENCH_DOCUMENTS sets another number, at least 41,000
// for the payments of 200), and has statistics before anything is timed;
// each payment writes off the next 20 (or 200) documents of the next
// supplier. Before the first timed run each side saves and audits a few
// payments untimed and the payment's tables are analysed, as in an account
// set in use. LEDGERDESK_BENCH_REPETITIONS runs fewer repetitions (under a
// profiler, where instructions are counted and one is enough). Arguments:
// the backend (0 = SQLite, 1 = PostgreSQL when LEDGERDESK_BENCH_PGHOST, and
// optionally LEDGERDESK_BENCH_PGPORT, name a server), the number of
// documents, and whether it varies from payment to payment (by five either
// way from 20 up, two at 5, one at 1). Each benchmark is the median of 30 repetitions. The goal: the
// program within 1.3× of the hand-written side.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/kinds_all.h"
#include "database/statistics.h"
#include "datagen.h"
#include "kit/dataset/numbers.h"
#include "kit/db/connection.h"
#include "money/money_ops.h"
#include "ratio.h"
#include "report_pair.h"
#include "timing.h"

using namespace Qt::StringLiterals;

namespace {

using Target = ld::bench::BenchAccountSet;
using ld::dataset::roundTo;

constexpr int kPartners = 200;
constexpr int kDecimals = 2;
constexpr double kPaid = 1.0;  // written off each document by each payment
const ld::family::Operator kOperator{u"00000"_s, u"bench"_s};
const QDate kDay(2026, 3, 2);

// The count the environment variable `name` sets, or `fallback`.
int countOr(const char* name, int fallback) {
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

QString partnerCode(int p) { return u"S"_s + QString::number(p); }

void fill(ld::db::Connection& c) {
    ld::bench::DataGenerator gen(c, {});
    gen.fillReceipts(countOr("LEDGERDESK_BENCH_DOCUMENTS", 100000), 1, 20000, 10);
    ld::db::Transaction tx(c);
    // The generator's 2,000 suppliers folded into 200, so each has enough documents for a payment of 200.
    c.execute(u"UPDATE sp_cgjhb SET wldwbh = 'S' || CAST(CAST(substr(wldwbh, 2) AS INTEGER) % ? AS TEXT)"_s,
              {kPartners});
    c.execute(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
              u" INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty) SELECT 'S' || CAST(i AS TEXT), '供应商' || CAST(i AS TEXT),"
              u" '地址', 'N' FROM n"_s,
              {kPartners - 1});
    c.execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
    c.execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES ('BYF', 0, '', '')"_s);
    tx.commit();
    ld::database::analyseTables(c);
    ld::bench::settle(c);
}

Target open(bool postgres) {
    Target t = ld::bench::openBenchAccountSet(postgres, u"ld_bench_money"_s);
    fill(*t.conn);
    return t;
}

ld::bench::BackendAccountSets g_sets(open);

// Each supplier's documents, by supplier number, in number order; read once
// per backend.
const std::vector<QStringList>& documentsOf(ld::db::Connection& c, int backend) {
    static std::vector<QStringList> documents[2];
    std::vector<QStringList>& docs = documents[backend];
    if (docs.empty()) {
        docs.assign(kPartners, {});
        auto q = c.exec(u"SELECT djbh, wldwbh FROM sp_cgjhb ORDER BY djbh"_s);
        while (q.next()) docs[size_t(q.text(u"wldwbh"_s).mid(1).toInt())] << q.text(u"djbh"_s);
    }
    return docs;
}

// The n-th payment: its supplier and the `lines` documents it writes off,
// read as the entry form shows them (untimed, before the side's run).
struct Payment {
    QString partner;
    std::vector<ld::family::LineDraft> lines;  // rows of the write-off columns
};

using W = ld::family::WriteOffColumn;

// How far a varying count strays either way: 5 from 20 documents up, 2 at
// 5, 1 at 1.
int spreadOf(int lines) {
    return lines >= 20 ? 5 : lines >= 5 ? 2 : 1;
}

// How many documents the n-th payment writes off: `lines`, or with `vary` a
// count from lines - spread to lines + spread (at least 1) that changes from
// one payment to the next, as an operator's payments come.
int countOf(int lines, bool vary, long n) {
    if (!vary) return lines;
    return std::max(1, lines - spreadOf(lines) + int((n * 7) % (2 * spreadOf(lines) + 1)));
}

// The documents set aside for each of a supplier's payments: the most one
// of them may write off.
int strideOf(int lines, bool vary) {
    return lines + (vary ? spreadOf(lines) : 0);
}

// Whether every supplier has the documents of at least one payment of
// `lines` (a smaller account set holds too few for the payments of 200).
// The benchmark that needs more says so and is skipped, rather than
// dividing by no payments at all.
bool enoughDocuments(benchmark::State& state, ld::db::Connection& c, int backend, int lines, bool vary) {
    const int stride = strideOf(lines, vary);
    for (const QStringList& docs : documentsOf(c, backend))
        if (docs.size() < stride) {
            const std::string needed = std::to_string(kPartners * stride);
            state.SkipWithError(("a supplier holds " + std::to_string(docs.size()) + " documents, fewer than " +
                                 std::to_string(stride) + ": LEDGERDESK_BENCH_DOCUMENTS at least " + needed)
                                    .c_str());
            return false;
        }
    return true;
}

// The n-th payment of a supplier whose documents `enoughDocuments` found
// sufficient.
Payment payment(ld::db::Connection& c, int backend, long n, int lines, bool vary) {
    const int p = int(n % kPartners);
    const QStringList& docs = documentsOf(c, backend)[size_t(p)];
    const int stride = strideOf(lines, vary);
    const int groups = int(docs.size()) / stride;
    const int first = int((n / kPartners) % groups) * stride;
    QStringList marks;
    QVariantList numbers;
    for (int i = first; i < first + countOf(lines, vary, n); ++i) {
        marks << u"?"_s;
        numbers << docs[i];
    }
    Payment out{partnerCode(p), {}};
    auto q = c.exec(u"SELECT djbh, kdrq, ze, yje FROM sp_cgjhb WHERE djbh IN ("_s + marks.join(u", "_s) +
                        u") ORDER BY djbh"_s,
                    numbers);
    while (q.next()) {
        ld::family::LineDraft l = ld::money::makeWriteOffLine(
            ld::money::paymentKind(),
            {.djbh = q.text(u"djbh"_s), .kdrq = q.date(u"kdrq"_s), .ze = q.number(u"ze"_s), .yje = q.number(u"yje"_s)},
            kDecimals);
        l.values[W::bckje] = kPaid;
        ld::money::settleLine(l, kDecimals);
        out.lines.push_back(l);
    }
    return out;
}

// The program's side, as the entry form and the list call it. Each side's
// save and audit stay functions of their own, so that a profiler counts
// each side's instructions apart.
namespace program {

[[gnu::noinline]] QString save(benchmark::State& state, ld::db::Connection& c, const Payment& p) {
    const ld::money::MoneyKind& k = ld::money::paymentKind();
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, kDay}, {u"wldwbh"_s, p.partner}, {u"zffs"_s, u"现金"_s}, {u"lx"_s, k.types[1]}};
    d.lines = p.lines;
    const ld::family::SaveResult r = ld::money::saveMoneyDocument(c, k, d, kOperator, kDecimals);
    if (!r.ok()) state.SkipWithError("the program's save failed");
    return r.djbh;
}

[[gnu::noinline]] void audit(benchmark::State& state, ld::db::Connection& c, const QString& djbh) {
    if (!ld::money::auditMoneyDocument(c, ld::money::paymentKind(), djbh, kOperator, kDecimals).ok())
        state.SkipWithError("the program's audit failed");
}

}  // namespace program

// The same hand-written.
namespace hand {

QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << u"?"_s;
    return m.join(u", "_s);
}

// The checks, then the number, the header and the lines in one transaction.
[[gnu::noinline]] QString save(benchmark::State& state, ld::db::Connection& c, const Payment& p) {
    QString djbh;
    ld::db::Transaction tx(c);
    const QDateTime now = c.serverTime();
    QVariantList partner;
    {
        auto q = c.exec(u"SELECT wldwmc, dz, yb, shouji, zk, dh, cz, ty FROM sp_wldwb WHERE wldwbh = ?"_s, {p.partner});
        if (!q.next() || q.text(u"ty"_s) == u"Y"_s) {
            state.SkipWithError("the hand-written save found no partner");
            return {};
        }
        for (int i = 0; i < 7; ++i) partner << q.value(i);
    }
    if (!c.exists(u"SELECT 1 FROM sp_zffsb WHERE zffs = ?"_s, {u"现金"_s})) state.SkipWithError("no payment method");
    QVariantList numbers;
    for (const ld::family::LineDraft& l : p.lines) numbers << l.values[W::dh];
    if (c.exists(u"SELECT 1 FROM sp_cgjhb WHERE djbh IN ("_s + marks(int(numbers.size())) + u") AND wldwbh <> ?"_s,
                 numbers + QVariantList{p.partner}))
        state.SkipWithError("a document of another partner");
    {
        auto n = c.exec(u"UPDATE sp_lsh SET lsh = lsh + 1 WHERE dh = 'BYF' RETURNING lsh"_s);
        n.next();
        djbh = u"BYF2603"_s + QString::number(n.value(0).toLongLong()).rightJustified(6, u'0');
    }
    double total = 0;
    for (const ld::family::LineDraft& l : p.lines) total += l.values[W::bckje].toDouble();
    c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, jbrbh, jbrxm, ysdh, wldwbh, wldwmc, dz, yb, shouji, zk, dh, cz,"
              u" lxr_bh, lxr_xm, lxr_bm, lxr_lxdh, lxr_shouji, zffs, zhmc, lx, bbmc, ze, dddh, bz, czrq, czybh, czyxm,"
              u" djlx, yddh, ycje, sfone, sfsh, sfzf) VALUES (?, ?, '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', '',"
              u" '', ?, '', ?, '', ?, '', '', ?, ?, ?, '手动生成', '', 0, 'N', 'N', 'N')"_s,
              QVariantList{djbh, kDay, p.partner} + partner +
                  QVariantList{u"现金"_s, ld::money::paymentKind().types[1], roundTo(total, kDecimals), now,
                               kOperator.code, kOperator.name});
    QStringList rows;
    QVariantList values;
    for (const ld::family::LineDraft& l : p.lines) {
        rows << u"(?, ?, ?, ?, ?, ?, ?, ?, '')"_s;
        values << djbh << l.values.mid(0, W::bz);
    }
    c.execute(u"INSERT INTO sp_fkdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES "_s + rows.join(u", "_s),
              values);
    tx.commit();
    return djbh;
}

// The documents locked and read with the lines by one statement, then the
// header changed (which locks it); the lines checked and the documents moved
// by one statement.
[[gnu::noinline]] void audit(benchmark::State& state, ld::db::Connection& c, const QString& djbh, int expected) {
    const bool postgres = !c.dialect().isSqlite();
    ld::db::Transaction tx(c);
    struct Line {
        QString djbh, wldwbh;
        double ze, yje, bckje;
        bool usable;
    };
    std::vector<Line> lines;
    // PostgreSQL, with the checks the program's audit makes among several
    // PCs: the header's row version read with the documents, so that the
    // header's update finds it unchanged (else its lines may have changed
    // while the documents were locked), and no order on the header (an
    // advance's, whose order is locked first).
    QString version;
    {
        auto q = c.exec(u"SELECT d.djbh, d.ze, d.yje, d.wldwbh, d.sfsh, d.sfzf, l.bckje"_s +
                            (postgres ? u", CAST(h.xmin AS TEXT) AS version"_s : QString()) + u" FROM sp_fkdjlb l"
                            u" JOIN sp_cgjhb d ON d.djbh = l.dh"_s +
                            (postgres ? u" JOIN sp_fkdb h ON h.djbh = l.djbh AND TRIM(COALESCE(h.dddh, '')) = ''"_s
                                      : QString()) +
                            u" WHERE l.djbh = ? ORDER BY d.id"_s + (postgres ? u" FOR UPDATE OF d"_s : QString()),
                        {djbh});
        while (q.next()) {
            if (postgres) version = q.text(u"version"_s);
            lines.push_back({q.text(u"djbh"_s), q.text(u"wldwbh"_s), q.number(u"ze"_s), q.number(u"yje"_s),
                             q.number(u"bckje"_s), q.text(u"sfsh"_s) == u"Y"_s && q.text(u"sfzf"_s) != u"Y"_s});
        }
    }
    QString partner;
    {
        auto h = c.exec(u"UPDATE sp_fkdb SET sfsh = 'Y', shrbh = ?, shrxm = ?, shrq = ? WHERE djbh = ? AND sfsh = 'N'"
                        u" AND sfzf = 'N'"_s +
                            (postgres ? u" AND CAST(xmin AS TEXT) = ?"_s : QString()) + u" RETURNING wldwbh"_s,
                        QVariantList{kOperator.code, kOperator.name, c.serverTime(), djbh} +
                            (postgres ? QVariantList{version} : QVariantList{}));
        if (!h.next()) return state.SkipWithError("the hand-written audit found no header");
        partner = h.text(u"wldwbh"_s);
    }
    if (int(lines.size()) != expected) return state.SkipWithError("the hand-written audit found other lines");
    const QString amount = postgres ? u"CAST(? AS DOUBLE PRECISION)"_s : u"CAST(? AS REAL)"_s;
    QStringList rows;
    QString yje, sfcw;
    QVariantList values, yjeValues, sfcwValues, numbers;
    for (const Line& l : lines) {
        if (!l.usable || l.wldwbh != partner) return state.SkipWithError("the hand-written audit refused a line");
        const double ze = roundTo(l.ze, kDecimals);
        const double paid = roundTo(roundTo(l.yje, kDecimals) + roundTo(l.bckje, kDecimals), kDecimals);
        const QString flag = (ze >= 0 ? paid >= ze : paid <= ze) ? u"Y"_s : u"N"_s;
        if (postgres) {
            rows << u"(?, "_s + amount + u", ?)"_s;
            values << l.djbh << paid << flag;
        } else {
            yje += u" WHEN ? THEN "_s + amount;
            yjeValues << l.djbh << paid;
            sfcw += u" WHEN ? THEN ?"_s;
            sfcwValues << l.djbh << flag;
            numbers << l.djbh;
        }
    }
    if (postgres)
        c.execute(u"UPDATE sp_cgjhb SET yje = v.yje, sfcw = v.sfcw FROM (VALUES "_s + rows.join(u", "_s) +
                      u") AS v (djbh, yje, sfcw) WHERE sp_cgjhb.djbh = v.djbh"_s,
                  values);
    else
        c.execute(u"UPDATE sp_cgjhb SET yje = CASE djbh"_s + yje + u" END, sfcw = CASE djbh"_s + sfcw +
                      u" END WHERE djbh IN ("_s + marks(int(numbers.size())) + u")"_s,
                  yjeValues + sfcwValues + numbers);
    tx.commit();
}

}  // namespace hand

// Payments each side saves and audits untimed, once per backend, before the
// first benchmark times anything: the account set was filled and analysed
// before any payment existed, and a connection that planned the payment's
// statements on empty payment tables would keep those plans while the tables
// grow under the timed runs. An account set in use has payments and their
// statistics.
constexpr int kWarmUpPayments = 10;

// Brings the account set to one in use before a benchmark's timed runs: the
// warm-up payments (once per backend, numbered apart from the timed ones),
// then statistics of the tables a payment reads and writes, as they stand
// now after the earlier benchmarks' payments.
void warmUp(benchmark::State& state, ld::db::Connection& c, int backend, int lines, bool vary) {
    static bool warmed[2] = {false, false};
    if (!warmed[backend]) {
        warmed[backend] = true;
        constexpr long kFirst = 1000000;  // far from the timed payments' numbers
        for (long n = kFirst; n < kFirst + 2 * kWarmUpPayments; n += 2) {
            program::audit(state, c, program::save(state, c, payment(c, backend, n, lines, vary)));
            const Payment p = payment(c, backend, n + 1, lines, vary);
            hand::audit(state, c, hand::save(state, c, p), int(p.lines.size()));
        }
    }
    ld::database::analyseTables(c, {u"sp_fkdb"_s, u"sp_fkdjlb"_s, u"sp_cgjhb"_s, u"sp_lsh"_s});
}

// PostgreSQL: how many times the server has planned, on this connection, the
// statement that opens each side's audit (the documents read and locked with
// the lines) for the values at hand (`custom`) and run the one plan it keeps
// (`generic`), read from the server's list of the connection's prepared
// statements. A statement that runs at every operation should be planned
// once and then always run the kept plan.
struct Plans {
    double generic = 0, custom = 0;
};
Plans plansOf(ld::db::Connection& c, const QString& opening) {
    if (c.dialect().isSqlite()) return {};
    auto q = c.exec(u"SELECT COALESCE(SUM(generic_plans), 0) AS g, COALESCE(SUM(custom_plans), 0) AS c"
                    u" FROM pg_prepared_statements WHERE strpos(statement, ?) > 0"_s,
                    {opening});
    if (!q.next()) return {};
    return {q.number(u"g"_s), q.number(u"c"_s)};
}
const QString kProgramAuditRead = u"WITH d AS MATERIALIZED (SELECT djbh AS d_djbh"_s;
const QString kHandAuditRead = u"SELECT d.djbh, d.ze, d.yje, d.wldwbh, d.sfsh, d.sfzf, l.bckje"_s;

// Runs `timed` and reports, on PostgreSQL, the plans each side's audit read
// was given meanwhile ("program_custom_plans", "program_generic_plans" and
// the same for "hand").
template <class Timed>
void countingPlans(benchmark::State& state, ld::db::Connection& c, Timed&& timed) {
    const Plans program = plansOf(c, kProgramAuditRead), hand = plansOf(c, kHandAuditRead);
    timed();
    if (c.dialect().isSqlite()) return;
    const Plans programAfter = plansOf(c, kProgramAuditRead), handAfter = plansOf(c, kHandAuditRead);
    state.counters["program_custom_plans"] = programAfter.custom - program.custom;
    state.counters["program_generic_plans"] = programAfter.generic - program.generic;
    state.counters["hand_custom_plans"] = handAfter.custom - hand.custom;
    state.counters["hand_generic_plans"] = handAfter.generic - hand.generic;
}

// Save and audit in a row. Each side reads its next payment's documents
// untimed before its run, as the operator picks them.
void BM_PaymentSaveAndAudit(benchmark::State& state) {
    ld::db::Connection* c = g_sets.get(state);
    if (!c) return;
    const int backend = int(state.range(0));
    const int lines = int(state.range(1));
    const bool vary = state.range(2) != 0;
    if (!enoughDocuments(state, *c, backend, lines, vary)) return;
    warmUp(state, *c, backend, lines, vary);
    long next[2] = {0, 1};  // the program's payments are the even ones, the hand-written side's the odd ones
    std::optional<Payment> ready[2];
    const auto prepare = [&](int side) {
        ready[side] = payment(*c, backend, next[side], lines, vary);
        next[side] += 2;
    };
    countingPlans(state, *c, [&] { ld::bench::timePaired(
        state,
        [&] {
            if (!ready[0]) prepare(0);
            program::audit(state, *c, program::save(state, *c, *ready[0]));
            ready[0].reset();
            return lines;
        },
        [&] {
            if (!ready[1]) prepare(1);
            hand::audit(state, *c, hand::save(state, *c, *ready[1]), int(ready[1]->lines.size()));
            ready[1].reset();
            return lines;
        },
        ld::bench::Peak::Skip, prepare); });
}

// The audit alone, of a payment each side saved untimed before its run.
void BM_PaymentAudit(benchmark::State& state) {
    ld::db::Connection* c = g_sets.get(state);
    if (!c) return;
    const int backend = int(state.range(0));
    const int lines = int(state.range(1));
    const bool vary = state.range(2) != 0;
    if (!enoughDocuments(state, *c, backend, lines, vary)) return;
    warmUp(state, *c, backend, lines, vary);
    long next[2] = {0, 1};
    QString saved[2];
    int handLines = 0;
    const auto prepare = [&](int side) {
        const Payment p = payment(*c, backend, next[side], lines, vary);
        next[side] += 2;
        saved[side] = side == 0 ? program::save(state, *c, p) : hand::save(state, *c, p);
        if (side == 1) handLines = int(p.lines.size());
    };
    countingPlans(state, *c, [&] { ld::bench::timePaired(
        state,
        [&] {
            if (saved[0].isEmpty()) prepare(0);
            program::audit(state, *c, std::exchange(saved[0], QString()));
            return lines;
        },
        [&] {
            if (saved[1].isEmpty()) prepare(1);
            hand::audit(state, *c, std::exchange(saved[1], QString()), handLines);
            return lines;
        },
        ld::bench::Peak::Skip, prepare); });
}

void arguments(benchmark::internal::Benchmark* b) {
    for (int backend : {0, 1})
        for (int lines : {1, 5, 20, 200})
            for (int vary : {0, 1}) b->Args({backend, lines, vary});
    b->ArgNames({"backend", "documents", "varying"})
        ->Repetitions(countOr("LEDGERDESK_BENCH_REPETITIONS", 30))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PaymentSaveAndAudit)->Apply(arguments);
BENCHMARK(BM_PaymentAudit)->Apply(arguments);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    ld::app::registerAllKinds();
    ld::bench::runWithRatios(&argc, argv);
    g_sets.close();
    return 0;
}
