#pragma once

#include "family/documentkind.h"

namespace ld::purchase {

// The automatic payment of a purchase kind ("YF" in `sp_fkdb`): every text
// but the kind's own noun in the entry form's hint is the same for receipts
// and orders.
inline family::MoneyDocumentKind paymentDocument(const QString& settingsKey, const QString& lx, const QString& kindNoun) {
    const QString hint = QStringLiteral("提示:审核") + kindNoun + QStringLiteral("时,将会自动在付款单管理中生成一笔对应");
    return {.settingsKey = settingsKey,
            .side = &database::paymentSide(),
            .lx = lx,
            .headAudited = QStringLiteral("由于此单据自动生成了已审核的付款单"),
            .headUnaudited = QStringLiteral("由于此单据自动生成了未审核的付款单"),
            .saveFailure = QStringLiteral("保存到付款单中时出现错误!"),
            .removeFailure = QStringLiteral("处理付款单时出现错误!"),
            .sectionCaption = QStringLiteral("付款管理"),
            .amountLabel = QStringLiteral("付款金额"),
            .hintAudited = hint + QStringLiteral("已审核的付款单!"),
            .hintUnaudited = hint + QStringLiteral("未审核的付款单!"),
            .unknownMethod = QStringLiteral("没有这个支付方式,请从下拉框中选择!"),
            .notNumber = QStringLiteral("您输入的不是小数类型的付款金额!"),
            .aboveTotal = QStringLiteral("付款金额不正常,付款金额应为不大于单据总额的正数或零!"),
            .belowTotal = QStringLiteral("付款金额不正常,付款金额应为不小于单据总额的负数或零!")};
}

}  // namespace ld::purchase
