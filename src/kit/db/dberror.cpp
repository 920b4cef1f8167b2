#include "kit/db/dberror.h"

namespace ld::db {

DbError::DbError(const QString& message, const QString& sql, const QString& driverMessage, const QString& code)
    : std::runtime_error((message + (driverMessage.isEmpty() ? QString() : QStringLiteral(": ") + driverMessage)).toStdString()),
      m_message(message),
      m_sql(sql),
      m_driverMessage(driverMessage),
      m_code(code) {}

namespace {

// Not a server's code: SQLSTATE codes are five digits or capitals. A function,
// so errors made before main() (a test's constants) carry it too.
QString locksOutdatedCode() { return QStringLiteral("locks-outdated"); }

}  // namespace

bool DbError::isRetryable() const {
    return m_code == QStringLiteral("40P01") || m_code == QStringLiteral("40001") || isLocksOutdated() || isBusy();
}

bool DbError::isBusy() const {
    // SQLITE_BUSY, _RECOVERY, _SNAPSHOT, _TIMEOUT; SQLITE_LOCKED, _SHAREDCACHE, _VTAB.
    static const char* const kCodes[] = {"5", "261", "517", "773", "6", "262", "518"};
    for (const char* code : kCodes)
        if (m_code == QLatin1StringView(code)) return true;
    return false;
}

DbError DbError::locksOutdated(const QString& what) {
    return DbError(QStringLiteral("锁定的单据已经被其他电脑改变: ") + what, {}, {}, locksOutdatedCode());
}

bool DbError::isLocksOutdated() const { return m_code == locksOutdatedCode(); }

}  // namespace ld::db
