#include "purchase/reports/return_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::purchase {

namespace {

// Returns and exchanges live in the receipt tables, told apart by their prefix.
ReportFamily outgoingFamily(const QString& prefix, const QString& noun, const QString& date,
                            const QString& settingsPrefix) {
    return {.headerTable = u"sp_cgjhb"_s,
            .lineTable = u"sp_cgjhjlb"_s,
            .prefix = prefix,
            .helpChapter = u"采购管理\\"_s + noun + u"\\"_s,
            .discountKey = settingsPrefix + u"zk"_s,
            .criteria = {.partner = u"供应商"_s,
                         .dateLabel = date,
                         .partnerNumber = u"供应商单号%"_s,
                         .partnerNumberControl = u"Edit77"_s,
                         .warehouse = u"出库仓库"_s,
                         .deadline = u"收款期限"_s}};
}

const ReportFamily& returns() {
    static const ReportFamily f = outgoingFamily(u"CT"_s, u"采购退货"_s, u"退货日期"_s, u"cgthgl_"_s);
    return f;
}

const ReportFamily& exchanges() {
    static const ReportFamily f = outgoingFamily(u"CH"_s, u"采购换货"_s, u"换货日期"_s, u"cghhgl_"_s);
    return f;
}

PurchaseWords outgoingWords(const QString& date) {
    return {.date = date, .warehouse = u"出库仓库"_s, .due = u"收款期限"_s, .paid = u"收款金额"_s};
}

}  // namespace

const ReportKind& returnDetailReport() {
    static const ReportKind k = purchaseLineReport(returns(), outgoingWords(u"退货日期"_s), "sp_cgthmx_frm",
                                                   "采购退货明细表", "cggl_cgthmx", "04a4f2");
    return k;
}

const ReportKind& returnSummaryReport() {
    static const ReportKind k = summaryReport(returns(), "sp_cgthhz_frm", "采购退货汇总表", "cggl_cgthhz", "04a4f3");
    return k;
}

const ReportKind& exchangeDetailReport() {
    static const ReportKind k = purchaseLineReport(exchanges(), outgoingWords(u"换货日期"_s), "sp_cghhmx_frm",
                                                   "采购换货明细表", "cggl_cghhmx", "04a5f2");
    return k;
}

const ReportKind& exchangeSummaryReport() {
    static const ReportKind k = summaryReport(exchanges(), "sp_cghhhz_frm", "采购换货汇总表", "cggl_cghhhz", "04a5f3");
    return k;
}

}  // namespace ld::purchase
