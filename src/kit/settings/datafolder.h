#pragma once

#include <QString>

namespace ld::settings {

// The program's data folder: $LEDGERDESK_HOME, else ~/.local/share/ledgerdesk.
// Everything the program writes beside itself (connection file, settings INI,
// "user.txt", "VurED.ini", picture cache, account-set files) lives here,
// because an installed program's own folder is read-only. The folder is
// created for its owner alone (0700): it holds every account set and the
// database login.
QString dataFolder();
// A file or folder inside the data folder; the folder is created on demand.
QString dataPath(const QString& name);

// Gives a file the owner's read and write permission and nobody else's
// (0600), a folder the owner's alone (0700). False when the change failed.
bool makeOwnerOnly(const QString& path);
// Tightens the data folder and everything below it to owner-only at start,
// so files an earlier version left readable by other users of the PC are
// closed too. Symbolic links are left alone and not followed.
void secureDataFolder();

}  // namespace ld::settings
