// A stocktake of the 10,000 goods of one warehouse, as the operator runs it,
// against the SQL a careful programmer would send for the same work, on the
// account set of stock_account_set.h: the book stock loaded (one statement,
// every line's figures derived) and shown as the entry form's grid lines, the counted document saved (the number, the
// header, the lines in multi-row inserts within one transaction) and audited
// (the header locked and stamped, the counts compared with the stock rows,
// locked, and the stock moved by the differences with set-based statements:
// the missing stock rows created, the ledger and the audit record written and
// the stock rows updated, each by one INSERT ... SELECT or UPDATE), and the
// three in a row. One count in four differs from the book. Arg 0 = SQLite,
// 1 = PostgreSQL. The goal: the program within 1.3× of the hand-written side.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "family/document_ops.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "stock_account_set.h"
#include "timing.h"

using namespace Qt::StringLiterals;

namespace {

using ld::dataset::roundTo;
using ld::stock::StocktakeDecimals;

const ld::family::Operator kOperator{u"00000"_s, u"bench"_s};
const StocktakeDecimals kDecimals{2, 2, 2};
const QString kPriceSource = u"2"_s;  // the goods' purchase price
const QDate kDay(2026, 3, 1);

// Which lines the operator's count differs on, and by how much.
double counted(int line, double book) { return line % 4 == 0 ? book + 1 : book; }

// The program's side, as the entry form calls it.
namespace program {

ld::stock::BookStock load(ld::db::Connection& c) {
    return ld::stock::loadBookStock(c, ld::bench::kStocktakeWarehouse, {}, kPriceSource, u"商品成本价"_s, kDecimals);
}

// The lines the entry form shows: its grid's rows, each field taking the
// loaded column of its name, found once, as the form fills them.
int show(ld::dataset::DataSet& grid, const ld::stock::BookStock& stock) {
    if (grid.fieldCount() == 0) {
        grid.addField(u"id"_s, ld::dataset::FieldType::Integer);
        grid.addField(u"djbh"_s, ld::dataset::FieldType::Text, 100);
        const QStringList numbers = ld::stock::stocktakeQuantityColumns() + ld::stock::stocktakePriceColumns() +
                                    ld::stock::stocktakeAmountColumns();
        // The sets are handed out by value: keep them while their columns are read.
        const std::vector<ld::family::LineSet> sets = ld::stock::stocktakeKind().lineSets();
        for (const QString& f : sets.front().columns)
            grid.addField(f, numbers.contains(f) ? ld::dataset::FieldType::Float : ld::dataset::FieldType::Text, 250);
    }
    grid.emptyDataSet();
    std::vector<qsizetype> from;
    for (const QString& f : grid.fieldNames()) from.push_back(stock.columns.indexOf(f));
    grid.reserve(int(stock.rows.size()));
    for (const QVariantList& values : stock.rows) grid.appendRow(values, from);
    return grid.rowCount();
}

// The draft the entry form saves: each loaded row as it is, counted.
ld::family::DocumentDraft count(const ld::stock::BookStock& stock) {
    const qsizetype kcsl = stock.columns.indexOf(u"kcsl"_s), pdsl = stock.columns.indexOf(u"pdsl"_s);
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, kDay},
                {u"jbrbh"_s, QString()},
                {u"jbrxm"_s, QString()},
                {u"bz"_s, QString()},
                {u"ckbh"_s, ld::bench::kStocktakeWarehouse},
                {u"ckmc"_s, ld::bench::kStocktakeWarehouseName},
                {u"spflbh"_s, QString()},
                {u"spflmc"_s, QString()}};
    d.lines.reserve(stock.rows.size());
    for (size_t i = 0; i < stock.rows.size(); ++i) {
        ld::family::LineDraft l{.id = 0, .values = stock.rows[i]};
        l.values[pdsl] = counted(int(i), l.values[kcsl].toDouble());
        d.lines.push_back(std::move(l));
    }
    return d;
}

QString save(benchmark::State& state, ld::db::Connection& c, const ld::family::DocumentDraft& d) {
    const ld::family::SaveResult r = ld::stock::saveStocktake(c, d, kOperator, kDecimals);
    if (!r.ok()) state.SkipWithError("the program's save failed");
    return r.djbh;
}

