#include "money/money_reports.h"

#include <string_view>

#include "family/reports/report_parts.h"
#include "money/reports/settlement_reports.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using namespace family::reports;

bool isPrepayment(const OffsetKind& k) { return &k == &prepaymentOffsetKind(); }

// The search criteria the payment or receipt reports share; the summary
// matches the partner's current name in the partner table, the detail the
// name the document keeps.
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

// The criteria of the payment or receipt screen beside an offset screen, less
// the type, audited and void boxes (an offset screen shows the audited,
// unvoided advances of its type only), then 执行情况 and the two date ranges
// every offset search ends with: the advance's date and the date its offsets
// were last saved or deleted (an advance never offset has none and drops out
// while that range is ticked).
std::vector<Criterion> offsetCriteria(const OffsetKind& k, const ReportKind& moneyScreen, const QString& alias) {
    std::vector<Criterion> c;
    for (const Criterion& each : moneyScreen.criteria)
        if (each.key != u"lx"_s && each.key != u"sfsh"_s && each.key != u"sfzf"_s && !each.key.startsWith(u"kdrq"_s))
            c.push_back(each);
    c.insert(c.end(), {{.key = u"kdrq_from"_s, .column = alias + u"kdrq"_s, .match = Match::DateFrom,
                        .label = k.money->verb + u"日期"_s},
                       {.key = u"kdrq_to"_s, .column = alias + u"kdrq"_s, .match = Match::DateTo, .label = u"到"_s},
                       {.key = u"ckrq_from"_s, .column = alias + u"ckrq"_s, .match = Match::DateFrom,
                        .label = u"冲款日期"_s, .control = u"DateTimePicker5"_s},
                       {.key = u"ckrq_to"_s, .column = alias + u"ckrq"_s, .match = Match::DateTo, .label = u"到"_s,
                        .control = u"DateTimePicker6"_s},
                       {.key = u"sfone"_s, .column = alias + u"sfone"_s}});
    return c;
}

// The document columns every detail row carries as stored.
const char* const kDocumentFields[] = {"wldwbh", "wldwmc", "djbh",   "kdrq",   "lx",       "zffs",
                                       "zhmc",   "ysdh",   "bbmc",   "dz",     "yb",       "dh",
                                       "shouji", "cz",     "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji",
                                       "jbrxm",  "sfsh",   "sfzf",   "dddh",   "djlx",     "yddh"};

// Each line of `lineTable` beside its document (a document without lines
// keeps one row with empty line columns), `header` adding the document's
// own columns; the line amounts also at the rate of the document's currency.
// `written` is what the line wrote off. Nothing is negated: the lines hold
// their amounts as they were stored.
ComposeStatement detailStatement(const MoneyKind& m, const QString& lineTable, const QStringList& header,
                                 const QString& written) {
    QStringList select;
    for (const char* f : kDocumentFields) select << u"a."_s + QLatin1StringView(f);
    select << header << u"b.dh AS djdh"_s << u"b.rq"_s << u"b.bz"_s;
    const std::pair<const char*, QString> amounts[] = {
        {"ze", u"b.ze"_s}, {"yje", u"b.yje"_s}, {"wje", u"b.wje"_s}, {"bckje", written}, {"hsje", u"b.hsje"_s}};
    for (const auto& [f, value] : amounts) select << value + u" AS "_s + QLatin1StringView(f);
    for (const auto& [f, value] : amounts) select << atRate(value) + u" AS sum"_s + QLatin1StringView(f);
    return [head = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + m.side->headerTable +
                   u" a LEFT JOIN "_s + lineTable + u" b ON b.djbh = a.djbh"_s +
                   rateJoin()](const QString& conditions, const QString&, int) {
        return head + whereClause(conditions) + u" ORDER BY a.wldwbh, a.djbh, b.id"_s;
    };
}

// Per partner of the documents `from` reads: `sums` (", SUM(...) AS ..."),
// under the partner master's current name.
ComposeStatement summaryStatement(const QString& from, const QString& sums) {
    return [head = u"SELECT a.wldwbh, c.wldwmc"_s + sums + u" FROM "_s + from + rateJoin() +
                   u" LEFT JOIN sp_wldwb c ON c.wldwbh = a.wldwbh"_s](const QString& conditions, const QString&, int) {
        return head + whereClause(conditions) + u" GROUP BY a.wldwbh, c.wldwmc ORDER BY a.wldwbh"_s;
    };
}

// The widths a detail report gives its columns.
struct DetailWidths {
    int amount;
    int written;  // the amount the line wrote off
    int phone;
    int number;  // the order and source numbers
    int type;    // 单据类型
};

// The line's amounts, then the same in the base currency; `written` titles
// what the line wrote off.
std::vector<ReportColumn> amountColumns(const MoneyKind& m, const QString& written, const DetailWidths& w) {
    const std::pair<const char*, QString> titles[] = {
        {"ze", m.totalTitle}, {"yje", m.paidTitle}, {"wje", m.openTitle}, {"bckje", written}, {"hsje", u"还剩金额"_s}};
    std::vector<ReportColumn> c;
    for (const QString& base : {QString(), u"sum"_s})
        for (const auto& [f, title] : titles)
            c.push_back({base + QLatin1StringView(f), base.isEmpty() ? title : u"本位币|"_s + title,
                         std::string_view(f) == "bckje" ? w.written : w.amount, Format::Amount, Footer::Sum});
    return c;
}

