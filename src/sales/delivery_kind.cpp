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
        .headerColumns =
            {{u"djbh"_s, u"单据编号"_s, 88},    {u"kdrq"_s, u"出货日期"_s, 70, ColumnFormat::Date},
             {u"ckmc"_s, u"出库仓库"_s, 80},    {u"wldwbh"_s, u"客户编号"_s, 85},
             {u"wldwmc"_s, u"客户名称"_s, 120}, {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount},
             {u"bbmc"_s, u"交易币别"_s, 60},    {u"hsl"_s, u"税率(%)"_s, 50, ColumnFormat::General},
             {u"jzfs"_s, u"结帐方式"_s, 60},    {u"wldwdh"_s, u"客户单号"_s, 88},
             {u"fkqx"_s, u"收款期限"_s, 70, ColumnFormat::Date},    {u"zffs"_s, u"支付方式"_s, 60},
             {u"zhmc"_s, u"帐户名称"_s, 60},    {u"cxyje"_s, u"收款金额"_s, 70, ColumnFormat::Amount},
             {u"cwdh"_s, u"收款单号"_s, 88},    {u"dz"_s, u"地址"_s, 120},
             {u"yb"_s, u"邮编"_s, 40},          {u"dh"_s, u"座机"_s, 100},
             {u"shouji"_s, u"手机"_s, 100},     {u"zk"_s, u"折扣"_s, 40, ColumnFormat::General},
             {u"cz"_s, u"传真"_s, 100},         {u"zrxm"_s, u"业务员1"_s, 60},
             {u"kfyxm"_s, u"业务员2"_s, 60},    {u"gdyxm"_s, u"业务员3"_s, 60},
             {u"ywyxm"_s, u"业务员4"_s, 60},    {u"bmmc"_s, u"所属部门"_s, 60},
             {u"lxr_xm"_s, u"联系人"_s, 60},    {u"lxr_bm"_s, u"部门"_s, 60},
             {u"lxr_lxdh"_s, u"座机"_s, 100},   {u"lxr_shouji"_s, u"手机"_s, 100},
             {u"sfsh"_s, u"审核"_s, 40},        {u"shrxm"_s, u"审核人"_s, 50},
             {u"sfzf"_s, u"作废"_s, 40},        {u"zfrxm"_s, u"作废人"_s, 50},
             {u"jbrxm"_s, u"经办人"_s, 50},     {u"czyxm"_s, u"操作员"_s, 50},
             {u"czrq"_s, u"操作日期"_s, 110, ColumnFormat::DateTime},   {u"shrq"_s, u"审核日期"_s, 110, ColumnFormat::DateTime},
             {u"zfrq"_s, u"作废日期"_s, 110, ColumnFormat::DateTime},   {u"bz"_s, u"备注"_s, 150}},
        .lineColumns = family::goodsListLineColumns(),
        .entryColumns = family::goodsEntryLineColumns(),
    };
}

}  // namespace

const family::DocumentKind& salesDeliveryKind() {
    static const family::DocumentKind kind{
        .code = u"xsch"_s,
        .noun = u"销售出货"_s,
        .documentNoun = u"销售出货单"_s,
        .prefix = u"XC"_s,
        .sequenceName = u"销售出货"_s,
        .headerTable = u"sp_xschb"_s,
        .lineTable = u"sp_xschjlb"_s,
        .headerColumns = {u"kdrq"_s,   u"jbrbh"_s,  u"jbrxm"_s,    u"wldwbh"_s,     u"wldwmc"_s, u"dz"_s,
                          u"yb"_s,     u"dh"_s,     u"cz"_s,       u"shouji"_s,     u"zk"_s,     u"lxr_bh"_s,
                          u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"zrbh"_s,   u"zrxm"_s,
                          u"kfybh"_s,  u"kfyxm"_s,  u"gdybh"_s,    u"gdyxm"_s,      u"ywybh"_s,  u"ywyxm"_s,
                          u"bmbh"_s,   u"bmmc"_s,   u"hsl"_s,      u"jzfs"_s,       u"bbmc"_s,   u"fkqx"_s,
                          u"ckbh"_s,   u"ckmc"_s,   u"wldwdh"_s,   u"bz"_s,         u"zffs"_s,   u"zhmc"_s,
                          u"cxyje"_s},
        .lineColumns = family::goodsLineColumns(),
        .hasWarehouse = true,
        .hasMoney = true,
        .hasProcedures = true,
        .stockSign = -1,
        .sourceLineTable = u"sp_xsddjlb"_s,
        .sourceQuantityColumn = u"chsl"_s,
        .lineCostColumn = u"cbj"_s,
        .confirmAudit = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s,
        .confirmUnaudit = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s,
        .confirmVoid = u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s,
        .negativeAmountAtSave = u"收款"_s,
        .negativeAmountAtAudit = u"付款"_s,
        .salespersons = true,
        .money = receiptDocument(u"xschgl_cw"_s, u"应收款"_s, u"销售出货"_s),
        .printsCompanyContact = true,
        .listForm = u"sp_xschgl_frm"_s,
        .listCaption = u"销售出货管理"_s,
        .action = u"xsgl_xschgl"_s,
        .settingsPrefix = u"xschgl_"_s,
        .rightsStem = u"05a3f1"_s,
        .helpChapter = u"销售管理\\销售出货\\"_s,
        .forms = deliveryForms(),
    };
    return kind;
}

}  // namespace ld::sales
