#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "database/schema.h"
#include "kit/db/connection.h"

namespace ld::test {

// An empty database on the test backend (a file for SQLite, a database of
// the test server for PostgreSQL), dropped again afterwards.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    db::Connection& conn() { return *m_conn; }
    std::unique_ptr<db::Connection> openAnother() const { return db::Connection::open(m_settings); }

private:
    QString m_name;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Connection> m_conn;
};

// The schema of the first version that kept documents (purchase receipts and
// the payments their audits write), as its account sets were created.
std::vector<database::Table> firstDocumentsSchema();

// Makes `c` (empty) an account set as that version created it: its tables,
// and its seed rows (a version row without a schema version, the rights
// tree, the data-clearing items naming their tables, the cost-method kinds,
// the administrator and one company).
void createFirstDocumentsSet(db::Connection& c);

// Copies every row of `tables` from one account set to another, only the
// columns the target's table has (ids included), and sets the target's
// identity counters past the copied ids.
void copyRows(db::Connection& from, db::Connection& to, const QStringList& tables);

}  // namespace ld::test
