#include "family/reports/report_parts.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ld::family::reports {

ReportColumn col(const char* field, const char* title, int width, Format format, Footer footer) {
    return {QString::fromLatin1(field), QString::fromUtf8(title), width, format, footer};
}

std::vector<ReportColumn> baseCurrencyColumns() {
    return {col("avgwqsdj", "本位币未去税|单价", 80, Format::Price),
            col("sumwqsje", "本位币未去税|金额", 80, Format::Amount, Footer::Sum),
            col("avgyqsdj", "本位币已去税|单价", 80, Format::Price),
            col("sumyqsje", "本位币已去税|金额", 80, Format::Amount, Footer::Sum)};
}

std::vector<ReportColumn> linePriceColumns() {
    return {col("dj", "单价", 60, Format::Price), col("zk", "折扣", 40, Format::General),
            col("je", "金额", 70, Format::Amount, Footer::Sum), col("bbmc", "交易币别", 60),
            col("hsl", "税率(%)", 60, Format::General)};
}

std::vector<ReportColumn> partnerAddressColumns(PartnerWidths w) {
    return {{u"dz"_s, u"地址"_s, w.address}, col("yb", "邮编", 60), {u"dh"_s, u"座机"_s, w.phone},
            {u"shouji"_s, u"手机"_s, w.phone}, {u"cz"_s, u"传真"_s, w.phone}};
}

std::vector<ReportColumn> salesPerformanceColumns() {
    return {col("zrxm", "业务员1", 60), col("kfyxm", "业务员2", 60), col("gdyxm", "业务员3", 60),
            col("ywyxm", "业务员4", 60), col("bmmc", "所属部门", 60)};
}

std::vector<ReportColumn> contactAndFlagColumns(PartnerWidths w) {
    return {col("lxr_xm", "联系人", 60), col("lxr_bm", "部门", 60), {u"lxr_lxdh"_s, u"座机"_s, w.phone},
            {u"lxr_shouji"_s, u"手机"_s, w.phone}, col("jbrxm", "经办人", 60), col("sfsh", "审核", 40),
            col("sfzf", "作废", 40)};
}

std::vector<ReportColumn> contactAndStampColumns() {
    std::vector<ReportColumn> c = contactAndFlagColumns();
    c.insert(c.end() - 1, col("shrxm", "审核人", 50));
    c.push_back(col("zfrxm", "作废人", 50));
    return c;
}

