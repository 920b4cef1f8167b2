#include "kit/report/renderer.h"

#include <algorithm>

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <zint.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace ld::report {

QImage barcodeImage(int symbology, const QString& data, QString* error, bool humanReadable) {
    if (data.isEmpty()) {
        if (error) *error = u"条码内容为空"_s;
        return {};
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return {};
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = humanReadable ? 1 : 0;
    symbol->scale = 1;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                              int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->bitmap) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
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
            // A one-line cell never wraps into a second line it has no room
            // for: a text too long for it ends in "…". Numbers always fit,
            // the layout has sized their font.
            if (inner.height() < 2 * metrics.height() && !item.text.contains(u'\n')) {
                const QString shown = metrics.horizontalAdvance(item.text) <= inner.width()
                                          ? item.text
                                          : metrics.elidedText(item.text, Qt::ElideRight, inner.width());
                painter.drawText(inner, int(qtAlign(item.align)) | Qt::TextSingleLine, shown);
            } else {
                painter.drawText(inner, int(qtAlign(item.align)) | Qt::TextWordWrap, item.text);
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
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(u"ledgerdesk"_s);
    if (!paintAllPages(writer, report)) {
        if (error) *error = u"无法写入文件: "_s + path;
        return false;
    }
    if (!QFile::exists(path)) {
        if (error) *error = u"无法写入文件: "_s + path;
        return false;
    }
    return true;
}

}  // namespace ld::report
