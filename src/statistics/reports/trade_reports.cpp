#include "statistics/reports/trade_reports.h"

#include <algorithm>

#include "family/reports/report_parts.h"
#include "purchase/reports/receipt_reports.h"
#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::statistics {

namespace {

// A side's tables, words and criteria are its first kind's; a report across
// kinds has no prefix of its own.
ReportFamily side(bool purchase) {
    ReportFamily f = purchase ? purchase::receiptReportFamily() : sales::deliveryReportFamily();
    f.prefix.clear();
    f.helpChapter = purchase ? u"采购管理\\采购进退换货统计\\"_s : u"销售管理\\销售出退换货统计\\"_s;
    f.criteria.partnerNumberControl = u"Edit77"_s;
    return f;
}

ReportKind across(ReportKind k, bool purchase) {
    k.sources = purchase ? purchase::purchaseSources() : sales::salesSources();
    k.prefix.clear();
    // Documents without lines have no goods code: their row comes first on
    // every server.
    k.goodsOrder = u"t.spbh NULLS FIRST"_s;
    return k;
}

ReportKind period(bool purchase, const char* form, const char* caption, const char* action, const char* stem,
                  Period p) {
    return across(periodReport(side(purchase), form, caption, action,
                               stem, p),
                  purchase);
}

ReportKind summary(bool purchase, const char* form, const char* caption, const char* action, const char* stem) {
    return across(summaryReport(side(purchase), form, caption, action,
                                stem),
                  purchase);
}

ReportKind detail(bool purchase, const char* form, const char* caption, const char* action, const char* stem) {
    const ReportFamily f = side(purchase);
    ReportKind k = purchase ? purchase::purchaseLineReport(f, purchase::receiptReportWords(), form, caption, action, stem)
                            : sales::salesLineReport(f, sales::deliveryReportWords(), form, caption, action, stem);
    return across(std::move(k), purchase);
}

const QString kAuditedOnly = u"a.sfsh = 'Y' AND a.sfzf = 'N'"_s;

// A grouped report over the audited, not void sales.
ReportKind salesTotals(const char* form, const char* caption, const char* action, const char* stem,
                       const char* helpChapter, bool goods) {
    ReportKind k = namedReport(form, caption, action, stem, QString::fromUtf8(helpChapter));
    k.shape = Shape::GroupTotals;
    k.headerTable = u"sp_xschb"_s;
    k.lineTable = u"sp_xschjlb"_s;
    k.sources = sales::salesSources();
    k.fixedCondition = kAuditedOnly;
    k.goods = goods;
    if (goods) {
        k.totals = {.keys = {u"b.spbh"_s},
                    .names = u", hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s,
                    .namesJoin = u" LEFT JOIN sp_spb hh ON hh.spbh = t.spbh"_s,
                    .goods = true};
    } else {
        k.totals = {.keys = {u"a.wldwbh"_s},
                    .names = u", e.wldwmc, e.dqmc, e.hymc"_s,
                    .namesJoin = u" LEFT JOIN sp_wldwb e ON e.wldwbh = t.wldwbh"_s};
        // The region and industry criteria look at the customer's master row.
        k.extraJoins = u" LEFT JOIN sp_wldwb e ON e.wldwbh = a.wldwbh"_s;
    }
    return k;
}

const char* const kRankingChapter = "销售管理\\销售排行榜\\";

// A ranking: highest first; rows without a measure (documents without lines)
// last, and equal measures by code, on every server.
ReportKind ranking(const char* form, const char* caption, const char* action, const char* stem, bool goods,
                   const QString& measure) {
    ReportKind k = salesTotals(form, caption, action, stem, kRankingChapter, goods);
    const QString code = goods ? u"t.spbh"_s : u"t.wldwbh"_s;
    k.totals.order = measure + u" DESC NULLS LAST, "_s + code + u" NULLS LAST"_s;
    k.criteria.push_back({u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"出库仓库"_s});
    if (goods) {
        k.criteria.push_back({u"spflbh"_s, u"hh.spflbh"_s, Match::Category, u"分类名称"_s, u"Edit54"_s});
    } else {
        k.criteria.push_back({u"dqbh"_s, u"e.dqbh"_s, Match::Category, u"所在地区"_s, u"Edit60"_s});
        k.criteria.push_back({u"hybh"_s, u"e.hybh"_s, Match::Category, u"所属行业"_s, u"Edit61"_s});
    }
    k.criteria.push_back(sales::salesKindCriterion());
    k.criteria.push_back({u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, u"出货日期"_s});
    k.criteria.push_back({u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo});
    return k;
}

const QString kProfit = u"COALESCE(t.sumwqsje, 0) - COALESCE(t.sumcbje, 0)"_s;

std::vector<ReportColumn> goodsKeyColumns() {
    return {col("spbh", "商品编号", 60), col("spmc", "商品名称", 150), col("spgg", "商品规格", 80),
            col("spflmc", "分类名称", 80), col("spdwmc", "库存单位", 60)};
}

std::vector<ReportColumn> customerKeyColumns() {
    return {col("wldwbh", "客户编号", 80), col("wldwmc", "客户名称", 150), col("dqmc", "所在地区", 80),
            col("hymc", "所属行业", 80)};
}

// Cost and profit columns: a cost price first when `costPrice` names one
// ("cbj" of the line, "avgcbj" averaged), and the average prices with them.
std::vector<ReportColumn> profitColumns(const char* costPrice = nullptr) {
    std::vector<ReportColumn> c;
    const bool averages = costPrice != nullptr;
    if (averages) c.push_back(col(costPrice, "本位币|成本价", 80, Format::Price));
    c.push_back(col("sumcbje", "本位币|成本额", 70, Format::Amount, Footer::Sum));
    if (averages) c.push_back(col("avgwqsdj", "本位币未去税|单价", 80, Format::Price));
    c.push_back(col("sumwqsje", "本位币未去税|销售额", 80, Format::Amount, Footer::Sum));
    c.push_back(col("xsmlwqs", "本位币未去税|销售利润", 70, Format::Amount, Footer::Sum));
    if (averages) c.push_back(col("avgyqsdj", "本位币已去税|单价", 80, Format::Price));
    c.push_back(col("sumyqsje", "本位币已去税|销售额", 80, Format::Amount, Footer::Sum));
    c.push_back(col("xsmlyqs", "本位币已去税|销售利润", 70, Format::Amount, Footer::Sum));
    return c;
}

template <class... Lists>
std::vector<ReportColumn> joined(const Lists&... lists) {
    std::vector<ReportColumn> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

const char* const kSalesDetailChapter = "销售管理\\销售明细与汇总\\";

// The search of the sales detail and summary by goods and by customer: the
// detail's document criteria, always audited and not void, with the kinds.
std::vector<Criterion> salesDetailCriteria(const QString& goods) {
    std::vector<Criterion> c;
    for (Criterion& x : documentCriteria(side(false).criteria, goods)) {
        if (x.key == u"sfsh"_s || x.key == u"sfzf"_s) continue;
        if (x.key == u"kdrq_from"_s) c.push_back(sales::salesKindCriterion());
        c.push_back(std::move(x));
    }
    return c;
}

// The sales lines with their cost and profit, in `order`.
ReportKind salesCostDetail(const char* form, const char* caption, const char* action, const char* stem,
                           const QString& order, bool customerFirst) {
    ReportKind k = detail(false, form, caption, action, stem);
    k.helpChapter = QString::fromUtf8(kSalesDetailChapter);
    k.fixedCondition = kAuditedOnly;
    k.cost = true;
    k.lineFields << u"cbj"_s;
    k.lineOrder = order;
    k.criteria = salesDetailCriteria(u"b"_s);
    std::vector<ReportColumn> first;
    if (customerFirst)
        first = {col("wldwbh", "客户编号", 80), col("wldwmc", "客户名称", 100),
                 {u"kdrq"_s, u"出货日期"_s, 70, Format::Date}, col("djbh", "单据编号", 80)};
    first = joined(first, goodsKeyColumns());
    first.back() = col("kcdwmc", "库存单位", 80);
    first.push_back(col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum));
    first = joined(first, profitColumns("cbj"));
    // The line report's other columns follow as they were.
    std::vector<ReportColumn> rest;
    for (const ReportColumn& c : k.columns)
        if (std::none_of(first.begin(), first.end(), [&](const ReportColumn& f) { return f.field == c.field; }))
            rest.push_back(c);
    k.columns = joined(first, rest);
    return k;
}

// The performance search: the sales detail's, without the kinds, with the
// department or the salesperson.
std::vector<Criterion> performanceCriteria(bool department) {
    std::vector<Criterion> c;
    for (Criterion& x : salesDetailCriteria(u"b"_s)) {
        if (x.key == u"djlx"_s) continue;
        if (x.key == u"ckmc"_s) {
            if (department)
                c.push_back({u"bmbh"_s, u"a.bmbh"_s, Match::Category, u"所属部门"_s, u"Edit25"_s});
            else
                c.insert(c.end(), {{u"ywybh"_s, QString(), Match::SalespersonCode, u"业务员编号"_s, u"Edit2"_s},
                                   {u"ywyxm"_s, QString(), Match::SalespersonName, u"业务员姓名"_s, u"Edit3"_s}});
        }
        c.push_back(std::move(x));
    }
    return c;
}

// Every line of the audited, not void sales with its department and
// salespersons: by department, or with the salespersons first.
ReportKind performanceDetail(const char* form, const char* caption, const char* action, const char* stem,
                             bool department) {
    ReportKind k = detail(false, form, caption, action, stem);
    k.helpChapter = u"销售管理\\销售业绩分析\\"_s;
    k.fixedCondition = kAuditedOnly;
    k.lineOrder = department ? u"a.bmmc NULLS FIRST, a.wldwbh, a.kdrq, a.djbh, a.id"_s
                             : u"a.wldwbh, a.kdrq, a.djbh, a.id"_s;
    k.criteria = performanceCriteria(department);
    // The department or the four salespersons lead the row.
    const QStringList lead = department ? QStringList{u"bmmc"_s}
                                        : QStringList{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
    std::vector<ReportColumn> first, rest;
    for (const ReportColumn& c : k.columns) (lead.contains(c.field) ? first : rest).push_back(c);
    k.columns = joined(first, rest);
    return k;
}

// Sales totalled per department or per combination of salespersons.
ReportKind performanceSummary(const char* form, const char* caption, const char* action, const char* stem,
                              bool department) {
    ReportKind k = namedReport(form, caption, action, stem, u"销售管理\\销售业绩分析\\"_s);
    k.shape = Shape::GroupTotals;
    k.headerTable = u"sp_xschb"_s;
    k.lineTable = u"sp_xschjlb"_s;
    k.sources = sales::salesSources();
    k.fixedCondition = kAuditedOnly;
    k.goods = false;
    if (department) {
        // By the department's code, so two departments of one name stay apart; in name order.
        k.totals = {.keys = {u"a.bmbh"_s}, .carried = u", MAX(a.bmmc) AS bmmc"_s,
                    .order = u"t.bmmc NULLS FIRST, t.bmbh NULLS FIRST"_s, .quantities = false};
        k.columns = {col("bmmc", "所属部门", 60)};
    } else {
        k.totals = {.keys = {u"a.zrxm"_s, u"a.kfyxm"_s, u"a.gdyxm"_s, u"a.ywyxm"_s},
                    .order = u"t.zrxm NULLS FIRST, t.kfyxm NULLS FIRST, t.gdyxm NULLS FIRST, t.ywyxm NULLS FIRST"_s,
                    .quantities = false};
        k.columns = {col("zrxm", "业务员1", 60), col("kfyxm", "业务员2", 60), col("gdyxm", "业务员3", 60),
                     col("ywyxm", "业务员4", 60)};
    }
    k.columns.push_back(col("sumwqsje", "本位币未去税|销售额", 80, Format::Amount, Footer::Sum));
    k.columns.push_back(col("sumyqsje", "本位币已去税|销售额", 80, Format::Amount, Footer::Sum));
    k.criteria = performanceCriteria(department);
    return k;
}

}  // namespace

const ReportKind& purchaseDayReport() {
    static const ReportKind k =
        period(true, "sp_cgjthhrbb_frm", "采购进退换货日报表", "cggl_cgjthhrbb", "04a6f1", Period::Day);
    return k;
}
const ReportKind& purchaseMonthReport() {
    static const ReportKind k =
        period(true, "sp_cgjthhybb_frm", "采购进退换货月报表", "cggl_cgjthhybb", "04a6f2", Period::Month);
    return k;
}
const ReportKind& purchaseDetailReport() {
    static const ReportKind k = detail(true, "sp_cgjthhmx_frm", "采购进退换货明细表", "cggl_cgjthhmx", "04a6f3");
    return k;
}
const ReportKind& purchaseSummaryReport() {
    static const ReportKind k = summary(true, "sp_cgjthhhz_frm", "采购进退换货汇总表", "cggl_cgjthhhz", "04a6f4");
    return k;
}
const ReportKind& salesDayReport() {
    static const ReportKind k =
        period(false, "sp_xscthhrbb_frm", "销售出退换货日报表", "xsgl_xscthhrbb", "05a6f1", Period::Day);
    return k;
}
const ReportKind& salesMonthReport() {
    static const ReportKind k =
        period(false, "sp_xscthhybb_frm", "销售出退换货月报表", "xsgl_xscthhybb", "05a6f2", Period::Month);
    return k;
}
const ReportKind& salesDetailReport() {
    static const ReportKind k = detail(false, "sp_xscthhmx_frm", "销售出退换货明细表", "xsgl_xscthhmx", "05a6f3");
    return k;
}
const ReportKind& salesSummaryReport() {
    static const ReportKind k = summary(false, "sp_xscthhhz_frm", "销售出退换货汇总表", "xsgl_xscthhhz", "05a6f4");
    return k;
}

const ReportKind& goodsQuantityRanking() {
    static const ReportKind k = [] {
        ReportKind r = ranking("sp_spxslphb_frm", "商品销售量排行榜", "xsgl_spxslphb", "05a7f1", true, u"t.sumsl"_s);
        r.columns = joined(goodsKeyColumns(), std::vector{col("sumsl", "销售量", 80, Format::Quantity, Footer::Sum),
                                                          col("sptxm", "条码", 100)});
        return r;
    }();
    return k;
}
const ReportKind& goodsAmountRanking() {
    static const ReportKind k = [] {
        ReportKind r =
            ranking("sp_spxsephb_frm", "商品销售额排行榜", "xsgl_spxsephb", "05a7f2", true, u"t.sumwqsje"_s);
        r.columns = joined(goodsKeyColumns(),
                           std::vector{col("sumwqsje", "本位币未去税|销售额", 80, Format::Amount, Footer::Sum),
                                       col("sumyqsje", "本位币已去税|销售额", 80, Format::Amount, Footer::Sum),
                                       col("sptxm", "条码", 100)});
        return r;
    }();
    return k;
}
const ReportKind& goodsProfitRanking() {
    static const ReportKind k = [] {
        ReportKind r = ranking("sp_spxslrphb_frm", "商品销售利润排行榜", "xsgl_spxslrphb", "05a7f3", true, kProfit);
        r.cost = true;
        r.columns = joined(goodsKeyColumns(), profitColumns(), std::vector{col("sptxm", "条码", 100)});
        return r;
    }();
    return k;
}
const ReportKind& customerAmountRanking() {
    static const ReportKind k = [] {
        ReportKind r =
            ranking("sp_khxsephb_frm", "客户销售额排行榜", "xsgl_khxsephb", "05a7f4", false, u"t.sumwqsje"_s);
        r.columns = joined(customerKeyColumns(),
                           std::vector{col("sumwqsje", "本位币未去税|销售额", 80, Format::Amount, Footer::Sum),
                                       col("sumyqsje", "本位币已去税|销售额", 80, Format::Amount, Footer::Sum)});
        return r;
    }();
    return k;
}
const ReportKind& customerProfitRanking() {
    static const ReportKind k = [] {
        ReportKind r = ranking("sp_khxslrphb_frm", "客户销售利润排行榜", "xsgl_khxslrphb", "05a7f5", false, kProfit);
        r.cost = true;
        r.columns = joined(customerKeyColumns(), profitColumns());
        return r;
    }();
    return k;
}

const ReportKind& goodsSalesDetail() {
    static const ReportKind k = salesCostDetail("sp_spxsmx_frm", "商品销售明细表", "xsgl_spxsmx", "05a8f1",
                                                u"a.spbh, a.kdrq, a.wldwbh, a.djbh, a.id"_s, false);
    return k;
}
const ReportKind& customerSalesDetail() {
    static const ReportKind k = salesCostDetail("sp_khxsmx_frm", "客户销售明细表", "xsgl_khxsmx", "05a8f3",
                                                u"a.wldwbh, a.kdrq, a.djbh, a.spbh, a.id"_s, true);
    return k;
}
const ReportKind& goodsSalesSummary() {
    static const ReportKind k = [] {
        ReportKind r = salesTotals("sp_spxshz_frm", "商品销售汇总表", "xsgl_spxshz", "05a8f2", kSalesDetailChapter,
                                   true);
        r.cost = true;
        r.totals.order = u"t.spbh NULLS FIRST"_s;
        r.criteria = salesDetailCriteria(u"hh"_s);
        r.columns = joined(goodsKeyColumns(),
                           std::vector{col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum)},
                           profitColumns("avgcbj"), std::vector{col("sptxm", "条码", 100)});
        return r;
    }();
    return k;
}
const ReportKind& customerSalesSummary() {
    static const ReportKind k = [] {
        ReportKind r = salesTotals("sp_khxshz_frm", "客户销售汇总表", "xsgl_khxshz", "05a8f4", kSalesDetailChapter,
                                   false);
        r.cost = true;
        r.totals.order = u"t.wldwbh NULLS FIRST"_s;
        r.criteria = salesDetailCriteria(u"hh"_s);
        r.columns = joined(customerKeyColumns(), profitColumns());
        return r;
    }();
    return k;
}

