#include "database/statistics.h"

#include <QHash>
#include <QtDebug>
#include <algorithm>

#include "database/procedures.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// Rows sampled per index on SQLite: enough for the planner's estimates.
constexpr int kSqliteAnalysisLimit = 1000;

void limitSqliteAnalysis(db::Connection& c) {
    c.execute(u"PRAGMA analysis_limit = "_s + QString::number(kSqliteAnalysisLimit));
}

}  // namespace

void analyseTables(db::Connection& c, const QStringList& tables) {
    if (c.dialect().isSqlite()) limitSqliteAnalysis(c);
    if (tables.isEmpty()) {
        c.execute(u"ANALYZE"_s);
        return;
    }
    // Each table by name: on a server an ANALYZE of the whole database would
    // visit every catalog and other role's table too, and warn of each it
    // may not analyse.
    for (const QString& t : tables) {
        if (!isPlainIdentifier(t)) throw db::DbError(u"not a table name: "_s + t);
        c.execute(u"ANALYZE "_s + t);
    }
}

bool analyseTablesAfterWrite(db::Connection& c, const QStringList& tables) {
    try {
        analyseTables(c, tables);
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "analysing" << tables.join(u", "_s) << "failed:" << e.what();
        return false;
    }
}

QStringList refreshStatistics(db::Connection& c) {
    if (!c.dialect().isSqlite()) return {};
    const QStringList tables = c.tables();
    if (!c.exists(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"_s) ||
        !c.exists(u"SELECT 1 FROM sqlite_stat1"_s)) {
        analyseTables(c);
        return tables;
    }
    // The row count each table had when last analysed: the first figure of
    // its statistics rows.
    QHash<QString, qint64> recorded;
    auto q = c.exec(u"SELECT tbl, stat FROM sqlite_stat1"_s);
    while (q.next()) {
        const qint64 rows = q.value(1).toString().section(u' ', 0, 0).toLongLong();
        qint64& r = recorded[q.value(0).toString()];
        r = std::max(r, rows);
    }
    QStringList grown;
    for (const QString& t : tables) {
        if (!isPlainIdentifier(t)) continue;
        const qint64 now = c.scalar(u"SELECT MAX(rowid) FROM "_s + t).toLongLong();
        if (now >= kGrownRows && now >= 2 * recorded.value(t)) grown << t;
    }
    if (!grown.isEmpty()) analyseTables(c, grown);
    return grown;
}

}  // namespace ld::database