void audit(benchmark::State& state, ld::db::Connection& c, const QString& djbh) {
    const ld::stock::StocktakeAudit r = ld::stock::auditStocktake(c, djbh, kOperator, kDecimals.amount, {});
    if (!r.ok()) state.SkipWithError("the program's audit failed or found stale counts");
}

}  // namespace program

// The same hand-written: one line a struct, read and bound by position.
namespace hand {

struct Line {
    QString spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc;
    double kcsl = 0, pdsl = 0, sysl = 0, qcsl = 0, rksl = 0, cksl = 0, dj = 0, qcdj = 0, kcdj = 0;
    double kcje = 0, pdje = 0, syje = 0, qcje = 0, rkje = 0, ckje = 0;

    // The figures the entry grid shows, rounded as the formats keep them.
    void derive() {
        for (double* q : {&kcsl, &pdsl, &qcsl, &rksl, &cksl}) *q = roundTo(*q, kDecimals.quantity);
        for (double* p : {&dj, &qcdj, &kcdj}) *p = roundTo(*p, kDecimals.price);
        const auto amount = [](double v) { return roundTo(v, kDecimals.amount); };
        sysl = roundTo(pdsl - kcsl, kDecimals.quantity);
        kcje = amount(kcsl * dj);
        pdje = amount(pdsl * dj);
        syje = amount(pdje - kcje);
        qcje = amount(qcsl * qcdj);
        rkje = amount(rksl * dj);
        ckje = amount(cksl * dj);
    }
    // The count typed: the figures it changes derived again, the others
    // stand as the load derived them.
    void recount(double count) {
        pdsl = roundTo(count, kDecimals.quantity);
        sysl = roundTo(pdsl - kcsl, kDecimals.quantity);
        pdje = roundTo(pdsl * dj, kDecimals.amount);
        syje = roundTo(pdje - kcje, kDecimals.amount);
    }
};

std::vector<Line> load(ld::db::Connection& c) {
    auto q = c.exec(u"SELECT a.spbh, g.spmc, g.spgg, g.sptxm, g.spdwmc, g.spflbh, g.spflmc, a.kcsl, a.qcsl, a.rksl,"
                    u" a.cksl, g.spjj, a.qcdj, a.kcdj FROM sp_spkcb a LEFT JOIN sp_spb g ON g.spbh = a.spbh"
                    u" WHERE a.ckbh = ? ORDER BY a.spbh"_s,
                    {ld::bench::kStocktakeWarehouse});
    std::vector<Line> out;
    while (q.next()) {
        Line l{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
        l.kcsl = q.value(7).toDouble();
        l.qcsl = q.value(8).toDouble();
        l.rksl = q.value(9).toDouble();
        l.cksl = q.value(10).toDouble();
        l.dj = q.value(11).toDouble();
        l.qcdj = q.value(12).toDouble();
        l.kcdj = q.value(13).toDouble();
        l.pdsl = l.kcsl;
        l.derive();
        out.push_back(std::move(l));
    }
    return out;
}

// The same lines shown in a grid of the same fields, by position.
int show(ld::dataset::DataSet& grid, const std::vector<Line>& lines) {
    if (grid.fieldCount() == 0) {
        grid.addField(u"id"_s, ld::dataset::FieldType::Integer);
        grid.addField(u"djbh"_s, ld::dataset::FieldType::Text, 100);
        for (const char* f : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc"})
            grid.addField(QString::fromLatin1(f), ld::dataset::FieldType::Text, 250);
        for (const char* f : {"kcsl", "pdsl", "sysl", "qcsl", "rksl", "cksl", "dj", "qcdj", "kcdj", "kcje", "pdje",
                              "syje", "qcje", "rkje", "ckje"})
            grid.addField(QString::fromLatin1(f), ld::dataset::FieldType::Float, 250);
        grid.addField(u"bz"_s, ld::dataset::FieldType::Text, 250);
    }
    grid.emptyDataSet();
    grid.reserve(int(lines.size()));
    for (const Line& l : lines) {
        grid.appendRow({QVariant(), QVariant(), l.spbh, l.spmc, l.spgg, l.sptxm, l.spdwmc, l.spflbh, l.spflmc, l.kcsl,
                        l.pdsl, l.sysl, l.qcsl, l.rksl, l.cksl, l.dj, l.qcdj, l.kcdj, l.kcje, l.pdje, l.syje, l.qcje,
                        l.rkje, l.ckje, QString()});
    }
    return grid.rowCount();
}

std::vector<Line> count(std::vector<Line> lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const double n = counted(int(i), lines[i].kcsl);
        if (n != lines[i].pdsl) lines[i].recount(n);
    }
    return lines;
}

// The number from the hand-written side's own sequence row, the header and
// the lines, 1,000 to a statement, in one transaction.
QString save(ld::db::Connection& c, std::vector<Line>& lines) {
    constexpr int kColumns = 23, kPerStatement = 1000;
    ld::db::Transaction tx(c);
    const QDateTime now = c.serverTime();
    QString djbh;
    {
        auto n = c.exec(u"UPDATE sp_lsh SET lsh = lsh + 1 WHERE dh = 'BKF' RETURNING lsh"_s);
        n.next();
        djbh = u"BKF2603"_s + QString::number(n.value(0).toLongLong()).rightJustified(6, u'0');
    }
    double total = 0;
    for (const Line& l : lines) total += l.pdje;
    c.execute(u"INSERT INTO sp_sppdb (djbh, kdrq, ckbh, ckmc, spflbh, spflmc, jbrbh, jbrxm, bz, ze, czrq, czybh,"
              u" czyxm, sfsh, sfzf) VALUES (?, ?, ?, ?, '', '', '', '', '', ?, ?, ?, ?, 'N', 'N')"_s,
              {djbh, kDay, ld::bench::kStocktakeWarehouse, ld::bench::kStocktakeWarehouseName,
               roundTo(total, kDecimals.amount), now, kOperator.code, kOperator.name});
    QString row = u"(?"_s;
    for (int i = 0; i < kColumns; ++i) row += u", ?"_s;
    row += u")"_s;
    for (size_t from = 0; from < lines.size(); from += kPerStatement) {
        const size_t to = std::min(lines.size(), from + kPerStatement);
        QStringList rows;
        QVariantList values;
        values.reserve(qsizetype(to - from) * (kColumns + 1));
        for (size_t i = from; i < to; ++i) {
            const Line& l = lines[i];
            rows << row;
            values << djbh << l.spbh << l.spmc << l.spgg << l.sptxm << l.spdwmc << l.spflbh << l.spflmc << l.kcsl
                   << l.pdsl << l.sysl << l.qcsl << l.rksl << l.cksl << l.dj << l.qcdj << l.kcdj << l.kcje << l.pdje
                   << l.syje << l.qcje << l.rkje << l.ckje << QString();
        }
        c.execute(u"INSERT INTO sp_sppdjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, kcsl, pdsl, sysl,"
                  u" qcsl, rksl, cksl, dj, qcdj, kcdj, kcje, pdje, syje, qcje, rkje, ckje, bz) VALUES "_s +
                      rows.join(u", "_s),
                  values);
    }
    tx.commit();
    return djbh;
}

// The header locked and stamped; the counts compared with the stock rows of
// their goods, locked; the stock moved by the differences, set-based.
void audit(benchmark::State& state, ld::db::Connection& c, const QString& djbh) {
    const bool postgres = !c.dialect().isSqlite();
    ld::db::Transaction tx(c);
    const QDateTime now = c.serverTime();
    QString ckbh, ckmc;
    QVariant kdrq;
    {
        auto h = c.exec(u"UPDATE sp_sppdb SET sfsh = 'Y', shrbh = ?, shrxm = ?, shrq = ? WHERE djbh = ? AND sfsh = 'N'"
                        u" AND sfzf = 'N' RETURNING ckbh, ckmc, kdrq"_s,
                        {kOperator.code, kOperator.name, now, djbh});
        if (!h.next()) return state.SkipWithError("the hand-written audit found no header");
        ckbh = h.value(0).toString();
        ckmc = h.value(1).toString();
        kdrq = h.value(2);
    }
    // Each line's stock row locked and compared as locked, found by its key;
    // a line without one compared with nothing in stock.
    const int stale =
        c.scalar(u"WITH held AS (SELECT l.kcsl, s.kcsl AS now FROM sp_sppdjlb l JOIN sp_spkcb s ON s.ckbh = ? AND"
                 u" s.spbh = l.spbh WHERE l.djbh = ? ORDER BY s.spbh"_s +
                     (postgres ? u" FOR UPDATE OF s"_s : QString()) +
                     u") SELECT (SELECT COUNT(*) FROM held WHERE ABS(now - kcsl) > 0.000000001) + (SELECT COUNT(*)"
                     u" FROM sp_sppdjlb l WHERE l.djbh = ? AND ABS(l.kcsl) > 0.000000001 AND NOT EXISTS (SELECT 1"
                     u" FROM sp_spkcb s WHERE s.ckbh = ? AND s.spbh = l.spbh))"_s,
                 {ckbh, djbh, djbh, ckbh})
            .toInt();
    if (stale != 0) return state.SkipWithError("the hand-written audit found stale counts");
    const QString moved = u" FROM sp_sppdjlb l LEFT JOIN sp_spkcb s ON s.ckbh = ? AND s.spbh = l.spbh"
                          u" WHERE l.djbh = ? AND l.sysl <> 0 ORDER BY l.id"_s;
    c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) SELECT ?, l.spbh, 0, 0, 0, 0,"
              u" 0, 0 FROM sp_sppdjlb l WHERE l.djbh = ? AND l.sysl <> 0 ON CONFLICT (ckbh, spbh) DO NOTHING"_s,
              {ckbh, djbh});
    c.execute(u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl, hkcsl,"
              u" ykcdj, hkcdj) SELECT ?, ?, ?, '商品盘点', l.djbh, ?, '审核', l.spbh, s.kcsl, CASE WHEN l.sysl > 0"
              u" THEN l.sysl ELSE 0 END, CASE WHEN l.sysl < 0 THEN -l.sysl ELSE 0 END, s.kcsl + l.sysl, s.kcdj,"
              u" s.kcdj"_s + moved,
              {now, ckbh, ckmc, kdrq, ckbh, djbh});
    c.execute(u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl)"
              u" SELECT 'sppd', l.djbh, ?, l.spbh, l.sysl, NULL, s.kcdj, s.kcdj, '', '', NULL, 0"_s + moved,
              {ckbh, ckbh, djbh});
    c.execute(u"UPDATE sp_spkcb SET kcsl = sp_spkcb.kcsl + l.sysl, rksl = sp_spkcb.rksl + CASE WHEN l.sysl > 0 THEN"
              u" l.sysl ELSE 0 END, cksl = sp_spkcb.cksl + CASE WHEN l.sysl < 0 THEN -l.sysl ELSE 0 END FROM sp_sppdjlb l"
              u" WHERE l.djbh = ? AND l.sysl <> 0 AND sp_spkcb.ckbh = ? AND sp_spkcb.spbh = l.spbh"_s,
              {djbh, ckbh});
    tx.commit();
}

}  // namespace hand

