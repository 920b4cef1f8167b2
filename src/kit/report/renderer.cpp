#include "kit/report/renderer.h"

#include "kit/settings/replacefile.h"

#include <algorithm>

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <zint.h>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {

// The digit a GS1 number (EAN, UPC, ITF-14) ends in, from the digits before it.
int gs1CheckDigit(QStringView digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].digitValue();
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

bool allDigits(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A UPC-E number as the UPC-A number it stands for, without the check digit.
QString upcaOfUpce(QStringView e) {
    const QString d = e.mid(1, 6).toString();
    const QString ns = e.left(1).toString();
    switch (d[5].digitValue()) {
        case 0:
        case 1:
        case 2: return ns + d.left(2) + d[5] + u"0000"_s + d.mid(2, 3);
        case 3: return ns + d.left(3) + u"00000"_s + d.mid(3, 2);
        case 4: return ns + d.left(4) + u"00000"_s + d[4];
        default: return ns + d.left(5) + u"0000"_s + d[5];
    }
}

// The symbologies whose readable text is exactly the number they encode.
bool isRetailNumber(int symbology) {
    switch (symbology) {
        case BARCODE_EANX:
        case BARCODE_EANX_CHK:
        case BARCODE_UPCA:
        case BARCODE_UPCA_CHK:
        case BARCODE_UPCE:
        case BARCODE_UPCE_CHK:
        case BARCODE_ISBNX:
        case BARCODE_ITF14: return true;
        default: return false;
    }
}

using Symbol = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

Symbol encode(int symbology, const QString& input, bool humanReadable, int* rc) {
    Symbol symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return symbol;
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = humanReadable ? 1 : 0;
    symbol->scale = 1;
    const QByteArray utf8 = input.toUtf8();
    *rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                     int(utf8.size()), 0);
    return symbol;
}

bool sameBars(const zint_symbol& a, const zint_symbol& b) {
    return a.rows == b.rows && a.width == b.width &&
           std::memcmp(a.encoded_data, b.encoded_data, sizeof a.encoded_data) == 0;
}

// Why the bars the encoder made would not read back as `data`: a symbology
// that knows no lower case writes the letters as capitals (Code 39,
// Codabar, the postal codes), and one that pads or drops characters shows
// another text under its bars. Appended check characters and the marks a
// symbology always adds (start and stop "*", the "+" of HIBC, a GS1
// application identifier) are no change. Empty when the data stays as it is.
QString alteration(int symbology, const QString& data, const zint_symbol& made) {
    const QString upper = data.toUpper();
    if (upper != data) {
        int rc = 0;
        const Symbol capitals = encode(symbology, upper, false, &rc);
        if (capitals && rc < ZINT_ERROR && sameBars(made, *capitals)) return u"条码类型会把小写字母改成大写"_s;
    }
    QString shown = QString::fromUtf8(reinterpret_cast<const char*>(made.text)).remove(u' ');
    if (shown.isEmpty()) return {};
    const QString given = QString(data).remove(u' ');
    if (shown.size() >= 2 && shown.startsWith(u'*') && shown.endsWith(u'*')) shown = shown.mid(1, shown.size() - 2);
    if (shown.startsWith(u'+') && !given.startsWith(u'+')) shown.remove(0, 1);
    if (shown.startsWith(u'(') && !given.startsWith(u'(')) {
        const qsizetype close = shown.indexOf(u')');
        if (close > 0 && close <= 5) shown.remove(0, close + 1);
    }
    if (!shown.startsWith(given)) return u"条码类型会改写条码内容"_s;
    return {};
}

}  // namespace

