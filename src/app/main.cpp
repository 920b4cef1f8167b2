#include <QApplication>
#include <QLockFile>

#include "app/actions_all.h"
#include "app/kinds_all.h"
#include "database/accountset.h"
#include "kit/db/connection.h"
#include "kit/settings/datafolder.h"
#include "kit/ui/dialogenter.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/startup.h"

// Start-up: at most two copies, then the program's run; a restart (re-login,
// settings that need a fresh start) runs it again in the same process once
// the message loop has ended.
int main(int argc, char* argv[]) {
    ld::db::prepareProcess();
    ld::shell::useChineseEnvironment();
    QApplication app(argc, argv);
    // Enter in every dialog runs its 确定 (see dialogenter.h).
    ld::ui::installDialogEnter(&app);
    QApplication::setApplicationName(ld::database::kApplicationId);
    QApplication::setApplicationVersion(ld::database::kVersion);
    QApplication::setApplicationDisplayName(ld::shell::applicationTitle());
    ld::shell::installQtTranslator();
    // The data folder holds every account set and the database login: close
    // to other users of the PC whatever an earlier version left open.
    ld::settings::secureDataFolder();
    // The kinds are known before any account set is opened: its upgrade
    // brings the clearing items up to the registered kinds.
    ld::app::registerAllKinds();
    const auto slot = ld::shell::acquireCopySlot(ld::settings::dataFolder());
    if (!slot) return 0;  // two copies already run
    int rc = 0;
    do {
        ld::shell::clearRestartRequest();
        rc = ld::shell::runProgram(ld::app::registerAllActions);
    } while (ld::shell::restartRequested());
    return rc;
}
