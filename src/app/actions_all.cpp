#include "app/actions_all.h"
#include "goods/actions.h"
#include "goods/pickers/pickers_actions.h"
#include "masterdata/actions.h"
#include "money/money_forms.h"
#include "money/offset_forms.h"
#include "money/reports/settlement_report_forms.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_forms.h"
#include "purchase/reports/order_report_forms.h"
#include "purchase/reports/receipt_report_forms.h"
#include "purchase/reports/return_report_forms.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/order_forms.h"
#include "sales/reports/delivery_report_forms.h"
#include "sales/reports/order_report_forms.h"
#include "sales/reports/return_report_forms.h"
#include "sales/return_forms.h"
#include "stock/otherstock_forms.h"
#include "stock/assembly_forms.h"
#include "stock/partner_forms.h"
#include "stock/department_forms.h"
#include "stock/sp_kcbj.h"
#include "stock/sp_spkc.h"
#include "stock/stocktake_kindforms.h"
#include "statistics/reports/trade_report_forms.h"
#include "statistics/sp_spkclsls.h"
#include "stock/transfer_forms.h"

namespace ld::app {

void registerAllActions() {
    ld::masterdata::registerActions();
    ld::goods::registerActions();
    ld::goods::registerPickerActions();
    ld::purchase::registerReceiptActions();
    ld::purchase::registerOrderActions();
    ld::purchase::registerReportActions();
    ld::sales::registerDeliveryActions();
    ld::sales::registerOrderActions();
    ld::stock::registerActions();
    ld::purchase::registerOrderReportActions();
    ld::sales::registerDeliveryReportActions();
    ld::sales::registerOrderReportActions();
    ld::stock::registerOtherStockActions();
    ld::stock::registerAlarmActions();
    ld::money::registerMoneyActions();
    ld::purchase::registerReturnActions();
    ld::purchase::registerReturnReportActions();
    ld::sales::registerSalesReturnActions();
    ld::sales::registerSalesReturnReportActions();
    ld::stock::registerAssemblyActions();
    ld::stock::registerStocktakeActions();
    ld::stock::registerPartnerStockActions();
    ld::statistics::registerTradeReportActions();
    ld::statistics::registerLedgerActions();
    ld::money::registerOffsetActions();
    ld::stock::registerTransferActions();
    ld::stock::registerDepartmentStockActions();
    ld::money::registerSettlementReportActions();
}

}  // namespace ld::app
