#pragma once

#include <QStringList>
#include <vector>

#include "kit/dataset/dataset.h"
#include "kit/dataset/routines.h"

class QTreeWidget;
namespace ld::db {
class Connection;
}
namespace ld::grid {
class DataGrid;
}

namespace ld::stock {

// What the stock windows share: the session's formats and custom columns as
// the plain code takes them, the category tree, the column titles and formats.

dataset::NumberFormats numberFormats();
// The codes of the goods custom columns shown in documents.
QStringList customCodes();
// The goods categories under the root "商品分类信息" (code "0000"), root
// selected, fully expanded; each item keeps its code as Qt::UserRole data.
void fillCategoryTree(db::Connection& c, QTreeWidget* tree);
// The category code at a category tree's current node ("0000" at the root).
QString categoryOf(const QTreeWidget* tree);
// The warehouse names one level under the root "仓库信息", in name order,
// root selected, fully expanded.
void fillWarehouseTree(db::Connection& c, QTreeWidget* tree);
// The warehouse name at a warehouse tree's current node; empty at the root.
QString warehouseOf(const QTreeWidget* tree);
// Titles of the stock lists' fields and of the custom columns.
void setStockTitles(grid::DataGrid* grid);
// A designed column of a stock grid: its field and width.
struct StockColumn {
    const char* field;
    int width;
};
// Shows a stock grid's designed columns in their order and widths; every
// other selected column is hidden but the goods custom columns, which follow.
void designStockColumns(grid::DataGrid* grid, const std::vector<StockColumn>& columns);
// The designed columns of the stock lists, 库存数量 beside the unit: the
// goods totals without a warehouse (`warehouseAt` -1), the stock per
// warehouse with the warehouse name at that position.
std::vector<StockColumn> stockListColumns(int warehouseAt);
// Quantity, price and general formats of the stock lists' number fields.
void applyStockFormats(grid::DataGrid* grid);
// The stock lists' number and date fields, whatever their first rows hold.
dataset::DeclaredFields stockDeclaredFields();

}  // namespace ld::stock
