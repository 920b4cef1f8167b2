#include "database/offset_routines.h"

#include "database/procedures.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::database {

ProcedureResult takeBackOffsets(db::Connection& c, const OffsetSide& side, const QString& djbh) {
    const int decimals = amountDecimals(c);
    for (const LineAmount& l : lineAmounts(c, side.lineTable, djbh)) {
        if (l.dh.isEmpty() || !isSettledNumber(*side.money, l.dh)) continue;
        // An amount that is no storable number would leave the document's
        // settled amount NaN for good; nothing is taken back then.
        if (!dataset::isStorable(l.bckje))
            throw db::DbError(side.money->settledNoun + l.dh + u"的本次冲款金额不是有效的数值!"_s);
        // A document that is not the one the line was booked on gets nothing back.
        const SettlingLine line{.dh = l.dh,
                                .bckje = l.bckje,
                                .settles = true,
                                .row = lockSettledRow(c, *side.money, l.dh),
                                .rq = l.rq,
                                .ze = l.ze};
        if (!isBookedDocument(*side.money, line, {}, decimals)) continue;
        moveSettledAmount(c, *side.money, l.dh, line.row, l.bckje, -1, decimals);
    }
    return {.ret = 0};
}

const OffsetSide& prepaymentOffsets() {
    static const OffsetSide side{.money = &paymentSide(), .routine = u"yfcyf_fs"_s, .lineTable = paymentSide().offsetLineTable};
    return side;
}

const OffsetSide& advanceReceiptOffsets() {
    static const OffsetSide side{.money = &receiptSide(), .routine = u"yscys_fs"_s, .lineTable = receiptSide().offsetLineTable};
    return side;
}

void registerOffsetRoutines() {
    for (const OffsetSide* side : {&prepaymentOffsets(), &advanceReceiptOffsets()}) {
        registerProcedure(side->routine, [side](db::Connection& c, const QVariantList& a, const ClosingWrite&) {
            return takeBackOffsets(c, *side, a.value(0).toString());
        });
    }
}

}  // namespace ld::database
