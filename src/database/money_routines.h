#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "database/stock_routines.h"
#include "kit/db/connection.h"
#include "kit/db/statements.h"

namespace ld::database {

// One side of the money documents, the one place its facts are kept: the
// money tables and numbering, the table of the documents its lines settle,
// the orders its advances are paid on and the offsets of those advances.
// Which kinds it settles, and among them the kinds whose amounts the lines
// hold negated, are the registered kinds' own facts (registerKindFacts): a
// trading kind's descriptor names the side of its automatic money document.
// The documents' engine makes the side's document kind from it.
struct MoneySide {
    QString code;               // "fkd": routines code + "_sh", "_fs", "_zf"
    QString headerTable;        // "sp_fkdb"
    QString lineTable;          // "sp_fkdjlb"
    QString prefix;             // "YF": number prefix and sequence key
    QString sequenceName;       // "付款单"
    QString noun;               // "付款单"
    QString listCaption;        // "付款单管理": where the operator un-audits one
    QString settledTable;       // "sp_cgjhb"
    QString settledNoun;        // "采购单据": the settled documents as refusals name them
    // The offsets of the side's advances against its settled documents.
    QString offsetLineTable;    // "sp_fkdjl02b"
    QString offsetNoun;         // "预付冲应付"
    QString offsetListCaption;  // "预付冲应付管理": where the operator deletes an offset
    QString orderTable;         // "sp_cgddb": the orders an advance's `dddh` names, deposit `cwyje`
    QString advanceType;        // "预付款": `lx` of an advance
    QString offsetRefusal;      // why an advance with offset lines is not un-audited or voided
    // What the side's forms say of it; its list, entry form, menu action,
    // settings rows and help follow from `code` and `noun`.
    QString verb;               // "付款": "付款日期", "付款类型", "已付金额", "本次付款金额"
    QString trade;              // "采购": the settled documents' area, "采购订单"
    QString goodsMovement;      // "进货": the settled documents' "进货日期" and "进货金额"
    QString dueType;            // "应付款": `lx` of a payment of documents due
    QString rightsStem;         // "07a2f1": the list's rights node

