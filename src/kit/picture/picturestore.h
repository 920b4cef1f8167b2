#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace ld::db {
class Connection;
}

namespace ld::picture {

// Goods pictures in their three stores: blobs t01..t19 of sp_sp_gqtb, web
// addresses wz01..wz19 of the same row, or files under the picture folder
// <lj>sp_picture/<spbh>/<spbh>-NN.jpg. Plain code, any thread.

inline constexpr int kPictureSlots = 19;

struct PictureResult {
    bool ok = true;
    QString message;  // the operator's text when !ok
    QString path;     // the file concerned
};

// A goods code may become a folder name only when it stays inside the picture
// folder: no "/" or "\", no "..", no drive ("C:") and not empty.
bool isSafeGoodsCode(const QString& spbh);
// The message for a refused goods code.
QString unsafeCodeMessage(const QString& spbh);

// The picture root: the configured folder, or the data folder when none is set.
QString pictureRoot(const QString& lj);
// <root>/sp_picture
QString pictureFolder(const QString& lj);
// "<spbh>-NN" for slot n (1 = the default picture).
QString slotFileName(const QString& spbh, int slot);
// <root>/sp_picture/<spbh>/<name>.jpg, refused for an unsafe code or name.
PictureResult picturePath(const QString& lj, const QString& spbh, const QString& name);

// Writes the picture as a JPEG of quality 100, creating the folders, replacing
// an existing file.
PictureResult SavePictureFile(const QString& lj, const QString& spbh, const QString& name, const QImage& image);
// Deletes the file when it exists; a missing file is no failure.
PictureResult DeletePictureFile(const QString& lj, const QString& spbh, const QString& name);
// Removes a goods item's whole picture folder (after the item is deleted).
PictureResult deletePictureFolder(const QString& lj, const QString& spbh);
// Reads a JPEG (or any picture Qt reads) from a file; null when it cannot.
QImage readPictureFile(const QString& path);

// Database store. Slot 1..19; other slots read nothing and write nothing.
QByteArray loadPictureBlob(db::Connection& conn, const QString& spbh, int slot);
// Slots first..first+count-1 of one goods item read with one statement; an
// empty entry for a slot without a picture or outside 1..19.
std::vector<QByteArray> loadPictureBlobs(db::Connection& conn, const QString& spbh, int first, int count);
void savePictureBlob(db::Connection& conn, const QString& spbh, int slot, const QByteArray& jpeg);
QString loadPictureAddress(db::Connection& conn, const QString& spbh, int slot);

// The picture cache: "images" in the data folder, one file per goods slot.
QString cacheFolder();
// Keeps the bytes as <cache>/<spbh>-NN.jpg and answers the path; empty when
// the code is unsafe or the file cannot be written.
QString CachePicture(const QString& spbh, int slot, const QByteArray& jpeg);

}  // namespace ld::picture
