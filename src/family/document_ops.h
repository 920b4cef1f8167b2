#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <any>
#include <optional>
#include <vector>

#include "database/stock_routines.h"
#include "family/documentkind.h"
#include "kit/db/connection.h"

namespace ld::family {

struct CompiledLineSet;

// Who is working: stamped into saves, audits and voids.
struct Operator {
    QString code;
    QString name;
};

// A business outcome: ret 0 is success; otherwise `message` is the system's
// own text for the operator.
struct Outcome {
    int ret = 0;
    QString message = {};
    bool ok() const { return ret == 0; }
};

// One line of a draft: a row in its set's column order (the set's
// `columns`, as CompiledLineSet holds them), numbers as numbers; the save
// checks each value once and inserts the row as it is.
struct LineDraft {
    qint64 id = 0;           // the saved line's id; 0 for a new line
    QVariantList values;     // one value per column of the set, in its order
};

// A line of the kind's set `set` made from values a caller holds by column
// name (the automatic money document, a test's fixture): each put at its
// column's position once, a column it lacks left null, names the set does
// not write dropped.
LineDraft namedLine(const DocumentKind& k, const QVariantMap& values, size_t set = 0, qint64 id = 0);
// The position of `column` in the rows of the kind's set `set`; -1 when the
// set does not write it.
int lineColumnAt(const DocumentKind& k, const QString& column, size_t set = 0);

// What the entry form hands the save: the header values by column and the
// lines. In update mode lines keep their ids, so later documents that point
// at them stay valid.
struct DocumentDraft {
    enum class Mode { Add, Update };
    Mode mode = Mode::Add;
    QString djbh;            // update: the document saved
    QVariantMap header;
    std::vector<LineDraft> lines;
    // The lines of the kind's further line sets, one list per set in the
    // kind's order (`KindTables::moreLineSets`); missing lists are empty.
    std::vector<std::vector<LineDraft>> moreLines = {};

    // The lines of line set `set` (0: `lines`).
    const std::vector<LineDraft>& linesOf(size_t set) const;
};

struct SaveResult : Outcome {
    QString djbh = {};
};

// Writes a document in one transaction: a new number (add), the lines, then
// the header as unaudited and not void. `ze` is the lines' amounts summed and
// rounded to the amount decimals. Every number of the draft must be finite
// and within its column's range (else a message and nothing written); amounts
// are rounded to the amount decimals. A deadlock or serialization failure is
// retried once, here and in the operations below. An update re-reads the header inside the
// transaction and refuses a document another PC audited or deleted meanwhile;
// it never writes sfsh 'N' over an audited row, keeps yje (the money already
// booked) and settles the document again by its new total (sfcw).
SaveResult saveDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& d, const Operator& op,
                        int amountDecimals);
// The same for a draft whose lines the caller has taken through their sets'
// rules already (checkLineNumbers, then derived and checked by settleRow: a
// stocktake's save), so each value is checked once: the header is checked,
// the lines are written as they are.
SaveResult saveSettledDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& d, const Operator& op,
                               int amountDecimals);

// How the automatic money document is configured: no settings row means on
// and audited; bt "N" switches it off; sz "2" makes it unaudited.
struct MoneySetting {
    bool on = true;
    bool audited = true;
};
MoneySetting readMoneySetting(db::Connection& c, const QString& settingsKey);

// The automatic money document a header points at (`cwdh`), as stored.
struct StoredMoneyDocument {
    QString number;               // `cwdh`; empty when the audit made none
    bool exists = false;          // the document is still there
    bool createdAudited = false;  // the audit made it audited (and added to `yje`), as the header records
    bool unaudited = false;       // still unaudited: un-audit and void remove it
};
StoredMoneyDocument storedMoneyDocument(db::Connection& c, const DocumentKind& k, const QString& djbh);
// The question asked before un-audit (or void) removes that document: the
// head for an audited or unaudited document, its number and the operation's
// tail. Empty when there is no document to ask about.
QString moneyDocumentQuestion(const DocumentKind& k, const StoredMoneyDocument& m, bool voiding);

// "Y" when the document is fully settled: for ze >= 0 when yje >= ze, for a
// negative total when yje <= ze.
QString settledFlag(double ze, double yje);

