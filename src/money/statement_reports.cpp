#include "money/statement_reports.h"

#include "family/reports/report_parts.h"
#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"
#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::money {

namespace {

// The words that tell the two statements apart.
struct StatementSide {
    bool purchase;
    const char* form;
    const char* caption;
    const char* action;
    const char* stem;          // right codes stem + "f1z" ... "f6z"
    const char* headerTable;
    const char* lineTable;
    const char* discountKey;
    const char* partner;       // "供应商"
    const char* verb;          // "进" in 进货日期, 进货金额
    const char* settle;        // "付" in 已付金额, 付款期限, 付款单号
    const char* warehouse;     // "入库仓库"
};

const StatementSide kSupplier{true, "sp_gysdzmx_frm", "供应商对帐明细表", "cwgl_gysdzmx", "07a9", "sp_cgjhb",
                              "sp_cgjhjlb", "cgjhgl_zk", "供应商", "进", "付", "入库仓库"};
const StatementSide kCustomer{false, "sp_khdzmx_frm", "客户对帐明细表", "cwgl_khdzmx", "07a5", "sp_xschb",
                              "sp_xschjlb", "xschgl_zk", "客户", "出", "收", "出库仓库"};

// Header values a header row carries as stored; the customer's header adds
// its salespersons and department.
const QStringList kHeaderFields = {u"djbh"_s,   u"kdrq"_s,   u"jbrxm"_s,  u"wldwbh"_s,   u"wldwmc"_s,     u"dz"_s,
                                   u"yb"_s,     u"dh"_s,     u"shouji"_s, u"fkqx"_s,     u"zffs"_s,       u"zhmc"_s,
                                   u"cwdh"_s,   u"cz"_s,     u"lxr_xm"_s, u"lxr_bm"_s,   u"lxr_lxdh"_s,   u"lxr_shouji"_s,
                                   u"sfsh"_s,   u"sfzf"_s,   u"hsl"_s,    u"jzfs"_s,     u"bbmc"_s,       u"ckmc"_s,
                                   u"wldwdh"_s};
const QStringList kSalesHeaderFields = {u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s, u"bmmc"_s};
// Line values a line row carries as stored; `sl` and `je` come signed.
const QStringList kLineFields = {u"zk"_s,     u"spbh"_s,   u"spmc"_s, u"spgg"_s, u"sptxm"_s,
                                 u"spdwmc"_s, u"spflmc"_s, u"dj"_s,   u"bz"_s,   u"yddh"_s};

// A header's signed amounts over the chosen document d: its total, the part
// settled and the part open, in its currency and at its currency's rate.
const std::pair<const char*, const char*> kAmounts[] = {
    {"ze", "d.ze"},
    {"yje", "d.yje"},
    {"wje", "(d.ze - d.yje)"},
    {"wqsze", "d.ze * d.ld_rate"},
    {"wqsyje", "d.yje * d.ld_rate"},
    {"wqswje", "(d.ze - d.yje) * d.ld_rate"},
};

// The statement: the chosen documents once (d), then a header row per
// document and a line row per line of it (one for a document without
// lines), ordered by explicit keys: partner, date, saving order, header
// before lines, lines in saving order. The custom columns join the line
// rows' goods. Every part is program text; the search's values come bound
// in `conditions`.
ComposeStatement statementOf(const StatementSide& side, const std::vector<ReportSource>& sources) {
    QStringList header = kHeaderFields;
    if (!side.purchase) header << kSalesHeaderFields;
    const QString headerTable = QString::fromLatin1(side.headerTable);
    const QString lineTable = QString::fromLatin1(side.lineTable);
    return [header, headerTable, lineTable, sign = sourceSign(sources)](const QString& conditions,
                                                                       const QString& customTail, int) {
        QStringList chosen{u"a.id AS ld_id"_s, sign + u" AS ld_sign"_s, u"COALESCE(w.hl, 1) AS ld_rate"_s,
                           u"a.ze"_s, u"a.yje"_s};
        for (const QString& f : header) chosen << u"a."_s + f;

        // The sort keys lead each row and stay out of what the grid shows.
        QStringList heads{u"d.wldwbh AS ld_partner"_s, u"d.kdrq AS ld_date"_s, u"d.ld_id AS ld_doc"_s,
                          u"0 AS ld_part"_s, u"NULL AS ld_line"_s, u"d.wldwbh AS tempbh"_s};
        QStringList lines{u"d.wldwbh"_s, u"d.kdrq"_s, u"d.ld_id"_s, u"1"_s, u"b.id"_s, u"d.wldwbh"_s};
        QStringList shown{u"tempbh"_s};
        for (const QString& f : header) {
            heads << u"d."_s + f + u" AS "_s + f;
            lines << u"NULL"_s;
            shown << f;
        }
        for (const QString& f : kLineFields) {
            heads << u"NULL AS "_s + f;
            lines << u"b."_s + f;
            shown << f;
        }
        for (const char* f : {"sl", "je"}) {
            heads << u"NULL AS "_s + QLatin1StringView(f);
            lines << u"d.ld_sign * b."_s + QLatin1StringView(f);
            shown << QString::fromLatin1(f);
        }
        for (const auto& [f, value] : kAmounts) {
            heads << u"d.ld_sign * "_s + QLatin1StringView(value) + u" AS "_s + QLatin1StringView(f);
            lines << u"NULL"_s;
            shown << QString::fromLatin1(f);
        }
        QStringList out;
        for (const QString& f : shown) out << u"r."_s + f;
        return u"WITH d AS (SELECT "_s + chosen.join(u", "_s) + u" FROM "_s + headerTable +
               u" a LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"_s +
               (conditions.isEmpty() ? QString() : u" WHERE "_s + conditions) + u") SELECT "_s + out.join(u", "_s) +
               customTail + u" FROM (SELECT "_s + heads.join(u", "_s) + u" FROM d UNION ALL SELECT "_s +
               lines.join(u", "_s) + u" FROM d LEFT JOIN "_s + lineTable +
               u" b ON b.djbh = d.djbh) r LEFT JOIN sp_spb hh ON hh.spbh = r.spbh"
               u" ORDER BY r.ld_partner NULLS FIRST, r.ld_date NULLS FIRST, r.ld_doc, r.ld_part,"
               u" r.ld_line NULLS FIRST"_s;
    };
}

std::vector<Criterion> criteriaOf(const StatementSide& side) {
    const QString partner = QString::fromUtf8(side.partner);
    const QString verb = QString::fromUtf8(side.verb);
    const QString settle = QString::fromUtf8(side.settle);
    return {{.key = u"wldwbh"_s, .column = u"a.wldwbh"_s, .label = partner + u"编号"_s},
            {.key = u"wldwmc"_s, .column = u"a.wldwmc"_s, .match = Match::Contains, .label = partner + u"名称%"_s},
            {.key = u"jzfs"_s, .column = u"a.jzfs"_s},
            side.purchase ? purchase::purchaseKindCriterion() : sales::salesKindCriterion(),
            {.key = u"kdrq_from"_s, .column = u"a.kdrq"_s, .match = Match::DateFrom, .label = verb + u"货日期"_s},
            {.key = u"kdrq_to"_s, .column = u"a.kdrq"_s, .match = Match::DateTo, .label = u"到"_s},
            {.key = u"fkqx_from"_s, .column = u"a.fkqx"_s, .match = Match::DateFrom, .label = settle + u"款期限"_s,
             .control = u"DateTimePicker5"_s},
            {.key = u"fkqx_to"_s, .column = u"a.fkqx"_s, .match = Match::DateTo, .label = u"到"_s,
             .control = u"DateTimePicker6"_s}};
}

std::vector<ReportColumn> columnsOf(const StatementSide& side) {
    const QString partner = QString::fromUtf8(side.partner);
    const QString verb = QString::fromUtf8(side.verb);
    const QString settle = QString::fromUtf8(side.settle);
    const auto amount = [](const char* field, const QString& title) {
        return ReportColumn{QString::fromLatin1(field), title, 90, Format::Amount, Footer::Sum};
    };
    std::vector<ReportColumn> c = {
        {u"wldwbh"_s, partner + u"编号"_s, 80},
        {u"wldwmc"_s, partner + u"名称"_s, 150},
        col("djbh", "单据编号", 100),
        {u"kdrq"_s, verb + u"货日期"_s, 80, Format::Date},
        col("bbmc", "交易币别", 60),
        amount("ze", verb + u"货金额"_s),
        amount("yje", u"已"_s + settle + u"金额"_s),
        amount("wje", u"未"_s + settle + u"金额"_s),
        amount("wqsze", u"本位币|"_s + verb + u"货金额"_s),
        amount("wqsyje", u"本位币|已"_s + settle + u"金额"_s),
        amount("wqswje", u"本位币|未"_s + settle + u"金额"_s),
        col("spbh", "商品编号", 80),
        col("spmc", "商品名称", 120),
        col("spgg", "商品规格", 80),
        col("spflmc", "分类名称", 80),
        col("spdwmc", "单位", 50),
        col("sl", "数量", 70, Format::Quantity, Footer::Sum),
        col("dj", "单价", 70, Format::Price),
        col("zk", "折扣", 50, Format::General),
        col("je", "金额", 90, Format::Amount, Footer::Sum),
        col("sptxm", "条码", 90),
        col("yddh", "源单单号", 100),
        col("bz", "备注", 150),
        {u"ckmc"_s, QString::fromUtf8(side.warehouse), 80},
        col("hsl", "税率(%)", 60, Format::General),
        col("jzfs", "结帐方式", 70),
        {u"fkqx"_s, settle + u"款期限"_s, 80, Format::Date},
        col("zffs", "支付方式", 70),
        col("zhmc", "帐户名称", 80),
        {u"cwdh"_s, settle + u"款单号"_s, 100},
        {u"wldwdh"_s, partner + u"单号"_s, 100},
        col("dz", "地址", 150),
        col("yb", "邮编", 60),
        col("dh", "座机", 80),
        col("shouji", "手机", 80),
        col("cz", "传真", 80),
    };
    if (!side.purchase)
        for (ReportColumn x : {col("zrxm", "业务员1", 60), col("kfyxm", "业务员2", 60), col("gdyxm", "业务员3", 60),
                               col("ywyxm", "业务员4", 60), col("bmmc", "所属部门", 80)})
            c.push_back(x);
    for (ReportColumn x : {col("lxr_xm", "联系人", 60), col("lxr_bm", "部门", 60), col("lxr_lxdh", "座机", 80),
                           col("lxr_shouji", "手机", 80), col("jbrxm", "经办人", 60), col("sfsh", "审核", 40),
                           col("sfzf", "作废", 40)})
        c.push_back(x);
    return c;
}

ReportKind statementKind(const StatementSide& side) {
    ReportKind k = namedReport(side.form, side.caption, side.action, side.stem, u"财务管理\\"_s);
    const std::vector<ReportSource>& sources = side.purchase ? purchase::purchaseSources() : sales::salesSources();
    k.rightsLetter = u'f';
    k.shape = Shape::Lines;
    k.headerTable = QString::fromLatin1(side.headerTable);
    k.lineTable = QString::fromLatin1(side.lineTable);
    k.sources = sources;
    k.fixedCondition = u"a.sfsh = 'Y' AND a.sfzf = 'N'"_s;
    k.discountKey = QString::fromLatin1(side.discountKey);
    k.oneCurrencyHidden = {u"wqsze"_s, u"wqsyje"_s, u"wqswje"_s};
    k.criteria = criteriaOf(side);
    k.columns = columnsOf(side);
    k.compose = statementOf(side, sources);
    // Header rows are blue; audited and void colours would paint every row.
    k.blueRows = {{.field = u"djbh"_s, .matches = [](const QVariant& v) { return !v.toString().isEmpty(); }}};
    k.statusColours = false;
    k.searchFault = u"查询过程时出现错误!"_s;
    k.exportPlainItem = u"N63"_s;
    k.exportPicturesItem = u"N64"_s;
    k.exportItemNames = true;
    return k;
}

}  // namespace

const ReportKind& supplierStatement() {
    static const ReportKind k = statementKind(kSupplier);
    return k;
}

const ReportKind& customerStatement() {
    static const ReportKind k = statementKind(kCustomer);
    return k;
}

}  // namespace ld::money
