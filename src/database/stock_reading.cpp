// The reading side of the stock routines (see stock_reading.h): the cost
// method in force, the locked header, the document's lines and the
// movements planned from them.

#include "database/stock_reading.h"

#include <algorithm>
#include <memory>

#include "database/schema.h"
#include "kit/dataset/numbers.h"
#include "kit/db/builtonce.h"

using namespace Qt::StringLiterals;

namespace ld::database::stockwork {

namespace {

const QString kCostMethodSql = u"SELECT mc FROM sp_szb WHERE gjz = 'spcbjsfs'"_s;

}  // namespace

QString costMethodOf(const QVariant& mc) { return mc.isValid() ? mc.toString() : u"商品成本价"_s; }

QString costMethod(db::Connection& c) { return costMethodOf(c.scalar(kCostMethodSql)); }

QString fixedPriceColumn(const QString& method) {
    if (method == u"商品成本价"_s) return u"spcbj"_s;
    if (method == u"商品进价"_s) return u"spjj"_s;
    return {};
}

QString warehouseName(db::Connection& c, const Catalogue& tables, const QString& ckbh, const QString& fallback) {
    if (!tables.contains(u"sp_ckb"_s)) return fallback;
    const QVariant v = c.scalar(u"SELECT ckmc FROM sp_ckb WHERE ckbh = ?"_s, {ckbh});
    return v.isValid() ? v.toString() : fallback;
}

QStringList warehouseColumns(const std::vector<StockLeg>& legs) {
    QStringList out;
    for (const StockLeg& leg : legs) {
        if (!out.contains(leg.warehouseColumn)) out << leg.warehouseColumn;
    }
    return out;
}

namespace {

// The statement that locks and reads a kind's header with everything a
// routine needs before it touches stock, and where each value stands in its
// one row, read by position. Its text follows from the kind, the step and
// the backend alone, so it is built once and kept for every later document.
struct HeaderRead {
    QString sql;
    QStringList row;  // the header columns handed back, at the row's start
    int sfsh = -1, sfzf = -1, kdrq = -1, bbmc = -1;
    QStringList codes;            // the warehouse code columns the legs move
    std::vector<int> code, name;  // their positions, the name's -1 when none
    std::vector<int> listed;      // the list's code (its name next), -1 when not read
    int applied = -1, method = -1, takesPart = -1, rate = -1;
};

HeaderRead buildHeaderRead(const Catalogue& tables, const StockKind& k, const std::vector<StockLeg>& legs,
                           bool auditing, bool forUpdate) {
    const QStringList cols = tables.columns(k.headerTable);
    const WarehouseSelect warehouses(tables, cols, legs);
    const bool currency = cols.contains(u"bbmc"_s) && tables.contains(u"sp_bbyhlb"_s);
    HeaderRead r;
    const auto name = [&](const QString& col) {
        if (col.isEmpty() || !cols.contains(col)) return -1;
        if (!r.row.contains(col)) r.row << col;
        return int(r.row.indexOf(col));
    };
    name(u"djbh"_s);
    r.sfsh = name(u"sfsh"_s);
    r.sfzf = name(u"sfzf"_s);
    r.codes = warehouses.codeColumns;
    for (qsizetype i = 0; i < r.codes.size(); ++i) {
        r.code.push_back(name(r.codes[i]));
        r.name.push_back(name(warehouses.nameColumns[i]));
    }
    if (!legs.empty()) r.kdrq = name(u"kdrq"_s);
    r.bbmc = name(u"bbmc"_s);
    for (const QString& col : k.callerColumns) name(col);
    QStringList select;
    for (const QString& col : r.row) select << u"h."_s + col;
    const auto add = [&](const QString& expression) {
        select << expression;
        return int(select.size() - 1);
    };
    for (qsizetype i = 0; i < r.codes.size(); ++i) {
        if (!warehouses.listed) {
            r.listed.push_back(-1);
            continue;
        }
        const QString w = u"w"_s + QString::number(i);
        r.listed.push_back(add(w + u".ckbh"_s));
        add(w + u".ckmc"_s);
    }
    if (auditing)
        r.applied = add(u"EXISTS (SELECT 1 FROM sp_kcczjlb r WHERE r.djlx = ? AND r.djbh = h.djbh)"_s);
    // Empty, not NULL, when the setting's row holds no name: only a missing
    // row means the default method.
    r.method = add(u"(SELECT COALESCE(mc, '') FROM sp_szb WHERE gjz = 'spcbjsfs')"_s);
    r.takesPart = add(u"(SELECT bs FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = ?)"_s);
    if (currency) r.rate = add(u"(SELECT hl FROM sp_bbyhlb b WHERE b.bbmc = h.bbmc)"_s);
    r.sql = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + k.headerTable + u" h"_s + warehouses.joins() +
            u" WHERE h.djbh = ?"_s + (forUpdate ? u" FOR UPDATE OF h"_s : QString());
    return r;
}

// The kept statements, by kind, step and backend; shared by every
// connection of the process (each thread keeps its own connection).
std::shared_ptr<const HeaderRead> headerRead(const Catalogue& tables, const StockKind& k,
                                             const std::vector<StockLeg>& legs, bool auditing,
                                             bool forUpdate) {
    // A table the schema description lacks (a test's own) may differ from
    // one account set to the next: its statement is built each time.
    if (!findTable(k.headerTable))
        return std::make_shared<const HeaderRead>(buildHeaderRead(tables, k, legs, auditing, forUpdate));
    QString key = k.code + QChar(1) + k.headerTable + QChar(1) + QChar(auditing ? u'a' : u'-') +
                  QChar(forUpdate ? u'u' : u'-') + QChar(1) + k.callerColumns.join(QChar(2));
    for (const StockLeg& leg : legs)
        key += QChar(1) + leg.warehouseColumn + QChar(2) + leg.warehouseNameColumn;
    static db::BuiltOnce<std::shared_ptr<const HeaderRead>> kept;
    return kept.get(key, [&] {
        return std::make_shared<const HeaderRead>(buildHeaderRead(tables, k, legs, auditing, forUpdate));
    });
}

}  // namespace

Header lockAndReadHeader(db::Connection& c, const Catalogue& tables, const StockKind& k,
                         const std::vector<StockLeg>& legs, const QString& djbh, bool auditing, bool locked) {
    const std::shared_ptr<const HeaderRead> read =
        headerRead(tables, k, legs, auditing, !(c.dialect().isSqlite() || locked));
    const HeaderRead& r = *read;
    auto q = auditing ? c.exec(r.sql, {k.code, k.code, djbh}) : c.exec(r.sql, {k.code, djbh});
    Header h;
    if (!q.next()) return h;
    const auto at = [&q](int i) { return i < 0 ? QVariant() : q.value(i); };
    for (qsizetype i = 0; i < r.row.size(); ++i) h.row.insert(r.row[i], q.value(int(i)));
    h.state = {.found = true, .sfsh = at(r.sfsh).toString(), .sfzf = at(r.sfzf).toString()};
    if (!legs.empty()) {
        for (qsizetype i = 0; i < r.codes.size(); ++i) {
            Warehouse w{at(r.code[size_t(i)]).toString(), at(r.name[size_t(i)]).toString(), false};
            if (const int listed = r.listed[size_t(i)]; listed >= 0 && !q.value(listed).isNull()) {
                w.ckmc = q.value(listed + 1).toString();
                w.listed = true;
            }
            h.warehouses.insert(r.codes[i], w);
        }
        h.kdrq = db::toDateTime(at(r.kdrq));
    }
    h.bbmc = at(r.bbmc).toString();
    h.applied = auditing && q.value(r.applied).toBool();
    h.method = costMethodOf(q.value(r.method).isNull() ? QVariant() : q.value(r.method));
    h.kindTakesPart = q.value(r.takesPart).toString() == u"Y"_s;
    if (r.rate >= 0 && !h.bbmc.isEmpty()) {
        const double hl = q.value(r.rate).toDouble();
        if (hl > 0) h.rate = hl;
    }
    return h;
}

QStringList lineSetsOf(const StockKind& k, const std::vector<StockLeg>& legs) {
    QStringList sets;
    if (!k.firstLineTable().isEmpty()) sets << k.firstLineTable();
    for (const StockLeg& leg : legs) {
        if (!sets.contains(leg.lineTable)) sets << leg.lineTable;
    }
    return sets;
}

std::vector<Line> readLines(db::Connection& c, const LineRead& r, const QString& djbh, UnitFactors* factors,
                            StockBook* book) {
    // The lines with, beside each, its goods' price (when a fixed method
    // values the line) and the conversion rows of its goods and unit, so one
    // statement reads it all. The conversion rows are reached from each line
    // by the index of its goods, whatever the size of the document or of the
    // unit table: on PostgreSQL the first row of the line's unit alone, by a
    // read per line that no plan turns into a scan of the whole unit table;
    // on SQLite, which reads joined rows line by line anyway, every row of
    // the line's unit in their order.
    QString sql = u"SELECT l.id, l.spbh"_s + (r.units ? u", l.spdwmc"_s : QString());
    for (const QString& q : r.quantities) sql += u", l."_s + q;
    sql += (r.amount ? u", l.je"_s : QString()) + (r.source ? u", l.ydid"_s : QString()) +
           (r.names ? u", l.spmc"_s : QString());
    // Goods codes are unique in the goods list.
    if (!r.priceColumn.isEmpty())
        sql += u", (SELECT g."_s + r.priceColumn + u" FROM sp_spb g WHERE g.spbh = l.spbh) AS ld_price"_s;
    if (r.units) sql += u", u.id AS ld_unit_id, u.snone, u.sntwo"_s;
    const bool stock = book && !r.stockWarehouses.isEmpty();
    QVariantList values;
    QString stockJoins;
    if (stock) {
        for (qsizetype i = 0; i < r.stockWarehouses.size(); ++i) {
            const QString s = u"ld_s"_s + QString::number(i);
            sql += u", "_s + s + u".spbh AS "_s + s + u"_spbh, "_s + s + u".kcsl AS "_s + s + u"_kcsl, "_s +
                   s + u".kcdj AS "_s + s + u"_kcdj"_s;
            stockJoins +=
                u" LEFT JOIN sp_spkcb "_s + s + u" ON "_s + s + u".ckbh = ? AND "_s + s + u".spbh = l.spbh"_s;
            values << r.stockWarehouses[i];
        }
    }
    sql += u" FROM "_s + r.table + u" l"_s + stockJoins;
    const bool sqlite = c.dialect().isSqlite();
    if (r.units && sqlite)
        sql += u" LEFT JOIN sp_sp_dwb u ON u.spbh = l.spbh AND LOWER(u.dwmc) = LOWER(l.spdwmc)"_s;
    else if (r.units)
        sql +=
            u" LEFT JOIN LATERAL (SELECT z.id, z.snone, z.sntwo FROM sp_sp_dwb z WHERE z.spbh = l.spbh"
            u" AND LOWER(z.dwmc) = LOWER(l.spdwmc) ORDER BY z.id LIMIT 1) u ON TRUE"_s;
    sql += u" WHERE l.djbh = ? ORDER BY l.id"_s + (r.units && sqlite ? u", u.id"_s : QString());
    values << djbh;
    std::vector<Line> lines;
    auto q = c.exec(sql, values);
    while (q.next()) {
        const qint64 id = q.value(u"id"_s).toLongLong();
        if (lines.empty() || lines.back().id != id) {
            Line l{.id = id, .spbh = q.text(u"spbh"_s)};
            for (qsizetype i = 0; stock && !l.spbh.isEmpty() && i < r.stockWarehouses.size(); ++i) {
                const QString s = u"ld_s"_s + QString::number(i);
                // A goods item without a stock row there has nothing in stock.
                const bool held = !q.isNull(s + u"_spbh"_s);
                book->know({r.stockWarehouses[i], l.spbh},
                           {held ? q.number(s + u"_kcsl"_s) : 0.0, held ? q.number(s + u"_kcdj"_s) : 0.0});
            }
            if (r.units) l.unit = q.text(u"spdwmc"_s);
            if (r.names) l.spmc = q.text(u"spmc"_s);
            for (const QString& col : r.quantities) l.quantities.push_back(q.number(col));
            if (r.amount) l.je = q.number(u"je"_s);
            if (r.source) l.ydid = q.value(u"ydid"_s);
            if (!r.priceColumn.isEmpty()) l.price = q.number(u"ld_price"_s);
            lines.push_back(std::move(l));
        }
        if (r.units && !q.isNull(u"ld_unit_id"_s)) {
            factors->add(lines.back().spbh, lines.back().unit, q.number(u"snone"_s), q.number(u"sntwo"_s));
        }
    }
    // A quantity or amount that is not a storable number would damage stock
    // for good (NaN never leaves a sum; 1e300 swallows the stock beside it).
    for (const Line& l : lines) {
        for (double v : l.quantities) {
            if (!dataset::isStorable(v)) throw db::DbError(u"商品编号"_s + l.spbh + u"的数量不是有效的数值,不能审核!"_s);
        }
        if (!dataset::isStorable(l.je)) throw db::DbError(u"商品编号"_s + l.spbh + u"的金额不是有效的数值,不能审核!"_s);
    }
    return lines;
}

DocumentLines readDocumentLines(db::Connection& c, const Catalogue& tables, const StockKind& k,
                                const std::vector<StockLeg>& legs, const QString& djbh, bool source,
                                const QString& priceColumn, bool names, StockBook* book,
                                const QMap<QString, Warehouse>& warehouses) {
    const bool stock = book && c.dialect().isSqlite();
    DocumentLines d;
    const QStringList sets = lineSetsOf(k, legs);
    for (const QString& set : sets) {
        const QStringList cols = tables.columns(set);
        LineRead r{.table = set};
        const bool first = set == k.firstLineTable();
        if (first && source) r.quantities << u"sl"_s;
        bool moves = false;
        for (const StockLeg& leg : legs) {
            if (leg.lineTable != set) continue;
            moves = true;
            if (!r.quantities.contains(leg.quantityColumn)) r.quantities << leg.quantityColumn;
            const QString ckbh = warehouses.value(leg.warehouseColumn).ckbh;
            if (stock && !r.stockWarehouses.contains(ckbh)) r.stockWarehouses << ckbh;
        }
        r.amount = cols.contains(u"je"_s);
        r.source = first && source;
        r.units = moves && cols.contains(u"spdwmc"_s);
        r.names = names && cols.contains(u"spmc"_s);
        if (first) r.priceColumn = priceColumn;
        if (r.quantities.isEmpty()) continue;  // neither moves stock nor raises source lines
        d.reads.push_back(r);
    }
    for (const LineRead& r : d.reads) d.lines.push_back(readLines(c, r, djbh, &d.factors, book));
    return d;
}

std::vector<Movement> planMovements(const std::vector<StockLeg>& legs, const DocumentLines& d,
                                    const QMap<QString, Warehouse>& warehouses, int direction) {
    std::vector<Movement> out;
    for (size_t s = 0; s < d.reads.size(); ++s) {
        const LineRead& r = d.reads[s];
        for (const Line& l : d.lines[s]) {
            if (l.spbh.isEmpty()) continue;
            for (size_t i = 0; i < legs.size(); ++i) {
                const StockLeg& leg = legs[i];
                if (leg.lineTable != r.table) continue;
                const double quantity = l.quantities[size_t(r.quantityIndex(leg.quantityColumn))];
                if (leg.skipsZero && quantity == 0) continue;
                // In stock units, kept: a unit worth a twelfth of a stock
                // unit moves 1/12 at ten decimals.
                const double converted = d.factors.inStockUnits(l.spbh, l.unit, direction * leg.sign * quantity);
                out.push_back({&leg, int(i), &l, {warehouses.value(leg.warehouseColumn).ckbh, l.spbh},
                               keptQuantity(converted), converted});
            }
        }
    }
    return out;
}

}  // namespace ld::database::stockwork
