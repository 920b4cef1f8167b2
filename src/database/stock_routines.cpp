// The stock routines of the document kinds: the audit, un-audit and void of
// a stock-moving kind, the preview of the stock they would leave negative,
// their registration by name, and the stock unit cost look-up get_kcdj.
// Their reading side is in stock_reading.cpp, their writing side in stock_book.h.

#include "database/stock_routines.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "database/locked_header.h"
#include "database/money_routines.h"
#include "database/schema.h"
#include "database/stock_reading.h"
#include "kit/dataset/numbers.h"
#include "kit/db/boundrows.h"
#include "kit/db/builtonce.h"
#include "kit/db/statements.h"

using namespace Qt::StringLiterals;

namespace ld::database {

using namespace stockwork;

namespace {

const QString kMovingAverage = u"移动平均法"_s;
const QString kLatestPrice = u"最新进价法"_s;

// A quantity a document draws from (or gives back to) one source line.
struct SourceDraw {
    qint64 id = 0;
    double quantity = 0;
};

// The draws of one document merged per source line and sorted by line id:
// every audit, un-audit and void locks source lines in this one order.
std::vector<SourceDraw> inIdOrder(std::vector<SourceDraw> draws) {
    std::stable_sort(draws.begin(), draws.end(), [](const SourceDraw& a, const SourceDraw& b) { return a.id < b.id; });
    std::vector<SourceDraw> merged;
    for (const SourceDraw& d : draws) {
        if (!merged.empty() && merged.back().id == d.id) {
            merged.back().quantity += d.quantity;
        } else {
            merged.push_back(d);
        }
    }
    return merged;
}

RowBatch ledgerBatch() {
    return RowBatch(u"sp_spkclslsb"_s, {u"czrq"_s, u"ckbh"_s, u"ckmc"_s, u"djlx"_s, u"djbh"_s, u"kdrq"_s, u"cz"_s,
                                        u"spbh"_s, u"ykcsl"_s, u"rksl"_s, u"cksl"_s, u"hkcsl"_s, u"ykcdj"_s,
                                        u"hkcdj"_s});
}

RowBatch recordBatch() {
    return RowBatch(u"sp_kcczjlb"_s, {u"djlx"_s, u"djbh"_s, u"ckbh"_s, u"spbh"_s, u"sl"_s, u"dj"_s, u"ykcdj"_s,
                                      u"hkcdj"_s, u"lybm"_s, u"lylm"_s, u"lyid"_s, u"lysl"_s});
}

// One ledger row: the stock row before and after, and the movement in or
// out, in the movement's own warehouse.
QVariantList ledgerRow(const QDateTime& now, const Warehouse& w, const Header& h, const StockKind& k,
                       const QString& djbh, const QString& cz, const QString& spbh, const StockRow& before,
                       double delta, const StockRow& after) {
    return {now, w.ckbh, w.ckmc, k.ledgerType, djbh, h.kdrq.isValid() ? QVariant(h.kdrq) : QVariant(), cz, spbh,
            before.kcsl, delta > 0 ? delta : 0.0, delta < 0 ? -delta : 0.0, after.kcsl, before.kcdj, after.kcdj};
}

// PostgreSQL: a condition of a statement that writes the document's own
// lines of `table` (one bound value: the document), true once that statement
// holds every one of them, locked in id order before it writes any. Another
// document drawing these lines as its source lines takes them one by one in
// id order, so the two wait for each other instead of deadlocking, whatever
// order the server reads the lines in. `after`, a condition, is evaluated
// before the first line is locked: what the statement locks first.
QString ownLinesLocked(const QString& table, const QString& after = {}) {
    return u"(SELECT COUNT(*) FROM (SELECT o.id FROM "_s + table + u" o WHERE o.djbh = ?"_s +
           (after.isEmpty() ? QString() : u" AND "_s + after) + u" ORDER BY o.id FOR UPDATE) locked) >= 0"_s;
}

// Sets each line's stock unit cost by one statement whose text is the same
// for any number of lines: every line meets its own cost by its id (among
// rows bound as one value on PostgreSQL), the document's other lines keep
// theirs. The lines are written, and on PostgreSQL locked, in id order.
std::vector<db::Statement> lineCostStatements(const db::SqlDialect& dialect, const StockKind& k, const QString& djbh,
                                              std::vector<std::pair<qint64, double>> costs) {
    if (costs.empty()) return {};
    std::stable_sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString table = k.firstLineTable();
    std::vector<QVariantList> rows;
    rows.reserve(costs.size());
    if (dialect.isSqlite()) {
        // The lines' costs in fixed batches, each line met by its id.
        for (const auto& [id, cost] : costs) rows.push_back({cost, id, djbh});
        return db::updateStatements(dialect.backend(), table, {k.lineCostColumn}, {u"id"_s, u"djbh"_s}, rows);
    }
    const db::BoundRows bound(dialect.backend(), table);
    for (const auto& [id, cost] : costs) rows.push_back({id, cost});
    return {{u"UPDATE "_s + table + u" SET "_s + k.lineCostColumn + u" = v.cost FROM (SELECT "_s + bound.column(u"id"_s) +
                 u" AS id, "_s + bound.column(k.lineCostColumn) + u" AS cost FROM "_s + bound.from() + u") AS v WHERE "_s +
                 table + u".id = v.id AND "_s + table + u".djbh = ? AND "_s + ownLinesLocked(table),
             {bound.value({u"id"_s, k.lineCostColumn}, rows), djbh, djbh}}};
}

// Sends a routine's writes, with the caller's closing write last when it gives one.
ProcedureResult finish(db::Connection& c, Writes& writes, const ClosingWrite& closing, const StockKind& k,
                       const Header& h) {
    const bool closes = writes.close(closing, k.headerTable, h.row);
    const int last = writes.run(c);
    return {.ret = 0, .closedRows = closes ? last : -1};
}

// Whether the server computes a kind's audit by itself: one leg that leaves
// the stock cost as it is (a stocktake's difference), no source lines and no
// line costs. Every movement is then the line's quantity in stock units, so
// the ledger, the audit record and the stock rows follow from the lines with
// set-based statements and no line travels to this PC and back, which for a
// stocktake of a whole warehouse is most of the audit's time.
bool movesBySet(const StockKind& k, const std::vector<StockLeg>& legs, bool hasSource) {
    return legs.size() == 1 && legs.front().cost == LegCost::Unchanged && !hasSource && k.lineCostColumn.isEmpty();
}

// The audit of a kind that movesBySet, with the same rows as the audit below:
// the movements in line order, each goods item's ledger rows one after the
// other from its stock before the first (several lines of one goods item add
// up in line order), the stock rows created when missing and locked in goods
// order before anything is read of them (PostgreSQL; SQLite's write
// transaction holds the whole database), the cost left as it is.
ProcedureResult auditBySet(db::Connection& c, const Catalogue& tables, const StockKind& k, const StockLeg& leg,
                           const Header& h, const QString& djbh, const ClosingWrite& closing,
                           const CallerChecks& done) {
    const Warehouse& w = h.warehouses[leg.warehouseColumn];
    const QStringList cols = tables.columns(leg.lineTable);
    const db::SqlDialect& dialect = c.dialect();
    const auto kept = [&](const QString& expr) { return keptQuantitySql(dialect, expr); };
    const QString quantity = u"COALESCE(l."_s + leg.quantityColumn + u", 0)"_s;
    // The lines that move stock, each with the first conversion row of its
    // goods and unit (u) when there is one; one value: the document.
    const QString moving = u" FROM "_s + leg.lineTable + u" l WHERE l.djbh = ? AND l.spbh IS NOT NULL AND l.spbh <> ''"_s +
                           (leg.skipsZero ? u" AND "_s + quantity + u" <> 0"_s : QString());
    // q x sntwo / snone in that order, as planMovements works it out; the 1.0
    // keeps SQLite from dividing integers.
    QString delta = QString::number(leg.sign) + u" * "_s + quantity + u" * 1.0"_s;
    QString movingWithUnits = moving;
    if (cols.contains(u"spdwmc"_s)) {
        movingWithUnits = u" FROM "_s + leg.lineTable +
                          u" l LEFT JOIN sp_sp_dwb u ON u.spbh = l.spbh AND LOWER(u.dwmc) = LOWER(l.spdwmc)"
                          u" AND NOT EXISTS (SELECT 1 FROM sp_sp_dwb z WHERE z.spbh = u.spbh"
                          u" AND LOWER(z.dwmc) = LOWER(u.dwmc) AND z.id < u.id)"_s +
                          moving.mid(moving.indexOf(u" WHERE "_s));
        const QString usable = u"WHEN u.snone > 0 AND u.sntwo > 0 THEN "_s;
        delta += u" * (CASE "_s + usable + u"u.sntwo ELSE 1 END) / (CASE "_s + usable + u"u.snone ELSE 1 END)"_s;
    }
    // Each line's movement in stock units, kept, and the row's stock before
    // and after it as StockBook works them out: the stock as stored plus the
    // kept sum of the movements before it (up to it), in line order, kept.
    // The last line of each goods item (`last`) carries what the row ends at
    // and the sums of what came in and went out. Two values: the document,
    // then the warehouse.
    const QString movements = u"(SELECT r.id, r.spbh, "_s + kept(u"r.delta"_s) + u" AS delta FROM (SELECT l.id, l.spbh, "_s +
                              delta + u" AS delta"_s + movingWithUnits + u") r) m"_s;
    const QString upTo = u" OVER (PARTITION BY m.spbh ORDER BY m.id ROWS BETWEEN UNBOUNDED PRECEDING AND "_s;
    const QString sums =
        u"(SELECT m.id, m.spbh, m.delta, COALESCE(s.kcsl, 0) AS stored, COALESCE(s.kcdj, 0) AS kcdj,"
        u" COALESCE(SUM(m.delta)"_s + upTo + u"1 PRECEDING), 0) AS prior, SUM(m.delta)"_s + upTo +
        u"CURRENT ROW) AS upto, SUM(CASE WHEN m.delta > 0 THEN m.delta ELSE 0 END)"_s + upTo +
        u"CURRENT ROW) AS received, SUM(CASE WHEN m.delta < 0 THEN -m.delta ELSE 0 END)"_s + upTo +
        u"CURRENT ROW) AS issued, ROW_NUMBER() OVER (PARTITION BY m.spbh ORDER BY m.id DESC) AS last FROM "_s +
        movements + u" LEFT JOIN sp_spkcb s ON s.ckbh = ? AND s.spbh = m.spbh) t"_s;
    const QString keptSums = u"(SELECT t.id, t.spbh, t.delta, t.stored, t.kcdj, "_s + kept(u"t.prior"_s) +
                             u" AS prior, "_s + kept(u"t.upto"_s) + u" AS upto, "_s + kept(u"t.received"_s) +
                             u" AS received, "_s + kept(u"t.issued"_s) + u" AS issued, t.last FROM "_s + sums +
                             u") k"_s;
    const QString withStock = u"(SELECT k.id, k.spbh, k.delta, k.kcdj, "_s + kept(u"k.stored + k.prior"_s) +
                              u" AS before, "_s + kept(u"k.stored + k.upto"_s) +
                              u" AS after, k.received, k.issued, k.last FROM "_s + keptSums + u") v"_s;
    // A quantity or amount that is not a storable number would damage stock
    // for good (NaN never leaves a sum; 1e300 swallows the stock beside it).
    QString unstorable = u"NOT (ABS(COALESCE(l."_s + leg.quantityColumn + u", 0)) <= 1e12)"_s;
    if (cols.contains(u"je"_s)) unstorable += u" OR NOT (ABS(COALESCE(l.je, 0)) <= 1e12)"_s;
    // The document's lines found by its number, the first bad one in line
    // order. No LIMIT sits on the reading itself (where one is needed,
    // OFFSET 0 plans the reading apart from it): with one the server may
    // walk every document's lines in id order looking for this one's.
    const QString unstorableLines = u"SELECT l.id, l.spbh FROM "_s + leg.lineTable + u" l WHERE l.djbh = ? AND ("_s +
                                    unstorable + u")"_s;
    const QString unstorableSql = unstorableLines + u" ORDER BY l.id"_s;
    const auto refuseUnstorable = [](const QString& spbh) {
        throw db::DbError(u"商品编号"_s + spbh + u"的数量不是有效的数值,不能审核!"_s);
    };
    // SQLite's write transaction holds the whole database; a kind that locked
    // its rows before the routine holds them already, and its caller may have
    // checked the quantities in the same reading of the lines.
    if (c.dialect().isSqlite() || leg.rowsLockedFirst) {
        if (!(leg.rowsLockedFirst && done.quantitiesStorable)) {
            auto bad = c.exec(unstorableSql, {djbh});
            if (bad.next()) refuseUnstorable(bad.text(u"spbh"_s));
        }
    } else {
        // The rows to move are created and the others locked in the same
        // round trip as the check. A row another PC created while the
        // statement ran is in neither part: those are locked by a second
        // statement, which sees them.
        const QString goods = u"SELECT DISTINCT l.spbh"_s + moving;
        const QString lock = u"SELECT s.spbh FROM sp_spkcb s WHERE s.ckbh = ? AND s.spbh IN ("_s + goods +
                             u") ORDER BY s.spbh FOR UPDATE"_s;
        auto q = c.exec(u"WITH created AS (INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl)"
                        u" SELECT ?, g.spbh, 0, 0, 0, 0, 0, 0 FROM ("_s +
                            goods + u") g ORDER BY g.spbh ON CONFLICT (ckbh, spbh) DO NOTHING RETURNING spbh),"
                                    u" held AS ("_s +
                            lock + u") SELECT (SELECT COUNT(*) FROM created) + (SELECT COUNT(*) FROM held) AS locked,"
                                   u" (SELECT COUNT(*) FROM ("_s +
                            goods + u") g) AS moved, (SELECT b.spbh FROM ("_s + unstorableLines +
                            u" OFFSET 0) b ORDER BY b.id LIMIT 1) AS bad"_s,
                        {w.ckbh, djbh, w.ckbh, djbh, djbh, djbh});
        if (!q.next()) throw db::DbError(u"锁定库存时没有返回结果"_s, q.sql());
        if (!q.isNull(u"bad"_s)) refuseUnstorable(q.text(u"bad"_s));
        if (q.integer(u"locked"_s) < q.integer(u"moved"_s)) c.exec(lock, {w.ckbh, djbh});
    }
    const QVariant kdrq = h.kdrq.isValid() ? QVariant(h.kdrq) : QVariant();
    const QDateTime now = c.serverTime();
    // The ledger and the record read the stock as it stands before the
    // upsert: on SQLite they run first, on PostgreSQL all three are parts of
    // one statement, which sees the tables as they were when it began.
    Writes writes;
    writes.add(u"sp_spkclslsb"_s,
               {{u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl, hkcsl,"
                 u" ykcdj, hkcdj) SELECT ?, ?, ?, ?, ?, ?, ?, v.spbh, v.before, CASE WHEN v.delta > 0 THEN v.delta"
                 u" ELSE 0 END, CASE WHEN v.delta < 0 THEN -v.delta ELSE 0 END, v.after, v.kcdj, v.kcdj FROM "_s +
                     withStock + u" ORDER BY v.id"_s,
                 {now, w.ckbh, w.ckmc, k.ledgerType, djbh, kdrq, u"审核"_s, djbh, w.ckbh}}});
    writes.add(u"sp_kcczjlb"_s,
               {{u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl)"
                 u" SELECT ?, ?, ?, v.spbh, v.delta, NULL, v.kcdj, v.kcdj, '', '', NULL, 0 FROM "_s + withStock +
                 u" ORDER BY v.id"_s,
                 {k.code, djbh, w.ckbh, djbh, w.ckbh}}});
    // One upsert per goods item, from its last line: the row ends where the
    // ledger says, and a row it creates starts from nothing, as the rows the
    // audit below creates. The rows are held (above), so the stock read here
    // is the stock the ledger read.
    writes.add(u"sp_spkcb"_s,
               {{u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) SELECT ?, v.spbh, v.after,"
                 u" 0, 0, 0, v.received, v.issued FROM "_s +
                     withStock + u" WHERE v.last = 1 AND v.spbh IS NOT NULL ON CONFLICT (ckbh, spbh) DO UPDATE SET"
                                 u" kcsl = excluded.kcsl, rksl = "_s +
                     kept(u"sp_spkcb.rksl + excluded.rksl"_s) + u", cksl = "_s +
                     kept(u"sp_spkcb.cksl + excluded.cksl"_s),
                 {w.ckbh, djbh, w.ckbh}}});
    return finish(c, writes, closing, k, h);
}

