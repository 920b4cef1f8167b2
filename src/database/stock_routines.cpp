#include "database/stock_routines.h"

#include <QHash>
#include <algorithm>
#include <mutex>

#include "database/money_routines.h"
#include "database/schema.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

const QString kMovingAverage = u"移动平均法"_s;
const QString kLatestPrice = u"最新进价法"_s;

struct StockRow {
    double kcsl = 0;
    double kcdj = 0;
};

using StockKey = QPair<QString, QString>;  // warehouse code, goods code

// The stock rows one document touches. They are created when missing and
// locked together in one order (warehouse, then goods code) before any of
// them changes, so two PCs auditing documents with the same goods in another
// line order wait for each other instead of deadlocking. Changes are kept in
// memory and written back with one relative update per row.
class StockBook {
public:
    void lock(db::Connection& c, QList<StockKey> keys) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        if (keys.isEmpty()) return;
        QStringList rows;
        QVariantList values;
        for (const auto& [ckbh, spbh] : keys) {
            rows << u"(?, ?, 0, 0, 0, 0, 0, 0)"_s;
            values << ckbh << spbh;
        }
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "_s +
                      rows.join(u", "_s) + u" ON CONFLICT (ckbh, spbh) DO NOTHING"_s,
                  values);
        // On SQLite the IMMEDIATE transaction already holds the database.
        const QString lockClause = c.dialect().isSqlite() ? QString() : u" FOR UPDATE"_s;
        for (qsizetype i = 0; i < keys.size();) {
            const QString ckbh = keys[i].first;
            QStringList marks;
            QVariantList args{ckbh};
            for (; i < keys.size() && keys[i].first == ckbh; ++i) {
                marks << u"?"_s;
                args << keys[i].second;
            }
            auto q = c.exec(u"SELECT spbh, kcsl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh IN ("_s +
                                marks.join(u", "_s) + u") ORDER BY spbh"_s + lockClause,
                            args);
            while (q.next()) m_rows.insert({ckbh, q.text(u"spbh"_s)}, {q.number(u"kcsl"_s), q.number(u"kcdj"_s)});
        }
    }
    StockRow row(const StockKey& key) const { return m_rows.value(key).now; }
    // Changes a row by the quantity moved, sets its cost, and counts the
    // quantity into the received or issued column.
    void move(const StockKey& key, double quantity, double cost, double received, double issued) {
        Entry& e = m_rows[key];
        e.now.kcsl += quantity;
        e.now.kcdj = cost;
        e.quantity += quantity;
        e.received += received;
        e.issued += issued;
        e.changed = true;
    }
    // All changed rows in one statement (or one per chunk of rows). Every row
    // was created and locked by lock(), so each upsert takes the update branch
    // and adds this document's movement to the row as it is now.
    void write(db::Connection& c) const {
        constexpr qsizetype kValuesPerRow = 6;
        const qsizetype perStatement = db::kMaxBoundValues / kValuesPerRow;
        QStringList rows;
        QVariantList values;
        const auto flush = [&] {
            if (rows.isEmpty()) return;
            c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "_s +
                          rows.join(u", "_s) +
                          u" ON CONFLICT (ckbh, spbh) DO UPDATE SET kcsl = sp_spkcb.kcsl + excluded.kcsl, "
                          "kcdj = excluded.kcdj, rksl = sp_spkcb.rksl + excluded.rksl, "
                          "cksl = sp_spkcb.cksl + excluded.cksl"_s,
                      values);
            rows.clear();
            values.clear();
        };
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (!it->changed) continue;
            rows << u"(?, ?, ?, ?, 0, 0, ?, ?)"_s;
            values << it.key().first << it.key().second << it->quantity << it->now.kcdj << it->received
                   << it->issued;
            if (rows.size() == perStatement) flush();
        }
        flush();
    }

private:
    struct Entry {
        Entry() = default;
        Entry(double kcsl, double kcdj) : now{kcsl, kcdj} {}
        StockRow now;
        double quantity = 0, received = 0, issued = 0;
        bool changed = false;
    };
    QMap<StockKey, Entry> m_rows;  // ordered, so rows are written in the order they were locked
};

