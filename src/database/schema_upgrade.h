#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

#include "database/schema.h"
#include "kit/db/connection.h"

namespace ld::database {

// An account set made before the schema version was recorded counts as this one.
inline constexpr int kFirstSchemaVersion = 1;

// The schema version the account set records.
int storedSchemaVersion(db::Connection& c);

// The version text (`bbh` of sp_xtbb) an account set of `version` records.
// The programs up to version 2 logged in only where the text was kVersion,
// and their sets carry it; a set of a later version carries its number after
// it, so every program of an earlier version turns it away with its own
// version message before it reads or writes anything.
QString versionText(int version);
// Whether this program opens an account set recording `bbh`: its own
// version's text or one of an earlier version, which it brings up to date.
bool isOpenableVersionText(const QString& bbh);

// Brings the tables of an account set up to the description `schema`, inside
// the caller's transaction: creates the tables it lacks with their keys and
// indexes, adds the columns it lacks with their defaults (rows that predate a
// column take the column's `existingRows`), and creates the unique keys and
// indexes it lacks. Tables, columns, rows and indexes the description does
// not know are kept. Returns what it did, one line each.
QStringList upgradeTables(db::Connection& c, const std::vector<Table>& schema);

struct SchemaUpgrade {
    int from = 0;           // the version the account set was at
    int to = kSchemaVersion;
    QStringList changes;    // what the upgrade did
    bool upgraded() const { return from < to; }
    bool newer() const { return from > to; }
};

// How long the upgrade waits for a lock another PC holds on the account set.
inline constexpr std::chrono::milliseconds kUpgradeLockWait{5000};

// Opens an account set's schema. One of an older version is brought up to
// date in one transaction (its tables, the program's own seed rows and the
// recorded version and version text), so several PCs opening it at once
// upgrade it once; one of a newer version is left untouched (`newer()`). Throws DbError when the
// upgrade fails, and the account set stays as it was; while another PC holds
// what it changes it waits at most `kUpgradeLockWait`, then fails so
// (db::isLockWait).
SchemaUpgrade upgradeAccountSet(db::Connection& c);

}  // namespace ld::database
