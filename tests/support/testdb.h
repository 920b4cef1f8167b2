#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "database/accountset.h"
#include "kit/db/connection.h"

namespace ld::test {

// The backend chosen by LEDGERDESK_TEST_DB (sqlite | postgres).
db::Backend testBackend();
// The PostgreSQL server the test command started (socket folder, port, login).
db::ConnectionSettings testServer();
// Where account sets of this test process live (a temporary folder for SQLite).
database::AccountSetServer testAccountSetServer();
// The administrator's password in the template account set.
QString testAdminPassword();

// Statements a new document's save sends before its commit, at the fewest:
// on PostgreSQL one draws the number and writes the header and the lines.
inline int fewestSaveStatements() { return testBackend() == db::Backend::Postgres ? 1 : 2; }

// Lowers the cost of the program's own password hashes for a test process
// (the program's default takes a noticeable part of a second each); run
// before anything is hashed, in every test program alike.
void useTestPasswordCosts();

// Builds the seeded template account set; run once per test run.
void buildTemplate();

// A fresh account set copied from the template, dropped again afterwards.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    db::Connection& conn() { return *m_conn; }
    const db::ConnectionSettings& settings() const { return m_settings; }
    // Another connection to the same account set, as a second PC would have.
    std::unique_ptr<db::Connection> openAnother() const;
    const QString& name() const { return m_name; }

private:
    QString m_name;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Connection> m_conn;
};

// Fixture giving each test its own fresh account set.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(); }
    void TearDown() override { m_db.reset(); }
    db::Connection& conn() { return m_db->conn(); }
    TestDatabase& database() { return *m_db; }
    bool isPostgres() const { return testBackend() == db::Backend::Postgres; }

private:
    std::unique_ptr<TestDatabase> m_db;
};

}  // namespace ld::test
