#include "kit/report/layout.h"

#include "kit/dataset/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace ld::report {

int RowSource::fieldIndex(const QString& name) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant TableRows::value(int row, int field) const {
    if (row < 0 || row >= rowCount() || field < 0) return {};
    const QVariantList& r = m_rows[size_t(row)];
    return field < r.size() ? r[field] : QVariant();
}

// The grid's own formatting, so paper shows the digits the screen shows,
// rounded half away from zero as everywhere in the system.
QString formatNumber(double value, const QString& format) {
    if (format.isEmpty()) return QString::number(value, 'g', 15);
    return dataset::formatNumber(value, format);
}

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;

// Ideographs and other wide characters take a little more than an em in the
// report fonts, the widest Latin letters ("M", "W", "m") just over 0.9 em,
// other capitals up to 0.76 em, digits and the rest 0.62 em.
double emsBound(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x80) return 1.05;
    if (u == u'M' || u == u'W' || u == u'm' || u == u'@' || u == u'%') return 0.92;
    if ((u >= u'A' && u <= u'Z') || u == u'w' || u == u'#' || u == u'&') return 0.76;
    return 0.62;
}
}  // namespace

double textWidthEstimate(const QString& text, double fontSize) {
    // Digits and signs of the report fonts are at most 0.6 em wide.
    return text.size() * 0.6 * fontSize * kMmPerPoint;
}

double textWidthBound(const QString& text, double fontSize) {
    double ems = 0;
    for (const QChar c : text) ems += emsBound(c);
    return ems * fontSize * kMmPerPoint;
}

namespace {
// A line may end after a space, before or after a wide character (an
// ideograph breaks anywhere), or after a hyphen or slash that joins words;
// never just after an opening bracket or just before a closing one or a
// comma, so no line starts with "）" or ends with "（".
bool breakAfter(const QString& text, int i) {
    if (i + 1 >= text.size()) return true;
    const QChar c = text[i], next = text[i + 1];
    if (QStringView(u"([{（【《「『“‘").contains(c) || QStringView(u")]}）】》」』”’，。、；：！？,.;:!?%").contains(next))
        return false;
    return c.isSpace() || c.unicode() >= 0x80 || next.unicode() >= 0x80 || c == u'-' || c == u'/';
}
}  // namespace

QStringList wrapLines(const QString& text, double room, double fontSize) {
    if (textWidthBound(text, fontSize) <= room + 1e-9 && !text.contains(u'\n')) return {text};
    QStringList lines;
    for (const QString& p : text.split(u'\n')) {
        const int n = int(p.size());
        int start = 0;        // where the current line starts
        int lastBreak = -1;   // the last character after which it may end
        double width = 0;
        for (int i = 0; i < n; ++i) {
            const double w = emsBound(p[i]) * fontSize * kMmPerPoint;
            if (i > start && width + w > room + 1e-9) {
                // Past the room: the line ends before a space, else at its
                // last break, else here.
                const int end = p[i].isSpace() || lastBreak < start ? i : lastBreak + 1;
                QString line = p.mid(start, end - start);
                while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
                lines << line;
                // Spaces that would open the next line take no room.
                start = end;
                while (start < n && p[start].isSpace()) ++start;
                lastBreak = -1;
                if (start > i) {
                    width = 0;
                    i = start - 1;
                    continue;
                }
                width = textWidthBound(p.mid(start, i - start), fontSize);
                for (int j = start; j < i; ++j)
                    if (breakAfter(p, j)) lastBreak = j;
            }
            width += w;
            if (breakAfter(p, i)) lastBreak = i;
        }
        lines << p.mid(start);
    }
    return lines;
}

double wrappedHeight(int lines, double fontSize) {
    // A line of the report fonts takes at most 1.3 em; a little room above
    // and below keeps the text off the cell's frame.
    return std::max(1, lines) * 1.3 * fontSize * kMmPerPoint + 1.5;
}

