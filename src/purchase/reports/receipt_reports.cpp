#include "purchase/reports/receipt_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::purchase {

namespace {

ReportColumn col(const char* field, const char* title, int width = 80, Format format = Format::Text,
                 Footer footer = Footer::None) {
    return {QString::fromLatin1(field), QString::fromUtf8(title), width, format, footer};
}

// The base-currency columns every receipt report shows.
std::vector<ReportColumn> baseCurrencyColumns() {
    return {col("avgwqsdj", "本位币未去税|单价", 80, Format::Price),
            col("sumwqsje", "本位币未去税|金额", 80, Format::Amount, Footer::Sum),
            col("avgyqsdj", "本位币已去税|单价", 80, Format::Price),
            col("sumyqsje", "本位币已去税|金额", 80, Format::Amount, Footer::Sum)};
}

// The search boxes of the line reports, in the order their conditions apply.
// `goods` is where the goods criteria look: the line's own copies ("b") or
// the goods master ("hh").
std::vector<Criterion> lineCriteria(const QString& goods) {
    return {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, goods + u".spmc"_s, Match::Contains},
        {u"spgg"_s, goods + u".spgg"_s, Match::Contains},
        {u"sptxm"_s, goods + u".sptxm"_s, Match::Contains},
        {u"spflbh"_s, goods + u".spflbh"_s, Match::Category},
        {u"spdwmc"_s, goods + u".spdwmc"_s, Match::Equals},
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"wldwbh"_s, u"a.wldwbh"_s, Match::Equals},
        {u"wldwmc"_s, u"a.wldwmc"_s, Match::Contains},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
        {u"yddh"_s, u"b.yddh"_s, Match::Contains},
        {u"jzfs"_s, u"a.jzfs"_s, Match::Equals},
        {u"bbmc"_s, u"a.bbmc"_s, Match::Equals},
        {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
        {u"wldwdh"_s, u"a.wldwdh"_s, Match::Contains},
        {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"入库仓库"_s},
        {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom},
        {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo},
        {u"fkqx_from"_s, u"a.fkqx"_s, Match::DateFrom},
        {u"fkqx_to"_s, u"a.fkqx"_s, Match::DateTo},
    };
}

ReportKind receiptBase(const char* form, const char* caption, const char* action, const char* stem) {
    ReportKind k;
    k.formName = QString::fromLatin1(form);
    k.caption = QString::fromUtf8(caption);
    k.exportName = k.caption;
    k.action = QString::fromLatin1(action);
    k.rightsStem = QString::fromLatin1(stem);
    k.helpChapter = u"采购管理\\采购进货\\"_s;
    k.headerTable = u"sp_cgjhb"_s;
    k.lineTable = u"sp_cgjhjlb"_s;
    k.prefix = u"CJ"_s;
    return k;
}

