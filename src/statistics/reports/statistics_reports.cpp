#include "statistics/reports/statistics_reports.h"

#include "statistics/ledger_ops.h"
#include "statistics/reports/trade_reports.h"

namespace ld::statistics {

std::vector<const family::reports::ReportKind*> statisticsReports() {
    std::vector<const family::reports::ReportKind*> out = tradeReports();
    out.push_back(&stockLedgerReport());
    return out;
}

}  // namespace ld::statistics
