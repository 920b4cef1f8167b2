#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/db/dberror.h"
#include "kit/db/sqldialect.h"
#include "kit/db/statements.h"

namespace ld::db {

// Where a connection goes. SQLite takes `file`; PostgreSQL takes host (a
// directory means a Unix socket), port, login, password and database.
struct ConnectionSettings {
    Backend backend = Backend::Sqlite;
    QString file;
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    int connectTimeoutSeconds = 8;
    // SQLite only: create the file when it does not exist (new account sets).
    bool createIfMissing = false;
};

class Connection;

// Call first in main(), before any thread starts. Every timestamp a query
// hands back becomes a local date and time, and with TZ unset the C library
// looks at /etc/localtime again for each conversion (a file status call while
// holding a lock every thread shares). Naming that same zone in TZ has it read
// once; a TZ the user set is left as it is. A change of the machine's time
// zone is then seen at the program's next start.
void readLocalTimeZoneOnce();
// Call first in main(), before any thread starts: the time zone as above, and
// freed memory kept for the next statement. SQLite gives back the buffers of
// a statement's work tables when it ends; the C library would return them to
// the system each time and take them again, zeroed page by page, at the next
// statement: a third of a document save's time on SQLite.
void prepareProcess();

// A statement with bound parameters. Values are always bound, never pasted
// into the text. Dates bound here are stored the same way on both backends,
// and the typed readers read them back the same way.
class Query {
public:
    Query(Connection& conn, const QString& sql);

    Query& bind(const QVariant& value);
    Query& bindAll(const QVariantList& values);
    Query& bind(const QString& name, const QVariant& value);

    // Runs the statement; throws DbError on failure.
    Query& exec();
    bool next();
    int rowsAffected() const;
    int columnCount() const;
    QString columnName(int index) const;
    QSqlRecord record() const;

    // A column read by name is looked up in the result's columns once per
    // statement run; later rows reuse the index, so reading by name costs a
    // hash lookup, not a rebuilt record of every column.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    // The index of a column by name (letter case ignored, as the driver
    // compares), -1 when the result has none.
    int indexOf(const QString& field) const;
    QString text(const QString& field) const;
    double number(const QString& field) const;
    qint64 integer(const QString& field) const;
    QDateTime dateTime(const QString& field) const;
    QDate date(const QString& field) const;
    bool isNull(const QString& field) const;

    const QString& sql() const { return m_sql; }
    QSqlQuery& raw();

private:
    const QSqlQuery& query() const;
    // The result's columns, read from the driver once per run.
    const QSqlRecord& columns() const;

    Connection* m_conn;
    QString m_sql;
    // Either this query's own statement or one lent by the connection's
    // statement cache; a lent one is reset when the last copy of this query goes.
    mutable std::shared_ptr<QSqlQuery> m_query;
    QVariantList m_values;
    QList<QPair<QString, QVariant>> m_named;
    bool m_prepared = false;
    // What a run's result looks like, filled on first use and dropped by the
    // next run: its record and each name asked for with its index.
    mutable std::optional<QSqlRecord> m_record;
    mutable QHash<QString, int> m_indexes;
};

// One open database: an account set, or the catalog of account sets. Owned by
// one thread. Statements go through here so that the fault-injection hook sees
// every one of them.
class Connection {
public:
    // Opens the connection; throws DbError with a clear message when the file
    // is missing, the server cannot be reached or the login is refused.
    static std::unique_ptr<Connection> open(const ConnectionSettings& settings);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend backend() const { return m_dialect.backend(); }
    const SqlDialect& dialect() const { return m_dialect; }
    const ConnectionSettings& settings() const { return m_settings; }
    QSqlDatabase& raw() { return m_db; }

    Query prepare(const QString& sql) { return Query(*this, sql); }
    // Runs one statement with its values and returns it positioned before the first row.
    Query exec(const QString& sql, const QVariantList& values = {});
    // Runs one statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& values = {});
    // Runs `st` and returns the number of rows it changed. A statement with
    // rows runs over them in their order, counted as one statement and seen
    // once by the fault-injection hook. With `batched` the rows go in fixed
    // batches (kRowBatches: as many runs of the largest as fit, then of the
    // next), each batch's text prepared at the statement's first run on the
    // connection and kept, all of them together, so a connection keeps the
    // same texts whatever the number of rows; without it one row goes to each
    // run of `sql`. Outside a transaction it is whole or not at all, in one of
    // its own; inside a caller's transaction a run that fails leaves the runs
    // before it to that transaction, which the caller then rolls back.
    int execute(const Statement& st);
    // Runs `st`, a query over keys given as its `rows`, in batches as
    // execute(const Statement&) runs them, and hands each row of each
    // batch's result to `each`; nothing without rows. Counted as one
    // statement and seen once by the fault-injection hook. The rows of one
    // batch come in the query's order; the batches follow one another.
    void select(const Statement& st, const std::function<void(const Query&)>& each);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    bool exists(const QString& sql, const QVariantList& values = {});
    // Runs an INSERT and returns the identity `id` of the new row.
    qint64 insertId(const QString& insertSql, const QVariantList& values = {});

