#pragma once

// The writing side of the stock routines: the stock rows one document
// touches, locked in one order and written back together; the writes that
// end a routine, sent as few statements as the backend allows; and rows
// batched several to a statement. Shared by the routines' files only.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/procedures.h"
#include "kit/dataset/numbers.h"
#include "kit/db/boundrows.h"
#include "kit/db/statements.h"

namespace ld::database::stockwork {

using namespace Qt::StringLiterals;

struct StockRow {
    double kcsl = 0;
    double kcdj = 0;
};

// Stock quantities and unit costs are kept at one fixed precision, ten
// decimals, finer than any number of decimals the account set shows or takes:
// those settings govern showing and typing only and change nothing the
// routines compute or store. Every quantity and cost the routines work out is
// brought to it before it is compared, stored or divided by, which takes the
// binary residue of decimal fractions away (0.1 + 0.2 - 0.3 leaves 5.6e-17,
// and dividing a cost by that makes 10^16). A quantity moved in another unit
// (q x sntwo / snone: a piece is 1/12 of a box) is kept to the same ten
// decimals, so twelve of them miss a box only by their rounding; a stock
// quantity that close to a value of six decimals (within kSnap) is that value,
// so twelve pieces make exactly one box and stock that comes back to nothing
// is exactly 0.
//
// The statements that move stock on the server do the very same arithmetic
// (keptSql), one IEEE operation at a time, so this PC, SQLite and PostgreSQL
// store the same doubles. Magnitudes from kLimit up hold no ten decimals and
// are kept as they are.
namespace kept {
inline constexpr double kScale = 1e10;  // ten decimals
inline constexpr double kGrid = 1e6;    // the values a quantity's rounding residue gives way to
inline constexpr double kSnap = 1e-8;   // the rounding of some hundreds of conversions
inline constexpr double kLimit = 1e8;

// |x| rounded half up at `scale`: a product and a sum, each rounded (the
// build targets no fused multiply-add), as the statements compute it.
inline double magnitude(double a, double scale) { return std::floor(a * scale + 0.5) / scale; }

inline double value(double x, bool quantity) {
    const double a = std::abs(x);
    if (!(a < kLimit)) return x;
    double m = magnitude(a, kScale);
    if (quantity) {
        const double g = magnitude(a, kGrid);
        if (std::abs(a - g) < kSnap) m = g;
    }
    // Adding 0.0 turns a -0 into 0.
    return (x < 0 ? -1.0 : 1.0) * m + 0.0;
}
}  // namespace kept

// A stock quantity (stock, a movement, an executed quantity) at the fixed precision.
inline double keptQuantity(double x) { return kept::value(x, true); }
// A unit cost at the fixed precision.
inline double keptCost(double x) { return kept::value(x, false); }

// The same in a statement: `expr` is read several times, so it is a column
// or a short sum. PostgreSQL reads every literal as a double, so no step
// runs in numeric.
inline QString keptSql(const db::SqlDialect& dialect, const QString& expr, bool quantity) {
    const bool pg = !dialect.isSqlite();
    // Written with an exponent, so SQLite reads it as a float too.
    const auto number = [pg](double v) {
        const QString literal = QString::number(v, 'e', 16);
        return pg ? u"CAST("_s + literal + u" AS double precision)"_s : literal;
    };
    const QString x = pg ? u"CAST("_s + expr + u" AS double precision)"_s : u"("_s + expr + u")"_s;
    const QString a = u"ABS("_s + x + u")"_s;
    const auto magnitude = [&](double scale) {
        const QString scaled = a + u" * "_s + number(scale) + u" + "_s + number(0.5);
        // SQLite's CAST to INTEGER cuts toward zero: the floor of a value at or above 0.
        return u"("_s + (pg ? u"FLOOR("_s + scaled + u")"_s : u"CAST("_s + scaled + u" AS INTEGER)"_s) + u" / "_s +
               number(scale) + u")"_s;
    };
    QString m = magnitude(kept::kScale);
    if (quantity) {
        const QString g = magnitude(kept::kGrid);
        m = u"(CASE WHEN ABS("_s + a + u" - "_s + g + u") < "_s + number(kept::kSnap) + u" THEN "_s + g + u" ELSE "_s +
            m + u" END)"_s;
    }
    return u"(CASE WHEN NOT ("_s + a + u" < "_s + number(kept::kLimit) + u") THEN "_s + x + u" ELSE (CASE WHEN "_s + x +
           u" < 0 THEN -1 ELSE 1 END) * "_s + m + u" + "_s + number(0) + u" END)"_s;
}
inline QString keptQuantitySql(const db::SqlDialect& dialect, const QString& expr) {
    return keptSql(dialect, expr, true);
}

using StockKey = QPair<QString, QString>;  // warehouse code, goods code

// The stock rows one document touches. They are created when missing and
// locked together in one order (warehouse, then goods code) before any of
// them changes, so two PCs auditing documents with the same goods in another
// line order wait for each other instead of deadlocking (on SQLite the write
// transaction holds the whole database, and a missing row is created by the
// upsert that first moves it). Changes are kept in memory and written back
// with one update per row.
class StockBook {
    // A row as read (`stored`) and what this document moved of it so far:
    // the stock after each movement is the stored quantity plus the kept sum
    // of the movements, kept (see keptQuantity), as the statements that move
    // stock on the server work it out, so a row stored with a residue moves on
    // from its kept quantity.
    struct Entry {
        Entry() = default;
        Entry(double kcsl, double kcdj) : stored(kcsl), now{keptQuantity(kcsl), kcdj} {}
        double stored = 0;
        StockRow now;
        double moved = 0, received = 0, issued = 0;
        bool changed = false;
    };

public:
    void lock(db::Connection& c, QList<StockKey> keys) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        if (c.dialect().isSqlite()) {
            // The IMMEDIATE transaction already holds the database. A missing
            // row reads as nothing in stock and is created by the upsert
            // that moves it, with the values creating it first would give.
            // Rows read with the document's lines are not read again.
            keys.removeIf([this](const StockKey& key) { return m_rows.contains(key); });
            if (!keys.isEmpty()) read(c, keys, QString());
            return;
        }
        if (keys.isEmpty()) return;
        // One statement locks and reads the rows there already and creates
        // the missing ones, in the same order as the statement below would. A row
        // another PC created while it ran is in neither part (the statement
        // sees the database as it was when it began), so those few are
        // locked and read once more on their own.
        createAndRead(c, keys);
        QList<StockKey> missing;
        for (const StockKey& key : keys) {
            if (!m_rows.contains(key)) missing << key;
        }
        if (!missing.isEmpty()) read(c, missing, u" FOR UPDATE"_s);
    }
    StockRow row(const StockKey& key) const { return m_rows.value(key).now; }
    // A row as read with the document's lines on SQLite, whose write
    // transaction holds it already: lock() does not read it again.
    void know(const StockKey& key, const StockRow& row) {
        if (!m_rows.contains(key)) m_rows.insert(key, entry(row.kcsl, row.kcdj));
    }
    // The stock a row would have after moving `quantity` more.
    double quantityAfter(const StockKey& key, double quantity) const {
        const Entry e = m_rows.value(key);
        return keptQuantity(e.stored + keptQuantity(e.moved + quantity));
    }
    // Changes a row by the quantity moved, sets its cost (kept by the caller
    // that works it out: a cost left as it is stays as stored, as the
    // server's own moves leave it), and counts the quantity into the received
    // or issued column. Returns the row after.
    StockRow move(const StockKey& key, double quantity, double cost, double received, double issued) {
        Entry& e = m_rows[key];
        e.now.kcsl = quantityAfter(key, quantity);
        e.moved += quantity;
        e.now.kcdj = cost;
        e.received += received;
        e.issued += issued;
        e.changed = true;
        return e.now;
    }
    // All changed rows, by statements whose text does not depend on how
    // many there are (see db::rowStatements). Every row was created and
    // locked by lock() (on SQLite the write transaction holds them, and a
    // missing one is inserted with these values), so each upsert sets the
    // row's quantity and cost to what the book worked out from the row as
    // it is now, and adds this document's received and issued quantities.
    std::vector<db::Statement> statements(db::Backend backend) const {
        std::vector<QVariantList> rows;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (!it->changed) continue;
            rows.push_back({it.key().first, it.key().second, it->now.kcsl, it->now.kcdj, 0, 0,
                            keptQuantity(it->received), keptQuantity(it->issued)});
        }
        // The upsert's text is the same for every document: built once per backend.
        static const QString sqliteTail = upsertTail(db::Backend::Sqlite);
        static const QString postgresTail = upsertTail(db::Backend::Postgres);
        return db::rowStatements(backend, u"sp_spkcb"_s,
                                 {u"ckbh"_s, u"spbh"_s, u"kcsl"_s, u"kcdj"_s, u"qcsl"_s, u"qcdj"_s, u"rksl"_s, u"cksl"_s},
                                 rows, {}, backend == db::Backend::Sqlite ? sqliteTail : postgresTail);
    }

