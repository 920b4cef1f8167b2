#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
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

// Reads an .xls (through FreeXL) or .xlsx workbook. A missing, corrupt,
// protected or foreign file gives ok false and a message, never a crash.
Workbook readWorkbook(const QString& path);

// A number cell's text: `written` as the file holds it (empty when the file
// holds only the binary value).
QString typedNumber(QStringView written, double value);

// One member of a zip archive (an .xlsx part such as "xl/worksheets/sheet1.xml");
// empty when the archive or the member cannot be read.
QByteArray readArchiveMember(const QString& path, const QString& member);

}  // namespace ld::office
