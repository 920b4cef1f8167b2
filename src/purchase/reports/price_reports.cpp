#include "purchase/reports/price_reports.h"

#include "family/reports/report_parts.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::purchase {

namespace {

// The goods criteria test the texts stored on the line, not the goods master.
std::vector<Criterion> priceCriteria() {
    return {{u"spbh"_s, u"b.spbh"_s, Match::Equals},
            {u"spmc"_s, u"b.spmc"_s, Match::Contains},
            {u"spgg"_s, u"b.spgg"_s, Match::Contains},
            {u"sptxm"_s, u"b.sptxm"_s, Match::Contains},
            {u"spflbh"_s, u"b.spflbh"_s, Match::Category},
            {u"spdwmc"_s, u"b.spdwmc"_s, Match::Equals},
            {u"wldwbh"_s, u"a.wldwbh"_s, Match::Equals},
            {u"wldwmc"_s, u"a.wldwmc"_s, Match::Contains},
            {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"入库仓库"_s},
            {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom},
            {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo}};
}

ReportKind priceBase(const char* form, const char* caption, const char* action, const char* stem) {
    ReportKind k = namedReport(form, caption, action, stem, u"采购管理\\"_s);
    k.rightsLetter = u'f';
    k.headerTable = u"sp_cgjhb"_s;
    k.lineTable = u"sp_cgjhjlb"_s;
    k.prefix = u"CJ"_s;
    k.fixedCondition = u"b.sl > 0 AND a.sfsh = 'Y' AND a.sfzf = 'N'"_s;
    k.discountKey = u"cgjhgl_zk"_s;
    k.criteria = priceCriteria();
    return k;
}

}  // namespace

const ReportKind& purchasePriceAnalysis() {
    static const ReportKind k = [] {
        ReportKind r = priceBase("sp_cgjgfxb_frm", "采购价格分析表", "cggl_cgjgfxb", "04a8");
        r.shape = Shape::PriceAnalysis;
        r.columns = {col("spbh", "商品编号", 60),
                     col("spmc", "商品名称", 150),
                     col("spgg", "商品规格", 80),
                     col("spflmc", "分类名称", 80),
                     col("spdwmc", "库存单位", 60),
                     col("wmaxdj", "本位币未去税|最高单价", 80, Format::Price),
                     col("wmindj", "本位币未去税|最低单价", 80, Format::Price),
                     col("wavgdj", "本位币未去税|平均单价", 80, Format::Price),
                     col("avgwqszjdj", "本位币未去税|最近单价", 80, Format::Price),
                     col("zk", "最近折扣", 60, Format::General),
                     col("zjkdrq", "最近进货日期", 90, Format::Date),
                     col("sptxm", "条码", 100)};
        return r;
    }();
    return k;
}

const ReportKind& goodsPriceHistory() {
    static const ReportKind k = [] {
        ReportKind r = priceBase("sp_splsjgb_frm", "商品历史价格表", "cggl_splsjgb", "04a9");
        r.shape = Shape::Lines;
        r.lineOrder = u"a.spbh, a.id DESC"_s;
        r.headerFields = {u"djbh"_s,   u"kdrq"_s,   u"wldwbh"_s,   u"wldwmc"_s, u"dz"_s,     u"yb"_s,
                          u"dh"_s,     u"shouji"_s, u"fkqx"_s,     u"zffs"_s,   u"zhmc"_s,   u"cxyje"_s,
                          u"cwdh"_s,   u"cz"_s,     u"lxr_xm"_s,   u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s,
                          u"jbrxm"_s,  u"sfsh"_s,   u"sfzf"_s,     u"hsl"_s,    u"jzfs"_s,   u"bbmc"_s,
                          u"ckmc"_s,   u"wldwdh"_s};
        r.lineFields = {u"id"_s,  u"zk"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                        u"spflmc"_s, u"sl"_s, u"dj"_s,   u"je"_s,   u"bz"_s,   u"yddh"_s};
        r.columns = {col("spbh", "商品编号", 60),
                     col("spmc", "商品名称", 150),
                     col("kdrq", "进货日期", 90, Format::Date),
                     col("spgg", "商品规格", 80),
                     col("spflmc", "分类名称", 80),
                     col("spdwmc", "单位", 60),
                     col("sl", "数量", 60, Format::Quantity, Footer::Sum)};
        for (auto& x : linePriceColumns()) r.columns.push_back(x);
        for (auto& x : baseCurrencyColumns()) r.columns.push_back(x);
        r.columns.insert(r.columns.end(), {col("kcdwmc", "库存单位", 60),
                                           col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
                                           col("jzfs", "结帐方式", 60),
                                           col("djbh", "单据编号", 100),
                                           col("ckmc", "入库仓库", 80),
                                           col("sptxm", "条码", 100),
                                           col("wldwbh", "供应商编号", 80),
                                           col("wldwmc", "供应商名称", 100),
                                           col("fkqx", "付款期限", 70, Format::Date),
                                           col("zffs", "支付方式", 60),
                                           col("zhmc", "帐户名称", 60),
                                           // A header amount: added once per receipt, not once per line.
                                           col("cxyje", "付款金额", 70, Format::Amount, Footer::SumOncePerDocument),
                                           col("cwdh", "付款单号", 88),
                                           col("wldwdh", "供应商单号", 88)});
        for (auto& x : partnerAddressColumns()) r.columns.push_back(x);
        for (auto& x : contactAndFlagColumns()) r.columns.push_back(x);
        r.columns.push_back(col("yddh", "源单单号", 88));
        r.columns.push_back(col("bz", "备注", 150));
        return r;
    }();
    return k;
}

}  // namespace ld::purchase
