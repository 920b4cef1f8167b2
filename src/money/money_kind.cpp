#include "money/money_kind.h"

#include <QHash>
#include <algorithm>

#include "family/catalogue.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using family::ColumnFormat;
using family::FormColumn;

// The list's documents: the header's own columns, then what every list of
// the side's documents shows after its own (documentColumns).
std::vector<FormColumn> headerColumnsOf(const QString& verb, const QString& orderNoun) {
    std::vector<FormColumn> columns{{u"djbh"_s, u"单据编号"_s, 88},
                                    {u"kdrq"_s, verb + u"日期"_s, 70, ColumnFormat::Date},
                                    {u"wldwbh"_s, u"往来单位编号"_s, 85},
                                    {u"wldwmc"_s, u"往来单位名称"_s, 120},
                                    {u"lx"_s, verb + u"类型"_s, 60},
                                    {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount},
                                    {u"bbmc"_s, u"交易币别"_s, 60}};
    for (FormColumn& c : documentColumns(orderNoun)) columns.push_back(std::move(c));
    return columns;
}

std::vector<FormColumn> lineColumnsOf(const QString& trade, const QString& dateTitle, const QString& totalTitle,
                                      const QString& paid, const QString& open, const QString& now) {
    return {{u"dh"_s, trade + u"单据"_s, 88},
            {u"rq"_s, dateTitle, 70, ColumnFormat::Date},
            {u"ze"_s, totalTitle, 80, ColumnFormat::Amount},
            {u"yje"_s, paid, 80, ColumnFormat::Amount},
            {u"wje"_s, open, 80, ColumnFormat::Amount},
            {u"bckje"_s, now, 90, ColumnFormat::Amount},
            {u"hsje"_s, u"还剩金额"_s, 80, ColumnFormat::Amount},
            {u"bz"_s, u"备注"_s, 150}};
}

}  // namespace

// The entry form's write-off lines: the list's columns with the remark the
// operator types before the amount left, which is derived.
std::vector<FormColumn> entryColumnsOf(std::vector<FormColumn> columns) {
    const auto field = [&](const QString& f) {
        return std::find_if(columns.begin(), columns.end(), [&](const FormColumn& c) { return c.field == f; });
    };
    const FormColumn remark = *field(u"bz"_s);
    columns.erase(field(u"bz"_s));
    columns.insert(field(u"hsje"_s), remark);
    return columns;
}

