#include "kit/report/defaulttemplate.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "kit/report/layout.h"

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {
constexpr double kMmPerPixel = 25.4 / 96.0;  // grid widths are screen pixels at 96 dpi
constexpr double kRow = 6.0;
constexpr double kCellFont = 9;

ReportObject text(const QString& name, QRectF rect, const QString& value, double size = kCellFont,
                  Align align = Align::Left, bool bold = false, bool frame = false) {
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = value;
    o.fontSize = size;
    o.align = align;
    o.bold = bold;
    o.frame = frame;
    return o;
}
// A number column is never narrower than an amount such as "-1,234,567.89"
// needs at the cell font, so its digits are never cut.
constexpr double kNumberWidth = 22.0;
// A text column that does not identify the row gives way down to this.
constexpr double kTextFloor = 12.0;
// A list shrinks onto one page down to this share of its screen widths;
// a wider one keeps its widths and continues on a following set of pages.
constexpr double kWideFloor = 0.75;
// Room beyond the measured text, so rounding never tips a value into "…".
constexpr double kSlack = 0.3;

double natural(const ReportColumn& c) { return std::max(c.width, 10) * kMmPerPixel; }

// What a column needs so that its title and its values print whole, at
// `scale` times the cell font.
double wholeWidth(const ReportColumn& c, double scale = 1) {
    return std::max(textWidthBound(c.title, kCellFont * scale), c.contentWidth * scale) + 2 * kCellPadding + kSlack;
}

// What a column needs so that each of its values prints on one line, at
// `scale` times the cell font.
double valueWidth(const ReportColumn& c, double scale = 1) {
    return c.contentWidth * scale + 2 * kCellPadding + kSlack;
}

// Whether each value of the column must print on one line at the cell font.
bool keepsValuesOnOneLine(const ReportColumn& c) { return c.dateOrTime || c.oneLine; }

// The width a column starts from: its screen width, and never less than a
// date or time of it needs, nor, on a document, than a column that
// identifies the row needs to print whole.
double startWidth(const ReportColumn& c, bool document) {
    double w = natural(c);
    if (keepsValuesOnOneLine(c)) w = std::max(w, valueWidth(c));
    if (document && c.identifies) w = std::max(w, wholeWidth(c));
    return w;
}

// Where a column prints: its left edge and width on its line of the row.
struct Cell {
    double x = 0;
    double width = 0;
    int line = 0;
};
struct Placement {
    std::vector<Cell> cells;  // by column
    int lines = 1;
    double fontSize = kCellFont;  // of the titles, cells and totals
};

Placement oneLine(const std::vector<double>& widths) {
    Placement p;
    double x = 0;
    for (double w : widths) {
        p.cells.push_back({x, w, 0});
        x += w;
    }
    return p;
}

// A document's lines on the page width. The columns that identify a row keep
// the room their values need; the others start from their screen widths and
// give way, text columns first; what still does not fit moves, in column
// order, to a further line of the row.
Placement documentPlacement(const std::vector<ReportColumn>& columns, double page) {
    const size_t n = columns.size();
    std::vector<double> want(n), floor(n);
    double total = 0, identifying = 0;
    for (size_t i = 0; i < n; ++i) {
        const ReportColumn& c = columns[i];
        want[i] = startWidth(c, true);
        floor[i] = c.identifies ? want[i]
                                : std::max(std::min(natural(c), c.numeric ? kNumberWidth : kTextFloor),
                                           keepsValuesOnOneLine(c) ? valueWidth(c) : 0.0);
        total += want[i];
        if (c.identifies) identifying += want[i];
    }
    if (total <= page) return oneLine(want);
    // Identifying texts wider than the page together share it.
    if (identifying > page)
        for (size_t i = 0; i < n; ++i)
            if (columns[i].identifies) want[i] = floor[i] = want[i] * page / identifying;
    std::vector<int> lineOf(n, 0);
    std::vector<double> used{std::min(identifying, page)};
    int line = 0;
    for (size_t i = 0; i < n; ++i) {
        if (columns[i].identifies) continue;
        while (used[size_t(line)] + floor[i] > page + 1e-9 && used[size_t(line)] > 0) {
            ++line;
            if (size_t(line) == used.size()) used.push_back(0);
        }
        lineOf[i] = line;
        used[size_t(line)] += floor[i];
    }
    Placement p;
    p.lines = int(used.size());
    p.cells.resize(n);
    for (int l = 0; l < p.lines; ++l) {
        // The line's spare room goes back to its columns that gave way, in
        // proportion to what each gave.
        double given = 0;
        for (size_t i = 0; i < n; ++i)
            if (lineOf[i] == l) given += want[i] - floor[i];
        const double share = given > 0 ? std::min(1.0, std::max(0.0, page - used[size_t(l)]) / given) : 0;
        double x = 0;
        for (size_t i = 0; i < n; ++i) {
            if (lineOf[i] != l) continue;
            const double w = floor[i] + (want[i] - floor[i]) * share;
            p.cells[i] = {x, w, l};
            x += w;
        }
    }
    return p;
}

// The spare room of one line of cells, up to `page`, given back to the
// cells short of what they want, in proportion to what each lacks.
void spread(std::vector<double>& widths, const std::vector<double>& want, size_t from, size_t to, double page) {
    double used = 0, lacking = 0;
    for (size_t i = from; i < to; ++i) {
        used += widths[i];
        lacking += std::max(0.0, want[i] - widths[i]);
    }
    if (lacking <= 0 || used >= page) return;
    const double share = std::min(1.0, (page - used) / lacking);
    for (size_t i = from; i < to; ++i) widths[i] += std::max(0.0, want[i] - widths[i]) * share;
}

// The sheets a list of these widths prints on, as the layout cuts it.
Slicing sheetsOf(const std::vector<double>& widths, double page) {
    QList<double> lefts;
    double x = 0;
    for (double w : widths) {
        lefts << x;
        x += w;
    }
    return sliceTemplate(lefts, std::max(x, page), page);
}

// A list of columns wider than several sheets: the columns of text that
// want more than their screen widths take the room the sheets the list
// needs anyway leave, a column of text moving on to the next sheet where it
// must, so a name is not cut on one sheet while the next has room; figures,
// and texts whose values fit, keep their widths. A text wider than a sheet
// holds wraps, and so does one whose column on screen is wider than a sheet.
void continuedWidths(std::vector<double>& widths, std::vector<double> want, double page) {
    const size_t n = widths.size();
    const double room = page - sheetsOf(widths, page).keyRight;
    for (size_t i = 1; i < n; ++i) {
        widths[i] = std::min(widths[i], room);
        want[i] = std::max(widths[i], std::min(want[i], room));
    }
    const size_t sheets = sheetsOf(widths, page).starts.size();
    // The share of what they want the columns get: all of it when the
    // sheets hold that, else as much as still fits on as many sheets.
    const auto at = [&](double f) {
        std::vector<double> w(n);
        for (size_t i = 0; i < n; ++i) w[i] = widths[i] + (want[i] - widths[i]) * f;
        return w;
    };
    double fits = 0, fails = 1;
    if (sheetsOf(at(1), page).starts.size() <= sheets) fits = 1;
    else
        for (int step = 0; step < 30; ++step) {
            const double f = (fits + fails) / 2;
            (sheetsOf(at(f), page).starts.size() <= sheets ? fits : fails) = f;
        }
    widths = at(fits);
    // What each sheet still has spare goes to its columns that want more;
    // the columns stay on their sheets, as none outgrows its sheet's room.
    const Slicing cut = sheetsOf(widths, page);
    std::vector<size_t> sheetOf(n);
    double x = 0;
    for (size_t i = 0, s = 0; i < n; x += widths[i++]) {
        while (s + 1 < cut.starts.size() && x >= cut.starts[s + 1] - 0.01) ++s;
        sheetOf[i] = s;
    }
    for (size_t from = 0; from < n;) {
        size_t to = from;
        while (to < n && sheetOf[to] == sheetOf[from]) ++to;
        spread(widths, want, from, to, page - (sheetOf[from] > 0 ? cut.keyRight : 0));
        from = to;
    }
}

// A list slightly too wide for its page, scaled onto it whole: every column
// at the same share of its screen width and the font with them, so each
// column keeps its share of the row and wraps no more than a page holding
// the list at its screen widths would make it; a column whose values print
// on one line (dates, times, codes, and the key that tells the rows apart)
// keeps the room they need at the smaller font. The font is the largest,
// in tenths of a point, with which the list fits; the room its last step
// leaves goes to the texts that want it.
Placement scaledPlacement(const std::vector<ReportColumn>& columns, size_t key, double page) {
    const auto widthsAt = [&](double scale) {
        std::vector<double> w;
        for (size_t i = 0; i < columns.size(); ++i) {
            const ReportColumn& c = columns[i];
            // The room between the paddings scales, so a text wraps where it
            // wraps at the screen width.
            w.push_back((natural(c) - 2 * kCellPadding) * scale + 2 * kCellPadding);
            if (!c.numeric && (keepsValuesOnOneLine(c) || i == key)) w.back() = std::max(w.back(), valueWidth(c, scale));
        }
        return w;
    };
    const auto fits = [&](double scale) {
        const std::vector<double> w = widthsAt(scale);
        return std::accumulate(w.begin(), w.end(), 0.0) <= page + 1e-9;
    };
    int tenths = int(kCellFont * 10);
    while (tenths > int(kMinimumFontSize * 10) && !fits(tenths / (kCellFont * 10))) --tenths;
    const double scale = tenths / (kCellFont * 10);
    std::vector<double> widths = widthsAt(scale), want = widths;
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].numeric && columns[i].contentWidth > 0)
            want[i] = std::max(widths[i], wholeWidth(columns[i], scale));
    spread(widths, want, 0, widths.size(), page);
    Placement p = oneLine(widths);
    p.fontSize = tenths / 10.0;
    return p;
}

