#include "kit/picture/picturestore.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "kit/db/connection.h"
#include "kit/picture/jpeg.h"
#include "kit/settings/datafolder.h"
#include "kit/settings/replacefile.h"

using namespace Qt::StringLiterals;

namespace ld::picture {

namespace {
QString blobColumn(int slot) { return u"t%1"_s.arg(slot, 2, 10, QChar(u'0')); }
QString addressColumn(int slot) { return u"wz%1"_s.arg(slot, 2, 10, QChar(u'0')); }
bool validSlot(int slot) { return slot >= 1 && slot <= kPictureSlots; }

// The same test for a file name inside the goods folder.
bool isSafeName(const QString& name) { return isSafeGoodsCode(name); }

// True when `path` lies inside `root` after both are made absolute and clean.
bool inside(const QString& root, const QString& path) {
    const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath()) + u'/';
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p.startsWith(r);
}
}  // namespace

bool isSafeGoodsCode(const QString& spbh) {
    if (spbh.trimmed().isEmpty()) return false;
    if (spbh.contains(u'/') || spbh.contains(u'\\') || spbh.contains(u"..")) return false;
    if (spbh.size() >= 2 && spbh[1] == u':') return false;  // a drive
    if (spbh == u"." || spbh.startsWith(u'~')) return false;
    for (QChar c : spbh)
        if (c.unicode() < 0x20) return false;
    return true;
}

QString unsafeCodeMessage(const QString& spbh) {
    return u"商品编号\"%1\"含有不能用作文件夹名的字符,不能保存或删除图片!"_s.arg(spbh);
}

QString pictureRoot(const QString& lj) {
    QString root = lj.trimmed();
    if (root.isEmpty()) root = settings::dataFolder();
    root.replace(u'\\', u'/');
    return QDir::cleanPath(root);
}

QString pictureFolder(const QString& lj) { return pictureRoot(lj) + u"/sp_picture"_s; }

QString slotFileName(const QString& spbh, int slot) { return u"%1-%2"_s.arg(spbh).arg(slot, 2, 10, QChar(u'0')); }

PictureResult picturePath(const QString& lj, const QString& spbh, const QString& name) {
    if (!isSafeGoodsCode(spbh) || !isSafeName(name))
        return {.ok = false, .message = unsafeCodeMessage(isSafeGoodsCode(spbh) ? name : spbh)};
    const QString folder = pictureFolder(lj);
    const QString path = folder + u'/' + spbh + u'/' + name + u".jpg"_s;
    if (!inside(folder, path)) return {.ok = false, .message = unsafeCodeMessage(spbh)};
    return {.path = path};
}

PictureResult SavePictureFile(const QString& lj, const QString& spbh, const QString& name, const QImage& image) {
    PictureResult r = picturePath(lj, spbh, name);
    if (!r.ok) return r;
    if (image.isNull()) return {.ok = false, .message = u"没有图片可以保存!"_s, .path = r.path};
    if (!QDir().mkpath(QFileInfo(r.path).absolutePath()))
        return {.ok = false, .message = u"无法建立图片文件夹!"_s, .path = r.path};
    const QByteArray jpeg = encodeJpeg(image, 100);
    if (jpeg.isEmpty() || !settings::writeReplacing(r.path, jpeg))
        return {.ok = false, .message = u"保存图片时发生错误!"_s, .path = r.path};
    return r;
}

PictureResult DeletePictureFile(const QString& lj, const QString& spbh, const QString& name) {
    PictureResult r = picturePath(lj, spbh, name);
    if (!r.ok) return r;
    if (QFileInfo::exists(r.path)) QFile::remove(r.path);  // failures are ignored, as for a missing file
    return r;
}

PictureResult deletePictureFolder(const QString& lj, const QString& spbh) {
    if (!isSafeGoodsCode(spbh)) return {.ok = false, .message = unsafeCodeMessage(spbh)};
    const QString folder = pictureFolder(lj) + u'/' + spbh;
    if (!inside(pictureFolder(lj), folder)) return {.ok = false, .message = unsafeCodeMessage(spbh)};
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        return {.ok = false, .message = u"删除图片文件夹时发生错误!"_s, .path = folder};
    return {.path = folder};
}

QImage readPictureFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    if (looksLikeJpeg(bytes)) return decodeJpeg(bytes);
    QImage img;
    img.loadFromData(bytes);
    return img;
}

QByteArray loadPictureBlob(db::Connection& conn, const QString& spbh, int slot) {
    if (!validSlot(slot)) return {};
    const QString column = blobColumn(slot);  // from a checked number, never from outside text
    db::Query q = conn.exec(u"SELECT %1 FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s.arg(column), {spbh});
    return q.next() ? q.value(column).toByteArray() : QByteArray();
}

std::vector<QByteArray> loadPictureBlobs(db::Connection& conn, const QString& spbh, int first, int count) {
    std::vector<QByteArray> out(std::max(count, 0));
    QStringList columns;
    for (int slot = first; slot < first + count; ++slot)
        if (validSlot(slot)) columns << blobColumn(slot);  // from checked numbers, never from outside text
    if (columns.isEmpty()) return out;
    db::Query q = conn.exec(u"SELECT %1 FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s.arg(columns.join(u", "_s)), {spbh});
    if (!q.next()) return out;
    for (int slot = first; slot < first + count; ++slot)
        if (validSlot(slot)) out[slot - first] = q.value(blobColumn(slot)).toByteArray();
    return out;
}

void savePictureBlob(db::Connection& conn, const QString& spbh, int slot, const QByteArray& jpeg) {
    if (!validSlot(slot)) return;
    const QString column = blobColumn(slot);
    const QVariant value = jpeg.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(jpeg);
    db::Transaction t(conn);
    if (conn.execute(u"UPDATE sp_sp_gqtb SET %1 = ? WHERE spbh = ?"_s.arg(column), {value, spbh}) == 0)
        conn.execute(u"INSERT INTO sp_sp_gqtb (spbh, %1) VALUES (?, ?)"_s.arg(column), {spbh, value});
    t.commit();
}

QString loadPictureAddress(db::Connection& conn, const QString& spbh, int slot) {
    if (!validSlot(slot)) return {};
    const QString column = addressColumn(slot);
    db::Query q = conn.exec(u"SELECT %1 FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s.arg(column), {spbh});
    return q.next() ? q.text(column).trimmed() : QString();
}

QString cacheFolder() { return settings::dataPath(u"images"_s); }

QString CachePicture(const QString& spbh, int slot, const QByteArray& jpeg) {
    if (!isSafeGoodsCode(spbh) || !validSlot(slot) || jpeg.isEmpty()) return {};
    const QString folder = cacheFolder();
    QDir().mkpath(folder);
    const QString path = folder + u'/' + slotFileName(spbh, slot) + u".jpg"_s;
    if (!inside(folder, path)) return {};
    if (!settings::writeReplacing(path, jpeg)) return {};
    return path;
}

}  // namespace ld::picture
