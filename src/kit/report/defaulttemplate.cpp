#include "kit/report/defaulttemplate.h"

#include <algorithm>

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
}  // namespace

ReportTemplate buildDefaultTemplate(const DefaultTemplateSpec& spec) {
    ReportTemplate t;
    double total = 0;
    for (const ReportColumn& c : spec.columns) total += std::max(c.width, 10) * kMmPerPixel;
    if (total > t.contentWidth()) std::swap(t.pageWidth, t.pageHeight);  // landscape
    const double width = t.contentWidth();
    const double scale = total > width ? width / total : 1.0;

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
            title.objects.push_back(text(u"Memo_h_"_s + h.field, {x, y, half, kRow},
                                         escapeText(h.title) + u"：["_s + h.field + u']'));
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
        const double w = std::max(c.width, 10) * kMmPerPixel * scale;
        const Align align = c.numeric ? Align::Right : Align::Left;
        head.objects.push_back(text(u"Memo_t_"_s + c.field, {x, 0, w, kRow}, escapeText(c.title), 9, Align::Center,
                                    true, true));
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
            const double w = std::max(c.width, 10) * kMmPerPixel * scale;
            if (c.sum) {
                ReportObject s = text(u"Memo_s_"_s + c.field, {x, 0, w, kRow}, u"[SUM("_s + c.field + u")]"_s, 9,
                                      Align::Right, false, true);
                s.format = c.format;
                summary.objects.push_back(s);
            } else if (!labelled) {
                summary.objects.push_back(text(u"Memo_sum_title"_s, {x, 0, w, kRow}, u"合计"_s, 9, Align::Center,
                                               true, true));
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
