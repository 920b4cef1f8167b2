#include "stock/stocktake_reports.h"

#include "family/reports/report_parts.h"
#include "stock/stocktake_kind.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

// The figure columns with their titles, in the order both reports show them.
struct Figure {
    const char* field;
    const char* title;
    Format format;
};
const std::vector<Figure>& quantities() {
    static const std::vector<Figure> f{{"kcsl", "库存数量", Format::Quantity}, {"pdsl", "盘点数量", Format::Quantity},
                                       {"sysl", "损溢数量", Format::Quantity}, {"qcsl", "期初数量", Format::Quantity},
                                       {"rksl", "入库数量", Format::Quantity}, {"cksl", "出库数量", Format::Quantity}};
    return f;
}
const std::vector<Figure>& amounts() {
    static const std::vector<Figure> f{{"kcje", "库存金额", Format::Amount}, {"pdje", "盘点金额", Format::Amount},
                                       {"syje", "损溢金额", Format::Amount}, {"qcje", "期初金额", Format::Amount},
                                       {"rkje", "入库金额", Format::Amount}, {"ckje", "出库金额", Format::Amount}};
    return f;
}

// The search boxes in the order their conditions apply; `goods` is where
// the goods criteria look: the line's copies ("b") or the goods master ("hh").
std::vector<Criterion> criteria(const QString& goods) {
    return {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, goods + u".spmc"_s, Match::Contains},
        {u"spgg"_s, goods + u".spgg"_s, Match::Contains},
        {u"sptxm"_s, goods + u".sptxm"_s, Match::Contains},
        {u"spflbh"_s, goods + u".spflbh"_s, Match::Category},
        // The category the stocktake was limited to, and every category below it.
        {.key = u"pdspflbh"_s, .column = u"a.spflbh"_s, .match = Match::Category, .label = u"商品分类名称"_s,
         .control = u"Edit2"_s, .categoryButton = u"SpeedButton3"_s},
        {u"spdwmc"_s, goods + u".spdwmc"_s, Match::Equals, goods == u"b"_s ? u"库存单位"_s : u"单位"_s},
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
        {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
        {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"盘点仓库"_s},
        {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, u"盘点日期"_s},
        {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo},
    };
}

