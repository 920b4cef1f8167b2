#pragma once

#include <QString>
#include <QStringList>

namespace ld::settings {

// The program's data folder: $LEDGERDESK_HOME, else ~/.local/share/ledgerdesk.
// Everything the program writes beside itself (connection file, settings INI,
// "user.txt", "VurED.ini", picture cache, account-set files) lives here,
// because an installed program's own folder is read-only. The folder is
// created for its owner alone (0700), and so is each of its missing parents:
// it holds every account set.
QString dataFolder();
// A file or folder inside the data folder; the folder is created on demand.
QString dataPath(const QString& name);

// True when `path`, or a folder between the data folder and it, is a
// symbolic link: someone else may have planted it there to have the program
// write to its target or open a folder to others. The program's writers
// refuse such a path (and log it, naming it).
bool isLinkInDataFolder(const QString& path);
// The program's own files and folders of the data folder that are links
// (their paths), for the start to name them to the operator.
QStringList linksWhereProgramFilesBelong();

// Gives a file the owner's read and write permission and nobody else's
// (0600), a folder the owner's alone (0700). False when the change failed.
bool makeOwnerOnly(const QString& path);
// Tightens the data folder and everything below it to owner-only at start,
// so files an earlier version left readable by other users of the PC are
// closed too. Symbolic links are left alone and not followed.
void secureDataFolder();

}  // namespace ld::settings