// The hand-written side's own sequence row, so the two sides never share one.
ld::db::Connection* stocktakeSet(benchmark::State& state) {
    ld::db::Connection* c = ld::bench::stockAccountSet(state);
    if (c) c->execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES ('BKF', 0, '', '') ON CONFLICT (dh) DO NOTHING"_s);
    return c;
}

// The first cell in which two grids differ (their fields, their rows, a
// value or its emptiness), described; empty when they hold the same lines.
QString firstDifference(const ld::dataset::DataSet& a, const ld::dataset::DataSet& b) {
    if (a.fieldNames() != b.fieldNames()) return u"the fields differ"_s;
    if (a.rowCount() != b.rowCount())
        return u"%1 lines against %2"_s.arg(a.rowCount()).arg(b.rowCount());
    for (int row = 0; row < a.rowCount(); ++row) {
        for (int f = 0; f < a.fieldCount(); ++f) {
            const bool same = a.isNull(row, f) == b.isNull(row, f) &&
                              (a.field(f).type == ld::dataset::FieldType::Float ? a.number(row, f) == b.number(row, f)
                                                                                : a.text(row, f) == b.text(row, f));
            if (!same)
                return u"line %1, %2: %3 against %4"_s.arg(row + 1)
                    .arg(a.field(f).name, a.isNull(row, f) ? u"(empty)"_s : a.text(row, f),
                         b.isNull(row, f) ? u"(empty)"_s : b.text(row, f));
        }
    }
    return {};
}

