#include "purchase/reports/purchase_reports.h"

#include "purchase/reports/order_reports.h"
#include "purchase/reports/price_reports.h"
#include "purchase/reports/receipt_reports.h"
#include "purchase/reports/return_reports.h"

namespace ld::purchase {

std::vector<const family::reports::ReportKind*> purchaseReports() {
    return {&requisitionDetailReport(), &requisitionSummaryReport(), &requisitionExecutionReport(),
            &orderDayReport(),          &orderMonthReport(),         &orderDetailReport(),
            &orderSummaryReport(),      &orderExecutionReport(),     &receiptDayReport(),
            &receiptMonthReport(),      &receiptDetailReport(),      &receiptSummaryReport(),
            &receiptExecutionReport(),  &returnDetailReport(),       &returnSummaryReport(),
            &exchangeDetailReport(),    &exchangeSummaryReport(),    &purchasePlanAnalysisReport(),
            &purchasePriceAnalysis(),   &goodsPriceHistory()};
}

}  // namespace ld::purchase
