#include "sales/return_kind.h"

#include "family/sharedkind.h"
#include "sales/delivery_kind.h"

using namespace Qt::StringLiterals;

namespace ld::sales {

namespace {

using family::DocumentKind;

// A return brings the goods back and pays the customer back (its receipt is
// negated, its money section 付款); an exchange sends goods out and receives
// money as a delivery does. The lines keep their stock unit cost either way.
DocumentKind salesReturnLike(const QString& code, const QString& noun, const QString& prefix, const QString& dateLabel,
                             int stockSign, const QString& executedColumn, const QString& stem) {
    const bool comesIn = stockSign > 0;
    const QString money = comesIn ? u"付款"_s : u"收款"_s;
    DocumentKind k = family::kindSharingTables(salesDeliveryKind(),
                                               {.code = code,
                                                .noun = noun,
                                                .documentNoun = noun,  // the look navigation's texts have no "单" here
                                                .prefix = prefix,
                                                .area = u"xsgl"_s,
                                                .helpArea = u"销售管理"_s,
                                                .rightsStem = stem,
                                                .stockSign = stockSign,
                                                .executedColumn = executedColumn,
                                                .dateLabel = dateLabel,
                                                .warehouseLabel = comesIn ? u"入库仓库"_s : u"出库仓库"_s,
                                                .dueDateLabel = money + u"期限"_s});
    // The exchange's print carries the company telephone and fax as the delivery's does; the return's does not.
    k.list.printsCompanyContact = !comesIn;
    family::MoneyDocumentKind& m = *k.finance.money;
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
    return k;
}

}  // namespace

const DocumentKind& salesReturnKind() {
    static const DocumentKind kind = [] {
        DocumentKind k = salesReturnLike(u"xsth"_s, u"销售退货"_s, u"XT"_s, u"退货日期"_s, 1, u"thsl"_s, u"05a4f1"_s);
        k.stock.costCalculation = {.place = 10};
        return k;
    }();
    return kind;
}

const DocumentKind& salesExchangeKind() {
    static const DocumentKind kind =
        salesReturnLike(u"xshh"_s, u"销售换货"_s, u"XH"_s, u"换货日期"_s, -1, u"hhsl"_s, u"05a5f1"_s);
    return kind;
}

const DocumentKind& deliveryLinesForReturns() {
    static const DocumentKind kind = family::drawnBy(salesDeliveryKind(), u"thsl"_s, u"已退数量"_s, u"sfone"_s);
    return kind;
}

const DocumentKind& deliveryLinesForExchanges() {
    static const DocumentKind kind = family::drawnBy(salesDeliveryKind(), u"hhsl"_s, u"已换数量"_s, u"sftwo"_s);
    return kind;
}

}  // namespace ld::sales
