#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace ld::db {

// One statement's text with its values in the order of its placeholders.
// With `rows` it is run once for each of them, as one statement: every run
// binds `values` first and then the row's own values (see
// Connection::execute(const Statement&)).
struct Statement {
    QString sql;
    QVariantList values;
    std::vector<QVariantList> rows = {};
};

// The multi-row INSERT statements insertRows runs (several rows to a
// statement, at most kMaxBoundValues values each), for a caller that sends
// them its own way. `leading` are values every row begins with (a document's
// number on each of its lines), in the first of `columns`.
std::vector<Statement> insertStatements(const QString& table, const QStringList& columns,
                                        const std::vector<QVariantList>& rows, const QVariantList& leading = {});

}  // namespace ld::db
