#pragma once

#include <QString>
#include <vector>

#include "database/offset_routines.h"
#include "money/money_ops.h"

namespace ld::money {

// One kind of advance offset: prepayments set against purchase documents, or
// advance receipts set against sales documents. The money kind gives the
// advances' table, their type and the settled documents; the rest is here.
struct OffsetKind {
    const MoneyKind* money;
    const database::OffsetSide* side;
    QString noun;           // "预付冲应付"
    QString listForm;       // "sp_yfcyfgl_frm": layout and report key
    QString listCaption;    // "预付冲应付管理"
    QString entryForm;      // "sp_yfcyfglck_frm"
    QString findForm;       // "sp_yfcyfglfind_frm"
    QString settingsForm;   // "sp_yfcyfglsz_frm"
    QString action;         // "cwgl_yfcyfgl"
    QString settingsKey;    // "yfcyfgl_bcwdjh"
    QString rightsStem;     // "07a4f1"
    QString helpChapter;    // "财务管理\\预付冲应付\\"

    QString right(const char* button) const { return rightsStem + QString::fromLatin1(button) + QStringLiteral("z"); }
    const QString& advanceType() const { return money->advanceType(); }  // "预付款"
    const QString& settledNoun() const { return money->settledNoun(); }  // "采购单据"
    // "此单据的付款类型不是预付款!"
    QString typeRefusal() const;
};

const OffsetKind& prepaymentOffsetKind();
const OffsetKind& advanceReceiptOffsetKind();

// The offset lines stored for an advance, in saving order.
std::vector<WriteOffLine> readOffsetLines(db::Connection& c, const OffsetKind& k, const QString& djbh);

// What the entry form hands the save: the advance, the lines as the form
// loaded them (the basis the operator changed) and the lines to store; a line
// kept from the basis carries its id, a new one id 0.
struct OffsetDraft {
    QString djbh;
    std::vector<WriteOffLine> basis;
    std::vector<WriteOffLine> lines;
};

// The checks of the lines before anything is written, in the order the
// operator meets them: a line without a document or a date, a document twice
// (letter case ignored), then the total against the advance's total `ze`
// (each side of zero as the advance's). Empty message: the lines may go.
Outcome checkOffsetLines(const OffsetKind& k, const std::vector<WriteOffLine>& lines, double ze, int decimals);

// Saves the offsets of an audited advance in one transaction. It locks the
// settled documents of the stored, loaded and new lines and then the advance
// (the one order of every step that moves money between documents), checks
// the advance and that its stored lines are still those the form loaded, runs
// the take-back routine, applies each line to its document (refusing,
// by name, a document gone, of another partner, un-audited or voided
// meanwhile), writes the line changes and stamps `ycje`, `sfone` and the
// offsetting operator and time on the advance.
Outcome saveOffsets(db::Connection& c, const OffsetKind& k, const OffsetDraft& d, const Operator& op, int decimals);

// 删除: takes the advance's offsets off its documents, removes its lines and
// sets `ycje` 0 and `sfone` "N", in one transaction locked as the save.
Outcome deleteOffsets(db::Connection& c, const OffsetKind& k, const QString& djbh, const Operator& op);

// 完成: marks an audited, unvoided advance as finished; lines and amounts stay.
Outcome finishAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh);

// The stored state checks of 冲款 and 完成 on the advance read again: no
// row "没有选中数据!", then the type, audited and void refusals.
Outcome checkAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh);

// What follows a save of the offsets: "2" print, anything else nothing.
QString readOffsetAfterSave(db::Connection& c, const OffsetKind& k);
// Stores it: printing writes the settings row, nothing removes it.
void saveOffsetAfterSave(db::Connection& c, const OffsetKind& k, bool print);

}  // namespace ld::money
