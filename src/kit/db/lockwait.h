#pragma once

#include <chrono>

#include "kit/db/connection.h"

namespace ld::db {

// Whether a statement gave up waiting for a lock another connection holds
// (PostgreSQL's lock_timeout, SQLite's busy timeout): nothing of it was done.
bool isLockWait(const DbError& e);

// Limits how long the statements of a connection wait for a lock another
// connection holds (PostgreSQL's lock_timeout, SQLite's busy timeout) for the
// limit's lifetime, and gives the connection its own wait back when it ends.
// Made before the transaction it limits, outside any, so it ends after that
// transaction. Its settings are sent as they are, past the fault hook.
class LockWaitLimit {
public:
    LockWaitLimit(Connection& conn, std::chrono::milliseconds limit);
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit&) = delete;
    LockWaitLimit& operator=(const LockWaitLimit&) = delete;

private:
    Connection& m_conn;
};

}  // namespace ld::db
