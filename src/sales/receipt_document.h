#pragma once

#include "family/documentkind.h"

namespace ld::sales {

// The automatic receipt of a sales kind ("YS" in `sp_skdb`): every text but
// the receipt type `lx` and the kind's own noun in the entry form's hint is
// the same for deliveries and orders. The amount received is never negative.
inline family::MoneyDocumentKind receiptDocument(const QString& settingsKey, const QString& lx, const QString& kindNoun) {
    const QString hint = QStringLiteral("提示:审核") + kindNoun + QStringLiteral("时,将会自动在收款单管理中生成一笔对应");
    return {.settingsKey = settingsKey,
            .side = &database::receiptSide(),
            .lx = lx,
            .headAudited = QStringLiteral("由于此单据自动生成了已审核的收款单"),
            .headUnaudited = QStringLiteral("由于此单据自动生成了未审核的收款单"),
            .saveFailure = QStringLiteral("保存到收款单中时出现错误!"),
            .removeFailure = QStringLiteral("处理收款单时出现错误!"),
            .sectionCaption = QStringLiteral("收款管理"),
            .amountLabel = QStringLiteral("收款金额"),
            .hintAudited = hint + QStringLiteral("已审核的收款单!"),
            .hintUnaudited = hint + QStringLiteral("未审核的收款单!"),
            .unknownMethod = QStringLiteral("没有这个支收方式,请从下拉框中选择!"),
            .notNumber = QStringLiteral("您输入的不是小数类型的收款金额!"),
            .aboveTotal = QStringLiteral("收款金额不正常,收款金额应为不大于单据总额的正数或零!"),
            .belowTotal = QStringLiteral("收款金额不正常,收款金额应为不小于单据总额的负数或零!"),
            .belowZero = QStringLiteral("收款金额不能小于零!")};
}

}  // namespace ld::sales
