#include "kit/db/dberror.h"

namespace ld::db {

DbError::DbError(const QString& message, const QString& sql, const QString& driverMessage)
    : std::runtime_error((message + (driverMessage.isEmpty() ? QString() : QStringLiteral(": ") + driverMessage)).toStdString()),
      m_message(message),
      m_sql(sql),
      m_driverMessage(driverMessage) {}

}  // namespace ld::db
