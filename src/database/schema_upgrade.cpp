#include "database/schema_upgrade.h"

#include <QSet>
#include <algorithm>

#include "database/accountset.h"
#include "database/operator_roles.h"
#include "database/seed.h"
#include "kit/db/lockwait.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

QSet<QString> lowerCased(const QStringList& names) {
    QSet<QString> out;
    for (const QString& n : names) out.insert(n.toLower());
    return out;
}

struct StoredIndex {
    QString name;
    bool unique = false;
    QStringList columns;
};

std::vector<StoredIndex> storedIndexes(db::Connection& c, const QString& table) {
    std::vector<StoredIndex> out;
    auto q = c.exec(c.dialect().indexListSql(), {table});
    while (q.next()) {
        const QString name = q.text(u"name"_s);
        if (out.empty() || out.back().name != name) out.push_back({name, q.value(u"isunique"_s).toBool(), {}});
        out.back().columns << q.text(u"col"_s).toLower();
    }
    return out;
}

QStringList quoted(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << db::SqlDialect::quoteIdentifier(n);
    return out;
}

// SQLite adds no key column and no column whose default is an expression in
// place: the table is made again with the missing columns after its own
// (whatever it holds beside the description stays), its rows copied with
// their ids, and its indexes and identity counter kept.
void rebuildWithColumns(db::Connection& c, const Table& t, const std::vector<const Column*>& missing) {
    const db::SqlDialect& d = c.dialect();
    const QString created =
        c.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {t.name}).toString();
    const qsizetype open = created.indexOf(u'('), close = created.lastIndexOf(u')');
    if (open < 0 || close < open) throw db::DbError(u"读取表的定义时出现错误: "_s + t.name, created);
    QStringList added;
    for (const Column* col : missing) added << col->name + u" "_s + renderColumnType(d, *col);
    const QStringList columns = quoted(c.columns(t.name));
    QStringList indexes;
    {
        auto q = c.exec(u"SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"_s,
                        {t.name});
        while (q.next()) indexes << q.text(u"sql"_s);
    }
    const bool counted = c.exists(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"_s);
    const QVariant counter =
        counted ? c.scalar(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_s, {t.name}) : QVariant();

    const QString fresh = t.name + u"_ld_upgrade"_s;
    c.execute(u"CREATE TABLE "_s + fresh + u" ("_s + created.mid(open + 1, close - open - 1) + u", "_s +
              added.join(u", "_s) + u")"_s);
    c.execute(u"INSERT INTO "_s + fresh + u" ("_s + columns.join(u", "_s) + u") SELECT "_s + columns.join(u", "_s) +
              u" FROM "_s + t.name);
    c.execute(u"DROP TABLE "_s + t.name);
    c.execute(u"ALTER TABLE "_s + fresh + u" RENAME TO "_s + t.name);
    for (const QString& sql : indexes) c.execute(sql);
    // Ids of rows deleted at the end are not handed out again.
    if (counter.isValid() && !counter.isNull() &&
        c.execute(u"UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"_s, {counter, t.name}) == 0) {
        c.execute(u"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"_s, {t.name, counter});
    }
}

// A column added to rows that predate it, and what those rows take.
struct Fill {
    const Table* table;
    const Column* column;
};

void addMissingColumns(db::Connection& c, const Table& t, std::vector<Fill>& fills, QStringList& changes) {
    const db::SqlDialect& d = c.dialect();
    const QSet<QString> present = lowerCased(c.columns(t.name));
    std::vector<const Column*> missing;
    for (const Column& col : t.columns)
        if (!present.contains(col.name)) missing.push_back(&col);
    if (missing.empty()) return;
    const bool inPlace = std::all_of(missing.begin(), missing.end(), [&d](const Column* col) {
        return d.addsColumnInPlace(col->type == ColumnType::Identity, col->defaultValue == u"now"_s);
    });
    if (inPlace) {
        for (const Column* col : missing) c.execute(d.addColumnSql(t.name, col->name, renderColumnType(d, *col)));
    } else {
        rebuildWithColumns(c, t, missing);
    }
    QStringList names;
    for (const Column* col : missing) {
        names << col->name;
        if (!col->existingRows.isEmpty()) fills.push_back({&t, col});
    }
    changes << t.name + u": 增加列 "_s + names.join(u", "_s);
}

