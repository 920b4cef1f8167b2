#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "kit/db/connection.h"

namespace ld::database {

// What a stored routine answers: `ret` 0 is success, anything else a refusal;
// named outputs (as "result" of get_kcdj) travel in `outputs`.
struct ProcedureResult {
    int ret = 1;
    QVariantMap outputs = {};
};

// A routine of the database side. It runs inside the caller's open
// transaction, never commits or rolls back itself, and always answers `ret`.
// A fault the operator should read is thrown as db::DbError with its text.
using Procedure = std::function<ProcedureResult(db::Connection&, const QVariantList& args)>;

void registerProcedure(const QString& name, Procedure routine);
bool hasProcedure(const QString& name);

// Runs a registered routine by name inside the caller's transaction. Throws
// db::DbError when no transaction is open or the name is unknown.
ProcedureResult callProcedure(db::Connection& c, const QString& name, const QVariantList& args);

// The state of a document header, read and locked for the rest of the
// caller's transaction (FOR UPDATE on PostgreSQL; SQLite transactions are
// IMMEDIATE, so the writer already holds the database).
struct HeaderState {
    bool found = false;
    QString sfsh;  // "Y" audited
    QString sfzf;  // "Y" void
};
HeaderState lockHeader(db::Connection& c, const QString& headerTable, const QString& djbh);

// The state checks every audit, un-audit and void routine makes first.
bool mayAudit(const HeaderState& s);
bool mayUnaudit(const HeaderState& s);
bool mayVoid(const HeaderState& s);

// Table and column names built into statements are checked against this
// pattern first (lower-case letters, digits, "_").
bool isPlainIdentifier(const QString& name);

}  // namespace ld::database
