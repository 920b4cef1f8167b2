#include "stock/otherstock_reports.h"

#include "family/reports/report_parts.h"
#include "stock/otherstock_kind.h"
#include "stock/stock_report_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

std::vector<ReportColumn> baseCurrencyColumns() {
    return {reportColumn(u"avgwqsdj"_s, u"本位币未去税|单价"_s, 80, Format::Price),
            reportColumn(u"sumwqsje"_s, u"本位币未去税|金额"_s, 80, Format::Amount, Footer::Sum),
            reportColumn(u"avgyqsdj"_s, u"本位币已去税|单价"_s, 80, Format::Price),
            reportColumn(u"sumyqsje"_s, u"本位币已去税|金额"_s, 80, Format::Amount, Footer::Sum)};
}

bool hasPartnerNumber(const family::DocumentKind& k) { return k.tables.headerColumns.contains(u"wldwdh"_s); }

// The search boxes, in the order their conditions apply; `goods` is where
// the goods criteria look: the line's copies ("b") or the goods master ("hh").
std::vector<Criterion> criteria(const family::DocumentKind& k, const QString& goods) {
    const QString warehouse = k.forms.warehouseLabel;
    std::vector<Criterion> out = lineGoodsCriteria(goods);
    out.insert(out.end(), {
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"wldwbh"_s, u"a.wldwbh"_s, Match::Equals, u"往来单位编号"_s},
        {u"wldwmc"_s, u"a.wldwmc"_s, Match::Contains, u"往来单位名称%"_s},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
        {u"jzfs"_s, u"a.jzfs"_s, Match::Equals},
        {u"bbmc"_s, u"a.bbmc"_s, Match::Equals},
        {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
    });
    if (hasPartnerNumber(k))
        out.push_back({u"wldwdh"_s, u"a.wldwdh"_s, Match::Contains, u"往来单位单号%"_s});
    out.push_back({u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, warehouse});
    if (const auto& lb = k.header.category) {
        out.push_back({.key = lb->column, .column = u"a."_s + lb->column, .match = Match::WarehouseFilter,
                       .label = lb->label, .choices = lb->table});
    }
    out.push_back({u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, k.forms.dateLabel});
    out.push_back({u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo});
    return out;
}

}  // namespace

ReportKind stockDocumentDetailReport(const family::DocumentKind& k) {
    ReportKind r = stockReportBase(k, u"mx"_s, u"明细表"_s, "2");
    r.shape = Shape::Lines;
    const bool number = hasPartnerNumber(k);
    r.headerFields = {u"djbh"_s,   u"kdrq"_s,   u"jbrxm"_s,    u"wldwbh"_s,   u"wldwmc"_s,     u"dz"_s,
                      u"yb"_s,     u"dh"_s,     u"shouji"_s,   u"ze"_s,       u"shrxm"_s,      u"zfrxm"_s,
                      u"cz"_s,     u"lxr_xm"_s, u"lxr_bm"_s,   u"lxr_lxdh"_s, u"lxr_shouji"_s, u"sfsh"_s,
                      u"sfzf"_s,   u"hsl"_s,    u"jzfs"_s,     u"bbmc"_s,     u"ckmc"_s};
    if (k.header.category) r.headerFields << k.header.category->column;
    if (number) r.headerFields << u"wldwdh"_s;
    r.lineFields = {u"id"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s, u"dj"_s, u"je"_s, u"bz"_s};
    r.criteria = criteria(k, u"b"_s);
    std::vector<ReportColumn>& c = r.columns;
    c = {reportColumn(u"djbh"_s, u"单据编号"_s, 80), reportColumn(u"kdrq"_s, k.forms.dateLabel, 70, Format::Date),
         reportColumn(u"ckmc"_s, k.forms.warehouseLabel, 80)};
    if (k.header.category) c.push_back(reportColumn(k.header.category->column, k.header.category->label, 80));
    for (auto x : {reportColumn(u"spbh"_s, u"商品编号"_s, 60), reportColumn(u"spmc"_s, u"商品名称"_s, 150), reportColumn(u"spgg"_s, u"商品规格"_s, 80),
                   reportColumn(u"spflmc"_s, u"分类名称"_s, 80), reportColumn(u"spdwmc"_s, u"单位"_s, 60),
                   reportColumn(u"sl"_s, u"数量"_s, 60, Format::Quantity, Footer::Sum), reportColumn(u"dj"_s, u"单价"_s, 60, Format::Price),
                   reportColumn(u"je"_s, u"金额"_s, 70, Format::Amount, Footer::Sum), reportColumn(u"bbmc"_s, u"交易币别"_s, 60),
                   reportColumn(u"hsl"_s, u"税率(%)"_s, 60, Format::General)})
        c.push_back(x);
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    for (auto x : {reportColumn(u"kcdwmc"_s, u"库存单位"_s, 80), reportColumn(u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum),
                   reportColumn(u"jzfs"_s, u"结帐方式"_s, 60), reportColumn(u"sptxm"_s, u"条码"_s, 100),
                   reportColumn(u"wldwbh"_s, u"往来单位编号"_s, 80), reportColumn(u"wldwmc"_s, u"往来单位名称"_s, 100),
                   reportColumn(u"ze"_s, u"总额"_s, 70, Format::Amount)})
        c.push_back(x);
    if (number) c.push_back(reportColumn(u"wldwdh"_s, u"往来单位单号"_s, 88));
    for (auto& x : partnerAddressColumns()) c.push_back(x);
    for (auto& x : contactAndStampColumns()) c.push_back(x);
    c.push_back(reportColumn(u"bz"_s, u"备注"_s, 150));
    return r;
}

ReportKind stockDocumentSummaryReport(const family::DocumentKind& k) {
    ReportKind r = stockReportBase(k, u"hz"_s, u"汇总表"_s, "3");
    r.shape = Shape::GoodsTotals;
    r.criteria = criteria(k, u"hh"_s);
    r.columns = {reportColumn(u"spbh"_s, u"商品编号"_s, 60), reportColumn(u"spmc"_s, u"商品名称"_s, 150),
                 reportColumn(u"spgg"_s, u"商品规格"_s, 80), reportColumn(u"spflmc"_s, u"分类名称"_s, 80),
                 reportColumn(u"spdwmc"_s, u"库存单位"_s, 60),
                 reportColumn(u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum)};
    for (auto& x : baseCurrencyColumns()) r.columns.push_back(x);
    r.columns.push_back(reportColumn(u"sptxm"_s, u"条码"_s, 100));
    return r;
}

const ReportKind& otherStockInDetailReport() {
    static const ReportKind k = stockDocumentDetailReport(otherStockInKind());
    return k;
}
const ReportKind& otherStockInSummaryReport() {
    static const ReportKind k = stockDocumentSummaryReport(otherStockInKind());
    return k;
}
const ReportKind& otherStockOutDetailReport() {
    static const ReportKind k = stockDocumentDetailReport(otherStockOutKind());
    return k;
}
const ReportKind& otherStockOutSummaryReport() {
    static const ReportKind k = stockDocumentSummaryReport(otherStockOutKind());
    return k;
}

}  // namespace ld::stock