// The book stock loaded and shown: each side ends with the lines in a grid
// of the entry form's fields, the two grids compared cell by cell first.
void BM_StocktakeLoad(benchmark::State& state) {
    ld::db::Connection* c = stocktakeSet(state);
    if (!c) return;
    ld::dataset::DataSet programGrid, handGrid;
    program::show(programGrid, program::load(*c));
    hand::show(handGrid, hand::load(*c));
    if (const QString difference = firstDifference(programGrid, handGrid); !difference.isEmpty()) {
        const std::string message = "the two sides show different lines: " + difference.toStdString();
        return state.SkipWithError(message.c_str());
    }
    ld::bench::timePaired(
        state, [&] { return program::show(programGrid, program::load(*c)); },
        [&] { return hand::show(handGrid, hand::load(*c)); });
}

// Each side saves the counts of a load made untimed before its run.
void BM_StocktakeSave(benchmark::State& state) {
    ld::db::Connection* c = stocktakeSet(state);
    if (!c) return;
    std::optional<ld::family::DocumentDraft> draft;
    std::optional<std::vector<hand::Line>> lines;
    ld::bench::timePaired(
        state,
        [&] {
            if (!draft) draft = program::count(program::load(*c));
            const int n = int(draft->lines.size());
            program::save(state, *c, *draft);
            draft.reset();
            return n;
        },
        [&] {
            if (!lines) lines = hand::count(hand::load(*c));
            hand::save(*c, *lines);
            const int n = int(lines->size());
            lines.reset();
            return n;
        },
        ld::bench::Peak::Skip,
        [&](int side) {
            if (side == 0) draft = program::count(program::load(*c));
            else lines = hand::count(hand::load(*c));
        });
}