// The placeholders of an IN list of the document's distinct goods codes, the
// codes appended to `args`; empty when there are none.
QString goodsMarks(const QStringList& goods, QVariantList* args) {
    QStringList codes = goods;
    codes.removeAll(QString());
    codes.removeDuplicates();
    QStringList marks;
    for (const QString& g : codes) {
        marks << u"?"_s;
        *args << g;
    }
    return marks.join(u", "_s);
}

// Stock units per unit for the goods of a document, read in one statement:
// sntwo ÷ snone of the first conversion row of each goods item and unit (unit
// names compared without letter case); a unit without a usable row counts 1.
class UnitFactors {
public:
    UnitFactors(db::Connection& c, const QStringList& goods) {
        QVariantList args;
        const QString marks = goodsMarks(goods, &args);
        if (marks.isEmpty()) return;
        auto q = c.exec(u"SELECT spbh, dwmc, snone, sntwo FROM sp_sp_dwb WHERE spbh IN ("_s + marks +
                            u") ORDER BY id"_s,
                        args);
        while (q.next()) {
            const QString key = q.text(u"spbh"_s) + QChar(0) + q.text(u"dwmc"_s).toLower();
            if (m_factors.contains(key)) continue;
            const double snone = q.number(u"snone"_s), sntwo = q.number(u"sntwo"_s);
            m_factors.insert(key, snone > 0 && sntwo > 0 ? sntwo / snone : 1.0);
        }
    }
    double of(const QString& spbh, const QString& unit) const {
        return m_factors.value(spbh + QChar(0) + unit.toLower(), 1.0);
    }

private:
    QHash<QString, double> m_factors;
};

// Rows written in one statement per batch: the ledger and the audit record.
class RowBatch {
public:
    RowBatch(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}
    void add(const QVariantList& values) { m_rows.push_back(values); }
    void write(db::Connection& c) const { db::insertRows(c, m_table, m_columns, m_rows); }

private:
    QString m_table;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
};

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

const QString kCostMethodSql = u"SELECT mc FROM sp_szb WHERE gjz = 'spcbjsfs'"_s;

QString costMethodOf(const QVariant& mc) { return mc.isValid() ? mc.toString() : u"商品成本价"_s; }

QString costMethod(db::Connection& c) { return costMethodOf(c.scalar(kCostMethodSql)); }

struct CostRule {
    QString method;
    bool kindTakesPart = false;
};

// The cost method and whether the kind takes part in it, in one statement.
CostRule costRule(db::Connection& c, const QString& kindCode) {
    // Empty, not NULL, when the setting's row holds no name: only a missing row
    // means the default method.
    auto q = c.exec(u"SELECT (SELECT COALESCE(mc, '') FROM sp_szb WHERE gjz = 'spcbjsfs') AS mc, "
                    "(SELECT bs FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = ?) AS bs"_s,
                    {kindCode});
    CostRule r;
    if (!q.next()) return {costMethodOf(QVariant()), false};
    r.method = costMethodOf(q.isNull(u"mc"_s) ? QVariant() : q.value(u"mc"_s));
    r.kindTakesPart = q.text(u"bs"_s) == u"Y"_s;
    return r;
}

// Which tables and columns an account set has, from its schema description,
// so the routines ask the database's catalogue nothing on every audit. Only a
// table the description does not know (a test's own) is looked up there.
class Catalogue {
public:
    explicit Catalogue(db::Connection& c) : m_c(c) {}
    bool contains(const QString& table) const {
        if (findTable(table)) return true;
        if (!m_listed) {
            m_tables = m_c.tables();
            m_listed = true;
        }
        return m_tables.contains(table);
    }
    QStringList columns(const QString& table) const {
        const Table* t = findTable(table);
        if (!t) return m_c.columns(table);
        QStringList names;
        for (const Column& col : t->columns) names << col.name;
        return names;
    }

private:
    db::Connection& m_c;
    mutable QStringList m_tables;
    mutable bool m_listed = false;
};

double currencyRate(db::Connection& c, const Catalogue& tables, const QString& bbmc) {
    if (bbmc.isEmpty() || !tables.contains(u"sp_bbyhlb"_s)) return 1.0;
    const QVariant v = c.scalar(u"SELECT hl FROM sp_bbyhlb WHERE bbmc = ?"_s, {bbmc});
    const double hl = v.toDouble();
    return v.isValid() && hl > 0 ? hl : 1.0;
}

