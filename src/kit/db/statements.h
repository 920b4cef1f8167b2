#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace ld::db {

// One statement's text with its values in the order of its placeholders.
struct Statement {
    QString sql;
    QVariantList values;
};

// The multi-row INSERT statements insertRows runs (several rows to a
// statement, at most kMaxBoundValues values each), for a caller that sends
// them its own way. `leading` are values every row begins with (a document's
// number on each of its lines), in the first of `columns`.
std::vector<Statement> insertStatements(const QString& table, const QStringList& columns,
                                        const std::vector<QVariantList>& rows, const QVariantList& leading = {});

}  // namespace ld::db
