#pragma once

#include <QString>
#include <stdexcept>

namespace ld::db {

// The one exception type for unexpected database faults. It carries the
// statement and the driver's message for the log; it never carries bound
// values, so a password bound to a statement cannot leak through it.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {}, const QString& driverMessage = {});

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    const QString& driverMessage() const { return m_driverMessage; }

private:
    QString m_message;
    QString m_sql;
    QString m_driverMessage;
};

}  // namespace ld::db