// What the document's first line set draws from source lines: each source
// line once, in the order of their ids, so two documents drawing the same
// lines in another order wait instead of deadlocking.
std::vector<SourceDraw> sourceDraws(const StockKind& k, const DocumentLines& d) {
    const QString first = k.firstLineTable();
    const LineRead& r = d.readOf(first);
    const size_t sl = size_t(r.quantityIndex(u"sl"_s));
    std::vector<SourceDraw> draws;
    for (const Line& l : d.linesOf(first)) {
        if (l.ydid.isNull() || l.ydid.toLongLong() == 0) continue;
        draws.push_back({l.ydid.toLongLong(), l.quantities[sl]});
    }
    return inIdOrder(std::move(draws));
}

// Adds a quantity (the first value) to the executed quantity `column` of the
// line of `table` whose id is the second value, kept. The quantity is bound
// once, as a one-row table, since the kept sum reads it several times. The
// text depends on the backend, table and column alone: built once for each.
QString addToExecutedSql(const db::SqlDialect& dialect, const QString& table, const QString& column) {
    static db::BuiltOnce<QString> kept;
    return kept.get((dialect.isSqlite() ? u"s"_s : u"p"_s) + table + QChar(1) + column, [&] {
        const QString type = dialect.isSqlite() ? u"REAL"_s : u"double precision"_s;
        return u"UPDATE "_s + table + u" SET "_s + column + u" = "_s +
               keptQuantitySql(dialect, u"COALESCE("_s + table + u"."_s + column + u", 0) + d.quantity"_s) +
               u" FROM (SELECT CAST(? AS "_s + type + u") AS quantity) d WHERE "_s + table + u".id = ?"_s;
    });
}

