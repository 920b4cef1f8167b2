#include "sales/order_kind.h"

#include "sales/receipt_document.h"

using namespace Qt::StringLiterals;

namespace ld::sales {

namespace {

using family::ColumnFormat;
using family::FormColumn;

// The header columns both kinds save: the handler, the customer block with
// its salespersons, and the terms.
QStringList customerHeaderColumns() {
    return {u"kdrq"_s,   u"jbrbh"_s,  u"jbrxm"_s,  u"wldwbh"_s,   u"wldwmc"_s,     u"dz"_s,    u"yb"_s,
            u"dh"_s,     u"cz"_s,     u"shouji"_s, u"zk"_s,       u"lxr_bh"_s,     u"lxr_xm"_s, u"lxr_bm"_s,
            u"lxr_lxdh"_s, u"lxr_shouji"_s, u"zrbh"_s, u"zrxm"_s, u"kfybh"_s,      u"kfyxm"_s, u"gdybh"_s,
            u"gdyxm"_s,  u"ywybh"_s,  u"ywyxm"_s,  u"bmbh"_s,     u"bmmc"_s,       u"hsl"_s,   u"jzfs"_s,
            u"bbmc"_s,   u"bz"_s};
}

// Quotation lines name no source: the goods lines without the link.
QStringList withoutSource(QStringList columns) {
    columns.removeAll(u"yddh"_s);
    columns.removeAll(u"ydid"_s);
    return columns;
}
std::vector<FormColumn> withoutSource(std::vector<FormColumn> columns) {
    std::erase_if(columns, [](const FormColumn& c) { return c.field == u"yddh"_s; });
    return columns;
}

const QString kConfirmAudit = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s;
const QString kConfirmUnaudit = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s;
const QString kConfirmVoid = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s;

}  // namespace

const family::DocumentKind& salesQuotationKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"xsbj"_s,
                     .noun = u"销售报价"_s,
                     .documentNoun = u"销售报价单"_s,
                     .prefix = u"XB"_s,
                     .sequenceName = u"销售报价"_s},
        .tables = {.headerTable = u"sp_xsbjb"_s,
                   .lineTable = u"sp_xsbjjlb"_s,
                   .headerColumns = customerHeaderColumns(),
                   .lineColumns = withoutSource(family::goodsLineColumns())},
        .header = {.hasWarehouse = false, .salespersons = true},
        .stock = {.hasProcedures = false, .stockSign = 0},
        .questions = {.confirmAudit = kConfirmAudit,
                      .confirmUnaudit = kConfirmUnaudit,
                      .confirmVoid = kConfirmVoid},
        .finance = {.hasMoney = false},
        .drawing = {.executedColumn = u"ddsl"_s, .executedTitle = u"已订数量"_s},
        .list = {.listForm = u"sp_xsbjgl_frm"_s,
                 .listCaption = u"销售报价管理"_s,
                 .action = u"xsgl_xsbjgl"_s,
                 .settingsPrefix = u"xsbjgl_"_s,
                 // Audit, like every button of the list, asks for a right of its own node.
                 .rightsStem = u"05a1f1"_s,
                 .helpChapter = u"销售管理\\销售报价\\"_s,
                 .printsCompanyContact = true},
        .forms = {.entryForm = u"sp_xsbjgladd_frm"_s,
                  .settingsForm = u"sp_xsbjglsz_frm"_s,
                  .findForm = u"sp_xsbjglfind_frm"_s,
                  .copySection = u"xsbjgl"_s,
                  .dateLabel = u"报价日期"_s,
                  .partnerRole = u"客户"_s,
                  .defaultPriceSource = u"3"_s,
                  .lineColumns = withoutSource(family::goodsListLineColumns()),
                  .entryColumns = withoutSource(family::goodsEntryLineColumns())},
    };
    return kind;
}

const family::DocumentKind& salesOrderKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"xsdd"_s,
                     .noun = u"销售订单"_s,
                     .documentNoun = u"销售订单"_s,
                     .prefix = u"XD"_s,
                     .sequenceName = u"销售订单"_s},
        .tables = {.headerTable = u"sp_xsddb"_s,
                   .lineTable = u"sp_xsddjlb"_s,
                   .headerColumns = customerHeaderColumns() + QStringList{u"fkqx"_s, u"wldwdh"_s, u"sxdj"_s,
                                                                          u"zffs"_s, u"zhmc"_s, u"cxyje"_s},
                   .lineColumns = family::goodsLineColumns()},
        .header = {.hasWarehouse = false, .salespersons = true},
        .stock = {.hasProcedures = true, .stockSign = 0},
        .questions = {.confirmAudit = kConfirmAudit,
                      .confirmUnaudit = kConfirmUnaudit,
                      .confirmVoid = kConfirmVoid},
        .finance = {.hasMoney = true,
                    .money =
                        [] {
                            family::MoneyDocumentKind m =
                                receiptDocument(u"xsddgl_cw"_s, u"预收款"_s, u"销售订单"_s);
                            m.deposit = true;
                            return m;
                        }()},
        .drawing =
            {// Orders move no stock: their routines only keep the quotation lines' ordered quantity.
             .sourceLineTable = u"sp_xsbjjlb"_s,
             .sourceQuantityColumn = u"ddsl"_s,
             .executedColumn = u"chsl"_s,
             .executedTitle = u"已出数量"_s},
        .list = {.listForm = u"sp_xsddgl_frm"_s,
                 .listCaption = u"销售订单管理"_s,
                 .action = u"xsgl_xsddgl"_s,
                 .settingsPrefix = u"xsddgl_"_s,
                 .rightsStem = u"05a2f1"_s,
                 .helpChapter = u"销售管理\\销售订单\\"_s},
        .forms = {.entryForm = u"sp_xsddgladd_frm"_s,
                  .settingsForm = u"sp_xsddglsz_frm"_s,
                  .findForm = u"sp_xsddglfind_frm"_s,
                  .copyPickerForm = u"sp_xsddglselect_xsdd_frm"_s,
                  .copyFindForm = u"sp_xsddglselect_xsddfind_frm"_s,
                  .copySection = u"xsddgl"_s,
                  .dateLabel = u"订单日期"_s,
                  .dueDateLabel = u"出货期限"_s,
                  .partnerRole = u"客户"_s,
                  .partnerNumberBox = u"Edit67"_s,
                  .defaultPriceSource = u"6"_s,
                  .depositBox = u"Edit77"_s,
                  .depositBelowZero = u"所需订金不能小于零!"_s,
                  .lineColumns = family::goodsListLineColumns(),
                  .entryColumns = family::goodsEntryLineColumns()},
    };
    return kind;
}

}  // namespace ld::sales
