#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "kit/report/layout.h"

namespace ld::test {

// How wide a placed text prints, in millimetres, measured with the real font
// at print resolution: a check independent of the estimate the layout sizes
// numbers by.
inline double printedWidthMm(const report::PlacedItem& item) {
    QImage device(8, 8, QImage::Format_RGB32);
    const int dpm = qRound(300 / 0.0254);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    QFont font(item.fontFamily);
    font.setPointSizeF(item.fontSize);
    font.setBold(item.bold);
    return QFontMetricsF(font, &device).horizontalAdvance(item.text) / 300.0 * 25.4;
}

}  // namespace ld::test
