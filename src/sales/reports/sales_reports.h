#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::sales {

// Every sales report screen with a menu action, in menu order: the
// quotation's, the order's, the delivery's, the return's and the exchange's
// reports. The composition root registers them in the catalogue.
std::vector<const family::reports::ReportKind*> salesReports();

}  // namespace ld::sales
