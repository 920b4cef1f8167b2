#include "stock/transfer_kind.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

family::DocumentKind describe() {
    const QString noun = u"商品调拨"_s;
    // One line set moved twice: out of the out-warehouse first, so that the
    // in-side can take the cost the goods had there just before they left.
    const std::vector<family::MovementLeg> legs{
        {.lineSet = 0, .warehouse = 0, .sign = -1},
        {.lineSet = 0, .warehouse = 1, .sign = 1, .cost = database::LegCost::FromLeg, .costLeg = 0}};
    return {
        .identity =
            {.code = u"spdb"_s, .noun = noun, .documentNoun = noun, .prefix = u"KB"_s, .sequenceName = noun},
        .tables = {.headerTable = u"sp_spdbb"_s,
                   .lineTable = u"sp_spdbjlb"_s,
                   .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckbh"_s, u"ckmc"_s, u"rkckbh"_s,
                                     u"rkckmc"_s, u"bz"_s},
                   .lineColumns = family::stockLineColumns()},
        .header = {.hasWarehouse = true,
                   .warehouseRoles = {{.codeColumn = u"ckbh"_s,
                                       .nameColumn = u"ckmc"_s,
                                       .label = u"出库仓库"_s,
                                       .settingsItem = u"ckmc"_s},
                                      {.codeColumn = u"rkckbh"_s,
                                       .nameColumn = u"rkckmc"_s,
                                       .label = u"入库仓库"_s,
                                       .settingsItem = u"rkckmc"_s}},
                   .warehousesMayBeEqual = false,
                   .hasPartner = false},
        .stock = {.hasProcedures = true,
                  .stockSign = 0,
                  .legs = legs,
                  .ledgerType = noun,
                  .negativeStockCheck = family::DocumentKind::NegativeStockCheck::Always,
                  .costCalculation = {.place = 13}},
        .questions = family::stockQuestions(true),
        .finance = {.hasMoney = false},
        .list = {.listForm = u"sp_spdbgl_frm"_s,
                 .listCaption = noun + u"管理"_s,
                 .action = u"kcgl_spdbgl"_s,
                 .settingsPrefix = u"spdbgl_"_s,
                 .rightsStem = u"06a8f1"_s,
                 .helpChapter = u"库存管理\\商品调拨\\"_s},
        .forms =
            {
                .entryForm = u"sp_spdbgladd_frm"_s,
                .settingsForm = u"sp_spdbglsz_frm"_s,
                .findForm = u"sp_spdbglfind_frm"_s,
                .dateLabel = u"调拨日期"_s,
                .warehouseLabel = u"出库仓库"_s,
                .defaultPriceSource = u"6"_s,
                .lineColumns = family::stockListLineColumns(),
                .entryColumns = family::stockEntryLineColumns(),
            },
    };
}

}  // namespace

const family::DocumentKind& transferKind() {
    static const family::DocumentKind kind = describe();
    return kind;
}

}  // namespace ld::stock
