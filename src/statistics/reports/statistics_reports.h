#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::statistics {

// Every statistics report screen with a menu action: the reports across the
// trading kinds, the rankings, sales with profit and sales performance, and
// the stock ledger. The composition root registers them in the catalogue.
std::vector<const family::reports::ReportKind*> statisticsReports();

}  // namespace ld::statistics
