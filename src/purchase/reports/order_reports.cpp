#include "purchase/reports/order_reports.h"

#include "family/reports/report_parts.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::purchase {

namespace {

const ReportFamily& requisitions() {
    static const ReportFamily f{.headerTable = u"sp_cgsqb"_s,
                                .lineTable = u"sp_cgsqjlb"_s,
                                .prefix = {},
                                .helpChapter = u"采购管理\\采购申请\\"_s,
                                .discountKey = u"cgsqgl_zk"_s,
                                .periodLabel = {},
                                .criteria = {.partner = u"供应商"_s,
                                             .dateLabel = u"申请日期"_s,
                                             .source = false,
                                             .department = true,
                                             .plannedArrival = true}};
    return f;
}

const ReportFamily& orders() {
    static const ReportFamily f{.headerTable = u"sp_cgddb"_s,
                                .lineTable = u"sp_cgddjlb"_s,
                                .prefix = {},
                                .helpChapter = u"采购管理\\采购订单\\"_s,
                                .discountKey = u"cgddgl_zk"_s,
                                .periodLabel = u"订单月份"_s,
                                .criteria = {.partner = u"供应商"_s,
                                             .dateLabel = u"订单日期"_s,
                                             .plannedArrival = true,
                                             .deadline = u"付款期限"_s}};
    return f;
}

enum class Family { Requisition, Order };

// One row per line with its header: the detail reports, and with
// `executed` ("ddsl", "jhsl") the execution reports, which add the executed
// and outstanding quantities and the document's finished flag.
ReportKind lineReport(Family fam, const char* form, const char* caption, const char* action, const char* stem,
                      const char* executed = nullptr, const char* executedTitle = nullptr) {
    const bool order = fam == Family::Order;
    const ReportFamily& f = order ? orders() : requisitions();
    ReportKind k = familyReport(f, form, caption, action, stem);
    k.shape = Shape::Lines;
    k.headerFields = {u"djbh"_s, u"kdrq"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s,
                      u"dz"_s,   u"yb"_s,   u"dh"_s,    u"shouji"_s};
    if (order) k.headerFields << u"fkqx"_s << u"sxdj"_s << u"zffs"_s << u"zhmc"_s << u"cxyje"_s << u"cwdh"_s;
    k.headerFields << u"ze"_s << u"shrxm"_s << u"zfrxm"_s << u"cz"_s << u"lxr_xm"_s << u"lxr_bm"_s
                   << u"lxr_lxdh"_s << u"lxr_shouji"_s << u"sfsh"_s << u"sfzf"_s;
    if (!order) k.headerFields << u"bmmc"_s;
    k.headerFields << u"hsl"_s << u"jzfs"_s << u"bbmc"_s << u"jhdhrq"_s;
    k.lineFields = {u"id"_s,     u"zk"_s,     u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s,
                    u"spdwmc"_s, u"spflmc"_s, u"sl"_s,   u"dj"_s,   u"je"_s,   u"bz"_s};
    if (order) k.lineFields << u"yddh"_s;
    k.discountKey = f.discountKey;
    CriteriaSpec spec = f.criteria;
    if (executed) {
        k.headerFields << u"sfone"_s;
        k.executedField = QString::fromLatin1(executed);
        spec.finished = true;
    }
    k.criteria = documentCriteria(spec, u"b"_s);

    std::vector<ReportColumn>& c = k.columns;
    c = {col("djbh", "单据编号", 110), col("kdrq", order ? "订单日期" : "申请日期", 90, Format::Date),
         col("spbh", "商品编号", 60),  col("spmc", "商品名称", 150),
         col("spgg", "商品规格", 80),  col("spflmc", "分类名称", 80),
         col("spdwmc", "单位", 60),    col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
    if (executed) {
        c.push_back(col(executed, executedTitle, 60, Format::Quantity, Footer::Sum));
        c.push_back(col("hssl", "还剩数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("sfone", "已完成", 60));
    }
    for (auto& x : linePriceColumns()) c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x :
         {col("kcdwmc", "库存单位", 80), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
          col("jzfs", "结帐方式", 60), col("sptxm", "条码", 100), col("wldwbh", "供应商编号", 80),
          col("wldwmc", "供应商名称", 100), col("ze", "总额", 70, Format::Amount)})
        c.push_back(x);
    if (order) {
        for (auto x :
             {col("jhdhrq", "计划到货日期", 90, Format::Date), col("fkqx", "付款期限", 90, Format::Date),
              // Deposit and advance belong to the order, repeated on each of its lines.
              col("sxdj", "所需订金", 70, Format::Amount, Footer::SumOncePerDocument),
              col("zffs", "支付方式", 60), col("zhmc", "帐户名称", 60),
              col("cxyje", "预付款", 70, Format::Amount, Footer::SumOncePerDocument),
              col("cwdh", "付款单号", 88)})
            c.push_back(x);
    } else {
        c.push_back(col("bmmc", "申请部门", 60));
        c.push_back(col("jhdhrq", "计划到货日期", 90, Format::Date));
    }
    for (auto& x : partnerAddressColumns()) c.push_back(x);
    for (auto& x : contactAndStampColumns()) c.push_back(x);
    if (order) c.push_back(col("yddh", "源单单号", 88));
    c.push_back(col("bz", "备注", 150));
    return k;
}

// Goods with a reasonable stock level whose total stock lies below it.
QString planStatement(const QString& conditions, const QString& customTail, int limit) {
    static const GoodsStockShape shape{
        .goodsColumns = u"hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.sphlkcl,"
                        u" hh.mrgysbh, hh.mrgysmc"_s,
        .goodsCondition = u"hh.sphlkcl > 0"_s,
        .difference = u"t.sphlkcl - t.sumkcsl"_s,
        .rowCondition = u"t.sumkcsl < t.sphlkcl"_s};
    return goodsStockStatement(shape, conditions, customTail, limit);
}

}  // namespace

const ReportKind& requisitionDetailReport() {
    static const ReportKind k =
        lineReport(Family::Requisition, "sp_cgsqmx_frm", "采购申请明细表", "cggl_cgsqmx", "04a1f2");
    return k;
}

const ReportKind& requisitionSummaryReport() {
    static const ReportKind k =
        summaryReport(requisitions(), "sp_cgsqhz_frm", "采购申请汇总表", "cggl_cgsqhz", "04a1f3");
    return k;
}

const ReportKind& requisitionExecutionReport() {
    static const ReportKind k = lineReport(Family::Requisition, "sp_cgsqzxmx_frm", "采购申请执行明细表",
                                           "cggl_cgsqzxmx", "04a1f4", "ddsl", "已订数量");
    return k;
}

const ReportKind& orderDetailReport() {
    static const ReportKind k =
        lineReport(Family::Order, "sp_cgddmx_frm", "采购订单明细表", "cggl_cgddmx", "04a2f4");
    return k;
}

const ReportKind& orderSummaryReport() {
    static const ReportKind k =
        summaryReport(orders(), "sp_cgddhz_frm", "采购订单汇总表", "cggl_cgddhz", "04a2f5");
    return k;
}

const ReportKind& orderDayReport() {
    static const ReportKind k =
        periodReport(orders(), "sp_cgddrbb_frm", "采购订单日报表", "cggl_cgddrbb", "04a2f2", Period::Day);
    return k;
}

const ReportKind& orderMonthReport() {
    static const ReportKind k =
        periodReport(orders(), "sp_cgddybb_frm", "采购订单月报表", "cggl_cgddybb", "04a2f3", Period::Month);
    return k;
}

const ReportKind& orderExecutionReport() {
    static const ReportKind k = lineReport(Family::Order, "sp_cgddzxmx_frm", "采购订单执行明细表",
                                           "cggl_cgddzxmx", "04a2f6", "jhsl", "已进数量");
    return k;
}

const ReportKind& purchasePlanAnalysisReport() {
    static const ReportKind k = [] {
        ReportKind r = goodsScreen("sp_cgjhfxb_frm", "采购计划分析表", "cggl_cgjhfxb", "04a7", "采购管理\\",
                                   planStatement);
        r.criteria.push_back({u"wldwbh"_s, u"hh.mrgysbh"_s, Match::Equals, u"默认供应商编号"_s, u"Edit3"_s});
        r.criteria.push_back({u"wldwmc"_s, u"hh.mrgysmc"_s, Match::Contains, u"默认供应商名称%"_s, u"Edit4"_s});
        r.columns = {col("mrgysbh", "默认供应商编号", 100),
                     col("mrgysmc", "默认供应商名称", 120),
                     col("spbh", "商品编号", 60),
                     col("spmc", "商品名称", 150),
                     col("spgg", "商品规格", 80),
                     col("spflmc", "分类名称", 80),
                     col("spdwmc", "库存单位", 60),
                     col("cysl", "应采购数量", 80, Format::Quantity, Footer::Sum),
                     col("sphlkcl", "合理库存量", 80, Format::Quantity, Footer::Sum),
                     col("sumkcsl", "库存数量", 80, Format::Quantity, Footer::Sum),
                     col("sptxm", "条码", 100),
                     col("spty", "停用", 40)};
        return r;
    }();
    return k;
}

}  // namespace ld::purchase
