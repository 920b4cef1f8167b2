#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <vector>

#include "kit/settings/readbudget.h"

namespace ld::office {

// One cell that holds a value: text as QString, numbers as double, dates as
// QDate or QDateTime. `typed` is a number as the operator typed it: plain
// decimal digits, never an exponent, never rounded to fewer digits than the
// file holds; empty when it is the number's shortest form, which is then
// made when asked for (most numbers), so a cell costs no text of its own.
struct Cell {
    int column = 0;
    QVariant value;
    QString typed;
};

// One worksheet. Only cells holding a value are kept, each row in column
// order, so memory follows the cells written, not the used range a styled
// empty cell can stretch to the sheet's last row and column. Rows after the
// last one holding a value are not kept.
struct Sheet {
    QString name;
    std::vector<std::vector<Cell>> rows;
    int columns = 0;  // one past the right-most column holding a value
    int columnCount() const { return columns; }
    QVariant cell(int row, int column) const;
    QString text(int row, int column) const;
    // Every kept row as texts, each cut at `maxColumns` and at its own last value.
    std::vector<QStringList> texts(int maxColumns) const;
    // One kept row so; the texts share the cells' own strings.
    QStringList rowTexts(int row, int maxColumns) const;
};

struct Workbook {
    bool ok = false;
    QString error;  // the system's own message when ok is false
    std::vector<Sheet> sheets;
};

// What one read may cost, and what it keeps. The bounds are one budget for
// the whole read, spent as the reader goes whatever the file's shape: bytes
// inflated (an .xlsx) or read (an .xls), characters of all text kept, value
// cells kept, shared texts, elements open at once and sheets. Over a bound
// the read gives ok false and a message naming the bound, and keeps nothing;
// so a file of a few megabytes never makes the program take gigabytes.
struct ReadOptions {
    settings::ReadBounds bounds;
    int sheets = std::numeric_limits<int>::max();  // sheets read, from the first
    // Keeps no cell right of the first row's last value: a sheet whose first
    // row holds the captions, as every import's does.
    bool captionColumns = false;
    // Called now and then with the share read so far (0 to 1000); false stops
    // the read, which then gives ok false and an empty message.
    std::function<bool(int permille)> progress;

    // What the imports read: the first sheet, up to its last caption column.
    static ReadOptions forImport() {
        ReadOptions o;
        o.sheets = 1;
        o.captionColumns = true;
        return o;
    }
};

// Reads an .xls or .xlsx workbook. A missing, corrupt, protected, foreign or
// oversized file gives ok false and a message, never a crash. Rows past the
// format's last row are not kept. Of an .xls only the sheets read are parsed:
// the records of the file are read as a stream, so what a sheet declares
// (its dimensions, its table sizes) costs nothing.
Workbook readWorkbook(const QString& path, const ReadOptions& options = {});
// The same over a file's bytes.
Workbook readWorkbookData(QByteArrayView data, const ReadOptions& options = {});

// A number cell's text: `written` as the file holds it (empty when the file
// holds only the binary value).
QString typedNumber(QStringView written, double value);

// One member of a zip archive (an .xlsx part such as "xl/worksheets/sheet1.xml");
// empty when the archive or the member cannot be read.
QByteArray readArchiveMember(const QString& path, const QString& member);

}  // namespace ld::office
