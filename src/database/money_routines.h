#pragma once

#include <QString>
#include <QStringList>

#include "kit/db/connection.h"

namespace ld::database {

// One side of the money documents as the write-off routines see it: the
// money tables, the documents its lines settle and the kinds among them whose
// amounts the lines hold negated.
struct MoneySide {
    QString code;               // "fkd": routines code + "_sh", "_fs", "_zf"
    QString headerTable;        // "sp_fkdb"
    QString lineTable;          // "sp_fkdjlb"
    QString settledTable;       // "sp_cgjhb"
    QStringList settledPrefixes;  // "CJ", "CT", "CH"
    QStringList negatedPrefixes;  // "CT", "CH"
};
const MoneySide& paymentSide();
const MoneySide& receiptSide();

// "Y" when a document of total `ze` is fully settled by `yje`: for a total of
// zero or more when yje reaches it, for a negative total when yje goes down
// to it. Both amounts are taken as already rounded.
QString settledFlag(double ze, double yje);

// The amount decimals of the account set (`jews` of sp_szb, 2 without a row).
int amountDecimals(db::Connection& c);

// Registers fkd_sh/fs/zf and skd_sh/fs/zf. Each locks the money header and
// refuses (ret 1) a document not in the state its step leaves from; then it
// moves `yje` of every document its lines name by the line's `bckje` (turned
// back to the document's own sign for the negated kinds) and sets `sfcw`.
// Lines naming no document, or a document of the other side, are skipped;
// the settled rows are locked in number order so two payments never deadlock
// on them. Flags, stamps and order deposits are the caller's.
void registerMoneyRoutines();

}  // namespace ld::database