Slicing sliceTemplate(QList<double> edges, double right, double page) {
    Slicing s;
    // A page with almost no room to print on would cut the template into
    // slices without end; it gets one slice.
    if (right <= page + 0.01 || page < 1) return s;
    std::sort(edges.begin(), edges.end());
    for (double e : edges)
        if (e > edges.first() + 0.01) {
            if (e <= page / 4 + 0.01) s.keyRight = e;
            break;
        }
    double start = 0;
    while (right - start > page + 0.01 - (start > 0 ? s.keyRight : 0)) {
        const double room = page - (start > 0 ? s.keyRight : 0);
        double cut = start + room;
        for (auto it = edges.crbegin(); it != edges.crend(); ++it)
            if (*it > start + 0.01 && *it <= start + room + 0.01) {
                cut = *it;
                break;
            }
        s.starts.push_back(cut);
        start = cut;
    }
    return s;
}

StackedRows::StackedRows(QString setField) : m_setField(std::move(setField)) {}

void StackedRows::add(const QString& label, const RowSource* rows) {
    Part part{label, rows, m_rowCount, {}};
    const QStringList names = rows->fieldNames();
    for (const QString& name : names)
        if (!m_fields.contains(name, Qt::CaseInsensitive)) m_fields << name;
    m_rowCount += rows->rowCount();
    m_parts.push_back(std::move(part));
    // Each part's field of every shared name, -1 where the part lacks it.
    for (Part& p : m_parts) {
        p.fields.clear();
        for (const QString& name : std::as_const(m_fields)) p.fields.push_back(p.rows->fieldIndex(name));
    }
}

QStringList StackedRows::fieldNames() const { return m_fields + QStringList{m_setField}; }

QVariant StackedRows::value(int row, int field) const {
    if (row < 0 || row >= m_rowCount || field < 0 || field > m_fields.size()) return {};
    auto part = std::upper_bound(m_parts.begin(), m_parts.end(), row,
                                 [](int r, const Part& p) { return r < p.firstRow; });
    --part;
    if (field == m_fields.size()) return part->label;
    const int own = part->fields[size_t(field)];
    return own < 0 ? QVariant() : part->rows->value(row - part->firstRow, own);
}

namespace {

const QChar kTotalPagesMark(0xE000);

struct Aggregate {
    double sum = 0;
    int count = 0;
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
};

// Running sums of one scope (a group, a page, the whole report).
struct Scope {
    int rows = 0;
    QHash<int, Aggregate> fields;
    void add(const RowSource& src, int row, const QList<int>& aggregated) {
        ++rows;
        for (int f : aggregated) {
            const QVariant v = src.value(row, f);
            if (v.isNull()) continue;
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) continue;
            Aggregate& a = fields[f];
            a.sum += d;
            ++a.count;
            a.min = std::min(a.min, d);
            a.max = std::max(a.max, d);
        }
    }
};

