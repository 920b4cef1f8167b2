#include "stock/stock_cost.h"

#include <algorithm>

#include "family/reports/report_parts.h"
#include "stock/stock_views_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

const QString kGoodsColumns = u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms"_s;
// The unit price of a stock row b (goods hh) by the method `mc` names.
QString unitPrice(const QString& mc) {
    return u"CASE "_s + mc +
           u" WHEN '商品成本价' THEN COALESCE(hh.spcbj, 0) WHEN '商品进价' THEN COALESCE(hh.spjj, 0)"
           u" ELSE COALESCE(b.kcdj, 0) END AS kcdj"_s;
}
// The stock cost method in force, as the row m: the settings row named by
// `key`, else `fallback` (SQL text: literals or placeholders).
QString methodRow(const QString& key, const QString& fallback) {
    return u"SELECT COALESCE((SELECT s.mc FROM sp_szb s WHERE s.gjz = "_s + key + u"), "_s + fallback + u") AS mc"_s;
}
const QString kMethodKey = u"spcbjsfs"_s;
const QString kDefaultMethod = u"商品成本价"_s;
const QString kMethod = u" CROSS JOIN ("_s + methodRow(u"'"_s + kMethodKey + u"'"_s, u"'"_s + kDefaultMethod + u"'"_s) + u") m"_s;
const QString kStockFigures =
    u"COALESCE(b.kcsl, 0) AS kcsl, COALESCE(b.qcsl, 0) AS qcsl, COALESCE(b.qcdj, 0) AS qcdj,"
    u" COALESCE(b.rksl, 0) AS rksl, COALESCE(b.cksl, 0) AS cksl"_s;
// Rows in warehouse-name, goods-code order; a stock row whose warehouse is
// gone (only possible by writing to the tables outside the program) comes
// after those of the warehouses, the same way on both backends.
const QString kOrder = u" ORDER BY (t.ckmc IS NULL), t.ckmc, t.spbh"_s;

// A row's columns, named over the alias of the row that holds them. They are
// named rather than taken as "t.*", so SQLite keeps the statement prepared.
QString rowColumns(const QString& alias, const QString& customTail) {
    static const QStringList names{u"spbh"_s, u"ckmc"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"spdwmc"_s, u"sptxm"_s,
                                   u"spty"_s, u"spms"_s, u"kcsl"_s, u"qcsl"_s, u"qcdj"_s, u"rksl"_s, u"cksl"_s, u"kcdj"_s};
    QString out;
    for (const QString& n : names) out += (out.isEmpty() ? QString() : u", "_s) + alias + u'.' + n;
    // The custom columns are program text: ", hh.\"zd0001\"".
    return out + QString(customTail).replace(u", hh."_s, u", "_s + alias + u'.');
}

// A row's columns with its amounts, over the row `alias` whose unit price
// the method chose: the choice is written once, the amounts multiplied
// outside. Every missing number counts as 0.
QString withAmounts(const QString& alias, const QString& customTail) {
    const QString a = alias + u'.';
    return rowColumns(alias, customTail) + u", "_s + a + u"kcsl * "_s + a + u"kcdj AS kcje, "_s + a + u"qcsl * "_s + a +
           u"qcdj AS qcje, "_s + a + u"rksl * "_s + a + u"kcdj AS rkje, "_s + a + u"cksl * "_s + a + u"kcdj AS ckje"_s;
}

QString amounts(const QString& inner, const QString& customTail) {
    return u"SELECT "_s + withAmounts(u"t"_s, customTail) + u" FROM ("_s + inner + u") t"_s + kOrder;
}

const QString kColumns = u"b.spbh, d.ckmc, "_s + kGoodsColumns + u", "_s + kStockFigures + u", "_s;