QString warehouseName(db::Connection& c, const Catalogue& tables, const QString& ckbh, const QString& fallback) {
    if (!tables.contains(u"sp_ckb"_s)) return fallback;
    const QVariant v = c.scalar(u"SELECT ckmc FROM sp_ckb WHERE ckbh = ?"_s, {ckbh});
    return v.isValid() ? v.toString() : fallback;
}

// The cost of one stock unit of each goods item before a movement, valued as
// the cost method values stock: the goods' cost or purchase price for the two
// fixed methods, the stock row's own unit cost otherwise. Base currency.
class LineCosts {
public:
    LineCosts(db::Connection& c, const QString& method, const QStringList& goods) {
        if (method == u"商品成本价"_s) m_column = u"spcbj"_s;
        else if (method == u"商品进价"_s) m_column = u"spjj"_s;
        if (m_column.isEmpty()) return;
        QVariantList args;
        const QString marks = goodsMarks(goods, &args);
        if (marks.isEmpty()) return;
        auto q = c.exec(u"SELECT spbh, "_s + m_column + u" AS price FROM sp_spb WHERE spbh IN ("_s + marks + u")"_s,
                        args);
        while (q.next()) m_prices.insert(q.text(u"spbh"_s), q.number(u"price"_s));
    }
    double of(const QString& spbh, const StockRow& before) const {
        return m_column.isEmpty() ? before.kcdj : m_prices.value(spbh, 0.0);
    }

private:
    QString m_column;
    QHash<QString, double> m_prices;
};

struct Header {
    QString ckbh;
    QString ckmc;
    QString bbmc;
    QDateTime kdrq;
};

// The header with its warehouse's name read in the same statement: the name
// in the warehouse list when the warehouse is there, else the header's own.
Header readHeader(db::Connection& c, const Catalogue& tables, const StockKind& k, const QString& djbh) {
    const QStringList cols = tables.columns(k.headerTable);
    const bool ownName = cols.contains(u"ckmc"_s);
    const bool currency = cols.contains(u"bbmc"_s);
    const bool listed = tables.contains(u"sp_ckb"_s);
    QString sql = u"SELECT h."_s + k.warehouseColumn + u" AS ckbh, h.kdrq"_s;
    if (ownName) sql += u", h.ckmc"_s;
    if (currency) sql += u", h.bbmc"_s;
    if (listed) sql += u", w.ckbh AS listed_code, w.ckmc AS listed_name"_s;
    sql += u" FROM "_s + k.headerTable + u" h"_s;
    // The warehouse list holds each code once at most (its key).
    if (listed) sql += u" LEFT JOIN sp_ckb w ON w.ckbh = h."_s + k.warehouseColumn;
    sql += u" WHERE h.djbh = ?"_s;
    auto q = c.exec(sql, {djbh});
    Header h;
    if (q.next()) {
        h.ckbh = q.text(u"ckbh"_s);
        h.kdrq = q.dateTime(u"kdrq"_s);
        if (ownName) h.ckmc = q.text(u"ckmc"_s);
        if (currency) h.bbmc = q.text(u"bbmc"_s);
        if (listed && !q.isNull(u"listed_code"_s)) h.ckmc = q.text(u"listed_name"_s);
    }
    return h;
}

// One ledger row: the quantity before, the movement in or out, and the cost
// before and after.
QVariantList ledgerRow(const QDateTime& now, const Header& h, const StockKind& k, const QString& djbh,
                       const QString& cz, const QString& spbh, double before, double delta, double costBefore,
                       double costAfter) {
    return {now, h.ckbh, h.ckmc, k.ledgerType, djbh, h.kdrq.isValid() ? QVariant(h.kdrq) : QVariant(), cz, spbh,
            before, delta > 0 ? delta : 0.0, delta < 0 ? -delta : 0.0, before + delta, costBefore, costAfter};
}

