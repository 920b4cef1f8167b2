#include "kit/settings/datafolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ld::settings {

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
}  // namespace

QString dataFolder() {
    QString path = qEnvironmentVariable("LEDGERDESK_HOME");
    if (path.isEmpty()) path = QDir::homePath() + u"/.local/share/ledgerdesk"_s;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        makeOwnerOnly(path);
    }
    return QDir(path).absolutePath();
}

QString dataPath(const QString& name) { return dataFolder() + u"/"_s + name; }

bool makeOwnerOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink()) return false;
    return QFile::setPermissions(path, info.isDir() ? kOwnerFolder : kOwnerFile);
}

void secureDataFolder() {
    const QString root = dataFolder();
    makeOwnerOnly(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        makeOwnerOnly(it.filePath());
    }
}

}  // namespace ld::settings
