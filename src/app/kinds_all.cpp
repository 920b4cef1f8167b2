#include "app/kinds_all.h"

#include "family/catalogue.h"
#include "money/money_kind.h"
#include "purchase/purchase_kinds.h"
#include "sales/sales_kinds.h"
#include "stock/stock_kinds.h"

namespace ld::app {

void registerAllKinds() {
    // A kind registered again keeps its place, so a second call changes nothing.
    family::registerKinds(purchase::purchaseKinds());
    family::registerKinds(sales::salesKinds());
    family::registerKinds(stock::stockKinds());
    family::registerKinds(money::moneyKinds());
}

}  // namespace ld::app