// Audit, un-audit and void: the kind's procedure first (it locks and checks
// the header, so a document is never audited twice), then the automatic
// money document and the header's own columns, all in one transaction. A
// kind without procedures locks and checks the header itself and refuses the
// wrong state with the system's message for it. The flags are written by a
// conditional update, so a step never lands on a header in another state.
// The audit records with the header (`cwdhsh`) whether it wrote the money
// document audited, and settles the document again (`sfcw`). Un-audit and
// void decide about the money document from that record: they remove one the
// audit made audited and take its amount back from `yje`, and remove one
// still unaudited without touching `yje`. While any other audited, unvoided
// money document writes money off the document (its own automatic one
// audited later in the money module included), un-audit, void and delete are
// refused until that one is un-audited. The headers are locked in the order
// lockSettlement keeps.
Outcome auditDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                      int amountDecimals);
Outcome unauditDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                        int amountDecimals);
Outcome voidDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                     int amountDecimals);
// An audit's question to the operator before it goes on, and what a Yes
// accepts for the audit run again.
struct AuditQuestion {
    QString text;
    std::any accepted;
};
// The outcome of an audit that may ask first: done or refused as an Outcome
// says, or, with `question`, nothing changed until the operator answers.
struct AuditOutcome : Outcome {
    std::optional<AuditQuestion> question = {};
};
// The audit of a saved document as the kind audits it: the kind's own
// (`KindStock::audit`) with what the operator accepted of its last question,
// else auditDocument, which never asks.
AuditOutcome auditOrAsk(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                        const LineDecimals& d, const std::any& accepted);
// Why every audit of the kind refuses the saved document's lines as they
// stand: the first line, in saving order, holding a number below zero in a
// column refused so at audit, as "商品编号" + its code + "的" + the column's
// title + "不能小于0!"; empty when none. Reads only.
QString lineAuditRefusal(db::Connection& c, const DocumentKind& k, const QString& djbh);

// lineAuditRefusal's check of one line set on lines a caller reads itself, so
// that one reading of a document's lines serves it beside the caller's own
// checks. The caller selects the line's `spbh`, `selectItems()` and at least
// the lines `condition()` holds for (both on the lines under `alias`), in
// saving order, and hands each row to `see`.
class BelowZeroAtAudit {
public:
    BelowZeroAtAudit(const CompiledLineSet& set, const QString& alias);
    // Whether the set refuses any number below zero at audit.
    bool any() const { return !m_columns.isEmpty(); }
    // The columns the check reads.
    const QStringList& columns() const { return m_columns; }
    // A line that may be refused, as a condition; "" when none may be.
    QString condition() const;
    // What `see` reads of a line: ", <item> AS ld_below0", ...
    QString selectItems() const;
    void see(const db::Query& q);
    // Every number refused has its first line: later rows change nothing.
    bool complete() const;
    // The refusal of the rows seen: the first number, in the rules' order,
    // found below zero, named by its first line; empty when none.
    QString refusal() const;

private:
    QString m_alias;
    QStringList m_columns, m_titles;
    std::vector<std::optional<QString>> m_first;  // per number: the goods code of its first line below zero
};

// The audit of a document whose caller holds its header locked inside its
// own open transaction, found it in a state that may be audited and refused
// what lineAuditRefusal refuses; `quantitiesStorable` when the caller's
// reading of the lines found every quantity the stock moves by storable too.
// Does the rest of what auditDocument does, inside the caller's transaction;
// a refusal is thrown as Refusal (operation.h).
void auditLockedDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                         int amountDecimals, bool quantitiesStorable);

// The stock routine of a kind as its descriptor describes it: its legs in
// table and column names, its ledger type, its source lines and line cost.
database::StockKind stockKindOf(const DocumentKind& k);
// The header columns a step goes on from once the kind's stock routine has
// read the header under its lock: a money document's amounts and details.
QStringList headerColumnsAfterRoutine(const DocumentKind& k);

// Whether the lists warn of negative stock before an operation of the kind,
// given the system's switch `spfkcstx` (0 off).
bool warnsOfNegativeStock(const DocumentKind& k, int spfkcstx);

// The goods whose stock the audit (or the un-audit or void) of the saved
// document would take below zero, as the kind's legs move it. Reads only.
std::vector<dataset::NegativeStockRow> previewNegativeStock(db::Connection& c, const DocumentKind& k,
                                                            const QString& djbh, database::StockOperation op);

// Deletes an unaudited document with the lines of every line set; re-reads
// the header first and is refused as un-audit is while a money document
// writes money off it.
Outcome deleteDocument(db::Connection& c, const DocumentKind& k, const QString& djbh);

// 完成: marks an audited, unvoided document finished (its `finishedColumn`
// 'Y'), so the source pickers stop offering it. The header is re-read and
// locked first. One operation, retried as every other is (runOperation).
Outcome finishDocument(db::Connection& c, const DocumentKind& k, const QString& djbh);
// The same inside a caller's operation: a refusal is thrown (Refusal) and a
// database fault goes on to the caller's retry.
void finishIn(db::Connection& c, const DocumentKind& k, const QString& djbh);

}  // namespace ld::family
