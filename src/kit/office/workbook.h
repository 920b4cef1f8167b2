#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <vector>

namespace ld::office {

// One cell that holds a value: text as QString, numbers as double, dates as
// QDate or QDateTime. `typed` is a number as the operator typed it: plain
// decimal digits, never an exponent, never rounded to fewer digits than the
// file holds.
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
};

struct Workbook {
    bool ok = false;
    QString error;  // the system's own message when ok is false
    std::vector<Sheet> sheets;
};

// Bounds on what one read inflates and keeps, so that a file of a few
// megabytes can never make the program take gigabytes: over a bound the read
// gives ok false and a message naming the bound, and keeps nothing.
struct ReadOptions {
    qint64 partBytes = 64LL << 20;       // inflated size of one .xlsx part
    qint64 sharedStrings = 1'000'000;    // number of shared strings
    qint64 sharedChars = 32LL << 20;     // their total length in characters
    qint64 cells = 1'000'000;            // value cells kept, all sheets together
    qint64 fileBytes = 256LL << 20;      // an .xls file (read whole by FreeXL)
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

// Reads an .xls (through FreeXL) or .xlsx workbook. A missing, corrupt,
// protected, foreign or oversized file gives ok false and a message, never a
// crash. Rows past the format's last row are not kept.
Workbook readWorkbook(const QString& path, const ReadOptions& options = {});

// A number cell's text: `written` as the file holds it (empty when the file
// holds only the binary value).
QString typedNumber(QStringView written, double value);

// One member of a zip archive (an .xlsx part such as "xl/worksheets/sheet1.xml");
// empty when the archive or the member cannot be read.
QByteArray readArchiveMember(const QString& path, const QString& member);

}  // namespace ld::office
