#include "kit/db/connection.h"
#include "kit/db/boundrows.h"
#include "kit/db/statements.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QTimeZone>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace ld::db {

void readLocalTimeZoneOnce() {
#if defined(Q_OS_UNIX)
    static const char* const kZoneFile = "/etc/localtime";
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QString::fromLatin1(kZoneFile)))
        qputenv("TZ", QByteArray(":") + kZoneFile);
#endif
}

void prepareProcess() {
    readLocalTimeZoneOnce();
#if defined(__GLIBC__)
    // Up to this much freed memory stays with the process.
    constexpr int kKeptFreeBytes = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

namespace {

QAtomicInteger<quint64> g_connectionSerial;

// Dates are bound as "yyyy-MM-dd HH:mm:ss" text on both backends: SQLite keeps
// them as that text, PostgreSQL casts it to its timestamp column. This keeps
// the client's time zone out of the picture.
QVariant toBindable(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(u"yyyy-MM-dd HH:mm:ss"_s)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s)
                           : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        // PostgreSQL refuses a NUL in text where SQLite keeps it: a NUL that
        // came with a typed search or an imported cell is dropped here, so
        // both backends store and compare the same text.
        QString s = v.toString();
        return s.contains(QChar(u'\0')) ? QVariant(s.remove(QChar(u'\0'))) : v;
    }
    default:
        return v;
    }
}

// The server names a refused login in its answer ("role ... does not
// exist", "password authentication failed for user ..."): the login name and
// the password are cut out before the text reaches a message or the log.
QString withoutCredentials(QString text, const ConnectionSettings& s) {
    for (const QString& secret : {s.password, s.user})
        if (!secret.isEmpty()) text.replace(secret, u"***"_s);
    return text;
}

// Whether toBindable gives another value than the one it is handed.
bool changedForBinding(const QVariant& v) {
    const int type = v.typeId();
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::Bool ||
           (type == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar(u'\0')));
}

// Whether a value is bound as NULL: no value, or a null text or bytes.
bool boundAsNull(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return static_cast<const QString*>(v.constData())->isNull();
    if (v.typeId() == QMetaType::QByteArray) return static_cast<const QByteArray*>(v.constData())->isNull();
    return false;
}

// Whether two values are bound alike: of one type, both null or neither, and
// equal (a number to the bit: 0 and -0 are stored apart).
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId() || boundAsNull(a) != boundAsNull(b)) return false;
    if (a.typeId() == QMetaType::Double)
        return std::bit_cast<quint64>(*static_cast<const double*>(a.constData())) ==
               std::bit_cast<quint64>(*static_cast<const double*>(b.constData()));
    return a == b;
}

// The program's own words for a failed open; what the driver and the server
// said goes with the error for the log only.
QString describeOpenFailure(const ConnectionSettings& s) {
    if (s.backend == Backend::Sqlite) return u"无法打开数据库文件 "_s + s.file;
    QString where = s.host.isEmpty() ? u"localhost"_s : s.host;
    return u"无法连接数据库服务器 "_s + where + u":"_s + QString::number(s.port) + u" ("_s + s.database + u")"_s;
}

// The time zone the server's clock is read in: this PC's, as SQLite's
// clock is, named as the zone database names it so that the server follows
// its summer time too; a zone without such a name (or one that does not
// give this PC's present offset) as its present offset from UTC.
QString serverTimeZone() {
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray id = QTimeZone::systemTimeZoneId();
    static const QRegularExpression named(u"^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"_s);
    if (named.match(QString::fromLatin1(id)).hasMatch()) {
        const QTimeZone zone(id);
        if (zone.isValid() && zone.offsetFromUtc(now) == now.offsetFromUtc()) return QString::fromLatin1(id);
    }
    const int offset = now.offsetFromUtc();
    if (offset == 0) return u"UTC"_s;
    // A POSIX zone counts hours west of UTC: "<+0800>-08:00" is eight hours east.
    const int minutes = std::abs(offset) / 60;
    const QString hhmm = QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
    const QString name = (offset > 0 ? u"+"_s : u"-"_s) + QString(hhmm).remove(u':');
    return u"<"_s + name + u">"_s + (offset > 0 ? u"-"_s : u"+"_s) + hhmm;
}

