#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace ld::test {

// The smallest .xlsx the readers accept: an uncompressed zip with the
// package's relations, the workbook, its relations and one worksheet whose
// XML the caller writes (the rows inside <sheetData>). Texts go in as inline
// strings.
QByteArray makeXlsx(const QByteArray& sheetDataXml);

// A package of one worksheet with what a spreadsheet adds: shared strings
// (the <si> elements), styles (inside <styleSheet>: <numFmts>, <cellXfs>),
// the 1904 date system, and its parts in a folder of its choice.
struct XlsxBook {
    QByteArray sheetData;
    QByteArray sharedStrings = {};  // none when empty
    QByteArray styles = {};         // none when empty
    bool date1904 = false;
    QByteArray folder = "xl";       // where the workbook and its parts lie
};
QByteArray makeXlsx(const XlsxBook& book);

// A package written part by part: the elements inside <workbook> (its
// properties, <sheets>, extensions), the workbook's relationships (id, the
// type's last word, target) and the parts, each with its name and bytes.
QByteArray packageOf(const QByteArray& bookElements,
                     const std::vector<std::tuple<QByteArray, QByteArray, QByteArray>>& links,
                     std::vector<std::pair<QByteArray, QByteArray>> parts);
// A worksheet part holding `rows` (<row> elements).
QByteArray worksheetXml(const QByteArray& rows);

// A zip of the members as they are (stored, not deflated).
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& members);

// One <row> of inline-string and number cells, columns from A; an empty text
// leaves its cell out.
QByteArray xlsxRow(int row, const QStringList& texts);

// One part of a crafted workbook: `next` gives its bytes piece by piece and an
// empty array at the end; `claimedSize`, when set, is the inflated size the
// archive states instead of the true one.
struct CraftedPart {
    QByteArray name;
    std::function<QByteArray()> next;
    std::optional<quint32> claimedSize;
    // Stored as it is instead of deflated (a small part only).
    bool stored = false;
    // The CRC-32 the archive states instead of the true one.
    std::optional<quint32> claimedCrc = {};
};

// A part made of `head`, then `unit(i)` for i in [0, count), then `tail`,
// produced in pieces of about a megabyte.
std::function<QByteArray()> repeatedPart(QByteArray head, std::function<QByteArray(qint64)> unit, qint64 count,
                                         QByteArray tail);

// The worksheet part: `rows` (<row> elements), then `unit(i)` for i in
// [0, count), then `tail` (more rows).
CraftedPart worksheetPart(const QByteArray& rows, std::function<QByteArray(qint64)> unit = {}, qint64 count = 0,
                          std::optional<quint32> claimedSize = {}, const QByteArray& tail = {});
// The shared-strings part: `head` strings (<si> elements), then `unit(i)`
// for i in [0, count).
CraftedPart sharedStringsPart(const QByteArray& head, std::function<QByteArray(qint64)> unit = {},
                              qint64 count = 0, const QByteArray& tail = {});
// The CRC-32 of some bytes, as a zip archive states it.
quint32 crc32Of(const QByteArray& bytes);
// A worksheet of about `bytes` of number cells that packs to a thousandth of
// that: past any part bound, yet cheap to make.
CraftedPart hugeWorksheetPart(qint64 bytes, std::optional<quint32> claimedSize = {});

// Writes an .xlsx of one worksheet ("xl/worksheets/sheet1.xml") whose parts
// are deflated as they are produced, so that a part of hundreds of megabytes
// costs only its compressed size to make. The workbook and its relations are
// added; `parts` holds the worksheet and any shared strings.
bool writeCraftedXlsx(const QString& path, const std::vector<CraftedPart>& parts);
// The same as bytes.
QByteArray craftedXlsx(const std::vector<CraftedPart>& parts);

}  // namespace ld::test
