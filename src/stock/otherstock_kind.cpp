#include "stock/otherstock_kind.h"

#include "stock/stock_kind_parts.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

// The facts in which the two directions differ.
struct Direction {
    const char* code;          // "sprk"
    const char* noun;          // "其它入库"
    const char* prefix;        // "KR"
    const char* dateLabel;     // "入库日期"
    const char* warehouse;     // "入库仓库"
    const char* category;      // "rklb"
    const char* categoryLabel; // "入库类别"
    const char* rights;        // "06b9f1"
    const char* priceSource;   // "2"
    int sign;
    const char *confirmAudit, *confirmUnaudit, *confirmVoid;
};

std::vector<FormColumn> headerColumns(const Direction& d) {
    std::vector<FormColumn> c{{u"djbh"_s, u"单据编号"_s, 88},
                              {u"kdrq"_s, QString::fromUtf8(d.dateLabel), 70, ColumnFormat::Date},
                              {u"ckmc"_s, QString::fromUtf8(d.warehouse), 80},
                              {QString::fromLatin1(d.category), QString::fromUtf8(d.categoryLabel), 80},
                              {u"wldwbh"_s, u"往来单位编号"_s, 85},
                              {u"wldwmc"_s, u"往来单位名称"_s, 120},
                              {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount},
                              {u"bbmc"_s, u"交易币别"_s, 60},
                              {u"hsl"_s, u"税率(%)"_s, 50, ColumnFormat::General},
                              {u"jzfs"_s, u"结帐方式"_s, 60},
                              {u"wldwdh"_s, u"往来单位单号"_s, 88},
                              {u"dz"_s, u"地址"_s, 120},
                              {u"yb"_s, u"邮编"_s, 40},
                              {u"dh"_s, u"座机"_s, 100},
                              {u"shouji"_s, u"手机"_s, 100},
                              {u"cz"_s, u"传真"_s, 100},
                              {u"lxr_xm"_s, u"联系人"_s, 60},
                              {u"lxr_bm"_s, u"部门"_s, 60},
                              {u"lxr_lxdh"_s, u"座机"_s, 100},
                              {u"lxr_shouji"_s, u"手机"_s, 100}};
    const std::vector<FormColumn> rest = stateAndStampColumns();
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

family::DocumentKind describe(const Direction& d) {
    const QString code = QString::fromLatin1(d.code);
    const QString noun = QString::fromUtf8(d.noun);
    const QString category = QString::fromLatin1(d.category);
    return {
        .code = code,
        .noun = noun,
        .documentNoun = noun + u"单"_s,
        .prefix = QString::fromLatin1(d.prefix),
        .sequenceName = noun,
        .headerTable = u"sp_"_s + code + u"b"_s,
        .lineTable = u"sp_"_s + code + u"jlb"_s,
        .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s, u"dz"_s, u"yb"_s,
                          u"dh"_s, u"cz"_s, u"shouji"_s, u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                          u"lxr_shouji"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"ckbh"_s, u"ckmc"_s, category,
                          u"wldwdh"_s, u"bz"_s},
        .lineColumns = warehouseLineColumns(),
        .hasWarehouse = true,
        .hasMoney = false,
        .hasProcedures = true,
        .stockSign = d.sign,
        .confirmAudit = QString::fromUtf8(d.confirmAudit),
        .confirmUnaudit = QString::fromUtf8(d.confirmUnaudit),
        .confirmVoid = QString::fromUtf8(d.confirmVoid),
        // No money changes hands: a negative amount only follows a negative quantity.
        .negativeAmountAtSave = {},
        .negativeAmountAtAudit = {},
        .category = family::HeaderCategory{.column = category,
                                           .table = u"sp_"_s + category + u"b"_s,
                                           .label = QString::fromUtf8(d.categoryLabel)},
        .listForm = u"sp_"_s + code + u"gl_frm"_s,
        .listCaption = noun + u"管理"_s,
        .action = u"kcgl_"_s + code + u"gl"_s,
        .settingsPrefix = code + u"gl_"_s,
        .rightsStem = QString::fromLatin1(d.rights),
        .helpChapter = u"库存管理\\"_s + noun + u"\\"_s,
        .forms =
            {
                .entryForm = u"sp_"_s + code + u"gladd_frm"_s,
                .settingsForm = u"sp_"_s + code + u"glsz_frm"_s,
                .findForm = u"sp_"_s + code + u"glfind_frm"_s,
                .dateLabel = QString::fromUtf8(d.dateLabel),
                .warehouseLabel = QString::fromUtf8(d.warehouse),
                .partnerRole = u"往来单位"_s,
                .partnerNumberBox = u"Edit77"_s,
                .defaultPriceSource = QString::fromLatin1(d.priceSource),
                .headerColumns = headerColumns(d),
                .lineColumns = withoutSourceColumns(family::goodsListLineColumns()),
                .entryColumns = withoutSourceColumns(family::goodsEntryLineColumns()),
            },
    };
}

}  // namespace

const family::DocumentKind& otherStockInKind() {
    static const family::DocumentKind kind = describe(
        {"sprk", "其它入库", "KR", "入库日期", "入库仓库", "rklb", "入库类别", "06b9f1", "2", 1,
         "审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?",
         "反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?",
         "作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"});
    return kind;
}

const family::DocumentKind& otherStockOutKind() {
    static const family::DocumentKind kind = describe(
        {"spck", "其它出库", "KC", "出库日期", "出库仓库", "cklb", "出库类别", "06c1f1", "6", -1,
         "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?",
         "反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?",
         "作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"});
    return kind;
}

}  // namespace ld::stock
