#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace ld::test {

// Writes the smallest workbook the old binary format allows: a compound file
// holding one "Workbook" stream with a shared-string table and, per sheet,
// text (shared strings), number and date cells, and numbers in a number
// format of their own. Enough for the importers'
// tests; it knows nothing of fonts, styles beyond a date format, or formulas.
struct XlsCell {
    int row = 0;
    int column = 0;
    QVariant value;  // QString, double or QDate
    // A number shown by this number format, with the code the book writes
    // for it when not empty; 0: the plain format (a date: the date format).
    quint16 numberFormat = 0;
    QString formatCode = {};
};
struct XlsSheet {
    QString name;
    std::vector<XlsCell> cells;
    // The rows and columns the sheet declares it spans, when not those of
    // its cells.
    std::optional<std::pair<quint32, quint16>> declared = {};
    // Records written after the cells, as they are (see biffRecord).
    QByteArray records = {};
};

struct XlsOptions {
    // The longest record the shared-string table is written in: a longer
    // table goes on in CONTINUE records, strings cut where the limit falls.
    int sstRecordLimit = 8224;
    // Records written into the book's globals before the sheet list.
    QByteArray globalRecords = {};
};

QByteArray makeXls(const std::vector<XlsSheet>& sheets, const XlsOptions& options = {});

// A small sound workbook: a sheet "职员" of codes, names, a wage and a date
// with a caption row and a short last row, and a second sheet of one cell.
QByteArray sampleXls();

// One record: its type, its length and its data.
QByteArray biffRecord(quint16 type, const QByteArray& data);

}  // namespace ld::test