// One row per receipt line with its header: the detail and execution reports.
ReportKind lineReport(const char* form, const char* caption, const char* action, const char* stem, bool execution) {
    ReportKind k = receiptBase(form, caption, action, stem);
    k.shape = Shape::Lines;
    k.headerFields = {u"djbh"_s,   u"kdrq"_s,    u"jbrxm"_s,  u"wldwbh"_s, u"wldwmc"_s,   u"dz"_s,         u"yb"_s,
                      u"dh"_s,     u"shouji"_s,  u"fkqx"_s,   u"zffs"_s,   u"zhmc"_s,     u"cxyje"_s,      u"cwdh"_s,
                      u"ze"_s,     u"shrxm"_s,   u"zfrxm"_s,  u"cz"_s,     u"lxr_xm"_s,   u"lxr_bm"_s,     u"lxr_lxdh"_s,
                      u"lxr_shouji"_s, u"sfsh"_s, u"sfzf"_s,  u"hsl"_s,    u"jzfs"_s,     u"bbmc"_s,       u"ckmc"_s,
                      u"wldwdh"_s};
    k.lineFields = {u"id"_s,    u"zk"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s, u"dj"_s,   u"je"_s,   u"bz"_s,   u"yddh"_s};
    if (execution) k.lineZeroed = {u"thsl"_s, u"hhsl"_s};
    k.discountKey = u"cgjhgl_zk"_s;
    k.criteria = lineCriteria(u"b"_s);

    std::vector<ReportColumn>& c = k.columns;
    c = {col("djbh", "单据编号", 100), col("kdrq", "进货日期", 125, Format::Date), col("ckmc", "入库仓库", 80),
         col("spbh", "商品编号", 60), col("spmc", "商品名称", 150), col("spgg", "商品规格", 80),
         col("spflmc", "分类名称", 80), col("spdwmc", "单位", 60),
         col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
    if (execution) {
        c.push_back(col("thsl", "已退数量", 60, Format::Quantity, Footer::Sum));
        c.push_back(col("hhsl", "已换数量", 60, Format::Quantity, Footer::Sum));
    }
    for (auto x : {col("dj", "单价", 60, Format::Price), col("zk", "折扣", 40, Format::General),
                   col("je", "金额", 70, Format::Amount, Footer::Sum), col("bbmc", "交易币别", 60),
                   col("hsl", "税率(%)", 60, Format::General)})
        c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x : {col("kcdwmc", "库存单位", 60), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
                   col("jzfs", "结帐方式", 60), col("sptxm", "条码", 100), col("wldwbh", "供应商编号", 80),
                   col("wldwmc", "供应商名称", 100), col("ze", "总额", 70, Format::Amount),
                   col("fkqx", "付款期限", 70, Format::Date), col("zffs", "支付方式", 60),
                   col("zhmc", "帐户名称", 60),
                   // A header amount: added once per receipt, not once per line.
                   col("cxyje", "付款金额", 70, Format::Amount, Footer::SumOncePerDocument),
                   col("cwdh", "付款单号", 88), col("wldwdh", "供应商单号", 88), col("dz", "地址", 120),
                   col("yb", "邮编", 60), col("dh", "座机", 100), col("shouji", "手机", 100), col("cz", "传真", 100),
                   col("lxr_xm", "联系人", 60), col("lxr_bm", "部门", 60), col("lxr_lxdh", "座机", 100),
                   col("lxr_shouji", "手机", 100), col("jbrxm", "经办人", 60), col("sfsh", "审核", 40),
                   col("shrxm", "审核人", 50), col("sfzf", "作废", 40), col("zfrxm", "作废人", 50),
                   col("yddh", "源单单号", 88), col("bz", "备注", 150)})
        c.push_back(x);
    return k;
}

std::vector<ReportColumn> goodsTotalColumns() {
    std::vector<ReportColumn> c = {col("spbh", "商品编号", 60),
                                   col("spmc", "商品名称", 150),
                                   col("spgg", "商品规格", 80),
                                   col("spflmc", "分类名称", 80),
                                   col("spdwmc", "库存单位", 60),
                                   col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum)};
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    c.push_back(col("sptxm", "条码", 100));
    return c;
}

// One row per goods item over a period: the day and month reports.
ReportKind periodReport(const char* form, const char* caption, const char* action, const char* stem, Period period) {
    ReportKind k = receiptBase(form, caption, action, stem);
    k.period = period;
    k.shape = Shape::GoodsTotals;
    k.excludeVoid = true;
    k.criteria = {{u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
                  {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"入库仓库"_s},
                  {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom},
                  {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo}};
    k.columns = goodsTotalColumns();
    return k;
}

}  // namespace

const ReportKind& receiptDetailReport() {
    static const ReportKind k = lineReport("sp_cgjhmx_frm", "采购进货明细表", "cggl_cgjhmx", "04a3f4", false);
    return k;
}

const ReportKind& receiptExecutionReport() {
    static const ReportKind k = lineReport("sp_cgjhzxmx_frm", "采购进货执行明细表", "cggl_cgjhzxmx", "04a3f6", true);
    return k;
}

const ReportKind& receiptSummaryReport() {
    static const ReportKind k = [] {
        ReportKind r = receiptBase("sp_cgjhhz_frm", "采购进货汇总表", "cggl_cgjhhz", "04a3f5");
        r.shape = Shape::GoodsTotals;
        r.criteria = lineCriteria(u"hh"_s);
        r.columns = goodsTotalColumns();
        return r;
    }();
    return k;
}

const ReportKind& receiptDayReport() {
    static const ReportKind k = periodReport("sp_cgjhrbb_frm", "采购进货日报表", "cggl_cgjhrbb", "04a3f2", Period::Day);
    return k;
}

const ReportKind& receiptMonthReport() {
    static const ReportKind k = periodReport("sp_cgjhybb_frm", "采购进货月报表", "cggl_cgjhybb", "04a3f3", Period::Month);
    return k;
}

}  // namespace ld::purchase
