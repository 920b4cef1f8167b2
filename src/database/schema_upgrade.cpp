#include "database/schema_upgrade.h"

#include <QSet>
#include <algorithm>

#include "database/accountset.h"
#include "database/operator_roles.h"
#include "database/seed.h"
#include "database/stock_book.h"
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

// The first version whose stock routines keep no floating residue: the sets
// of earlier versions are repaired as they are brought up to it.
constexpr int kExactStockVersion = 5;

// Earlier versions left binary residues in stock: a quantity such as 2.78e-17
// where the stock had come back to 0, and a unit cost worked out by dividing
// by it (10^16 and more), which the next movement reads and passes on. A stock
// quantity within the rounding of 0 becomes exactly 0. A unit cost, of a stock
// row or a cost before or after in an audit's record, that lies beyond every
// unit cost that came into its (warehouse, goods) comes back to the last one
// that came in: the last incoming cost of an audit still standing, else the
// cost the stock ledger's last incoming audit row left. The unit costs that
// came in are those audit records' own and the costs the ledger's incoming
// audit rows left. A cost of 0 (a row nothing came into yet) stays.
QStringList repairStockResidues(db::Connection& c) {
    QStringList changes;
    // Within the distance the routines themselves take a quantity as 0 at.
    const int quantities = c.execute(u"UPDATE sp_spkcb SET kcsl = 0 WHERE kcsl <> 0 AND ABS(kcsl) < ?"_s,
                                     {stockwork::kept::kSnap});
    if (quantities > 0) changes << u"sp_spkcb: 库存数量的浮点残差归零 "_s + QString::number(quantities);
    const QString audit = u"审核"_s;
    const QString ranges =
        u"(SELECT ckbh, spbh, MIN(price) AS lo, MAX(price) AS hi FROM (SELECT ckbh, spbh, dj AS price FROM sp_kcczjlb"
        " WHERE dj IS NOT NULL UNION ALL SELECT ckbh, spbh, hkcdj FROM sp_spkclslsb WHERE cz = ? AND rksl > 0"
        " AND hkcdj IS NOT NULL) p GROUP BY ckbh, spbh) r"_s;
    const QString last =
        u"COALESCE((SELECT k.dj FROM sp_kcczjlb k WHERE k.ckbh = t.ckbh AND k.spbh = t.spbh AND k.dj IS NOT NULL"
        " ORDER BY k.id DESC LIMIT 1), (SELECT l.hkcdj FROM sp_spkclslsb l WHERE l.ckbh = t.ckbh AND l.spbh = t.spbh"
        " AND l.cz = ? AND l.rksl > 0 AND l.hkcdj IS NOT NULL ORDER BY l.id DESC LIMIT 1)) AS last"_s;
    const auto beyond = [](const QVariant& cost, double lo, double hi) {
        if (cost.isNull()) return false;
        const double v = stockwork::keptCost(cost.toDouble());
        return v != 0 && (v < stockwork::keptCost(lo) || v > stockwork::keptCost(hi));
    };
    // Each table's rows with a cost beyond the range, the columns to repair
    // named; the rows are read first, then written one by one.
    const auto repair = [&](const QString& table, const QStringList& columns) {
        QStringList outside;
        for (const QString& col : columns) outside << u"(t."_s + col + u" <> 0 AND (t."_s + col + u" < r.lo OR t."_s + col + u" > r.hi))"_s;
        auto q = c.exec(u"SELECT t.id, t."_s + columns.join(u", t."_s) + u", r.lo, r.hi, "_s + last + u" FROM "_s + table +
                            u" t JOIN "_s + ranges + u" ON r.ckbh = t.ckbh AND r.spbh = t.spbh WHERE "_s +
                            outside.join(u" OR "_s) + u" ORDER BY t.id"_s,
                        {audit, audit});
        std::vector<std::pair<qint64, QVariantMap>> fixes;
        while (q.next()) {
            QVariantMap set;
            for (const QString& col : columns)
                if (beyond(q.value(col), q.number(u"lo"_s), q.number(u"hi"_s))) set.insert(col, q.number(u"last"_s));
            if (!set.isEmpty()) fixes.push_back({q.integer(u"id"_s), set});
        }
        for (const auto& [id, set] : fixes) {
            QStringList assignments;
            QVariantList values;
            for (auto it = set.cbegin(); it != set.cend(); ++it) {
                assignments << it.key() + u" = ?"_s;
                values << it.value();
            }
            values << id;
            c.execute(u"UPDATE "_s + table + u" SET "_s + assignments.join(u", "_s) + u" WHERE id = ?"_s, values);
        }
        if (!fixes.empty()) changes << table + u": 超出进价范围的单价改为最后的进价 "_s + QString::number(fixes.size());
    };
    repair(u"sp_spkcb"_s, {u"kcdj"_s});
    repair(u"sp_kcczjlb"_s, {u"ykcdj"_s, u"hkcdj"_s});
    return changes;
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
        if (u.from < kExactStockVersion) u.changes << repairStockResidues(c);
        c.execute(u"UPDATE sp_xtbb SET jgbb = ?, bbh = ?"_s, {kSchemaVersion, versionText(kSchemaVersion)});
        // What the upgrade added is the operators' too, in the same step.
        if (hasOperatorRoles(c)) grantOperatorRights(c);
    }
    tx.commit();
    return u;
}

}  // namespace ld::database