// Sets each line's stock unit cost, many lines to a statement: one CASE on the
// line id gives every line its own cost.
void writeLineCosts(db::Connection& c, const StockKind& k, const std::vector<std::pair<qint64, double>>& costs) {
    constexpr size_t kValuesPerLine = 3;
    const size_t perStatement = size_t(db::kMaxBoundValues) / kValuesPerLine;
    // Typed, or PostgreSQL would take the costs for text.
    const QString cost = u" THEN CAST(? AS "_s + renderType(c.dialect(), ColumnType::Float) + u")"_s;
    for (size_t from = 0; from < costs.size(); from += perStatement) {
        const size_t to = std::min(costs.size(), from + perStatement);
        QString cases;
        QStringList marks;
        QVariantList values, ids;
        for (size_t i = from; i < to; ++i) {
            cases += u" WHEN ?"_s + cost;
            values << costs[i].first << costs[i].second;
            marks << u"?"_s;
            ids << costs[i].first;
        }
        c.execute(u"UPDATE "_s + k.lineTable + u" SET "_s + k.lineCostColumn + u" = CASE id"_s + cases +
                      u" END WHERE id IN ("_s + marks.join(u", "_s) + u")"_s,
                  values + ids);
    }
}

ProcedureResult audit(db::Connection& c, const StockKind& k, const QString& djbh) {
    if (c.exists(u"SELECT 1 FROM sp_kcczjlb WHERE djlx = ? AND djbh = ?"_s, {k.code, djbh})) return {.ret = 1};
    const Catalogue tables(c);
    const bool movesStock = k.sign != 0;
    const Header h = movesStock ? readHeader(c, tables, k, djbh) : Header{};
    if (movesStock && h.ckbh.isEmpty()) return {.ret = 1};

    const CostRule rule = costRule(c, k.code);
    const QString& method = rule.method;
    const bool keepsCost = (method == kMovingAverage || method == kLatestPrice) && rule.kindTakesPart;
    const double rate = currencyRate(c, tables, h.bbmc);
    const QStringList lineCols = tables.columns(k.lineTable);
    const bool hasAmount = lineCols.contains(u"je"_s);
    const bool hasSource = !k.sourceLineTable.isEmpty() && lineCols.contains(u"ydid"_s) &&
                           tables.contains(k.sourceLineTable);
    const QDateTime now = c.serverTime();

    const bool writesCost = !k.lineCostColumn.isEmpty();
    QString sql = u"SELECT id, spbh, spdwmc, sl"_s + (hasAmount ? u", je"_s : QString()) +
                  (hasSource ? u", ydid"_s : QString()) + u" FROM "_s + k.lineTable + u" WHERE djbh = ? ORDER BY id"_s;
    struct Line { qint64 id; QString spbh, unit; double sl, je; QVariant ydid; };
    std::vector<Line> lines;
    {
        auto q = c.exec(sql, {djbh});
        while (q.next()) {
            lines.push_back({q.value(u"id"_s).toLongLong(), q.text(u"spbh"_s), q.text(u"spdwmc"_s), q.number(u"sl"_s),
                             hasAmount ? q.number(u"je"_s) : 0.0, hasSource ? q.value(u"ydid"_s) : QVariant()});
        }
    }

    // A quantity or amount that is not a storable number would damage stock
    // for good (NaN never leaves a sum; 1e300 swallows the stock beside it).
    for (const Line& l : lines) {
        if (!dataset::isStorable(l.sl)) throw db::DbError(u"商品编号"_s + l.spbh + u"的数量不是有效的数值,不能审核!"_s);
        if (!dataset::isStorable(l.je)) throw db::DbError(u"商品编号"_s + l.spbh + u"的金额不是有效的数值,不能审核!"_s);
    }

    QList<StockKey> touched;
    QStringList goods;
    for (const Line& l : lines) {
        if (l.spbh.isEmpty() || !movesStock) continue;
        touched.append({h.ckbh, l.spbh});
        goods << l.spbh;
    }
    StockBook book;
    book.lock(c, touched);
    const UnitFactors factors(c, goods);
    const LineCosts costs = writesCost ? LineCosts(c, method, goods) : LineCosts(c, QString(), {});
    std::vector<std::pair<qint64, double>> lineCosts;  // line id, its stock unit cost
    RowBatch ledger = ledgerBatch();
    RowBatch record = recordBatch();
    for (const Line& l : lines) {
        if (l.spbh.isEmpty() || !movesStock) continue;
        const StockKey key{h.ckbh, l.spbh};
        const double delta = k.sign * l.sl * factors.of(l.spbh, l.unit);
        const StockRow before = book.row(key);
        if (writesCost) lineCosts.push_back({l.id, costs.of(l.spbh, before)});
        double cost = before.kcdj;
        QVariant unitCost;  // the cost this movement brought in, when it set the stock cost
        if (keepsCost && delta > 0) {
            // Per stock unit as the line priced it: a kind whose stock falls
            // brings goods in only on a negative line, whose amount is
            // negative too, so the sign of the kind turns it back.
            const double incoming = k.sign * (hasAmount ? l.je * rate : 0.0) / delta;
            unitCost = incoming;
            if (method == kLatestPrice || before.kcsl <= 0) {
                cost = incoming;
            } else {
                cost = (before.kcsl * before.kcdj + delta * incoming) / (before.kcsl + delta);
            }
        }
        book.move(key, delta, cost, delta > 0 ? delta : 0.0, delta < 0 ? -delta : 0.0);
        ledger.add(ledgerRow(now, h, k, djbh, u"审核"_s, l.spbh, before.kcsl, delta, before.kcdj, cost));
        record.add({k.code, djbh, h.ckbh, l.spbh, delta, unitCost, before.kcdj, cost, u""_s, u""_s, QVariant(), 0.0});
    }
    book.write(c);
    ledger.write(c);
    writeLineCosts(c, k, lineCosts);

    if (hasSource) {
        // Source lines are raised in the order of their ids, so two documents
        // drawing the same lines in another order wait instead of deadlocking.
        std::vector<SourceDraw> draws;
        for (const Line& l : lines) {
            if (l.ydid.isNull() || l.ydid.toLongLong() == 0) continue;
            draws.push_back({l.ydid.toLongLong(), l.sl});
        }
        for (const SourceDraw& d : inIdOrder(std::move(draws))) {
            const int n = c.execute(u"UPDATE "_s + k.sourceLineTable + u" SET "_s + k.sourceQuantityColumn + u" = COALESCE("_s +
                                        k.sourceQuantityColumn + u", 0) + ? WHERE id = ?"_s,
                                    {d.quantity, d.id});
            if (n == 0) continue;  // the source line is gone: nothing to keep
            record.add({k.code, djbh, u""_s, u""_s, 0.0, QVariant(), 0.0, 0.0, k.sourceLineTable,
                        k.sourceQuantityColumn, d.id, d.quantity});
        }
    }
    record.write(c);
    return {.ret = 0};
}