QString whereClause(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

QString rateJoin() { return u" LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"_s; }

QString atRate(const QString& amount) { return amount + u" * COALESCE(w.hl, 1)"_s; }

std::vector<Criterion> goodsMasterCriteria() {
    return {
        {u"spbh"_s, u"hh.spbh"_s, Match::Equals, u"商品编号"_s, u"Edit21"_s},
        {u"spmc"_s, u"hh.spmc"_s, Match::Contains, u"商品名称%"_s, u"Edit22"_s},
        {u"spgg"_s, u"hh.spgg"_s, Match::Contains, u"商品规格%"_s, u"Edit1"_s},
        {u"spflbh"_s, u"hh.spflbh"_s, Match::Category, u"分类名称"_s, u"Edit23"_s},
        {u"spdwmc"_s, u"hh.spdwmc"_s, Match::Equals, u"库存单位"_s, u"ComboBox22"_s},
        {u"sptxm"_s, u"hh.sptxm"_s, Match::Barcode, u"条码%"_s, u"Edit32"_s},
        {u"spms"_s, u"hh.spms"_s, Match::Contains, u"商品描述%"_s, u"Edit30"_s},
    };
}

std::vector<ReportColumn> goodsMasterColumns() {
    return {col("spbh", "商品编号", 60),  col("spmc", "商品名称", 150), col("spgg", "商品规格", 80),
            col("spflmc", "分类名称", 80), col("spdwmc", "库存单位", 60), col("sptxm", "条码", 100),
            col("spty", "停用", 40),       col("spms", "商品描述", 150)};
}

ReportKind goodsScreen(const char* form, const char* caption, const char* action, const char* stem,
                       const char* helpChapter, ComposeStatement compose) {
    ReportKind r = namedReport(form, caption, action, stem, QString::fromUtf8(helpChapter));
    r.rightsLetter = u'f';
    r.compose = std::move(compose);
    r.openingLimit = 100;
    r.showAllButton = true;
    r.criteria = goodsMasterCriteria();
    return r;
}

// Stock is summed only for the goods that meet the goods condition and the
// search; the whole screen is one statement in one of three shapes. The whole
// list totals the stock of those goods first and joins the totals to them
// (one pass over their stock rows: a per-goods subquery repeated for each
// goods item costs a server like PostgreSQL several times as much); with
// every goods item chosen the stock is totalled whole, since asking the
// server to keep only the chosen goods' stock rows then makes it look each
// goods item up in the stock table's goods index one by one. A first page in
// code order sums each goods item's stock through the stock table's goods
// index as it comes, so only the goods shown are read. All give the same
// rows in the same order.
QString goodsStockStatement(const GoodsStockShape& shape, const QString& conditions, const QString& customTail,
                            int limit) {
    QStringList chosenParts;
    if (!shape.goodsCondition.isEmpty()) chosenParts << shape.goodsCondition;
    if (!conditions.isEmpty()) chosenParts << conditions;
    const QString chosen = chosenParts.isEmpty() ? u"1 = 1"_s : chosenParts.join(u" AND "_s);
    const QString head = u"SELECT t.*, "_s + shape.difference + u" AS cysl FROM (SELECT "_s + shape.goodsColumns;
    QString sql;
    if (limit > 0) {
        sql = head + u", COALESCE((SELECT SUM(k.kcsl) FROM sp_spkcb k WHERE k.spbh = hh.spbh), 0) AS sumkcsl"_s +
              customTail + u" FROM sp_spb hh WHERE "_s + chosen + u") t"_s;
    } else if (chosenParts.isEmpty()) {
        sql = head + u", COALESCE(s.sumkcsl, 0) AS sumkcsl"_s + customTail +
              u" FROM sp_spb hh LEFT JOIN (SELECT k.spbh, SUM(k.kcsl) AS sumkcsl FROM sp_spkcb k GROUP BY k.spbh) s"
              u" ON s.spbh = hh.spbh) t"_s;
    } else {
        // The chosen goods are named once, so the search's values bind once.
        sql = u"WITH g AS (SELECT hh.* FROM sp_spb hh WHERE "_s + chosen + u") "_s + head +
              u", COALESCE(s.sumkcsl, 0) AS sumkcsl"_s + customTail +
              u" FROM g hh LEFT JOIN (SELECT k.spbh, SUM(k.kcsl) AS sumkcsl FROM sp_spkcb k"
              u" WHERE k.spbh IN (SELECT spbh FROM g) GROUP BY k.spbh) s ON s.spbh = hh.spbh) t"_s;
    }
    sql += u" WHERE "_s + shape.rowCondition + u" ORDER BY t.spbh"_s;
    if (limit > 0) sql += u" LIMIT "_s + QString::number(limit);
    return sql;
}

std::vector<ReportColumn> goodsTotalColumns() {
    std::vector<ReportColumn> c = {
        col("spbh", "商品编号", 60),   col("spmc", "商品名称", 150),
        col("spgg", "商品规格", 80),   col("spflmc", "分类名称", 80),
        col("spdwmc", "库存单位", 60), col("sumsl", "转为库存数量", 80, Format::Quantity, Footer::Sum)};
    for (auto& x : baseCurrencyColumns()) c.push_back(x);
    c.push_back(col("sptxm", "条码", 100));
    return c;
}

std::vector<Criterion> lineGoodsCriteria(const QString& goods) {
    return {
        {u"spbh"_s, u"b.spbh"_s, Match::Equals},
        {u"spmc"_s, goods + u".spmc"_s, Match::Contains},
        {u"spgg"_s, goods + u".spgg"_s, Match::Contains},
        {u"sptxm"_s, goods + u".sptxm"_s, Match::Contains},
        {u"spflbh"_s, goods + u".spflbh"_s, Match::Category},
        {u"spdwmc"_s, goods + u".spdwmc"_s, Match::Equals},
    };
}

std::vector<Criterion> documentCriteria(const CriteriaSpec& s, const QString& goods) {
    std::vector<Criterion> c = lineGoodsCriteria(goods);
    c.insert(c.end(), {
        {u"djbh"_s, u"a.djbh"_s, Match::Equals},
        {u"wldwbh"_s, u"a.wldwbh"_s, Match::Equals, s.partner + u"编号"_s},
        {u"wldwmc"_s, u"a.wldwmc"_s, Match::Contains, s.partner + u"名称%"_s},
        {u"jbrbh"_s, u"a.jbrbh"_s, Match::Equals},
        {u"jbrxm"_s, u"a.jbrxm"_s, Match::Equals},
    });
    if (s.source) c.push_back({u"yddh"_s, u"b.yddh"_s, Match::Contains});
    c.push_back({u"jzfs"_s, u"a.jzfs"_s, Match::Equals});
    c.push_back({u"bbmc"_s, u"a.bbmc"_s, Match::Equals});
    c.push_back({u"sfsh"_s, u"a.sfsh"_s, Match::Equals});
    c.push_back({u"sfzf"_s, u"a.sfzf"_s, Match::Equals});
    if (!s.partnerNumber.isEmpty())
        c.push_back({u"wldwdh"_s, u"a.wldwdh"_s, Match::Contains, s.partnerNumber, s.partnerNumberControl});
    if (s.department) c.push_back({u"bmbh"_s, u"a.bmbh"_s, Match::Category});
    if (s.finished) c.push_back({u"sfone"_s, u"a.sfone"_s, Match::Equals});
    if (!s.warehouse.isEmpty()) c.push_back({u"ckmc"_s, u"a.ckmc"_s, Match::WarehouseFilter, s.warehouse});
    c.push_back({u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, s.dateLabel});
    c.push_back({u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo});
    if (s.plannedArrival) {
        c.push_back({u"jhdhrq_from"_s, u"a.jhdhrq"_s, Match::DateFrom});
        c.push_back({u"jhdhrq_to"_s, u"a.jhdhrq"_s, Match::DateTo});
    }
    if (!s.deadline.isEmpty()) {
        c.push_back({u"fkqx_from"_s, u"a.fkqx"_s, Match::DateFrom, s.deadline});
        c.push_back({u"fkqx_to"_s, u"a.fkqx"_s, Match::DateTo});
    }
    return c;
}

ReportKind namedReport(const char* form, const char* caption, const char* action, const char* stem,
                       const QString& helpChapter) {
    ReportKind k;
    k.formName = QString::fromLatin1(form);
    k.caption = QString::fromUtf8(caption);
    k.action = QString::fromLatin1(action);
    k.rightsStem = QString::fromLatin1(stem);
    k.helpChapter = helpChapter;
    return k;
}

ReportKind familyReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                        const char* stem) {
    ReportKind k = namedReport(form, caption, action, stem, f.helpChapter);
    k.headerTable = f.headerTable;
    k.lineTable = f.lineTable;
    k.prefix = f.prefix;
    k.periodLabel = f.periodLabel;
    return k;
}

