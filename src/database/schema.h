#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "kit/db/sqldialect.h"

namespace ld::db {
class Connection;
}

namespace ld::database {

enum class ColumnType { Identity, Text, Integer, BigInt, Float, DateTime, Blob };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    bool notNull = false;
    // A portable SQL literal ("'N'", "0"), or "now" for the time of insertion.
    QString defaultValue = {};
    // What rows that predate the column take when an older account set gets
    // it: an expression over the row itself, "{table}" standing for the
    // table's name; empty: the default, like any new row.
    QString existingRows = {};
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QStringList> uniqueKeys = {};
    std::vector<QStringList> indexes = {};
};

// The version of the account set this program writes, which every account
// set records (`jgbb` of sp_xtbb, and the version text `bbh` that follows it).
// Raise it with every change of the description here and with every release
// that changes the rules documents are written by, so that a program of the
// version before turns the set away: an account set of a lower version is
// brought up to date when it is opened, and one of a higher version is
// refused by this program.
inline constexpr int kSchemaVersion = 5;

// The whole schema of an account set, described once and rendered for each
// backend. Every subsystem's tables are listed here in creation order.
const std::vector<Table>& accountSetSchema();
// A digest of a schema description as SQLite renders it: any change of a
// table, column, default, key or index changes it.
QString schemaFingerprint(const std::vector<Table>& schema);
// The columns of account-set table `table` the description keeps numbers
// in (floating, integer and big integer), in the description's order; none
// for a table it does not describe.
QStringList numberColumns(const QString& table);
// The catalog of account sets (the former "master" database).
const std::vector<Table>& catalogSchema();

// Tables of each subsystem; schema.cpp gathers them.
std::vector<Table> shellTables();
std::vector<Table> masterdataTables();
std::vector<Table> goodsTables();
std::vector<Table> stockTables();
std::vector<Table> purchaseReceiptTables();
std::vector<Table> salesDeliveryTables();
std::vector<Table> moneyTables();
std::vector<Table> purchaseOrderTables();
std::vector<Table> advanceOffsetTables();
std::vector<Table> salesOrderTables();
std::vector<Table> otherStockTables();
std::vector<Table> assemblyTables();
std::vector<Table> stocktakeTables();
std::vector<Table> partnerStockTables();
std::vector<Table> transferTables();
std::vector<Table> departmentStockTables();

const Table* findTable(const QString& name);

// The column type as the backend spells it.
QString renderType(const db::SqlDialect& d, ColumnType type);
// A column's definition after its name: type, NOT NULL and DEFAULT.
QString renderColumnType(const db::SqlDialect& d, const Column& c);
// CREATE TABLE followed by its unique keys and indexes.
QStringList renderTable(const db::SqlDialect& d, const Table& t);
// The name of the table's n-th (from 1) unique key or index, and the
// statement that creates it under `name`.
QString indexName(const Table& t, bool unique, int n);
QString renderIndex(const Table& t, bool unique, const QString& name, const QStringList& key);

// Creates every table of the given schema on an empty database.
void createTables(db::Connection& c, const std::vector<Table>& schema);

// Shorthands that keep the table descriptions readable.
inline Column id() { return {.name = QStringLiteral("id"), .type = ColumnType::Identity}; }
inline Column text(const char* name) { return {.name = QString::fromLatin1(name), .type = ColumnType::Text}; }
inline Column flag(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Text, .defaultValue = QStringLiteral("'N'")};
}
inline Column num(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Float, .defaultValue = QStringLiteral("0")};
}
inline Column integer(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Integer, .defaultValue = QStringLiteral("0")};
}
inline Column bigint(const char* name) { return {.name = QString::fromLatin1(name), .type = ColumnType::BigInt}; }
inline Column date(const char* name) { return {.name = QString::fromLatin1(name), .type = ColumnType::DateTime}; }
inline Column stamp(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::DateTime, .defaultValue = QStringLiteral("now")};
}
inline Column blob(const char* name) { return {.name = QString::fromLatin1(name), .type = ColumnType::Blob}; }
// `cwdhsh` of a document whose automatic money document lives in
// `moneyTable`: 'Y' while that document stands audited as the document's
// audit wrote it. Rows of account sets made before the flag take 'Y' only
// where the two documents carry that audit's one time and auditor.
Column auditedMoneyDocumentFlag(const QString& moneyTable);

// The tables of a one-warehouse stock document with an optional trading
// partner (other stock-in and stock-out, borrowing, lending, gifts, outsourced
// processing): `own` are the kind's own header columns, `indexes` its own indexes.
Table stockDocumentHeader(const QString& name, const std::vector<Column>& own = {},
                          const std::vector<QStringList>& indexes = {});
Table stockDocumentLines(const QString& name);

}  // namespace ld::database