const QRegularExpression& aggregateRe() {
    static const QRegularExpression re(u"^(SUM|AVG|MIN|MAX|COUNT)\\(\\s*([^)]*?)\\s*\\)$"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& numberRe() {
    static const QRegularExpression re(u"^[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$|^[-+]?\\.[0-9]+$"_s);
    return re;
}

// The font size at which a number fits its cell: a number is never cut, so a
// long one gets a smaller font, down to a floor where any cell of a template
// holds it.
double fittingFontSize(const PlacedItem& item) {
    const QString text = item.text.trimmed();
    if (text.isEmpty() || !numberRe().match(text).hasMatch()) return item.fontSize;
    const double room = item.rect.width() - 2 * kCellPadding;
    const double needed = textWidthEstimate(text, item.fontSize);
    if (needed <= room) return item.fontSize;
    const double size = std::floor(item.fontSize * room / needed * 10) / 10;
    return std::max(kMinimumFontSize, size);
}

class Engine {
public:
    Engine(const ReportTemplate& t, const RowSource& rows, const Variables& vars) : m_t(t), m_rows(rows) {
        for (auto it = vars.begin(); it != vars.end(); ++it) m_vars.insert(it.key().toUpper(), it.value());
        collectAggregates();
        planSlices();
        m_out.pageWidth = t.pageWidth;
        m_out.pageHeight = t.pageHeight;
    }

    LaidOutReport run() {
        const Band* title = m_t.band(BandKind::ReportTitle);
        const Band* groupHeader = m_t.band(BandKind::GroupHeader);
        const Band* master = m_t.band(BandKind::MasterData);
        const Band* groupFooter = m_t.band(BandKind::GroupFooter);
        const Band* columnFooter = m_t.band(BandKind::ColumnFooter);
        const Band* summary = m_t.band(BandKind::ReportSummary);
        const int groupField = groupHeader ? m_rows.fieldIndex(groupHeader->groupField) : -1;

        startPage(title);
        QVariant groupValue;
        for (int r = 0; r < m_rows.rowCount(); ++r) {
            m_row = r;
            if (groupField >= 0) {
                const QVariant v = m_rows.value(r, groupField);
                if (r == 0 || v != groupValue) {
                    if (r > 0 && groupFooter) {
                        m_row = r - 1;
                        place(*groupFooter, BandKind::GroupFooter);
                        m_row = r;
                    }
                    m_group = Scope{};
                    groupValue = v;
                    // A group header never stays alone at the foot of a page.
                    ensureRoom(groupHeader->height + (master ? master->height : 0));
                    place(*groupHeader, BandKind::GroupHeader);
                }
            }
            m_report.add(m_rows, r, m_aggregated);
            m_group.add(m_rows, r, m_aggregated);
            // The master band is placed only once it is known to fit, so the
            // page scope is counted for the page the row lands on.
            if (master) {
                Band grown;
                const Band& row = fitted(*master, BandKind::MasterData, grown);
                ensureRoom(row.height);
                m_page.add(m_rows, r, m_aggregated);
                placeBody(row, BandKind::MasterData);
            } else {
                m_page.add(m_rows, r, m_aggregated);
            }
        }
        m_row = m_rows.rowCount() - 1;
        if (groupField >= 0 && groupFooter && m_rows.rowCount() > 0) place(*groupFooter, BandKind::GroupFooter);
        if (columnFooter) place(*columnFooter, BandKind::ColumnFooter);
        if (summary) place(*summary, BandKind::ReportSummary);
        finishPage();

        m_out.pageCount = (m_pageIndex + 1) * sliceCount();
        const QString total = QString::number(m_out.pageCount);
        for (PlacedItem& item : m_out.items)
            if (item.text.contains(kTotalPagesMark)) item.text.replace(kTotalPagesMark, total);
        std::stable_sort(m_out.items.begin(), m_out.items.end(),
                         [](const PlacedItem& a, const PlacedItem& b) { return a.page < b.page; });
        return std::move(m_out);
    }

private:
    double contentBottom() const {
        const Band* footer = m_t.band(BandKind::PageFooter);
        return m_t.pageHeight - m_t.marginBottom - (footer ? footer->height : 0);
    }

    void startPage(const Band* title) {
        m_y = m_t.marginTop;
        m_page = Scope{};
        Band grown;
        if (title) placeAt(fitted(*title, BandKind::ReportTitle, grown), BandKind::ReportTitle);
        else placeNumberLine();
        if (const Band* b = m_t.band(BandKind::PageHeader)) placeAt(fitted(*b, BandKind::PageHeader, grown), BandKind::PageHeader);
        if (const Band* b = m_t.band(BandKind::ColumnHeader))
            placeAt(fitted(*b, BandKind::ColumnHeader, grown), BandKind::ColumnHeader);
        m_pageHasBody = false;
    }

    // A page after the first of a document repeats, at its top, the title's
    // objects that show the document number, so a loose sheet can be matched
    // to its document.
    void placeNumberLine() {
        const Band* title = m_t.band(BandKind::ReportTitle);
        if (!title) return;
        Band line{.kind = BandKind::ReportTitle, .height = 0};
        double top = std::numeric_limits<double>::max();
        for (const ReportObject& o : title->objects)
            if (o.text.contains(u"[djbh]"_s, Qt::CaseInsensitive)) top = std::min(top, o.rect.top());
        for (const ReportObject& o : title->objects) {
            if (!o.text.contains(u"[djbh]"_s, Qt::CaseInsensitive)) continue;
            line.objects.push_back(o);
            line.objects.back().rect.moveTop(o.rect.top() - top);
            line.height = std::max(line.height, o.rect.bottom() - top);
        }
        if (!line.objects.empty()) placeAt(line, BandKind::ReportTitle);
    }

    void finishPage() {
        if (const Band* footer = m_t.band(BandKind::PageFooter)) {
            m_y = m_t.pageHeight - m_t.marginBottom - footer->height;
            placeAt(*footer, BandKind::PageFooter);
        }
    }

    // Starts a new page when a band of this height no longer fits. A band
    // taller than an empty page is placed anyway, so layout always ends.
    void ensureRoom(double height) {
        if (m_y + height <= contentBottom() + 1e-9 || !m_pageHasBody) return;
        finishPage();
        ++m_pageIndex;
        startPage(nullptr);
    }

    void place(const Band& band, BandKind kind) {
        Band grown;
        const Band& b = fitted(band, kind, grown);
        ensureRoom(b.height);
        placeBody(b, kind);
    }

    void placeBody(const Band& band, BandKind kind) {
        placeAt(band, kind);
        m_pageHasBody = true;
    }

    // The band as the current row prints it: each wrapping text gets the
    // lines its value needs, and the band grows by what the tallest needs
    // beyond its cell. The objects beside that cell grow with it and those
    // below it move down, so the row's cells stay one row under their frames.
    // A band that needs no more is returned as it is; otherwise `grown`
    // holds the grown copy.
    const Band& fitted(const Band& band, BandKind kind, Band& grown) const {
        double extra = 0, at = 0;
        for (const ReportObject& o : band.objects) {
            if (!o.wrap || o.kind != ObjectKind::Text) continue;
            const QStringList lines =
                wrapLines(expand(o.text, o.format, kind), o.rect.width() - 2 * kCellPadding, o.fontSize);
            if (lines.size() < 2) continue;
            const double more = wrappedHeight(int(lines.size()), o.fontSize) - o.rect.height();
            if (more > extra) {
                extra = more;
                at = o.rect.bottom();
            }
        }
        if (extra <= 1e-9) return band;
        grown = band;
        for (ReportObject& o : grown.objects) {
            if (o.rect.top() >= at - 1e-9) o.rect.translate(0, extra);
            else if (o.rect.bottom() >= at - 1e-9) o.rect.setHeight(o.rect.height() + extra);
        }
        grown.height += extra;
        return grown;
    }

    int sliceCount() const { return int(m_slices.size()); }

    // A template wider than the page prints its columns on sets of pages: each
    // page of rows becomes one page per slice of the width, cut at the left
    // edges of the master band's objects so no cell is split. The key column
    // (the master band's first, with its title) repeats at the left of every
    // further slice, so a loose sheet still shows whose rows it continues,
    // when it takes no more than a quarter of the page.
    void planSlices() {
        double right = 0;
        QList<double> edges;
        for (const Band& b : m_t.bands)
            for (const ReportObject& o : b.objects) {
                right = std::max(right, o.rect.right());
                if (b.kind == BandKind::MasterData || b.kind == BandKind::ColumnHeader) edges << o.rect.left();
            }
        const Slicing s = sliceTemplate(edges, right, m_t.contentWidth());
        m_slices = s.starts;
        m_keyRight = s.keyRight;
    }

    // The slice an object starts in.
    int sliceOf(const ReportObject& o) const {
        int s = 0;
        while (s + 1 < sliceCount() && o.rect.left() >= m_slices[size_t(s + 1)] - 0.01) ++s;
        return s;
    }

    // Whether an object of this band is part of the key column.
    bool isKey(const ReportObject& o, BandKind kind) const {
        return m_keyRight > 0 && (kind == BandKind::MasterData || kind == BandKind::ColumnHeader) &&
               o.rect.left() < m_keyRight - 0.01;
    }

    void placeAt(const Band& band, BandKind kind) {
        // Page headers and footers of the first slice repeat on every page of
        // the set, so each sheet carries its page number; so does the key column.
        const bool repeated = kind == BandKind::PageHeader || kind == BandKind::PageFooter;
        for (const ReportObject& o : band.objects) {
            const int first = sliceOf(o);
            const int last = (repeated || isKey(o, kind)) && first == 0 ? sliceCount() - 1 : first;
            // Further slices start right of the repeated key column.
            const double shift = first > 0 ? m_keyRight - m_slices[size_t(first)] : 0;
            for (int slice = first; slice <= last; ++slice) {
                m_physicalPage = m_pageIndex * sliceCount() + slice;
                PlacedItem item;
                item.page = m_physicalPage;
                item.band = kind;
                item.object = o.name;
                item.kind = o.kind;
                item.rect = o.rect.translated(m_t.marginLeft + shift, m_y);
                item.fontFamily = o.fontFamily;
                item.fontSize = o.fontSize;
                item.bold = o.bold;
                item.italic = o.italic;
                item.align = o.align;
                item.frame = o.frame;
                item.wrap = o.wrap;
                item.symbology = o.symbology;
                item.picture = o.picture;
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                    item.text = expand(o.text, o.format, kind);
                // A wrapping text takes further lines, digits or not; only a
                // one-line cell shrinks a number to fit.
                if (o.kind == ObjectKind::Text && !o.wrap) item.fontSize = fittingFontSize(item);
                m_out.items.push_back(std::move(item));
            }
        }
        m_y += band.height;
    }

    QString expand(const QString& text, const QString& format, BandKind kind) const {
        QString out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c != u'[') {
                out += c;
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == u'[') {
                out += u'[';
                ++i;
                continue;
            }
            const int close = text.indexOf(u']', i + 1);
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            out += evaluate(text.mid(i + 1, close - i - 1).trimmed(), format, kind);
            i = close;
        }
        return out;
    }

    const Scope& scopeFor(BandKind kind) const {
        if (kind == BandKind::GroupFooter || kind == BandKind::GroupHeader) return m_group;
        if (kind == BandKind::PageFooter) return m_page;
        return m_report;
    }

    QString show(const QVariant& v, const QString& format) const {
        if (v.isNull() || !v.isValid()) return {};
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return format.isEmpty() && v.typeId() != QMetaType::Double ? v.toString()
                                                                       : formatNumber(v.toDouble(), format);
        case QMetaType::QDate:
            return v.toDate().toString(u"yyyy-MM-dd"_s);
        case QMetaType::QDateTime:
            return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        default:
            break;
        }
        if (!format.isEmpty()) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok) return formatNumber(d, format);
        }
        return v.toString();
    }

    QString evaluate(const QString& expr, const QString& format, BandKind kind) const {
        const QString upper = expr.toUpper();
        if (upper == u"PAGE#") return QString::number(m_physicalPage + 1);
        if (upper == u"TOTALPAGES") return QString(kTotalPagesMark);
        if (upper == u"LINE#") return QString::number(m_row + 1);
        const auto m = aggregateRe().match(expr);
        if (m.hasMatch()) {
            const QString fn = m.captured(1).toUpper();
            const Scope& s = scopeFor(kind);
            if (fn == u"COUNT") return QString::number(s.rows);
            const int f = m_rows.fieldIndex(m.captured(2));
            const Aggregate a = s.fields.value(f);
            double v = 0;
            if (fn == u"SUM") v = a.sum;
            else if (a.count == 0) return {};
            else if (fn == u"AVG") v = a.sum / a.count;
            else if (fn == u"MIN") v = a.min;
            else v = a.max;
            return show(v, format);
        }
        const int f = m_rows.fieldIndex(expr);
        if (f >= 0 && m_row >= 0) return show(m_rows.value(m_row, f), format);
        const auto var = m_vars.constFind(upper);
        if (var != m_vars.constEnd()) return show(var.value(), format);
        if (upper == u"DATE") return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        if (upper == u"TIME") return QTime::currentTime().toString(u"HH:mm:ss"_s);
        return {};
    }

    void collectAggregates() {
        static const QRegularExpression inner(u"\\[\\s*(?:SUM|AVG|MIN|MAX)\\(\\s*([^)\\]]*?)\\s*\\)\\s*\\]"_s,
                                              QRegularExpression::CaseInsensitiveOption);
        for (const Band& b : m_t.bands)
            for (const ReportObject& o : b.objects) {
                auto it = inner.globalMatch(o.text);
                while (it.hasNext()) {
                    const int f = m_rows.fieldIndex(it.next().captured(1));
                    if (f >= 0 && !m_aggregated.contains(f)) m_aggregated << f;
                }
            }
    }

    const ReportTemplate& m_t;
    const RowSource& m_rows;
    QHash<QString, QVariant> m_vars;
    QList<int> m_aggregated;
    LaidOutReport m_out;
    Scope m_report, m_group, m_page;
    int m_pageIndex = 0;       // the page of rows
    int m_physicalPage = 0;    // the sheet: page of rows times slices, plus the slice
    std::vector<double> m_slices;  // left edge of each slice of a wide template
    double m_keyRight = 0;         // right edge of the key column repeated on further slices; 0 when none
    int m_row = -1;
    double m_y = 0;
    bool m_pageHasBody = false;
};

