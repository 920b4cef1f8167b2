#pragma once

#include <QString>
#include <stdexcept>

namespace ld::db {

// The one exception type for unexpected database faults. It carries the
// statement and the driver's message for the log; it never carries bound
// values, so a password bound to a statement cannot leak through it.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {}, const QString& driverMessage = {},
            const QString& code = {});

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    const QString& driverMessage() const { return m_driverMessage; }
    // The server's own error code (SQLSTATE on PostgreSQL), empty when none.
    const QString& code() const { return m_code; }
    // A deadlock or a serialization failure: the server undid the statement
    // only because another transaction stood in the way, so running the whole
    // transaction again may succeed. On SQLite, a statement that waited its
    // connection's busy timeout for another connection's write (isBusy) is
    // the same: nothing of it was done.
    bool isRetryable() const;
    // SQLite's SQLITE_BUSY or SQLITE_LOCKED, with their extended codes, at any
    // statement, BEGIN IMMEDIATE and COMMIT included: another connection held
    // the database file's write lock for longer than this one waits. SQLite's
    // codes are numbers, SQLSTATEs five characters, so neither is taken for
    // the other.
    bool isBusy() const;
    // Raised by a step that found, under a lock it waited for, that the rows
    // it had locked before no longer cover what it changes (another PC
    // changed them meanwhile): nothing of it was done, and running the
    // transaction again reads and locks afresh. Retryable.
    static DbError locksOutdated(const QString& what);
    bool isLocksOutdated() const;

private:
    QString m_message;
    QString m_sql;
    QString m_driverMessage;
    QString m_code;
};

}  // namespace ld::db
