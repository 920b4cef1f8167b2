#include "money/offset_reports.h"

#include "money/money_reports.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using namespace family::reports;

bool isPrepayment(const OffsetKind& k) { return &k == &prepaymentOffsetKind(); }

// 执行情况 and the two date ranges every offset search ends with: the
// advance's date and the date its offsets were last saved or deleted (an
// advance never offset has none and drops out while that range is ticked).
void addStateCriteria(std::vector<Criterion>& c, const OffsetKind& k, const QString& alias) {
    c.push_back({.key = u"kdrq_from"_s, .column = alias + u"kdrq"_s, .match = Match::DateFrom,
                 .label = k.money->verb + u"日期"_s});
    c.push_back({.key = u"kdrq_to"_s, .column = alias + u"kdrq"_s, .match = Match::DateTo, .label = u"到"_s});
    c.push_back({.key = u"ckrq_from"_s, .column = alias + u"ckrq"_s, .match = Match::DateFrom, .label = u"冲款日期"_s,
                 .control = u"DateTimePicker5"_s});
    c.push_back({.key = u"ckrq_to"_s, .column = alias + u"ckrq"_s, .match = Match::DateTo, .label = u"到"_s,
                 .control = u"DateTimePicker6"_s});
    c.push_back({.key = u"sfone"_s, .column = alias + u"sfone"_s});
}

// The criteria of the payment or receipt screen beside an offset screen, less
// the type, audited and void boxes (an offset screen shows the audited,
// unvoided advances of its type only), then the offsets' own.
std::vector<Criterion> offsetCriteria(const OffsetKind& k, const ReportKind& moneyScreen, const QString& alias) {
    std::vector<Criterion> c;
    for (const Criterion& each : moneyScreen.criteria)
        if (each.key != u"lx"_s && each.key != u"sfsh"_s && each.key != u"sfzf"_s && !each.key.startsWith(u"kdrq"_s))
            c.push_back(each);
    addStateCriteria(c, k, alias);
    return c;
}

ReportKind listSearchOf(const OffsetKind& k) {
    return {.formName = k.listForm,
            .caption = k.listCaption,
            .headerTable = k.money->side->headerTable,
            .goods = false,
            .tickDates = false,
            .yearDates = true,
            .criteria = offsetCriteria(k, listSearch(*k.money), QString())};
}

const QString kRate = u" * COALESCE(w.hl, 1)"_s;