// Raises each source line by its draw and records it. The caller holds the
// stock rows locked already, so locks are taken stock rows first, source
// lines after.
void raiseSources(db::Connection& c, const StockKind& k, const QString& djbh, const std::vector<SourceDraw>& draws,
                  RowBatch& record) {
    const QString raise = addToExecutedSql(c.dialect(), k.sourceLineTable, k.sourceQuantityColumn);
    for (const SourceDraw& sd : draws) {
        const int n = c.execute(raise, {sd.quantity, sd.id});
        if (n == 0) continue;  // the source line is gone: nothing to keep
        record.add({k.code, djbh, u""_s, u""_s, 0.0, QVariant(), 0.0, 0.0, k.sourceLineTable, k.sourceQuantityColumn,
                    sd.id, sd.quantity});
    }
}

// The audit on PostgreSQL of a document none of whose movements changes a
// stock cost (the rows the audit below would write): the stock rows created,
// locked and moved, the ledger, the audit record and the lines' costs
// written by one statement (see StockMoves), which also carries the
// caller's closing write unless the document draws from source lines: those
// are raised after it, under the stock rows' locks, and their records go
// with the closing write.
ProcedureResult auditAtStockCost(db::Connection& c, const StockKind& k, const Header& h, const QString& djbh,
                                 const DocumentLines& d, const std::vector<Movement>& movements, bool hasSource,
                                 const QString& priceColumn, const QDateTime& now, const ClosingWrite& closing) {
    const QString first = k.firstLineTable();
    const bool writesCost = !k.lineCostColumn.isEmpty();
    StockMoves moves;
    const Line* costed = nullptr;  // the last line whose cost was written
    for (const Movement& m : movements) {
        const Line& l = *m.line;
        QVariant line, price;
        // The line's cost is the stock's before its first movement, or the
        // goods' price under a fixed cost method.
        if (writesCost && m.leg->lineTable == first && costed != &l) {
            line = l.id;
            if (!priceColumn.isEmpty()) price = keptCost(l.price);
            costed = &l;
        }
        moves.add(m.key.first, h.warehouses[m.leg->warehouseColumn].ckmc, l.spbh, m.delta, line, price);
    }
    Writes writes;
    if (!moves.isEmpty()) {
        writes.open(u"sp_spkcb"_s, StockMoves::parts(), {moves.value(c.backend())});
        const QVariant kdrq = h.kdrq.isValid() ? QVariant(h.kdrq) : QVariant();
        writes.add(u"sp_spkclslsb"_s,
                   {{u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl,"
                     u" hkcsl, ykcdj, hkcdj) SELECT ?, v.ckbh, v.ckmc, ?, ?, ?, ?, v.spbh, v.before, CASE WHEN"
                     u" v.delta > 0 THEN v.delta ELSE 0 END, CASE WHEN v.delta < 0 THEN -v.delta ELSE 0 END,"
                     u" v.after, v.kcdj, v.kcdj FROM v ORDER BY v.ord"_s,
                     {now, k.ledgerType, djbh, kdrq, u"审核"_s}}});
        if (writesCost) {
            // The lines are locked once the stock rows are (`v` holds them).
            writes.add(first, {{u"UPDATE "_s + first + u" SET "_s + k.lineCostColumn +
                                    u" = COALESCE(v.price, v.kcdj) FROM v WHERE "_s + first + u".id = v.line AND "_s +
                                    first + u".djbh = ? AND "_s + ownLinesLocked(first, u"(SELECT COUNT(*) FROM v) >= 0"_s),
                                {djbh, djbh}}});
        }
        writes.add(u"sp_kcczjlb"_s,
                   {{u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl)"
                     u" SELECT ?, ?, v.ckbh, v.spbh, v.delta, NULL, v.kcdj, v.kcdj, '', '', NULL, 0 FROM v"
                     u" ORDER BY v.ord"_s,
                     {k.code, djbh}}});
    }
    const std::vector<SourceDraw> draws = hasSource ? sourceDraws(k, d) : std::vector<SourceDraw>();
    if (draws.empty()) return finish(c, writes, closing, k, h);
    writes.run(c);
    RowBatch record = recordBatch();
    raiseSources(c, k, djbh, draws, record);
    Writes last;
    last.add(u"sp_kcczjlb"_s, record.statements(c.backend()));
    return finish(c, last, closing, k, h);
}

