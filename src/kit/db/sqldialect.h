#pragma once

#include <QString>
#include <QStringList>

namespace ld::db {

enum class Backend { Sqlite, Postgres };

// The few places where SQLite and PostgreSQL speak differently. Everything
// else is written once in portable SQL (LIMIT, COALESCE, ||).
class SqlDialect {
public:
    explicit SqlDialect(Backend b) : m_backend(b) {}
    Backend backend() const { return m_backend; }
    bool isSqlite() const { return m_backend == Backend::Sqlite; }

    // The server's local time to the second, as an expression.
    QString serverTime() const;
    // A SELECT returning serverTime() as one column "thetime".
    QString serverTimeSql() const { return QStringLiteral("SELECT ") + serverTime() + QStringLiteral(" AS thetime"); }
    // Column definition of a growing 64-bit identity primary key, and the
    // part of it after the column's name.
    QString identityColumn(const QString& name) const { return name + QStringLiteral(" ") + identityType(); }
    QString identityType() const;
    QString textType() const { return QStringLiteral("TEXT"); }
    QString floatType() const;
    QString integerType() const { return QStringLiteral("INTEGER"); }
    QString bigintType() const { return QStringLiteral("BIGINT"); }
    QString dateTimeType() const;
    QString blobType() const;
    // Default expression for "the time of insertion".
    QString nowDefault() const;
    // The statement listing a table's columns (one column "name", in table order).
    QString columnListSql() const;
    QString tableListSql() const;
    QString addColumnSql(const QString& table, const QString& column, const QString& type) const;
    // Whether ADD COLUMN takes a column of this shape: SQLite adds neither a
    // key column nor one whose default is an expression (the time of insertion).
    bool addsColumnInPlace(bool identity, bool expressionDefault) const;
    // The statement listing a table's indexes besides its primary key, one
    // row per indexed column in key order: "name", "isunique", "col".
    QString indexListSql() const;
    QString dropColumnSql(const QString& table, const QString& column) const;
    // Day, month and year of a date column as integers.
    QString dayOf(const QString& expr) const;
    QString monthOf(const QString& expr) const;
    QString yearOf(const QString& expr) const;
    // A date column truncated to its day, as text "yyyy-MM-dd".
    QString dateTextOf(const QString& expr) const;
    // Case-insensitive LIKE with "\" as escape: "<expr> ILIKE ? ESCAPE '\'".
    QString likeInsensitive(const QString& expr) const;
    // Turns operator text into a LIKE pattern that matches it literally
    // somewhere inside ("%" and "_" typed by the operator match themselves).
    static QString containsPattern(const QString& text);
    static QString startsWithPattern(const QString& text);
    static QString escapeLike(const QString& text);
    // Quotes an identifier; callers check identifiers built from data first.
    static QString quoteIdentifier(const QString& name);
    // "FOR UPDATE" on PostgreSQL; SQLite locks by its IMMEDIATE transaction.
    QString forUpdate() const;
    // Locks a whole table against every other transaction until this one
    // ends; empty on SQLite, whose IMMEDIATE transaction already excludes writers.
    QString lockTableSql(const QString& table) const;
    QString beginSql() const;

private:
    Backend m_backend;
};

}  // namespace ld::db