// The session's settings, sent with the login itself: the server applies
// them before the session runs anything (the driver's own first statements
// included) and above whatever the server's file, the database or the role
// says (ALTER DATABASE / ALTER ROLE ... SET), in no extra round trip. Each
// is one the program's reading and writing depend on: names resolve in the
// set's own tables with the server's built-ins first (a temporary table
// never hides one); every row is seen, as the program's policies decide;
// numbers and dates travel as text the program reads exactly; text is
// UTF-8 with standard literals; transactions are read committed and
// writable; a refused statement ends no session; and no timeout ends a
// session or a statement (lock waits are limited where the program asks).
// The values are the program's own literals, so nothing here evaluates
// anything a login made.
QString sessionOptions() {
    const QStringList settings = {
        u"search_path=public,pg_temp"_s,
        u"row_security=on"_s,
        u"extra_float_digits=3"_s,
        u"DateStyle=ISO,YMD"_s,
        u"IntervalStyle=postgres"_s,
        u"TimeZone="_s + serverTimeZone(),
        u"client_encoding=UTF8"_s,
        u"standard_conforming_strings=on"_s,
        u"transform_null_equals=off"_s,
        // A space in a value is escaped for the server's option list, and the
        // escape for the connection string that carries it.
        u"default_transaction_isolation=read\\\\ committed"_s,
        u"default_transaction_read_only=off"_s,
        u"default_transaction_deferrable=off"_s,
        u"exit_on_error=off"_s,
        u"statement_timeout=0"_s,
        u"lock_timeout=0"_s,
        u"idle_in_transaction_session_timeout=0"_s,
        u"idle_session_timeout=0"_s,
        u"role=none"_s,
        u"local_preload_libraries="_s,
        u"client_min_messages=warning"_s,
        // The program's statements are short and run often; compiling them
        // just in time costs more than it saves whenever the planner
        // overestimates a statement (a per-goods subquery, for instance).
        u"jit=off"_s,
    };
    QString out;
    for (const QString& setting : settings) out += (out.isEmpty() ? u"-c "_s : u" -c "_s) + setting;
    return out;
}

}  // namespace

namespace {

// The number written by `n` digits at `from`; -1 when one is not a digit.
int digitsAt(QStringView t, qsizetype from, int n) {
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss" read field by
// field, as every stored time is written: the format parser costs several
// microseconds a value, which a list of many rows pays for each of them.
// Nothing when the text has another shape; an impossible date or time gives
// an invalid value, as the format parser does.
std::optional<QDateTime> storedTime(QStringView t) {
    const qsizetype n = t.size();
    if (n != 10 && n != 16 && n != 19) return std::nullopt;
    if (t[4] != u'-' || t[7] != u'-') return std::nullopt;
    const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0) return std::nullopt;
    const QDate day(y, mo, d);
    if (n == 10) return day.startOfDay();
    if (t[10] != u' ' || t[13] != u':' || (n == 19 && t[16] != u':')) return std::nullopt;
    const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), s = n == 19 ? digitsAt(t, 17, 2) : 0;
    if (h < 0 || mi < 0 || s < 0) return std::nullopt;
    const QTime time(h, mi, s);
    if (!day.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(day, time);
}

}  // namespace

QDateTime toDateTime(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    t.replace(u'T', u' ');
    const int dot = t.indexOf(u'.');
    if (dot > 0) t.truncate(dot);
    if (const std::optional<QDateTime> read = storedTime(t)) return *read;
    if (t.size() == 10) return QDate::fromString(t, u"yyyy-MM-dd"_s).startOfDay();
    if (t.size() == 16) return QDateTime::fromString(t, u"yyyy-MM-dd HH:mm"_s);
    return QDateTime::fromString(t.left(19), u"yyyy-MM-dd HH:mm:ss"_s);
}

