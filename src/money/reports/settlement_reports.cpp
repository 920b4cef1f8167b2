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
    static const Side buying{true, u"sp_cgjhb"_s, u"sp_cgddb"_s, u"供应商"_s, u"进货"_s, u"入库仓库"_s, u"付"_s, u"付款"_s,
                             u"付款期限"_s, u"付款期限"_s, u"cgjhgl_zk"_s, u"cgddgl_zk"_s};
    static const Side selling{false, u"sp_xschb"_s, u"sp_xsddb"_s, u"客户"_s, u"出货"_s, u"出库仓库"_s, u"收"_s, u"收款"_s,
                              u"收款期限"_s, u"出货期限"_s, u"xschgl_zk"_s, u"xsddgl_zk"_s};
    return purchase ? buying : selling;
}

const QString kRate = u" * COALESCE(w.hl, 1)"_s;
const QString kOrder = u" ORDER BY a.wldwbh, a.kdrq, a.id"_s;

QString fromOf(const QString& table) {
    return u" FROM "_s + table + u" a LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"_s;
}
QString whereOf(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

// One row per document: its own columns as stored, its amounts with the sign
// of its kind, in its currency and at the currency's rate.
ComposeStatement documentStatement(const Side& s) {
    QStringList select;
    for (const char* f : {"djbh", "kdrq", "jbrxm", "wldwbh", "wldwmc", "dz", "yb", "dh", "shouji", "fkqx", "zffs", "zhmc",
                          "cwdh", "cz", "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji", "sfsh", "sfzf", "hsl", "jzfs",
                          "bbmc", "ckmc", "wldwdh", "czrq", "zk", "czyxm", "shrxm", "shrq", "zfrxm", "zfrq", "bz", "sfcw"})
        select << u"a."_s + QString::fromLatin1(f);
    if (!s.purchase)
        for (const char* f : {"zrxm", "kfyxm", "gdyxm", "ywyxm", "bmmc"}) select << u"a."_s + QString::fromLatin1(f);
    const QString sign = sourceSignFactor(s.sources());
    const QString open = u"(a.ze - a.yje)"_s;
    select << sign + u"a.cxyje AS cxyje"_s << sign + u"a.ze AS ze"_s << sign + u"a.yje AS yje"_s
           << sign + open + u" AS wje"_s << sign + u"a.ze"_s + kRate + u" AS wqsze"_s
           << sign + u"a.yje"_s + kRate + u" AS wqsyje"_s << sign + open + kRate + u" AS wqswje"_s;
    return [head = u"SELECT "_s + select.join(u", "_s) + fromOf(s.documents)](const QString& conditions,
                                                                               const QString&, int) {
        return head + whereOf(conditions) + kOrder;
    };
}

// One row per order: all its columns, the deposit still open and the
// amounts at the currency's rate.
ComposeStatement depositStatement(const Side& s) {
    const QString open = u"(a.sxdj - a.cwyje)"_s;
    return [head = u"SELECT a.*, "_s + open + u" AS hsje, a.ze"_s + kRate + u" AS wqsze, a.sxdj"_s + kRate +
                   u" AS wqssxdj, a.cwyje"_s + kRate + u" AS wqscwyje, "_s + open + kRate + u" AS wqshsje"_s +
                   fromOf(s.orders)](const QString& conditions, const QString&, int) {
        return head + whereOf(conditions) + kOrder;
    };
}

ReportColumn amount(const char* field, const QString& title) {
    return {QString::fromLatin1(field), title, 70, Format::Amount, Footer::Sum};
}
ReportColumn text(const char* field, const char* title, int width) {
    return {QString::fromLatin1(field), QString::fromUtf8(title), width};
}

// The partner block, the salespeople of a sales document and the stamps: the
// columns both shapes end with.
void addTail(std::vector<ReportColumn>& c, const Side& s) {
    c.insert(c.end(), {text("dz", "地址", 120), text("yb", "邮编", 40), text("dh", "座机", 100),
                       text("shouji", "手机", 100), {u"zk"_s, u"折扣"_s, 40, Format::General},
                       text("cz", "传真", 100)});
    if (!s.purchase)
        c.insert(c.end(), {text("zrxm", "业务员1", 60), text("kfyxm", "业务员2", 60), text("gdyxm", "业务员3", 60),
                           text("ywyxm", "业务员4", 60), text("bmmc", "所属部门", 60)});
    c.insert(c.end(), {text("lxr_xm", "联系人", 60), text("lxr_bm", "部门", 60), text("lxr_lxdh", "座机", 100),
                       text("lxr_shouji", "手机", 100), text("sfsh", "审核", 40), text("shrxm", "审核人", 50),
                       text("sfzf", "作废", 40), text("zfrxm", "作废人", 50), text("jbrxm", "经办人", 50),
                       text("czyxm", "操作员", 50), {u"czrq"_s, u"操作日期"_s, 110, Format::DateTime},
                       {u"shrq"_s, u"审核日期"_s, 110, Format::DateTime},
                       {u"zfrq"_s, u"作废日期"_s, 110, Format::DateTime}, text("bz", "备注", 150)});
}

std::vector<ReportColumn> documentColumns(const Side& s) {
    const QString total = s.moved + u"金额"_s;
    const QString paid = u"已"_s + s.paid + u"金额"_s;
    const QString open = u"未"_s + s.paid + u"金额"_s;
    std::vector<ReportColumn> c = {
        {u"wldwbh"_s, s.partner + u"编号"_s, 85},
        {u"wldwmc"_s, s.partner + u"名称"_s, 120},
        text("djbh", "单据编号", 88),
        {u"kdrq"_s, s.moved + u"日期"_s, 70, Format::Date},
        {u"ckmc"_s, s.warehouse, 80},
        text("bbmc", "交易币别", 80),
        amount("ze", total),
        amount("yje", paid),
        amount("wje", open),
        amount("wqsze", u"本位币|"_s + total),
        amount("wqsyje", u"本位币|"_s + paid),
        amount("wqswje", u"本位币|"_s + open),
        text("sfcw", "已完成", 40),
        {u"hsl"_s, u"税率(%)"_s, 50, Format::General},
        {u"fkqx"_s, s.due, 70, Format::Date},
        text("jzfs", "结帐方式", 60),
        {u"wldwdh"_s, s.partner + u"单号"_s, 88},
        text("zffs", "支付方式", 60),
        text("zhmc", "帐户名称", 60),
        amount("cxyje", s.paidDocument + u"金额"_s),
        {u"cwdh"_s, s.paidDocument + u"单号"_s, 88},
    };
    addTail(c, s);
    return c;
}

std::vector<ReportColumn> depositColumns(const Side& s) {
    const QString paid = u"已"_s + s.paid + u"订金"_s;
    const QString open = u"未"_s + s.paid + u"订金"_s;
    std::vector<ReportColumn> c = {
        {u"wldwbh"_s, s.partner + u"编号"_s, 85},
        {u"wldwmc"_s, s.partner + u"名称"_s, 120},
        text("djbh", "单据编号", 88),
        {u"kdrq"_s, u"订单日期"_s, 70, Format::Date},
        text("bbmc", "交易币别", 80),
        amount("ze", u"订单金额"_s),
        amount("sxdj", u"所需订金"_s),
        amount("cwyje", paid),
        amount("hsje", open),
        amount("wqsze", u"本位币|订单金额"_s),
        amount("wqssxdj", u"本位币|所需订金"_s),
        amount("wqscwyje", u"本位币|"_s + paid),
        amount("wqshsje", u"本位币|"_s + open),
        {u"hsl"_s, u"税率(%)"_s, 50, Format::General},
        text("jzfs", "结帐方式", 60),
        s.purchase ? ReportColumn{u"jhdhrq"_s, u"计划到货日期"_s, 80, Format::Date}
                   : ReportColumn{u"wldwdh"_s, u"客户单号"_s, 88},
        {u"fkqx"_s, s.orderDue, 70, Format::Date},
        text("zffs", "支付方式", 60),
        text("zhmc", "帐户名称", 60),
        amount("cxyje", s.paidDocument + u"金额"_s),
        {u"cwdh"_s, s.paidDocument + u"单号"_s, 88},
    };
    addTail(c, s);
    return c;
}

// The partner criteria both shapes share.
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

ReportKind named(const char* form, const char* caption, const char* action, const char* stem) {
    ReportKind k = namedReport(form, caption, action, stem, u"财务管理\\"_s);
    k.rightsLetter = u'f';
    k.goods = false;
    // Only the rows the report names are coloured, never by their audit state.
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
    k.criteria = partnerCriteria(s);
    k.criteria.push_back({.key = u"jzfs"_s, .column = u"a.jzfs"_s});
    k.criteria.push_back(purchase ? purchase::purchaseKindCriterion() : sales::salesKindCriterion());
    k.criteria.push_back(
        {.key = u"kdrq_from"_s, .column = u"a.kdrq"_s, .match = Match::DateFrom, .label = s.moved + u"日期"_s});
    k.criteria.push_back({.key = u"kdrq_to"_s, .column = u"a.kdrq"_s, .match = Match::DateTo, .label = u"到"_s});
    for (Criterion& c : dueCriteria(s.due)) k.criteria.push_back(std::move(c));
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

}  // namespace

const ReportKind& payablesList() {
    static const ReportKind k =
        documentReport(true, false, "sp_cgdjyfklb_frm", "采购单据应付款列表", "cwgl_cgdjyfklb", "07b2");
    return k;
}
const ReportKind& receivablesList() {
    static const ReportKind k =
        documentReport(false, false, "sp_xsdjysklb_frm", "销售单据应收款列表", "cwgl_xsdjysklb", "07a7");
    return k;
}
const ReportKind& paymentAnalysis() {
    static const ReportKind k =
        documentReport(true, true, "sp_cgdjfkfxb_frm", "采购单据付款分析表", "cwgl_cgdjfkfxb", "07b1");
    return k;
}
const ReportKind& receiptAnalysis() {
    static const ReportKind k =
        documentReport(false, true, "sp_xsdjskfxb_frm", "销售单据收款分析表", "cwgl_xsdjskfxb", "07a6");
    return k;
}
const ReportKind& purchaseOrderDepositAnalysis() {
    static const ReportKind k =
        depositReport(true, "sp_cgdddjfkfxb_frm", "采购订单订金付款分析表", "cwgl_cgdddjfkfxb", "07b3");
    return k;
}
const ReportKind& salesOrderDepositAnalysis() {
    static const ReportKind k =
        depositReport(false, "sp_xsdddjskfxb_frm", "销售订单订金收款分析表", "cwgl_xsdddjskfxb", "07a8");
    return k;
}

std::vector<const ReportKind*> settlementReports() {
    return {&payablesList(),    &receivablesList(),           &paymentAnalysis(),
            &receiptAnalysis(), &purchaseOrderDepositAnalysis(), &salesOrderDepositAnalysis()};
}

}  // namespace ld::money
