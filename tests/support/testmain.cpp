#include <QApplication>
#include <gtest/gtest.h>

#include "app/kinds_all.h"
#include "kit/db/connection.h"
#include "kit/ui/dialogenter.h"
#include "shell/shell_ops.h"
#include "support/testdb.h"

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Enter in the dialogs behaves as in the program.
    ld::ui::installDialogEnter(&app);
    ld::app::registerAllKinds();
    ld::test::useTestPasswordCosts();
    // A refused login waits before it answers; tests do not wait for it.
    ld::shell::LoginGate::setPauseForTesting([](qint64, qint64) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
