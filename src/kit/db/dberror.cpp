#include "kit/db/dberror.h"

namespace ld::db {

DbError::DbError(const QString& message, const QString& sql, const QString& driverMessage, const QString& code)
    : std::runtime_error((message + (driverMessage.isEmpty() ? QString() : QStringLiteral(": ") + driverMessage)).toStdString()),
      m_message(message),
      m_sql(sql),
      m_driverMessage(driverMessage),
      m_code(code) {}

bool DbError::isRetryable() const {
    return m_code == QStringLiteral("40P01") || m_code == QStringLiteral("40001");
}

}  // namespace ld::db
