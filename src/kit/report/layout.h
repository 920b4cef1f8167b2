#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "kit/report/reporttemplate.h"
#include "kit/report/rowsource.h"

namespace ld::report {

// One object placed on one page, its expressions already evaluated.
// Positions are millimetres from the page's top left corner.
struct PlacedItem {
    int page = 0;  // 0-based
    BandKind band = BandKind::MasterData;
    QString object;
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;
    QString text;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    bool frame = false;
    bool wrap = false;  // the text prints on the lines wrapLines gives for its cell
    int symbology = 20;
    QByteArray picture;
};

// A report laid out into pages: what the preview, printer and PDF paint, and
// what tests compare as text.
struct LaidOutReport {
    double pageWidth = 210;
    double pageHeight = 297;
    int pageCount = 0;
    std::vector<PlacedItem> items;  // in page order

    // One line per item: "p1 MasterData Memo3 text @10,40 30x6 9 left |苹果|".
    QString dump() const;
    // The texts of one page, in placing order.
    QStringList pageTexts(int page) const;
};

// Values the caller supplies besides the rows: document header fields, the
// print date ("DATE"), anything a template names in brackets.
using Variables = QHash<QString, QVariant>;

// Lays the template out over the rows: title on the first page, page header and
// column header on every page, a template wider than the page continued on
// a set of pages per page of rows (page header and footer on each), numbers
// in a smaller font where their one-line cells are too narrow (a wrapping
// text takes further lines instead), one master band per row with group headers and
// footers when the group field changes, column footer and summary after the
// last row, page footer at the bottom of every page. A band whose wrapping
// text needs more lines for a row than its cell has grows for that row. "[PAGE#]" and
// "[TOTALPAGES]" give page numbers; "[SUM(f)]", "[COUNT()]", "[AVG(f)]",
// "[MIN(f)]", "[MAX(f)]" aggregate over the group (group footer), the page
// (page footer) or all rows so far (elsewhere).
LaidOutReport layoutReport(const ReportTemplate& t, const RowSource& rows, const Variables& variables = {});

// The inner margin the renderer leaves at each side of a text cell, and the
// smallest font a number is shrunk to so that it fits its cell.
inline constexpr double kCellPadding = 0.5;  // millimetres
inline constexpr double kMinimumFontSize = 4.0;
// A width in millimetres no narrower than the text of digits and signs
// printed at the font size: what the layout reserves for a number.
double textWidthEstimate(const QString& text, double fontSize);
// A width in millimetres no narrower than any text (Chinese, letters,
// digits) prints at the font size in the report fonts: what a column that
// must show its values whole reserves for them, padding not included.
double textWidthBound(const QString& text, double fontSize);

// The lines a text prints on in a cell whose room between its paddings is
// `room` millimetres: each line no wider than the room by textWidthBound,
// broken after a space or beside a wide character where the line has one,
// else after the last character that fits; a line break in the text always
// breaks. A text that fits is one line, itself.
QStringList wrapLines(const QString& text, double room, double fontSize);
// The height a wrapped text of `lines` lines needs in its cell, in
// millimetres: never less than any line of the report fonts takes.
double wrappedHeight(int lines, double fontSize);

// Where a template wider than the page is cut into sheets: `starts` holds
// the left edge of each slice of the template's width (the first 0), cut at
// cells' left edges `edges` so no cell is split; `keyRight` is the right
// edge of the key column (the cells that start at the leftmost edge) that
// every further sheet repeats at its left, or 0 when it is wider than a
// quarter of the page and does not repeat.
struct Slicing {
    std::vector<double> starts{0.0};
    double keyRight = 0;
};
Slicing sliceTemplate(QList<double> edges, double right, double page);

// Formats a number with a display format such as "0.00", "0.##" or "#,##0.00".
QString formatNumber(double value, const QString& format);

}  // namespace ld::report
