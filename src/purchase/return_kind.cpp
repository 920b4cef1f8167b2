#include "purchase/return_kind.h"

#include "family/sharedkind.h"
#include "purchase/payment_document.h"
#include "purchase/receipt_kind.h"

using namespace Qt::StringLiterals;

namespace ld::purchase {

namespace {

using family::DocumentKind;

// A return or an exchange: goods go back to the supplier out of the
// warehouse, and the supplier pays back, so the automatic payment carries
// negated amounts and the amount entered is a refund.
DocumentKind outgoing(const QString& code, const QString& noun, const QString& prefix, const QString& dateLabel,
                      const QString& executedColumn, const QString& stem) {
    DocumentKind k = family::kindSharingTables(purchaseReceiptKind(), {.code = code,
                                                                       .noun = noun,
                                                                       .documentNoun = noun + u"单"_s,
                                                                       .prefix = prefix,
                                                                       .area = u"cggl"_s,
                                                                       .helpArea = u"采购管理"_s,
                                                                       .rightsStem = stem,
                                                                       .stockSign = -1,
                                                                       .executedColumn = executedColumn,
                                                                       .dateLabel = dateLabel,
                                                                       .warehouseLabel = u"出库仓库"_s,
                                                                       .dueDateLabel = u"收款期限"_s});
    family::MoneyDocumentKind m = paymentDocument(k.list.settingsPrefix + u"cw"_s, u"应付款"_s, noun);
    m.negated = true;
    const QString hint = u"提示:审核"_s + noun + u"时,将会自动在付款单管理中生成一笔对应"_s;
    m.hintAudited = hint + u"已审核的"_s + m.described() + u"!"_s;
    m.hintUnaudited = hint + u"未审核的"_s + m.described() + u"!"_s;
    m.sectionCaption = u"收款管理"_s;
    m.amountLabel = u"收款金额"_s;
    m.notNumber = u"您输入的不是小数类型的收款金额!"_s;
    m.aboveTotal = u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s;
    m.belowTotal = m.aboveTotal;
    m.belowZero = u"收款金额不能小于零!"_s;
    k.finance.money = m;
    return k;
}

}  // namespace

const DocumentKind& purchaseReturnKind() {
    static const DocumentKind kind = outgoing(u"cgth"_s, u"采购退货"_s, u"CT"_s, u"退货日期"_s, u"thsl"_s, u"04a4f1"_s);
    return kind;
}

const DocumentKind& purchaseExchangeKind() {
    static const DocumentKind kind = outgoing(u"cghh"_s, u"采购换货"_s, u"CH"_s, u"换货日期"_s, u"hhsl"_s, u"04a5f1"_s);
    return kind;
}

const DocumentKind& receiptLinesForReturns() {
    static const DocumentKind kind = family::drawnBy(purchaseReceiptKind(), u"thsl"_s, u"已退数量"_s, u"sfone"_s);
    return kind;
}

const DocumentKind& receiptLinesForExchanges() {
    static const DocumentKind kind = family::drawnBy(purchaseReceiptKind(), u"hhsl"_s, u"已换数量"_s, u"sftwo"_s);
    return kind;
}

}  // namespace ld::purchase
