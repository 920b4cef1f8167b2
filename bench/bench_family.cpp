// Save plus audit of a 20-line purchase receipt and of a 20-line sales
// delivery, each against the same writes done with bare SQL in one
// transaction, and the receipt list's newest 100 among 200,000 receipts. SQLite always; PostgreSQL too when LEDGERDESK_BENCH_PGHOST
// (and optionally LEDGERDESK_BENCH_PGPORT) name a server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "database/accountset.h"
#include "datagen.h"
#include "family/document_ops.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"

using namespace Qt::StringLiterals;

namespace {

using Target = ld::bench::BenchAccountSet;

// An account set with one warehouse "01" and 200 goods.
Target open(bool postgres, const QString& name) {
    Target t = ld::bench::openBenchAccountSet(postgres, name);
    t.conn->execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
    ld::bench::DataGenerator(*t.conn, {}).fillGoods(200);
    return t;
}

ld::family::DocumentDraft receiptDraft() {
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 1, 5)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, 0.0}};
    for (int i = 1; i <= 20; ++i) {
        const QString spbh = u"SP"_s + QString::number(i).rightJustified(5, u'0');
        d.lines.push_back({0, {{u"spbh"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 2.0}, {u"dj"_s, 3.5}, {u"je"_s, 7.0}}});
    }
    return d;
}

bool wantPostgres(benchmark::State& state) {
    if (state.range(0) == 0) return false;
    if (qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return false;
    }
    return true;
}

void saveAndAudit(benchmark::State& state, const ld::family::DocumentKind& kind, const QString& name) {
    const bool pg = wantPostgres(state);
    if (state.range(0) && !pg) return;
    Target t = open(pg, name);
    const auto draft = receiptDraft();
    for (auto _ : state) {
        const auto saved = ld::family::saveDocument(*t.conn, kind, draft, {u"00000"_s, u"bench"_s}, 2);
        const auto audited = ld::family::auditDocument(*t.conn, kind, saved.djbh, {u"00000"_s, u"bench"_s}, 2);
        if (!saved.ok() || !audited.ok()) state.SkipWithError("save or audit failed");
    }
}

void BM_SaveAndAuditReceipt(benchmark::State& state) {
    saveAndAudit(state, ld::purchase::purchaseReceiptKind(), u"ld_bench_family"_s);
}
BENCHMARK(BM_SaveAndAuditReceipt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A delivery takes the goods out and writes each line's stock unit cost.
void BM_SaveAndAuditDelivery(benchmark::State& state) {
    saveAndAudit(state, ld::sales::salesDeliveryKind(), u"ld_bench_delivery"_s);
}
BENCHMARK(BM_SaveAndAuditDelivery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same rows written directly in one transaction: the sequence row, the
// header and its lines, the stock upserts, the ledger and the audit record,
// the line costs of a kind that keeps them, and the audit flags.
void bareWrites(benchmark::State& state, const ld::family::DocumentKind& kind, const QString& name) {
    const bool pg = wantPostgres(state);
    if (state.range(0) && !pg) return;
    Target t = open(pg, name);
    auto& c = *t.conn;
    c.execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, ?, '')"_s, {kind.prefix, kind.sequenceName});
    const double moved = 2.0 * kind.stockSign;
    int serial = 0;
    for (auto _ : state) {
        ld::db::Transaction tx(c);
        const QString djbh = kind.prefix + u"260105"_s + QString::number(++serial);
        c.execute(u"UPDATE sp_lsh SET lsh = lsh + 1, zhdh = ? WHERE dh = ?"_s, {djbh, kind.prefix});
        for (int i = 1; i <= 20; ++i) {
            const QString spbh = u"SP"_s + QString::number(i).rightJustified(5, u'0');
            c.execute(u"INSERT INTO "_s + kind.lineTable +
                          u" (djbh, spbh, spdwmc, sl, dj, je) VALUES (?, ?, '个', 2, 3.5, 7)"_s,
                      {djbh, spbh});
            c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', ?, ?) ON CONFLICT (ckbh, spbh) "
                      "DO UPDATE SET kcsl = sp_spkcb.kcsl + excluded.kcsl"_s,
                      {spbh, moved});
            c.execute(u"INSERT INTO sp_spkclslsb (djbh, spbh, rksl) VALUES (?, ?, 2)"_s, {djbh, spbh});
            c.execute(u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl) VALUES (?, ?, '01', ?, ?)"_s,
                      {kind.code, djbh, spbh, moved});
        }
        if (!kind.lineCostColumn.isEmpty()) {
            c.execute(u"UPDATE "_s + kind.lineTable + u" SET "_s + kind.lineCostColumn + u" = 1.5 WHERE djbh = ?"_s,
                      {djbh});
        }
        c.execute(u"INSERT INTO "_s + kind.headerTable +
                      u" (djbh, kdrq, ckbh, ze, sfsh, sfzf) VALUES (?, ?, '01', 140, 'N', 'N')"_s,
                  {djbh, QDate(2026, 1, 5)});
        c.execute(u"UPDATE "_s + kind.headerTable + u" SET sfsh = 'Y', shrbh = '00000' WHERE djbh = ?"_s, {djbh});
        tx.commit();
    }
}