// The partner's and the contact's details, the flags, the order and source
// numbers and the remark every detail row ends with.
void addDetailTail(std::vector<ReportColumn>& c, const MoneyKind& m, const DetailWidths& w) {
    for (auto& x : partnerAddressColumns({.phone = w.phone})) c.push_back(x);
    for (auto& x : contactAndFlagColumns({.phone = w.phone})) c.push_back(x);
    c.insert(c.end(), {{u"dddh"_s, m.orderNoun + u"号"_s, w.number},
                       {u"djlx"_s, u"单据类型"_s, w.type},
                       {u"yddh"_s, u"源单单号"_s, w.number},
                       {u"bz"_s, u"备注"_s, 150}});
}

enum class Screen { Detail, Summary };

// What the reports of a side or of an offset kind share: names, rights and
// the documents they read. `name` "fkd" or "yfcyf".
template <class Kind>
ReportKind screenOf(const Kind& k, const MoneyKind& m, const QString& name, Screen screen) {
    const bool detail = screen == Screen::Detail;
    const QString caption = k.noun + (detail ? u"明细表"_s : u"汇总表"_s);
    const QString form = name + (detail ? u"mx"_s : u"hz"_s);
    ReportKind r{.formName = u"sp_"_s + form + u"_frm"_s,
                 .caption = caption,
                 .action = u"cwgl_"_s + form,
                 .rightsStem = k.rightsStem.chopped(1) + (detail ? u"2"_s : u"3"_s),
                 .helpChapter = k.helpChapter,
                 .headerTable = m.side->headerTable,
                 .goods = false};
    if (detail) r.oneCurrencyHidden = {u"sumze"_s, u"sumyje"_s, u"sumwje"_s, u"sumbckje"_s, u"sumhsje"_s};
    return r;
}

ReportKind detailOf(const MoneyKind& k) {
    ReportKind r = screenOf(k, k, k.side->code, Screen::Detail);
    r.lineTable = k.side->lineTable;
    r.criteria = criteriaOf(k, u"a.wldwmc"_s);
    const DetailWidths w{.amount = 90, .written = 90, .phone = 80, .number = 100, .type = 70};
    r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 90},
                 {u"wldwmc"_s, u"往来单位名称"_s, 150},
                 {u"djbh"_s, u"单据编号"_s, 100},
                 {u"kdrq"_s, k.verb + u"日期"_s, 80, Format::Date},
                 {u"lx"_s, k.verb + u"类型"_s, 70},
                 {u"djdh"_s, k.settledNoun(), 100},
                 {u"rq"_s, k.dateTitle, 80, Format::Date},
                 {u"zffs"_s, u"支付方式"_s, 70},
                 {u"zhmc"_s, u"帐户名称"_s, 80},
                 {u"ysdh"_s, u"原始单号"_s, 80},
                 {u"bbmc"_s, u"交易币别"_s, 60}};
    for (auto& x : amountColumns(k, k.thisTitle, w)) r.columns.push_back(x);
    addDetailTail(r.columns, k, w);
    // A document without lines keeps one row, its total standing in for the
    // amount written off.
    r.compose = detailStatement(k, k.side->lineTable, {u"b.id"_s}, u"COALESCE(b.bckje, a.ze)"_s);
    return r;
}

ReportKind summaryOf(const MoneyKind& k) {
    ReportKind r = screenOf(k, k, k.side->code, Screen::Summary);
    r.lineTable = k.side->lineTable;
    r.criteria = criteriaOf(k, u"c.wldwmc"_s);
    r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 100},
                 {u"wldwmc"_s, u"往来单位名称"_s, 200},
                 {u"sumwqsje"_s, u"本位币|"_s + k.verb + u"金额"_s, 110, Format::Amount, Footer::Sum}};
    r.compose = summaryStatement(k.side->headerTable + u" a LEFT JOIN "_s + k.side->lineTable + u" b ON b.djbh = a.djbh"_s,
                                 u", SUM("_s + atRate(u"COALESCE(b.bckje, a.ze)"_s) + u") AS sumwqsje"_s);
    return r;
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

ReportKind offsetListSearchOf(const OffsetKind& k) {
    return {.formName = k.listForm,
            .caption = k.listCaption,
            .headerTable = k.money->side->headerTable,
            .goods = false,
            .tickDates = false,
            .yearDates = true,
            .criteria = offsetCriteria(k, listSearch(*k.money), QString())};
}

