#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/operation.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const QString kFailure = u"保存数据时出现错误!"_s;
const ld::db::DbError kDeadlock(u"执行语句时出现错误"_s, u"UPDATE t"_s, u"deadlock detected"_s, u"40P01"_s);
const ld::db::DbError kSerialization(u"执行语句时出现错误"_s, u"UPDATE t"_s, u"could not serialize"_s, u"40001"_s);
const ld::db::DbError kOutdated = ld::db::DbError::locksOutdated(u"sp_fkdb YF1"_s);
// SQLite's answer when another connection held the file's write lock past the busy timeout.
const ld::db::DbError kBusy(u"执行语句时出现错误"_s, u"BEGIN IMMEDIATE"_s, u"database is locked"_s, u"5"_s);
const ld::db::DbError kBroken(u"执行语句时出现错误"_s, u"UPDATE t"_s, u"server closed the connection"_s, u"08006"_s);

// What each run of an operation's body throws; nothing once the list is used up.
enum class Throw { Nothing, Refusal, Deadlock, Serialization, Broken, DeadlockAsRefusal, Outdated, Busy, BusyAsRefusal };

struct RetryCase {
    const char* name;
    std::vector<Throw> runs;
    bool insideCallersTransaction;
    int expectedRuns;
    int expectedRet;
    const char* expectedMessage;
    int expectedRetries;
};

class Retry : public ld::test::DbTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retry, RunsTheBodyAgainOnlyAfterADeadlockOrSerializationFailure) {
    const RetryCase& c = GetParam();
    std::optional<ld::db::Transaction> caller;
    if (c.insideCallersTransaction) caller.emplace(conn());
    const long retriedBefore = retriedOperations();
    int runs = 0;
    const Outcome o = runOperation<Outcome>(conn(), kFailure, [&]() -> Outcome {
        const Throw what = size_t(runs) < c.runs.size() ? c.runs[size_t(runs)] : Throw::Nothing;
        ++runs;
        switch (what) {
        case Throw::Nothing: return {};
        case Throw::Refusal: throw Refusal{u"此单据已经审核了,不能修改!"_s};
        case Throw::Deadlock: throw kDeadlock;
        case Throw::Serialization: throw kSerialization;
        case Throw::Broken: throw kBroken;
        case Throw::DeadlockAsRefusal: refuseUnlessRetryable(kDeadlock, u"保存明细时出现错误!"_s);
        case Throw::Outdated: throw kOutdated;
        case Throw::Busy: throw kBusy;
        case Throw::BusyAsRefusal: refuseUnlessRetryable(kBusy, u"作废数据时出现错误,可能是数据库连接中断引起的!"_s);
        }
        return {};
    });
    EXPECT_EQ(runs, c.expectedRuns);
    EXPECT_EQ(o.ret, c.expectedRet);
    EXPECT_EQ(o.message, QString::fromUtf8(c.expectedMessage));
    EXPECT_EQ(retriedOperations() - retriedBefore, c.expectedRetries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Retry,
    ::testing::Values(
        RetryCase{"succeeds_first_time", {}, false, 1, 0, "", 0},
        RetryCase{"refusal_is_the_operators_message", {Throw::Refusal}, false, 1, 1, "此单据已经审核了,不能修改!", 0},
        RetryCase{"deadlock_runs_once_more", {Throw::Deadlock}, false, 2, 0, "", 1},
        RetryCase{"serialization_failure_runs_once_more", {Throw::Serialization}, false, 2, 0, "", 1},
        RetryCase{"a_wrapped_deadlock_still_runs_once_more", {Throw::DeadlockAsRefusal}, false, 2, 0, "", 1},
        RetryCase{"second_deadlock_is_a_conflict_with_another_pc", {Throw::Deadlock, Throw::Deadlock}, false, 2, 1,
                  "其他电脑正在修改相同的单据,请稍后再试!", 1},
        RetryCase{"outdated_locks_run_again_uncounted", {Throw::Outdated, Throw::Outdated}, false, 3, 0, "", 0},
        RetryCase{"a_deadlock_after_outdated_locks_still_runs_once_more", {Throw::Outdated, Throw::Deadlock}, false, 3,
                  0, "", 1},
        RetryCase{"outdated_locks_run_after_run_are_a_conflict",
                  std::vector<Throw>(size_t(kOutdatedRuns), Throw::Outdated), false, kOutdatedRuns, 1,
                  "其他电脑正在修改相同的单据,请稍后再试!", 0},
        RetryCase{"a_busy_file_runs_again_uncounted", {Throw::Busy, Throw::BusyAsRefusal}, false, 3, 0, "", 0},
        RetryCase{"a_file_busy_run_after_run_is_a_conflict", std::vector<Throw>(size_t(kBusyRuns), Throw::Busy),
                  false, kBusyRuns, 1, "其他电脑正在修改相同的单据,请稍后再试!", 0},
        RetryCase{"a_deadlock_after_a_busy_file_still_runs_once_more", {Throw::Busy, Throw::Deadlock}, false, 3, 0,
                  "", 1},
        RetryCase{"a_busy_file_inside_a_callers_transaction_is_a_conflict", {Throw::Busy}, true, 1, 1,
                  "其他电脑正在修改相同的单据,请稍后再试!", 0},
        RetryCase{"refusal_on_the_second_run", {Throw::Deadlock, Throw::Refusal}, false, 2, 1,
                  "此单据已经审核了,不能修改!", 1},
        RetryCase{"other_faults_are_not_retried", {Throw::Broken}, false, 1, 1, "保存数据时出现错误!", 0},
        RetryCase{"not_retried_inside_a_callers_transaction", {Throw::Deadlock}, true, 1, 1,
                  "其他电脑正在修改相同的单据,请稍后再试!", 0},
        RetryCase{"outdated_locks_not_run_again_inside_a_callers_transaction", {Throw::Outdated}, true, 1, 1,
                  "其他电脑正在修改相同的单据,请稍后再试!", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RefuseUnlessRetryable, GivesTheOperationsMessageForOtherFaults) {
    try {
        refuseUnlessRetryable(kBroken, u"保存明细时出现错误!"_s);
        FAIL() << "nothing thrown";
    } catch (const Refusal& r) {
        EXPECT_EQ(r.message, u"保存明细时出现错误!"_s);
    }
    try {
        refuseUnlessRetryable(kSerialization, u"保存明细时出现错误!"_s);
        FAIL() << "nothing thrown";
    } catch (const ld::db::DbError& e) {
        EXPECT_EQ(e.code(), u"40001"_s);
    }
}

}  // namespace