const ReportKind& departmentDetail() {
    static const ReportKind k = performanceDetail("sp_bmyjmx_frm", "部门业绩明细表", "xsgl_bmyjmx", "05a9f3", true);
    return k;
}
const ReportKind& salespersonDetail() {
    static const ReportKind k = performanceDetail("sp_ywyyjmx_frm", "业务员业绩明细表", "xsgl_ywyyjmx", "05a9f1", false);
    return k;
}

const ReportKind& departmentSummary() {
    static const ReportKind k = performanceSummary("sp_bmyjhz_frm", "部门业绩汇总表", "xsgl_bmyjhz", "05a9f4", true);
    return k;
}
const ReportKind& salespersonSummary() {
    static const ReportKind k =
        performanceSummary("sp_ywyyjhz_frm", "业务员业绩汇总表", "xsgl_ywyyjhz", "05a9f2", false);
    return k;
}

std::vector<const ReportKind*> tradeReports() {
    return {&purchaseDayReport(),     &purchaseMonthReport(),   &purchaseDetailReport(),  &purchaseSummaryReport(),
            &salesDayReport(),        &salesMonthReport(),      &salesDetailReport(),     &salesSummaryReport(),
            &goodsQuantityRanking(),  &goodsAmountRanking(),    &goodsProfitRanking(),    &customerAmountRanking(),
            &customerProfitRanking(), &goodsSalesDetail(),      &customerSalesDetail(),   &goodsSalesSummary(),
            &customerSalesSummary(),  &departmentDetail(),      &salespersonDetail(),     &departmentSummary(),     &salespersonSummary()};
}

}  // namespace ld::statistics
