#pragma once

#include "family/documentkind.h"

namespace ld::stock {

// The facts in which the one-warehouse stock documents differ: other
// stock-in and stock-out, and the partner stock kinds (borrowing, lending,
// gifts, outsourced processing). Everything else of their descriptors
// follows from these.
struct StockDocumentFacts {
    const char* code;          // "sprk"
    const char* noun;          // "其它入库": captions, sequence name, ledger type
    const char* documentNoun;  // "其它入库单": "上一笔不是...!"
    const char* prefix;        // "KR"
    const char* dateLabel;     // "入库日期"
    const char* warehouse;     // "入库仓库"
    const char* category;      // "rklb": the header's category column; nullptr: none
    const char* categoryLabel; // "入库类别"
    const char* rights;        // "06b9f1"
    const char* priceSource;   // "2"
    int sign;                  // +1 stock rises on audit, -1 it falls
    bool partnerNumber;        // the header keeps the partner's own number `wldwdh`
    // Quantities and amounts are never negative: the direction is the kind's.
    bool nonNegativeLines = false;
    // The header's list boxes match without letter case at saving.
    bool listsIgnoreCase = false;
    // The kind's place in the stock cost calculation; 0: not offered.
    int costPlace = 0;
};

family::DocumentKind describeStockDocument(const StockDocumentFacts& facts);

// Other stock-in ("KR", stock rises on audit) and other stock-out ("KC",
// stock falls): one warehouse, a category, an optional partner, no discount
// and no money section. The two differ only in the facts of these descriptors.
const family::DocumentKind& otherStockInKind();
const family::DocumentKind& otherStockOutKind();

}  // namespace ld::stock
