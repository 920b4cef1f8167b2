#pragma once

// The grids the goods list, the goods picker and the copy picker share: the
// goods grid itself and the side tabs that list a goods item's rows (stock by
// warehouse, customer and supplier links, extra barcodes, extra units). One
// description serves all three screens, so they show the same titled columns
// and share their saved layouts. UI thread.

#include <QString>
#include <vector>

#include "kit/dataset/routines.h"
#include "masterdata/pickerbase.h"

namespace ld::grid {
class DataGrid;
}

namespace ld::goods {

// The goods custom columns loaded at login.
std::vector<dataset::CustomColumn> goodsCustomColumns();

// Lays out a goods grid after its first rows: the fixed fields with their
// titles and widths, the custom columns after them (those kept out of
// documents only when `inDocumentsOnly`), number formats and stopped rows in
// red. The caller applies the saved layout, then addGoodsFooters.
void setUpGoodsGrid(grid::DataGrid* grid, const std::vector<dataset::CustomColumn>& custom, bool inDocumentsOnly);
// Title sorting, the record count and a "合计" sum under every number custom column.
void addGoodsFooters(grid::DataGrid* grid, const std::vector<dataset::CustomColumn>& custom);

struct SideTab {
    QString page;       // the tab page's component name
    QString caption;
    QString grid;       // the grid's component name
    QString layoutKey;  // where the operator's column layout is saved
    QString sql;        // one bound value: the goods code
    std::vector<masterdata::GridColumn> columns;
    QString boldSum;    // a column shown bold with a bold sum footer
};

const std::vector<SideTab>& goodsSideTabs();

// A new side grid for `tab`, named and sorted, ready for its first rows.
grid::DataGrid* makeSideGrid(QWidget* parent, const SideTab& tab);

// Lists the rows of `code` in a side grid. The first listing lays the grid
// out: the designed columns in order with their titles and widths, number
// formats, the saved layout, title sorting and the count and sum footers.
// False (rows listed, layout left as designed) when the saved layout cannot
// be read; database faults throw.
bool loadSideGrid(grid::DataGrid* grid, const SideTab& tab, const QString& code);

}  // namespace ld::goods
