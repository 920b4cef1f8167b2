#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "kit/report/layout.h"

class QPainter;
class QPagedPaintDevice;

namespace ld::report {

// Paints one laid-out page with the painter's device resolution, so the same
// code draws the screen preview, the printer and PDF. `page` is 0-based.
void paintPage(QPainter& painter, const LaidOutReport& report, int page);
// One page as an image of the given resolution (dots per inch), white paper.
QImage renderPage(const LaidOutReport& report, int page, double dpi);
// Paints every page on a paged device (a PDF writer or a printer), one after
// the other; the device's page size is set to the report's.
bool paintAllPages(QPagedPaintDevice& device, const LaidOutReport& report, int fromPage = 0, int toPage = -1);
// Writes the report as a PDF file; false (and why in *error) when it cannot.
bool exportPdf(const LaidOutReport& report, const QString& path, QString* error = nullptr);

// Why `data` cannot print as a barcode of `symbology` that reads back exactly
// as `data`; empty when it can. The retail symbologies (EAN, UPC, ISBN,
// ITF-14) hold a fixed number of digits ending in a check digit: a shorter
// number or a wrong check digit is refused, never padded or completed into
// another article's number.
QString barcodeRefusal(int symbology, const QString& data);

// A barcode drawn by zint, one module per pixel; a null image (and why in
// *error) when the data cannot be encoded in the symbology, or only altered:
// lower case written as capitals (Code 39, Codabar and the like), characters
// padded or dropped. Such a barcode's bars would read as another text.
QImage barcodeImage(int symbology, const QString& data, QString* error = nullptr, bool humanReadable = true);

// The data of every barcode of the report its symbology cannot encode, each
// once, in page order. Such a barcode prints as its text alone.
QStringList unencodableBarcodes(const LaidOutReport& report);

}  // namespace ld::report
