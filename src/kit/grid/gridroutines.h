#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

#include "kit/dataset/routines.h"

class QWidget;

namespace ld::db {
class Connection;
}

namespace ld::grid {

class DataGrid;

// The grid set-up every list, report and entry form runs when it opens.
// Forms pass the switches and formats of the system settings; nothing here
// reads a global. Every routine answers false on a failure and shows nothing:
// the form shows its own message.

// Applies the layout saved under `key`: widths, order and (unless
// `ignoreVisibility`) hidden columns, then two frozen columns when at least
// four are shown. No saved row keeps the designed layout and answers true;
// false when the database fails.
bool ApplyGridLayout(db::Connection& conn, const QString& key, DataGrid* grid, bool ignoreVisibility);

// The least width, in pixels, a designed column takes so that its title (each
// line of a two-line "上|下" title) and its sort marker show whole, and a
// date with its time of day when `dateTime`.
int LeastColumnWidth(const DataGrid* grid, const QString& title, bool dateTime);

// Title-click sorting: with `allExcept` every column but the listed ones
// (comma-separated; empty = all), otherwise only the listed ones. `mode` is
// "ado" for a query result (asked again of the server in the new order) or
// "cli" for an in-memory dataset (sorted locally); a grid sorts its own kind
// of rows either way.
bool SetupGridSorting(DataGrid* grid, const QString& fields, const QString& mode, bool allExcept);

// Footers in two rows. "记录数": the text in the first row and the count in
// the second, under the first shown column (column 0 with
// `countInFirstColumn`). "合计": the text and each listed column's sum in
// `format`. False for an unknown kind or a listed field the grid lacks.
// Argument order: grid, kind, fields, format, count flag.
bool SetupGridFooters(DataGrid* grid, const QString& kind, const QString& fields, const QString& format,
                      bool countInFirstColumn);

// Hides the salesperson and department columns when sales performance is off
// (`xsyj` not 1); frozen columns go back to 2 when more than three stay shown.
bool HideSalesPerformanceColumns(DataGrid* grid, int xsyj);

// The goods custom columns as dataset fields (see AddCustomFields) and as
// grid columns (title, width, a "合计" sum footer for number columns in the
// general format), leaving picker-only columns out of the grid when
// `gridFlag` is "N". Argument order: dataset, grid, dataset flag, grid flag,
// provider flag, second dataset (may be null), then the definitions and the
// general format. `data` or `grid` may be null to do only the other half.
void AddCustomColumns(dataset::DataSet* data, DataGrid* grid, const QString& dataSetFlag,
                      const QString& gridFlag, const QString& providerFlag, dataset::DataSet* second,
                      const std::vector<dataset::CustomColumn>& columns, const QString& tygs);

// Look mode of an entry form: edits become read-only, combos, check boxes,
// date boxes and buttons disabled, grids read-only; the form's own handlers
// on them are disconnected. Widgets inside a child marked with the property
// "embeddedFrame" are left alone. The caller enables the buttons it needs.
bool MakeFormReadOnly(QWidget* form);

// True when some row of the statement's result has `field` below `limit`.
// Throws db::DbError when the statement fails.
bool QueryHasValueBelow(db::Connection& conn, const QString& sql, const QVariantList& values,
                        const QString& field, const QString& limit);
// The same over the rows a query grid already shows; its current row stays.
bool QueryHasValueBelow(DataGrid* grid, const QString& field, const QString& limit);

}  // namespace ld::grid
