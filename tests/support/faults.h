#pragma once

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

#include "kit/db/connection.h"

namespace ld::test {

// Every row of a statement as text, one line per row, values split by "|":
// what a snapshot compares before and after an operation.
inline QStringList rowsAsText(db::Connection& c, const QString& sql) {
    QStringList out;
    auto q = c.exec(sql);
    const int n = q.record().count();
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < n; ++i) values << q.value(i).toString();
        out << values.join(u'|');
    }
    return out;
}

// One operation of a fault-injection run, with the name its failures report.
template <class Outcome>
struct FaultedOperation {
    const char* name;
    std::function<Outcome()> run;
};

// Runs each operation, in order, with statement 1, 2, 3, ... of it made to
// fail until a run succeeds. Every failed run must give the operator a
// message and leave `snapshot` as it was; the run that succeeds must change it.
template <class Outcome>
void expectEveryStatementAtomic(db::Connection& c, const std::function<QStringList()>& snapshot,
                                const std::vector<FaultedOperation<Outcome>>& ops) {
    for (const auto& op : ops) {
        const QStringList before = snapshot();
        int failures = 0;
        for (int n = 1;; ++n) {
            c.failStatement(n);
            const Outcome o = op.run();
            c.failStatement(0);
            if (o.ok()) break;
            ++failures;
            EXPECT_FALSE(o.message.isEmpty()) << op.name << " statement " << n;
            EXPECT_EQ(snapshot(), before) << op.name << " statement " << n;
            ASSERT_LT(n, 100) << op.name;
        }
        EXPECT_GT(failures, 0) << op.name;
        EXPECT_NE(snapshot(), before) << op.name << " did something in the end";
    }
}

// The failed outcomes of steps that several connections run at once:
// counted, the first one's message kept for the report.
class FailureTally {
public:
    template <class Outcome>
    void operator()(const Outcome& o) {
        if (o.ok()) return;
        const std::lock_guard lock(m_guard);
        if (m_count++ == 0) m_first = o.message;
    }
    int count() const {
        const std::lock_guard lock(m_guard);
        return m_count;
    }
    std::string first() const {
        const std::lock_guard lock(m_guard);
        return m_first.toStdString();
    }

private:
    mutable std::mutex m_guard;
    int m_count = 0;
    QString m_first;
};

}  // namespace ld::test