// A list: where the page has room, its columns as wide as their titles and
// values need (a column never narrower than on screen), the room shared in
// proportion to what each still needs when not all of it fits; slightly too
// wide, scaled onto one page; far too wide, the grid's own widths continued
// on following pages with the key column (the first) whole, as it repeats
// on every sheet, and the texts given the room the sheets leave. A column of
// dates or times, and the key column, have their values' width before any of
// that, scaled or not. A text column still narrower than its values wraps them.
Placement listPlacement(const std::vector<ReportColumn>& columns, size_t key, double page, bool continued) {
    std::vector<double> widths, want;
    double total = 0;
    for (const ReportColumn& c : columns) {
        widths.push_back(startWidth(c, false));
        want.push_back(c.contentWidth > 0 && !c.numeric ? std::max(widths.back(), wholeWidth(c)) : widths.back());
        total += widths.back();
    }
    if (total <= page) {
        spread(widths, want, 0, widths.size(), page);
        return oneLine(widths);
    }
    if (!continued) return scaledPlacement(columns, key, page);
    if (!columns.empty()) widths[0] = want[0] = std::max(widths[0], wholeWidth(columns[0]));
    continuedWidths(widths, want, page);
    return oneLine(widths);
}

QString shownText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime: return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    default: return v.toString();
    }
}