namespace {

std::shared_ptr<QSqlQuery> newStatement(QSqlDatabase& db) {
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    return q;
}

// A statement may be kept across calls only when its result has the same
// columns for as long as the connection lives: a "*" list would change shape
// when a custom column is added, and PostgreSQL refuses to run a prepared
// statement whose result changed.
bool selectsStar(const QString& sql) {
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1)) {
        qsizetype j = i - 1;
        while (j >= 0 && sql[j].isSpace()) --j;
        if (j < 0) return true;
        if (sql[j] == u',' || sql[j] == u'.') return true;
        if (j >= 5 && sql.mid(j - 5, 6).compare(u"SELECT"_s, Qt::CaseInsensitive) == 0) return true;
        if (j >= 7 && sql.mid(j - 7, 8).compare(u"DISTINCT"_s, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool changesSchema(const QString& sql) {
    const QString head = sql.trimmed().left(6).toUpper();
    return head == u"ALTER "_s || head == u"DROP T"_s || head.startsWith(u"CREATE"_s);
}

}  // namespace

Query::Query(Connection& conn, const QString& sql) : m_conn(&conn), m_sql(sql) {}

QSqlQuery& Query::raw() {
    if (!m_query) m_query = newStatement(m_conn->raw());
    return *m_query;
}

const QSqlQuery& Query::query() const {
    if (!m_query) m_query = newStatement(m_conn->raw());
    return *m_query;
}

Query& Query::bind(const QVariant& value) {
    m_values << toBindable(value);
    return *this;
}

Query& Query::bindAll(const QVariantList& values) {
    // Values bound as they are are taken with their list, shared rather than
    // copied one by one: a multi-row insert binds thousands.
    if (m_values.isEmpty() && std::none_of(values.begin(), values.end(), changedForBinding)) {
        m_values = values;
        return *this;
    }
    for (const QVariant& v : values) bind(v);
    return *this;
}

Query& Query::bind(const QString& name, const QVariant& value) {
    m_named << qMakePair(name, toBindable(value));
    return *this;
}

// Statements without values run directly on PostgreSQL: it cannot prepare
// DDL, and its driver hands out the rows of a statement run directly as they
// arrive. SQLite, in this process, steps through a prepared statement the
// same way; it keeps such a statement too (a schema change aside), so a
// statement run again is not parsed and planned again. The values of one run
// are consumed by it, so a prepared Query can be bound and run again in a loop.
Query& Query::exec() {
    const QVariantList values = std::exchange(m_values, {});
    const auto named = std::exchange(m_named, {});
    m_record.reset();
    m_indexes.clear();
    m_conn->beforeStatement(m_sql);
    bool ok = false;
    const bool direct = !m_conn->dialect().isSqlite() || changesSchema(m_sql);
    if (values.isEmpty() && named.isEmpty() && !m_prepared && direct) {
        ok = raw().exec(m_sql);
    } else {
        if (!m_prepared) {
            m_query = m_conn->preparedStatement(m_sql);
            m_prepared = true;
        }
        for (int i = 0; i < values.size(); ++i) m_query->bindValue(i, values[i]);
        for (const auto& [name, value] : named) m_query->bindValue(name, value);
        ok = m_query->exec();
    }
    if (!ok) {
        const QSqlError e = m_query->lastError();
        throw DbError(u"执行语句时出现错误"_s, m_sql, e.text(), e.nativeErrorCode());
    }
    return *this;
}

bool Query::next() { return raw().next(); }
int Query::rowsAffected() const { return query().numRowsAffected(); }

// The driver builds a new record, every column's field with it, each time
// one is asked for; a result's columns never change until the next run.
const QSqlRecord& Query::columns() const {
    if (!m_record) m_record = query().record();
    return *m_record;
}

int Query::columnCount() const { return columns().count(); }
QString Query::columnName(int index) const { return columns().fieldName(index); }
QSqlRecord Query::record() const { return columns(); }

int Query::indexOf(const QString& field) const {
    const auto it = m_indexes.constFind(field);
    if (it != m_indexes.constEnd()) return it.value();
    const int i = columns().indexOf(field);
    m_indexes.insert(field, i);
    return i;
}

QVariant Query::value(const QString& field) const {
    const int i = indexOf(field);
    if (i < 0) throw DbError(u"查询结果中没有字段 "_s + field, m_sql);
    return query().value(i);
}

QVariant Query::value(int index) const { return query().value(index); }
QString Query::text(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    return v.toString();
}
double Query::number(const QString& field) const { return value(field).toDouble(); }
qint64 Query::integer(const QString& field) const { return value(field).toLongLong(); }
QDateTime Query::dateTime(const QString& field) const { return toDateTime(value(field)); }
QDate Query::date(const QString& field) const { return toDateTime(value(field)).date(); }
bool Query::isNull(const QString& field) const { return value(field).isNull(); }

namespace {

QDateTime localTimeToTheSecond() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

}  // namespace

Connection::Connection(const ConnectionSettings& settings, const QString& name)
    : m_settings(settings), m_name(name), m_dialect(settings.backend) {}

std::unique_ptr<Connection> Connection::open(const ConnectionSettings& s) {
    const QString name = u"ld_"_s + QString::number(++g_connectionSerial);
    std::unique_ptr<Connection> c(new Connection(s, name));
    if (s.backend == Backend::Sqlite) {
        if (s.file.isEmpty()) throw DbError(u"没有指定数据库文件"_s);
        if (!s.createIfMissing && !QFileInfo::exists(s.file)) throw DbError(u"数据库文件不存在: "_s + s.file);
        if (!QFileInfo::exists(s.file)) {
            // A new database file is its owner's alone before SQLite writes
            // anything to it; SQLite gives its journal files the same mode.
            QFile f(s.file);
            if (f.open(QIODevice::WriteOnly)) {
                f.close();
                f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
        }
        c->m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        c->m_db.setDatabaseName(s.file);
        c->m_db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(s.connectTimeoutSeconds * 1000));
    } else {
        c->m_db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        c->m_db.setHostName(s.host);
        c->m_db.setPort(s.port);
        c->m_db.setDatabaseName(s.database);
        c->m_db.setUserName(s.user);
        c->m_db.setPassword(s.password);
        c->m_db.setConnectOptions(u"connect_timeout="_s + QString::number(qMax(1, s.connectTimeoutSeconds)) +
                                  u";options='"_s + sessionOptions() + u"'"_s);
    }
    if (!c->m_db.isValid()) throw DbError(u"数据库驱动不可用"_s);
    if (!c->m_db.open()) {
        const QSqlError e = c->m_db.lastError();
        const QString said = QStringList{e.driverText(), e.databaseText()}.join(u"; "_s);
        throw DbError(describeOpenFailure(s), {}, withoutCredentials(said, s));
    }
    if (s.backend == Backend::Sqlite) {
        c->rawExec(u"PRAGMA journal_mode=WAL"_s);
        c->rawExec(u"PRAGMA synchronous=NORMAL"_s);
        // A statement that changes rows on many pages inside a transaction
        // (a batch of settled documents, say) copies each page into its
        // statement journal, so that it can be undone alone; past 64 KiB
        // SQLite would move that journal to a temporary file, created and
        // deleted at every such statement. Temporary storage in memory keeps
        // it there (with temporary tables and indexes, which this program's
        // statements keep small).
        c->rawExec(u"PRAGMA temp_store=MEMORY"_s);
    }
    return c;
}

Connection::~Connection() {
    m_batches.clear();
    m_kept.clear();
    if (m_db.isOpen()) {
        if (m_depth > 0) {
            QSqlQuery q(m_db);
            q.exec(u"ROLLBACK"_s);
        }
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isOpen() const { return m_db.isOpen(); }

QSqlQuery Connection::rawExec(const QString& sql) {
    QSqlQuery q(m_db);
    if (!q.exec(sql)) throw DbError(u"执行语句时出现错误"_s, sql, q.lastError().text(), q.lastError().nativeErrorCode());
    return q;
}

Query Connection::exec(const QString& sql, const QVariantList& values) {
    Query q(*this, sql);
    q.bindAll(values);
    q.exec();
    return q;
}

std::shared_ptr<QSqlQuery> Connection::preparedStatement(const QString& sql) {
    // A kept statement is lent out wrapped in a handle whose release resets
    // it (finishing its result, which on SQLite also ends the read it holds).
    // While lent, the handle's copy of it makes it busy, so a second query
    // of the same text running at the same time prepares its own.
    const auto lend = [](const std::shared_ptr<QSqlQuery>& kept) {
        return std::shared_ptr<QSqlQuery>(kept.get(), [kept](QSqlQuery* q) { q->finish(); });
    };
    const auto it = m_kept.constFind(sql);
    if (it != m_kept.constEnd() && it.value().use_count() == 1) return lend(it.value());
    auto q = newStatement(m_db);
    if (!q->prepare(sql)) throw DbError(u"准备语句时出现错误"_s, sql, q->lastError().text());
    if (it != m_kept.constEnd() || selectsStar(sql)) return q;
    if (m_kept.size() >= 512) m_kept.clear();
    m_kept.insert(sql, q);
    return lend(q);
}

int Connection::execute(const QString& sql, const QVariantList& values) {
    return exec(sql, values).rowsAffected();
}

int Connection::execute(const Statement& st) {
    if (st.rows.empty()) return execute(st.sql, st.values);
    beforeStatement(st.sql);
    // Several runs outside any transaction stand in one of their own, so
    // that a refused row takes back the rows before it. Inside a caller's
    // transaction the runs are that transaction's: every operation rolls
    // its transaction back when a statement fails. A savepoint around them
    // would make SQLite copy each page they touch into a statement journal,
    // which spills to a temporary file past 64 KiB: at every payment whose
    // settled documents lie on scattered pages.
    std::optional<Transaction> own;
    if (st.rows.size() > 1 && m_depth == 0) own.emplace(*this);
    // Each batch size's statement: its rows to a run and the statement.
    std::vector<std::pair<size_t, std::shared_ptr<QSqlQuery>>> batches;
    if (st.batched.row.isEmpty()) {
        batches.push_back({1, preparedStatement(st.sql)});
    } else {
        // Every size's text prepared now, used or not: a connection keeps
        // the same set of texts whatever number of rows came first.
        for (size_t i = 0; i < std::size(kRowBatches); ++i)
            batches.push_back({kRowBatches[i], batchStatement(st, i)});
    }
    int changed = 0;
    size_t at = 0;
    for (const auto& [rows, query] : batches) {
        QSqlQuery& q = *query;
        for (; st.rows.size() - at >= rows; at += rows) {
            // The driver keeps what was bound until it is bound again, and
            // binding is much of a run's cost: a value the same as the one
            // the statement holds at its place from its run before (the
            // document's number, date and units on each of its lines, say)
            // stays as it is.
            const qsizetype held = q.boundValues().size();
            int place = 0;
            const auto bind = [&](const QVariant& given) {
                const QVariant v = changedForBinding(given) ? toBindable(given) : given;
                if (place >= held || !sameValue(q.boundValue(place), v)) q.bindValue(place, v);
                ++place;
            };
            for (size_t r = at; r < at + rows; ++r) {
                for (const QVariant& v : st.values) bind(v);
                for (const QVariant& v : st.rows[r]) bind(v);
            }
            if (!q.exec()) {
                const QSqlError e = q.lastError();
                throw DbError(u"执行语句时出现错误"_s, st.sql, e.text(), e.nativeErrorCode());
            }
            changed += q.numRowsAffected();
        }
    }
    if (own) own->commit();
    return changed;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values) {
    Query q = exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

bool Connection::exists(const QString& sql, const QVariantList& values) {
    return exec(sql, values).next();
}

qint64 Connection::insertId(const QString& insertSql, const QVariantList& values) {
    Query q = exec(insertSql + u" RETURNING id"_s, values);
    if (!q.next()) throw DbError(u"插入记录时没有返回编号"_s, insertSql);
    return q.value(0).toLongLong();
}

QDateTime Connection::serverTime() {
    if (m_depth > 0 && m_transactionTime.isValid()) return m_transactionTime;
    // SQLite runs inside this process: its clock is this machine's local
    // time, which is read here without a statement, to the second as the
    // database keeps it.
    const QDateTime now = m_dialect.isSqlite() ? localTimeToTheSecond()
                                               : toDateTime(scalar(m_dialect.serverTimeSql()));
    if (m_depth > 0) m_transactionTime = now;
    return now;
}

QStringList Connection::tables() {
    QStringList out;
    Query q = exec(m_dialect.tableListSql());
    while (q.next()) out << q.value(0).toString();
    return out;
}

QStringList Connection::columns(const QString& table) {
    QStringList out;
    Query q = exec(m_dialect.columnListSql(), {table});
    while (q.next()) out << q.value(0).toString();
    return out;
}

void Connection::begin() {
    if (m_depth == 0) {
        m_transactionTime = {};
        if (m_dialect.isSqlite()) {
            rawExec(m_dialect.beginSql());
        } else {
            // The server's time of the transaction comes back with BEGIN, in
            // the same round trip: nearly every transaction asks for it. The
            // driver keeps the first result of the two, so the time is asked
            // first; the BEGIN after it takes it into the transaction it opens.
            QSqlQuery q = rawExec(m_dialect.serverTimeSql() + u"; "_s + m_dialect.beginSql());
            if (q.next()) m_transactionTime = toDateTime(q.value(0));
        }
    } else {
        rawExec(u"SAVEPOINT ld_sp"_s + QString::number(m_depth));
    }
    ++m_depth;
}

void Connection::commit() {
    if (m_depth <= 0) throw DbError(u"没有打开的事务"_s);
    if (m_depth == 1) {
        rawExec(u"COMMIT"_s);
    } else {
        rawExec(u"RELEASE SAVEPOINT ld_sp"_s + QString::number(m_depth - 1));
    }
    --m_depth;
}

void Connection::rollback() {
    if (m_depth <= 0) return;
    --m_depth;
    if (m_depth == 0) {
        rawExec(u"ROLLBACK"_s);
    } else {
        const QString sp = u"ld_sp"_s + QString::number(m_depth);
        rawExec(u"ROLLBACK TO SAVEPOINT "_s + sp);
        rawExec(u"RELEASE SAVEPOINT "_s + sp);
    }
}

void Connection::failStatement(int n) { m_failAt = n > 0 ? m_statements + n : 0; }

void Connection::beforeStatement(const QString& sql) {
    if (m_inBatches) return;
    if (m_watch) m_watch(sql);
    // Statements kept from before a change of the tables may describe them wrongly.
    if (changesSchema(sql)) {
        m_kept.clear();
        m_batches.clear();
    }
    ++m_statements;
    if (m_failAt != 0 && m_statements == m_failAt) {
        m_failAt = 0;
        throw DbError(u"执行语句时出现错误"_s, sql, u"injected fault"_s);
    }
}

Transaction::Transaction(Connection& conn) : m_conn(conn) { m_conn.begin(); }

Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_conn.rollback();
    } catch (const DbError&) {
        // A connection that broke mid-transaction has already lost the work.
    }
}

void Transaction::commit() {
    if (!m_open) throw DbError(u"事务已经结束"_s);
    m_conn.commit();
    m_open = false;
}

void Transaction::rollback() {
    if (!m_open) return;
    m_open = false;
    m_conn.rollback();
}

Where& Where::add(const QString& clause, const QVariantList& values) {
    m_clauses << u"("_s + clause + u")"_s;
    m_values << values;
    return *this;
}

std::vector<Statement> insertStatements(const QString& table, const QStringList& columns,
                                        const std::vector<QVariantList>& rows, const QVariantList& leading) {
    std::vector<Statement> out;
    if (rows.empty() || columns.isEmpty()) return out;
    const size_t perStatement = std::max<size_t>(1, size_t(kMaxBoundValues) / size_t(columns.size()));
    QString row = u"("_s;
    for (qsizetype i = 0; i < columns.size(); ++i) row += i == 0 ? u"?"_s : u", ?"_s;
    row += u")"_s;
    const QString head = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES "_s;
    for (size_t from = 0; from < rows.size(); from += perStatement) {
        const size_t to = std::min(rows.size(), from + perStatement);
        Statement st;
        st.sql = head;
        st.sql.reserve(head.size() + qsizetype(to - from) * (row.size() + 2));
        st.values.reserve(qsizetype(to - from) * columns.size());
        for (size_t i = from; i < to; ++i) {
            if (i > from) st.sql += u", "_s;
            st.sql += row;
            st.values << leading << rows[i];
        }
        out.push_back(std::move(st));
    }
    return out;
}

namespace {

void appendJsonText(QString& out, const QString& text) {
    out += u'"';
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += ch;
        } else if (u < 0x20) {
            out += u"\\u00"_s + QString::number(u, 16).rightJustified(2, u'0');
        } else {
            out += ch;
        }
    }
    out += u'"';
}

// One row of values of `count` placeholders: "(?, ?, …)".
QString placeholders(qsizetype count) {
    QString out = u"(?"_s;
    for (qsizetype i = 1; i < count; ++i) out += u", ?"_s;
    return out + u")"_s;
}

// A value as it would be bound on its own. SQLite keeps a number bound as
// real as real, so a whole one is written with its point.
void appendJsonValue(QString& out, const QVariant& given, Backend backend) {
    const QVariant v = toBindable(given);
    if (boundAsNull(v)) {
        out += u"null"_s;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out += v.toString();
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            out += u"null"_s;
            return;
        }
        const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        out += text;
        if (backend == Backend::Sqlite && !text.contains(u'.') && !text.contains(u'e')) out += u".0"_s;
        return;
    }
    default:
        appendJsonText(out, v.toString());
    }
}

}  // namespace

