#pragma once

#include <QString>

#include "database/money_routines.h"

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

// Registers yfcyf_fs and yscys_fs. Each takes back, on every settled document
// the advance's present offset lines name, the amount those lines applied, and
// sets the document's `sfcw` again; missing documents are skipped, the lines
// and the advance's row stay as they are. It makes no state check (it runs
// also for an advance without lines) and always answers ret 0. The settled
// rows are locked in number order; callers lock them first through
// lockSettlement.
void registerOffsetRoutines();

}  // namespace ld::database
