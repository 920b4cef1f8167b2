#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "kit/office/export.h"

class QWidget;

namespace ld::grid {

class DataGrid;

// The save dialog a form hands to ExportGrid (the main window keeps one).
// Tests replace it with one that answers a path.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // Asks for a file name; empty when the operator cancelled. `selectedFilter`
    // receives the filter chosen.
    virtual QString getSaveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                    const QStringList& filters, QString* selectedFilter);
};

// A row's goods picture for the picture variant (JPEG or PNG bytes, empty for none).
using RowPicture = std::function<QByteArray(int row)>;

// The grid's shown columns, in display order, and all its rows, as the writers take them.
office::ExportTable exportTableOf(DataGrid* grid);

// Exports a grid to a file the operator picks (workbook, text, HTML, CSV or
// RTF), proposing `baseName` + today as "yyyymmdd". With `withPictures` "Y"
// it first asks about the row count, offers the workbook only and puts each
// row's picture beside it. An existing file is replaced only after the
// operator agrees. Shows "数据导出成功!" or "数据导出时发生错误!", or says how
// many cells were cut to what a workbook cell holds; answers true when a file
// was written.
bool ExportGrid(const QString& withPictures, const QString& baseName, SaveDialog* dialog, DataGrid* grid,
                const RowPicture& picture = {});

}  // namespace ld::grid
