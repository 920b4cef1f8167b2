#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace ld::office {

enum class ExportFormat { Xlsx, Text, Html, Csv, Rtf };

// What a writer needs from a grid: the shown columns in display order and
// a way to read each cell. Numbers and dates come as QVariant values so a
// workbook keeps them as numbers and dates; `text` is what the grid shows.
struct ExportColumn {
    // A Date cell keeps its time of day when it has one; a DateOnly cell is
    // always written as a plain date.
    enum class Kind { Text, Number, Date, DateOnly };
    QString field;
    QString title;
    int width = 80;  // pixels on screen
    Kind kind = Kind::Text;
};

struct ExportTable {
    std::vector<ExportColumn> columns;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> value;
    std::function<QString(int row, int column)> text;
    // Optional: a row's picture (JPEG or PNG bytes, empty for none). When set,
    // the workbook gets one more column holding each row's picture.
    std::function<QByteArray(int row)> picture;
};

// The format a file name asks for by its extension (".xls" and ".xlsx" both
// mean a workbook); Text for an unknown extension.
ExportFormat formatForPath(const QString& path);
// The extension written when the operator typed none.
QString defaultSuffix(ExportFormat format);

// Writes the table; false with a reason in `error` on failure (the file is
// then removed, so a half-written file never looks like a result). A
// workbook cell longer than a cell holds (32,767 characters) is written cut
// to the limit; `cutCells` receives how many were.
bool writeTable(const QString& path, ExportFormat format, const ExportTable& table, QString* error = nullptr,
                int* cutCells = nullptr);

}  // namespace ld::office
