#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "family/document_ops.h"
#include "money/money_kind.h"

namespace ld::money {

using family::LineDraft;
using family::Operator;
using family::Outcome;
using family::SaveResult;
using family::WriteOffColumn;

// A write-off line is a row of the write-off columns (WriteOffColumn): a
// snapshot of the settled document when the line was made (its total, paid
// and open amounts in the line's sign) and the amount this document writes
// off. The entry form's lines, the checks, the offsets' edit and the save
// hold it so.

// A settled document as the lines are made from it, with its partner and state.
struct SettledDocument {
    QString djbh;
    QDate kdrq;
    double ze = 0;
    double yje = 0;
    QString wldwbh = {};
    QString sfsh = {};
    QString sfzf = {};
};

// The line for a document: its whole open amount written off, returns
// (and purchase exchanges) negated, every amount rounded, no remark.
LineDraft makeWriteOffLine(const MoneyKind& k, const SettledDocument& d, int decimals);
// After an amount changed: the amounts rounded and `hsje` derived by the
// lines' rule (wje − bckje).
void settleLine(LineDraft& l, int decimals);

// Looks up a settled document by number for a line: it must exist, belong to
// the partner when one is given, be audited and not void. `typed` is the
// number typed beside 增行 ("无此采购单据!"); otherwise a number typed into the
// grid ("没有这个采购单据!").
struct SettledLookup : Outcome {
    LineDraft line = {};
};
SettledLookup lookupSettledDocument(db::Connection& c, const MoneyKind& k, const QString& dh, const QString& partner,
                                    bool typed, int decimals);

// What the save's checks read beside the draft: the settings items marked
// required ("jbr", "wldw", "lxr", "zffs", "zhmc", "lx", "bbmc") and whether
// documents carry a currency.
struct MoneyChecks {
    QSet<QString> required = {};
    bool severalCurrencies = false;
};

// The money document's draft is the family's: header values by column
// (kdrq, jbrbh, ysdh, wldwbh, zffs, zhmc, lx, bbmc, dddh, bz; "lxr" the
// contact as the box shows it, "name【id】", empty for none; "total" the
// typed total as text) and the lines as rows of the kind's line set.
// The document's total as the save stores it: the lines' bckje summed, or
// the typed total without lines; nullopt when the typed total is no number.
std::optional<double> moneyTotal(const QVariantMap& header, const std::vector<LineDraft>& lines, int decimals);

// The save's checks, in the order the operator meets them; the message and
// the header column to focus ("line" for the grid) of the first that fails.
struct DraftCheck : Outcome {
    QString focus = {};
    // The partner the document is saved with: the header's, or without one
    // that of the document its first line settles (empty without lines).
    QString partner = {};
    // The header's partner's details (partnerDetails' columns) as the check
    // of the parties read them; empty when it did not read them.
    QVariantMap partnerRow = {};
    // The lines as the save stores them, once they passed: the document
    // numbers trimmed, the dates dates, every amount checked by the lines'
    // rules and rounded, and what is left open derived.
    std::vector<LineDraft> lines = {};
};
DraftCheck checkDraft(db::Connection& c, const MoneyKind& k, const family::DocumentDraft& d, const MoneyChecks& rules,
                      int decimals);
// The checks' steps as the entry form runs them at its stages, each in the
// order of checkDraft: the boxes required (but the handler's), the type and
// the order an advance pays; after the handler, the partner, the contact,
// the lists and the typed total of a document without lines; after the
// header, the lines (the partner the header's `wldwbh`).
DraftCheck checkMoneyTerms(db::Connection& c, const MoneyKind& k, const QVariantMap& header, bool hasLines,
                           const MoneyChecks& rules);
DraftCheck checkMoneyParties(db::Connection& c, const QVariantMap& header, bool hasLines, const MoneyChecks& rules,
                             int decimals);
DraftCheck checkWriteOffLines(db::Connection& c, const MoneyKind& k, const std::vector<LineDraft>& lines,
                              const QString& wldwbh, int decimals);

// Checks the draft, then writes it through the documents' save on the side's
// kind: a new number (add), the lines, the header as unaudited and not void,
// partner and contact details refreshed from their tables. Never touches a
// settled document.
SaveResult saveMoneyDocument(db::Connection& c, const MoneyKind& k, const family::DocumentDraft& d, const Operator& op,
                             int decimals, const MoneyChecks& rules = {});

// Audit, un-audit and void of a money document: the documents' operations on
// the side's kind, each one transaction. Its settlement effect locks the
// settled documents, the order and the header in the one order, checks the
// state on the stored header with the system's refusals, keeps an offset
// advance (un-audit, void), runs the side's routine and moves the deposit of
// the order named in `dddh`; then the header's flags and stamps.
Outcome auditMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                           int decimals);
Outcome unauditMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                             int decimals);
Outcome voidMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                          int decimals);
// Deletes an unaudited document, lines first.
Outcome deleteMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh);

// The settled documents a picker tab lists: of one kind (`prefix`, amounts as
// stored) or of every kind (empty prefix, amounts in the line's sign); the
// newest 100, all, only the open ones (audited, unvoided, not settled), or
// the newest 100 open ones (the picker's opening list); of the partner bound
// first when `withPartner`; `condition` (a search's clauses joined by AND,
// its values bound after the partner's) narrows it further.
enum class PickerList { Recent, All, Open, RecentOpen };
QString pickerSql(const MoneyKind& k, const QString& prefix, PickerList list, bool withPartner,
                  const QString& condition = {});
// The goods lines of one settled document (one bound value: its number) from
// `lineTable`, in saving order with the goods custom columns of
// `customSelect`; on the every-kind tab (`lineSign`) the quantity and amount
// in the line's sign, as the amounts above them.
QString pickerLinesSql(const MoneyKind& k, const QString& lineTable, bool lineSign, const QString& customSelect);
// The settled document by number, for a line made from it; nullopt when none.
std::optional<SettledDocument> settledDocument(db::Connection& c, const MoneyKind& k, const QString& dh);

// The partner's details a money document keeps beside its code (`wldwmc`,
// `dz`, `yb`, `shouji`, `zk`, `dh`, `cz`): from the partner list, empty
// (`zk` null) for no partner or one not listed.
QVariantMap partnerDetails(db::Connection& c, const QString& wldwbh);

// The contact box's text cut into name and id at its last bracket pair:
// "张三【12】" → {"张三", "12"}, "王【五】【7】" → {"王【五】", "7"}; nullopt
// when the brackets are missing.
std::optional<std::pair<QString, QString>> splitContact(const QString& text);

}  // namespace ld::money
