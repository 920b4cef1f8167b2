#include "stock/assembly_reports.h"

#include "stock/assembly_kind.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

// Both line tables as one, each line with its goods type. The columns are
// named, so the two tables line up whatever order their columns were made in.
const QString kBothLines =
    u"(SELECT id, djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, je, bz, '出库商品' AS spcklx"
    " FROM sp_zzycxjlb UNION ALL"
    " SELECT id, djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, je, bz, '入库商品' AS spcklx"
    " FROM sp_zzycxjl02b)"_s;

// A line's quantity in the goods' stock unit; a conversion dividing by 0 gives none.
const QString kStockQuantity = u"b.sl * COALESCE(d.sntwo, 1) / NULLIF(COALESCE(d.snone, 1), 0)"_s;

const QString kJoins = u" FROM sp_zzycxb a JOIN "_s + kBothLines +
                       u" b ON b.djbh = a.djbh LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"
                       " LEFT JOIN sp_sp_dwb d ON d.spbh = b.spbh AND d.dwmc = b.spdwmc"_s;

QString limited(int limit) { return limit > 0 ? u" LIMIT "_s + QString::number(limit) : QString(); }

QString where(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

// The search boxes, in the order their conditions apply; `goods` is where
// the goods criteria look: the line's copies ("b") or the goods master ("hh").
std::vector<Criterion> criteria(const QString& goods) {
    return {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, goods + u".spmc"_s, Match::Contains},
        {u"spgg"_s, goods + u".spgg"_s, Match::Contains},
        {u"sptxm"_s, goods + u".sptxm"_s, Match::Contains},
        {u"spflbh"_s, goods + u".spflbh"_s, Match::Category},
        {u"spdwmc"_s, goods + u".spdwmc"_s, Match::Equals},
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
        {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
        {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"出库仓库"_s},
        {.key = u"rkckmc"_s, .column = u"a.rkckmc"_s, .match = Match::WarehouseFilter, .label = u"入库仓库"_s},
        {.key = u"spcklx"_s, .column = u"b.spcklx"_s, .match = Match::Equals, .label = u"商品类型"_s,
         .items = {u"出库商品"_s, u"入库商品"_s}},
        {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, u"发生日期"_s},
        {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo},
    };
}

ReportKind base(const QString& suffix, const QString& title, const char* stemTail) {
    const family::DocumentKind& k = assemblyKind();
    ReportKind r;
    r.formName = u"sp_zzycx"_s + suffix + u"_frm"_s;
    r.caption = k.identity.noun + title;
    r.action = u"kcgl_zzycx"_s + suffix + u"b"_s;
    r.rightsStem = u"06b8f"_s + QString::fromLatin1(stemTail);
    r.helpChapter = k.list.helpChapter;
    r.headerTable = k.tables.headerTable;
    r.lineTable = k.tables.lineTable;
    r.prefix = k.identity.prefix;
    return r;
}

ReportKind detail() {
    ReportKind r = base(u"mx"_s, u"明细表"_s, "2");
    r.shape = Shape::Lines;
    r.criteria = criteria(u"b"_s);
    // Each document's lines together, its consumed and its produced lines each in a block.
    r.compose = [](const QString& conditions, const QString& tail, int limit) {
        return u"SELECT b.spcklx, a.djbh, a.kdrq, a.jbrxm, a.shrxm, a.zfrxm, a.sfsh, a.sfzf, a.ckmc, a.rkckmc,"
               " b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz,"
               " hh.spdwmc AS kcdwmc, "_s +
               kStockQuantity + u" AS sumsl"_s + tail + kJoins + where(conditions) +
               u" ORDER BY a.djbh, b.spcklx, b.id"_s + limited(limit);
    };
    r.columns = {{u"djbh"_s, u"单据编号"_s, 88},
                 {u"kdrq"_s, u"发生日期"_s, 70, Format::Date},
                 {u"ckmc"_s, u"出库仓库"_s, 80},
                 {u"rkckmc"_s, u"入库仓库"_s, 80},
                 {u"spcklx"_s, u"商品类型"_s, 60},
                 {u"spbh"_s, u"商品编号"_s, 60},
                 {u"spmc"_s, u"商品名称"_s, 150},
                 {u"spgg"_s, u"商品规格"_s, 80},
                 {u"spflmc"_s, u"分类名称"_s, 80},
                 {u"spdwmc"_s, u"单位"_s, 60},
                 {u"sl"_s, u"数量"_s, 60, Format::Quantity, Footer::Sum},
                 {u"dj"_s, u"单价"_s, 60, Format::Price},
                 {u"je"_s, u"金额"_s, 70, Format::Amount, Footer::Sum},
                 {u"kcdwmc"_s, u"库存单位"_s, 60},
                 {u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum},
                 {u"sptxm"_s, u"条码"_s, 100},
                 {u"jbrxm"_s, u"经办人"_s, 60},
                 {u"sfsh"_s, u"审核"_s, 40},
                 {u"shrxm"_s, u"审核人"_s, 50},
                 {u"sfzf"_s, u"作废"_s, 40},
                 {u"zfrxm"_s, u"作废人"_s, 50},
                 {u"bz"_s, u"备注"_s, 150}};
    return r;
}

ReportKind summary() {
    ReportKind r = base(u"hz"_s, u"汇总表"_s, "3");
    r.shape = Shape::GoodsTotals;
    r.criteria = criteria(u"hh"_s);
    // Totals per goods code over both directions (or the chosen one), the
    // goods master's columns joined to them.
    r.compose = [](const QString& conditions, const QString& tail, int limit) {
        return u"SELECT t.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc, t.sumsl, t.sumwqsje"_s + tail +
               u", CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE t.sumwqsje / t.sumsl END AS avgwqsdj"
               " FROM (SELECT b.spbh, SUM("_s +
               kStockQuantity + u") AS sumsl, SUM(COALESCE(b.je, 0)) AS sumwqsje"_s + kJoins + where(conditions) +
               u" GROUP BY b.spbh) t LEFT JOIN sp_spb hh ON hh.spbh = t.spbh ORDER BY t.spbh"_s + limited(limit);
    };
    r.columns = {{u"spbh"_s, u"商品编号"_s, 60},
                 {u"spmc"_s, u"商品名称"_s, 150},
                 {u"spgg"_s, u"商品规格"_s, 80},
                 {u"spflmc"_s, u"分类名称"_s, 80},
                 {u"spdwmc"_s, u"库存单位"_s, 60},
                 {u"sumsl"_s, u"转为库存数量"_s, 80, Format::Quantity, Footer::Sum},
                 {u"avgwqsdj"_s, u"单价"_s, 80, Format::Price},
                 {u"sumwqsje"_s, u"金额"_s, 80, Format::Amount, Footer::Sum},
                 {u"sptxm"_s, u"条码"_s, 100}};
    return r;
}

}  // namespace

const ReportKind& assemblyDetailReport() {
    static const ReportKind k = detail();
    return k;
}
const ReportKind& assemblySummaryReport() {
    static const ReportKind k = summary();
    return k;
}

}  // namespace ld::stock