private:
    static QString upsertTail(db::Backend backend) {
        const db::SqlDialect dialect(backend);
        const auto sum = [&](const QString& column) {
            return keptQuantitySql(dialect, u"sp_spkcb."_s + column + u" + excluded."_s + column);
        };
        return u" ON CONFLICT (ckbh, spbh) DO UPDATE SET kcsl = excluded.kcsl, kcdj = excluded.kcdj, rksl = "_s +
               sum(u"rksl"_s) + u", cksl = "_s + sum(u"cksl"_s);
    }
    static Entry entry(double kcsl, double kcdj) { return Entry(kcsl, kcdj); }
    void keep(db::Query& q) {
        while (q.next())
            m_rows.insert({q.text(u"ckbh"_s), q.text(u"spbh"_s)}, entry(q.number(u"kcsl"_s), q.number(u"kcdj"_s)));
    }
    // The keys as rows bound as one value.
    static QVariant keyRows(const db::BoundRows& bound, const QList<StockKey>& keys) {
        std::vector<QVariantList> rows;
        rows.reserve(size_t(keys.size()));
        for (const auto& [ckbh, spbh] : keys) rows.push_back({ckbh, spbh});
        return bound.value({u"ckbh"_s, u"spbh"_s}, rows);
    }
    // Every row of `keys` by one statement: on SQLite each key meets its row
    // through the table's key, in the keys' order.
    void read(db::Connection& c, const QList<StockKey>& keys, const QString& lockClause) {
        const db::BoundRows bound(c.backend(), u"sp_spkcb"_s);
        if (c.dialect().isSqlite()) {
            auto q = c.exec(u"SELECT s.ckbh, s.spbh, s.kcsl, s.kcdj FROM "_s + bound.from() +
                                u" CROSS JOIN sp_spkcb s ON s.ckbh = "_s + bound.column(u"ckbh"_s) + u" AND s.spbh = "_s +
                                bound.column(u"spbh"_s),
                            {keyRows(bound, keys)});
            keep(q);
            return;
        }
        auto q = c.exec(u"SELECT ckbh, spbh, kcsl, kcdj FROM sp_spkcb WHERE (ckbh, spbh) IN (SELECT r.ckbh, r.spbh FROM "_s +
                            bound.from() + u") ORDER BY ckbh, spbh"_s + lockClause,
                        {keyRows(bound, keys)});
        keep(q);
    }
    // PostgreSQL: the rows there already are locked in (warehouse, goods)
    // order before the missing ones are inserted, in the same order, as
    // StockMoves does, so audits of either kind wait for each other in one
    // order; the new rows come back from the insert.
    void createAndRead(db::Connection& c, const QList<StockKey>& keys) {
        const db::BoundRows bound(c.backend(), u"sp_spkcb"_s);
        auto q = c.exec(u"WITH k AS MATERIALIZED (SELECT r.ckbh, r.spbh FROM "_s + bound.from() +
                            u"), held AS (SELECT ckbh, spbh, kcsl, kcdj FROM sp_spkcb WHERE (ckbh, spbh) IN "
                            "(SELECT ckbh, spbh FROM k) ORDER BY ckbh, spbh FOR UPDATE), "
                            "created AS (INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                            "SELECT ckbh, spbh, 0, 0, 0, 0, 0, 0 FROM k WHERE (SELECT COUNT(*) FROM held) >= 0 "
                            "ORDER BY ckbh, spbh ON CONFLICT (ckbh, spbh) DO NOTHING RETURNING ckbh, spbh, kcsl, kcdj) "
                            "SELECT ckbh, spbh, kcsl, kcdj FROM held UNION ALL "
                            "SELECT ckbh, spbh, kcsl, kcdj FROM created"_s,
                        {keyRows(bound, keys)});
        keep(q);
    }