QString barcodeRefusal(int symbology, const QString& data) {
    if (data.isEmpty()) return u"条码内容为空"_s;
    const qsizetype n = data.size();
    const auto checked = [&](std::initializer_list<qsizetype> lengths, const QString& what) -> QString {
        if (!allDigits(data) || std::find(lengths.begin(), lengths.end(), n) == lengths.end())
            return u"不是"_s + what + u"的位数"_s;
        if (gs1CheckDigit(QStringView(data).left(n - 1)) != data.back().digitValue()) return u"校验位不符"_s;
        return {};
    };
    switch (symbology) {
        case BARCODE_EANX:
        case BARCODE_EANX_CHK: return checked({8, 13}, u"EAN-13或EAN-8"_s);
        case BARCODE_UPCA:
        case BARCODE_UPCA_CHK: return checked({12}, u"UPC-A"_s);
        case BARCODE_ISBNX:
            if (!data.startsWith(u"978"_s) && !data.startsWith(u"979"_s)) return u"不是ISBN-13的前缀"_s;
            return checked({13}, u"ISBN-13"_s);
        case BARCODE_ITF14: return checked({14}, u"ITF-14"_s);
        case BARCODE_UPCE:
        case BARCODE_UPCE_CHK:
            if (!allDigits(data) || n != 8 || (data[0] != u'0' && data[0] != u'1')) return u"不是UPC-E的位数"_s;
            if (gs1CheckDigit(upcaOfUpce(data)) != data.back().digitValue()) return u"校验位不符"_s;
            return {};
        case BARCODE_C25INTER:
            // An odd count of digits would get a leading zero.
            if (!allDigits(data) || n % 2 != 0) return u"不是偶数位的数字"_s;
            return {};
        default: return {};
    }
}

QImage barcodeImage(int symbology, const QString& data, QString* error, bool humanReadable) {
    if (const QString refusal = barcodeRefusal(symbology, data); !refusal.isEmpty()) {
        if (error) *error = refusal;
        return {};
    }
    // Two encoders take their number without its check digit and add it
    // themselves (an EAN-8 given whole would be read as a short EAN-13).
    QString input = data;
    if ((symbology == BARCODE_EANX && data.size() == 8) || symbology == BARCODE_ITF14) input.chop(1);
    int rc = 0;
    const Symbol symbol = encode(symbology, input, humanReadable, &rc);
    if (!symbol) return {};
    if (rc >= ZINT_ERROR || !symbol->bitmap) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    // The encoder's own reading of a retail number must be the number given,
    // digit for digit; anything it completed or changed is refused.
    if (isRetailNumber(symbology) &&
        QString::fromUtf8(reinterpret_cast<const char*>(symbol->text)).remove(u' ') != data) {
        if (error) *error = u"编码结果与条码不符"_s;
        return {};
    }
    if (const QString why = alteration(symbology, data, *symbol); !why.isEmpty()) {
        if (error) *error = why;
        return {};
    }
    const int w = symbol->bitmap_width, h = symbol->bitmap_height;
    QImage img(w, h, QImage::Format_RGB32);
    const unsigned char* px = symbol->bitmap;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x, px += 3) line[x] = qRgb(px[0], px[1], px[2]);
    }
    return img;
}

QStringList unencodableBarcodes(const LaidOutReport& report) {
    QStringList out;
    for (const PlacedItem& item : report.items) {
        if (item.kind != ObjectKind::Barcode || item.text.isEmpty() || out.contains(item.text)) continue;
        if (barcodeImage(item.symbology, item.text, nullptr, false).isNull()) out << item.text;
    }
    return out;
}