ProcedureResult undo(db::Connection& c, const StockKind& k, const QString& djbh, const QString& cz) {
    const Catalogue tables(c);
    const Header h = k.sign != 0 ? readHeader(c, tables, k, djbh) : Header{};
    const QString method = costMethod(c);
    const QDateTime now = c.serverTime();
    struct Effect { QString ckbh, spbh, lybm, lylm; double sl, ykcdj, hkcdj, lysl; QVariant dj, lyid; };
    std::vector<Effect> effects;
    {
        auto q = c.exec(u"SELECT ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lyid, lysl FROM sp_kcczjlb "
                        "WHERE djlx = ? AND djbh = ? ORDER BY id DESC"_s,
                        {k.code, djbh});
        while (q.next()) {
            effects.push_back({q.text(u"ckbh"_s), q.text(u"spbh"_s), q.text(u"lybm"_s), q.text(u"lylm"_s),
                               q.number(u"sl"_s), q.number(u"ykcdj"_s), q.number(u"hkcdj"_s), q.number(u"lysl"_s),
                               q.value(u"dj"_s), q.value(u"lyid"_s)});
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
    RowBatch ledger = ledgerBatch();
    Header ledgerHeader = h;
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
                if (qFuzzyCompare(1.0 + now_.kcdj, 1.0 + e.hkcdj)) cost = e.ykcdj;
            } else {
                const double rest = now_.kcsl - e.sl;
                if (rest > 0) {
                    const double back = (now_.kcsl * now_.kcdj - e.sl * e.dj.toDouble()) / rest;
                    if (back >= 0) cost = back;
                }
            }
        }
        // Taking back an incoming movement is an outgoing one and the reverse,
        // so the column the audit added to is the one reduced again.
        book.move(key, -e.sl, cost, e.sl > 0 ? -e.sl : 0.0, e.sl < 0 ? e.sl : 0.0);
        if (e.ckbh != ledgerHeader.ckbh) {
            ledgerHeader.ckbh = e.ckbh;
            ledgerHeader.ckmc = warehouseName(c, tables, e.ckbh, h.ckmc);
        }
        ledger.add(ledgerRow(now, ledgerHeader, k, djbh, cz, e.spbh, now_.kcsl, -e.sl, now_.kcdj, cost));
    }
    book.write(c);
    ledger.write(c);
    if (!k.lineCostColumn.isEmpty())
        c.execute(u"UPDATE "_s + k.lineTable + u" SET "_s + k.lineCostColumn + u" = NULL WHERE djbh = ?"_s, {djbh});
    for (auto it = given.begin(); it != given.end(); ++it) {
        const auto& [table, column] = it.key();
        for (const SourceDraw& d : inIdOrder(std::move(it.value()))) {
            c.execute(u"UPDATE "_s + table + u" SET "_s + column + u" = COALESCE("_s + column + u", 0) - ? WHERE id = ?"_s,
                      {d.quantity, d.id});
        }
    }
    c.execute(u"DELETE FROM sp_kcczjlb WHERE djlx = ? AND djbh = ?"_s, {k.code, djbh});
    return {.ret = 0};
}

}  // namespace

