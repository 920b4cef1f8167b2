#pragma once

#include <QString>
#include <vector>

#include "database/offset_routines.h"
#include "family/line_edit_ops.h"
#include "money/money_ops.h"

namespace ld::money {

// One kind of advance offset: prepayments set against purchase documents, or
// advance receipts set against sales documents. The money kind gives the
// advances' table, their type, the settled documents and the offset lines,
// a line set it edits on the stored advance; the forms' names are here.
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
    const QString& typeRefusal() const;
    // The money kind, whose stored set `kOffsetLineSet` holds the offsets.
    const family::DocumentKind& document() const { return money->document; }
};

const OffsetKind& prepaymentOffsetKind();
const OffsetKind& advanceReceiptOffsetKind();

// The money kind's stored line set that holds the offsets (its
// `storedLineSets`): write-off lines, which the documents' line-editing
// operation (family::editStoredLines) edits and checks
// (family::storedLinesRefusal) on the audited advance.
inline constexpr size_t kOffsetLineSet = 0;

// 完成: marks an audited, unvoided advance as finished (the documents'
// finishing on the money kind); lines and amounts stay.
Outcome finishAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh);

// The stored state checks of 冲款 and 完成 on the advance read again: no
// row "没有选中数据!", then the type, audited and void refusals.
Outcome checkAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh);

// What follows a save of the offsets: "2" print, anything else nothing.
QString readOffsetAfterSave(db::Connection& c, const OffsetKind& k);
// Stores it: printing writes the settings row, nothing removes it.
void saveOffsetAfterSave(db::Connection& c, const OffsetKind& k, bool print);

}  // namespace ld::money
