#include "purchase/return_kind.h"

#include "purchase/payment_document.h"
#include "purchase/receipt_kind.h"

using namespace Qt::StringLiterals;

namespace ld::purchase {

namespace {

using family::DocumentKind;
using family::FormColumn;

// The receipt's list columns with the titles of a document going out.
std::vector<FormColumn> headerGrid(const QString& dateTitle) {
    std::vector<FormColumn> out = purchaseReceiptKind().forms.headerColumns;
    for (FormColumn& c : out) {
        if (c.field == u"kdrq"_s) c.title = dateTitle;
        else if (c.field == u"ckmc"_s) c.title = u"出库仓库"_s;
        else if (c.field == u"fkqx"_s) c.title = u"收款期限"_s;
        else if (c.field == u"cxyje"_s) c.title = u"收款金额"_s;
    }
    return out;
}

// The money section of a return or an exchange: the supplier pays back, so
// the automatic payment carries negated amounts and the amount is a refund.
family::MoneyDocumentKind refund(const QString& settingsKey, const QString& kindNoun) {
    family::MoneyDocumentKind m = paymentDocument(settingsKey, u"应付款"_s, kindNoun);
    m.negated = true;
    const QString hint = u"提示:审核"_s + kindNoun + u"时,将会自动在付款单管理中生成一笔对应"_s;
    m.hintAudited = hint + u"已审核的"_s + m.described() + u"!"_s;
    m.hintUnaudited = hint + u"未审核的"_s + m.described() + u"!"_s;
    m.sectionCaption = u"收款管理"_s;
    m.amountLabel = u"收款金额"_s;
    m.notNumber = u"您输入的不是小数类型的收款金额!"_s;
    m.aboveTotal = u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s;
    m.belowTotal = m.aboveTotal;
    m.belowZero = u"收款金额不能小于零!"_s;
    return m;
}

struct OutgoingKind {
    const char* code;
    const char* noun;
    const char* prefix;
    const char* dateLabel;
    const char* executedColumn;
    const char* stem;
};

DocumentKind outgoing(const OutgoingKind& o) {
    const QString code = QString::fromLatin1(o.code);
    const QString noun = QString::fromUtf8(o.noun);
    const QString list = u"sp_"_s + code + u"gl"_s;
    DocumentKind k = purchaseReceiptKind();
    k.code = code;
    k.noun = noun;
    k.documentNoun = noun + u"单"_s;
    k.prefix = QString::fromLatin1(o.prefix);
    k.sequenceName = noun;
    k.stockSign = -1;
    k.sourceLineTable = u"sp_cgjhjlb"_s;
    k.sourceQuantityColumn = QString::fromLatin1(o.executedColumn);
    k.nonNegativeLines = true;
    k.confirmAudit = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s;
    k.confirmUnaudit = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s;
    k.confirmVoid = u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s;
    k.money = refund(code + u"gl_cw"_s, noun);
    k.listForm = list + u"_frm"_s;
    k.listCaption = noun + u"管理"_s;
    k.action = u"cggl_"_s + code + u"gl"_s;
    k.settingsPrefix = code + u"gl_"_s;
    k.rightsStem = QString::fromLatin1(o.stem);
    k.helpChapter = u"采购管理\\"_s + noun + u"\\"_s;
    family::DocumentForms& f = k.forms;
    f.entryForm = list + u"add_frm"_s;
    f.settingsForm = list + u"sz_frm"_s;
    f.findForm = list + u"find_frm"_s;
    // No copy picker: lines come from goods, stock and receipt lines.
    f.copyPickerForm.clear();
    f.copyFindForm.clear();
    f.copySection = code + u"gl"_s;
    f.dateLabel = QString::fromUtf8(o.dateLabel);
    f.warehouseLabel = u"出库仓库"_s;
    f.dueDateLabel = u"收款期限"_s;
    f.headerColumns = headerGrid(f.dateLabel);
    return k;
}

DocumentKind receiptDrawnBy(const char* executed, const char* title, const char* flag) {
    DocumentKind k = purchaseReceiptKind();
    k.executedColumn = QString::fromLatin1(executed);
    k.executedTitle = QString::fromUtf8(title);
    k.finishedColumn = QString::fromLatin1(flag);
    return k;
}

}  // namespace

const DocumentKind& purchaseReturnKind() {
    static const DocumentKind kind =
        outgoing({"cgth", "采购退货", "CT", "退货日期", "thsl", "04a4f1"});
    return kind;
}

const DocumentKind& purchaseExchangeKind() {
    static const DocumentKind kind =
        outgoing({"cghh", "采购换货", "CH", "换货日期", "hhsl", "04a5f1"});
    return kind;
}

const DocumentKind& receiptLinesForReturns() {
    static const DocumentKind kind = receiptDrawnBy("thsl", "已退数量", "sfone");
    return kind;
}

const DocumentKind& receiptLinesForExchanges() {
    static const DocumentKind kind = receiptDrawnBy("hhsl", "已换数量", "sftwo");
    return kind;
}

}  // namespace ld::purchase
