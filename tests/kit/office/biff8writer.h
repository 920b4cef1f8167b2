#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace ld::test {

// Writes the smallest workbook the old binary format allows: a compound file
// holding one "Workbook" stream with a shared-string table and, per sheet,
// text (shared strings), number and date cells. Enough for the importers'
// tests; it knows nothing of fonts, styles beyond a date format, or formulas.
struct XlsCell {
    int row = 0;
    int column = 0;
    QVariant value;  // QString, double or QDate
};
struct XlsSheet {
    QString name;
    std::vector<XlsCell> cells;
};

QByteArray makeXls(const std::vector<XlsSheet>& sheets);

}  // namespace ld::test
