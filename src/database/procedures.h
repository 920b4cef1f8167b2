#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "kit/db/connection.h"
#include "kit/db/statements.h"

namespace ld::database {

// What a stored routine answers: `ret` 0 is success, anything else a refusal;
// named outputs (as "result" of get_kcdj) travel in `outputs`.
struct ProcedureResult {
    int ret = 1;
    QVariantMap outputs = {};
    // Rows the caller's closing write changed when the routine sent it with
    // its own last write; -1 when it did not, and the caller sends it itself.
    int closedRows = -1;
};

// The write a caller sends right after a routine that succeeds, made from the
// header row the routine read under its lock. A routine that writes may send
// it together with its own last write, saving the caller a round trip; an
// empty statement means the caller needs more than that one write and sends
// everything itself.
using ClosingWrite = std::function<db::Statement(const QVariantMap& lockedHeader)>;

// A routine of the database side. It runs inside the caller's open
// transaction, never commits or rolls back itself, and always answers `ret`.
// A fault the operator should read is thrown as db::DbError with its text.
using Procedure =
    std::function<ProcedureResult(db::Connection&, const QVariantList& args, const ClosingWrite& closing)>;

void registerProcedure(const QString& name, Procedure routine);
bool hasProcedure(const QString& name);

// Runs a registered routine by name inside the caller's transaction. Throws
// db::DbError when no transaction is open or the name is unknown.
// `closing`, when given, is the caller's closing write (see ClosingWrite).
ProcedureResult callProcedure(db::Connection& c, const QString& name, const QVariantList& args,
                              const ClosingWrite& closing = {});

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
