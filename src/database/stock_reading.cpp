// The reading side of the stock routines (see stock_reading.h): the cost
// method in force, the locked header, the document's lines and the
// movements planned from them.

#include "database/stock_reading.h"

#include <algorithm>

#include "database/schema.h"
#include "kit/dataset/numbers.h"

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

Header lockAndReadHeader(db::Connection& c, const Catalogue& tables, const StockKind& k,
                         const std::vector<StockLeg>& legs, const QString& djbh, bool auditing, bool locked) {
    const QStringList cols = tables.columns(k.headerTable);
    const bool movesStock = !legs.empty();
    const WarehouseSelect warehouses(tables, cols, legs);
    const bool currency = cols.contains(u"bbmc"_s) && tables.contains(u"sp_bbyhlb"_s);
    QStringList select;
    for (const QString& col : cols) select << u"h."_s + col;
    QVariantList values;
    warehouses.select(&select);
    if (auditing) {
        select << u"EXISTS (SELECT 1 FROM sp_kcczjlb r WHERE r.djlx = ? AND r.djbh = h.djbh) AS ld_applied"_s;
        values << k.code;
    }
    // Empty, not NULL, when the setting's row holds no name: only a missing
    // row means the default method.
    select << u"(SELECT COALESCE(mc, '') FROM sp_szb WHERE gjz = 'spcbjsfs') AS ld_method"_s
           << u"(SELECT bs FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = ?) AS ld_takes_part"_s;
    values << k.code;
    if (currency) select << u"(SELECT hl FROM sp_bbyhlb b WHERE b.bbmc = h.bbmc) AS ld_rate"_s;
    QString sql = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + k.headerTable + u" h"_s + warehouses.joins();
    sql += u" WHERE h.djbh = ?"_s + (c.dialect().isSqlite() || locked ? QString() : u" FOR UPDATE OF h"_s);
    values << djbh;
    auto q = c.exec(sql, values);
    Header h;
    if (!q.next()) return h;
    for (int i = 0; i < cols.size(); ++i) h.row.insert(cols[i], q.value(i));
    h.state = {.found = true, .sfsh = q.text(u"sfsh"_s), .sfzf = q.text(u"sfzf"_s)};
    if (movesStock) {
        h.warehouses = warehouses.read(q);
        h.kdrq = q.dateTime(u"kdrq"_s);
    }
    if (cols.contains(u"bbmc"_s)) h.bbmc = q.text(u"bbmc"_s);
    h.applied = auditing && q.value(u"ld_applied"_s).toBool();
    h.method = costMethodOf(q.isNull(u"ld_method"_s) ? QVariant() : q.value(u"ld_method"_s));
    h.kindTakesPart = q.text(u"ld_takes_part"_s) == u"Y"_s;
    if (currency && !h.bbmc.isEmpty()) {
        const double hl = q.number(u"ld_rate"_s);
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
    // values the line) and the goods' unit conversion rows (one result row
    // per conversion row, in their order), so one statement reads it all.
    QString sql = u"SELECT l.id, l.spbh"_s + (r.units ? u", l.spdwmc"_s : QString());
    for (const QString& q : r.quantities) sql += u", l."_s + q;
    sql += (r.amount ? u", l.je"_s : QString()) + (r.source ? u", l.ydid"_s : QString()) +
           (r.names ? u", l.spmc"_s : QString());
    // Goods codes are unique in the goods list.
    if (!r.priceColumn.isEmpty())
        sql += u", (SELECT g."_s + r.priceColumn + u" FROM sp_spb g WHERE g.spbh = l.spbh) AS ld_price"_s;
    if (r.units) sql += u", u.id AS ld_unit_id, u.dwmc AS ld_unit, u.snone, u.sntwo"_s;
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
    if (r.units) sql += u" LEFT JOIN sp_sp_dwb u ON u.spbh = l.spbh"_s;
    sql += u" WHERE l.djbh = ? ORDER BY l.id"_s + (r.units ? u", u.id"_s : QString());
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
            factors->add(lines.back().spbh, q.text(u"ld_unit"_s), q.number(u"snone"_s), q.number(u"sntwo"_s));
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
