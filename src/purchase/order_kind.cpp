#include "purchase/order_kind.h"

#include "purchase/payment_document.h"

using namespace Qt::StringLiterals;

namespace ld::purchase {

namespace {

using family::ColumnFormat;
using family::FormColumn;

const QStringList kLineColumns{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s,
                               u"spflmc"_s, u"sl"_s, u"dj"_s, u"zk"_s, u"je"_s, u"bz"_s};

// The header columns both kinds share: the handler, the supplier block and the terms.
QStringList sharedHeaderColumns() {
    return {u"kdrq"_s,   u"jhdhrq"_s, u"jbrbh"_s,  u"jbrxm"_s,    u"wldwbh"_s,   u"wldwmc"_s,   u"dz"_s,
            u"yb"_s,     u"dh"_s,     u"cz"_s,     u"shouji"_s,   u"zk"_s,       u"lxr_bh"_s,   u"lxr_xm"_s,
            u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"hsl"_s, u"jzfs"_s,   u"bbmc"_s,     u"bz"_s};
}

std::vector<FormColumn> lineGrid(bool withSource) {
    std::vector<FormColumn> out{{u"spbh"_s, u"商品编号"_s, 60}, {u"spmc"_s, u"商品名称"_s, 150},
                                {u"spgg"_s, u"商品规格"_s, 80}, {u"spflmc"_s, u"分类名称"_s, 80},
                                {u"spdwmc"_s, u"单位"_s, 40},   {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                {u"zk"_s, u"折扣"_s, 60, ColumnFormat::General},
                                {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount}, {u"sptxm"_s, u"条码"_s, 90}};
    if (withSource) out.push_back({u"yddh"_s, u"源单单号"_s, 88});
    out.push_back({u"bz"_s, u"备注"_s, 150});
    return out;
}

std::vector<FormColumn> entryGrid(bool withSource) {
    std::vector<FormColumn> out{{u"spbh"_s, u"商品编号"_s, 80}, {u"spmc"_s, u"商品名称"_s, 150},
                                {u"spgg"_s, u"商品规格"_s, 80}, {u"spflmc"_s, u"分类名称"_s, 80},
                                {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                {u"zk"_s, u"折扣"_s, 60, ColumnFormat::General},
                                {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount}, {u"spdwmc"_s, u"单位"_s, 60},
                                {u"bz"_s, u"备注"_s, 90},       {u"sptxm"_s, u"条码"_s, 120}};
    if (withSource) out.push_back({u"yddh"_s, u"源单单号"_s, 88});
    return out;
}

}  // namespace

const family::DocumentKind& purchaseRequisitionKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"cgsq"_s,
                     .noun = u"采购申请"_s,
                     .documentNoun = u"采购申请单"_s,
                     .prefix = u"CS"_s,
                     .sequenceName = u"采购申请"_s},
        .tables = {.headerTable = u"sp_cgsqb"_s,
                   .lineTable = u"sp_cgsqjlb"_s,
                   .headerColumns = sharedHeaderColumns() + QStringList{u"bmbh"_s, u"bmmc"_s},
                   .lineColumns = kLineColumns},
        .header = {.hasWarehouse = false},
        .stock = {.hasProcedures = false, .stockSign = 0},
        .questions = {.confirmAudit = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s,
                      .confirmUnaudit = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s,
                      .confirmVoid = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s},
        .finance = {.hasMoney = false},
        .drawing = {.executedColumn = u"ddsl"_s, .executedTitle = u"已订数量"_s},
        .list = {.listForm = u"sp_cgsqgl_frm"_s,
                 .listCaption = u"采购申请管理"_s,
                 .action = u"cggl_cgsqgl"_s,
                 .settingsPrefix = u"cgsqgl_"_s,
                 .rightsStem = u"04a1f1"_s,
                 .helpChapter = u"采购管理\\采购申请\\"_s},
        .forms = {.entryForm = u"sp_cgsqgladd_frm"_s,
                  .settingsForm = u"sp_cgsqglsz_frm"_s,
                  .findForm = u"sp_cgsqglfind_frm"_s,
                  .copySection = u"cgsqgl"_s,
                  .dateLabel = u"申请日期"_s,
                  .plannedDateLabel = u"计划到货日期"_s,
                  .departmentItem = u"sqbm"_s,
                  .departmentLabel = u"申请部门"_s,
                  .partnerRole = u"供应商"_s,
                  .defaultPriceSource = u"2"_s,
                  // The requesting department after the terms, narrower than a stock kind's.
                  .headerOrder = {u"djbh"_s,  u"kdrq"_s,   u"wldwbh"_s, u"wldwmc"_s,   u"ze"_s,
                                  u"bbmc"_s,  u"hsl"_s,    u"jzfs"_s,   u"bmmc"_s,     u"jhdhrq"_s,
                                  u"dz"_s,    u"yb"_s,     u"dh"_s,     u"shouji"_s,   u"zk"_s,
                                  u"cz"_s,    u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s,
                                  u"sfsh"_s,  u"shrxm"_s,  u"sfzf"_s,   u"zfrxm"_s,    u"jbrxm"_s,
                                  u"czyxm"_s, u"czrq"_s,   u"shrq"_s,   u"zfrq"_s,     u"bz"_s},
                  .ownHeaderColumns = {{u"bmmc"_s, u"申请部门"_s, 60}},
                  .lineColumns = lineGrid(false),
                  .entryColumns = entryGrid(false)},
    };
    return kind;
}

