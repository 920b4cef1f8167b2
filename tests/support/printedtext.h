#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextItem>
#include <climits>
#include <cmath>
#include <vector>

#include "kit/report/layout.h"
#include "kit/report/renderer.h"

namespace ld::test {

// One run of text as the painter put it on paper: its page, where its
// baseline starts and how wide it is, in millimetres from the page's corner.
struct PrintedRun {
    int page = 0;
    double x = 0;
    double baseline = 0;
    double width = 0;
    QString text;
};

// A paint device at print resolution that keeps every text the painter draws
// on it instead of pixels: what the renderer really prints, after fitting and
// cutting ("…" included), read back for tests.
class TextCaptureDevice : public QPaintDevice {
public:
    static constexpr int kDpi = 300;
    TextCaptureDevice(double widthMm, double heightMm) : m_engine(this), m_width(widthMm), m_height(heightMm) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }
    std::vector<PrintedRun> runs;
    int page = 0;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return int(std::lround(m_width / 25.4 * kDpi));
        case PdmHeight: return int(std::lround(m_height / 25.4 * kDpi));
        case PdmWidthMM: return int(std::lround(m_width));
        case PdmHeightMM: return int(std::lround(m_height));
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kDpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCaptureDevice* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            constexpr double mm = 25.4 / kDpi;
            m_device->runs.push_back({m_device->page, p.x() * mm, p.y() * mm, item.width() * mm, item.text()});
        }
        Type type() const override { return User; }

    private:
        TextCaptureDevice* m_device;
    };
    Engine m_engine;
    double m_width, m_height;
};

// The report's pages painted as the printer and the PDF writer paint them,
// read back as runs of text; runs that continue one another on one baseline
// (a script change splits a cell's text) are joined.
inline std::vector<PrintedRun> printedRuns(const report::LaidOutReport& r) {
    TextCaptureDevice device(r.pageWidth, r.pageHeight);
    for (int p = 0; p < r.pageCount; ++p) {
        device.page = p;
        QPainter painter(&device);
        report::paintPage(painter, r, p);
    }
    std::vector<PrintedRun> out;
    for (const PrintedRun& run : device.runs) {
        if (!out.empty()) {
            PrintedRun& last = out.back();
            if (last.page == run.page && std::abs(last.baseline - run.baseline) < 0.01 &&
                std::abs(last.x + last.width - run.x) < 0.05) {
                last.text += run.text;
                last.width += run.width;
                continue;
            }
        }
        out.push_back(run);
    }
    return out;
}

// The lines a placed text prints on, as the layout plans them: a wrapping
// text on the lines its cell's room gives, any other on one.
inline QStringList plannedLines(const report::PlacedItem& i) {
    return i.wrap ? report::wrapLines(i.text, i.rect.width() - 2 * report::kCellPadding, i.fontSize)
                  : QStringList{i.text};
}

// Whether a placed text prints whole by the layout's own measure: its lines
// hold the text, each no wider than its cell's room at its font, and the
// cell is tall enough for as many lines as it takes.
inline bool placedWhole(const report::PlacedItem& i) {
    const QStringList lines = plannedLines(i);
    const double room = i.rect.width() - 2 * report::kCellPadding;
    QString joined;
    for (const QString& line : lines) {
        // A single character wider than the room still prints in it.
        if (line.size() > 1 && report::textWidthBound(line, i.fontSize) > room + 1e-9) return false;
        joined += line;
    }
    QString text = i.text;
    return joined.remove(u' ') == text.remove(u' ') &&
           (lines.size() < 2 || i.rect.height() >= report::wrappedHeight(int(lines.size()), i.fontSize) - 1e-6);
}

// The text printed inside a cell of a page: the runs that start in it.
inline QString printedIn(const std::vector<PrintedRun>& runs, int page, const QRectF& cell) {
    QString out;
    for (const PrintedRun& run : runs)
        if (run.page == page && run.x >= cell.left() - 0.01 && run.x < cell.right() && run.baseline > cell.top() &&
            run.baseline <= cell.bottom() + 0.01)
            out += run.text;
    return out;
}

}  // namespace ld::test