void BM_BareWrites(benchmark::State& state) {
    bareWrites(state, ld::purchase::purchaseReceiptKind(), u"ld_bench_bare"_s);
}
BENCHMARK(BM_BareWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareDeliveryWrites(benchmark::State& state) {
    bareWrites(state, ld::sales::salesDeliveryKind(), u"ld_bench_bare_delivery"_s);
}
BENCHMARK(BM_BareDeliveryWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NewestHundredReceipts(benchmark::State& state) {
    const bool pg = wantPostgres(state);
    if (state.range(0) && !pg) return;
    Target t = open(pg, u"ld_bench_list"_s);
    ld::bench::DataGenerator(*t.conn, {}).fillReceipts(200000, 1, 200, 5);
    for (auto _ : state) {
        auto q = t.conn->exec(u"SELECT * FROM sp_cgjhb WHERE djbh LIKE 'CJ%' ORDER BY id DESC LIMIT 100"_s);
        int rows = 0;
        while (q.next()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_NewestHundredReceipts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Eight operators for 30 seconds saving, auditing, un-auditing and voiding
// receipts over 50 goods and 5 warehouses; reports the operations done and
// fails when stock no longer equals the audited, unvoided lines.
void BM_ConcurrentOperators(benchmark::State& state) {
    const bool pg = wantPostgres(state);
    if (state.range(0) && !pg) return;
    Target t = open(pg, u"ld_bench_concurrent"_s);
    for (int w = 2; w <= 5; ++w) {
        t.conn->execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s,
                        {u"0"_s + QString::number(w), u"仓"_s + QString::number(w)});
    }
    const ld::db::ConnectionSettings settings = t.conn->settings();
    const auto& kind = ld::purchase::purchaseReceiptKind();
    const ld::family::Operator op{u"00000"_s, u"bench"_s};
    for (auto _ : state) {
        std::atomic<long> done{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> workers;
        for (int w = 0; w < 8; ++w) {
            workers.emplace_back([&, w] {
                auto c = ld::db::Connection::open(settings);
                QRandomGenerator rnd(quint32(77 + w));
                QStringList mine;
                while (!stop) {
                    const int what = mine.isEmpty() ? 0 : int(rnd.bounded(4));
                    if (what == 0) {
                        ld::family::DocumentDraft d;
                        d.header = {{u"kdrq"_s, QDate(2026, 1, 1)},
                                    {u"ckbh"_s, u"0"_s + QString::number(1 + rnd.bounded(5))},
                                    {u"cxyje"_s, 0.0}};
                        for (int l = 0; l < 5; ++l) {
                            const QString spbh = u"SP"_s + QString::number(1 + rnd.bounded(50)).rightJustified(5, u'0');
                            d.lines.push_back({0, {{u"spbh"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0},
                                                   {u"dj"_s, 1.0}, {u"je"_s, 1.0}}});
                        }
                        const auto r = ld::family::saveDocument(*c, kind, d, op, 2);
                        if (r.ok()) mine << r.djbh;
                    } else {
                        const QString djbh = mine[int(rnd.bounded(qsizetype(mine.size())))];
                        if (what == 1) ld::family::auditDocument(*c, kind, djbh, op, 2);
                        if (what == 2) ld::family::unauditDocument(*c, kind, djbh, op, 2);
                        if (what == 3) ld::family::voidDocument(*c, kind, djbh, op, 2);
                    }
                    ++done;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(30));
        stop = true;
        for (auto& w : workers) w.join();
        state.counters["operations"] = double(done.load());
        const int wrong = t.conn->scalar(
            u"SELECT COUNT(*) FROM sp_spkcb s WHERE ABS(s.kcsl - COALESCE((SELECT SUM(l.sl) FROM sp_cgjhjlb l "
            "JOIN sp_cgjhb h ON h.djbh = l.djbh WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND h.ckbh = s.ckbh "
            "AND l.spbh = s.spbh), 0)) > 0.0001"_s).toInt();
        if (wrong != 0) state.SkipWithError("stock differs from the audited lines");
    }
}
BENCHMARK(BM_ConcurrentOperators)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
