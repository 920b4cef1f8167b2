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

// The list's upper grid: the document and customer, the kind's own columns
// after the terms, then the addresses, salespersons, contact and stamps.
std::vector<FormColumn> headerGrid(const QString& dateTitle, const std::vector<FormColumn>& middle) {
    std::vector<FormColumn> out{{u"djbh"_s, u"单据编号"_s, 88},     {u"kdrq"_s, dateTitle, 70, ColumnFormat::Date},
                                {u"wldwbh"_s, u"客户编号"_s, 85},   {u"wldwmc"_s, u"客户名称"_s, 120},
                                {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount}, {u"bbmc"_s, u"交易币别"_s, 60},
                                {u"hsl"_s, u"税率(%)"_s, 50, ColumnFormat::General}, {u"jzfs"_s, u"结帐方式"_s, 60}};
    out.insert(out.end(), middle.begin(), middle.end());
    const std::vector<FormColumn> tail{
        {u"dz"_s, u"地址"_s, 120},       {u"yb"_s, u"邮编"_s, 40},          {u"dh"_s, u"座机"_s, 100},
        {u"shouji"_s, u"手机"_s, 100},   {u"zk"_s, u"折扣"_s, 40, ColumnFormat::General},
        {u"cz"_s, u"传真"_s, 100},       {u"zrxm"_s, u"业务员1"_s, 60},     {u"kfyxm"_s, u"业务员2"_s, 60},
        {u"gdyxm"_s, u"业务员3"_s, 60},  {u"ywyxm"_s, u"业务员4"_s, 60},    {u"bmmc"_s, u"所属部门"_s, 60},
        {u"lxr_xm"_s, u"联系人"_s, 60},  {u"lxr_bm"_s, u"部门"_s, 60},      {u"lxr_lxdh"_s, u"座机"_s, 100},
        {u"lxr_shouji"_s, u"手机"_s, 100}, {u"sfsh"_s, u"审核"_s, 40},      {u"shrxm"_s, u"审核人"_s, 50},
        {u"sfzf"_s, u"作废"_s, 40},      {u"zfrxm"_s, u"作废人"_s, 50},     {u"jbrxm"_s, u"经办人"_s, 50},
        {u"czyxm"_s, u"操作员"_s, 50},   {u"czrq"_s, u"操作日期"_s, 110, ColumnFormat::DateTime},
        {u"shrq"_s, u"审核日期"_s, 110, ColumnFormat::DateTime},
        {u"zfrq"_s, u"作废日期"_s, 110, ColumnFormat::DateTime}, {u"bz"_s, u"备注"_s, 150}};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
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
        .code = u"xsbj"_s,
        .noun = u"销售报价"_s,
        .documentNoun = u"销售报价单"_s,
        .prefix = u"XB"_s,
        .sequenceName = u"销售报价"_s,
        .headerTable = u"sp_xsbjb"_s,
        .lineTable = u"sp_xsbjjlb"_s,
        .headerColumns = customerHeaderColumns(),
        .lineColumns = withoutSource(family::goodsLineColumns()),
        .hasWarehouse = false,
        .hasMoney = false,
        .hasProcedures = false,
        .stockSign = 0,
        .confirmAudit = kConfirmAudit,
        .confirmUnaudit = kConfirmUnaudit,
        .confirmVoid = kConfirmVoid,
        .salespersons = true,
        .executedColumn = u"ddsl"_s,
        .executedTitle = u"已订数量"_s,
        .printsCompanyContact = true,
        .listForm = u"sp_xsbjgl_frm"_s,
        .listCaption = u"销售报价管理"_s,
        .action = u"xsgl_xsbjgl"_s,
        .settingsPrefix = u"xsbjgl_"_s,
        // Audit, like every button of the list, asks for a right of its own node.
        .rightsStem = u"05a1f1"_s,
        .helpChapter = u"销售管理\\销售报价\\"_s,
        .forms = {.entryForm = u"sp_xsbjgladd_frm"_s,
                  .settingsForm = u"sp_xsbjglsz_frm"_s,
                  .findForm = u"sp_xsbjglfind_frm"_s,
                  .copySection = u"xsbjgl"_s,
                  .dateLabel = u"报价日期"_s,
                  .partnerRole = u"客户"_s,
                  .defaultPriceSource = u"3"_s,
                  .headerColumns = headerGrid(u"报价日期"_s, {}),
                  .lineColumns = withoutSource(family::goodsListLineColumns()),
                  .entryColumns = withoutSource(family::goodsEntryLineColumns())},
    };
    return kind;
}

const family::DocumentKind& salesOrderKind() {
    static const family::DocumentKind kind{
        .code = u"xsdd"_s,
        .noun = u"销售订单"_s,
        .documentNoun = u"销售订单"_s,
        .prefix = u"XD"_s,
        .sequenceName = u"销售订单"_s,
        .headerTable = u"sp_xsddb"_s,
        .lineTable = u"sp_xsddjlb"_s,
        .headerColumns = customerHeaderColumns() +
                         QStringList{u"fkqx"_s, u"wldwdh"_s, u"sxdj"_s, u"zffs"_s, u"zhmc"_s, u"cxyje"_s},
        .lineColumns = family::goodsLineColumns(),
        .hasWarehouse = false,
        .hasMoney = true,
        .hasProcedures = true,
        .stockSign = 0,
        // Orders move no stock: their routines only keep the quotation lines' ordered quantity.
        .sourceLineTable = u"sp_xsbjjlb"_s,
        .sourceQuantityColumn = u"ddsl"_s,
        .confirmAudit = kConfirmAudit,
        .confirmUnaudit = kConfirmUnaudit,
        .confirmVoid = kConfirmVoid,
        .salespersons = true,
        .money = [] {
            family::MoneyDocumentKind m = receiptDocument(u"xsddgl_cw"_s, u"预收款"_s, u"销售订单"_s);
            m.deposit = true;
            return m;
        }(),
        .executedColumn = u"chsl"_s,
        .executedTitle = u"已出数量"_s,
        .listForm = u"sp_xsddgl_frm"_s,
        .listCaption = u"销售订单管理"_s,
        .action = u"xsgl_xsddgl"_s,
        .settingsPrefix = u"xsddgl_"_s,
        .rightsStem = u"05a2f1"_s,
        .helpChapter = u"销售管理\\销售订单\\"_s,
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
                  .headerColumns = headerGrid(u"订单日期"_s,
                                              {{u"wldwdh"_s, u"客户单号"_s, 88},
                                               {u"fkqx"_s, u"出货期限"_s, 70, ColumnFormat::Date},
                                               {u"sxdj"_s, u"所需订金"_s, 70, ColumnFormat::Amount},
                                               {u"zffs"_s, u"支付方式"_s, 60},
                                               {u"zhmc"_s, u"帐户名称"_s, 60},
                                               {u"cxyje"_s, u"收款金额"_s, 70, ColumnFormat::Amount},
                                               {u"cwdh"_s, u"收款单号"_s, 88}}),
                  .lineColumns = family::goodsListLineColumns(),
                  .entryColumns = family::goodsEntryLineColumns()},
    };
    return kind;
}

}  // namespace ld::sales
