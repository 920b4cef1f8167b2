#pragma once

// The goods import: new goods items from the rows of a worksheet whose first
// row names the columns. Every row is checked before anything is written;
// then all rows go in one transaction, or none does.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "goods/goods_ops.h"
#include "kit/office/workbook.h"

namespace ld::goods {

// The 21 captions the first row must carry (in any order).
QStringList importCaptions();

struct ImportOptions {
    GoodsSettings settings;
    Operator op;
    bool askDuplicateNames = true;  // "名称重复提示"
    Confirm confirm;                // asks whether to skip a row whose name exists
    // Called after each checked row with the rows checked so far; false
    // interrupts before anything is written.
    std::function<bool(int checked)> checking;
    // Called after each written row with (done, total); false interrupts,
    // which rolls everything back.
    std::function<bool(int done, int total)> progress;
};

struct ImportOutcome {
    int ret = 0;         // 0: imported (or nothing to do)
    QString message;     // the system's text when ret != 0 (empty when interrupted)
    int row = 0;         // worksheet row of the refusal (the first data row is 2)
    int column = 0;      // worksheet column of the refusal (1 = A), 0 when none
    int imported = 0;
    bool interrupted = false;
    bool empty = false;  // at most one row or one column: nothing done, nothing said
};

// `sheet` is the worksheet, the caption row first; the columns are found by
// their captions before any row is read. A sheet of at most one row or one
// column holds nothing to import: nothing is done, nothing said (empty).
ImportOutcome importGoods(db::Connection& c, const office::Sheet& sheet, const ImportOptions& options);

}  // namespace ld::goods