BoundRows::BoundRows(Backend backend, QString table) : m_backend(backend), m_table(std::move(table)) {}

QString BoundRows::from() const {
    if (m_backend == Backend::Postgres)
        return u"json_populate_recordset(CAST(NULL AS "_s + m_table + u"), CAST(? AS json)) WITH ORDINALITY AS r"_s;
    return u"json_each(?) AS r"_s;
}

QString BoundRows::column(const QString& name) const {
    if (m_backend == Backend::Postgres) return u"r."_s + name;
    return u"json_extract(r.value, '$."_s + name + u"')"_s;
}

QString BoundRows::order() const { return m_backend == Backend::Postgres ? u"r.ordinality"_s : u"r.key"_s; }

QVariant BoundRows::value(const QStringList& columns, const std::vector<QVariantList>& rows,
                          const QVariantList& leading) const {
    QStringList keys;
    for (const QString& column : columns) {
        QString key;
        appendJsonText(key, column);
        keys << key + u':';
    }
    QString out = u"["_s;
    out.reserve(qsizetype(rows.size()) * columns.size() * 16 + 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        out += i == 0 ? u"{"_s : u",{"_s;
        qsizetype at = 0;
        const auto add = [&](const QVariant& v) {
            if (at >= keys.size()) return;
            if (at > 0) out += u',';
            out += keys[at++];
            appendJsonValue(out, v, m_backend);
        };
        for (const QVariant& v : leading) add(v);
        for (const QVariant& v : rows[i]) add(v);
        out += u'}';
    }
    out += u']';
    return out;
}

