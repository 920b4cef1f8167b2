#include "stock/stock_cost.h"

#include "family/reports/report_parts.h"
#include "stock/stock_views_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

const QString kGoodsColumns = u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms"_s;
// The method's unit price of a stock row b (goods hh, method m).
const QString kUnitPrice =
    u"CASE m.mc WHEN '商品成本价' THEN COALESCE(hh.spcbj, 0) WHEN '商品进价' THEN COALESCE(hh.spjj, 0)"
    u" ELSE COALESCE(b.kcdj, 0) END AS kcdj"_s;
const QString kMethod =
    u" CROSS JOIN (SELECT COALESCE((SELECT s.mc FROM sp_szb s WHERE s.gjz = 'spcbjsfs'), '商品成本价') AS mc) m"_s;
const QString kStockFigures =
    u"COALESCE(b.kcsl, 0) AS kcsl, COALESCE(b.qcsl, 0) AS qcsl, COALESCE(b.qcdj, 0) AS qcdj,"
    u" COALESCE(b.rksl, 0) AS rksl, COALESCE(b.cksl, 0) AS cksl"_s;
// Rows in warehouse-name, goods-code order; a stock row whose warehouse is
// gone (only possible by writing to the tables outside the program) comes
// after those of the warehouses, the same way on both backends.
const QString kOrder = u" ORDER BY (t.ckmc IS NULL), t.ckmc, t.spbh"_s;

// The method's unit price is chosen once per row inside, the amounts are
// multiplied outside, so the choice is written once. Every missing number
// counts as 0.
QString amounts(const QString& inner) {
    return u"SELECT t.*, t.kcsl * t.kcdj AS kcje, t.qcsl * t.qcdj AS qcje, t.rksl * t.kcdj AS rkje,"
           u" t.cksl * t.kcdj AS ckje FROM ("_s +
           inner + u") t"_s + kOrder;
}

QString costStatement(const QString& conditions, const QString& customTail, int limit) {
    const QString columns = u"b.spbh, d.ckmc, "_s + kGoodsColumns + u", "_s + kStockFigures + u", "_s + kUnitPrice +
                            customTail;
    const QString joins = u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s + kMethod;
    // The first page without a search walks the warehouses' stock rows
    // (firstStockRowsSql), each valued as it comes, and reads about its own
    // rows whatever the size of the stock table; rows of a warehouse that is
    // gone, after all the others, are left to the whole list.
    if (conditions.isEmpty() && limit > 0) return amounts(firstStockRowsSql(columns, joins, limit));
    QString inner = u"SELECT "_s + columns + u" FROM sp_spkcb b"_s + joins + u" LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"_s;
    if (!conditions.isEmpty()) inner += u" WHERE "_s + conditions;
    if (limit > 0) inner += u" ORDER BY (d.ckmc IS NULL), d.ckmc, b.spbh LIMIT "_s + QString::number(limit);
    return amounts(inner);
}

}  // namespace

const ReportKind& stockCostAnalysisReport() {
    static const ReportKind k = [] {
        ReportKind r = goodsScreen("sp_spkccbfxb_frm", "商品库存成本分析表", "kcgl_spkccbfxb", "06c3",
                                   "库存管理\\", costStatement);
        r.criteria.front().column = u"b.spbh"_s;
        r.criteria.push_back({u"ckmc"_s, u"d.ckmc"_s, Match::WarehouseFilter, u"仓库名称"_s, u"ComboBox120"_s});
        r.columns = goodsMasterColumns();
        for (auto x : {col("ckmc", "仓库名称", 80), col("kcsl", "库存数量", 80, Format::Quantity, Footer::Sum),
                       col("qcsl", "期初数量", 80, Format::Quantity, Footer::Sum),
                       col("qcdj", "期初单价", 80, Format::Price),
                       col("rksl", "入库数量", 80, Format::Quantity, Footer::Sum),
                       col("cksl", "出库数量", 80, Format::Quantity, Footer::Sum),
                       col("kcdj", "成本|单价", 80, Format::Price),
                       col("kcje", "成本|库存金额", 80, Format::Amount, Footer::Sum),
                       col("qcje", "成本|期初金额", 80, Format::Amount, Footer::Sum),
                       col("rkje", "成本|入库金额", 80, Format::Amount, Footer::Sum),
                       col("ckje", "成本|出库金额", 80, Format::Amount, Footer::Sum)})
            r.columns.push_back(x);
        return r;
    }();
    return k;
}

}  // namespace ld::stock
