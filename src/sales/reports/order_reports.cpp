#include "sales/reports/order_reports.h"

#include "family/reports/report_parts.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::sales {

namespace {

const ReportFamily& quotations() {
    static const ReportFamily f{
        .headerTable = u"sp_xsbjb"_s,
        .lineTable = u"sp_xsbjjlb"_s,
        .prefix = {},
        .helpChapter = u"销售管理\\销售报价\\"_s,
        .discountKey = u"xsbjgl_zk"_s,
        .periodLabel = {},
        .criteria = {.partner = u"客户"_s, .dateLabel = u"报价日期"_s, .source = false}};
    return f;
}

const ReportFamily& orders() {
    static const ReportFamily f{.headerTable = u"sp_xsddb"_s,
                                .lineTable = u"sp_xsddjlb"_s,
                                .prefix = {},
                                .helpChapter = u"销售管理\\销售订单\\"_s,
                                .discountKey = u"xsddgl_zk"_s,
                                .periodLabel = u"订单月份"_s,
                                .criteria = {.partner = u"客户"_s,
                                             .dateLabel = u"订单日期"_s,
                                             .partnerNumber = u"客户单号%"_s,
                                             .partnerNumberControl = u"Edit67"_s,
                                             .deadline = u"出货期限"_s}};
    return f;
}

// One row per line with its header: the detail reports, and with `executed`
// the order's execution report, which adds the delivered and outstanding
// quantities and the order's finished flag.
ReportKind lineReport(bool order, const char* form, const char* caption, const char* action, const char* stem,
                      bool executed = false) {
    const ReportFamily& f = order ? orders() : quotations();
    ReportKind k = familyReport(f, form, caption, action, stem);
    k.shape = Shape::Lines;
    k.headerFields = {u"djbh"_s, u"kdrq"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s,
                      u"dz"_s,   u"yb"_s,   u"dh"_s,    u"shouji"_s};
    if (order) k.headerFields << u"fkqx"_s << u"sxdj"_s << u"zffs"_s << u"zhmc"_s << u"cxyje"_s << u"cwdh"_s;
    k.headerFields << u"ze"_s << u"shrxm"_s << u"zfrxm"_s << u"cz"_s << u"lxr_xm"_s << u"lxr_bm"_s
                   << u"lxr_lxdh"_s << u"lxr_shouji"_s << u"sfsh"_s << u"sfzf"_s << u"hsl"_s << u"jzfs"_s
                   << u"bbmc"_s << u"zrxm"_s << u"kfyxm"_s << u"gdyxm"_s << u"ywyxm"_s << u"bmmc"_s;
    if (order) k.headerFields << u"wldwdh"_s;
    k.lineFields = {u"id"_s,     u"zk"_s,     u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s,
                    u"spdwmc"_s, u"spflmc"_s, u"sl"_s,   u"dj"_s,   u"je"_s,   u"bz"_s};
    if (order) k.lineFields << u"yddh"_s;
    k.discountKey = f.discountKey;
    k.salesPerformance = true;
    CriteriaSpec spec = f.criteria;
    if (executed) {
        k.headerFields << u"sfone"_s;
        k.executedField = u"chsl"_s;
        spec.finished = true;
    }
    k.criteria = documentCriteria(spec, u"b"_s);

    std::vector<ReportColumn>& c = k.columns;
    c = {col("djbh", "单据编号", 110), col("kdrq", order ? "订单日期" : "报价日期", 90, Format::Date),
         col("spbh", "商品编号", 60),  col("spmc", "商品名称", 150),
         col("spgg", "商品规格", 80),  col("spflmc", "分类名称", 80),
         col("spdwmc", "单位", 60),    col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
    if (executed) {
        c.push_back(col("chsl", "已出数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("hssl", "还剩数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("sfone", "已完成", 60));
    }
    for (auto& x : linePriceColumns()) c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x :
         {col("kcdwmc", "库存单位", 60), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
          col("jzfs", "结帐方式", 60), col("sptxm", "条码", 100), col("wldwbh", "客户编号", 80),
          col("wldwmc", "客户名称", 100), col("ze", "总额", 70, Format::Amount)})
        c.push_back(x);
    if (order) {
        for (auto x : {col("wldwdh", "客户单号", 88), col("fkqx", "出货期限", 90, Format::Date),
                       // Deposit and advance belong to the order, repeated on each of its lines.
                       col("sxdj", "所需订金", 70, Format::Amount, Footer::SumOncePerDocument),
                       col("zffs", "支付方式", 60), col("zhmc", "帐户名称", 60),
                       col("cxyje", "预收款", 70, Format::Amount, Footer::SumOncePerDocument),
                       col("cwdh", "收款单号", 88)})
            c.push_back(x);
    }
    for (auto& x : partnerAddressColumns()) c.push_back(x);
    for (auto& x : salesPerformanceColumns()) c.push_back(x);
    for (auto& x : contactAndStampColumns()) c.push_back(x);
    if (order) c.push_back(col("yddh", "源单单号", 88));
    c.push_back(col("bz", "备注", 150));
    return k;
}

}  // namespace

const ReportKind& quotationDetailReport() {
    static const ReportKind k = lineReport(false, "sp_xsbjmx_frm", "销售报价明细表", "xsgl_xsbjmx", "05a1f2");
    return k;
}

const ReportKind& quotationSummaryReport() {
    static const ReportKind k =
        summaryReport(quotations(), "sp_xsbjhz_frm", "销售报价汇总表", "xsgl_xsbjhz", "05a1f3");
    return k;
}

const ReportKind& salesOrderDetailReport() {
    static const ReportKind k = lineReport(true, "sp_xsddmx_frm", "销售订单明细表", "xsgl_xsddmx", "05a2f4");
    return k;
}

const ReportKind& salesOrderSummaryReport() {
    static const ReportKind k =
        summaryReport(orders(), "sp_xsddhz_frm", "销售订单汇总表", "xsgl_xsddhz", "05a2f5");
    return k;
}

const ReportKind& salesOrderDayReport() {
    static const ReportKind k =
        periodReport(orders(), "sp_xsddrbb_frm", "销售订单日报表", "xsgl_xsddrbb", "05a2f2", Period::Day);
    return k;
}

const ReportKind& salesOrderMonthReport() {
    static const ReportKind k =
        periodReport(orders(), "sp_xsddybb_frm", "销售订单月报表", "xsgl_xsddybb", "05a2f3", Period::Month);
    return k;
}

const ReportKind& salesOrderExecutionReport() {
    static const ReportKind k =
        lineReport(true, "sp_xsddzxmx_frm", "销售订单执行明细表", "xsgl_xsddzxmx", "05a2f6", true);
    return k;
}

}  // namespace ld::sales
