#include "money/money_reports.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using namespace family::reports;

// The search criteria both reports share; the summary matches the partner's
// current name in the partner table, the detail the name the document keeps.
std::vector<Criterion> criteriaOf(const MoneyKind& k, const QString& partnerNameColumn) {
    return {{.key = u"djbh"_s, .column = u"a.djbh"_s},
            {.key = u"ysdh"_s, .column = u"a.ysdh"_s, .match = Match::Contains},
            {.key = u"wldwbh"_s, .column = u"a.wldwbh"_s, .label = u"往来单位编号"_s},
            {.key = u"wldwmc"_s, .column = partnerNameColumn, .match = Match::Contains, .label = u"往来单位名称%"_s},
            {.key = u"jbrbh"_s, .column = u"a.jbrbh"_s},
            {.key = u"jbrxm"_s, .column = u"a.jbrxm"_s},
            {.key = u"zffs"_s, .column = u"a.zffs"_s},
            {.key = u"zhmc"_s, .column = u"a.zhmc"_s},
            {.key = u"djlx"_s, .column = u"a.djlx"_s, .items = {u"手动生成"_s, u"自动生成"_s, u"自动转手动"_s}},
            {.key = u"lx"_s, .column = u"a.lx"_s, .label = k.verb + u"类型"_s, .items = k.types},
            {.key = u"dddh"_s, .column = u"a.dddh"_s, .label = k.orderNoun + u"号"_s},
            {.key = u"yddh"_s, .column = u"a.yddh"_s, .match = Match::Contains, .control = u"Edit77"_s},
            {.key = u"dh"_s, .column = u"b.dh"_s, .label = k.settledNoun()},
            {.key = u"bbmc"_s, .column = u"a.bbmc"_s},
            {.key = u"sfsh"_s, .column = u"a.sfsh"_s},
            {.key = u"sfzf"_s, .column = u"a.sfzf"_s},
            {.key = u"kdrq_from"_s, .column = u"a.kdrq"_s, .match = Match::DateFrom, .label = k.verb + u"日期"_s},
            {.key = u"kdrq_to"_s, .column = u"a.kdrq"_s, .match = Match::DateTo, .label = u"到"_s}};
}

// The statements of the money reports: write-off lines beside their
// document (a document without lines keeps one row, its total standing in
// for the amount written off), or the amounts written off per partner;
// base-currency amounts at the currency's rate now, 1 when it has none.
const QString kRate = u" * COALESCE(w.hl, 1)"_s;
const QString kWritten = u"COALESCE(b.bckje, a.ze)"_s;

QString fromOf(const MoneyKind& k) {
    return u" FROM "_s + k.side->headerTable + u" a LEFT JOIN "_s + k.side->lineTable +
           u" b ON b.djbh = a.djbh LEFT JOIN sp_bbyhlb w ON w.bbmc = a.bbmc"_s;
}

QString whereOf(const QString& conditions) { return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions; }

ComposeStatement detailStatement(const MoneyKind& k) {
    return [from = fromOf(k)](const QString& conditions, const QString&, int) {
        QStringList select;
        for (const char* f : {"wldwbh", "wldwmc", "djbh", "kdrq", "lx", "zffs", "zhmc", "ysdh", "bbmc", "dz", "yb", "dh",
                              "shouji", "cz", "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji", "jbrxm", "sfsh", "sfzf",
                              "dddh", "djlx", "yddh"})
            select << u"a."_s + QString::fromLatin1(f);
        select << u"b.dh AS djdh"_s << u"b.rq"_s << u"b.ze"_s << u"b.yje"_s << u"b.wje"_s << kWritten + u" AS bckje"_s
               << u"b.hsje"_s << u"b.ze"_s + kRate + u" AS sumze"_s << u"b.yje"_s + kRate + u" AS sumyje"_s
               << u"b.wje"_s + kRate + u" AS sumwje"_s << kWritten + kRate + u" AS sumbckje"_s
               << u"b.hsje"_s + kRate + u" AS sumhsje"_s << u"b.bz"_s << u"b.id"_s;
        return u"SELECT "_s + select.join(u", "_s) + from + whereOf(conditions) + u" ORDER BY a.wldwbh, a.djbh, b.id"_s;
    };
}

