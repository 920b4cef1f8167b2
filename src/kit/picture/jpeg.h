#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ld::picture {

// JPEG through libjpeg: decoding of files, blobs and downloads, encoding at
// quality 100 for the picture folder and exports. Safe on any thread.
// A null image (and why in *error) when the bytes are not a JPEG picture.
QImage decodeJpeg(const QByteArray& bytes, QString* error = nullptr);
QByteArray encodeJpeg(const QImage& image, int quality = 100);
// True when the bytes start with the JPEG marker.
bool looksLikeJpeg(const QByteArray& bytes);

}  // namespace ld::picture