ReportKind summaryReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                         const char* stem) {
    ReportKind k = familyReport(f, form, caption, action, stem);
    k.shape = Shape::GoodsTotals;
    k.criteria = documentCriteria(f.criteria, u"hh"_s);
    k.columns = goodsTotalColumns();
    return k;
}

ReportKind periodReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                        const char* stem, Period period) {
    ReportKind k = familyReport(f, form, caption, action, stem);
    k.period = period;
    k.shape = Shape::GoodsTotals;
    k.excludeVoid = true;
    k.criteria = {{u"sfsh"_s, u"a.sfsh"_s, Match::Equals}};
    // The day and month reports' 多仓库 is SpeedButton3.
    if (!f.criteria.warehouse.isEmpty())
        k.criteria.push_back({.key = u"ckmc"_s,
                              .column = u"a.ckmc"_s,
                              .match = Match::WarehouseFilter,
                              .label = f.criteria.warehouse,
                              .pickerButton = u"SpeedButton3"_s});
    k.criteria.push_back({u"kdrq_from"_s, u"a.kdrq"_s, Match::DateFrom, f.criteria.dateLabel});
    k.criteria.push_back({u"kdrq_to"_s, u"a.kdrq"_s, Match::DateTo});
    k.columns = goodsTotalColumns();
    return k;
}

ReportSource tradeSource(const DocumentKind& kind, int direction) {
    const int sign = kind.movementSign() * direction;
    if (sign == 0) throw std::logic_error("a report source must move stock one way");
    return {.headerTable = kind.tables.headerTable,
            .lineTable = kind.tables.lineTable,
            .prefix = kind.identity.prefix,
            .type = kind.ledgerTypeName(),
            .sign = sign};
}

Criterion documentKindCriterion(const std::vector<ReportSource>& sources, const QString& caption,
                                const QString& pickerName) {
    Criterion c{u"djlx"_s, QString(), Match::SourceFilter, caption, u"ComboBox78"_s};
    for (const ReportSource& s : sources) c.items << s.type;
    c.multiButton = u"多单据"_s;
    c.pickerName = pickerName;
    c.pickerButton = u"SpeedButton78"_s;
    return c;
}

}  // namespace ld::family::reports
