#include "family/sharedkind.h"

using namespace Qt::StringLiterals;

namespace ld::family {

DocumentKind kindSharingTables(const DocumentKind& base, const SharedTableKind& s) {
    const QString list = u"sp_"_s + s.code + u"gl"_s;
    DocumentKind k = base;
    k.identity.code = s.code;
    k.identity.noun = s.noun;
    k.identity.documentNoun = s.documentNoun;
    k.identity.prefix = s.prefix;
    k.identity.sequenceName = s.noun;
    k.stock.stockSign = s.stockSign;
    k.drawing.sourceLineTable = base.tables.lineTable;
    k.drawing.sourceQuantityColumn = s.executedColumn;
    k.questions.nonNegativeLines = true;
    // The base kind's place in the stock cost calculation is its own.
    k.stock.costCalculation = {};
    const QString more = s.stockSign > 0 ? u"增加"_s : u"减少"_s, less = s.stockSign > 0 ? u"减少"_s : u"增加"_s;
    k.questions.confirmAudit =
        u"审核过后,商品的库存数量将会相应的"_s + more + u",单据将不能修改与删除,真的要审核吗?"_s;
    k.questions.confirmUnaudit =
        u"反审过后,商品的库存数量将会相应的"_s + less + u",单据将可以修改与删除,真的要反审吗?"_s;
    k.questions.confirmVoid =
        u"作废过后,商品的库存数量将会相应的"_s + less + u",单据将不能反审与删除,真的要作废吗?"_s;
    k.list.listForm = list + u"_frm"_s;
    k.list.listCaption = s.noun + u"管理"_s;
    k.list.action = s.area + u"_"_s + s.code + u"gl"_s;
    k.list.settingsPrefix = s.code + u"gl_"_s;
    k.list.rightsStem = s.rightsStem;
    k.list.helpChapter = s.helpArea + u"\\"_s + s.noun + u"\\"_s;
    if (k.finance.money) k.finance.money->settingsKey = k.list.settingsPrefix + u"cw"_s;
    DocumentForms& f = k.forms;
    f.entryForm = list + u"add_frm"_s;
    f.settingsForm = list + u"sz_frm"_s;
    f.findForm = list + u"find_frm"_s;
    // No copy picker: lines come from goods, stock and the base kind's lines.
    f.copyPickerForm.clear();
    f.copyFindForm.clear();
    f.copySection = s.code + u"gl"_s;
    f.dateLabel = s.dateLabel;
    f.warehouseLabel = s.warehouseLabel;
    f.dueDateLabel = s.dueDateLabel;
    return k;
}

DocumentKind drawnBy(const DocumentKind& base, const QString& executedColumn, const QString& executedTitle,
                     const QString& finishedColumn) {
    DocumentKind k = base;
    k.drawing.executedColumn = executedColumn;
    k.drawing.executedTitle = executedTitle;
    k.drawing.finishedColumn = finishedColumn;
    return k;
}

}  // namespace ld::family