// An offset report reads the audited, unvoided advances of its kind; every
// row is audited, so only fully offset advances stand out, in blue.
ReportKind offsetScreenOf(const OffsetKind& k, Screen screen) {
    ReportKind r = screenOf(k, *k.money, isPrepayment(k) ? u"yfcyf"_s : u"yscys"_s, screen);
    r.tickedDates = u"ckrq"_s;
    r.fixedCondition = u"a.lx = ? AND a.sfsh = 'Y' AND a.sfzf = 'N'"_s;
    r.fixedValues = {k.advanceType()};
    r.blueRows = {{.field = u"sfone"_s, .value = u"Y"_s}};
    r.statusColours = false;
    return r;
}

ReportKind offsetDetailOf(const OffsetKind& k) {
    const MoneyKind& m = *k.money;
    ReportKind r = offsetScreenOf(k, Screen::Detail);
    r.lineTable = k.side->lineTable;
    // The detail matches the partner name the advance keeps and the settled
    // document's number; the summary the partner master's current name.
    r.criteria = offsetCriteria(k, detailReport(m), u"a."_s);
    // The advance's total and amount offset repeat on each of its lines and
    // are not summed; the footers add the line amounts only.
    const DetailWidths w{.amount = 70, .written = 80, .phone = 100, .number = 88, .type = 60};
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
                 {u"rq"_s, m.dateTitle, 70, Format::Date}};
    for (auto& x : amountColumns(m, u"本次冲款金额"_s, w)) r.columns.push_back(x);
    r.columns.insert(r.columns.end(), {{u"ckrxm"_s, u"冲款员"_s, 40},
                                       {u"ckrq"_s, u"冲款日期"_s, 88, Format::DateTime},
                                       {u"zffs"_s, u"支付方式"_s, 60},
                                       {u"zhmc"_s, u"帐户名称"_s, 60},
                                       {u"ysdh"_s, u"原始单号"_s, 88}});
    addDetailTail(r.columns, m, w);
    r.compose = detailStatement(m, k.side->lineTable,
                                {u"a.ckrxm"_s, u"a.ckrq"_s, u"a.ze AS yze"_s, u"a.ycje"_s, u"a.sfone"_s},
                                u"b.bckje"_s);
    return r;
}

ReportKind offsetSummaryOf(const OffsetKind& k) {
    ReportKind r = offsetScreenOf(k, Screen::Summary);
    // No settled document's number: the summary reads no offset lines.
    r.criteria = offsetCriteria(k, summaryReport(*k.money), u"a."_s);
    std::erase_if(r.criteria, [](const Criterion& c) { return c.key == u"dh"_s; });
    r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
                 {u"wldwmc"_s, u"往来单位名称"_s, 200},
                 {u"sumwqsje"_s, u"本位币|"_s + k.advanceType() + u"金额"_s, 70, Format::Amount, Footer::Sum},
                 {u"sumwqsycje"_s, u"本位币|已冲金额"_s, 70, Format::Amount, Footer::Sum}};
    r.compose = summaryStatement(k.money->side->headerTable + u" a"_s,
                                 u", SUM("_s + atRate(u"a.ze"_s) + u") AS sumwqsje, SUM("_s +
                                     atRate(u"a.ycje"_s) + u") AS sumwqsycje"_s);
    return r;
}

// The reports of a side or of an offset kind, made once: forms hold them.
struct Reports {
    ReportKind list, detail, summary;
};
const Reports& reportsOf(const MoneyKind& k) {
    static const Reports payments{listSearchOf(paymentKind()), detailOf(paymentKind()), summaryOf(paymentKind())};
    static const Reports receipts{listSearchOf(receiptKind()), detailOf(receiptKind()), summaryOf(receiptKind())};
    return &k == &paymentKind() ? payments : receipts;
}
const Reports& reportsOf(const OffsetKind& k) {
    const auto make = [](const OffsetKind& o) {
        return Reports{offsetListSearchOf(o), offsetDetailOf(o), offsetSummaryOf(o)};
    };
    static const Reports prepayments = make(prepaymentOffsetKind());
    static const Reports receipts = make(advanceReceiptOffsetKind());
    return isPrepayment(k) ? prepayments : receipts;
}

}  // namespace

const ReportKind& listSearch(const MoneyKind& k) { return reportsOf(k).list; }
const ReportKind& detailReport(const MoneyKind& k) { return reportsOf(k).detail; }
const ReportKind& summaryReport(const MoneyKind& k) { return reportsOf(k).summary; }
const ReportKind& offsetListSearch(const OffsetKind& k) { return reportsOf(k).list; }
const ReportKind& offsetDetailReport(const OffsetKind& k) { return reportsOf(k).detail; }
const ReportKind& offsetSummaryReport(const OffsetKind& k) { return reportsOf(k).summary; }

std::vector<const ReportKind*> moneyReports() {
    std::vector<const ReportKind*> out;
    for (const MoneyKind* k : {&paymentKind(), &receiptKind()})
        out.insert(out.end(), {&detailReport(*k), &summaryReport(*k)});
    for (const OffsetKind* k : {&prepaymentOffsetKind(), &advanceReceiptOffsetKind()})
        out.insert(out.end(), {&offsetDetailReport(*k), &offsetSummaryReport(*k)});
    for (const ReportKind* k : settlementReports()) out.push_back(k);
    return out;
}

}  // namespace ld::money
