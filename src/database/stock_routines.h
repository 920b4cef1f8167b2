#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "database/procedures.h"
#include "kit/dataset/negativestock.h"

namespace ld::database {

// Where the stock cost a movement brings in comes from, when the cost method
// keeps the stock cost and the kind takes part in it: the line's amount (in
// base currency) over the quantity moved, the stock cost of another leg's
// warehouse as it stood just before that leg moved the same line (a transfer's
// in-side is valued at what the goods cost where they left), or nowhere: the
// stock cost stays as it is (a stocktake's difference).
//
// The line's amount is taken as stored: after its discount and with its tax
// included (`je` × the rate of the header's currency), never with the tax
// taken out. The sales profit reports set both the tax-included and the
// tax-removed sales amount against the same line cost `cbj`, so the cost that
// matches the tax-included figures is the one the business paid.
enum class LegCost { FromLine, FromLeg, Unchanged };

// One movement a document's audit makes for every line of one line set: the
// stock of the line's goods in the warehouse the header names in
// `warehouseColumn` (named as in the warehouse list, else by the header's
// `warehouseNameColumn`) rises (`sign` +1) or falls (-1) by the line's
// `quantityColumn`, converted to the stock unit through the line's unit
// `spdwmc` when the set has that column. A negative quantity moves the other way.
struct StockLeg {
    QString lineTable;                                     // "sp_zzycxjl02b"
    QString warehouseColumn = QStringLiteral("ckbh");      // "rkckbh"
    QString warehouseNameColumn = QStringLiteral("ckmc");  // "rkckmc"
    int sign = 1;
    QString quantityColumn = QStringLiteral("sl");  // a stocktake moves by its difference "sysl"
    LegCost cost = LegCost::FromLine;
    int costLeg = -1;  // LegCost::FromLeg: the index of that leg, on the same line set, declared before this one
    bool skipsZero = false;  // a line whose quantity is zero moves nothing and writes no ledger row
    // The kind's audit creates the stock rows this leg moves and locks them in
    // goods order before the routine runs (a stocktake compares its counts with
    // them first); the audit then only checks the lines before it moves stock.
    bool rowsLockedFirst = false;
};

// How one document kind moves stock when it is audited. Un-audit and void
// take back exactly what the audit recorded.
struct StockKind {
    QString code;           // kind code, "cgjh"
    QString ledgerType;     // `djlx` written to the stock ledger, "采购进货"
    QString headerTable;    // "sp_cgjhb"
    // The one-set, one-warehouse shape: the lines of `lineTable` move the
    // stock of the header's `warehouseColumn` by `sign` x `sl` (0: no stock,
    // no warehouse either). A kind of another shape lists its `legs` instead.
    QString lineTable;      // "sp_cgjhjlb"
    int sign = 1;           // +1 stock rises on audit, -1 it falls, 0 no stock (no warehouse either)
    QString warehouseColumn = QStringLiteral("ckbh");
    // Source lines whose executed quantity follows this kind's lines through
    // `ydid` (empty: none), and the column raised by the line's own quantity.
    // They follow the lines of the first line set.
    QString sourceLineTable = {};
    QString sourceQuantityColumn = {};
    // The column of the first line set the audit writes each line's stock
    // unit cost into (empty: none); un-audit and void empty it again.
    QString lineCostColumn = {};
    std::vector<StockLeg> legs = {};
    // The header columns the caller goes on from once the routine is done,
    // handed back in the header row it read under its lock beside those the
    // routine reads for itself (the number, the state, the warehouses, the
    // date and the currency); the row names no other column.
    QStringList callerColumns = {};

    // The legs the audit makes: `legs`, or the one leg of the one-set shape.
    std::vector<StockLeg> movements() const;
    // The line set source lines and line costs go with.
    QString firstLineTable() const;
};

enum class StockOperation { Audit, Unaudit, Void };

// What the caller of a routine did already inside the routine's transaction.
struct CallerChecks {
    // It holds the header row locked (it checked the state under that lock):
    // the routine reads the header without locking it again.
    bool headerLocked = false;
    // An audit's caller read the lines and found every quantity the legs move
    // stock by storable: a leg whose rows were locked first moves stock at
    // once, without reading the lines for that check again.
    bool quantitiesStorable = false;
    // What an audit's caller refuses in the document itself, asked once the
    // routine holds the header locked and read in a state that may be
    // audited, before it refuses anything itself or moves stock: given the
    // header row as stored and the header's warehouse columns whose code the
    // warehouse list holds. It throws to refuse. The caller then locks and
    // reads the header once, through the routine.
    std::function<void(const QVariantMap& header, const QStringList& listedWarehouses)> beforeAudit = {};
};

// The audit, un-audit or void routine of a stock-moving kind, run inside the
// caller's transaction: locks the header, refuses a document in the wrong
// state (ret 1, nothing written), moves stock in stock units, keeps the stock
// cost by the configured method, writes the ledger and the executed quantities.
// `closing`: the caller's closing write, sent with the routine's last write;
// `done`: what the caller checked already.
ProcedureResult runStockOperation(db::Connection& c, const StockKind& kind, const QString& djbh, StockOperation op,
                                  const ClosingWrite& closing = {}, const CallerChecks& done = {});

// The goods whose stock would fall below zero if the operation ran now, per
// warehouse the kind's legs move and goods item (all the document's movements
// there summed), ordered by warehouse code and goods code. The same legs and
// unit conversion as the operation; un-audit and void move each leg the other
// way. Reads only: the caller asks before its transaction begins.
std::vector<dataset::NegativeStockRow> previewNegativeStock(db::Connection& c, const StockKind& kind,
                                                            const QString& djbh, StockOperation op);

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
