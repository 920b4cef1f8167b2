#include "database/schema.h"

#include <QCryptographicHash>

#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace ld::database {

const std::vector<Table>& accountSetSchema() {
    static const std::vector<Table> all = [] {
        std::vector<Table> t;
        auto append = [&t](std::vector<Table> more) {
            for (auto& x : more) t.push_back(std::move(x));
        };
        append(shellTables());
        append(masterdataTables());
        append(goodsTables());
        append(stockTables());
        append(purchaseReceiptTables());
        append(salesDeliveryTables());
        append(moneyTables());
        append(purchaseOrderTables());
        append(advanceOffsetTables());
        append(salesOrderTables());
        append(otherStockTables());
        append(assemblyTables());
        append(stocktakeTables());
        append(partnerStockTables());
        append(transferTables());
        append(departmentStockTables());
        return t;
    }();
    return all;
}

const std::vector<Table>& catalogSchema() {
    // One row per account set: its database (file or server database), its
    // name as the chooser shows it, and the program and version it belongs to.
    static const std::vector<Table> all{
        {.name = u"qvz_sp_ztglb"_s,
         .columns = {id(), text("sjkmc"), text("ztmc"), text("xtbs"), text("bbh"), stamp("cjrq")},
         .uniqueKeys = {{u"ztmc"_s}}},
    };
    return all;
}

QString schemaFingerprint(const std::vector<Table>& schema) {
    const db::SqlDialect lite(db::Backend::Sqlite);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Table& t : schema) {
        for (const QString& sql : renderTable(lite, t)) hash.addData((sql + u"\n"_s).toUtf8());
        for (const Column& c : t.columns)
            if (!c.existingRows.isEmpty()) hash.addData((c.name + u": "_s + c.existingRows + u"\n"_s).toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

Column auditedMoneyDocumentFlag(const QString& moneyTable) {
    Column c = flag("cwdhsh");
    // Rows of an older set: the money document counts as the audit's own only
    // where the set shows that the audit wrote it audited. That version wrote
    // such a document with its own origin (`djlx` "自动生成", `yddh` this
    // document) and stamped it with the document's audit, one time and one
    // auditor on both; a document audited later in the money list carries
    // that audit's time and auditor. Anything else, or a document edited or
    // voided since, stays the operator's: un-audit then refuses while it
    // settles the document, and never deletes it.
    c.existingRows = u"CASE WHEN EXISTS (SELECT 1 FROM "_s + moneyTable +
                     u" m WHERE m.djbh = {table}.cwdh AND m.djlx = '自动生成' AND m.yddh = {table}.djbh "
                     "AND m.sfsh = 'Y' AND COALESCE(m.sfzf, 'N') <> 'Y' AND m.shrq = {table}.shrq "
                     "AND COALESCE(m.shrbh, '') = COALESCE({table}.shrbh, '')) THEN 'Y' ELSE 'N' END"_s;
    return c;
}

const Table* findTable(const QString& name) {
    for (const Table& t : accountSetSchema()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

QStringList numberColumns(const QString& table) {
    QStringList out;
    if (const Table* t = findTable(table))
        for (const Column& c : t->columns)
            if (c.type == ColumnType::Float || c.type == ColumnType::Integer || c.type == ColumnType::BigInt)
                out << c.name;
    return out;
}

QString renderType(const db::SqlDialect& d, ColumnType type) {
    switch (type) {
    case ColumnType::Identity:
        return d.bigintType();
    case ColumnType::Text:
        return d.textType();
    case ColumnType::Integer:
        return d.integerType();
    case ColumnType::BigInt:
        return d.bigintType();
    case ColumnType::Float:
        return d.floatType();
    case ColumnType::DateTime:
        return d.dateTimeType();
    case ColumnType::Blob:
        return d.blobType();
    }
    return d.textType();
}

QString renderColumnType(const db::SqlDialect& d, const Column& c) {
    if (c.type == ColumnType::Identity) return d.identityType();
    QString def = renderType(d, c.type);
    if (c.notNull) def += u" NOT NULL"_s;
    if (!c.defaultValue.isEmpty()) def += u" DEFAULT "_s + (c.defaultValue == u"now"_s ? d.nowDefault() : c.defaultValue);
    return def;
}

QString indexName(const Table& t, bool unique, int n) {
    return (unique ? u"ux_"_s : u"ix_"_s) + t.name + u"_"_s + QString::number(n);
}

QString renderIndex(const Table& t, bool unique, const QString& name, const QStringList& key) {
    return (unique ? u"CREATE UNIQUE INDEX "_s : u"CREATE INDEX "_s) + name + u" ON "_s + t.name + u" ("_s +
           key.join(u", "_s) + u")"_s;
}

QStringList renderTable(const db::SqlDialect& d, const Table& t) {
    QStringList parts;
    for (const Column& c : t.columns) parts << c.name + u" "_s + renderColumnType(d, c);
    QStringList out{u"CREATE TABLE "_s + t.name + u" ("_s + parts.join(u", "_s) + u")"_s};
    int n = 0;
    for (const QStringList& key : t.uniqueKeys) out << renderIndex(t, true, indexName(t, true, ++n), key);
    n = 0;
    for (const QStringList& key : t.indexes) out << renderIndex(t, false, indexName(t, false, ++n), key);
    return out;
}

void createTables(db::Connection& c, const std::vector<Table>& schema) {
    db::Transaction tx(c);
    for (const Table& t : schema) {
        for (const QString& sql : renderTable(c.dialect(), t)) c.execute(sql);
    }
    tx.commit();
}

}  // namespace ld::database
