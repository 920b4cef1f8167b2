#pragma once

#include <QString>
#include <optional>

#include "database/procedures.h"

namespace ld::database {

// How one document kind moves stock when it is audited. Un-audit and void
// take back exactly what the audit recorded.
struct StockKind {
    QString code;           // kind code, "cgjh"
    QString ledgerType;     // `djlx` written to the stock ledger, "采购进货"
    QString headerTable;    // "sp_cgjhb"
    QString lineTable;      // "sp_cgjhjlb"
    int sign = 1;           // +1 stock rises on audit, -1 it falls, 0 no stock (no warehouse either)
    QString warehouseColumn = QStringLiteral("ckbh");
    // Source lines whose executed quantity follows this kind's lines through
    // `ydid` (empty: none), and the column raised by the line's own quantity.
    QString sourceLineTable = {};
    QString sourceQuantityColumn = {};
    // The line column the audit writes each line's stock unit cost into
    // (empty: none); un-audit and void empty it again.
    QString lineCostColumn = {};
};

enum class StockOperation { Audit, Unaudit, Void };

// The audit, un-audit or void routine of a stock-moving kind, run inside the
// caller's transaction: locks the header, refuses a document in the wrong
// state (ret 1, nothing written), moves stock in stock units, keeps the stock
// cost by the configured method, writes the ledger and the executed quantities.
// `closing`: the caller's closing write, sent with the routine's last write.
ProcedureResult runStockOperation(db::Connection& c, const StockKind& kind, const QString& djbh, StockOperation op,
                                  const ClosingWrite& closing = {});

// Registers "<code>_sh", "<code>_fs" and "<code>_zf" for the kind. Document
// kinds register theirs from their own descriptor before their first use.
void registerStockKind(const StockKind& kind);

// The stock unit cost of a goods item in a warehouse (by name), as text.
ProcedureResult getStockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh);

// The price look-up of source "8": get_kcdj run in a transaction of its own
// (a nested step inside a caller's open one), since routines only run inside
// one. Nothing when the routine refuses.
std::optional<QString> lookUpStockUnitCost(db::Connection& c, const QString& ckmc, const QString& spbh);

// Registers the routines the database side offers by name (idempotent).
void registerBuiltinProcedures();

}  // namespace ld::database