namespace {

// The write-off lines' rules with their amounts titled as the operator
// knows them, so a refusal names the amount: `thisTitle` the amount the
// line writes off.
family::LineRules writeOffRules(const MoneyKind& k, const QString& thisTitle) {
    family::LineRules rules = family::writeOffLineRules(*k.side);
    const QHash<QString, QString> titles{{u"ze"_s, k.totalTitle},
                                         {u"yje"_s, k.paidTitle},
                                         {u"wje"_s, k.openTitle},
                                         {u"bckje"_s, thisTitle},
                                         {u"hsje"_s, u"还剩金额"_s}};
    for (family::LineNumberRule& n : rules.numbers) n.title = titles.value(n.column);
    return rules;
}

// The offsets of the side's advances against its settled documents: a line
// set edited on the audited advance, its amounts titled as the operator
// knows them.
family::LineSet offsetLineSet(const MoneyKind& k) {
    const database::MoneySide& side = *k.side;
    const family::LineRules rules = writeOffRules(k, u"本次冲款金额"_s);
    return {.table = side.offsetLineTable,
            .columns = k.document.tables.lineColumns,
            .rules = rules,
            .edit = family::StoredLineEdit{
                .type = k.advanceType(),
                .typeRefusal = u"此单据的"_s + k.verb + u"类型不是"_s + k.advanceType() + u"!"_s,
                .noun = side.offsetNoun,
                .staleRefusal = u"此单据的冲款已经被其他用户修改了,请重新打开后再冲款!"_s,
                .nothingToRemove = u"此单据没有冲款,不用删除!"_s,
                .dateTitle = k.dateTitle,
                .headerTotalTitle = k.advanceType() + u"总额"_s}};
}

// The questions before audit, un-audit and void: with lines they name what
// happens to the settled documents' paid amount.
family::KindQuestions questionsOf(const MoneyKind& k) {
    const auto question = [&k](const QString& verb, const QString& change, const QString& tail) {
        const QString settled =
            change.isEmpty() ? QString() : k.settledNoun() + u"的"_s + k.paidTitle + u"将会相应的"_s + change + u","_s;
        return verb + u"过后,"_s + settled + tail + u",真的要"_s + verb + u"吗?"_s;
    };
    const QString audit = u"审核"_s, unaudit = u"反审"_s, voiding = u"作废"_s;
    const QString fixed = u"单据将不能修改与删除"_s, open = u"单据将可以修改与删除"_s, final = u"单据将不能反审与删除"_s;
    family::KindQuestions q = k.document.questions;
    q.confirmAudit = question(audit, u"增加"_s, fixed);
    q.confirmUnaudit = question(unaudit, u"减少"_s, open);
    q.confirmVoid = question(voiding, u"减少"_s, final);
    q.withoutLines = family::KindQuestions::Confirmations{.audit = question(audit, {}, fixed),
                                                          .unaudit = question(unaudit, {}, open),
                                                          .voiding = question(voiding, {}, final)};
    return q;
}

// A payment or receipt prints above its write-off lines, each line title and
// the totals' label in an object of its own.
family::AboveLinesPrint printOf() {
    return {.headerFields = {u"djbh"_s, u"kdrq"_s, u"wldwbh"_s, u"wldwmc"_s, u"lx"_s, u"ze"_s, u"zffs"_s, u"zhmc"_s,
                             u"jbrxm"_s, u"ysdh"_s, u"bz"_s},
            .titleObjects = {{u"dh"_s, u"YMemo500"_s}, {u"rq"_s, u"YMemo501"_s}, {u"ze"_s, u"YMemo502"_s},
                             {u"yje"_s, u"YMemo503"_s}, {u"wje"_s, u"YMemo504"_s}, {u"bckje"_s, u"YMemo505"_s},
                             {u"hsje"_s, u"YMemo506"_s}, {u"bz"_s, u"YMemo507"_s}},
            .totalsTitleObject = u"YMemo508"_s};
}

// Everything the forms read of a side, made from the side's one
// declaration (database::MoneySide): its words, titles and columns, its
// forms' names and keys, and its document kind.
MoneyKind kindOf(const database::MoneySide& side) {
    const QString& verb = side.verb;
    const QString& code = side.code;
    const QString paid = verb.left(1) + u"金额"_s;  // "付金额"
    const QString orderNoun = side.trade + u"订单"_s;
    MoneyKind k{.side = &side,
                .verb = verb,
                .trade = side.trade,
                .orderNoun = orderNoun,
                .types = {side.advanceType, side.dueType, u"其它"_s + verb},
                .paidTitle = u"已"_s + paid,
                .openTitle = u"未"_s + paid,
                .thisTitle = u"本次"_s + verb + u"金额"_s,
                .dateTitle = side.goodsMovement + u"日期"_s,
                .totalTitle = side.goodsMovement + u"金额"_s,
                .listForm = u"sp_"_s + code + u"gl_frm"_s,
                .entryForm = u"sp_"_s + code + u"gladd_frm"_s,
                .action = u"cwgl_"_s + code + u"gl"_s,
                .settingsPrefix = code + u"gl_"_s,
                .rightsStem = side.rightsStem,
                .helpChapter = u"财务管理\\"_s + side.noun + u"\\"_s,
                .headerColumns = headerColumnsOf(verb, orderNoun)};
    k.lineColumns = lineColumnsOf(side.trade, k.dateTitle, k.totalTitle, k.paidTitle, k.openTitle, k.thisTitle);
    k.entryLineColumns = entryColumnsOf(k.lineColumns);
    k.noun = side.noun;
    k.prefix = side.prefix;
    k.sequenceName = side.sequenceName;
    k.orderTable = side.orderTable;
    k.offsetTable = side.offsetLineTable;
    k.offsetRefusal = side.offsetRefusal;
    k.listCaption = side.listCaption;
    k.document = family::moneyDocumentKind(side);
    k.document.tables.lineRules = writeOffRules(k, k.thisTitle);
    k.document.tables.storedLineSets = {offsetLineSet(k)};
    k.document.list.listForm = k.listForm;
    k.document.list.action = k.action;
    k.document.list.settingsPrefix = k.settingsPrefix;
    k.document.list.rightsStem = k.rightsStem;
    k.document.list.helpChapter = k.helpChapter;
    k.document.list.aboveLines = printOf();
    k.document.questions = questionsOf(k);
    family::DocumentForms& f = k.document.forms;
    f.entryForm = k.entryForm;
    f.settingsForm = k.listForm.chopped(4) + u"sz_frm"_s;
    f.partnerRole = u"往来单位"_s;
    k.document.header.choices = {
        {.column = u"zffs"_s, .table = u"sp_zffsb"_s, .label = u"支付方式"_s, .number = u"67"_s},
        {.column = u"zhmc"_s, .table = u"sp_zhxxb"_s, .label = u"帐户名称"_s, .number = u"68"_s},
        {.column = u"lx"_s, .label = k.verb + u"类型"_s, .number = u"75"_s, .names = k.types}};
    // The list shows the side's documents of every number, the header's
    // columns in their designed order above the write-off lines.
    f.ownHeaderColumns = k.headerColumns;
    for (const FormColumn& c : k.headerColumns) f.headerOrder << c.field;
    f.lineColumns = k.lineColumns;
    f.list = {.printRight = "k8",
              .designRight = "k9",
              .exportRight = "l1",
              .settingsRight = "l2",
              .columnsRight = "l3",
              .scope = QString(),
              .headerSums = {u"ze"_s},
              .automaticModifyQuestion = u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s};
    // The money list's buttons: one export, no pictures.
    k.document.list.listButtons = {{u"k1"_s, u"添加"_s}, {u"k2"_s, u"修改"_s}, {u"k3"_s, u"删除"_s},
                                   {u"k4"_s, u"查询"_s}, {u"k5"_s, u"审核"_s}, {u"k6"_s, u"反审"_s},
                                   {u"k7"_s, u"作废"_s}, {u"k8"_s, u"打印"_s}, {u"k9"_s, u"设计"_s},
                                   {u"l1"_s, u"导出"_s}, {u"l2"_s, u"设置"_s}, {u"l3"_s, u"网格列"_s}};
    return k;
}

}  // namespace