void addMissingIndexes(db::Connection& c, const Table& t, QStringList& changes) {
    const std::vector<StoredIndex> stored = storedIndexes(c, t.name);
    QSet<QString> names;
    for (const StoredIndex& s : stored) names.insert(s.name.toLower());
    // A unique index serves where a plain one is described; a plain one does
    // not serve as a unique key.
    const auto served = [&stored](bool unique, const QStringList& key) {
        QStringList columns;
        for (const QString& k : key) columns << k.toLower();
        return std::any_of(stored.begin(), stored.end(), [&](const StoredIndex& s) {
            return s.columns == columns && (s.unique || !unique);
        });
    };
    const auto create = [&](bool unique, int n, const QStringList& key) {
        if (served(unique, key)) return;
        QString name = indexName(t, unique, n);
        for (int k = 2; names.contains(name.toLower()); ++k) name = indexName(t, unique, n) + u"_"_s + QString::number(k);
        names.insert(name.toLower());
        c.execute(renderIndex(t, unique, name, key));
        changes << t.name + (unique ? u": 增加唯一索引 "_s : u": 增加索引 "_s) + key.join(u", "_s);
    };
    int n = 0;
    for (const QStringList& key : t.uniqueKeys) create(true, ++n, key);
    n = 0;
    for (const QStringList& key : t.indexes) create(false, ++n, key);
}

}  // namespace

int storedSchemaVersion(db::Connection& c) {
    if (!lowerCased(c.columns(u"sp_xtbb"_s)).contains(u"jgbb"_s)) return kFirstSchemaVersion;
    return std::max(int(c.scalar(u"SELECT MAX(jgbb) FROM sp_xtbb"_s).toLongLong()), kFirstSchemaVersion);
}

namespace {
// The last version whose sets record the program's version text alone.
constexpr int kLastPlainVersionText = 2;
}  // namespace

QString versionText(int version) {
    return version <= kLastPlainVersionText ? kVersion : kVersion + u"."_s + QString::number(version);
}

bool isOpenableVersionText(const QString& bbh) {
    for (int v = kSchemaVersion; v > kLastPlainVersionText; --v)
        if (bbh == versionText(v)) return true;
    return bbh == kVersion;
}

QStringList upgradeTables(db::Connection& c, const std::vector<Table>& schema) {
    QStringList changes;
    const QSet<QString> tables = lowerCased(c.tables());
    std::vector<const Table*> kept;
    std::vector<Fill> fills;
    for (const Table& t : schema) {
        if (tables.contains(t.name)) {
            addMissingColumns(c, t, fills, changes);
            kept.push_back(&t);
            continue;
        }
        for (const QString& sql : renderTable(c.dialect(), t)) c.execute(sql);
        changes << t.name + u": 新建"_s;
    }
    // Rows that predate a column get their value once every table and
    // column is there, since the value may be read from another table.
    for (const Fill& f : fills) {
        c.execute(u"UPDATE "_s + f.table->name + u" SET "_s + f.column->name + u" = "_s +
                  QString(f.column->existingRows).replace(u"{table}"_s, f.table->name));
    }
    for (const Table* t : kept) addMissingIndexes(c, *t, changes);
    return changes;
}

SchemaUpgrade upgradeAccountSet(db::Connection& c) {
    SchemaUpgrade u{.from = storedSchemaVersion(c)};
    if (u.from >= u.to) return u;
    // A PC working on the set holds locks on its tables: the upgrade waits a
    // few seconds for them, then gives up with the set as it was, rather than
    // keep the operator waiting without a word.
    db::LockWaitLimit limit(c, kUpgradeLockWait);
    db::Transaction tx(c);
    // A second PC opening the account set at the same moment waits here, and
    // then finds it up to date. It waits holding nothing the upgrade needs.
    if (const QString lock = c.dialect().lockTableSql(u"sp_xtbb"_s); !lock.isEmpty()) c.execute(lock);
    u.from = storedSchemaVersion(c);
    if (u.from < u.to) {
        u.changes = upgradeTables(c, accountSetSchema());
        installLogLoginCheck(c);
        syncProgramSeed(c);
        c.execute(u"UPDATE sp_xtbb SET jgbb = ?, bbh = ?"_s, {kSchemaVersion, versionText(kSchemaVersion)});
        // What the upgrade added is the operators' too, in the same step.
        if (hasOperatorRoles(c)) grantOperatorRights(c);
    }
    tx.commit();
    return u;
}

}  // namespace ld::database
