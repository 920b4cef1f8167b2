#include "kit/db/lockwait.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace ld::db {

namespace {

// The limit's settings carry only numbers of the program's own.
void send(Connection& c, const QString& sql) {
    QSqlQuery q(c.raw());
    if (!q.exec(sql)) throw DbError(u"执行语句时出现错误"_s, sql, q.lastError().text(), q.lastError().nativeErrorCode());
}

void setWait(Connection& c, std::chrono::milliseconds limit) {
    const qint64 ms = limit.count();
    if (c.dialect().isSqlite())
        send(c, u"PRAGMA busy_timeout = "_s +
                    QString::number(ms > 0 ? ms : qint64(c.settings().connectTimeoutSeconds) * 1000));
    else
        send(c, ms > 0 ? u"SET lock_timeout = "_s + QString::number(ms) : u"RESET lock_timeout"_s);
}

}  // namespace

bool isLockWait(const DbError& e) {
    // PostgreSQL's lock_not_available.
    return e.isBusy() || e.code() == u"55P03"_s;
}

LockWaitLimit::LockWaitLimit(Connection& conn, std::chrono::milliseconds limit) : m_conn(conn) {
    setWait(m_conn, limit);
}

LockWaitLimit::~LockWaitLimit() {
    try {
        setWait(m_conn, std::chrono::milliseconds{0});
    } catch (const DbError&) {
        // A connection that broke meanwhile fails its next statement anyway.
    }
}

}  // namespace ld::db
