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
        .headerColumns =
            {{u"djbh"_s, u"单据编号"_s, 88},        {u"kdrq"_s, u"进货日期"_s, 70, ColumnFormat::Date},
             {u"ckmc"_s, u"入库仓库"_s, 80},        {u"wldwbh"_s, u"供应商编号"_s, 85},
             {u"wldwmc"_s, u"供应商名称"_s, 120},   {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount},
             {u"bbmc"_s, u"交易币别"_s, 60},        {u"hsl"_s, u"税率(%)"_s, 50, ColumnFormat::General},
             {u"jzfs"_s, u"结帐方式"_s, 60},        {u"fkqx"_s, u"付款期限"_s, 70, ColumnFormat::Date},
             {u"zffs"_s, u"支付方式"_s, 60},        {u"zhmc"_s, u"帐户名称"_s, 60},
             {u"cxyje"_s, u"付款金额"_s, 70, ColumnFormat::Amount},
             {u"cwdh"_s, u"付款单号"_s, 88},        {u"wldwdh"_s, u"供应商单号"_s, 88},
             {u"dz"_s, u"地址"_s, 120},             {u"yb"_s, u"邮编"_s, 40},
             {u"dh"_s, u"座机"_s, 100},             {u"shouji"_s, u"手机"_s, 100},
             {u"zk"_s, u"折扣"_s, 40, ColumnFormat::General},
             {u"cz"_s, u"传真"_s, 100},             {u"lxr_xm"_s, u"联系人"_s, 60},
             {u"lxr_bm"_s, u"部门"_s, 60},          {u"lxr_lxdh"_s, u"座机"_s, 100},
             {u"lxr_shouji"_s, u"手机"_s, 100},     {u"sfsh"_s, u"审核"_s, 40},
             {u"shrxm"_s, u"审核人"_s, 50},         {u"sfzf"_s, u"作废"_s, 40},
             {u"zfrxm"_s, u"作废人"_s, 50},         {u"jbrxm"_s, u"经办人"_s, 50},
             {u"czyxm"_s, u"操作员"_s, 50},         {u"czrq"_s, u"操作日期"_s, 110, ColumnFormat::DateTime},
             {u"shrq"_s, u"审核日期"_s, 110, ColumnFormat::DateTime},       {u"zfrq"_s, u"作废日期"_s, 110, ColumnFormat::DateTime},
             {u"bz"_s, u"备注"_s, 150}},
        .lineColumns = family::goodsListLineColumns(),
        .entryColumns = family::goodsEntryLineColumns(),
    };
}

}  // namespace

const family::DocumentKind& purchaseReceiptKind() {
    static const family::DocumentKind kind{
        .code = u"cgjh"_s,
        .noun = u"采购进货"_s,
        .documentNoun = u"采购进货单"_s,
        .prefix = u"CJ"_s,
        .sequenceName = u"采购进货"_s,
        .headerTable = u"sp_cgjhb"_s,
        .lineTable = u"sp_cgjhjlb"_s,
        .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s, u"dz"_s, u"yb"_s, u"dh"_s,
                          u"cz"_s, u"shouji"_s, u"zk"_s, u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                          u"lxr_shouji"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"fkqx"_s, u"ckbh"_s, u"ckmc"_s,
                          u"wldwdh"_s, u"bz"_s, u"zffs"_s, u"zhmc"_s, u"cxyje"_s},
        .lineColumns = family::goodsLineColumns(),
        .hasWarehouse = true,
        .hasMoney = true,
        .hasProcedures = true,
        .stockSign = 1,
        .sourceLineTable = u"sp_cgddjlb"_s,
        .sourceQuantityColumn = u"jhsl"_s,
        .confirmAudit = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
        .confirmUnaudit = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
        .confirmVoid = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
        .negativeAmountAtSave = u"收款"_s,
        .negativeAmountAtAudit = u"收款"_s,
        .money = paymentDocument(u"cgjhgl_cw"_s, u"应付款"_s, u"采购进货"_s),
        .listForm = u"sp_cgjhgl_frm"_s,
        .listCaption = u"采购进货管理"_s,
        .action = u"cggl_cgjhgl"_s,
        .settingsPrefix = u"cgjhgl_"_s,
        .rightsStem = u"04a3f1"_s,
        .helpChapter = u"采购管理\\采购进货\\"_s,
        .forms = receiptForms(),
    };
    return kind;
}

}  // namespace ld::purchase
