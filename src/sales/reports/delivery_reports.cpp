#include "sales/reports/delivery_reports.h"

#include "family/reports/report_parts.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::sales {

namespace {

const ReportFamily& deliveries() {
    static const ReportFamily f{.headerTable = u"sp_xschb"_s,
                                .lineTable = u"sp_xschjlb"_s,
                                .prefix = u"XC"_s,
                                .helpChapter = u"销售管理\\销售出货\\"_s,
                                .discountKey = u"xschgl_zk"_s,
                                .periodLabel = u"出货月份"_s,
                                .criteria = {.partner = u"客户"_s,
                                             .dateLabel = u"出货日期"_s,
                                             .partnerNumber = u"客户单号%"_s,
                                             .partnerNumberControl = u"Edit67"_s,
                                             .warehouse = u"出库仓库"_s,
                                             .deadline = u"收款期限"_s}};
    return f;
}

const SalesWords& deliveryWords() {
    static const SalesWords w{.date = u"出货日期"_s, .warehouse = u"出库仓库"_s, .due = u"收款期限"_s,
                              .paid = u"收款金额"_s};
    return w;
}

// One row per line with its header: the detail and execution reports of the
// kinds kept in the delivery tables, the latter with the returned and
// exchanged quantities.
ReportKind lineReport(const char* form, const char* caption, const char* action, const char* stem,
                      bool execution, const ReportFamily& family = deliveries(),
                      const SalesWords& words = deliveryWords()) {
    ReportKind k = familyReport(family, form, caption, action, stem);
    k.shape = Shape::Lines;
    k.headerFields = {u"djbh"_s,   u"kdrq"_s,   u"jbrxm"_s,    u"wldwbh"_s,     u"wldwmc"_s, u"dz"_s,
                      u"yb"_s,     u"dh"_s,     u"shouji"_s,   u"fkqx"_s,       u"zffs"_s,   u"zhmc"_s,
                      u"cxyje"_s,  u"cwdh"_s,   u"ze"_s,       u"shrxm"_s,      u"zfrxm"_s,  u"cz"_s,
                      u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"sfsh"_s,   u"sfzf"_s,
                      u"hsl"_s,    u"jzfs"_s,   u"bbmc"_s,     u"zrxm"_s,       u"kfyxm"_s,  u"gdyxm"_s,
                      u"ywyxm"_s,  u"bmmc"_s,   u"wldwdh"_s,   u"ckmc"_s};
    k.lineFields = {u"id"_s,     u"zk"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s, u"dj"_s,   u"je"_s,   u"bz"_s,   u"yddh"_s};
    if (execution) k.lineZeroed = {u"thsl"_s, u"hhsl"_s};
    k.discountKey = family.discountKey;
    k.salesPerformance = true;
    k.criteria = documentCriteria(family.criteria, u"b"_s);

    std::vector<ReportColumn>& c = k.columns;
    c = {col("djbh", "单据编号", 100),
         {u"kdrq"_s, words.date, 90, Format::Date},
         {u"ckmc"_s, words.warehouse, 80},
         col("spbh", "商品编号", 60),
         col("spmc", "商品名称", 150),
         col("spgg", "商品规格", 80),
         col("spflmc", "分类名称", 80),
         col("spdwmc", "单位", 60),
         col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
    if (execution) {
        c.push_back(col("thsl", "已退数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("hhsl", "已换数量", 60, Format::Quantity, Footer::Sum));
    }
    for (auto& x : linePriceColumns()) c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x :
         {col("kcdwmc", "库存单位", 60), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
          col("jzfs", "结帐方式", 60), col("sptxm", "条码", 100), col("wldwbh", "客户编号", 80),
          col("wldwmc", "客户名称", 100), col("ze", "总额", 70, Format::Amount),
          col("wldwdh", "客户单号", 88), ReportColumn{u"fkqx"_s, words.due, 90, Format::Date},
          col("zffs", "支付方式", 60), col("zhmc", "帐户名称", 60),
          // A header amount repeated on each line: added once per document.
          ReportColumn{u"cxyje"_s, words.paid, 70, Format::Amount, Footer::SumOncePerDocument},
          col("cwdh", "收款单号", 88)})
        c.push_back(x);
    for (auto& x : partnerAddressColumns()) c.push_back(x);
    for (auto& x : salesPerformanceColumns()) c.push_back(x);
    for (auto& x : contactAndStampColumns()) c.push_back(x);
    c.push_back(col("yddh", "源单单号", 88));
    c.push_back(col("bz", "备注", 150));
    return k;
}

}  // namespace

const ReportFamily& deliveryReportFamily() { return deliveries(); }
const SalesWords& deliveryReportWords() { return deliveryWords(); }

ReportKind salesLineReport(const ReportFamily& family, const SalesWords& words, const char* form,
                           const char* caption, const char* action, const char* stem) {
    return lineReport(form, caption, action, stem, false, family, words);
}

const ReportKind& deliveryDetailReport() {
    static const ReportKind k = lineReport("sp_xschmx_frm", "销售出货明细表", "xsgl_xschmx", "05a3f4", false);
    return k;
}

const ReportKind& deliveryExecutionReport() {
    static const ReportKind k =
        lineReport("sp_xschzxmx_frm", "销售出货执行明细表", "xsgl_xschzxmx", "05a3f6", true);
    return k;
}

const ReportKind& deliverySummaryReport() {
    static const ReportKind k =
        summaryReport(deliveries(), "sp_xschhz_frm", "销售出货汇总表", "xsgl_xschhz", "05a3f5");
    return k;
}

const ReportKind& deliveryDayReport() {
    static const ReportKind k =
        periodReport(deliveries(), "sp_xschrbb_frm", "销售出货日报表", "xsgl_xschrbb", "05a3f2", Period::Day);
    return k;
}

const ReportKind& deliveryMonthReport() {
    static const ReportKind k = periodReport(deliveries(), "sp_xschybb_frm", "销售出货月报表", "xsgl_xschybb",
                                             "05a3f3", Period::Month);
    return k;
}

const std::vector<ReportSource>& salesSources() {
    static const std::vector<ReportSource> s = {tradeSource(salesDeliveryKind(), -1), tradeSource(salesReturnKind(), -1),
                                                tradeSource(salesExchangeKind(), -1)};
    return s;
}

Criterion salesKindCriterion() { return documentKindCriterion(salesSources(), u"销售单据"_s, u"xsdj"_s); }

}  // namespace ld::sales