private:
    QMap<StockKey, Entry> m_rows;  // ordered, so rows are written in the order they were locked
};

// PostgreSQL: the stock rows of movements that leave every stock cost as it
// is, created, locked and moved within the statement that writes what the
// movements leave behind. Each movement is a row (warehouse code and name,
// goods code, signed quantity in stock units, and the id and fixed price of
// the line whose cost it gives, when it gives one), bound as one value. The
// statement's opening parts are `held` (the rows there already, locked in
// (warehouse, goods) order before any of them changes, as every audit locks
// them), `moved` (one upsert per row, in the same order, returning the rows as
// they end) and `v`: each movement in order (`ord`) with the stock before it
// (`before`; several movements of one row add up in their order) and the
// row's unit cost (`kcdj`), beside its own columns, which the statement's
// other parts read. A row another PC created while the statement ran is not
// in `held`: its stock before is what the upsert returns less the movements.
class StockMoves {
public:
    void add(const QString& ckbh, const QString& ckmc, const QString& spbh, double delta, const QVariant& line,
             const QVariant& price) {
        m_rows.push_back({qlonglong(m_rows.size()), ckbh, ckmc, spbh, delta, line, price});
    }
    bool isEmpty() const { return m_rows.empty(); }
    // The opening parts, and the one value they read. The stock before and
    // after each movement is the row's quantity plus the kept sum of the
    // movements before it (or up to it), kept, as StockBook works it out.
    static const QString& parts() {
        static const QString text = buildParts();
        return text;
    }
    QVariant value(db::Backend backend) const {
        return db::BoundRows(backend, u"sp_spkcb"_s)
            .value({u"ord"_s, u"ckbh"_s, u"ckmc"_s, u"spbh"_s, u"delta"_s, u"line"_s, u"price"_s}, m_rows);
    }

private:
    // The same for every document: built once.
    static QString buildParts() {
        const db::SqlDialect dialect(db::Backend::Postgres);
        const auto quantity = [&](const QString& expr) { return keptQuantitySql(dialect, expr); };
        const QString row = u"PARTITION BY m.ckbh, m.spbh"_s;
        const QString upTo = u"(PARTITION BY m.ckbh, m.spbh ORDER BY m.ord ROWS BETWEEN UNBOUNDED PRECEDING AND "_s;
        return u"m AS MATERIALIZED (SELECT r.ord, r.ckbh, r.ckmc, r.spbh, r.delta, r.line, r.price"
               " FROM json_to_recordset(CAST(? AS json)) AS r(ord bigint, ckbh text, ckmc text, spbh text,"
               " delta double precision, line bigint, price double precision)),"
               " held AS (SELECT s.ckbh, s.spbh, s.kcsl, s.kcdj FROM sp_spkcb s WHERE (s.ckbh, s.spbh) IN"
               " (SELECT ckbh, spbh FROM m) ORDER BY s.ckbh, s.spbh FOR UPDATE),"
               // Nothing is inserted or changed before `held` holds its rows.
               // The sums add the movements in their order, as StockBook does.
               " moved AS (INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl)"
               " SELECT t.ckbh, t.spbh, "_s +
               quantity(u"t.kcsl"_s) + u", 0, 0, 0, "_s + quantity(u"t.rksl"_s) + u", "_s + quantity(u"t.cksl"_s) +
               u" FROM (SELECT ckbh, spbh, SUM(delta ORDER BY ord) AS kcsl,"
               " SUM(CASE WHEN delta > 0 THEN delta ELSE 0 END ORDER BY ord) AS rksl,"
               " SUM(CASE WHEN delta < 0 THEN -delta ELSE 0 END ORDER BY ord) AS cksl FROM m GROUP BY ckbh, spbh) t"
               " WHERE (SELECT COUNT(*) FROM held) >= 0 ORDER BY t.ckbh, t.spbh"
               " ON CONFLICT (ckbh, spbh) DO UPDATE SET kcsl = "_s +
               quantity(u"sp_spkcb.kcsl + excluded.kcsl"_s) + u", rksl = "_s +
               quantity(u"sp_spkcb.rksl + excluded.rksl"_s) + u", cksl = "_s +
               quantity(u"sp_spkcb.cksl + excluded.cksl"_s) +
               u" RETURNING ckbh, spbh, kcsl, kcdj),"
               " v AS (SELECT k.ord, k.ckbh, k.ckmc, k.spbh, k.delta, k.line, k.price, "_s +
               quantity(u"k.base + k.prior"_s) + u" AS before, "_s + quantity(u"k.base + k.upto"_s) +
               u" AS after, k.kcdj FROM (SELECT w.ord, w.ckbh, w.ckmc, w.spbh, w.delta, w.line, w.price, w.base, "_s +
               quantity(u"w.prior"_s) + u" AS prior, "_s + quantity(u"w.upto"_s) +
               u" AS upto, w.kcdj FROM (SELECT m.ord, m.ckbh, m.ckmc, m.spbh, m.delta, m.line, m.price,"
               " COALESCE(h.kcsl, s.kcsl - SUM(m.delta) OVER ("_s + row + u")) AS base,"
               " COALESCE(SUM(m.delta) OVER "_s + upTo + u"1 PRECEDING), 0) AS prior,"
               " SUM(m.delta) OVER "_s + upTo + u"CURRENT ROW) AS upto,"
               " COALESCE(h.kcdj, s.kcdj) AS kcdj FROM m JOIN moved s ON s.ckbh = m.ckbh AND s.spbh = m.spbh"
               " LEFT JOIN held h ON h.ckbh = m.ckbh AND h.spbh = m.spbh) w) k)"_s;
    }

