#include "sales/delivery_kind.h"

#include "sales/receipt_document.h"

using namespace Qt::StringLiterals;

namespace ld::sales {

namespace {

using family::ColumnFormat;

family::DocumentForms deliveryForms() {
    return {
        .entryForm = u"sp_xschgladd_frm"_s,
        .settingsForm = u"sp_xschglsz_frm"_s,
        .findForm = u"sp_xschglfind_frm"_s,
        .copyPickerForm = u"sp_xschglselect_xsch_frm"_s,
        .copyFindForm = u"sp_xschglselect_xschfind_frm"_s,
        .copySection = u"xschgl"_s,
        .dateLabel = u"出货日期"_s,
        .warehouseLabel = u"出库仓库"_s,
        .dueDateLabel = u"收款期限"_s,
        .partnerRole = u"客户"_s,
        .partnerNumberBox = u"Edit67"_s,
        .defaultPriceSource = u"6"_s,
        .browseNoun = u"销售出货"_s,
        .lineColumns = family::goodsListLineColumns(),
        .entryColumns = family::goodsEntryLineColumns(),
    };
}

}  // namespace

const family::DocumentKind& salesDeliveryKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"xsch"_s,
                     .noun = u"销售出货"_s,
                     .documentNoun = u"销售出货单"_s,
                     .prefix = u"XC"_s,
                     .sequenceName = u"销售出货"_s},
        .tables = {.headerTable = u"sp_xschb"_s,
                   .lineTable = u"sp_xschjlb"_s,
                   .headerColumns = {u"kdrq"_s,       u"jbrbh"_s,  u"jbrxm"_s,  u"wldwbh"_s, u"wldwmc"_s,
                                     u"dz"_s,         u"yb"_s,     u"dh"_s,     u"cz"_s,     u"shouji"_s,
                                     u"zk"_s,         u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                                     u"lxr_shouji"_s, u"zrbh"_s,   u"zrxm"_s,   u"kfybh"_s,  u"kfyxm"_s,
                                     u"gdybh"_s,      u"gdyxm"_s,  u"ywybh"_s,  u"ywyxm"_s,  u"bmbh"_s,
                                     u"bmmc"_s,       u"hsl"_s,    u"jzfs"_s,   u"bbmc"_s,   u"fkqx"_s,
                                     u"ckbh"_s,       u"ckmc"_s,   u"wldwdh"_s, u"bz"_s,     u"zffs"_s,
                                     u"zhmc"_s,       u"cxyje"_s},
                   .lineColumns = family::goodsLineColumns()},
        .header = {.hasWarehouse = true, .salespersons = true},
        .stock = {.hasProcedures = true, .stockSign = -1, .lineCostColumn = u"cbj"_s},
        .questions =
            {.confirmAudit = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s,
             .confirmUnaudit = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s,
             .confirmVoid = u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s,
             .negativeAmountAtSave = u"收款"_s,
             .negativeAmountAtAudit = u"付款"_s},
        .finance = {.hasMoney = true, .money = receiptDocument(u"xschgl_cw"_s, u"应收款"_s, u"销售出货"_s)},
        .drawing = {.sourceLineTable = u"sp_xsddjlb"_s, .sourceQuantityColumn = u"chsl"_s},
        .list = {.listForm = u"sp_xschgl_frm"_s,
                 .listCaption = u"销售出货管理"_s,
                 .action = u"xsgl_xschgl"_s,
                 .settingsPrefix = u"xschgl_"_s,
                 .rightsStem = u"05a3f1"_s,
                 .helpChapter = u"销售管理\\销售出货\\"_s,
                 .printsCompanyContact = true},
        .forms = deliveryForms(),
    };
    return kind;
}

}  // namespace ld::sales