const family::DocumentKind& purchaseOrderKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"cgdd"_s,
                     .noun = u"采购订单"_s,
                     .documentNoun = u"采购订单"_s,
                     .prefix = u"CD"_s,
                     .sequenceName = u"采购订单"_s},
        .tables = {.headerTable = u"sp_cgddb"_s,
                   .lineTable = u"sp_cgddjlb"_s,
                   .headerColumns = sharedHeaderColumns() +
                                    QStringList{u"fkqx"_s, u"sxdj"_s, u"zffs"_s, u"zhmc"_s, u"cxyje"_s},
                   .lineColumns = kLineColumns + QStringList{u"yddh"_s, u"ydid"_s}},
        .header = {.hasWarehouse = false},
        .stock = {.hasProcedures = true, .stockSign = 0},
        .questions = {.confirmAudit = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s,
                      .confirmUnaudit = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s,
                      .confirmVoid = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s},
        .finance = {.hasMoney = true,
                    .money =
                        [] {
                            family::MoneyDocumentKind m =
                                paymentDocument(u"cgddgl_cw"_s, u"预付款"_s, u"采购订单"_s);
                            m.deposit = true;
                            m.belowZero = u"付款金额不能小于零!"_s;
                            return m;
                        }()},
        .drawing =
            {// Orders move no stock: their routines only keep the requisition lines' ordered quantity.
             .sourceLineTable = u"sp_cgsqjlb"_s,
             .sourceQuantityColumn = u"ddsl"_s,
             .executedColumn = u"jhsl"_s,
             .executedTitle = u"已进数量"_s},
        .list = {.listForm = u"sp_cgddgl_frm"_s,
                 .listCaption = u"采购订单管理"_s,
                 .action = u"cggl_cgddgl"_s,
                 .settingsPrefix = u"cgddgl_"_s,
                 .rightsStem = u"04a2f1"_s,
                 .helpChapter = u"采购管理\\采购订单\\"_s,
                 .printsCompanyContact = true},
        .forms = {.entryForm = u"sp_cgddgladd_frm"_s,
                  .settingsForm = u"sp_cgddglsz_frm"_s,
                  .findForm = u"sp_cgddglfind_frm"_s,
                  .copyPickerForm = u"sp_cgddglselect_cgdd_frm"_s,
                  .copyFindForm = u"sp_cgddglselect_cgddfind_frm"_s,
                  .copySection = u"cgddgl"_s,
                  .dateLabel = u"订单日期"_s,
                  .dueDateLabel = u"付款期限"_s,
                  .plannedDateLabel = u"计划到货日期"_s,
                  .partnerRole = u"供应商"_s,
                  .defaultPriceSource = u"2"_s,
                  .depositBox = u"Edit77"_s,
                  .depositBelowZero = u"所需订金不能小于零!"_s,
                  .lineColumns = lineGrid(true),
                  .entryColumns = entryGrid(true)},
    };
    return kind;
}

}  // namespace ld::purchase