ProcedureResult audit(db::Connection& c, const Catalogue& tables, const StockKind& k,
                      const std::vector<StockLeg>& legs, const Header& h, const QString& djbh,
                      const ClosingWrite& closing, const CallerChecks& done) {
    if (h.applied) return {.ret = 1};
    for (const Warehouse& w : h.warehouses) {
        if (w.ckbh.isEmpty()) return {.ret = 1};
    }

    const QString& method = h.method;
    // Stock keeps its own unit cost under these two methods. A line priced by
    // its own amount changes it only for a kind ticked in the cost method's
    // list; goods moved from another warehouse always bring the cost they
    // had there, ticked or not.
    const bool methodKeepsCost = method == kMovingAverage || method == kLatestPrice;
    const bool keepsCost = methodKeepsCost && h.kindTakesPart;
    const double rate = h.rate;
    const QString first = k.firstLineTable();
    const bool hasSource = !first.isEmpty() && !k.sourceLineTable.isEmpty() &&
                           tables.columns(first).contains(u"ydid"_s) && tables.contains(k.sourceLineTable);
    if (movesBySet(k, legs, hasSource)) return auditBySet(c, tables, k, legs.front(), h, djbh, closing, done);
    const QDateTime now = c.serverTime();

    const bool writesCost = !k.lineCostColumn.isEmpty();
    const QString priceColumn = writesCost ? fixedPriceColumn(method) : QString();
    StockBook book;
    const DocumentLines d =
        readDocumentLines(c, tables, k, legs, djbh, hasSource, priceColumn, false, &book, h.warehouses);
    const std::vector<Movement> movements = planMovements(legs, d, h.warehouses, 1);
    // Whether a movement sets its row's stock cost from what it brings in.
    const auto setsCost = [&](const Movement& m) {
        const StockLeg& leg = *m.leg;
        const bool legKeepsCost = leg.cost == LegCost::FromLeg ? methodKeepsCost : keepsCost;
        return legKeepsCost && m.delta > 0 && leg.cost != LegCost::Unchanged;
    };
    // Without such a movement nothing is computed from the stock before, so
    // on PostgreSQL the server moves the rows as it locks them.
    if (!c.dialect().isSqlite() && std::none_of(movements.begin(), movements.end(), setsCost))
        return auditAtStockCost(c, k, h, djbh, d, movements, hasSource, priceColumn, now, closing);

    QList<StockKey> touched;
    for (const Movement& m : movements) touched.append(m.key);
    book.lock(c, touched);
    std::vector<std::pair<qint64, double>> lineCosts;  // line id, its stock unit cost
    RowBatch ledger = ledgerBatch();
    RowBatch record = recordBatch();
    const Line* costed = nullptr;  // the last line whose cost was written
    std::vector<double> costsBefore(legs.size(), 0.0);  // of the current line, per leg
    for (const Movement& m : movements) {
        const StockLeg& leg = *m.leg;
        const Line& l = *m.line;
        const double delta = m.delta;
        const StockRow before = book.row(m.key);
        costsBefore[size_t(m.legIndex)] = before.kcdj;
        // The cost of one stock unit before the line's first movement, valued
        // as the cost method values stock: the goods' cost or purchase price
        // for the two fixed methods, the stock row's own unit cost otherwise.
        // Base currency.
        if (writesCost && leg.lineTable == first && costed != &l) {
            lineCosts.push_back({l.id, priceColumn.isEmpty() ? before.kcdj : keptCost(l.price)});
            costed = &l;
        }
        double cost = before.kcdj;
        QVariant unitCost;  // the cost this movement brought in, when it set the stock cost
        if (setsCost(m)) {
            // Per stock unit as the line priced it: a leg that takes stock
            // out brings goods in only on a negative line, whose amount is
            // negative too, so the sign of the leg turns it back.
            // The amount in base currency as the line stores it, over the
            // quantity in stock units as converted (above zero here).
            const double incoming = leg.cost == LegCost::FromLeg ? costsBefore[size_t(leg.costLeg)]
                                                                 : keptCost(leg.sign * l.je * rate / m.converted);
            unitCost = incoming;
            if (method == kLatestPrice || before.kcsl <= 0) {
                cost = incoming;
            } else {
                // Over the stock after, above zero; held between the two
                // costs it is made of against the binary error of the sum.
                const double after = book.quantityAfter(m.key, delta);
                cost = std::clamp(keptCost((before.kcsl * before.kcdj + delta * incoming) / after),
                                  std::min(before.kcdj, incoming), std::max(before.kcdj, incoming));
            }
        }
        const StockRow after = book.move(m.key, delta, cost, delta > 0 ? delta : 0.0, delta < 0 ? -delta : 0.0);
        const Warehouse& w = h.warehouses[leg.warehouseColumn];
        ledger.add(ledgerRow(now, w, h, k, djbh, u"审核"_s, l.spbh, before, delta, after));
        record.add({k.code, djbh, w.ckbh, l.spbh, delta, unitCost, before.kcdj, after.kcdj, u""_s, u""_s, QVariant(),
                    0.0});
    }

    // The stock rows are locked already, so locks are still taken stock rows
    // first, source lines after.
    if (hasSource) raiseSources(c, k, djbh, sourceDraws(k, d), record);
    Writes writes;
    writes.add(u"sp_spkcb"_s, book.statements(c.backend()));
    writes.add(u"sp_spkclslsb"_s, ledger.statements(c.backend()));
    if (writesCost) writes.add(first, lineCostStatements(c.dialect(), k, djbh, lineCosts));
    writes.add(u"sp_kcczjlb"_s, record.statements(c.backend()));
    return finish(c, writes, closing, k, h);
}

