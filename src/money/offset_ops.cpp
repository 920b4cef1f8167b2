#include "money/offset_ops.h"

#include "family/operation.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using family::Refusal;
using family::runOperation;

// The state checks of the advance read again (locked inside a transaction):
// no row `missing`, then the type, audited and void refusals.
void refuseAdvanceState(db::Connection& c, const OffsetKind& k, const QString& djbh, const QString& missing) {
    if (const QString r = family::storedEditRefusal(c, k.document(), djbh, kOffsetLineSet, missing); !r.isEmpty())
        throw Refusal{r};
}

}  // namespace

const QString& OffsetKind::typeRefusal() const {
    return money->document.tables.storedLineSets.at(kOffsetLineSet).edit->typeRefusal;
}

const OffsetKind& prepaymentOffsetKind() {
    static const OffsetKind k{.money = &paymentKind(),
                              .side = &database::prepaymentOffsets(),
                              .noun = u"预付冲应付"_s,
                              .listForm = u"sp_yfcyfgl_frm"_s,
                              .listCaption = u"预付冲应付管理"_s,
                              .entryForm = u"sp_yfcyfglck_frm"_s,
                              .findForm = u"sp_yfcyfglfind_frm"_s,
                              .settingsForm = u"sp_yfcyfglsz_frm"_s,
                              .action = u"cwgl_yfcyfgl"_s,
                              .settingsKey = u"yfcyfgl_bcwdjh"_s,
                              .rightsStem = u"07a4f1"_s,
                              .helpChapter = u"财务管理\\预付冲应付\\"_s};
    return k;
}

const OffsetKind& advanceReceiptOffsetKind() {
    static const OffsetKind k{.money = &receiptKind(),
                              .side = &database::advanceReceiptOffsets(),
                              .noun = u"预收冲应收"_s,
                              .listForm = u"sp_yscysgl_frm"_s,
                              .listCaption = u"预收冲应收管理"_s,
                              .entryForm = u"sp_yscysglck_frm"_s,
                              .findForm = u"sp_yscysglfind_frm"_s,
                              .settingsForm = u"sp_yscysglsz_frm"_s,
                              .action = u"cwgl_yscysgl"_s,
                              .settingsKey = u"yscysgl_bcwdjh"_s,
                              .rightsStem = u"07a3f1"_s,
                              .helpChapter = u"财务管理\\预收冲应收\\"_s};
    return k;
}

Outcome checkAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"处理数据时出现错误!"_s, [&]() -> Outcome {
        refuseAdvanceState(c, k, djbh, u"没有选中数据!"_s);
        return {};
    });
}

Outcome finishAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"处理数据时出现错误!"_s, [&]() -> Outcome {
        db::Transaction tx(c);
        refuseAdvanceState(c, k, djbh, u"没有选中数据!"_s);
        family::finishIn(c, k.document(), djbh);
        tx.commit();
        return {};
    });
}

QString readOffsetAfterSave(db::Connection& c, const OffsetKind& k) {
    return c.scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = ?"_s, {k.settingsKey}).toString();
}

void saveOffsetAfterSave(db::Connection& c, const OffsetKind& k, bool print) {
    db::Transaction tx(c);
    c.execute(u"DELETE FROM sp_kdszb WHERE gjz = ?"_s, {k.settingsKey});
    if (print)
        c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, ?, 'N', '2')"_s,
                  {k.settingsKey, u"保存完单据后"_s});
    tx.commit();
}

}  // namespace ld::money
