#pragma once

#include <QString>
#include <functional>

#include "kit/grid/exportgrid.h"

class QWidget;
namespace ld::grid {
class DataGrid;
}

namespace ld::family::reports {

// Print, design, restore and export of a list window's grid: the report key
// and caption the stored template goes by, and per field its number format
// and whether the template sums it. Forms of every area use these instead of
// wiring the report engine themselves. UI thread; failures are reported to
// the operator here.
struct GridReport {
    QString key;      // "sp_cgjhmx_frm"
    QString caption;  // "采购进货明细表"
    std::function<QString(const QString& field)> format = {};  // empty: text
    std::function<bool(const QString& field)> sums = {};
    // Fields whose printed total is the grid's own footer (a sum that counts
    // each document once), not a sum over the printed rows.
    std::function<bool(const QString& field)> footerTotals = {};
};

void printGrid(QWidget* parent, grid::DataGrid* g, const GridReport& r);
void designGrid(QWidget* parent, grid::DataGrid* g, const GridReport& r);
void restoreGridReport(QWidget* parent, const GridReport& r);
// Exports the grid; with pictures each row gets its goods item's first
// picture from the store the settings choose (none for a row without one).
void exportGrid(grid::DataGrid* g, const QString& baseName, bool withPictures);

// The first picture of the goods item in each row's `spbh`, from the
// database, from a file under the picture folder, or from the picture cache
// for web addresses (a picture never fetched exports without one).
grid::RowPicture goodsPictures(grid::DataGrid* g);

// The discount columns follow the kind's entry settings: a row `settingsKey`
// ("cgjhgl_zk") of sp_kdszb with `bt` "N" hides them.
bool discountShown(const QString& settingsKey);

}  // namespace ld::family::reports
