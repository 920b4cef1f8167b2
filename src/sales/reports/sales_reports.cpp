#include "sales/reports/sales_reports.h"

#include "sales/reports/delivery_reports.h"
#include "sales/reports/order_reports.h"
#include "sales/reports/return_reports.h"

namespace ld::sales {

std::vector<const family::reports::ReportKind*> salesReports() {
    return {&quotationDetailReport(),   &quotationSummaryReport(),    &salesOrderDayReport(),
            &salesOrderMonthReport(),   &salesOrderDetailReport(),    &salesOrderSummaryReport(),
            &salesOrderExecutionReport(), &deliveryDayReport(),       &deliveryMonthReport(),
            &deliveryDetailReport(),    &deliverySummaryReport(),     &deliveryExecutionReport(),
            &salesReturnDetailReport(), &salesReturnSummaryReport(),  &salesExchangeDetailReport(),
            &salesExchangeSummaryReport()};
}

}  // namespace ld::sales