// What the other audits still standing did to the stock rows an un-audit or
// void moves, from their records: the lowest and highest unit cost each
// brought into a row, and the last record that set a row's cost. Read once per
// un-audit or void, for every row it moves, when the first cost needs them.
class OtherAudits {
public:
    OtherAudits(const StockKind& k, const QString& djbh, QList<StockKey> keys)
        : m_djlx(k.code), m_djbh(djbh), m_keys(std::move(keys)) {}

    // Taking an incoming movement back out of a moving average works the
    // cost of the rest out backwards; after later movements (goods issued at
    // the average that held the returned ones) that can land anywhere, beyond
    // every price the stock was bought at. The cost is kept within the unit
    // costs that came into the row: `known` (the stock's cost now and those
    // of the movement taken back) and, when it falls outside those, what the
    // other audits still standing brought into the same row.
    double bound(db::Connection& c, const StockKey& key, double cost, std::initializer_list<double> known) {
        double lo = std::min(known), hi = std::max(known);
        if (cost >= lo && cost <= hi) return cost;
        const Row& r = row(c, key);
        if (r.costed) {
            lo = std::min(lo, r.lo);
            hi = std::max(hi, r.hi);
        }
        return std::clamp(cost, lo, hi);
    }
    // Whether the record `id` of this document is the last one that set the
    // row's cost: no other audit standing set it after.
    bool setLast(db::Connection& c, const StockKey& key, qint64 id) {
        const Row& r = row(c, key);
        return !r.costed || r.last < id;
    }

private:
    struct Row {
        bool costed = false;
        double lo = 0, hi = 0;
        qint64 last = 0;
    };
    const Row& row(db::Connection& c, const StockKey& key) {
        if (!m_read) read(c);
        static const Row none;
        const auto it = m_rows.constFind(key);
        return it == m_rows.constEnd() ? none : *it;
    }
    void read(db::Connection& c) {
        m_read = true;
        std::vector<QVariantList> rows;
        for (const auto& [ckbh, spbh] : m_keys) rows.push_back({ckbh, spbh});
        if (rows.empty()) return;
        const db::BoundRows bound(c.backend(), u"sp_kcczjlb"_s);
        auto q = c.exec(u"SELECT ckbh, spbh, MIN(dj) AS lo, MAX(dj) AS hi, MAX(id) AS last FROM sp_kcczjlb WHERE"
                        u" (ckbh, spbh) IN (SELECT "_s +
                            bound.column(u"ckbh"_s) + u", "_s + bound.column(u"spbh"_s) + u" FROM "_s + bound.from() +
                            u") AND dj IS NOT NULL AND NOT (djlx = ? AND djbh = ?) GROUP BY ckbh, spbh"_s,
                        {bound.value({u"ckbh"_s, u"spbh"_s}, rows), m_djlx, m_djbh});
        while (q.next()) {
            m_rows.insert({q.text(u"ckbh"_s), q.text(u"spbh"_s)},
                          {true, q.number(u"lo"_s), q.number(u"hi"_s), q.value(u"last"_s).toLongLong()});
        }
    }

