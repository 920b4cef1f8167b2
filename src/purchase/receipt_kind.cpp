#include "purchase/receipt_kind.h"

#include "purchase/payment_document.h"

using namespace Qt::StringLiterals;

namespace ld::purchase {

namespace {

using family::ColumnFormat;

family::DocumentForms receiptForms() {
    return {
        .entryForm = u"sp_cgjhgladd_frm"_s,
        .settingsForm = u"sp_cgjhglsz_frm"_s,
        .findForm = u"sp_cgjhglfind_frm"_s,
        .copyPickerForm = u"sp_cgjhglselect_cgjh_frm"_s,
        .copyFindForm = u"sp_cgjhglselect_cgjhfind_frm"_s,
        .copySection = u"cgjhgl"_s,
        .dateLabel = u"进货日期"_s,
        .warehouseLabel = u"入库仓库"_s,
        .dueDateLabel = u"付款期限"_s,
        .partnerRole = u"供应商"_s,
        .partnerNumberBox = u"Edit77"_s,
        .defaultPriceSource = u"2"_s,
        // The supplier's own number after the money, unlike the sections' order.
        .headerOrder = {u"djbh"_s, u"kdrq"_s, u"ckmc"_s, u"wldwbh"_s, u"wldwmc"_s, u"ze"_s, u"bbmc"_s,
                        u"hsl"_s, u"jzfs"_s, u"fkqx"_s, u"zffs"_s, u"zhmc"_s, u"cxyje"_s, u"cwdh"_s,
                        u"wldwdh"_s, u"dz"_s, u"yb"_s, u"dh"_s, u"shouji"_s, u"zk"_s, u"cz"_s, u"lxr_xm"_s,
                        u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"sfsh"_s, u"shrxm"_s, u"sfzf"_s,
                        u"zfrxm"_s, u"jbrxm"_s, u"czyxm"_s, u"czrq"_s, u"shrq"_s, u"zfrq"_s, u"bz"_s},
        .lineColumns = family::goodsListLineColumns(),
        .entryColumns = family::goodsEntryLineColumns(),
    };
}

}  // namespace

const family::DocumentKind& purchaseReceiptKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"cgjh"_s,
                     .noun = u"采购进货"_s,
                     .documentNoun = u"采购进货单"_s,
                     .prefix = u"CJ"_s,
                     .sequenceName = u"采购进货"_s},
        .tables = {.headerTable = u"sp_cgjhb"_s,
                   .lineTable = u"sp_cgjhjlb"_s,
                   .headerColumns = {u"kdrq"_s,       u"jbrbh"_s,  u"jbrxm"_s,  u"wldwbh"_s, u"wldwmc"_s,
                                     u"dz"_s,         u"yb"_s,     u"dh"_s,     u"cz"_s,     u"shouji"_s,
                                     u"zk"_s,         u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                                     u"lxr_shouji"_s, u"hsl"_s,    u"jzfs"_s,   u"bbmc"_s,   u"fkqx"_s,
                                     u"ckbh"_s,       u"ckmc"_s,   u"wldwdh"_s, u"bz"_s,     u"zffs"_s,
                                     u"zhmc"_s,       u"cxyje"_s},
                   .lineColumns = family::goodsLineColumns()},
        .header = {.hasWarehouse = true},
        // The stock cost calculation lists the receipt first and counts it from the start.
        .stock = {.hasProcedures = true, .stockSign = 1, .costCalculation = {.place = 1, .byDefault = true}},
        .questions =
            {.confirmAudit = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
             .confirmUnaudit = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
             .confirmVoid = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
             .negativeAmountAtSave = u"收款"_s,
             .negativeAmountAtAudit = u"收款"_s},
        .finance = {.hasMoney = true, .money = paymentDocument(u"cgjhgl_cw"_s, u"应付款"_s, u"采购进货"_s)},
        .drawing = {.sourceLineTable = u"sp_cgddjlb"_s, .sourceQuantityColumn = u"jhsl"_s},
        .list = {.listForm = u"sp_cgjhgl_frm"_s,
                 .listCaption = u"采购进货管理"_s,
                 .action = u"cggl_cgjhgl"_s,
                 .settingsPrefix = u"cgjhgl_"_s,
                 .rightsStem = u"04a3f1"_s,
                 .helpChapter = u"采购管理\\采购进货\\"_s},
        .forms = receiptForms(),
    };
    return kind;
}

}  // namespace ld::purchase