size_t rowsPerStatement(qsizetype columns) {
    return std::max<size_t>(1, size_t(kMaxBoundValues) / size_t(std::max<qsizetype>(1, columns)));
}

std::vector<Statement> rowStatements(Backend backend, const QString& table, const QStringList& columns,
                                     const std::vector<QVariantList>& rows, const QVariantList& leading,
                                     const QString& tail) {
    std::vector<Statement> out;
    if (rows.empty() || columns.isEmpty()) return out;
    if (backend == Backend::Sqlite) {
        // SQLite runs in this process: multi-row inserts of a few fixed
        // sizes, each prepared once and kept, cost less than reading the
        // rows back out of one value, and than one run per row (each run
        // opens the table's and every index's cursors again).
        const RowsText text{u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES "_s,
                            placeholders(columns.size()), u", "_s, tail};
        out.push_back({text.text(1), leading, rows, text});
        // Each run binds every column: missing values are nulls and extra ones are left out.
        const qsizetype width = columns.size() - leading.size();
        for (QVariantList& row : out.front().rows) {
            if (row.size() > width) row.resize(width);
            while (row.size() < width) row << QVariant();
        }
        return out;
    }
    const BoundRows bound(backend, table);
    QStringList read;
    for (const QString& column : columns) read << bound.column(column);
    // SQLite would read an ON CONFLICT after the select as a join's.
    const QString where = backend == Backend::Sqlite && !tail.isEmpty() ? u" WHERE true"_s : QString();
    const QString sql = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") SELECT "_s +
                        read.join(u", "_s) + u" FROM "_s + bound.from() + where + u" ORDER BY "_s + bound.order() + tail;
    const size_t perStatement = rowsPerStatement(columns.size());
    for (size_t from = 0; from < rows.size(); from += perStatement) {
        const size_t to = std::min(rows.size(), from + perStatement);
        const std::vector<QVariantList> part(rows.begin() + qsizetype(from), rows.begin() + qsizetype(to));
        out.push_back({sql, {bound.value(columns, part, leading)}});
    }
    return out;
}

