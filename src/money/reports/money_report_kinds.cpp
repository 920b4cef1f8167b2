#include "money/reports/money_report_kinds.h"

#include "money/money_reports.h"
#include "money/offset_reports.h"
#include "money/reports/settlement_reports.h"
#include "money/statement_reports.h"

namespace ld::money {

std::vector<const family::reports::ReportKind*> moneyReports() {
    std::vector<const family::reports::ReportKind*> out;
    for (const MoneyKind* k : {&paymentKind(), &receiptKind()}) {
        out.push_back(&detailReport(*k));
        out.push_back(&summaryReport(*k));
    }
    for (const OffsetKind* k : {&prepaymentOffsetKind(), &advanceReceiptOffsetKind()}) {
        out.push_back(&offsetDetailReport(*k));
        out.push_back(&offsetSummaryReport(*k));
    }
    out.push_back(&customerStatement());
    out.push_back(&supplierStatement());
    const std::vector<const family::reports::ReportKind*> settlement = settlementReports();
    out.insert(out.end(), settlement.begin(), settlement.end());
    return out;
}

}  // namespace ld::money
