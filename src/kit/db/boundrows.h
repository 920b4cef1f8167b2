#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "kit/db/sqldialect.h"
#include "kit/db/statements.h"

namespace ld::db {

// Rows bound as one value, so that a statement's text does not depend on how
// many rows it carries and each is planned once per connection however many
// lines a document holds: a JSON array of objects keyed by column name, each
// value as it would be bound on its own (dates as their text), read back as
// the FROM item `r`. On PostgreSQL the rows take the row type of `table`, so
// every value takes its column's type.
class BoundRows {
public:
    BoundRows(Backend backend, QString table);
    // The FROM item, with the one placeholder for value().
    QString from() const;
    // The expression reading column `name` of a row of `r`.
    QString column(const QString& name) const;
    // The expression giving the rows' order.
    QString order() const;
    // The value to bind: `leading` then each row's values, in the order of `columns`.
    QVariant value(const QStringList& columns, const std::vector<QVariantList>& rows,
                   const QVariantList& leading = {}) const;

private:
    Backend m_backend;
    QString m_table;
};

// How many rows of `columns` values one statement carries: as many as
// kMaxBoundValues values would hold, however the rows travel.
size_t rowsPerStatement(qsizetype columns);

// The statements that insert `rows` into `table`, each of the same text
// whatever the number of rows (none for no rows): on PostgreSQL as bound
// rows, rowsPerStatement rows to each; on SQLite one statement that inserts
// one row, run over all of them (Statement::rows). `leading` as for
// insertStatements; `tail` follows the rows (an ON CONFLICT clause).
std::vector<Statement> rowStatements(Backend backend, const QString& table, const QStringList& columns,
                                     const std::vector<QVariantList>& rows, const QVariantList& leading = {},
                                     const QString& tail = {});

// The statements that change the rows of `table` that `rows` name, each of
// the same text whatever the number of rows (none for no rows): each row
// holds its values of `columns` and then those of `keys`, which name one row
// of the table. On PostgreSQL the rows are bound as one value, on SQLite one
// row is changed per run.
std::vector<Statement> updateStatements(Backend backend, const QString& table, const QStringList& columns,
                                        const QStringList& keys, const std::vector<QVariantList>& rows);
// The same for deleting the rows `rows` name, each holding its values of `keys`.
std::vector<Statement> deleteStatements(Backend backend, const QString& table, const QStringList& keys,
                                        const std::vector<QVariantList>& rows);

// The statements that bring the lines of one document in `table` to what
// they are now, each kind of change by statements of one text whatever the
// number of lines: the lines whose ids `removed` names deleted, `changed`
// rows (the values of `columns`, then the line's id) updated, `added` rows
// (the values of `columns`) inserted. Every line is the document's: column
// `owner` holds `document`.
std::vector<Statement> lineChangeStatements(Backend backend, const QString& table, const QStringList& columns,
                                            const QString& owner, const QVariant& document,
                                            const std::vector<qint64>& removed, std::vector<QVariantList> changed,
                                            const std::vector<QVariantList>& added);

}  // namespace ld::db
