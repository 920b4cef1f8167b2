#include "kit/report/templatestream.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>

#include "kit/settings/readbudget.h"

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {

const QString kMagic = u"ledgerdesk-report"_s;

QString quote(const QString& v) {
    bool plain = !v.isEmpty();
    for (QChar c : v)
        if (c.isSpace() || c == u'"' || c == u'\\' || c == u'=') plain = false;
    if (plain) return v;
    QString out = u"\""_s;
    for (QChar c : v) {
        if (c == u'"' || c == u'\\') out += u'\\', out += c;
        else if (c == u'\n') out += u"\\n"_s;
        else if (c == u'\r') out += u"\\r"_s;
        else if (c == u'\t') out += u"\\t"_s;
        else out += c;
    }
    return out + u'"';
}

QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString alignName(Align a) {
    switch (a) {
    case Align::Center: return u"center"_s;
    case Align::Right: return u"right"_s;
    case Align::Left: break;
    }
    return u"left"_s;
}

QString objectKindName(ObjectKind k) {
    switch (k) {
    case ObjectKind::Line: return u"Line"_s;
    case ObjectKind::Picture: return u"Picture"_s;
    case ObjectKind::Barcode: return u"Barcode"_s;
    case ObjectKind::Text: break;
    }
    return u"Text"_s;
}

// Splits one line into its keyword and key=value pairs.
bool parseLine(const QString& line, QString* keyword, QHash<QString, QString>* values, QString* error) {
    int i = 0;
    const int n = line.size();
    auto skipSpace = [&] {
        while (i < n && line[i].isSpace()) ++i;
    };
    skipSpace();
    while (i < n && !line[i].isSpace()) *keyword += line[i++];
    while (true) {
        skipSpace();
        if (i >= n) return true;
        QString key;
        while (i < n && line[i] != u'=' && !line[i].isSpace()) key += line[i++];
        if (i >= n || line[i] != u'=') {
            *error = u"缺少等号: "_s + key;
            return false;
        }
        ++i;
        QString value;
        if (i < n && line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                QChar c = line[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\' && i < n) {
                    QChar e = line[i++];
                    value += e == u'n' ? u'\n' : e == u'r' ? u'\r' : e == u't' ? u'\t' : e;
                } else {
                    value += c;
                }
            }
            if (!closed) {
                *error = u"引号未结束: "_s + key;
                return false;
            }
        } else {
            while (i < n && !line[i].isSpace()) value += line[i++];
        }
        values->insert(key, value);
    }
}

// Every length of a template, in millimetres, and every font size lies
// within these: a page of ten metres is no page, and a size of 1e300 or
// "nan" would stall the layout.
constexpr double kLongest = 10000;
constexpr double kLargestFont = 1000;
constexpr double kSmallestContent = 10;

bool toNumber(const QHash<QString, QString>& v, const QString& key, double* out, QString* error, double low = -kLongest,
              double high = kLongest) {
    if (!v.contains(key)) return true;  // keeps the default
    bool ok = false;
    const double d = v.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < low || d > high) {
        *error = u"数值无效: "_s + key;
        return false;
    }
    *out = d;
    return true;
}

}  // namespace

QString writeTemplate(const ReportTemplate& t) {
    QStringList lines;
    lines << kMagic + u' ' + QString::number(kTemplateVersion);
    lines << u"page width=%1 height=%2 left=%3 top=%4 right=%5 bottom=%6"_s.arg(
        num(t.pageWidth), num(t.pageHeight), num(t.marginLeft), num(t.marginTop), num(t.marginRight),
        num(t.marginBottom));
    for (const Band& b : t.bands) {
        QString line = u"band kind=%1 height=%2"_s.arg(bandKindName(b.kind), num(b.height));
        if (!b.groupField.isEmpty()) line += u" group="_s + quote(b.groupField);
        lines << line;
        for (const ReportObject& o : b.objects) {
            QString l = u"object kind=%1 name=%2 x=%3 y=%4 w=%5 h=%6"_s.arg(
                objectKindName(o.kind), quote(o.name), num(o.rect.x()), num(o.rect.y()), num(o.rect.width()),
                num(o.rect.height()));
            l += u" text="_s + quote(o.text);
            if (!o.format.isEmpty()) l += u" format="_s + quote(o.format);
            l += u" font="_s + quote(o.fontFamily) + u" size="_s + num(o.fontSize);
            l += u" bold=%1 italic=%2 align=%3 frame=%4"_s.arg(int(o.bold)).arg(int(o.italic)).arg(alignName(o.align)).arg(
                int(o.frame));
            if (o.wrap) l += u" wrap=1"_s;
            if (o.kind == ObjectKind::Barcode) l += u" symbology="_s + QString::number(o.symbology);
            if (!o.picture.isEmpty()) l += u" picture="_s + QString::fromLatin1(o.picture.toBase64());
            lines << l;
        }
    }
    lines << u"end"_s;
    return lines.join(u'\n') + u'\n';
}

