#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::stock {

// Every stock report screen with a menu action: each stock kind's detail and
// summary reports, in the order of the kinds, and the stock cost analysis.
// The stock alarm window's two pages share the window's action and rights,
// so the window's menu row and rights stay its own. The composition root
// registers them in the catalogue.
std::vector<const family::reports::ReportKind*> stockReports();

}  // namespace ld::stock
