#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace ld::test {

// The smallest .xlsx the readers accept: an uncompressed zip with the
// workbook, its relations and one worksheet whose XML the caller writes
// (the rows inside <sheetData>). Texts go in as inline strings.
QByteArray makeXlsx(const QByteArray& sheetDataXml);

// One <row> of inline-string and number cells, columns from A; an empty text
// leaves its cell out.
QByteArray xlsxRow(int row, const QStringList& texts);

}  // namespace ld::test
