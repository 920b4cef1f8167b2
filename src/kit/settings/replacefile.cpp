#include "kit/settings/replacefile.h"

#include "kit/settings/datafolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace ld::settings {

bool writeReplacing(const QString& path, const std::function<bool(const QString& temporary)>& write,
                    QString* error) {
    const QFileInfo target(path);
    // The new file is made beside the name, in the same folder, so the rename
    // stays within one file system.
    QTemporaryFile made(target.absolutePath() + u'/' + target.fileName() + u".XXXXXX"_s);
    made.setAutoRemove(false);
    if (!made.open()) {
        if (error) *error = made.errorString();
        return false;
    }
    const QString temporary = made.fileName();
    made.close();
    // A fresh file is the owner's alone, as every file of the data folder
    // stays; an exported or saved file elsewhere is read like any other file
    // the operator makes.
    const QString folder = QFileInfo(dataFolder()).absoluteFilePath();
    const QString where = target.absolutePath();
    if (where != folder && !where.startsWith(folder + u'/'))
        QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
    if (!write(temporary)) {
        if (error && error->isEmpty()) *error = u"cannot write "_s + temporary;
        QFile::remove(temporary);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    return writeReplacing(
        path,
        [&](const QString& temporary) {
            QFile f(temporary);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush())
                return true;
            if (error) *error = f.errorString();
            return false;
        },
        error);
}

}  // namespace ld::settings
