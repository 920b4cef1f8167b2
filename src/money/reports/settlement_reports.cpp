#include "money/reports/settlement_reports.h"

#include "family/reports/report_parts.h"
#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"
#include "sales/reports/delivery_reports.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::money {

namespace {

// What tells the purchase side of these reports from the sales side.
struct Side {
    bool purchase;
    QString documents;      // "sp_cgjhb"
    QString lines;          // "sp_cgjhjlb"
    QString orders;         // "sp_cgddb"
    QString partner;        // "供应商"
    QString moved;          // "进货"
    QString warehouse;      // "入库仓库"
    QString paid;           // "付"
    QString paidDocument;   // "付款"
    QString due;            // "付款期限"
    QString orderDue;       // "付款期限" / "出货期限"
    QString documentsZk;    // "cgjhgl_zk"
    QString ordersZk;       // "cgddgl_zk"
    const std::vector<ReportSource>& sources() const {
        return purchase ? purchase::purchaseSources() : sales::salesSources();
    }
};

const Side& sideOf(bool purchase) {
    static const Side buying{true,      u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, u"sp_cgddb"_s, u"供应商"_s, u"进货"_s, u"入库仓库"_s,
                             u"付"_s,   u"付款"_s,     u"付款期限"_s,   u"付款期限"_s, u"cgjhgl_zk"_s, u"cgddgl_zk"_s};
    static const Side selling{false,     u"sp_xschb"_s, u"sp_xschjlb"_s, u"sp_xsddb"_s, u"客户"_s, u"出货"_s, u"出库仓库"_s,
                              u"收"_s,   u"收款"_s,     u"收款期限"_s,   u"出货期限"_s, u"xschgl_zk"_s, u"xsddgl_zk"_s};
    return purchase ? buying : selling;
}

const QString kOrder = u" ORDER BY a.wldwbh, a.kdrq, a.id"_s;

// The header columns a document's row carries as stored: the shared ones,
// then `own`, then the salespersons and department of a sales document.
QStringList documentFields(const Side& s, const QStringList& own = {}) {
    QStringList f = {u"djbh"_s, u"kdrq"_s,   u"jbrxm"_s,  u"wldwbh"_s,   u"wldwmc"_s,     u"dz"_s,   u"yb"_s,
                     u"dh"_s,   u"shouji"_s, u"fkqx"_s,   u"zffs"_s,     u"zhmc"_s,       u"cwdh"_s, u"cz"_s,
                     u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"sfsh"_s, u"sfzf"_s, u"hsl"_s,
                     u"jzfs"_s, u"bbmc"_s,   u"ckmc"_s,   u"wldwdh"_s};
    f << own;
    if (!s.purchase) f << u"zrxm"_s << u"kfyxm"_s << u"gdyxm"_s << u"ywyxm"_s << u"bmmc"_s;
    return f;
}

// One row per document: its own columns as stored, its amounts with the sign
// of its kind, in its currency and at the currency's rate.
ComposeStatement documentStatement(const Side& s) {
    QStringList select;
    for (const QString& f : documentFields(s, {u"czrq"_s, u"zk"_s, u"czyxm"_s, u"shrxm"_s, u"shrq"_s, u"zfrxm"_s,
                                               u"zfrq"_s, u"bz"_s, u"sfcw"_s}))
        select << u"a."_s + f;
    const QString sign = sourceSignFactor(s.sources());
    const QString open = u"(a.ze - a.yje)"_s;
    select << sign + u"a.cxyje AS cxyje"_s << sign + u"a.ze AS ze"_s << sign + u"a.yje AS yje"_s
           << sign + open + u" AS wje"_s << sign + atRate(u"a.ze"_s) + u" AS wqsze"_s
           << sign + atRate(u"a.yje"_s) + u" AS wqsyje"_s << sign + atRate(open) + u" AS wqswje"_s;
    return [head = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + s.documents + u" a"_s + rateJoin()](
               const QString& conditions, const QString&, int) { return head + whereClause(conditions) + kOrder; };
}

// One row per order: all its columns, the deposit still open and the
// amounts at the currency's rate.
ComposeStatement depositStatement(const Side& s) {
    const QString open = u"(a.sxdj - a.cwyje)"_s;
    return [head = u"SELECT a.*, "_s + open + u" AS hsje, "_s + atRate(u"a.ze"_s) + u" AS wqsze, "_s +
                   atRate(u"a.sxdj"_s) + u" AS wqssxdj, "_s + atRate(u"a.cwyje"_s) + u" AS wqscwyje, "_s +
                   atRate(open) + u" AS wqshsje FROM "_s + s.orders + u" a"_s + rateJoin()](
               const QString& conditions, const QString&, int) { return head + whereClause(conditions) + kOrder; };
}

// The statement: the chosen documents once (d), then a header row per
// document and a line row per line of it (one for a document without
// lines), ordered by explicit keys: partner, date, saving order, header
// before lines, lines in saving order. The custom columns join the line
// rows' goods. Every part is program text; the search's values come bound
// in `conditions`.
ComposeStatement partnerStatement(const Side& s) {
    // Line values a line row carries as stored; `sl` and `je` come signed.
    static const QStringList lineFields = {u"zk"_s,     u"spbh"_s,   u"spmc"_s, u"spgg"_s, u"sptxm"_s,
                                           u"spdwmc"_s, u"spflmc"_s, u"dj"_s,   u"bz"_s,   u"yddh"_s};
    // A header's signed amounts over the chosen document d: its total, the
    // part settled and the part open, in its currency and at its rate.
    static const std::pair<const char*, const char*> amounts[] = {
        {"ze", "d.ze"},
        {"yje", "d.yje"},
        {"wje", "(d.ze - d.yje)"},
        {"wqsze", "d.ze * d.ld_rate"},
        {"wqsyje", "d.yje * d.ld_rate"},
        {"wqswje", "(d.ze - d.yje) * d.ld_rate"},
    };
    QStringList chosen{u"a.id AS ld_id"_s, sourceSign(s.sources()) + u" AS ld_sign"_s, u"COALESCE(w.hl, 1) AS ld_rate"_s,
                       u"a.ze"_s, u"a.yje"_s};
    // The sort keys lead each row and stay out of what the grid shows.
    QStringList heads{u"d.wldwbh AS ld_partner"_s, u"d.kdrq AS ld_date"_s, u"d.ld_id AS ld_doc"_s,
                      u"0 AS ld_part"_s,           u"NULL AS ld_line"_s,  u"d.wldwbh AS tempbh"_s};
    QStringList lines{u"d.wldwbh"_s, u"d.kdrq"_s, u"d.ld_id"_s, u"1"_s, u"b.id"_s, u"d.wldwbh"_s};
    QStringList shown{u"tempbh"_s};
    for (const QString& f : documentFields(s)) {
        chosen << u"a."_s + f;
        heads << u"d."_s + f + u" AS "_s + f;
        lines << u"NULL"_s;
        shown << f;
    }
    for (const QString& f : lineFields) {
        heads << u"NULL AS "_s + f;
        lines << u"b."_s + f;
        shown << f;
    }
    for (const char* f : {"sl", "je"}) {
        heads << u"NULL AS "_s + QLatin1StringView(f);
        lines << u"d.ld_sign * b."_s + QLatin1StringView(f);
        shown << QString::fromLatin1(f);
    }
    for (const auto& [f, value] : amounts) {
        heads << u"d.ld_sign * "_s + QLatin1StringView(value) + u" AS "_s + QLatin1StringView(f);
        lines << u"NULL"_s;
        shown << QString::fromLatin1(f);
    }
    QStringList out;
    for (const QString& f : shown) out << u"r."_s + f;
    return [chosen = u"WITH d AS (SELECT "_s + chosen.join(u", "_s) + u" FROM "_s + s.documents + u" a"_s + rateJoin(),
            rows = u") SELECT "_s + out.join(u", "_s),
            from = u" FROM (SELECT "_s + heads.join(u", "_s) + u" FROM d UNION ALL SELECT "_s + lines.join(u", "_s) +
                   u" FROM d LEFT JOIN "_s + s.lines +
                   u" b ON b.djbh = d.djbh) r LEFT JOIN sp_spb hh ON hh.spbh = r.spbh"
                   u" ORDER BY r.ld_partner NULLS FIRST, r.ld_date NULLS FIRST, r.ld_doc, r.ld_part,"
                   u" r.ld_line NULLS FIRST"_s](const QString& conditions, const QString& customTail, int) {
        return chosen + whereClause(conditions) + rows + customTail + from;
    };
}

ReportColumn amount(const char* field, const QString& title, int width = 70) {
    return {QString::fromLatin1(field), title, width, Format::Amount, Footer::Sum};
}

// A document's total, settled and open amount, then the same in the base
// currency.
std::vector<ReportColumn> documentAmounts(const Side& s, int width) {
    const QString total = s.moved + u"金额"_s;
    const QString paid = u"已"_s + s.paid + u"金额"_s;
    const QString open = u"未"_s + s.paid + u"金额"_s;
    return {amount("ze", total, width),
            amount("yje", paid, width),
            amount("wje", open, width),
            amount("wqsze", u"本位币|"_s + total, width),
            amount("wqsyje", u"本位币|"_s + paid, width),
            amount("wqswje", u"本位币|"_s + open, width)};
}

// The partner block, the salespeople of a sales document and the stamps: the
// columns both shapes of the settlement reports end with.
void addTail(std::vector<ReportColumn>& c, const Side& s) {
    c.insert(c.end(), {col("dz", "地址", 120), col("yb", "邮编", 40), col("dh", "座机", 100), col("shouji", "手机", 100),
                       col("zk", "折扣", 40, Format::General), col("cz", "传真", 100)});
    if (!s.purchase)
        for (auto& x : salesPerformanceColumns()) c.push_back(x);
    c.insert(c.end(), {col("lxr_xm", "联系人", 60), col("lxr_bm", "部门", 60), col("lxr_lxdh", "座机", 100),
                       col("lxr_shouji", "手机", 100), col("sfsh", "审核", 40), col("shrxm", "审核人", 50),
                       col("sfzf", "作废", 40), col("zfrxm", "作废人", 50), col("jbrxm", "经办人", 50),
                       col("czyxm", "操作员", 50), col("czrq", "操作日期", 110, Format::DateTime),
                       col("shrq", "审核日期", 110, Format::DateTime), col("zfrq", "作废日期", 110, Format::DateTime),
                       col("bz", "备注", 150)});
}

std::vector<ReportColumn> documentColumns(const Side& s) {
    std::vector<ReportColumn> c = {{u"wldwbh"_s, s.partner + u"编号"_s, 85},
                                   {u"wldwmc"_s, s.partner + u"名称"_s, 120},
                                   col("djbh", "单据编号", 88),
                                   {u"kdrq"_s, s.moved + u"日期"_s, 70, Format::Date},
                                   {u"ckmc"_s, s.warehouse, 80},
                                   col("bbmc", "交易币别", 80)};
    for (auto& x : documentAmounts(s, 70)) c.push_back(x);
    c.insert(c.end(), {col("sfcw", "已完成", 40),
                       col("hsl", "税率(%)", 50, Format::General),
                       {u"fkqx"_s, s.due, 70, Format::Date},
                       col("jzfs", "结帐方式", 60),
                       {u"wldwdh"_s, s.partner + u"单号"_s, 88},
                       col("zffs", "支付方式", 60),
                       col("zhmc", "帐户名称", 60),
                       amount("cxyje", s.paidDocument + u"金额"_s),
                       {u"cwdh"_s, s.paidDocument + u"单号"_s, 88}});
    addTail(c, s);
    return c;
}

std::vector<ReportColumn> depositColumns(const Side& s) {
    const QString paid = u"已"_s + s.paid + u"订金"_s;
    const QString open = u"未"_s + s.paid + u"订金"_s;
    std::vector<ReportColumn> c = {
        {u"wldwbh"_s, s.partner + u"编号"_s, 85},
        {u"wldwmc"_s, s.partner + u"名称"_s, 120},
        col("djbh", "单据编号", 88),
        col("kdrq", "订单日期", 70, Format::Date),
        col("bbmc", "交易币别", 80),
        amount("ze", u"订单金额"_s),
        amount("sxdj", u"所需订金"_s),
        amount("cwyje", paid),
        amount("hsje", open),
        amount("wqsze", u"本位币|订单金额"_s),
        amount("wqssxdj", u"本位币|所需订金"_s),
        amount("wqscwyje", u"本位币|"_s + paid),
        amount("wqshsje", u"本位币|"_s + open),
        col("hsl", "税率(%)", 50, Format::General),
        col("jzfs", "结帐方式", 60),
        s.purchase ? col("jhdhrq", "计划到货日期", 80, Format::Date) : col("wldwdh", "客户单号", 88),
        {u"fkqx"_s, s.orderDue, 70, Format::Date},
        col("zffs", "支付方式", 60),
        col("zhmc", "帐户名称", 60),
        amount("cxyje", s.paidDocument + u"金额"_s),
        {u"cwdh"_s, s.paidDocument + u"单号"_s, 88},
    };
    addTail(c, s);
    return c;
}

std::vector<ReportColumn> statementColumns(const Side& s) {
    std::vector<ReportColumn> c = {{u"wldwbh"_s, s.partner + u"编号"_s, 80},
                                   {u"wldwmc"_s, s.partner + u"名称"_s, 150},
                                   col("djbh", "单据编号", 100),
                                   {u"kdrq"_s, s.moved + u"日期"_s, 80, Format::Date},
                                   col("bbmc", "交易币别", 60)};
    for (auto& x : documentAmounts(s, 90)) c.push_back(x);
    c.insert(c.end(), {col("spbh", "商品编号", 80),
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
                       {u"ckmc"_s, s.warehouse, 80},
                       col("hsl", "税率(%)", 60, Format::General),
                       col("jzfs", "结帐方式", 70),
                       {u"fkqx"_s, s.due, 80, Format::Date},
                       col("zffs", "支付方式", 70),
                       col("zhmc", "帐户名称", 80),
                       {u"cwdh"_s, s.paidDocument + u"单号"_s, 100},
                       {u"wldwdh"_s, s.partner + u"单号"_s, 100}});
    for (auto& x : partnerAddressColumns({.address = 150, .phone = 80})) c.push_back(x);
    if (!s.purchase)
        c.insert(c.end(), {col("zrxm", "业务员1", 60), col("kfyxm", "业务员2", 60), col("gdyxm", "业务员3", 60),
                           col("ywyxm", "业务员4", 60), col("bmmc", "所属部门", 80)});
    for (auto& x : contactAndFlagColumns({.phone = 80})) c.push_back(x);
    return c;
}

// The partner criteria every screen over a side's documents or orders has.
std::vector<Criterion> partnerCriteria(const Side& s) {
    return {{.key = u"wldwbh"_s, .column = u"a.wldwbh"_s, .label = s.partner + u"编号"_s},
            {.key = u"wldwmc"_s, .column = u"a.wldwmc"_s, .match = Match::Contains, .label = s.partner + u"名称%"_s}};
}

std::vector<Criterion> dueCriteria(const QString& label) {
    return {{.key = u"fkqx_from"_s, .column = u"a.fkqx"_s, .match = Match::DateFrom, .label = label,
             .control = u"DateTimePicker5"_s},
            {.key = u"fkqx_to"_s, .column = u"a.fkqx"_s, .match = Match::DateTo, .label = u"到"_s,
             .control = u"DateTimePicker6"_s}};
}

// The criteria of the screens over a side's documents: the partner, the
// settling, the document kind, then the document date and the due date.
std::vector<Criterion> documentCriteria(const Side& s) {
    std::vector<Criterion> c = partnerCriteria(s);
    c.insert(c.end(), {{.key = u"jzfs"_s, .column = u"a.jzfs"_s},
                       s.purchase ? purchase::purchaseKindCriterion() : sales::salesKindCriterion(),
                       {.key = u"kdrq_from"_s, .column = u"a.kdrq"_s, .match = Match::DateFrom,
                        .label = s.moved + u"日期"_s},
                       {.key = u"kdrq_to"_s, .column = u"a.kdrq"_s, .match = Match::DateTo, .label = u"到"_s}});
    for (Criterion& each : dueCriteria(s.due)) c.push_back(std::move(each));
    return c;
}

// A screen of the finance menu with rights "f1" to "f6"; only the rows the
// report names are coloured, never by their audit state.
ReportKind named(const char* form, const char* caption, const char* action, const char* stem) {
    ReportKind k = namedReport(form, caption, action, stem, u"财务管理\\"_s);
    k.rightsLetter = u'f';
    k.goods = false;
    k.statusColours = false;
    return k;
}

// The open documents of a side (a list) or all of them with their state
// (an analysis, settled rows blue).
ReportKind documentReport(bool purchase, bool analysis, const char* form, const char* caption, const char* action,
                          const char* stem) {
    const Side& s = sideOf(purchase);
    ReportKind k = named(form, caption, action, stem);
    k.headerTable = s.documents;
    k.sources = s.sources();
    k.discountKey = s.documentsZk;
    k.oneCurrencyHidden = {u"wqsze"_s, u"wqsyje"_s, u"wqswje"_s};
    k.fixedCondition = analysis ? u"a.sfsh = 'Y' AND a.sfzf = 'N'"_s : u"a.sfsh = 'Y' AND a.sfzf = 'N' AND a.sfcw = 'N'"_s;
    k.criteria = documentCriteria(s);
    if (analysis) {
        k.criteria.push_back({.key = u"sfcw"_s, .column = u"a.sfcw"_s, .match = Match::State,
                              .label = s.paidDocument + u"状态"_s,
                              .items = {u"全部"_s, u"已"_s + s.paidDocument, u"未"_s + s.paidDocument}});
        k.blueRows = {{.field = u"sfcw"_s, .value = u"Y"_s}};
    }
    k.columns = documentColumns(s);
    k.compose = documentStatement(s);
    return k;
}

// The audited, not void orders asking for a deposit; those whose deposit is
// no longer open (paid, overpaid, or with no amount received recorded) blue.
ReportKind depositReport(bool purchase, const char* form, const char* caption, const char* action, const char* stem) {
    const Side& s = sideOf(purchase);
    ReportKind k = named(form, caption, action, stem);
    k.headerTable = s.orders;
    k.discountKey = s.ordersZk;
    k.oneCurrencyHidden = {u"wqsze"_s, u"wqssxdj"_s, u"wqscwyje"_s, u"wqshsje"_s};
    k.fixedCondition = u"a.sxdj > 0 AND a.sfsh = 'Y' AND a.sfzf = 'N'"_s;
    k.criteria = {{.key = u"djbh"_s, .column = u"a.djbh"_s, .control = u"Edit1"_s, .ignoreCase = true},
                  {.key = u"jzfs"_s, .column = u"a.jzfs"_s}};
    for (Criterion& c : partnerCriteria(s)) k.criteria.push_back(std::move(c));
    k.criteria.push_back(
        {.key = u"kdrq_from"_s, .column = u"a.kdrq"_s, .match = Match::DateFrom, .label = u"订单日期"_s});
    k.criteria.push_back({.key = u"kdrq_to"_s, .column = u"a.kdrq"_s, .match = Match::DateTo, .label = u"到"_s});
    for (Criterion& c : dueCriteria(s.orderDue)) k.criteria.push_back(std::move(c));
    k.blueRows = {{.field = u"hsje"_s, .matches = [](const QVariant& v) { return v.isNull() || v.toDouble() <= 0; }}};
    k.columns = depositColumns(s);
    k.compose = depositStatement(s);
    return k;
}

// A partner statement: documents of every kind of the side with their lines;
// header rows blue, as audited and void colours would paint every row.
ReportKind statementReport(bool purchase, const char* form, const char* caption, const char* action,
                           const char* stem) {
    const Side& s = sideOf(purchase);
    ReportKind k = named(form, caption, action, stem);
    k.goods = true;
    k.headerTable = s.documents;
    k.lineTable = s.lines;
    k.sources = s.sources();
    k.fixedCondition = u"a.sfsh = 'Y' AND a.sfzf = 'N'"_s;
    k.discountKey = s.documentsZk;
    k.oneCurrencyHidden = {u"wqsze"_s, u"wqsyje"_s, u"wqswje"_s};
    k.criteria = documentCriteria(s);
    k.columns = statementColumns(s);
    k.compose = partnerStatement(s);
    k.blueRows = {{.field = u"djbh"_s, .matches = [](const QVariant& v) { return !v.toString().isEmpty(); }}};
    k.searchFault = u"查询过程时出现错误!"_s;
    return k;
}

// Every report of the file, made once: forms hold them.
struct Reports {
    ReportKind customer, supplier, payables, receivables, payments, receipts, purchaseDeposits, salesDeposits;
};
const Reports& reports() {
    static const Reports r{
        statementReport(false, "sp_khdzmx_frm", "客户对帐明细表", "cwgl_khdzmx", "07a5"),
        statementReport(true, "sp_gysdzmx_frm", "供应商对帐明细表", "cwgl_gysdzmx", "07a9"),
        documentReport(true, false, "sp_cgdjyfklb_frm", "采购单据应付款列表", "cwgl_cgdjyfklb", "07b2"),
        documentReport(false, false, "sp_xsdjysklb_frm", "销售单据应收款列表", "cwgl_xsdjysklb", "07a7"),
        documentReport(true, true, "sp_cgdjfkfxb_frm", "采购单据付款分析表", "cwgl_cgdjfkfxb", "07b1"),
        documentReport(false, true, "sp_xsdjskfxb_frm", "销售单据收款分析表", "cwgl_xsdjskfxb", "07a6"),
        depositReport(true, "sp_cgdddjfkfxb_frm", "采购订单订金付款分析表", "cwgl_cgdddjfkfxb", "07b3"),
        depositReport(false, "sp_xsdddjskfxb_frm", "销售订单订金收款分析表", "cwgl_xsdddjskfxb", "07a8")};
    return r;
}

}  // namespace

const ReportKind& payablesList() { return reports().payables; }
const ReportKind& receivablesList() { return reports().receivables; }
const ReportKind& paymentAnalysis() { return reports().payments; }
const ReportKind& receiptAnalysis() { return reports().receipts; }
const ReportKind& purchaseOrderDepositAnalysis() { return reports().purchaseDeposits; }
const ReportKind& salesOrderDepositAnalysis() { return reports().salesDeposits; }
const ReportKind& supplierStatement() { return reports().supplier; }
const ReportKind& customerStatement() { return reports().customer; }

std::vector<const ReportKind*> settlementReports() {
    const Reports& r = reports();
    return {&r.customer, &r.supplier, &r.payables, &r.receivables, &r.payments, &r.receipts, &r.purchaseDeposits,
            &r.salesDeposits};
}

}  // namespace ld::money
