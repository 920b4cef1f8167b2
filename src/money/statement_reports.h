#pragma once

#include "family/reports/reportkind.h"

namespace ld::money {

// The supplier and customer statements: partner by partner, every audited,
// not void purchase (sales) document with its total, settled and open
// amount in its own and in the base currency, each header row followed by
// its goods lines. Returns and exchanges count with their kinds' signs. The
// rows are one statement: a header row per document (`djbh` set, amounts,
// no goods) and a line row per line (goods, `sl`, `je`, custom columns,
// `djbh` empty), each carrying the partner's code in `tempbh`; a document
// without lines still has one line row, holding only `tempbh`.
const family::reports::ReportKind& supplierStatement();  // 供应商对帐明细表
const family::reports::ReportKind& customerStatement();  // 客户对帐明细表

}  // namespace ld::money