QString alignText(Align a) {
    return a == Align::Center ? u"center"_s : a == Align::Right ? u"right"_s : u"left"_s;
}

QString kindText(ObjectKind k) {
    switch (k) {
    case ObjectKind::Line: return u"line"_s;
    case ObjectKind::Picture: return u"picture"_s;
    case ObjectKind::Barcode: return u"barcode"_s;
    case ObjectKind::Text: break;
    }
    return u"text"_s;
}

QString mm(double v) { return QString::number(v, 'f', 1); }

}  // namespace

LaidOutReport layoutReport(const ReportTemplate& t, const RowSource& rows, const Variables& variables) {
    return Engine(t, rows, variables).run();
}

QString LaidOutReport::dump() const {
    QString out = u"pages %1 size %2x%3\n"_s.arg(pageCount).arg(mm(pageWidth), mm(pageHeight));
    for (const PlacedItem& i : items) {
        out += u"p%1 %2 %3 %4 @%5,%6 %7x%8"_s.arg(i.page + 1)
                   .arg(bandKindName(i.band), i.object.isEmpty() ? u"-"_s : i.object, kindText(i.kind))
                   .arg(mm(i.rect.x()), mm(i.rect.y()), mm(i.rect.width()), mm(i.rect.height()));
        if (i.kind == ObjectKind::Text) {
            out += u" %1%2%3 %4%5"_s.arg(QString::number(i.fontSize), i.bold ? u"b"_s : QString(),
                                         i.italic ? u"i"_s : QString(), alignText(i.align),
                                         i.frame ? u" frame"_s : QString());
            if (i.wrap) out += u" wrap"_s;
        }
        if (i.kind == ObjectKind::Barcode) out += u" symbology=%1"_s.arg(i.symbology);
        if (i.kind == ObjectKind::Picture) out += u" bytes=%1"_s.arg(i.picture.size());
        if (i.kind == ObjectKind::Text || i.kind == ObjectKind::Barcode) out += u" |"_s + i.text + u'|';
        out += u'\n';
    }
    return out;
}

QStringList LaidOutReport::pageTexts(int page) const {
    QStringList out;
    for (const PlacedItem& i : items)
        if (i.page == page && i.kind == ObjectKind::Text) out << i.text;
    return out;
}

}  // namespace ld::report
