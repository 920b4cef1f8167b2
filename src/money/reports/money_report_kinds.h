#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::money {

// Every money report screen with a menu action: each side's detail and
// summary reports, each offset kind's, the partner statements and the
// settlement analyses and lists. The composition root registers them in the
// catalogue.
std::vector<const family::reports::ReportKind*> moneyReports();

}  // namespace ld::money