ProcedureResult runStockOperation(db::Connection& c, const StockKind& k, const QString& djbh, StockOperation op) {
    if (!isPlainIdentifier(k.headerTable) || !isPlainIdentifier(k.lineTable) ||
        !isPlainIdentifier(k.warehouseColumn) ||
        (!k.sourceLineTable.isEmpty() &&
         (!isPlainIdentifier(k.sourceLineTable) || !isPlainIdentifier(k.sourceQuantityColumn))) ||
        (!k.lineCostColumn.isEmpty() && !isPlainIdentifier(k.lineCostColumn))) {
        throw db::DbError(u"单据类型的表名不合法: "_s + k.code);
    }
    const HeaderState s = lockHeader(c, k.headerTable, djbh);
    switch (op) {
    case StockOperation::Audit:
        if (!mayAudit(s)) return {.ret = 1};
        return audit(c, k, djbh);
    case StockOperation::Unaudit:
        if (!mayUnaudit(s)) return {.ret = 1};
        return undo(c, k, djbh, u"反审"_s);
    case StockOperation::Void:
        if (!mayVoid(s)) return {.ret = 1};
        return undo(c, k, djbh, u"作废"_s);
    }
    return {.ret = 1};
}

void registerStockKind(const StockKind& kind) {
    const auto reg = [&kind](const char* suffix, StockOperation op) {
        registerProcedure(kind.code + QString::fromLatin1(suffix), [kind, op](db::Connection& c, const QVariantList& a) {
            return runStockOperation(c, kind, a.value(0).toString(), op);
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
        // No warehouse: the quantity-weighted cost over the warehouses that hold the item.
        auto q = c.exec(u"SELECT SUM(kcsl * kcdj) AS amount, SUM(kcsl) AS quantity FROM sp_spkcb "
                        "WHERE spbh = ? AND kcsl > 0"_s,
                        {spbh});
        double cost = 0;
        if (q.next() && q.number(u"quantity"_s) > 0) cost = q.number(u"amount"_s) / q.number(u"quantity"_s);
        return {.ret = 0, .outputs = {{u"result"_s, QString::number(cost, 'g', 15)}}};
    }
    if (!Catalogue(c).contains(u"sp_ckb"_s)) return {.ret = 1};
    const QVariant ckbh = c.scalar(u"SELECT ckbh FROM sp_ckb WHERE ckmc = ?"_s, {ckmc});
    if (!ckbh.isValid()) return {.ret = 1};
    const QVariant cost = c.scalar(u"SELECT kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s, {ckbh, spbh});
    return {.ret = 0, .outputs = {{u"result"_s, QString::number(cost.toDouble(), 'g', 15)}}};
}

void registerBuiltinProcedures() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerProcedure(u"get_kcdj"_s, [](db::Connection& c, const QVariantList& a) {
            return getStockUnitCost(c, a.value(0).toString(), a.value(1).toString());
        });
    });
    registerMoneyRoutines();
}

}  // namespace ld::database