    std::vector<QVariantList> m_rows;
};

// The writes that end an audit, un-audit or void, each with the table it
// writes. On PostgreSQL they travel together as one statement (the first ones
// as data-modifying WITH parts of the last), as many as fit in one statement's
// values; SQLite, in the same process, runs them one by one. Parts of one
// statement see the tables as they were before it, so two parts that write
// the same table never share one: the later runs after, on what the earlier
// wrote. Parts on different tables do not read what another one writes.
class Writes {
public:
    void add(const QString& table, std::vector<db::Statement> sts) {
        for (db::Statement& st : sts) m_parts.push_back({table, std::move(st)});
    }
    // PostgreSQL: parts the first statement sent opens with, under their own
    // names, which the parts added after may read; `table` is the one they
    // write. The parts that read them carry few values each, so they travel
    // in that first statement.
    void open(const QString& table, const QString& parts, const QVariantList& values) {
        m_opening = {table, {parts, values}};
    }
    // Returns the rows the last part changed.
    int run(db::Connection& c) const {
        int last = 0;
        if (c.dialect().isSqlite()) {
            for (const Part& p : m_parts) last = c.execute(p.st);
            return last;
        }
        bool opening = !m_opening.st.sql.isEmpty();
        for (size_t from = 0; from < m_parts.size(); opening = false) {
            QStringList tables{m_parts[from].table};
            qsizetype values = m_parts[from].st.values.size();
            if (opening) {
                tables << m_opening.table;
                values += m_opening.st.values.size();
            }
            size_t to = from + 1;
            for (; to < m_parts.size(); ++to) {
                const Part& p = m_parts[to];
                if (tables.contains(p.table) || values + p.st.values.size() > db::kMaxBoundValues) break;
                tables << p.table;
                values += p.st.values.size();
            }
            QString sql;
            QVariantList all;
            all.reserve(values);
            if (opening) {
                sql = u"WITH "_s + m_opening.st.sql;
                all << m_opening.st.values;
            }
            for (size_t i = from; i < to; ++i) {
                if (i + 1 < to) {
                    sql += (sql.isEmpty() ? u"WITH w"_s : u", w"_s) + QString::number(i - from) + u" AS ("_s +
                           m_parts[i].st.sql + u")"_s;
                } else {
                    sql += (sql.isEmpty() ? QString() : u" "_s) + m_parts[i].st.sql;
                }
                all << m_parts[i].st.values;
            }
            last = c.execute(sql, all);
            from = to;
        }
        return last;
    }
    // The caller's closing write, when it gives one, as the last part: it is
    // then the main statement of the last one sent, whose count run() returns.
    bool close(const ClosingWrite& closing, const QString& headerTable, const QVariantMap& header) {
        if (!closing) return false;
        db::Statement st = closing(header);
        if (st.sql.isEmpty()) return false;
        m_parts.push_back({headerTable, std::move(st)});
        return true;
    }

private:
    struct Part {
        QString table;
        db::Statement st;
    };
    std::vector<Part> m_parts;
    Part m_opening;
};

// Rows written by statements whose text does not depend on how many there
// are: the ledger and the audit record.
class RowBatch {
public:
    RowBatch(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}
    void add(const QVariantList& values) { m_rows.push_back(values); }
    std::vector<db::Statement> statements(db::Backend backend) const {
        return db::rowStatements(backend, m_table, m_columns, m_rows);
    }

private:
    QString m_table;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
};

}  // namespace ld::database::stockwork