ComposeStatement summaryStatement(const MoneyKind& k) {
    return [from = fromOf(k)](const QString& conditions, const QString&, int) {
        return u"SELECT a.wldwbh, c.wldwmc, SUM("_s + kWritten + kRate + u") AS sumwqsje"_s + from +
               u" LEFT JOIN sp_wldwb c ON c.wldwbh = a.wldwbh"_s + whereOf(conditions) +
               u" GROUP BY a.wldwbh, c.wldwmc ORDER BY a.wldwbh"_s;
    };
}

ReportKind detailOf(const MoneyKind& k) {
    const QString& stem = k.side->code;
    const QString caption = k.noun + u"明细表"_s;
    const auto amount = [](const QString& f, const QString& title) {
        return ReportColumn{f, title, 90, Format::Amount, Footer::Sum};
    };
    return {.formName = u"sp_"_s + stem + u"mx_frm"_s,
            .caption = caption,
            .action = u"cwgl_"_s + stem + u"mx"_s,
            .rightsStem = k.rightsStem.chopped(1) + u"2"_s,
            .helpChapter = k.helpChapter,
            .exportName = caption,
            .headerTable = k.side->headerTable,
            .lineTable = k.side->lineTable,
            .goods = false,
            .oneCurrencyHidden = {u"sumze"_s, u"sumyje"_s, u"sumwje"_s, u"sumbckje"_s, u"sumhsje"_s},
            .criteria = criteriaOf(k, u"a.wldwmc"_s),
            .columns = {{u"wldwbh"_s, u"往来单位编号"_s, 90},
                        {u"wldwmc"_s, u"往来单位名称"_s, 150},
                        {u"djbh"_s, u"单据编号"_s, 100},
                        {u"kdrq"_s, k.verb + u"日期"_s, 80, Format::Date},
                        {u"lx"_s, k.verb + u"类型"_s, 70},
                        {u"djdh"_s, k.settledNoun(), 100},
                        {u"rq"_s, k.dateTitle, 80, Format::Date},
                        {u"zffs"_s, u"支付方式"_s, 70},
                        {u"zhmc"_s, u"帐户名称"_s, 80},
                        {u"ysdh"_s, u"原始单号"_s, 80},
                        {u"bbmc"_s, u"交易币别"_s, 60},
                        amount(u"ze"_s, k.totalTitle),
                        amount(u"yje"_s, k.paidTitle),
                        amount(u"wje"_s, k.openTitle),
                        amount(u"bckje"_s, k.thisTitle),
                        amount(u"hsje"_s, u"还剩金额"_s),
                        amount(u"sumze"_s, u"本位币|"_s + k.totalTitle),
                        amount(u"sumyje"_s, u"本位币|"_s + k.paidTitle),
                        amount(u"sumwje"_s, u"本位币|"_s + k.openTitle),
                        amount(u"sumbckje"_s, u"本位币|"_s + k.thisTitle),
                        amount(u"sumhsje"_s, u"本位币|还剩金额"_s),
                        {u"dz"_s, u"地址"_s, 120},
                        {u"yb"_s, u"邮编"_s, 60},
                        {u"dh"_s, u"座机"_s, 80},
                        {u"shouji"_s, u"手机"_s, 80},
                        {u"cz"_s, u"传真"_s, 80},
                        {u"lxr_xm"_s, u"联系人"_s, 60},
                        {u"lxr_bm"_s, u"部门"_s, 60},
                        {u"lxr_lxdh"_s, u"座机"_s, 80},
                        {u"lxr_shouji"_s, u"手机"_s, 80},
                        {u"jbrxm"_s, u"经办人"_s, 60},
                        {u"sfsh"_s, u"审核"_s, 40},
                        {u"sfzf"_s, u"作废"_s, 40},
                        {u"dddh"_s, k.orderNoun + u"号"_s, 100},
                        {u"djlx"_s, u"单据类型"_s, 70},
                        {u"yddh"_s, u"源单单号"_s, 100},
                        {u"bz"_s, u"备注"_s, 150}},
            .compose = detailStatement(k)};
}

