#pragma once

#include <QString>

#include "database/money_routines.h"
#include "database/procedures.h"

namespace ld::database {

// One kind of advance offset as the database side sees it: the money side
// whose advances it offsets, the table of its offset lines and its take-back
// routine.
struct OffsetSide {
    const MoneySide* money;
    QString routine;    // "yfcyf_fs"
    QString lineTable;  // "sp_fkdjl02b"
};
const OffsetSide& prepaymentOffsets();
const OffsetSide& advanceReceiptOffsets();

// The take-back routine of an offset side (yfcyf_fs, yscys_fs), run inside
// the caller's transaction; registerOffsetRoutines gives it its names. The
// documents' line-editing operation, which edits the offsets, takes back only
// what the changed lines settled instead. It takes back, on every settled document
// the advance's present offset lines name, the amount those lines applied, and
// sets the document's `sfcw` again; missing documents, and documents a line's
// booking cannot be taken back from (isBookedDocument), are skipped, the lines
// and the advance's row stay as they are. It makes no state check (it runs
// also for an advance without lines) and always answers ret 0. The settled
// rows are locked in number order; callers lock them first through
// lockSettlement.
ProcedureResult takeBackOffsets(db::Connection& c, const OffsetSide& side, const QString& djbh);
void registerOffsetRoutines();

}  // namespace ld::database
