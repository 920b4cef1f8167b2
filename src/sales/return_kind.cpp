#include "sales/return_kind.h"

#include "sales/delivery_kind.h"

using namespace Qt::StringLiterals;

namespace ld::sales {

namespace {

using family::DocumentKind;

struct SalesReturnTerms {
    const char* code;
    const char* noun;
    const char* prefix;
    const char* dateLabel;
    const char* warehouseLabel;
    const char* dueDateLabel;
    const char* money;  // "付款" or "收款": the money section's word
    int stockSign;
    const char* executedColumn;
    const char* stem;
};

DocumentKind salesReturnLike(const SalesReturnTerms& t) {
    const QString code = QString::fromLatin1(t.code);
    const QString noun = QString::fromUtf8(t.noun);
    const QString money = QString::fromUtf8(t.money);
    const QString list = u"sp_"_s + code + u"gl"_s;
    const bool comesIn = t.stockSign > 0;
    DocumentKind k = salesDeliveryKind();
    k.code = code;
    k.noun = noun;
    k.documentNoun = noun;  // the look navigation's texts have no "单" here
    k.prefix = QString::fromLatin1(t.prefix);
    k.sequenceName = noun;
    k.stockSign = t.stockSign;
    k.sourceLineTable = u"sp_xschjlb"_s;
    k.sourceQuantityColumn = QString::fromLatin1(t.executedColumn);
    k.nonNegativeLines = true;
    const QString more = comesIn ? u"增加"_s : u"减少"_s, less = comesIn ? u"减少"_s : u"增加"_s;
    k.confirmAudit = u"审核过后,商品的库存数量将会相应的"_s + more + u",单据将不能修改与删除,真的要审核吗?"_s;
    k.confirmUnaudit = u"反审过后,商品的库存数量将会相应的"_s + less + u",单据将可以修改与删除,真的要反审吗?"_s;
    k.confirmVoid = u"作废过后,商品的库存数量将会相应的"_s + less + u",单据将不能反审与删除,真的要作废吗?"_s;
    family::MoneyDocumentKind& m = *k.money;
    m.settingsKey = code + u"gl_cw"_s;
    // A return pays the customer back: the receipt it makes is negated.
    m.negated = comesIn;
    const QString hint = u"提示:审核"_s + noun + u"时,将会自动在收款单管理中生成一笔对应"_s;
    m.hintAudited = hint + u"已审核的"_s + m.described() + u"!"_s;
    m.hintUnaudited = hint + u"未审核的"_s + m.described() + u"!"_s;
    m.sectionCaption = money + u"管理"_s;
    m.amountLabel = money + u"金额"_s;
    m.notNumber = u"您输入的不是小数类型的"_s + money + u"金额!"_s;
    m.aboveTotal = money + u"金额不正常,"_s + money + u"金额应为不大于单据总额的正数或零!"_s;
    m.belowTotal = m.aboveTotal;
    m.belowZero = money + u"金额不能小于零!"_s;
    k.listForm = list + u"_frm"_s;
    k.listCaption = noun + u"管理"_s;
    k.action = u"xsgl_"_s + code + u"gl"_s;
    k.settingsPrefix = code + u"gl_"_s;
    k.rightsStem = QString::fromLatin1(t.stem);
    k.helpChapter = u"销售管理\\"_s + noun + u"\\"_s;
    family::DocumentForms& f = k.forms;
    f.entryForm = list + u"add_frm"_s;
    f.settingsForm = list + u"sz_frm"_s;
    f.findForm = list + u"find_frm"_s;
    // No copy picker: lines come from goods, stock and delivery lines.
    f.copyPickerForm.clear();
    f.copyFindForm.clear();
    f.copySection = code + u"gl"_s;
    f.dateLabel = QString::fromUtf8(t.dateLabel);
    f.warehouseLabel = QString::fromUtf8(t.warehouseLabel);
    f.dueDateLabel = QString::fromUtf8(t.dueDateLabel);
    for (family::FormColumn& c : f.headerColumns) {
        if (c.field == u"kdrq"_s) c.title = f.dateLabel;
        else if (c.field == u"ckmc"_s) c.title = f.warehouseLabel;
        else if (c.field == u"fkqx"_s) c.title = f.dueDateLabel;
        else if (c.field == u"cxyje"_s) c.title = m.amountLabel;
    }
    return k;
}

DocumentKind deliveryDrawnBy(const char* executed, const char* title, const char* flag) {
    DocumentKind k = salesDeliveryKind();
    k.executedColumn = QString::fromLatin1(executed);
    k.executedTitle = QString::fromUtf8(title);
    k.finishedColumn = QString::fromLatin1(flag);
    return k;
}

}  // namespace

const DocumentKind& salesReturnKind() {
    static const DocumentKind kind = salesReturnLike(
        {"xsth", "销售退货", "XT", "退货日期", "入库仓库", "付款期限", "付款", 1, "thsl", "05a4f1"});
    return kind;
}

const DocumentKind& salesExchangeKind() {
    static const DocumentKind kind = salesReturnLike(
        {"xshh", "销售换货", "XH", "换货日期", "出库仓库", "收款期限", "收款", -1, "hhsl", "05a5f1"});
    return kind;
}

const DocumentKind& deliveryLinesForReturns() {
    static const DocumentKind kind = deliveryDrawnBy("thsl", "已退数量", "sfone");
    return kind;
}

const DocumentKind& deliveryLinesForExchanges() {
    static const DocumentKind kind = deliveryDrawnBy("hhsl", "已换数量", "sftwo");
    return kind;
}

}  // namespace ld::sales