std::vector<FormColumn> documentColumns(const QString& orderNoun) {
    std::vector<FormColumn> columns{{u"zffs"_s, u"支付方式"_s, 60},
                                    {u"zhmc"_s, u"帐户名称"_s, 60},
                                    {u"ysdh"_s, u"原始单号"_s, 88},
                                    {u"dz"_s, u"地址"_s, 120},
                                    {u"yb"_s, u"邮编"_s, 40},
                                    {u"dh"_s, u"座机"_s, 100},
                                    {u"shouji"_s, u"手机"_s, 100},
                                    {u"zk"_s, u"折扣"_s, 40, ColumnFormat::General},
                                    {u"cz"_s, u"传真"_s, 100},
                                    {u"lxr_xm"_s, u"联系人"_s, 60},
                                    {u"lxr_bm"_s, u"部门"_s, 60},
                                    {u"lxr_lxdh"_s, u"座机"_s, 100},
                                    {u"lxr_shouji"_s, u"手机"_s, 100}};
    // The stamps as every document list shows them, with where the document
    // came from before the remark.
    std::vector<FormColumn> stamps = family::stockStampColumns();
    const FormColumn remark = stamps.back();
    stamps.pop_back();
    columns.insert(columns.end(), stamps.begin(), stamps.end());
    columns.insert(columns.end(), {{u"dddh"_s, orderNoun + u"号"_s, 88},
                                   {u"djlx"_s, u"单据类型"_s, 60},
                                   {u"yddh"_s, u"源单单号"_s, 88}});
    columns.push_back(remark);
    return columns;
}

bool MoneyKind::negated(const QString& dh) const { return database::isNegatedNumber(*side, dh); }

const MoneyKind& paymentKind() {
    static const MoneyKind k = kindOf(database::paymentSide());
    return k;
}

const MoneyKind& receiptKind() {
    static const MoneyKind k = kindOf(database::receiptSide());
    return k;
}

std::vector<const family::DocumentKind*> moneyKinds() { return {&paymentKind().document, &receiptKind().document}; }

void registerMoneyTables() { family::registerKinds(moneyKinds()); }

}  // namespace ld::money
