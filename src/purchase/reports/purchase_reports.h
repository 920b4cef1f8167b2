#pragma once

#include <vector>

#include "family/reports/reportkind.h"

namespace ld::purchase {

// Every purchase report screen with a menu action, in menu order: the
// requisition's, the order's, the receipt's, the return's and the exchange's
// reports, the plan and price analyses and the goods price history. The
// composition root registers them in the catalogue.
std::vector<const family::reports::ReportKind*> purchaseReports();

}  // namespace ld::purchase