namespace {

// Each of `columns` as "<prefix><column> = <its value>", joined by `glue`: a
// placeholder, or with `bound` the column of the bound rows.
QString matched(const QStringList& columns, const QString& glue, const BoundRows* bound = nullptr,
                const QString& prefix = {}) {
    QStringList out;
    for (const QString& column : columns) out << prefix + column + u" = "_s + (bound ? bound->column(column) : u"?"_s);
    return out.join(glue);
}

// On SQLite `sqlite`, for one row, and `batched`, for several, run over
// the rows in fixed batches; on PostgreSQL `postgres` (reading the bound
// rows as `r`) with the rows of `columns` bound as one value, as many to a
// statement as rowStatements puts in one.
std::vector<Statement> keyedStatements(Backend backend, const QString& table, const QStringList& columns,
                                       const std::vector<QVariantList>& rows, const QString& sqlite,
                                       const RowsText& batched,
                                       const std::function<QString(const BoundRows&)>& postgres) {
    std::vector<Statement> out;
    if (rows.empty()) return out;
    if (backend == Backend::Sqlite) {
        out.push_back({sqlite, {}, rows, batched});
        return out;
    }
    const BoundRows bound(backend, table);
    const QString sql = postgres(bound);
    const size_t perStatement = rowsPerStatement(columns.size());
    for (size_t from = 0; from < rows.size(); from += perStatement) {
        const size_t to = std::min(rows.size(), from + perStatement);
        const std::vector<QVariantList> part(rows.begin() + qsizetype(from), rows.begin() + qsizetype(to));
        out.push_back({sql, {bound.value(columns, part)}});
    }
    return out;
}

}  // namespace