    // The number prefixes of the registered kinds the side settles ("CJ",
    // "CT", "CH"), in the catalogue's order, and of those whose amounts its
    // lines hold negated ("CT", "CH").
    QStringList settledPrefixes() const;
    QStringList negatedPrefixes() const;
};
const MoneySide& paymentSide();
const MoneySide& receiptSide();

// "Y" when a document of total `ze` is fully settled by `yje`: for a total of
// zero or more when yje reaches it, for a negative total when yje goes down
// to it. Both amounts are taken as already rounded.
QString settledFlag(double ze, double yje);

// The amount decimals of the account set (`jews` of sp_szb, 2 without a row).
int amountDecimals(db::Connection& c);

// A settled document as a write-off or an offset reads it, locked for the
// rest of the caller's transaction (FOR UPDATE on PostgreSQL).
struct SettledRow {
    bool found = false;
    QString wldwbh, sfsh, sfzf;
    double ze = 0;
    double yje = 0;
    QDate kdrq = {};
};
SettledRow lockSettledRow(db::Connection& c, const MoneySide& side, const QString& dh);
// The documents of the side's settled table that `numbers` name, by one
// statement whatever their count, keyed by number (a number naming no
// document has no entry). `lock`: locked for the rest of the caller's
// transaction in ascending id, as lockSettlement locks them (FOR UPDATE on
// PostgreSQL).
QHash<QString, SettledRow> readSettledRows(db::Connection& c, const MoneySide& side, const QStringList& numbers,
                                           bool lock = false);

// The one rule of what may settle a document, applied by every settling
// source (the write-off lines of a payment or receipt, the offset lines of an
// advance): the document must be there, audited, not void and still belong to
// the partner of the money document (`partner`; empty: any partner). The first
// bar met, in that order.
// Changed: the document under the line's number is no longer the one the
// line recorded (isRecordedDocument), which the audit of a line refuses.
enum class SettleBar { None, Missing, Unaudited, Void, OtherPartner, Changed };
SettleBar settleBar(const SettledRow& row, const QString& partner);
// The partner a settling document's lines are held to: its own (`partner`)
// when its header names one, else that of the first document its settling
// lines name (`rows`, in line order) that has a partner, which every line must
// then share; a document without a partner then belongs to another. So the
// lines are held alike whatever their order. Lines none of whose documents
// names a partner keep none. Callers read every line's row, ask this once, and
// then settleBar about each line.
QString settlingPartner(const QString& partner, const std::vector<SettledRow>& rows);
// The last of those bars alone: a document found that belongs to another
// partner than `partner` (empty: any partner).
bool belongsToOtherPartner(const SettledRow& row, const QString& partner);
// The refusal of a write-off line meeting `bar` on document `dh`, empty for None.
QString writeOffRefusal(const MoneySide& side, const QString& dh, SettleBar bar, const QString& partner);

// Whether `row`, the document number `dh` names now, is the one a line of a
// money or offset document was made against: the line recorded its date
// (`rq`) and its total (`ze`, as the line holds it: negated for the negated
// kinds), compared at `decimals`. A number that the data clearing of an
// earlier version gave again names another document, which no line acts on.
bool isRecordedDocument(const MoneySide& side, const QString& dh, const QDate& rq, double ze, const SettledRow& row,
                        int decimals);

// Why a step (`step`: "反审", "作废", "修改") cannot take back what a line
// booked on document `dh`, which is gone.
QString goneRefusal(const MoneySide& side, const QString& dh, const QString& step);

// Which settling source books money against document `dh` now: a write-off
// line of an audited, unvoided money document other than `except`, else an
// offset line of an audited, unvoided advance, counting only lines made
// against this document (isRecordedDocument, and of its partner where the
// money document names one). Whoever changes what settles a document
// (un-audit, void, delete, a money step, an offset save) asks this with the
// document's header locked, so the answer holds until it commits.
enum class SettledBy { Nothing, WriteOff, Offset };
SettledBy settledBy(db::Connection& c, const MoneySide& side, const QString& dh, const QString& except = {});

// Moves `yje` of the settled document `dh` (read as `row`) by a line's
// `bckje`, turned back to the document's own sign for the negated kinds:
// `sign` 1 applies the line, -1 takes it back. `sfcw` follows from `ze` and
// the new `yje`; every amount is rounded to `decimals`. A row not found is
// left alone.
void moveSettledAmount(db::Connection& c, const MoneySide& side, const QString& dh, const SettledRow& row,
                       double bckje, double sign, int decimals);
// A line of a money or offset document with the settled document it names,
// as a step reads them.
struct SettlingLine {
    QString dh;            // trimmed
    double bckje = 0;
    bool settles = false;  // `dh` is of one of the side's settled kinds
    SettledRow row;        // the document as read; found false when there is none
    QDate rq = {};         // what the line recorded of its document: date and total
    double ze = 0;
};
// Whether what line `l` booked (its `bckje`) may be taken back from the
// document it names as read (`l.row`): there is one, of the money document's
// partner (`partner`; empty: any), and it is the one the line recorded or
// still holds that amount in its `yje` (a line audited before its document
// changed). A line booking nothing takes nothing back.
bool isBookedDocument(const MoneySide& side, const SettlingLine& l, const QString& partner, int decimals);
// moveSettledAmount for every line of `lines` that settles a document found,
// by one statement whatever their number: lines naming the same document
// move it one after the other, in their order.
void moveSettledAmounts(db::Connection& c, const MoneySide& side, const std::vector<SettlingLine>& lines,
                        double sign, int decimals);
// The statement moveSettledAmounts sends; empty when no document moves. On
// PostgreSQL the documents meet their amounts by a join to a list of values,
// on SQLite by a CASE on the number.
db::Statement settledAmountsStatement(const db::SqlDialect& dialect, const MoneySide& side,
                                      const std::vector<SettlingLine>& lines, double sign, int decimals);
// The settled document and amount (`dh`, `bckje`) of each line of a money or
// offset document in `lineTable`, with what it recorded of the document, in
// document number order.
struct LineAmount {
    QString dh;
    double bckje = 0;
    QDate rq = {};  // what the line recorded of its document
    double ze = 0;
};
std::vector<LineAmount> lineAmounts(db::Connection& c, const QString& lineTable, const QString& djbh);
// Whether `dh` is one of the side's settled kinds, and one whose lines are negated.
bool isSettledNumber(const MoneySide& side, const QString& dh);
bool isNegatedNumber(const MoneySide& side, const QString& dh);

// A header row by table and number.
struct HeaderKey {
    QString table;
    QString djbh;
};

// Locks the headers a step that moves money between documents changes, in the
// one order every such step keeps (money audits, un-audits and voids, and the
// audit, un-audit and void of a document with a money section), so two of
// them never wait on each other: the documents' headers first, then the money
// documents' headers; within each group by table name, then ascending id.
// Rows the transaction holds already stay held; a number naming no row locks
// nothing. SQLite transactions hold the whole database from their start, so
// there nothing is sent.
void lockSettlement(db::Connection& c, const std::vector<HeaderKey>& documents, const std::vector<HeaderKey>& money);

// What a step (audit, un-audit, void) of money document `djbh` works on, as
// lockMoneyStep reads it under its locks.
struct MoneyStep {
    HeaderState state;           // the money header's
    QVariantMap header;          // its wldwbh, lx, ze, dddh and yddh as stored
    std::vector<SettlingLine> lines;  // in document number order
    int decimals = 2;            // the account set's amount decimals
};

// Locks, in the order lockSettlement keeps, what a step of money document
// `djbh` changes: the documents its lines name, the order its deposit names
// in `dddh` and the document that wrote it automatically (`yddh`), then its
// own header; and reads its lines with the documents they name. On
// PostgreSQL the documents are locked and read with the lines by one
// statement, then the header is locked and read by a second: two statements
// whatever the number of lines (an advance with an order locks the order by
// one more). Every change of the lines rewrites the header, so only a header
// rewritten between the two (its row version moved) has its lines read
// again, under its lock; when they name documents not locked first the step
// ends with db::DbError::locksOutdated, since locking them after the header
// would go against the one order, and the operation runs again from a fresh
// read.
// SQLite reads it all by one statement. Called before the step decides
// anything.
MoneyStep lockMoneyStep(db::Connection& c, const MoneySide& side, const QString& djbh);

// The write-off routine of a side, run inside the caller's transaction: it
// locks the money header and refuses (ret 1) a document not in the state its
// step leaves from; then it moves `yje` of every document its lines name by
// the line's `bckje` (turned back to the document's own sign for the negated
// kinds) and sets `sfcw`. The audit refuses, naming it, a line whose document
// is not there (or is of the other side), is not audited, is void or belongs
// to another partner than the money document's (the first such line in
// document number order): money is only ever booked against documents in
// effect, or is not the one the line recorded (isRecordedDocument). Un-audit
// and void refuse, naming it, a line whose booking cannot be taken back
// (isBookedDocument: its document is gone, cleared by the data clearing, or
// another took its number). Flags, stamps and order deposits
// are the caller's. The documents' engine runs the second form on the step it
// locked and checked itself, as it calls the stock routine; `closing`, when
// given, is its closing write (see ClosingWrite), made from the step's header
// and sent with the routine's own write (one statement on PostgreSQL), and
// `closedRows` tells the rows it changed.
ProcedureResult runWriteOff(db::Connection& c, const MoneySide& side, const QString& djbh, StockOperation op);
ProcedureResult runWriteOff(db::Connection& c, const MoneySide& side, const MoneyStep& step, StockOperation op,
                            const ClosingWrite& closing = {});

// Registers the routines above by their names, fkd_sh/fs/zf and skd_sh/fs/zf,
// and the offsets' take-back routines.
void registerMoneyRoutines();

}  // namespace ld::database