// A date, a time or both, typed or as text ("2026-12-16", "2026/12/16
// 09:05:00", "09:05"): a value a print never breaks inside.
bool isDateOrTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return true;
    case QMetaType::QString: break;
    default: return false;
    }
    static const QRegularExpression re(
        u"^(\\d{4}[-/]\\d{1,2}[-/]\\d{1,2}([ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?|\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)$"_s);
    return re.match(v.toString().trimmed()).hasMatch();
}

// Whether a column holds dates or times: every value that is not empty is
// one, and there is at least one.
bool holdsDatesOrTimes(const RowSource& rows, int field) {
    bool any = false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant v = rows.value(r, field);
        if (v.isNull() || shownText(v).trimmed().isEmpty()) continue;
        if (!isDateOrTime(v)) return false;
        any = true;
    }
    return any;
}

}  // namespace

bool holdsCodes(QStringView field) {
    for (QStringView end : {u"bh", u"txm", u"dh"})
        if (field.endsWith(end, Qt::CaseInsensitive)) return true;
    return false;
}

void measureColumns(DefaultTemplateSpec& spec, const RowSource& rows) {
    for (size_t c = 0; c < spec.columns.size(); ++c) {
        ReportColumn& column = spec.columns[c];
        const bool key = spec.keyField.isEmpty() ? c == 0 : column.field.compare(spec.keyField, Qt::CaseInsensitive) == 0;
        const int f = rows.fieldIndex(column.field);
        if (column.numeric) continue;
        column.oneLine = column.oneLine || holdsCodes(column.field);
        if (f < 0) continue;
        column.dateOrTime = column.dateOrTime || holdsDatesOrTimes(rows, f);
        // A list measures every text column, a document those that must print whole.
        if (spec.document && !(column.identifies || key || keepsValuesOnOneLine(column))) continue;
        double widest = 0;
        for (int r = 0; r < rows.rowCount(); ++r)
            widest = std::max(widest, textWidthBound(shownText(rows.value(r, f)), kCellFont));
        column.contentWidth = widest;
    }
}

