#include "stock/transfer_reports.h"

#include "family/reports/report_parts.h"
#include "stock/transfer_kind.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

// The search boxes in the order their conditions apply; `goods` is where the
// goods criteria look: the line's copies ("b") or the goods master ("hh").
std::vector<Criterion> criteria(const QString& goods) {
    std::vector<Criterion> c = lineGoodsCriteria(goods);
    c.insert(c.end(), {
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
        {u"sfsh"_s, u"a.sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"a.sfzf"_s, Match::Equals},
        {u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, u"出库仓库"_s},
        {u"rkckmc"_s, u"a.rkckmc"_s, Match::WarehouseFilter, u"入库仓库"_s},
        {u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, u"调拨日期"_s},
        {u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo},
    });
    return c;
}

ReportKind base(const char* suffix, const QString& title, const char* stem) {
    const family::DocumentKind& k = transferKind();
    ReportKind r;
    r.formName = u"sp_spdb"_s + QString::fromLatin1(suffix) + u"_frm"_s;
    r.caption = k.identity.noun + title;
    r.action = u"kcgl_spdb"_s + QString::fromLatin1(suffix);
    r.rightsStem = QString::fromLatin1(stem);
    r.helpChapter = k.list.helpChapter;
    r.headerTable = k.tables.headerTable;
    r.lineTable = k.tables.lineTable;
    r.prefix = k.identity.prefix;
    r.currency = false;
    return r;
}

ReportKind detail() {
    ReportKind r = base("mx", u"明细表"_s, "06a8f2");
    r.shape = Shape::Lines;
    r.headerFields = {u"djbh"_s, u"kdrq"_s, u"jbrxm"_s, u"ze"_s,   u"shrxm"_s,
                      u"zfrxm"_s, u"sfsh"_s, u"sfzf"_s,  u"ckmc"_s, u"rkckmc"_s};
    r.lineFields = {u"id"_s,     u"spbh"_s,   u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s,
                    u"spflmc"_s, u"sl"_s,     u"dj"_s,   u"je"_s,   u"bz"_s};
    r.criteria = criteria(u"b"_s);
    r.columns = {col("djbh", "单据编号", 80),
                 col("kdrq", "调拨日期", 70, Format::Date),
                 col("ckmc", "出库仓库", 80),
                 col("rkckmc", "入库仓库", 80),
                 col("spbh", "商品编号", 60),
                 col("spmc", "商品名称", 150),
                 col("spgg", "商品规格", 80),
                 col("spflmc", "分类名称", 80),
                 col("spdwmc", "单位", 60),
                 col("sl", "数量", 60, Format::Quantity, Footer::Sum),
                 col("dj", "单价", 60, Format::Price),
                 col("je", "金额", 70, Format::Amount, Footer::Sum),
                 col("kcdwmc", "库存单位", 80),
                 col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
                 col("sptxm", "条码", 100),
                 col("ze", "总额", 70, Format::Amount),
                 col("jbrxm", "经办人", 60),
                 col("sfsh", "审核", 40),
                 col("shrxm", "审核人", 50),
                 col("sfzf", "作废", 40),
                 col("zfrxm", "作废人", 50),
                 col("bz", "备注", 150)};
    return r;
}

ReportKind summary() {
    ReportKind r = base("hz", u"汇总表"_s, "06a8f3");
    r.shape = Shape::GoodsTotals;
    r.criteria = criteria(u"hh"_s);
    r.columns = {col("spbh", "商品编号", 60),
                 col("spmc", "商品名称", 150),
                 col("spgg", "商品规格", 80),
                 col("spflmc", "分类名称", 80),
                 col("spdwmc", "库存单位", 60),
                 col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum),
                 col("avgwqsdj", "单价", 80, Format::Price),
                 col("sumwqsje", "金额", 80, Format::Amount, Footer::Sum),
                 col("sptxm", "条码", 100)};
    return r;
}

}  // namespace

const ReportKind& transferDetailReport() {
    static const ReportKind k = detail();
    return k;
}

const ReportKind& transferSummaryReport() {
    static const ReportKind k = summary();
    return k;
}

}  // namespace ld::stock