    QString m_djlx, m_djbh;
    QList<StockKey> m_keys;
    bool m_read = false;
    QHash<StockKey, Row> m_rows;
};

ProcedureResult undo(db::Connection& c, const Catalogue& tables, const StockKind& k, const Header& h,
                     const QString& djbh, const QString& cz, const ClosingWrite& closing) {
    const QString& method = h.method;
    const QDateTime now = c.serverTime();
    struct Effect { qint64 id; QString ckbh, spbh, lybm, lylm; double sl, ykcdj, hkcdj, lysl; QVariant dj, lyid; };
    std::vector<Effect> effects;
    {
        auto q = c.exec(u"SELECT id, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl FROM sp_kcczjlb "
                        "WHERE djlx = ? AND djbh = ? ORDER BY id DESC"_s,
                        {k.code, djbh});
        while (q.next()) {
            // Kept as they are read: a record an older audit wrote with a
            // residue takes back the quantity it stands for.
            const QVariant dj = q.value(u"dj"_s);
            effects.push_back({q.value(u"id"_s).toLongLong(), q.text(u"ckbh"_s), q.text(u"spbh"_s),
                               q.text(u"lybm"_s), q.text(u"lylm"_s), keptQuantity(q.number(u"sl"_s)),
                               keptCost(q.number(u"ykcdj"_s)), keptCost(q.number(u"hkcdj"_s)),
                               keptQuantity(q.number(u"lysl"_s)), dj.isNull() ? dj : QVariant(keptCost(dj.toDouble())),
                               q.value(u"lyid"_s)});
        }
    }
    QList<StockKey> touched;
    for (const Effect& e : effects) {
        if (e.lybm.isEmpty()) touched.append({e.ckbh, e.spbh});
    }
    // Source lines are taken back in the order of their ids, as the audit raised them.
    std::stable_sort(effects.begin(), effects.end(), [](const Effect& a, const Effect& b) {
        if (a.lybm.isEmpty() != b.lybm.isEmpty()) return a.lybm.isEmpty();
        return !a.lybm.isEmpty() && a.lyid.toLongLong() < b.lyid.toLongLong();
    });
    StockBook book;
    book.lock(c, touched);
    OtherAudits others(k, djbh, touched);
    RowBatch ledger = ledgerBatch();
    // The warehouses the header names now; a warehouse the audit moved that
    // the header no longer names is looked up once.
    QHash<QString, QString> names;
    for (const Warehouse& w : h.warehouses) names.insert(w.ckbh, w.ckmc);
    // Source lines are given back per table in ascending id order, the order
    // the audit took them in, so two documents drawing the same lines wait
    // for each other instead of deadlocking.
    QMap<QPair<QString, QString>, std::vector<SourceDraw>> given;
    for (const Effect& e : effects) {
        if (!e.lybm.isEmpty()) {
            // Only names this routine wrote itself come back here.
            if (isPlainIdentifier(e.lybm) && isPlainIdentifier(e.lylm) && tables.contains(e.lybm))
                given[{e.lybm, e.lylm}].push_back({e.lyid.toLongLong(), e.lysl});
            continue;
        }
        const StockKey key{e.ckbh, e.spbh};
        const StockRow now_ = book.row(key);
        double cost = now_.kcdj;
        if (!e.dj.isNull() && e.sl > 0) {
            if (method == kLatestPrice) {
                // The cost before comes back only when no audit standing set
                // the cost after this one.
                if (others.setLast(c, key, e.id)) cost = e.ykcdj;
            } else {
                // Stock that comes back to exactly 0 keeps its cost: no cost
                // is divided by what is only rounding.
                const double rest = book.quantityAfter(key, -e.sl);
                if (rest > 0) {
                    const double dj = e.dj.toDouble();
                    const double back = keptCost((now_.kcsl * now_.kcdj - e.sl * dj) / rest);
                    // The cost is still the one this audit left, kept at ten
                    // decimals; worked back from it, the rest may miss the
                    // cost it had before by what that rounding, spread over
                    // the rest, accounts for. Within that it is the cost before.
                    const double unit = 1 / kept::kScale;
                    const double rounding = (now_.kcsl / rest + 1) * unit / 2;
                    // A movement that left its own price as the cost took
                    // nothing of the cost before into it (the row held no
                    // stock, or the latest price set it): that cost opens no
                    // range.
                    const double before = e.hkcdj == dj ? dj : e.ykcdj;
                    if (back >= 0 && now_.kcdj == e.hkcdj && std::abs(back - e.ykcdj) <= rounding + unit / 1000)
                        cost = e.ykcdj;
                    else if (back >= 0)
                        cost = others.bound(c, key, back, {now_.kcdj, before, e.hkcdj, dj});
                }
            }
        }
        // Taking back an incoming movement is an outgoing one and the reverse,
        // so the column the audit added to is the one reduced again.
        const StockRow after = book.move(key, -e.sl, cost, e.sl > 0 ? -e.sl : 0.0, e.sl < 0 ? e.sl : 0.0);
        if (!names.contains(e.ckbh)) names.insert(e.ckbh, warehouseName(c, tables, e.ckbh, QString()));
        ledger.add(ledgerRow(now, {e.ckbh, names.value(e.ckbh), true}, h, k, djbh, cz, e.spbh, now_, -e.sl, after));
    }
    // The stock rows are locked already, so locks are still taken stock rows
    // first, source lines after.
    for (auto it = given.begin(); it != given.end(); ++it) {
        const auto& [table, column] = it.key();
        const QString lower = addToExecutedSql(c.dialect(), table, column);
        for (const SourceDraw& d : inIdOrder(std::move(it.value()))) c.execute(lower, {-d.quantity, d.id});
    }
    Writes writes;
    writes.add(u"sp_spkcb"_s, book.statements(c.backend()));
    writes.add(u"sp_spkclslsb"_s, ledger.statements(c.backend()));
    if (!k.lineCostColumn.isEmpty()) {
        const QString first = k.firstLineTable();
        const QString clear = u"UPDATE "_s + first + u" SET "_s + k.lineCostColumn + u" = NULL WHERE djbh = ?"_s;
        if (c.dialect().isSqlite()) writes.add(first, {{clear, {djbh}}});
        else writes.add(first, {{clear + u" AND "_s + ownLinesLocked(first), {djbh, djbh}}});
    }
    writes.add(u"sp_kcczjlb"_s, {{u"DELETE FROM sp_kcczjlb WHERE djlx = ? AND djbh = ?"_s, {k.code, djbh}}});
    return finish(c, writes, closing, k, h);
}

