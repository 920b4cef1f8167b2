#include "stock/stock_views_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

const QString kGoodsColumns =
    u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, hh.spkcsx"_s;
const QString kStockJoins =
    u" FROM sp_spkcb b LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"_s;

// The search, the category node and the warehouse as one bound condition.
Condition filterCondition(const StockFilter& f, const std::vector<Criterion>& criteria, const QString& warehouseColumn) {
    const Condition c = criteriaCondition(criteria, f.search);
    if (!c.ok()) return c;
    db::Where w;
    if (!c.sql.isEmpty()) w.add(c.sql, c.values);
    if (!f.categoryCode.isEmpty() && f.categoryCode != u"0000"_s)
        w.add(u"hh.spflbh LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(f.categoryCode));
    if (!f.warehouseName.isEmpty() && !warehouseColumn.isEmpty()) w.add(warehouseColumn + u" = ?"_s, f.warehouseName);
    return {.sql = w.sql(), .values = w.values()};
}

QString limitClause(int limit) { return limit > 0 ? u" LIMIT "_s + QString::number(limit) : QString(); }

// Goods totals: the stock rows are summed per goods code first, walking them in
// code order so that a page stops after its `limit` goods, and the goods
// columns are joined to the totals after, one lookup per listed item. The
// goods and warehouse tables are joined to the stock rows only when the
// condition needs them.
Statement goodsTotals(const Condition& c, const QString& tail, int limit) {
    const QString totals = u"SELECT b.spbh, SUM(COALESCE(b.kcsl, 0)) AS sumkcsl"_s +
                           (c.sql.isEmpty() ? u" FROM sp_spkcb b"_s : kStockJoins) + c.sql +
                           u" GROUP BY b.spbh ORDER BY b.spbh"_s + limitClause(limit);
    const QString sql = u"SELECT s.spbh, "_s + kGoodsColumns + u", s.sumkcsl"_s + tail + u" FROM ("_s + totals +
                        u") s LEFT JOIN sp_spb hh ON hh.spbh = s.spbh ORDER BY s.spbh"_s;
    return {.sql = sql, .values = c.values};
}

}  // namespace

// Warehouses are walked in name order and each one's stock rows along the
// (ckbh, spbh) key, the joined rows looked up as the walk goes, until the
// page is full. SQLite walks the join in that order by itself and stops
// after the page. PostgreSQL sorts before it hands out the first row, so
// each warehouse takes part with its first `limit` rows at most, read from
// the start of its part of the key by a LATERAL walk: it sorts no more than
// the page, not the whole warehouse. Names are unique, so d.id never reorders
// rows; it only tells SQLite that each step of the walk is one warehouse,
// which spares it sorting.
QString firstStockRowsSql(db::Backend backend, const QString& columns, const QString& joins, int limit) {
    const QString n = QString::number(limit);
    const QString stock = backend == db::Backend::Sqlite
                              ? u"sp_spkcb b ON b.ckbh = d.ckbh"_s
                              : u"LATERAL (SELECT x.ckbh, x.spbh, x.kcsl, x.kcdj, x.qcsl, x.qcdj, x.rksl, "
                                u"x.cksl FROM sp_spkcb x"
                                u" WHERE x.ckbh = d.ckbh ORDER BY x.spbh LIMIT "_s +
                                    n + u") b ON TRUE"_s;
    return u"SELECT "_s + columns + u" FROM sp_ckb d INNER JOIN "_s + stock + joins +
           u" ORDER BY d.ckmc, d.id, b.spbh LIMIT "_s + n;
}

const std::vector<Criterion>& stockSearchCriteria() {
    static const std::vector<Criterion> k = {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, u"hh.spmc"_s, Match::Contains},
        {u"spgg"_s, u"hh.spgg"_s, Match::Contains},
        {u"spflbh"_s, u"hh.spflbh"_s, Match::Category},
        {u"spdwmc"_s, u"hh.spdwmc"_s, Match::Equals},
        {u"sptxm"_s, u"hh.sptxm"_s, Match::Barcode},
        {u"spms"_s, u"hh.spms"_s, Match::Contains},
        {u"ckmc"_s, u"d.ckmc"_s, Match::WarehouseFilter, u"仓库名称"_s},
    };
    return k;
}

