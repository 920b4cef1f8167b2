#include "sales/reports/return_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::sales {

namespace {

// Returns and exchanges live in the delivery tables, told apart by their
// prefix. A return brings goods in and pays money back; an exchange sends
// goods out again and collects.
ReportFamily returnFamily(const QString& prefix, const QString& noun, const SalesWords& w,
                          const QString& settingsPrefix) {
    return {.headerTable = u"sp_xschb"_s,
            .lineTable = u"sp_xschjlb"_s,
            .prefix = prefix,
            .helpChapter = u"销售管理\\"_s + noun + u"\\"_s,
            .discountKey = settingsPrefix + u"zk"_s,
            .criteria = {.partner = u"客户"_s,
                         .dateLabel = w.date,
                         .partnerNumber = u"客户单号%"_s,
                         .partnerNumberControl = u"Edit67"_s,
                         .warehouse = w.warehouse,
                         .deadline = w.due}};
}

const SalesWords& returnWords() {
    static const SalesWords w{.date = u"退货日期"_s, .warehouse = u"入库仓库"_s, .due = u"付款期限"_s,
                              .paid = u"付款金额"_s};
    return w;
}

const SalesWords& exchangeWords() {
    static const SalesWords w{.date = u"换货日期"_s, .warehouse = u"出库仓库"_s, .due = u"收款期限"_s,
                              .paid = u"收款金额"_s};
    return w;
}

const ReportFamily& returns() {
    static const ReportFamily f = returnFamily(u"XT"_s, u"销售退货"_s, returnWords(), u"xsthgl_"_s);
    return f;
}

const ReportFamily& exchanges() {
    static const ReportFamily f = returnFamily(u"XH"_s, u"销售换货"_s, exchangeWords(), u"xshhgl_"_s);
    return f;
}

}  // namespace

const ReportKind& salesReturnDetailReport() {
    static const ReportKind k =
        salesLineReport(returns(), returnWords(), "sp_xsthmx_frm", "销售退货明细表", "xsgl_xsthmx", "05a4f2");
    return k;
}

const ReportKind& salesReturnSummaryReport() {
    static const ReportKind k = summaryReport(returns(), "sp_xsthhz_frm", "销售退货汇总表", "xsgl_xsthhz", "05a4f3");
    return k;
}

const ReportKind& salesExchangeDetailReport() {
    static const ReportKind k =
        salesLineReport(exchanges(), exchangeWords(), "sp_xshhmx_frm", "销售换货明细表", "xsgl_xshhmx", "05a5f2");
    return k;
}

const ReportKind& salesExchangeSummaryReport() {
    static const ReportKind k =
        summaryReport(exchanges(), "sp_xshhhz_frm", "销售换货汇总表", "xsgl_xshhhz", "05a5f3");
    return k;
}

}  // namespace ld::sales
