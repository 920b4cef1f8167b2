#include "stock/assembly_kind.h"


using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

family::DocumentKind describe() {
    const QString noun = u"组装与拆卸"_s;
    return {
        .identity =
            {.code = u"zzycx"_s, .noun = noun, .documentNoun = noun, .prefix = u"KX"_s, .sequenceName = noun},
        .tables = {.headerTable = u"sp_zzycxb"_s,
                   .lineTable = u"sp_zzycxjlb"_s,
                   .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckbh"_s, u"ckmc"_s, u"rkckbh"_s,
                                     u"rkckmc"_s, u"bz"_s},
                   .lineColumns = family::stockLineColumns(),
                   .moreLineSets = {{u"sp_zzycxjl02b"_s, family::stockLineColumns()}},
                   .hasTotal = false},
        .header =
            {.hasWarehouse = true,
             .warehouseRoles = {{.codeColumn = u"ckbh"_s, .nameColumn = u"ckmc"_s, .label = u"出库仓库"_s},
                                {.codeColumn = u"rkckbh"_s,
                                 .nameColumn = u"rkckmc"_s,
                                 .label = u"入库仓库"_s,
                                 .settingsItem = u"rkckmc"_s}},
             .warehousesMayBeEqual = true,
             .hasPartner = false},
        .stock = {.hasProcedures = true,
                  // The consumed goods leave at the stock cost; the produced goods come
                  // in by the rule every incoming movement follows: at their own line
                  // amount when the kind takes part in the cost calculation, else at
                  // the stock cost they find.
                  .stockSign = 0,
                  .legs = {{.lineSet = 0, .warehouse = 0, .sign = -1},
                           {.lineSet = 1, .warehouse = 1, .sign = 1}},
                  // The stock ledger's list of types knows the kind by this name.
                  .ledgerType = u"组装与装卸"_s,
                  .negativeStockCheck = family::DocumentKind::NegativeStockCheck::Always,
                  .costCalculation = {.place = 12}},
        .questions = family::stockQuestions(true),
        .finance = {.hasMoney = false},
        .list = {.listForm = u"sp_zzycxgl_frm"_s,
                 .listCaption = noun + u"管理"_s,
                 .action = u"kcgl_zzycxgl"_s,
                 .settingsPrefix = u"zzycxgl_"_s,
                 .rightsStem = u"06b8f1"_s,
                 .helpChapter = u"库存管理\\组装与拆卸\\"_s},
        .forms =
            {
                .entryForm = u"sp_zzycxgladd_frm"_s,
                .settingsForm = u"sp_zzycxglsz_frm"_s,
                .findForm = u"sp_zzycxglfind_frm"_s,
                .dateLabel = u"发生日期"_s,
                .warehouseLabel = u"出库仓库"_s,
                .defaultPriceSource = u"6"_s,
                .lineColumns = family::stockListLineColumns(),
                .entryColumns = family::stockEntryLineColumns(),
                .lineCaptions = {u"出库商品"_s, u"入库商品"_s},
            },
    };
}

}  // namespace

const family::DocumentKind& assemblyKind() {
    static const family::DocumentKind kind = describe();
    return kind;
}

}  // namespace ld::stock
