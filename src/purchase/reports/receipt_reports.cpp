#include "purchase/reports/receipt_reports.h"

#include "family/reports/report_parts.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::purchase {

namespace {

// The receipt tables are shared with returns and exchanges, told apart by
// the "CJ" prefix.
const ReportFamily& receipts() {
    static const ReportFamily f{.headerTable = u"sp_cgjhb"_s,
                                .lineTable = u"sp_cgjhjlb"_s,
                                .prefix = u"CJ"_s,
                                .helpChapter = u"采购管理\\采购进货\\"_s,
                                .discountKey = u"cgjhgl_zk"_s,
                                .periodLabel = u"进货月份"_s,
                                .criteria = {.partner = u"供应商"_s,
                                             .dateLabel = u"进货日期"_s,
                                             .partnerNumber = u"供应商单号%"_s,
                                             .partnerNumberControl = u"Edit77"_s,
                                             .warehouse = u"入库仓库"_s,
                                             .deadline = u"付款期限"_s}};
    return f;
}

const PurchaseWords& receiptWords() {
    static const PurchaseWords w{.date = u"进货日期"_s, .warehouse = u"入库仓库"_s, .due = u"付款期限"_s,
                                 .paid = u"付款金额"_s};
    return w;
}

// One row per line with its header: the detail and execution reports of the
// kinds kept in the receipt tables.
ReportKind lineReport(const char* form, const char* caption, const char* action, const char* stem, bool execution,
                      const ReportFamily& family = receipts(), const PurchaseWords& words = receiptWords()) {
    ReportKind k = familyReport(family, form, caption, action, stem);
    k.shape = Shape::Lines;
    k.headerFields = {u"djbh"_s,   u"kdrq"_s,    u"jbrxm"_s,  u"wldwbh"_s, u"wldwmc"_s,   u"dz"_s,         u"yb"_s,
                      u"dh"_s,     u"shouji"_s,  u"fkqx"_s,   u"zffs"_s,   u"zhmc"_s,     u"cxyje"_s,      u"cwdh"_s,
                      u"ze"_s,     u"shrxm"_s,   u"zfrxm"_s,  u"cz"_s,     u"lxr_xm"_s,   u"lxr_bm"_s,     u"lxr_lxdh"_s,
                      u"lxr_shouji"_s, u"sfsh"_s, u"sfzf"_s,  u"hsl"_s,    u"jzfs"_s,     u"bbmc"_s,       u"ckmc"_s,
                      u"wldwdh"_s};
    k.lineFields = {u"id"_s,    u"zk"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s, u"dj"_s,   u"je"_s,   u"bz"_s,   u"yddh"_s};
    if (execution) k.lineZeroed = {u"thsl"_s, u"hhsl"_s};
    k.discountKey = family.discountKey;
    k.criteria = documentCriteria(family.criteria, u"b"_s);

    std::vector<ReportColumn>& c = k.columns;
    c = {col("djbh", "单据编号", 100), {u"kdrq"_s, words.date, 125, Format::Date}, {u"ckmc"_s, words.warehouse, 80},
         col("spbh", "商品编号", 60), col("spmc", "商品名称", 150), col("spgg", "商品规格", 80),
         col("spflmc", "分类名称", 80), col("spdwmc", "单位", 60),
         col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
    if (execution) {
        c.push_back(col("thsl", "已退数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("hhsl", "已换数量", 60, Format::Quantity, Footer::Sum));
    }
    for (auto& x : linePriceColumns()) c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x : {col("kcdwmc", "库存单位", 60), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
                   col("jzfs", "结帐方式", 60), col("sptxm", "条码", 100), col("wldwbh", "供应商编号", 80),
                   col("wldwmc", "供应商名称", 100), col("ze", "总额", 70, Format::Amount),
                   {u"fkqx"_s, words.due, 70, Format::Date}, col("zffs", "支付方式", 60),
                   col("zhmc", "帐户名称", 60),
                   // A header amount: added once per receipt, not once per line.
                   {u"cxyje"_s, words.paid, 70, Format::Amount, Footer::SumOncePerDocument},
                   col("cwdh", "付款单号", 88), col("wldwdh", "供应商单号", 88)})
        c.push_back(x);
    for (auto& x : partnerAddressColumns()) c.push_back(x);
    for (auto& x : contactAndStampColumns()) c.push_back(x);
    c.push_back(col("yddh", "源单单号", 88));
    c.push_back(col("bz", "备注", 150));
    return k;
}

}  // namespace

const ReportFamily& receiptReportFamily() { return receipts(); }
const PurchaseWords& receiptReportWords() { return receiptWords(); }

ReportKind purchaseLineReport(const ReportFamily& family, const PurchaseWords& words, const char* form,
                              const char* caption, const char* action, const char* stem) {
    return lineReport(form, caption, action, stem, false, family, words);
}

const ReportKind& receiptDetailReport() {
    static const ReportKind k = lineReport("sp_cgjhmx_frm", "采购进货明细表", "cggl_cgjhmx", "04a3f4", false);
    return k;
}

const ReportKind& receiptExecutionReport() {
    static const ReportKind k = lineReport("sp_cgjhzxmx_frm", "采购进货执行明细表", "cggl_cgjhzxmx", "04a3f6", true);
    return k;
}

const ReportKind& receiptSummaryReport() {
    static const ReportKind k = summaryReport(receipts(), "sp_cgjhhz_frm", "采购进货汇总表", "cggl_cgjhhz", "04a3f5");
    return k;
}

const ReportKind& receiptDayReport() {
    static const ReportKind k =
        periodReport(receipts(), "sp_cgjhrbb_frm", "采购进货日报表", "cggl_cgjhrbb", "04a3f2", Period::Day);
    return k;
}

const ReportKind& receiptMonthReport() {
    static const ReportKind k =
        periodReport(receipts(), "sp_cgjhybb_frm", "采购进货月报表", "cggl_cgjhybb", "04a3f3", Period::Month);
    return k;
}

const std::vector<ReportSource>& purchaseSources() {
    static const std::vector<ReportSource> s = {tradeSource(purchaseReceiptKind(), 1), tradeSource(purchaseReturnKind(), 1),
                                                tradeSource(purchaseExchangeKind(), 1)};
    return s;
}

Criterion purchaseKindCriterion() { return documentKindCriterion(purchaseSources(), u"采购单据"_s, u"cgdj"_s); }

}  // namespace ld::purchase
