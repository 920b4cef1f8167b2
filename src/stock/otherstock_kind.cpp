#include "stock/otherstock_kind.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

QStringList headerFields(const StockDocumentFacts& d) {
    QStringList out{u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s, u"dz"_s, u"yb"_s,
                    u"dh"_s, u"cz"_s, u"shouji"_s, u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                    u"lxr_shouji"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"ckbh"_s, u"ckmc"_s};
    if (d.category) out << QString::fromLatin1(d.category);
    if (d.partnerNumber) out << u"wldwdh"_s;
    out << u"bz"_s;
    return out;
}

// The questions before audit, un-audit and void name which way stock moves.
QString confirmation(const char* operation, const char* moves, const char* then) {
    return QString::fromUtf8(operation) + u"过后,商品的库存数量将会相应的"_s + QString::fromUtf8(moves) +
           u",单据将"_s + QString::fromUtf8(then) + u",真的要"_s + QString::fromUtf8(operation) + u"吗?"_s;
}

}  // namespace

family::DocumentKind describeStockDocument(const StockDocumentFacts& d) {
    const QString code = QString::fromLatin1(d.code);
    const QString noun = QString::fromUtf8(d.noun);
    const char* up = d.sign > 0 ? "增加" : "减少";
    const char* down = d.sign > 0 ? "减少" : "增加";
    std::optional<family::HeaderCategory> category;
    if (d.category) {
        const QString column = QString::fromLatin1(d.category);
        category = family::HeaderCategory{
            .column = column, .table = u"sp_"_s + column + u"b"_s, .label = QString::fromUtf8(d.categoryLabel)};
    }
    return {
        .identity = {.code = code,
                     .noun = noun,
                     .documentNoun = QString::fromUtf8(d.documentNoun),
                     .prefix = QString::fromLatin1(d.prefix),
                     .sequenceName = noun},
        .tables = {.headerTable = u"sp_"_s + code + u"b"_s,
                   .lineTable = u"sp_"_s + code + u"jlb"_s,
                   .headerColumns = headerFields(d),
                   .lineColumns = family::stockLineColumns()},
        .header = {.hasWarehouse = true, .category = category, .listsIgnoreCase = d.listsIgnoreCase},
        .stock = {.hasProcedures = true, .stockSign = d.sign, .costCalculation = {.place = d.costPlace}},
        .questions = {.confirmAudit = confirmation("审核", up, "不能修改与删除"),
                      .confirmUnaudit = confirmation("反审", down, "可以修改与删除"),
                      .confirmVoid = confirmation("作废", down, "不能反审与删除"),
                      // No money changes hands: a negative amount only follows a negative quantity.
                      .negativeAmountAtSave = {},
                      .negativeAmountAtAudit = {},
                      .nonNegativeLines = d.nonNegativeLines},
        .finance = {.hasMoney = false},
        .list = {.listForm = u"sp_"_s + code + u"gl_frm"_s,
                 .listCaption = noun + u"管理"_s,
                 .action = u"kcgl_"_s + code + u"gl"_s,
                 .settingsPrefix = code + u"gl_"_s,
                 .rightsStem = QString::fromLatin1(d.rights),
                 .helpChapter = u"库存管理\\"_s + noun + u"\\"_s},
        .forms =
            {
                .entryForm = u"sp_"_s + code + u"gladd_frm"_s,
                .settingsForm = u"sp_"_s + code + u"glsz_frm"_s,
                .findForm = u"sp_"_s + code + u"glfind_frm"_s,
                .dateLabel = QString::fromUtf8(d.dateLabel),
                .warehouseLabel = QString::fromUtf8(d.warehouse),
                .partnerRole = u"往来单位"_s,
                .partnerNumberBox = d.partnerNumber ? u"Edit77"_s : QString(),
                .defaultPriceSource = QString::fromLatin1(d.priceSource),
                .lineColumns = family::stockListLineColumns(),
                .entryColumns = family::stockEntryLineColumns(),
            },
    };
}

const family::DocumentKind& otherStockInKind() {
    static const family::DocumentKind kind =
        describeStockDocument({"sprk", "其它入库", "其它入库单", "KR", "入库日期", "入库仓库", "rklb",
                               "入库类别", "06b9f1", "2", 1, true, false, false, 2});
    return kind;
}

const family::DocumentKind& otherStockOutKind() {
    static const family::DocumentKind kind = describeStockDocument(
        {"spck", "其它出库", "其它出库单", "KC", "出库日期", "出库仓库", "cklb", "出库类别", "06c1f1", "6", -1, true});
    return kind;
}

}  // namespace ld::stock