// The first page, as one statement that reads the rows in the page's order
// and stops after the page: first the warehouses' stock rows along the
// warehouse-name, goods-code key (firstStockRowsSql, the walk the backend runs
// fastest), then, only while the page is not full, the rows of warehouses
// that are gone (only possible by writing to the tables outside the
// program), in goods-code order. The two parts follow each other as written
// and the page's limit ends the whole, so nothing re-sorts the page and a
// server never starts the second part when the first fills it. The method
// is read once, its key and default bound, and its price column chosen once
// for the statement rather than joined to every row; the statement has
// values, so a server prepares it once per connection.
ComposedStatement firstPage(db::Backend backend, const QString& customTail, int limit) {
    const QString n = QString::number(limit);
    const QString columns = kColumns + unitPrice(u"(SELECT m.mc FROM m)"_s) + customTail;
    const QString joins = u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s;
    const QString walk = firstStockRowsSql(backend, columns, joins, limit);
    const QString gone = u"SELECT "_s + columns + u" FROM sp_spkcb b"_s + joins +
                         u" LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh WHERE d.id IS NULL ORDER BY b.spbh LIMIT "_s + n;
    return {u"WITH m AS ("_s + methodRow(u"?"_s, u"?"_s) + u") SELECT "_s + withAmounts(u"w"_s, customTail) +
                u" FROM ("_s + walk + u") w UNION ALL SELECT "_s + withAmounts(u"g"_s, customTail) +
                u" FROM ("_s + gone + u") g LIMIT "_s + n,
            {kMethodKey, kDefaultMethod}};
}

ComposedStatement costStatement(const QString& conditions, const QString& customTail, int limit) {
    const QString joins = u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s + kMethod;
    QString inner = u"SELECT "_s + kColumns + unitPrice(u"m.mc"_s) + customTail + u" FROM sp_spkcb b"_s +
                    joins + u" LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"_s;
    if (!conditions.isEmpty()) inner += u" WHERE "_s + conditions;
    if (limit > 0) inner += u" ORDER BY (d.ckmc IS NULL), d.ckmc, b.spbh LIMIT "_s + QString::number(limit);
    return amounts(inner, customTail);
}

}  // namespace

const ReportKind& stockCostAnalysisReport() {
    static const ReportKind k = [] {
        ReportKind r = goodsScreen("sp_spkccbfxb_frm", "商品库存成本分析表", "kcgl_spkccbfxb", "06c3",
                                   "库存管理\\", costStatement);
        r.firstPage = firstPage;
        r.criteria.front().column = u"b.spbh"_s;
        r.criteria.push_back({u"ckmc"_s, u"d.ckmc"_s, Match::WarehouseFilter, u"仓库名称"_s, u"ComboBox120"_s});
        // What a row is about comes first, in view on a 1366-pixel screen with
        // the main window's tree, the window's trees and the goods frame all
        // open: the goods, the row's warehouse (an item held in two
        // warehouses is two rows), the unit, the quantity and its cost; the
        // goods' specification and category, the movements and the goods'
        // other columns follow.
        const std::vector<ReportColumn> goods = goodsMasterColumns();
        const auto goodsColumn = [&goods](const char* field) {
            return *std::find_if(goods.begin(), goods.end(),
                                 [field](const ReportColumn& c) { return c.field == QLatin1StringView(field); });
        };
        r.columns = {goodsColumn("spbh"), col("ckmc", "仓库名称", 80), goodsColumn("spmc"), goodsColumn("spdwmc")};
        for (auto x : {col("kcsl", "库存数量", 70, Format::Quantity, Footer::Sum),
                       col("kcdj", "成本|单价", 70, Format::Price),
                       col("kcje", "成本|库存金额", 70, Format::Amount, Footer::Sum), goodsColumn("spgg"),
                       goodsColumn("spflmc"),
                       col("qcje", "成本|期初金额", 80, Format::Amount, Footer::Sum),
                       col("rkje", "成本|入库金额", 80, Format::Amount, Footer::Sum),
                       col("ckje", "成本|出库金额", 80, Format::Amount, Footer::Sum),
                       col("qcsl", "期初数量", 80, Format::Quantity, Footer::Sum),
                       col("qcdj", "期初单价", 80, Format::Price),
                       col("rksl", "入库数量", 80, Format::Quantity, Footer::Sum),
                       col("cksl", "出库数量", 80, Format::Quantity, Footer::Sum), goodsColumn("sptxm"),
                       goodsColumn("spty"), goodsColumn("spms")})
            r.columns.push_back(x);
        return r;
    }();
    return k;
}

}  // namespace ld::stock