ReportTemplate buildDefaultTemplate(const DefaultTemplateSpec& given) {
    ReportTemplate t;
    DefaultTemplateSpec spec = given;
    double total = 0;
    for (const ReportColumn& c : spec.columns) total += startWidth(c, spec.document);
    if (total > t.contentWidth()) std::swap(t.pageWidth, t.pageHeight);  // landscape
    const double width = t.contentWidth();
    // A list continued on further sheets leads with its key column, which
    // the layout repeats at the left of every sheet.
    const bool continued = !spec.document && total > width && width / total < kWideFloor;
    size_t key = 0;
    if (!spec.keyField.isEmpty()) {
        const auto found = std::find_if(spec.columns.begin(), spec.columns.end(), [&](const ReportColumn& c) {
            return c.field.compare(spec.keyField, Qt::CaseInsensitive) == 0;
        });
        if (found != spec.columns.end()) key = size_t(found - spec.columns.begin());
    }
    if (continued && key > 0) {
        std::rotate(spec.columns.begin(), spec.columns.begin() + std::ptrdiff_t(key), spec.columns.begin() + std::ptrdiff_t(key) + 1);
        key = 0;
    }
    const Placement placed = spec.document ? documentPlacement(spec.columns, width)
                                           : listPlacement(spec.columns, key, width, continued);
    const double rowHeight = kRow * placed.lines;
    const double font = placed.fontSize;
    // How far the columns reach: a band across the lines is as wide as they are.
    double tableWidth = 0;
    for (const Cell& c : placed.cells) tableWidth = std::max(tableWidth, c.x + c.width);
    const auto cellRect = [&](size_t i, double top) {
        const Cell& c = placed.cells[i];
        return QRectF(c.x, top + c.line * kRow, c.width, kRow);
    };
    // Bands are built apart and added at the end: adding to the template moves them.
    Band title{.kind = BandKind::ReportTitle};
    double y = 0;
    title.objects.push_back(text(u"YMemo100"_s, {0, y, width, 8}, QString(), 12, Align::Center, true));
    y += 8;
    title.objects.push_back(text(u"Memo_caption"_s, {0, y, width, 10}, escapeText(spec.caption), 16, Align::Center, true));
    y += 11;
    if (spec.document) {
        // Header fields two to a line.
        const double half = width / 2;
        for (size_t i = 0; i < spec.headerFields.size(); ++i) {
            const ReportHeaderField& h = spec.headerFields[i];
            const double x = (i % 2) ? half : 0;
            ReportObject field = text(u"Memo_h_"_s + h.field, {x, y, half, kRow},
                                      escapeText(h.title) + u"：["_s + h.field + u']');
            field.format = h.format;
            title.objects.push_back(field);
            if (i % 2 || i + 1 == spec.headerFields.size()) y += kRow;
        }
        y += 1;
    }
    title.height = y;

    Band head{.kind = BandKind::ColumnHeader, .height = rowHeight};
    Band master{.kind = BandKind::MasterData, .height = rowHeight};
    bool anySum = false;
    for (size_t i = 0; i < spec.columns.size(); ++i) {
        const ReportColumn& c = spec.columns[i];
        anySum = anySum || !c.totalVariable.isEmpty() || c.sum;
        const Align align = c.numeric ? Align::Right : Align::Left;
        // A list's text column narrower than its title or values wraps them;
        // a date or time has room for its values and never breaks inside one.
        const bool wraps = !spec.document && !c.numeric && c.contentWidth > 0 &&
                           placed.cells[i].width < wholeWidth(c, font / kCellFont) - kSlack - 1e-6;
        // Any title wider than its column wraps onto further header lines.
        const bool titleWraps = textWidthBound(c.title, font) > placed.cells[i].width - 2 * kCellPadding + 1e-9;
        ReportObject heading = text(c.titleObject.isEmpty() ? u"Memo_t_"_s + c.field : c.titleObject, cellRect(i, 0),
                                  escapeText(c.title), font, Align::Center, true, true);
        heading.wrap = wraps || titleWraps;
        head.objects.push_back(heading);
        ReportObject cell = text(u"Memo_d_"_s + c.field, cellRect(i, 0), u'[' + c.field + u']', font, align,
                                 false, true);
        cell.format = c.format;
        cell.wrap = wraps && !keepsValuesOnOneLine(c);
        master.objects.push_back(cell);
    }

    t.bands.push_back(title);
    t.bands.push_back(head);
    const bool sets = spec.document && !spec.lineSets.empty() && !spec.lineSetField.isEmpty();
    if (sets) {
        // Each set's rows under its caption.
        Band caption{.kind = BandKind::GroupHeader, .height = kRow, .groupField = spec.lineSetField};
        caption.objects.push_back(text(u"Memo_set"_s, {0, 0, tableWidth, kRow}, u'[' + spec.lineSetField + u']', kCellFont,
                                       Align::Left, true, true));
        t.bands.push_back(caption);
    }
    t.bands.push_back(master);
    if (sets) {
        // A totals row per set, its totals under their columns, its caption
        // across the columns before the first total of the first line.
        Band summary{.kind = BandKind::ReportSummary};
        double top = 0;
        for (const ReportLineSet& set : spec.lineSets) {
            double labelRight = tableWidth;
            for (size_t i = 0; i < spec.columns.size(); ++i) {
                const auto total = std::find_if(set.totals.begin(), set.totals.end(), [&](const auto& f) {
                    return f.first == spec.columns[i].field;
                });
                if (total == set.totals.end()) continue;
                const QRectF r = cellRect(i, top);
                summary.objects.push_back(text(total->second, r, QString(), kCellFont, Align::Right, false, true));
                if (placed.cells[i].line == 0) labelRight = std::min(labelRight, r.left());
            }
            summary.objects.push_back(text(u"Memo_set_total%1"_s.arg(&set - spec.lineSets.data()), {0, top, labelRight, kRow},
                                           escapeText(set.caption) + u"合计"_s, kCellFont, Align::Center, true, true));
            top += rowHeight;
        }
        summary.height = top;
        if (spec.amountInCapitals) {
            summary.objects.push_back(text(u"Memo_capitals_title"_s, {0, top, 30, kRow}, u"金额大写："_s));
            summary.objects.push_back(text(u"YMemo88"_s, {30, top, width - 30, kRow}, QString()));
            summary.height = top + kRow;
        }
        t.bands.push_back(summary);
    } else if (anySum || spec.document) {
        Band summary{.kind = BandKind::ReportSummary, .height = rowHeight};
        bool labelled = false;
        for (size_t i = 0; i < spec.columns.size(); ++i) {
            const ReportColumn& c = spec.columns[i];
            const QRectF r = cellRect(i, 0);
            if (!c.totalVariable.isEmpty()) {
                summary.objects.push_back(
                    text(u"Memo_s_"_s + c.field, r, u'[' + c.totalVariable + u']', font, Align::Right, false, true));
            } else if (c.sum) {
                ReportObject s = text(u"Memo_s_"_s + c.field, r, u"[SUM("_s + c.field + u")]"_s, font,
                                      Align::Right, false, true);
                s.format = c.format;
                summary.objects.push_back(s);
            } else if (!labelled && placed.cells[i].line == 0) {
                summary.objects.push_back(text(spec.sumTitleObject.isEmpty() ? u"Memo_sum_title"_s : spec.sumTitleObject,
                                               r, u"合计"_s, font, Align::Center, true, true));
                labelled = true;
            }
        }
        if (spec.document && spec.amountInCapitals) {
            summary.objects.push_back(text(u"Memo_capitals_title"_s, {0, rowHeight, 30, kRow}, u"金额大写："_s));
            summary.objects.push_back(text(u"YMemo88"_s, {30, rowHeight, width - 30, kRow}, QString()));
            summary.height = rowHeight + kRow;
        }
        t.bands.push_back(summary);
    }

    Band& footer = t.addBand(BandKind::PageFooter, kRow);
    footer.objects.push_back(text(u"Memo_page"_s, {0, 0, width, kRow}, u"第[PAGE#]页 共[TOTALPAGES]页"_s, 9,
                                  Align::Center));
    return t;
}

}  // namespace ld::report
