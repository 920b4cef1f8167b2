#include "kit/report/defaulttemplate.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {
constexpr double kMmPerPixel = 25.4 / 96.0;  // grid widths are screen pixels at 96 dpi
constexpr double kRow = 6.0;

ReportObject text(const QString& name, QRectF rect, const QString& value, double size = 9, Align align = Align::Left,
                  bool bold = false, bool frame = false) {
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
// A list shrinks onto one page down to this share of its screen widths;
// a wider one keeps its widths and continues on a following set of pages.
constexpr double kWideFloor = 0.75;

// Column widths in millimetres. A document squeezes its lines onto the page
// width, the text columns giving way to the numbers; a wide list shrinks to
// a floor and continues sideways.
std::vector<double> columnWidths(const DefaultTemplateSpec& spec, double pageWidth) {
    std::vector<double> natural;
    double total = 0, numbers = 0, texts = 0;
    for (const ReportColumn& c : spec.columns) {
        natural.push_back(std::max(c.width, 10) * kMmPerPixel);
        total += natural.back();
    }
    if (total <= pageWidth) return natural;
    std::vector<double> out(natural.size());
    if (!spec.document) {
        // Slightly too wide: shrunk onto one page. Far too wide: the grid's
        // own widths, continued on following pages, so nothing gets cramped.
        const double scale = pageWidth / total >= kWideFloor ? pageWidth / total : 1.0;
        for (size_t i = 0; i < natural.size(); ++i)
            out[i] = spec.columns[i].numeric ? std::max(natural[i] * scale, std::min(natural[i], kNumberWidth))
                                             : natural[i] * scale;
        return out;
    }
    for (size_t i = 0; i < natural.size(); ++i) {
        if (spec.columns[i].numeric) {
            out[i] = std::min(natural[i], kNumberWidth);
            numbers += out[i];
        } else {
            texts += natural[i];
        }
    }
    const double left = pageWidth - numbers;
    if (left <= 0 || texts <= 0) {
        // Numbers alone overflow the page: all columns shrink alike, and the
        // layout shrinks the digits' font until they fit their cells.
        for (size_t i = 0; i < natural.size(); ++i) out[i] = natural[i] * pageWidth / total;
        return out;
    }
    const double scale = std::min(1.0, left / texts);
    for (size_t i = 0; i < natural.size(); ++i)
        if (!spec.columns[i].numeric) out[i] = natural[i] * scale;
    // Numbers take back the room text columns did not need.
    double used = 0;
    for (double w : out) used += w;
    const double spare = pageWidth - used;
    if (spare > 0 && numbers > 0)
        for (size_t i = 0; i < natural.size(); ++i)
            if (spec.columns[i].numeric) out[i] = std::min(natural[i], out[i] + spare * out[i] / numbers);
    return out;
}

}  // namespace

ReportTemplate buildDefaultTemplate(const DefaultTemplateSpec& spec) {
    ReportTemplate t;
    double total = 0;
    for (const ReportColumn& c : spec.columns) total += std::max(c.width, 10) * kMmPerPixel;
    if (total > t.contentWidth()) std::swap(t.pageWidth, t.pageHeight);  // landscape
    const double width = t.contentWidth();
    const std::vector<double> widths = columnWidths(spec, width);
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

    Band head{.kind = BandKind::ColumnHeader, .height = kRow};
    Band master{.kind = BandKind::MasterData, .height = kRow};
    double x = 0;
    bool anySum = false;
    for (const ReportColumn& c : spec.columns) {
        const double w = widths[size_t(&c - spec.columns.data())];
        anySum = anySum || !c.totalVariable.isEmpty();
        const Align align = c.numeric ? Align::Right : Align::Left;
        head.objects.push_back(text(c.titleObject.isEmpty() ? u"Memo_t_"_s + c.field : c.titleObject, {x, 0, w, kRow},
                                    escapeText(c.title), 9, Align::Center, true, true));
        ReportObject cell = text(u"Memo_d_"_s + c.field, {x, 0, w, kRow}, u'[' + c.field + u']', 9, align, false, true);
        cell.format = c.format;
        master.objects.push_back(cell);
        anySum = anySum || c.sum;
        x += w;
    }

    t.bands.push_back(title);
    t.bands.push_back(head);
    t.bands.push_back(master);
    if (anySum || spec.document) {
        Band summary{.kind = BandKind::ReportSummary, .height = kRow};
        x = 0;
        bool labelled = false;
        for (const ReportColumn& c : spec.columns) {
            const double w = widths[size_t(&c - spec.columns.data())];
            if (!c.totalVariable.isEmpty()) {
                summary.objects.push_back(text(u"Memo_s_"_s + c.field, {x, 0, w, kRow}, u'[' + c.totalVariable + u']',
                                               9, Align::Right, false, true));
            } else if (c.sum) {
                ReportObject s = text(u"Memo_s_"_s + c.field, {x, 0, w, kRow}, u"[SUM("_s + c.field + u")]"_s, 9,
                                      Align::Right, false, true);
                s.format = c.format;
                summary.objects.push_back(s);
            } else if (!labelled) {
                summary.objects.push_back(text(spec.sumTitleObject.isEmpty() ? u"Memo_sum_title"_s : spec.sumTitleObject,
                                               {x, 0, w, kRow}, u"合计"_s, 9, Align::Center, true, true));
                labelled = true;
            }
            x += w;
        }
        if (spec.document) {
            summary.objects.push_back(text(u"Memo_capitals_title"_s, {0, kRow, 30, kRow}, u"金额大写："_s));
            summary.objects.push_back(text(u"YMemo88"_s, {30, kRow, width - 30, kRow}, QString()));
            summary.height = 2 * kRow;
        }
        t.bands.push_back(summary);
    }

    Band& footer = t.addBand(BandKind::PageFooter, kRow);
    footer.objects.push_back(text(u"Memo_page"_s, {0, 0, width, kRow}, u"第[PAGE#]页 共[TOTALPAGES]页"_s, 9,
                                  Align::Center));
    return t;
}

}  // namespace ld::report
