#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "family/reports/report_query.h"
#include "kit/db/sqldialect.h"

namespace ld::stock {

// The stock lists read sp_spkcb (one row per warehouse and goods item,
// written only by the database's stock routines) joined with the goods
// master and the warehouses. Quantities are in the goods' stock unit; a
// missing quantity reads 0. Only goods with at least one stock row appear.

// The criteria of the stock search forms, in the order they apply: goods
// code, name, specification, category, stock unit, main or extra barcode,
// description, warehouse name or multi-choice filter ("仓库名称不规范!").
const std::vector<family::reports::Criterion>& stockSearchCriteria();

// What narrows a stock list: a search, the category tree's node ("0000" or
// empty: the root, no condition), the warehouse tree's node or the opener's
// warehouse (empty: all warehouses), and the first-showing top limit (0: none).
struct StockFilter {
    family::reports::ReportSearch search;
    QString categoryCode;
    QString warehouseName;
    int limit = 0;
};

enum class StockList {
    GoodsTotals,    // one row per goods item summed over the warehouses that pass
    PerWarehouse,   // one row per warehouse and goods item
    Picker,         // per warehouse, with the goods' prices for a pick
};

// The statement of a stock list; refused only by a malformed warehouse
// filter or a refused custom-column criterion. A first page takes the walk
// the connection's backend runs fastest.
family::reports::Statement stockStatement(StockList list, const StockFilter& filter,
                                          const QStringList& customColumns, db::Backend backend);

// The first `limit` stock rows of the existing warehouses in warehouse-name,
// goods-code order: a statement over the warehouses `d` and their stock rows
// `b` (the stock table's figures) with `joins` (program text: " LEFT JOIN
// sp_spb hh ON hh.spbh = b.spbh") selecting `columns`, that reads about
// `limit` rows whatever the size of the stock table, the walk written for
// `backend`.
QString firstStockRowsSql(db::Backend backend, const QString& columns, const QString& joins, int limit);

// The documents whose lines tell the latest price a partner traded at.
struct LatestLineSource {
    QString headerTable;  // "sp_cgjhb"
    QString lineTable;    // "sp_cgjhjlb"
    QString prefix;       // "CJ": returns and exchanges sharing the tables never count
};
const LatestLineSource& purchaseReceiptLines();
const LatestLineSource& salesDeliveryLines();

// The latest line of each goods item traded with one partner: the audited,
// not void document line with quantity above 0 saved last (greatest line
// id), its price as avgwqszjdj, its discount and its document's date as
// zjkdrq. The filter's search and category choose which goods are listed.
family::reports::Statement latestLineStatement(const LatestLineSource& source, const QString& partner,
                                               const StockFilter& filter, const QStringList& customColumns);
// The latest purchase of each goods item from one supplier.
family::reports::Statement latestPurchaseStatement(const QString& supplier, const StockFilter& filter,
                                                   const QStringList& customColumns);

// The "库存数量" choice of the stock view: "  " (none), ">0", ">=0", "=0",
// "<=0", "<0". Answers whether a fetched row's quantity passes.
QStringList quantityFilterItems();
bool passesQuantityFilter(const QString& item, double sumkcsl);

// The colour of a goods-totals row from its displayed texts; the last rule
// that applies wins: below a lower limit green, above an upper limit that is
// above 0 blue, stopped goods red. An empty text disables its test.
enum class StockColour { None, Green, Blue, Red };
StockColour stockRowColour(const QString& sumkcsl, const QString& spkcxx, const QString& spkcsx, const QString& spty);

}  // namespace ld::stock
