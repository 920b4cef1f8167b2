#include "kit/settings/datafolder.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ld::settings {

QString dataFolder() {
    QString path = qEnvironmentVariable("LEDGERDESK_HOME");
    if (path.isEmpty()) path = QDir::homePath() + u"/.local/share/ledgerdesk"_s;
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

QString dataPath(const QString& name) { return dataFolder() + u"/"_s + name; }

}  // namespace ld::settings