QString advancesFrom(const OffsetKind& k) {
    return u" FROM "_s + k.money->side->headerTable + u" a"_s;
}
QString rateJoin() { return u" LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"_s; }
QString whereOf(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

// Each offset line beside its advance; the line amounts also at the rate of
// the advance's currency (1 without a rate row). Nothing is negated: the
// lines hold their amounts as the offset entry stored them.
ComposeStatement detailStatement(const OffsetKind& k) {
    const QString from = advancesFrom(k) + u" LEFT JOIN "_s + k.side->lineTable + u" b ON b.djbh = a.djbh"_s + rateJoin();
    return [from](const QString& conditions, const QString&, int) {
        QStringList select;
        for (const char* f : {"djbh", "kdrq", "jbrxm", "wldwbh", "wldwmc", "dz", "yb", "dh", "shouji"})
            select << u"a."_s + QString::fromLatin1(f);
        select << u"a.ze AS yze"_s << u"a.ycje"_s << u"a.sfone"_s;
        for (const char* f : {"cz", "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji", "sfsh", "sfzf", "zffs", "zhmc",
                              "ysdh", "lx", "dddh", "djlx", "yddh", "ckrxm", "ckrq", "bbmc"})
            select << u"a."_s + QString::fromLatin1(f);
        select << u"b.dh AS djdh"_s;
        for (const char* f : {"rq", "ze", "yje", "wje", "bckje", "hsje", "bz"}) select << u"b."_s + QString::fromLatin1(f);
        for (const char* f : {"ze", "yje", "wje", "bckje", "hsje"})
            select << u"b."_s + QString::fromLatin1(f) + kRate + u" AS sum"_s + QString::fromLatin1(f);
        return u"SELECT "_s + select.join(u", "_s) + from + whereOf(conditions) + u" ORDER BY a.wldwbh, a.djbh, b.id"_s;
    };
}

// Per partner of the advances: their totals and the amounts offset from them
// in the base currency, under the partner master's current name.
ComposeStatement summaryStatement(const OffsetKind& k) {
    const QString from = advancesFrom(k) + u" LEFT JOIN sp_wldwb c ON c.wldwbh = a.wldwbh"_s + rateJoin();
    return [from](const QString& conditions, const QString&, int) {
        return u"SELECT a.wldwbh, c.wldwmc, SUM(a.ze"_s + kRate + u") AS sumwqsje, SUM(a.ycje"_s + kRate +
               u") AS sumwqsycje"_s + from + whereOf(conditions) + u" GROUP BY a.wldwbh, c.wldwmc ORDER BY a.wldwbh"_s;
    };
}

// What both reports share: names, rights and the advances they read.
// `form` "mx" or "hz"; `rightsForm` the digit of its rights after the kind's "f".
ReportKind reportOf(const OffsetKind& k, const QString& caption, const QString& form, const QString& rightsForm) {
    const QString name = (isPrepayment(k) ? u"yfcyf"_s : u"yscys"_s) + form;
    return {.formName = u"sp_"_s + name + u"_frm"_s,
            .caption = caption,
            .action = u"cwgl_"_s + name,
            .rightsStem = k.rightsStem.chopped(1) + rightsForm,
            .helpChapter = k.helpChapter,
            .exportName = caption,
            .headerTable = k.money->side->headerTable,
            .goods = false,
            .tickedDates = u"ckrq"_s,
            .fixedCondition = u"a.lx = ? AND a.sfsh = 'Y' AND a.sfzf = 'N'"_s,
            .fixedValues = {k.advanceType()},
            // Every row is audited: only fully offset advances stand out, in blue.
            .blueRows = {{.field = u"sfone"_s, .value = u"Y"_s}},
            .statusColours = false};
}

ReportKind detailOf(const OffsetKind& k) {
    const MoneyKind& m = *k.money;
    ReportKind r = reportOf(k, k.noun + u"明细表"_s, u"mx"_s, u"2"_s);
    r.lineTable = k.side->lineTable;
    r.oneCurrencyHidden = {u"sumze"_s, u"sumyje"_s, u"sumwje"_s, u"sumbckje"_s, u"sumhsje"_s};
    // The detail matches the partner name the advance keeps and the settled
    // document's number; the summary the partner master's current name.
    r.criteria = offsetCriteria(k, detailReport(m), u"a."_s);
    // The advance's total and amount offset repeat on each of its lines and
    // are not summed; the footers add the line amounts only.
    const auto amount = [](const QString& f, const QString& title, int width = 70) {
        return ReportColumn{f, title, width, Format::Amount, Footer::Sum};
    };
    r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
                 {u"wldwmc"_s, u"往来单位名称"_s, 100},
                 {u"djbh"_s, u"单据编号"_s, 80},
                 {u"kdrq"_s, m.verb + u"日期"_s, 70, Format::Date},
                 {u"lx"_s, m.verb + u"类型"_s, 60},
                 {u"bbmc"_s, u"交易币别"_s, 80},
                 {u"yze"_s, k.advanceType() + u"总额"_s, 70, Format::Amount},
                 {u"ycje"_s, u"已冲金额"_s, 70, Format::Amount},
                 {u"sfone"_s, u"已完成"_s, 60},
                 {u"djdh"_s, m.settledNoun(), 88},
                 {u"rq"_s, m.dateTitle, 70, Format::Date},
                 amount(u"ze"_s, m.totalTitle),
                 amount(u"yje"_s, m.paidTitle),
                 amount(u"wje"_s, m.openTitle),
                 amount(u"bckje"_s, u"本次冲款金额"_s, 80),
                 amount(u"hsje"_s, u"还剩金额"_s),
                 amount(u"sumze"_s, u"本位币|"_s + m.totalTitle),
                 amount(u"sumyje"_s, u"本位币|"_s + m.paidTitle),
                 amount(u"sumwje"_s, u"本位币|"_s + m.openTitle),
                 amount(u"sumbckje"_s, u"本位币|本次冲款金额"_s, 80),
                 amount(u"sumhsje"_s, u"本位币|还剩金额"_s),
                 {u"ckrxm"_s, u"冲款员"_s, 40},
                 {u"ckrq"_s, u"冲款日期"_s, 88, Format::DateTime},
                 {u"zffs"_s, u"支付方式"_s, 60},
                 {u"zhmc"_s, u"帐户名称"_s, 60},
                 {u"ysdh"_s, u"原始单号"_s, 88},
                 {u"dz"_s, u"地址"_s, 120},
                 {u"yb"_s, u"邮编"_s, 60},
                 {u"dh"_s, u"座机"_s, 100},
                 {u"shouji"_s, u"手机"_s, 100},
                 {u"cz"_s, u"传真"_s, 100},
                 {u"lxr_xm"_s, u"联系人"_s, 60},
                 {u"lxr_bm"_s, u"部门"_s, 60},
                 {u"lxr_lxdh"_s, u"座机"_s, 100},
                 {u"lxr_shouji"_s, u"手机"_s, 100},
                 {u"jbrxm"_s, u"经办人"_s, 60},
                 {u"sfsh"_s, u"审核"_s, 40},
                 {u"sfzf"_s, u"作废"_s, 40},
                 {u"dddh"_s, m.orderNoun + u"号"_s, 88},
                 {u"djlx"_s, u"单据类型"_s, 60},
                 {u"yddh"_s, u"源单单号"_s, 88},
                 {u"bz"_s, u"备注"_s, 150}};
    r.compose = detailStatement(k);
    return r;
}

ReportKind summaryOf(const OffsetKind& k) {
    ReportKind r = reportOf(k, k.noun + u"汇总表"_s, u"hz"_s, u"3"_s);
    // No settled document's number: the summary reads no offset lines.
    r.criteria = offsetCriteria(k, summaryReport(*k.money), u"a."_s);
    std::erase_if(r.criteria, [](const Criterion& c) { return c.key == u"dh"_s; });
    r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
                 {u"wldwmc"_s, u"往来单位名称"_s, 200},
                 {u"sumwqsje"_s, u"本位币|"_s + k.advanceType() + u"金额"_s, 70, Format::Amount, Footer::Sum},
                 {u"sumwqsycje"_s, u"本位币|已冲金额"_s, 70, Format::Amount, Footer::Sum}};
    r.compose = summaryStatement(k);
    return r;
}

// One descriptor per kind, made once.
template <ReportKind (*Make)(const OffsetKind&)>
const ReportKind& perKind(const OffsetKind& k) {
    static const ReportKind prepayments = Make(prepaymentOffsetKind());
    static const ReportKind receipts = Make(advanceReceiptOffsetKind());
    return isPrepayment(k) ? prepayments : receipts;
}

}  // namespace

const ReportKind& offsetListSearch(const OffsetKind& k) { return perKind<listSearchOf>(k); }
const ReportKind& offsetDetailReport(const OffsetKind& k) { return perKind<detailOf>(k); }
const ReportKind& offsetSummaryReport(const OffsetKind& k) { return perKind<summaryOf>(k); }

}  // namespace ld::money
