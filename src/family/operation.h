#pragma once

#include <QString>

#include "kit/db/connection.h"
#include "kit/db/refusal.h"

namespace ld::family {

// Ends an operation with the system's own message for the operator. Thrown
// inside an operation's body; the transaction is rolled back on the way out,
// so nothing the operation wrote stays. Thrown by a form's step outside any
// operation, the guard around the step shows it (ui::guarded).
using Refusal = db::Refusal;

// Turns a database fault into a refusal with the operation's own message,
// except a deadlock or serialization failure, which goes on to the retry
// around the operation.
[[noreturn]] void refuseUnlessRetryable(const db::DbError& e, const QString& message);

// How many operations ran a second time after the server undid the first run
// for a deadlock or a serialization failure, since the program started. Read
// by benchmarks and tests that check locks are taken in a deadlock-free order.
long retriedOperations();
void countRetriedOperation();

// What the operator reads when another PC's work stood in the way of an
// operation twice (a deadlock or a serialization failure the retry met
// again, rows changed under the operation's locks run after run, or an SQLite
// file another copy kept writing run after run): nothing was done, and the
// same step later goes through.
inline const QString kConflictMessage = QStringLiteral("其他电脑正在修改相同的单据,请稍后再试!");

// How many times an operation runs while each run finds the rows it locked
// outdated by another PC's change (db::DbError::isLocksOutdated). Each such
// run ends because another transaction committed, so the runs make progress;
// the bound only keeps an operator from waiting behind a stream of changes.
inline constexpr int kOutdatedRuns = 8;

// How many times an operation runs on an SQLite file while each run waits out
// its connection's busy timeout for another copy's write (db::DbError::isBusy).
// A server's step waits for a lock as long as it is held; one file's waiter
// polls, and may lose the lock to a later writer, so a save among several busy
// copies on a loaded PC can wait more than one busy timeout (8 s). Four runs
// wait half a minute in all before the operator hears of the conflict.
inline constexpr int kBusyRuns = 4;

// Runs one operation, whose body opens its own transaction. A refusal gives
// `Result` with ret 1 and the refusal's message; a database fault gives ret 1
// and `failure`. When the server undid the body for a deadlock or a
// serialization failure the whole body runs once more, at once: the other
// transaction has been let through by then, so waiting first would only add
// to the time the operator waits. A body that found its locks outdated runs
// again up to kOutdatedRuns times in all, one that waited in vain for an
// SQLite file's write lock up to kBusyRuns times; each run reads afresh. It is
// retried only when no caller's transaction is open around it, since only
// then the work so far is gone and nothing holds its locks; the operator sees
// kConflictMessage when the runs are used up or a caller's transaction was
// open.
template <class Result, class Body>
Result runOperation(db::Connection& c, const QString& failure, Body body) {
    const bool outermost = c.transactionDepth() == 0;
    bool retried = false;
    int outdated = 0;
    int busy = 0;
    for (;;) {
        Result r;
        try {
            return body();
        } catch (const Refusal& f) {
            r.message = f.message;
        } catch (const db::DbError& e) {
            if (outermost && e.isLocksOutdated() && ++outdated < kOutdatedRuns) continue;
            if (outermost && e.isBusy() && ++busy < kBusyRuns) continue;
            if (outermost && !e.isLocksOutdated() && !e.isBusy() && e.isRetryable() && !retried) {
                retried = true;
                countRetriedOperation();
                continue;
            }
            r.message = e.isRetryable() ? kConflictMessage : failure;
        }
        r.ret = 1;
        return r;
    }
}

}  // namespace ld::family
