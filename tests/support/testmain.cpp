#include <QApplication>
#include <gtest/gtest.h>

#include "app/kinds_all.h"
#include "kit/db/connection.h"

int main(int argc, char** argv) {
    ld::db::readLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ld::app::registerAllKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
