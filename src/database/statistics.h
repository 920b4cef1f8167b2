#pragma once

#include <QStringList>

#include "kit/db/connection.h"

namespace ld::database {

// The query planner's statistics of an account set. Without them SQLite
// guesses every table's size and picks full scans where an index would read
// a few rows.

// Gathers statistics for the given tables (every table when the list is
// empty). On SQLite each index is sampled, not read whole, so this stays quick
// on a large account set.
void analyseTables(db::Connection& c, const QStringList& tables = {});

// The same after a write that has already been committed: a failure only
// costs speed, so it is logged and reported as false, never thrown.
bool analyseTablesAfterWrite(db::Connection& c, const QStringList& tables);

// Imports of at least this many rows analyse the tables they filled.
inline constexpr int kLargeImport = 100;

// At login, on SQLite: an account set that never had statistics is analysed
// in full; otherwise each table that has at least doubled (and holds at least
// kGrownRows rows) since its last analysis is analysed again. Growth is read
// from the tables' highest row ids, which costs one index step per table.
// PostgreSQL's own autovacuum keeps its statistics, so nothing is done there.
// Returns the tables analysed.
inline constexpr qint64 kGrownRows = 1000;
QStringList refreshStatistics(db::Connection& c);

}  // namespace ld::database