QString where(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

QString limited(const QString& sql, int limit) {
    return limit > 0 ? sql + u" LIMIT "_s + QString::number(limit) : sql;
}

// The stocktake tables with the kind's prefix, help chapter and report names.
ReportKind stocktakeReport(const char* form, const char* caption, const char* action, const char* stem) {
    const family::DocumentKind& k = stocktakeKind();
    return familyReport({.headerTable = k.tables.headerTable,
                         .lineTable = k.tables.lineTable,
                         .prefix = k.identity.prefix,
                         .helpChapter = k.list.helpChapter},
                        form, caption, action, stem);
}

ReportKind detail() {
    ReportKind r = stocktakeReport("sp_sppdmx_frm", "商品盘点明细表", "kcgl_sppdmxb", "06b1f3");
    r.criteria = criteria(u"b"_s);
    std::vector<ReportColumn>& c = r.columns;
    c = {col("djbh", "单据编号", 80),   col("kdrq", "盘点日期", 70, Format::Date), col("ckmc", "盘点仓库", 80),
         col("pdspflmc", "商品分类名称", 80), col("spbh", "商品编号", 60), col("spmc", "商品名称", 150),
         col("spgg", "商品规格", 80),   col("spflmc", "分类名称", 80),             col("spdwmc", "库存单位", 60)};
    for (int i = 0; i < 3; ++i) {
        const Figure& f = quantities()[size_t(i)];
        c.push_back(col(f.field, f.title, 70, f.format, Footer::Sum));
    }
    c.push_back(col("dj", "单价", 60, Format::Price));
    for (int i = 0; i < 3; ++i) {
        const Figure& f = amounts()[size_t(i)];
        c.push_back(col(f.field, f.title, 70, f.format, Footer::Sum));
    }
    c.push_back(col("qcdj", "期初单价", 70, Format::Price));
    for (size_t i = 3; i < 6; ++i) {
        const Figure& f = quantities()[i];
        c.push_back(col(f.field, f.title, 70, f.format, Footer::Sum));
    }
    for (size_t i = 3; i < 6; ++i) {
        const Figure& f = amounts()[i];
        c.push_back(col(f.field, f.title, 70, f.format, Footer::Sum));
    }
    for (auto x : {col("sptxm", "条码", 100), col("ze", "盘点总额", 70, Format::Amount), col("jbrxm", "经办人", 60),
                   col("sfsh", "审核", 40), col("shrxm", "审核人", 50), col("sfzf", "作废", 40),
                   col("zfrxm", "作废人", 50), col("bz", "备注", 150)})
        c.push_back(x);
    r.compose = [](const QString& conditions, const QString& tail, int limit) {
        return limited(u"SELECT a.djbh, a.kdrq, a.jbrxm, a.ze, a.shrxm, a.zfrxm, a.sfsh, a.sfzf, a.ckmc,"
                       " a.spflmc AS pdspflmc, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.bz, b.dj,"
                       " b.kcsl, b.pdsl, b.sysl, b.kcje, b.pdje, b.syje, b.qcsl, b.rksl, b.cksl, b.qcje, b.rkje,"
                       " b.ckje, b.qcdj, b.kcdj"_s +
                           tail +
                           u" FROM sp_sppdb a LEFT JOIN sp_sppdjlb b ON b.djbh = a.djbh"
                           " LEFT JOIN sp_spb hh ON b.spbh = hh.spbh"_s +
                           where(conditions) + u" ORDER BY a.djbh, b.id"_s,
                       limit);
    };
    return r;
}

ReportKind summary() {
    ReportKind r = stocktakeReport("sp_sppdhz_frm", "商品盘点汇总表", "kcgl_sppdhzb", "06b1f4");
    r.shape = Shape::GoodsTotals;
    r.criteria = criteria(u"hh"_s);
    r.columns = {col("spbh", "商品编号", 60), col("spmc", "商品名称", 150), col("spgg", "商品规格", 80),
                 col("spflmc", "分类名称", 80), col("spdwmc", "库存单位", 60)};
    QStringList sums;
    for (const auto* group : {&quantities(), &amounts()}) {
        for (const Figure& f : *group) {
            const QString field = QString::fromLatin1(f.field);
            r.columns.push_back({u"sum"_s + field, QString::fromUtf8(f.title), 70, f.format, Footer::Sum});
            sums << u"SUM(COALESCE(b."_s + field + u", 0)) AS sum"_s + field;
        }
    }
    r.columns.push_back(col("sptxm", "条码", 100));
    // Totalled by goods code alone, the goods master's columns joined after:
    // the code is unique there, so the rows are those of grouping by them all.
    r.compose = [sums](const QString& conditions, const QString& tail, int limit) {
        return limited(u"SELECT t.*, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s + tail +
                           u" FROM (SELECT b.spbh, "_s + sums.join(u", "_s) +
                           u" FROM sp_sppdb a LEFT JOIN sp_sppdjlb b ON b.djbh = a.djbh"
                           " LEFT JOIN sp_spb hh ON b.spbh = hh.spbh"_s +
                           where(conditions) + u" GROUP BY b.spbh) t LEFT JOIN sp_spb hh ON hh.spbh = t.spbh"
                                               " ORDER BY t.spbh"_s,
                       limit);
    };
    return r;
}

}  // namespace

const ReportKind& stocktakeDetailReport() {
    static const ReportKind k = detail();
    return k;
}

const ReportKind& stocktakeSummaryReport() {
    static const ReportKind k = summary();
    return k;
}

}  // namespace ld::stock
