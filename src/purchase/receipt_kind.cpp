#include "purchase/receipt_kind.h"

using namespace Qt::StringLiterals;

namespace ld::purchase {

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
        .lineColumns = {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s, u"sl"_s,
                        u"dj"_s, u"zk"_s, u"je"_s, u"bz"_s, u"yddh"_s, u"ydid"_s},
        .hasWarehouse = true,
        .hasMoney = true,
        .hasProcedures = true,
        .stockSign = 1,
        .confirmAudit = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
        .confirmUnaudit = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
        .confirmVoid = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
        .money = family::MoneyDocumentKind{.settingsKey = u"cgjhgl_cw"_s,
                                           .headerTable = u"sp_fkdb"_s,
                                           .lineTable = u"sp_fkdjlb"_s,
                                           .prefix = u"YF"_s,
                                           .sequenceName = u"付款单"_s,
                                           .lx = u"应付款"_s,
                                           .noun = u"付款单"_s,
                                           .headAudited = u"由于此单据自动生成了已审核的付款单"_s,
                                           .headUnaudited = u"由于此单据自动生成了未审核的付款单"_s},
        .listForm = u"sp_cgjhgl_frm"_s,
        .listCaption = u"采购进货管理"_s,
        .action = u"cggl_cgjhgl"_s,
        .settingsPrefix = u"cgjhgl_"_s,
        .rightsStem = u"04a3f1"_s,
        .helpChapter = u"采购管理\\采购进货\\"_s,
    };
    return kind;
}

}  // namespace ld::purchase