namespace {

Qt::Alignment qtAlign(Align a) {
    const Qt::Alignment h = a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

}  // namespace

void paintPage(QPainter& painter, const LaidOutReport& report, int page) {
    const double dpi = painter.device()->logicalDpiX();
    const double k = dpi / 25.4;  // device pixels per millimetre
    auto toDevice = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    painter.save();
    QPen thin(Qt::black);
    thin.setWidthF(std::max(1.0, 0.2 * k));
    for (const PlacedItem& item : report.items) {
        if (item.page != page) continue;
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
        case ObjectKind::Text: {
            QFont font(item.fontFamily);
            font.setPointSizeF(item.fontSize);
            font.setBold(item.bold);
            font.setItalic(item.italic);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QRectF inner = r.adjusted(kCellPadding * k, 0, -kCellPadding * k, 0);
            const QFontMetricsF metrics(font, painter.device());
            // A wrapping text prints on the lines the layout grew its cell for.
            const QString text = item.wrap
                                     ? wrapLines(item.text, item.rect.width() - 2 * kCellPadding, item.fontSize).join(u'\n')
                                     : item.text;
            // A one-line cell never wraps into a second line it has no room
            // for: a text too long for it ends in "…". Numbers always fit,
            // the layout has sized their font.
            if (inner.height() < 2 * metrics.height() && !text.contains(u'\n')) {
                const QString shown = metrics.horizontalAdvance(text) <= inner.width()
                                          ? text
                                          : metrics.elidedText(text, Qt::ElideRight, inner.width());
                painter.drawText(inner, int(qtAlign(item.align)) | Qt::TextSingleLine, shown);
            } else {
                painter.drawText(inner, int(qtAlign(item.align)) | Qt::TextWordWrap, text);
            }
            break;
        }
        case ObjectKind::Line:
            painter.setPen(thin);
            // A line runs along the longer side of its box.
            if (r.width() >= r.height()) painter.drawLine(r.topLeft(), r.topRight());
            else painter.drawLine(r.topLeft(), r.bottomLeft());
            break;
        case ObjectKind::Picture: {
            QImage img;
            if (img.loadFromData(item.picture)) {
                const QSizeF fitted = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), fitted), img);
            }
            break;
        }
        case ObjectKind::Barcode: {
            // The bars come from the symbology encoder; the readable text is
            // drawn as text under them, so it stays crisp at any resolution
            // and remains text in a PDF.
            const QImage img = barcodeImage(item.symbology, item.text, nullptr, false);
            if (!img.isNull()) {
                const double textHeight = r.height() * 0.22;
                const QRectF bars(r.x(), r.y(), r.width(), r.height() - textHeight);
                const QRectF caption(r.x(), bars.bottom(), r.width(), textHeight);
                // Modules are scaled without smoothing so bars stay sharp.
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                painter.drawImage(bars, img);
                QFont f = painter.font();
                f.setPixelSize(std::max(1, int(textHeight * 0.8)));
                painter.setFont(f);
                painter.setPen(Qt::black);
                painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter, item.text);
            } else if (!item.text.isEmpty()) {
                // Data the symbology cannot encode prints as text, never as a blank.
                painter.setPen(Qt::black);
                painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, item.text);
            }
            break;
        }
        }
        if (item.frame && item.kind != ObjectKind::Line) {
            painter.setPen(thin);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    painter.restore();
}

QImage renderPage(const LaidOutReport& report, int page, double dpi) {
    const double k = dpi / 25.4;
    QImage img(QSize(qRound(report.pageWidth * k), qRound(report.pageHeight * k)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, report, page);
    return img;
}

bool paintAllPages(QPagedPaintDevice& device, const LaidOutReport& report, int fromPage, int toPage) {
    if (toPage < 0 || toPage >= report.pageCount) toPage = report.pageCount - 1;
    device.setPageSize(QPageSize(QSizeF(report.pageWidth, report.pageHeight), QPageSize::Millimeter));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int p = fromPage; p <= toPage; ++p) {
        if (p > fromPage) device.newPage();
        paintPage(painter, report, p);
    }
    return painter.end();
}

bool exportPdf(const LaidOutReport& report, const QString& path, QString* error) {
    // The writer is gone, its file closed, before the file takes the name.
    const auto write = [&](const QString& temporary) {
        QPdfWriter writer(temporary);
        writer.setResolution(300);
        writer.setCreator(u"ledgerdesk"_s);
        return paintAllPages(writer, report);
    };
    if (!settings::writeReplacing(path, write) || !QFile::exists(path)) {
        if (error) *error = u"无法写入文件: "_s + path;
        return false;
    }
    return true;
}

}  // namespace ld::report