std::vector<Statement> updateStatements(Backend backend, const QString& table, const QStringList& columns,
                                        const QStringList& keys, const std::vector<QVariantList>& rows) {
    // Several rows on SQLite: each row of a list of values (its columns
    // column1, column2, …) meets its table row by the keys.
    QStringList set, where;
    for (qsizetype i = 0; i < columns.size(); ++i) set << columns[i] + u" = v.column"_s + QString::number(i + 1);
    for (qsizetype i = 0; i < keys.size(); ++i)
        where << table + u"."_s + keys[i] + u" = v.column"_s + QString::number(columns.size() + i + 1);
    const RowsText batched{u"UPDATE "_s + table + u" SET "_s + set.join(u", "_s) + u" FROM (VALUES "_s,
                           placeholders(columns.size() + keys.size()), u", "_s,
                           u") AS v WHERE "_s + where.join(u" AND "_s)};
    return keyedStatements(backend, table, columns + keys, rows,
                           u"UPDATE "_s + table + u" SET "_s + matched(columns, u", "_s) + u" WHERE "_s +
                               matched(keys, u" AND "_s),
                           batched,
                           [&](const BoundRows& r) {
                               return u"UPDATE "_s + table + u" SET "_s + matched(columns, u", "_s, &r) + u" FROM "_s +
                                      r.from() + u" WHERE "_s + matched(keys, u" AND "_s, &r, table + u"."_s);
                           });
}