ReportKind summaryOf(const MoneyKind& k) {
    const QString& stem = k.side->code;
    const QString caption = k.noun + u"汇总表"_s;
    return {.formName = u"sp_"_s + stem + u"hz_frm"_s,
            .caption = caption,
            .action = u"cwgl_"_s + stem + u"hz"_s,
            .rightsStem = k.rightsStem.chopped(1) + u"3"_s,
            .helpChapter = k.helpChapter,
            .exportName = caption,
            .headerTable = k.side->headerTable,
            .lineTable = k.side->lineTable,
            .goods = false,
            .criteria = criteriaOf(k, u"c.wldwmc"_s),
            .columns = {{u"wldwbh"_s, u"往来单位编号"_s, 100},
                        {u"wldwmc"_s, u"往来单位名称"_s, 200},
                        {u"sumwqsje"_s, u"本位币|"_s + k.verb + u"金额"_s, 110, Format::Amount, Footer::Sum}},
            .compose = summaryStatement(k)};
}

ReportKind listSearchOf(const MoneyKind& k) {
    const QStringList flags{u"Y"_s, u"N"_s};
    return {.formName = k.listForm,
            .caption = k.listCaption,
            .headerTable = k.side->headerTable,
            .goods = false,
            .tickDates = false,
            .criteria = {{.key = u"djbh"_s, .column = u"djbh"_s, .control = u"Edit1"_s},
                         {.key = u"bz"_s, .column = u"bz"_s, .match = Match::Contains, .label = u"备注%"_s, .control = u"Edit2"_s},
                         {.key = u"wldwbh"_s, .column = u"wldwbh"_s, .label = u"往来单位编号"_s, .control = u"Edit3"_s},
                         {.key = u"wldwmc"_s, .column = u"wldwmc"_s, .match = Match::Contains, .label = u"往来单位名称%"_s,
                          .control = u"Edit4"_s},
                         {.key = u"jbrbh"_s, .column = u"jbrbh"_s, .control = u"Edit5"_s},
                         {.key = u"jbrxm"_s, .column = u"jbrxm"_s, .control = u"Edit6"_s},
                         {.key = u"zffs"_s, .column = u"zffs"_s},
                         {.key = u"zhmc"_s, .column = u"zhmc"_s},
                         {.key = u"ysdh"_s, .column = u"ysdh"_s, .match = Match::Contains},
                         {.key = u"lx"_s, .column = u"lx"_s, .label = k.verb + u"类型"_s, .items = k.types},
                         {.key = u"dddh"_s, .column = u"dddh"_s, .label = k.orderNoun + u"号"_s},
                         {.key = u"yddh"_s, .column = u"yddh"_s, .match = Match::Contains, .control = u"Edit77"_s},
                         {.key = u"djlx"_s, .column = u"djlx"_s, .items = {u"手动生成"_s, u"自动生成"_s, u"自动转手动"_s}},
                         {.key = u"bbmc"_s, .column = u"bbmc"_s},
                         {.key = u"sfsh"_s, .column = u"sfsh"_s, .items = flags},
                         {.key = u"sfzf"_s, .column = u"sfzf"_s, .control = u"ComboBox2"_s, .items = flags},
                         {.key = u"kdrq_from"_s, .column = u"kdrq"_s, .match = Match::DateFrom, .label = k.verb + u"日期"_s},
                         {.key = u"kdrq_to"_s, .column = u"kdrq"_s, .match = Match::DateTo, .label = u"到"_s}}};
}

// One descriptor per side and report, made once: forms hold it.
template <ReportKind (*Make)(const MoneyKind&)>
const ReportKind& perKind(const MoneyKind& k) {
    static const ReportKind payments = Make(paymentKind());
    static const ReportKind receipts = Make(receiptKind());
    return &k == &paymentKind() ? payments : receipts;
}

}  // namespace

const ReportKind& listSearch(const MoneyKind& k) { return perKind<listSearchOf>(k); }
const ReportKind& detailReport(const MoneyKind& k) { return perKind<detailOf>(k); }
const ReportKind& summaryReport(const MoneyKind& k) { return perKind<summaryOf>(k); }

}  // namespace ld::money
