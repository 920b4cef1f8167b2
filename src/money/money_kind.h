#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "database/money_routines.h"
#include "family/documentkind.h"

namespace ld::money {

// Everything that tells payments from receipts, as the forms read it. A side
// is declared once, as its database::MoneySide (which the routines and the
// automatic money documents read too): every fact here, the forms' names and
// keys and `document` are made from it. The list, the entry form and the
// pickers read these facts; the save, audit, un-audit, void and delete are
// the documents' own operations, driven by `document`: the side's document
// kind (its settlement effect the side) with the forms' names and keys,
// and the advances' offsets as its stored line set, which the documents'
// line-editing operation edits on the audited advance.
struct MoneyKind {
    const database::MoneySide* side;  // tables, settled documents, routines
    QString noun;                     // "付款单", from the side
    QString prefix;                   // "YF": number prefix and sequence key, from the side
    QString sequenceName;             // "付款单", from the side
    QString verb;                     // "付款"
    QString trade;                    // "采购": the settled documents' area
    QString orderTable;               // "sp_cgddb": deposits, from the side
    QString orderNoun;                // "采购订单"
    QString offsetTable;              // "sp_fkdjl02b", from the side
    QString offsetRefusal;            // from the side
    QStringList types;                // "预付款", "应付款", "其它付款"
    QString paidTitle;                // "已付金额"
    QString openTitle;                // "未付金额"
    QString thisTitle;                // "本次付款金额"
    QString dateTitle;                // "进货日期"
    QString totalTitle;               // "进货金额"

    // Forms, keys and rights.
    QString listForm;        // "sp_fkdgl_frm": layout and report key
    QString listCaption;     // "付款单管理", from the side
    QString entryForm;       // "sp_fkdgladd_frm"
    QString action;          // "cwgl_fkdgl"
    QString settingsPrefix;  // "fkdgl_"
    QString rightsStem;      // "07a2f1"
    QString helpChapter;     // "财务管理\\付款单\\"

    std::vector<family::FormColumn> headerColumns;
    std::vector<family::FormColumn> lineColumns;
    std::vector<family::FormColumn> entryLineColumns = {};  // the entry form's order of the lines

    family::DocumentKind document = {};

    const QString& advanceType() const { return types[0]; }
    const QString& settledNoun() const { return side->settledNoun; }  // "采购单据"
    QString right(const char* button) const { return rightsStem + QString::fromLatin1(button) + QStringLiteral("z"); }
    QString procedure(const char* suffix) const { return side->code + QString::fromLatin1(suffix); }
    bool negated(const QString& dh) const;
};

// What every list of a side's documents shows after its own leading
// columns: the payment method, account, original number, the partner's and
// the contact's details, the stamps, the order (`orderNoun` + "号") and the
// source document, and the remark.
std::vector<family::FormColumn> documentColumns(const QString& orderNoun);

// The lines as an entry form shows them: the remark typed before the
// amount left, which is derived.
std::vector<family::FormColumn> entryColumnsOf(std::vector<family::FormColumn> columns);
const MoneyKind& paymentKind();
const MoneyKind& receiptKind();

// The money kinds for the catalogue: payments, then receipts.
std::vector<const family::DocumentKind*> moneyKinds();

// Registers the money kinds in the catalogue, which makes their tables known
// below the family as the document kinds do theirs: the header, the
// write-off lines and the lines offsetting an advance.
void registerMoneyTables();

}  // namespace ld::money
