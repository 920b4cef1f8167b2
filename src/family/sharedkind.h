#pragma once

#include "family/documentkind.h"

namespace ld::family {

// What names a kind kept in another kind's tables (a return or an exchange
// beside its receipt or delivery): the kind gets its own code, noun, number
// prefix, forms, settings keys, rights and help, and its own labels (which
// its list's columns take), while everything else is the base kind's.
struct SharedTableKind {
    QString code;          // "cgth": forms "sp_" + code + "gl...", settings code + "gl_"
    QString noun;          // "采购退货"
    QString documentNoun;  // "采购退货单": the look navigation's texts
    QString prefix;        // "CT"
    QString area;          // "cggl": action area + "_" + code + "gl"; help chapter area name below
    QString helpArea;      // "采购管理"
    QString rightsStem;    // "04a4f1"
    int stockSign = 0;
    QString executedColumn;  // the base kind's line column its audit raises ("thsl")
    QString dateLabel;       // "退货日期"
    QString warehouseLabel;  // "出库仓库"
    QString dueDateLabel;    // "收款期限"
};

// The base kind renamed as the shared-table kind describes: its lines may be
// drawn from the base kind's lines, never negative, and no copy picker; it
// has no place of the base kind's in the stock cost calculation.
DocumentKind kindSharingTables(const DocumentKind& base, const SharedTableKind& s);

// The base kind as the source picker of a kind drawing its lines sees it:
// that kind's executed column (with its title) and finished flag.
DocumentKind drawnBy(const DocumentKind& base, const QString& executedColumn, const QString& executedTitle,
                     const QString& finishedColumn);

}  // namespace ld::family
