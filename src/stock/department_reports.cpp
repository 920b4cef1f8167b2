#include "stock/department_reports.h"

#include "family/reports/report_parts.h"
#include "stock/department_kinds.h"
#include "stock/stock_report_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

// The search boxes, in the order their conditions apply; `goods` is where
// the goods criteria look: the line's copies ("b") or the goods master ("hh").
std::vector<Criterion> criteria(const family::DocumentKind& k, const QString& goods) {
    std::vector<Criterion> c = lineGoodsCriteria(goods);
    for (Criterion x : std::initializer_list<Criterion>{
             {u"djbh"_s, u"a.djbh"_s, Match::Equals},
             {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
             {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
             {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
             {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
             {.key = u"ckmc"_s, .column = u"a.ckmc"_s, .match = Match::WarehouseFilter,
              .label = k.forms.warehouseLabel, .ignoreCase = true}})
        c.push_back(x);
    // A department counts with every department below it.
    if (!k.forms.departmentLabel.isEmpty())
        c.push_back({u"bmbh"_s, u"a.bmbh"_s, Match::Category, k.forms.departmentLabel});
    if (k.header.category)
        c.push_back({.key = k.header.category->column,
                     .column = u"a."_s + k.header.category->column,
                     .match = Match::WarehouseFilter,
                     .label = k.header.category->label,
                     .choices = k.header.category->table,
                     .ignoreCase = true});
    c.push_back({u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, k.forms.dateLabel});
    c.push_back({u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo});
    return c;
}

// The header column that tells the kinds apart in the reports: the
// department, the reason, or none.
std::vector<ReportColumn> ownColumns(const family::DocumentKind& k) {
    if (!k.forms.departmentLabel.isEmpty()) return {reportColumn(u"bmmc"_s, k.forms.departmentLabel, 80)};
    if (k.header.category) return {reportColumn(k.header.category->column, k.header.category->label, 100)};
    return {};
}

ReportKind detail(const family::DocumentKind& k) {
    ReportKind r = stockReportBase(k, u"mx"_s, u"明细表"_s, "2");
    r.currency = false;
    r.shape = Shape::Lines;
    r.headerFields = {u"djbh"_s, u"kdrq"_s, u"jbrxm"_s, u"ze"_s, u"ckmc"_s, u"shrxm"_s, u"zfrxm"_s, u"sfsh"_s, u"sfzf"_s};
    for (const ReportColumn& c : ownColumns(k)) r.headerFields << c.field;
    if (!k.forms.departmentLabel.isEmpty()) r.headerFields << u"bmbh"_s;
    r.lineFields = {u"id"_s,     u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s,   u"dj"_s,   u"je"_s,   u"bz"_s};
    r.criteria = criteria(k, u"b"_s);
    std::vector<ReportColumn>& c = r.columns;
    c = {reportColumn(u"djbh"_s, u"单据编号"_s, 80), reportColumn(u"kdrq"_s, k.forms.dateLabel, 70, Format::Date),
         reportColumn(u"ckmc"_s, k.forms.warehouseLabel, 80)};
    for (const ReportColumn& x : ownColumns(k)) c.push_back(x);
    for (auto x : {reportColumn(u"spbh"_s, u"商品编号"_s, 60), reportColumn(u"spmc"_s, u"商品名称"_s, 150),
                   reportColumn(u"spgg"_s, u"商品规格"_s, 80), reportColumn(u"spflmc"_s, u"分类名称"_s, 80),
                   reportColumn(u"spdwmc"_s, u"单位"_s, 60), reportColumn(u"sl"_s, u"数量"_s, 60, Format::Quantity, Footer::Sum),
                   reportColumn(u"dj"_s, u"单价"_s, 60, Format::Price), reportColumn(u"je"_s, u"金额"_s, 70, Format::Amount, Footer::Sum),
                   reportColumn(u"kcdwmc"_s, u"库存单位"_s, 80),
                   reportColumn(u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum),
                   // The document's total on each of its lines, so it takes no sum.
                   reportColumn(u"sptxm"_s, u"条码"_s, 100), reportColumn(u"ze"_s, u"总额"_s, 70, Format::Amount),
                   reportColumn(u"jbrxm"_s, u"经办人"_s, 60), reportColumn(u"sfsh"_s, u"审核"_s, 40),
                   reportColumn(u"shrxm"_s, u"审核人"_s, 50), reportColumn(u"sfzf"_s, u"作废"_s, 40), reportColumn(u"zfrxm"_s, u"作废人"_s, 50),
                   reportColumn(u"bz"_s, u"备注"_s, 150)})
        c.push_back(x);
    return r;
}

ReportKind summary(const family::DocumentKind& k) {
    ReportKind r = stockReportBase(k, u"hz"_s, u"汇总表"_s, "3");
    r.currency = false;
    r.shape = Shape::GoodsTotals;
    r.criteria = criteria(k, u"hh"_s);
    r.columns = {reportColumn(u"spbh"_s, u"商品编号"_s, 60),
                 reportColumn(u"spmc"_s, u"商品名称"_s, 150),
                 reportColumn(u"spgg"_s, u"商品规格"_s, 80),
                 reportColumn(u"spflmc"_s, u"分类名称"_s, 80),
                 reportColumn(u"spdwmc"_s, u"库存单位"_s, 60),
                 reportColumn(u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum),
                 reportColumn(u"avgwqsdj"_s, u"单价"_s, 80, Format::Price),
                 reportColumn(u"sumwqsje"_s, u"金额"_s, 80, Format::Amount, Footer::Sum),
                 reportColumn(u"sptxm"_s, u"条码"_s, 100)};
    return r;
}

struct KindReports {
    const family::DocumentKind* kind;
    ReportKind detail, summary;
};

// Both reports of every kind, made once and kept for the program's life, as
// the screens hold on to them.
const KindReports& reportsOf(const family::DocumentKind& k) {
    static const std::vector<KindReports> all = [] {
        std::vector<KindReports> out;
        for (const family::DocumentKind* kind : departmentStockKinds())
            out.push_back({kind, detail(*kind), summary(*kind)});
        return out;
    }();
    for (const KindReports& r : all)
        if (r.kind == &k) return r;
    return all.front();
}

}  // namespace

const ReportKind& departmentStockDetailReport(const family::DocumentKind& kind) { return reportsOf(kind).detail; }
const ReportKind& departmentStockSummaryReport(const family::DocumentKind& kind) { return reportsOf(kind).summary; }

}  // namespace ld::stock