// Every table and column name a kind builds into statements, checked first;
// a leg valued from another names one declared before it on the same lines.
std::vector<StockLeg> checkedLegs(const StockKind& k) {
    bool plain = isPlainIdentifier(k.headerTable) && (k.lineTable.isEmpty() || isPlainIdentifier(k.lineTable)) &&
                 isPlainIdentifier(k.warehouseColumn) &&
                 (k.sourceLineTable.isEmpty() ||
                  (isPlainIdentifier(k.sourceLineTable) && isPlainIdentifier(k.sourceQuantityColumn))) &&
                 (k.lineCostColumn.isEmpty() || isPlainIdentifier(k.lineCostColumn));
    const std::vector<StockLeg> legs = k.movements();
    for (size_t i = 0; i < legs.size(); ++i) {
        const StockLeg& leg = legs[i];
        plain = plain && isPlainIdentifier(leg.lineTable) && isPlainIdentifier(leg.warehouseColumn) &&
                (leg.warehouseNameColumn.isEmpty() || isPlainIdentifier(leg.warehouseNameColumn)) &&
                isPlainIdentifier(leg.quantityColumn) && (leg.sign == 1 || leg.sign == -1);
        if (leg.cost == LegCost::FromLeg) {
            plain = plain && leg.costLeg >= 0 && size_t(leg.costLeg) < i &&
                    legs[size_t(leg.costLeg)].lineTable == leg.lineTable;
        }
    }
    if (!plain) throw db::DbError(u"单据类型的表名不合法: "_s + k.code);
    return legs;
}

}  // namespace

std::vector<StockLeg> StockKind::movements() const {
    if (!legs.empty()) return legs;
    if (sign == 0 || lineTable.isEmpty()) return {};
    return {{.lineTable = lineTable, .warehouseColumn = warehouseColumn, .sign = sign > 0 ? 1 : -1}};
}

QString StockKind::firstLineTable() const {
    if (!lineTable.isEmpty()) return lineTable;
    return legs.empty() ? QString() : legs.front().lineTable;
}

std::vector<dataset::NegativeStockRow> previewNegativeStock(db::Connection& c, const StockKind& k, const QString& djbh,
                                                            StockOperation op) {
    const std::vector<StockLeg> legs = checkedLegs(k);
    if (legs.empty()) return {};
    const Catalogue tables(c);
    QMap<QString, Warehouse> warehouses;
    {
        const WarehouseSelect ws(tables, tables.columns(k.headerTable), legs);
        QStringList select = ws.codeColumns;
        for (const QString& name : ws.nameColumns) {
            if (!name.isEmpty()) select << name;
        }
        for (QString& col : select) col = u"h."_s + col;
        ws.select(&select);
        auto q = c.exec(u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + k.headerTable + u" h"_s + ws.joins() +
                            u" WHERE h.djbh = ?"_s,
                        {djbh});
        if (!q.next()) return {};
        warehouses = ws.read(q);
    }
    const DocumentLines d = readDocumentLines(c, tables, k, legs, djbh, false, QString(), true);
    const int direction = op == StockOperation::Audit ? 1 : -1;
    // Per row, the movements added up in their order, as the audit does.
    QMap<StockKey, double> net;                  // ordered by warehouse, then goods
    QHash<QString, const Line*> firstLine;       // per goods: the name and unit its line gives
    for (const Movement& m : planMovements(legs, d, warehouses, direction)) {
        net[m.key] += m.delta;
        if (!firstLine.contains(m.key.second)) firstLine.insert(m.key.second, m.line);
    }
    if (net.isEmpty()) return {};

    const QList<StockKey> keys = net.keys();
    QHash<StockKey, double> stock;
    QHash<QString, QPair<QString, QString>> goods;  // spbh -> name, stock unit
    // The stock rows and the goods each by one statement, the keys and codes
    // bound as one value.
    {
        const db::BoundRows bound(c.backend(), u"sp_spkcb"_s);
        std::vector<QVariantList> rows;
        rows.reserve(size_t(keys.size()));
        for (const auto& [ckbh, spbh] : keys) rows.push_back({ckbh, spbh});
        auto q = c.exec(u"SELECT ckbh, spbh, kcsl FROM sp_spkcb WHERE (ckbh, spbh) IN (SELECT "_s +
                            bound.column(u"ckbh"_s) + u", "_s + bound.column(u"spbh"_s) + u" FROM "_s + bound.from() +
                            u")"_s,
                        {bound.value({u"ckbh"_s, u"spbh"_s}, rows)});
        while (q.next()) stock.insert({q.text(u"ckbh"_s), q.text(u"spbh"_s)}, q.number(u"kcsl"_s));
    }
    {
        std::vector<QVariantList> codes;
        QSet<QString> seen;
        for (const StockKey& key : keys) {
            if (seen.contains(key.second)) continue;
            seen.insert(key.second);
            codes.push_back({key.second});
        }
        const db::BoundRows bound(c.backend(), u"sp_spb"_s);
        auto q = c.exec(u"SELECT spbh, spmc, spdwmc FROM sp_spb WHERE spbh IN (SELECT "_s + bound.column(u"spbh"_s) +
                            u" FROM "_s + bound.from() + u")"_s,
                        {bound.value({u"spbh"_s}, codes)});
        while (q.next()) goods.insert(q.text(u"spbh"_s), {q.text(u"spmc"_s), q.text(u"spdwmc"_s)});
    }
    QHash<QString, QString> names;
    for (const Warehouse& w : warehouses) names.insert(w.ckbh, w.ckmc);
    std::vector<dataset::NegativeStockRow> out;
    for (auto it = net.cbegin(); it != net.cend(); ++it) {
        const double stored = stock.value(it.key(), 0.0);
        // The stock the audit would leave, kept as it keeps it: no false
        // alarm from the rounding of conversions or binary fractions.
        const double after = keptQuantity(stored + keptQuantity(it.value()));
        if (after >= 0) continue;
        const double kcsl = keptQuantity(stored);
        const Line* l = firstLine.value(it.key().second);
        const auto [spmc, unit] = goods.value(it.key().second);
        out.push_back({.ckmc = names.value(it.key().first),
                       .spbh = it.key().second,
                       .spmc = spmc.isEmpty() ? l->spmc : spmc,
                       .spdwmc = unit.isEmpty() ? l->unit : unit,
                       .kcsl = kcsl,
                       .sumsl = -keptQuantity(it.value()),
                       .hkcsl = after});
    }
    // In warehouse-name order, then by goods code: a two-warehouse document
    // lists each warehouse's goods together, as its warehouse boxes name them.
    std::stable_sort(out.begin(), out.end(), [](const dataset::NegativeStockRow& a, const dataset::NegativeStockRow& b) {
        return std::tie(a.ckmc, a.spbh) < std::tie(b.ckmc, b.spbh);
    });
    return out;
}