// Each side audits a document it saved untimed before its run.
void BM_StocktakeAudit(benchmark::State& state) {
    ld::db::Connection* c = stocktakeSet(state);
    if (!c) return;
    QString programDocument, handDocument;
    const auto prepare = [&](int side) {
        if (side == 0) programDocument = program::save(state, *c, program::count(program::load(*c)));
        else {
            std::vector<hand::Line> lines = hand::count(hand::load(*c));
            handDocument = hand::save(*c, lines);
        }
    };
    ld::bench::timePaired(
        state,
        [&] {
            if (programDocument.isEmpty()) prepare(0);
            program::audit(state, *c, std::exchange(programDocument, QString()));
            return ld::bench::kStocktakeGoods;
        },
        [&] {
            if (handDocument.isEmpty()) prepare(1);
            hand::audit(state, *c, std::exchange(handDocument, QString()));
            return ld::bench::kStocktakeGoods;
        },
        ld::bench::Peak::Skip, prepare);
}

// Load, count, save and audit in a row, as the operator goes through them.
void BM_StocktakeWhole(benchmark::State& state) {
    ld::db::Connection* c = stocktakeSet(state);
    if (!c) return;
    ld::bench::timePaired(
        state,
        [&] {
            ld::family::DocumentDraft d = program::count(program::load(*c));
            const int n = int(d.lines.size());
            program::audit(state, *c, program::save(state, *c, d));
            return n;
        },
        [&] {
            std::vector<hand::Line> lines = hand::count(hand::load(*c));
            hand::audit(state, *c, hand::save(*c, lines));
            return int(lines.size());
        });
}

#define STOCKTAKE_BENCH(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
STOCKTAKE_BENCH(BM_StocktakeLoad);
STOCKTAKE_BENCH(BM_StocktakeSave);
STOCKTAKE_BENCH(BM_StocktakeAudit);
STOCKTAKE_BENCH(BM_StocktakeWhole);

}  // namespace