Statement stockStatement(StockList list, const StockFilter& f, const QStringList& customColumns,
                         db::Backend backend) {
    const Condition c = filterCondition(f, stockSearchCriteria(), u"d.ckmc"_s);
    if (!c.ok()) return {.ret = c.ret, .message = c.message};
    const QString tail = customSelectTail(customColumns);
    QString sql;
    switch (list) {
    case StockList::GoodsTotals:
        return goodsTotals(c, tail, f.limit);
    case StockList::PerWarehouse:
        // Warehouses in name order, each one's stock rows in goods-code
        // order (d.id: see firstStockRowsSql). A stock row always names an
        // existing warehouse: one that holds stock rows cannot be deleted.
        // The first page binds the figure a missing quantity shows, which
        // changes no plan, so the statement has a value and a server
        // prepares it once per connection and keeps one plan for it.
        if (c.sql.isEmpty() && f.limit > 0) {
            return {.sql = firstStockRowsSql(
                        backend,
                        u"b.spbh, d.ckmc, "_s + kGoodsColumns + u", COALESCE(b.kcsl, ?) AS sumkcsl"_s + tail,
                        u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s, f.limit),
                    .values = {0.0}};
        }
        sql = u"SELECT b.spbh, d.ckmc, "_s + kGoodsColumns + u", COALESCE(b.kcsl, 0) AS sumkcsl"_s + tail +
              u" FROM sp_ckb d INNER JOIN sp_spkcb b ON b.ckbh = d.ckbh LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s +
              c.sql + u" ORDER BY d.ckmc, d.id, b.spbh"_s;
        break;
    case StockList::Picker:
        sql = u"SELECT b.spbh, d.ckmc, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms,"
              u" hh.spkcxx, hh.spkcsx, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk,"
              u" COALESCE(b.kcsl, 0) AS sumkcsl"_s +
              tail + kStockJoins + c.sql + u" ORDER BY d.ckmc, b.spbh"_s;
        break;
    }
    return {.sql = sql + limitClause(f.limit), .values = c.values};
}

const LatestLineSource& purchaseReceiptLines() {
    static const LatestLineSource s{u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, u"CJ"_s};
    return s;
}

const LatestLineSource& salesDeliveryLines() {
    static const LatestLineSource s{u"sp_xschb"_s, u"sp_xschjlb"_s, u"XC"_s};
    return s;
}

Statement latestPurchaseStatement(const QString& supplier, const StockFilter& f, const QStringList& customColumns) {
    return latestLineStatement(purchaseReceiptLines(), supplier, f, customColumns);
}

Statement latestLineStatement(const LatestLineSource& source, const QString& supplier, const StockFilter& f,
                              const QStringList& customColumns) {
    static const std::vector<Criterion> goodsCriteria = [] {
        std::vector<Criterion> k = stockSearchCriteria();
        k.pop_back();  // no warehouse criterion here
        return k;
    }();
    const Condition c = filterCondition(f, goodsCriteria, {});
    if (!c.ok()) return {.ret = c.ret, .message = c.message};
    db::Where w;
    w.add(u"a.djbh LIKE ? AND a.sfsh = 'Y' AND a.sfzf = 'N' AND b.sl > 0 AND a.wldwbh = ?"_s,
          QVariantList{source.prefix + u"%"_s, supplier});
    if (!c.sql.isEmpty()) w.add(c.sql.mid(u" WHERE "_s.size()), c.values);
    const QString sql =
        u"SELECT b.spbh, b.dj AS avgwqszjdj, b.zk, a.kdrq AS zjkdrq, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc,"
        u" hh.spdwmc, hh.sptxm, hh.spty, hh.spms"_s +
        customSelectTail(customColumns) +
        u" FROM (SELECT MAX(b.id) AS id FROM "_s + source.headerTable + u" a INNER JOIN "_s + source.lineTable +
        u" b ON b.djbh = a.djbh LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s + w.sql() + u" GROUP BY b.spbh) h INNER JOIN "_s +
        source.lineTable + u" b ON b.id = h.id INNER JOIN "_s + source.headerTable +
        u" a ON a.djbh = b.djbh LEFT JOIN sp_spb hh ON hh.spbh = b.spbh ORDER BY b.spbh"_s +
        limitClause(f.limit);
    return {.sql = sql, .values = w.values()};
}

QStringList quantityFilterItems() { return {u"  "_s, u">0"_s, u">=0"_s, u"=0"_s, u"<=0"_s, u"<0"_s}; }

bool passesQuantityFilter(const QString& item, double v) {
    if (item == u">0"_s) return v > 0;
    if (item == u">=0"_s) return v >= 0;
    if (item == u"=0"_s) return v == 0;
    if (item == u"<=0"_s) return v <= 0;
    if (item == u"<0"_s) return v < 0;
    return true;
}

StockColour stockRowColour(const QString& sumkcsl, const QString& spkcxx, const QString& spkcsx, const QString& spty) {
    StockColour out = StockColour::None;
    bool haveStock = false;
    const double stock = sumkcsl.trimmed().toDouble(&haveStock);
    bool haveLower = false;
    const double lower = spkcxx.trimmed().toDouble(&haveLower);
    bool haveUpper = false;
    const double upper = spkcsx.trimmed().toDouble(&haveUpper);
    if (haveStock && haveLower && stock < lower) out = StockColour::Green;
    if (haveStock && haveUpper && stock > upper && upper > 0) out = StockColour::Blue;
    if (spty == u"Y"_s) out = StockColour::Red;
    return out;
}

}  // namespace ld::stock
