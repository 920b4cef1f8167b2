#pragma once

#include "database/stock_routines.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/testdb.h"

namespace ld::test {

// Fixture for forms and operations that work on the business connection: a
// fresh account set serving as it, the database routines registered, the
// administrator logged in and the settings at their defaults.
class BusinessDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        database::registerBuiltinProcedures();
        shell::setBusinessDb(&conn());
        gSpUser = {QStringLiteral("00000"), QStringLiteral("管理员"), {}};
        gSpSz = Tsp_sz{};
    }
    void TearDown() override {
        shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
};

}  // namespace ld::test
