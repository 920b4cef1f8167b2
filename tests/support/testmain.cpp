#include <QApplication>
#include <gtest/gtest.h>

#include "kit/db/connection.h"

int main(int argc, char** argv) {
    ld::db::readLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
