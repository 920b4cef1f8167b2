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
    path = QDir(path).absolutePath();
    if (!QFileInfo::exists(path)) {
        // Each missing folder is made and closed in turn, whatever the umask.
        QString made;
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            made += u"/"_s + part;
            if (QFileInfo::exists(made)) continue;
            if (!QDir().mkdir(made)) break;
            makeOwnerOnly(made);
        }
    }
    return path;
}

bool isLinkInDataFolder(const QString& path) {
    const QString root = dataFolder();
    QString at = QFileInfo(path).absoluteFilePath();
    while (at.startsWith(root + u"/"_s)) {
        if (QFileInfo(at).isSymLink()) return true;
        at = QFileInfo(at).absolutePath();
    }
    // The data folder itself is the owner's choice (LEDGERDESK_HOME).
    return false;
}

QStringList linksWhereProgramFilesBelong() {
    QStringList out;
    const QDir root(dataFolder());
    for (const QString& name : {u"qvz_connect.ini"_s, u"stockwarden30618.ini"_s, u"user.txt"_s, u"VurED.ini"_s,
                                u"accounts"_s, u"images"_s}) {
        const QString path = root.filePath(name);
        if (QFileInfo(path).isSymLink()) out << path;
    }
    return out;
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
