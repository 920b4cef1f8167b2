#include "family/operation.h"

#include <atomic>

namespace ld::family {

namespace {

std::atomic<long> g_retried{0};

}  // namespace

void refuseUnlessRetryable(const db::DbError& e, const QString& message) {
    if (e.isRetryable()) throw e;
    throw Refusal{message};
}

long retriedOperations() {
    return g_retried.load(std::memory_order_relaxed);
}

void countRetriedOperation() {
    g_retried.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace ld::family
