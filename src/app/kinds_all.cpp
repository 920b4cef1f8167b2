#include "app/kinds_all.h"

#include "family/catalogue.h"
#include "money/money_kind.h"
#include "money/money_reports.h"
#include "purchase/purchase_kinds.h"
#include "purchase/reports/purchase_reports.h"
#include "sales/reports/sales_reports.h"
#include "sales/sales_kinds.h"
#include "statistics/reports/statistics_reports.h"
#include "stock/stock_kinds.h"
#include "stock/stock_reports.h"

namespace ld::app {

void registerAllKinds() {
    // A kind registered again keeps its place, so a second call changes nothing.
    family::registerKinds(purchase::purchaseKinds());
    family::registerKinds(sales::salesKinds());
    family::registerKinds(stock::stockKinds());
    family::registerKinds(money::moneyKinds());
    // The report screens after the kinds whose documents they read; each
    // keeps the place the menu table holds for it.
    family::registerReportKinds(purchase::purchaseReports());
    family::registerReportKinds(sales::salesReports());
    family::registerReportKinds(stock::stockReports());
    family::registerReportKinds(money::moneyReports());
    family::registerReportKinds(statistics::statisticsReports());
}

}  // namespace ld::app
