#pragma once

#include <QHash>
#include <QString>
#include <mutex>

namespace ld::db {

// Values built once per key for the whole process and shared by every
// thread, such as statement texts that depend on a kind's tables and not
// on the document at hand. `build` runs under the lock, the first time a
// key is asked for.
template <typename T>
class BuiltOnce {
public:
    template <typename Build>
    T get(const QString& key, Build&& build) {
        const std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_values.find(key);
        if (it == m_values.end()) it = m_values.insert(key, build());
        return *it;
    }

private:
    std::mutex m_lock;
    QHash<QString, T> m_values;
};

}  // namespace ld::db