std::vector<Statement> deleteStatements(Backend backend, const QString& table, const QStringList& keys,
                                        const std::vector<QVariantList>& rows) {
    // Several rows on SQLite: one condition per row, each met through the
    // table's key.
    const RowsText batched{u"DELETE FROM "_s + table + u" WHERE "_s, u"("_s + matched(keys, u" AND "_s) + u")"_s,
                           u" OR "_s, {}};
    return keyedStatements(backend, table, keys, rows,
                           u"DELETE FROM "_s + table + u" WHERE "_s + matched(keys, u" AND "_s), batched,
                           [&](const BoundRows& r) {
                               return u"DELETE FROM "_s + table + u" USING "_s + r.from() + u" WHERE "_s +
                                      matched(keys, u" AND "_s, &r, table + u"."_s);
                           });
}

std::vector<Statement> lineChangeStatements(Backend backend, const QString& table, const QStringList& columns,
                                            const QString& owner, const QVariant& document,
                                            const std::vector<qint64>& removed, std::vector<QVariantList> changed,
                                            const std::vector<QVariantList>& added) {
    const QStringList keys{u"id"_s, owner};
    std::vector<QVariantList> gone;
    gone.reserve(removed.size());
    for (const qint64 id : removed) gone.push_back({id, document});
    for (QVariantList& row : changed) row << document;
    std::vector<Statement> out = deleteStatements(backend, table, keys, gone);
    for (Statement& st : updateStatements(backend, table, columns, keys, changed)) out.push_back(std::move(st));
    for (Statement& st : rowStatements(backend, table, QStringList{owner} + columns, added, {document}))
        out.push_back(std::move(st));
    return out;
}

void insertRows(Connection& conn, const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows) {
    for (const Statement& st : insertStatements(table, columns, rows)) conn.execute(st.sql, st.values);
}

QString Where::sql() const { return m_clauses.isEmpty() ? QString() : u" WHERE "_s + andSql(); }
QString Where::andSql() const { return m_clauses.join(u" AND "_s); }

}  // namespace ld::db