bool readTemplate(QStringView text, ReportTemplate* out, QString* errorOut) {
    QString error;
    auto fail = [&](int lineNo, const QString& why) {
        if (errorOut) *errorOut = u"第%1行: %2"_s.arg(lineNo).arg(why);
        return false;
    };
    // One budget for the read: the text's characters (pictures included) and
    // the bands and objects kept.
    settings::ReadBudget budget(kTemplateBounds);
    if (!budget.spend(settings::Bound::Chars, text.size())) return fail(0, u"模板过大"_s);
    int lineNo = 0;
    ReportTemplate t;
    bool sawMagic = false, sawEnd = false;
    // Line by line over the text, never a copy of all of it.
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0) to = text.size();
        const QStringView raw = text.sliced(from, to - from);
        from = to + 1;
        ++lineNo;
        const QString line = raw.trimmed().toString();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (sawEnd) return fail(lineNo, u"结束后还有内容"_s);
        if (!sawMagic) {
            const QStringList head = line.split(u' ', Qt::SkipEmptyParts);
            if (head.size() != 2 || head[0] != kMagic) return fail(lineNo, u"不是报表模板"_s);
            bool ok = false;
            const int version = head[1].toInt(&ok);
            if (!ok || version < 1 || version > kTemplateVersion) return fail(lineNo, u"不支持的模板版本"_s);
            sawMagic = true;
            continue;
        }
        QString keyword;
        QHash<QString, QString> v;
        if (!parseLine(line, &keyword, &v, &error)) return fail(lineNo, error);
        if (keyword == u"page") {
            if (!toNumber(v, u"width"_s, &t.pageWidth, &error, 0, kLongest) ||
                !toNumber(v, u"height"_s, &t.pageHeight, &error, 0, kLongest) ||
                !toNumber(v, u"left"_s, &t.marginLeft, &error, 0, kLongest) ||
                !toNumber(v, u"top"_s, &t.marginTop, &error, 0, kLongest) ||
                !toNumber(v, u"right"_s, &t.marginRight, &error, 0, kLongest) ||
                !toNumber(v, u"bottom"_s, &t.marginBottom, &error, 0, kLongest))
                return fail(lineNo, error);
            if (t.pageWidth <= 0 || t.pageHeight <= 0) return fail(lineNo, u"纸张大小无效"_s);
        } else if (keyword == u"band") {
            if (!budget.spend(settings::Bound::Cells)) return fail(lineNo, u"栏和对象过多"_s);
            Band b;
            if (!bandKindFromName(v.value(u"kind"_s), &b.kind)) return fail(lineNo, u"未知的栏: "_s + v.value(u"kind"_s));
            if (!toNumber(v, u"height"_s, &b.height, &error, 0, kLongest)) return fail(lineNo, error);
            b.groupField = v.value(u"group"_s);
            t.bands.push_back(b);
        } else if (keyword == u"object") {
            if (t.bands.empty()) return fail(lineNo, u"对象不在栏内"_s);
            if (!budget.spend(settings::Bound::Cells)) return fail(lineNo, u"栏和对象过多"_s);
            ReportObject o;
            const QString kind = v.value(u"kind"_s);
            if (kind == u"Text") o.kind = ObjectKind::Text;
            else if (kind == u"Line") o.kind = ObjectKind::Line;
            else if (kind == u"Picture") o.kind = ObjectKind::Picture;
            else if (kind == u"Barcode") o.kind = ObjectKind::Barcode;
            else return fail(lineNo, u"未知的对象: "_s + kind);
            o.name = v.value(u"name"_s);
            double x = 0, y = 0, w = 0, h = 0;
            if (!toNumber(v, u"x"_s, &x, &error) || !toNumber(v, u"y"_s, &y, &error) ||
                !toNumber(v, u"w"_s, &w, &error, 0, kLongest) || !toNumber(v, u"h"_s, &h, &error, 0, kLongest) ||
                !toNumber(v, u"size"_s, &o.fontSize, &error, 0, kLargestFont))
                return fail(lineNo, error);
            if (v.contains(u"size"_s) && o.fontSize <= 0) return fail(lineNo, u"数值无效: size"_s);
            o.rect = QRectF(x, y, w, h);
            o.text = v.value(u"text"_s);
            o.format = v.value(u"format"_s);
            if (v.contains(u"font"_s)) o.fontFamily = v.value(u"font"_s);
            o.bold = v.value(u"bold"_s) == u"1";
            o.italic = v.value(u"italic"_s) == u"1";
            o.frame = v.value(u"frame"_s) == u"1";
            o.wrap = v.value(u"wrap"_s) == u"1";
            const QString align = v.value(u"align"_s, u"left"_s);
            o.align = align == u"center" ? Align::Center : align == u"right" ? Align::Right : Align::Left;
            if (v.contains(u"symbology"_s)) o.symbology = v.value(u"symbology"_s).toInt();
            if (v.contains(u"picture"_s)) o.picture = QByteArray::fromBase64(v.value(u"picture"_s).toLatin1());
            t.bands.back().objects.push_back(o);
        } else if (keyword == u"end") {
            sawEnd = true;
        } else {
            return fail(lineNo, u"未知的记录: "_s + keyword);
        }
    }
    if (!sawMagic) return fail(lineNo, u"不是报表模板"_s);
    if (!sawEnd) return fail(lineNo, u"模板不完整"_s);
    // The margins must leave room to print on.
    if (t.contentWidth() < kSmallestContent || t.pageHeight - t.marginTop - t.marginBottom < kSmallestContent)
        return fail(lineNo, u"纸张大小无效"_s);
    *out = std::move(t);
    return true;
}

}  // namespace ld::report
