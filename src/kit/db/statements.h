#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace ld::db {

// How a statement carries several of its rows at one run: the text for n
// rows is `head`, then `row` n times joined by `glue`, then `tail`; each
// `row` holds the placeholders of one row (the statement's `values`, then
// the row's own).
struct RowsText {
    QString head, row, glue, tail;
    QString text(size_t rows) const;
};

// One statement's text with its values in the order of its placeholders.
// With `rows` it is run over all of them, as one statement: every row binds
// `values` first and then its own values. With `batched` the rows go a
// fixed number to a run (see Connection::execute(const Statement&)), `sql`
// being the text of one row; without it one row goes to each run of `sql`.
struct Statement {
    QString sql;
    QVariantList values;
    std::vector<QVariantList> rows = {};
    RowsText batched = {};
};

// The multi-row INSERT statements insertRows runs (several rows to a
// statement, at most kMaxBoundValues values each), for a caller that sends
// them its own way. `leading` are values every row begins with (a document's
// number on each of its lines), in the first of `columns`.
std::vector<Statement> insertStatements(const QString& table, const QStringList& columns,
                                        const std::vector<QVariantList>& rows, const QVariantList& leading = {});

}  // namespace ld::db
