#pragma once

#include <QString>

namespace ld::settings {

// The program's data folder: $LEDGERDESK_HOME, else ~/.local/share/ledgerdesk.
// Everything the program writes beside itself (connection file, settings INI,
// "user.txt", "VurED.ini", picture cache, account-set files) lives here,
// because an installed program's own folder is read-only.
QString dataFolder();
// A file or folder inside the data folder; the folder is created on demand.
QString dataPath(const QString& name);

}  // namespace ld::settings
