#pragma once

#include "family/reports/reportkind.h"

namespace ld::stock {

// The assembly's detail and summary reports: both read the consumed and the
// produced lines as one set, each line marked with its goods type `spcklx`
// ("出库商品" or "入库商品"), which is also a criterion.
const family::reports::ReportKind& assemblyDetailReport();
const family::reports::ReportKind& assemblySummaryReport();

}  // namespace ld::stock