    // The server's time. Inside a transaction it is read once and kept until
    // the transaction ends: PostgreSQL's clock stands still there anyway, and
    // everything one operation stamps then carries the same time on SQLite too.
    // SQLite's is this machine's clock, read without a statement.
    QDateTime serverTime();
    QStringList tables();
    QStringList columns(const QString& table);
    bool isOpen() const;

    // Transactions nest: the outer one is a real transaction (IMMEDIATE on
    // SQLite, so two writers queue instead of failing late), inner ones are
    // savepoints. Use the RAII Transaction rather than these directly.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Test hook: the Nth statement from now (1 = the next one) fails with a
    // DbError as if the server had refused it. 0 switches it off.
    void failStatement(int n);
    // Test hook: `watch` is given the text of each statement counted from
    // now on; an empty one stops it.
    void watchStatements(std::function<void(const QString&)> watch) { m_watch = std::move(watch); }
    // Called by Query before each statement runs.
    void beforeStatement(const QString& sql);
    int statementCount() const { return m_statements; }

    // How many prepared statements the connection keeps (for tests).
    int keptStatements() const { return int(m_kept.size()); }

private:
    friend class Query;
    Connection(const ConnectionSettings& settings, const QString& name);
    QSqlQuery rawExec(const QString& sql);
    // The prepared statement for `sql`: the one kept from an earlier call when
    // it is free, else a newly prepared one (kept for the next call when it
    // may be). PostgreSQL then prepares each text once per connection instead
    // of preparing and releasing it on every call (three round trips for one).
    std::shared_ptr<QSqlQuery> preparedStatement(const QString& sql);
    // The texts of a batched statement, one for each size of kRowBatches,
    // made at its first run on the connection and kept by its one-row
    // text, so a run builds none of them again.
    const std::vector<QString>& batchTexts(const Statement& st);
    // Its prepared statement for the `size`-th of kRowBatches: kept with
    // the texts, so a run does not look its long text up again.
    std::shared_ptr<QSqlQuery> batchStatement(const Statement& st, size_t size);

    ConnectionSettings m_settings;
    QString m_name;
    QSqlDatabase m_db;
    SqlDialect m_dialect;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_kept;
    struct KeptBatches {
        RowsText shape;  // the texts' parts, told apart from another statement of the same one-row text
        std::vector<QString> texts;
        std::vector<std::shared_ptr<QSqlQuery>> statements;
    };
    QHash<QString, KeptBatches> m_batches;
    QDateTime m_transactionTime;
    int m_depth = 0;
    int m_failAt = 0;
    int m_statements = 0;
    // Inside select(): its batches' runs are the one statement counted.
    bool m_inBatches = false;
    std::function<void(const QString&)> m_watch;
};

// Rolls back on destruction unless committed. Nested transactions become
// savepoints, so a routine may open its own without caring about its caller.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& m_conn;
    bool m_open = true;
};

// Collects WHERE clauses with their values, so the safe way is also the short
// way: every value is bound, in the order its clause was added.
class Where {
public:
    Where& add(const QString& clause, const QVariantList& values = {});
    Where& add(const QString& clause, const QVariant& value) { return add(clause, QVariantList{value}); }
    bool isEmpty() const { return m_clauses.isEmpty(); }
    // " WHERE a AND b", or "" when nothing was added.
    QString sql() const;
    // The clauses joined by AND without the keyword, for appending to an existing WHERE.
    QString andSql() const;
    const QVariantList& values() const { return m_values; }
    void bindTo(Query& q) const { q.bindAll(m_values); }

private:
    QStringList m_clauses;
    QVariantList m_values;
};

// Inserts rows into `table`, several per statement, each value bound. A
// statement carries at most kMaxBoundValues values, within what both SQLite
// (32766 since 3.32) and PostgreSQL (65535) accept. Rows hold their values in
// the order of `columns`.
inline constexpr int kMaxBoundValues = 8000;
// The rows a batched statement carries at one run, largest first, the last 1.
inline constexpr size_t kRowBatches[] = {16, 4, 1};
void insertRows(Connection& conn, const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows);

// Reads a date stored by either backend: QDateTime, QDate or ISO text with a
// space or "T" between date and time.
QDateTime toDateTime(const QVariant& v);

}  // namespace ld::db
