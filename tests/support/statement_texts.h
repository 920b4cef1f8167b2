#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "kit/db/connection.h"

namespace ld::test {

// What a connection sent while something ran: how many statements, and how
// many texts it has prepared and keeps by then (every text it runs with
// values).
struct Sent {
    int statements, texts;
};

inline Sent sentBy(db::Connection& c, const std::function<void()>& run) {
    const int before = c.statementCount();
    run();
    return {c.statementCount() - before, c.keptStatements()};
}

// Holds an operation to the statements it sends at 3 rows: at 20 and at 200
// rows it sends as many and prepares no text of its own. `sent(rows)` runs
// the operation once with that many rows and says what it sent. The first
// run on a connection may take another way (a number's first draw), so the
// second run of 3 is the one the others are held to.
inline void expectSameTextsAtAnyCount(const std::function<Sent(int)>& sent) {
    sent(3);
    const Sent three = sent(3);
    ASSERT_GT(three.statements, 0);
    for (const int rows : {20, 200}) {
        const Sent more = sent(rows);
        EXPECT_EQ(more.statements, three.statements) << rows << " rows";
        EXPECT_EQ(more.texts, three.texts) << rows << " rows: a statement of a new text";
    }
}

}  // namespace ld::test