ProcedureResult runStockOperation(db::Connection& c, const StockKind& k, const QString& djbh, StockOperation op,
                                  const ClosingWrite& closing, const CallerChecks& done) {
    const std::vector<StockLeg> legs = checkedLegs(k);
    const Catalogue tables(c);
    const Header h = lockAndReadHeader(c, tables, k, legs, djbh, op == StockOperation::Audit, done.headerLocked);
    ProcedureResult r;
    switch (op) {
    case StockOperation::Audit:
        if (!mayAudit(h.state)) return {.ret = 1};
        if (done.beforeAudit) {
            QStringList listed;
            for (auto w = h.warehouses.cbegin(); w != h.warehouses.cend(); ++w) {
                if (w->listed) listed << w.key();
            }
            done.beforeAudit(h.row, listed);
        }
        r = audit(c, tables, k, legs, h, djbh, closing, done);
        break;
    case StockOperation::Unaudit:
        if (!mayUnaudit(h.state)) return {.ret = 1};
        r = undo(c, tables, k, h, djbh, u"反审"_s, closing);
        break;
    case StockOperation::Void:
        if (!mayVoid(h.state)) return {.ret = 1};
        r = undo(c, tables, k, h, djbh, u"作废"_s, closing);
        break;
    }
    // The caller goes on from the header as it stood under the lock; the
    // routine changes the header row only through the caller's closing write.
    if (r.ret == 0) r.outputs.insert(kLockedHeaderOutput, h.row);
    return r;
}

void registerStockKind(const StockKind& kind) {
    const auto reg = [&kind](const char* suffix, StockOperation op) {
        registerProcedure(kind.code + QString::fromLatin1(suffix), [kind, op](db::Connection& c, const QVariantList& a,
                                                                              const ClosingWrite& closing) {
            return runStockOperation(c, kind, a.value(0).toString(), op, closing);
        });
    };
    reg("_sh", StockOperation::Audit);
    reg("_fs", StockOperation::Unaudit);
    reg("_zf", StockOperation::Void);
}

ProcedureResult getStockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh) {
    const QString method = costMethod(c);
    if (method == u"商品成本价"_s || method == u"商品进价"_s) {
        const QString column = method == u"商品成本价"_s ? u"spcbj"_s : u"spjj"_s;
        const QVariant v = c.scalar(u"SELECT "_s + column + u" FROM sp_spb WHERE spbh = ?"_s, {spbh});
        return {.ret = 0, .outputs = {{u"result"_s, QString::number(v.toDouble(), 'g', 15)}}};
    }
    if (ckmc.isEmpty()) {
        // No warehouse: the quantity-weighted cost over the warehouses that
        // hold the item, each row's quantity kept.
        auto q = c.exec(u"SELECT SUM(k.kcsl * k.kcdj) AS amount, SUM(k.kcsl) AS quantity FROM (SELECT "_s +
                            keptQuantitySql(c.dialect(), u"kcsl"_s) +
                            u" AS kcsl, kcdj FROM sp_spkcb WHERE spbh = ?) k WHERE k.kcsl > 0"_s,
                        {spbh});
        double cost = 0;
        if (q.next()) {
            const double quantity = keptQuantity(q.number(u"quantity"_s));
            if (quantity > 0) cost = keptCost(q.number(u"amount"_s) / quantity);
        }
        return {.ret = 0, .outputs = {{u"result"_s, QString::number(cost, 'g', 15)}}};
    }
    if (!Catalogue(c).contains(u"sp_ckb"_s)) return {.ret = 1};
    const QVariant ckbh = c.scalar(u"SELECT ckbh FROM sp_ckb WHERE ckmc = ?"_s, {ckmc});
    if (!ckbh.isValid()) return {.ret = 1};
    const QVariant cost = c.scalar(u"SELECT kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s, {ckbh, spbh});
    return {.ret = 0, .outputs = {{u"result"_s, QString::number(cost.toDouble(), 'g', 15)}}};
}

std::optional<QString> lookUpStockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh) {
    db::Transaction t(c);
    const ProcedureResult r = callProcedure(c, u"get_kcdj"_s, {ckmc, spbh});
    t.commit();
    if (r.ret != 0) return std::nullopt;
    return r.outputs.value(u"result"_s).toString();
}

void registerBuiltinProcedures() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerProcedure(u"get_kcdj"_s, [](db::Connection& c, const QVariantList& a, const ClosingWrite&) {
            return getStockUnitCost(c, a.value(0).toString(), a.value(1).toString());
        });
    });
    registerMoneyRoutines();
}

}  // namespace ld::database
