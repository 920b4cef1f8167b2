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

// Stock is summed only for the goods that have a reasonable stock level and
// meet the search; the whole analysis is one statement in one of two shapes.
// The whole list totals the stock of those goods first and joins the totals
// to them (one pass over their stock rows: a per-goods subquery repeated for
// each goods item costs a server like PostgreSQL several times as much). The
// opening's first rows in code order sum each goods item's stock through the
// stock table's goods index as they come, so only the goods shown are read.
// Both give the same rows in the same order.
QString planStatement(const QString& conditions, const QString& customTail, int limit) {
    const QString goods = u"hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.sphlkcl,"
                          u" hh.mrgysbh, hh.mrgysmc"_s;
    QString chosen = u"hh.sphlkcl > 0"_s;
    if (!conditions.isEmpty()) chosen += u" AND "_s + conditions;
    QString sql;
    if (limit > 0) {
        sql = u"SELECT t.*, t.sphlkcl - t.sumkcsl AS cysl FROM (SELECT "_s + goods +
              u", COALESCE((SELECT SUM(k.kcsl) FROM sp_spkcb k WHERE k.spbh = hh.spbh), 0) AS sumkcsl"_s +
              customTail + u" FROM sp_spb hh WHERE "_s + chosen + u") t"_s;
    } else {
        // The chosen goods are named once, so the search's values bind once.
        sql = u"WITH g AS (SELECT hh.* FROM sp_spb hh WHERE "_s + chosen +
              u") SELECT t.*, t.sphlkcl - t.sumkcsl AS cysl FROM (SELECT "_s + goods +
              u", COALESCE(s.sumkcsl, 0) AS sumkcsl"_s + customTail +
              u" FROM g hh LEFT JOIN (SELECT k.spbh, SUM(k.kcsl) AS sumkcsl FROM sp_spkcb k"
              u" WHERE k.spbh IN (SELECT spbh FROM g) GROUP BY k.spbh) s ON s.spbh = hh.spbh) t"_s;
    }
    sql += u" WHERE t.sumkcsl < t.sphlkcl ORDER BY t.spbh"_s;
    if (limit > 0) sql += u" LIMIT "_s + QString::number(limit);
    return sql;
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
        ReportKind r;
        r.formName = u"sp_cgjhfxb_frm"_s;
        r.caption = u"采购计划分析表"_s;
        r.exportName = r.caption;
        r.action = u"cggl_cgjhfxb"_s;
        r.rightsStem = u"04a7"_s;
        r.rightsLetter = u'f';
        r.helpChapter = u"采购管理\\"_s;
        r.compose = planStatement;
        r.openingLimit = 100;
        r.showAllButton = true;
        r.criteria = {
            {u"spbh"_s, u"hh.spbh"_s, Match::Equals, u"商品编号"_s, u"Edit21"_s},
            {u"spmc"_s, u"hh.spmc"_s, Match::Contains, u"商品名称%"_s, u"Edit22"_s},
            {u"spgg"_s, u"hh.spgg"_s, Match::Contains, u"商品规格%"_s, u"Edit1"_s},
            {u"spflbh"_s, u"hh.spflbh"_s, Match::Category, u"分类名称"_s, u"Edit23"_s},
            {u"spdwmc"_s, u"hh.spdwmc"_s, Match::Equals, u"库存单位"_s, u"ComboBox22"_s},
            {u"sptxm"_s, u"hh.sptxm"_s, Match::Barcode, u"条码%"_s, u"Edit32"_s},
            {u"spms"_s, u"hh.spms"_s, Match::Contains, u"商品描述%"_s, u"Edit30"_s},
            {u"wldwbh"_s, u"hh.mrgysbh"_s, Match::Equals, u"默认供应商编号"_s, u"Edit3"_s},
            {u"wldwmc"_s, u"hh.mrgysmc"_s, Match::Contains, u"默认供应商名称%"_s, u"Edit4"_s},
        };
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
