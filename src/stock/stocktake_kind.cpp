#include "stock/stocktake_kind.h"

#include "family/line_rules.h"
#include "stock/stocktake_ops.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

const QString kNoun = u"商品盘点"_s;

QStringList lineColumns() {
    QStringList out{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s};
    out << stocktakeQuantityColumns() << stocktakePriceColumns() << stocktakeAmountColumns() << u"bz"_s;
    return out;
}

// The operator types the count, the price and the remark; the book
// figures stay as the stock table held them, the count is rounded to the
// quantity format unless it was left at the book stock, and the difference
// is kept unrounded, so stock that did not move since loading ends exactly
// at the count.
family::LineRules lineRules() {
    using family::LineNumberRule;
    // Each number's title is written once: the form's refusals and the
    // save's name the column by it. Every number is checked at saving;
    // amounts are rounded to the amount decimals, quantities and prices kept
    // as the line derived them. A negative count may be saved after the
    // form's question; every audit refuses it.
    std::vector<LineNumberRule> numbers;
    const auto number = [&](const QString& c, ColumnFormat f, const QString& title) {
        numbers.push_back({.column = c,
                           .format = f,
                           .notNumber = u"您输入的不是小数类型的"_s + title + u"!"_s,
                           .below = title + u"太小了!"_s,
                           .above = title + u"太大了!"_s,
                           .title = title});
    };
    number(u"kcsl"_s, ColumnFormat::General, u"库存数量"_s);
    number(u"pdsl"_s, ColumnFormat::Quantity, u"盘点数量"_s);
    numbers.back().keptEqualTo = u"kcsl"_s;
    numbers.back().refusedBelowZeroAtAudit = true;
    for (const auto& [c, title] : {std::pair{u"sysl"_s, u"损溢数量"_s}, std::pair{u"qcsl"_s, u"期初数量"_s},
                                   std::pair{u"rksl"_s, u"入库数量"_s}, std::pair{u"cksl"_s, u"出库数量"_s}})
        number(c, ColumnFormat::General, title);
    for (const auto& [c, title] : {std::pair{u"dj"_s, u"单价"_s}, std::pair{u"qcdj"_s, u"期初单价"_s},
                                   std::pair{u"kcdj"_s, u"库存单价"_s}})
        number(c, ColumnFormat::Price, title);
    for (const auto& [c, title] : {std::pair{u"kcje"_s, u"库存金额"_s}, std::pair{u"pdje"_s, u"盘点金额"_s},
                                   std::pair{u"syje"_s, u"损溢金额"_s}, std::pair{u"qcje"_s, u"期初金额"_s},
                                   std::pair{u"rkje"_s, u"入库金额"_s}, std::pair{u"ckje"_s, u"出库金额"_s}})
        number(c, ColumnFormat::Amount, title);
    return {.editable = {u"spbh"_s, u"pdsl"_s, u"dj"_s, u"bz"_s},
            .numbers = numbers,
            .derived = {{.column = u"sysl"_s, .factors = {u"pdsl"_s}, .less = u"kcsl"_s},
                        {.column = u"kcje"_s, .factors = {u"kcsl"_s, u"dj"_s}},
                        {.column = u"pdje"_s, .factors = {u"pdsl"_s, u"dj"_s}},
                        {.column = u"syje"_s, .factors = {u"pdje"_s}, .less = u"kcje"_s},
                        {.column = u"qcje"_s, .factors = {u"qcsl"_s, u"qcdj"_s}},
                        {.column = u"rkje"_s, .factors = {u"rksl"_s, u"dj"_s}},
                        {.column = u"ckje"_s, .factors = {u"cksl"_s, u"dj"_s}}},
            .quantitySums = stocktakeQuantityColumns(),
            .amountSums = stocktakeAmountColumns(),
            .quantityColumn = u"pdsl"_s,
            .amountColumn = u"pdje"_s,
            .questions = {{.column = u"pdsl"_s, .text = u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s},
                          {.column = u"dj"_s, .text = u"存在着一些商品的单价小于零,是否真的要保存?"_s}},
            .fill = family::GoodsFill::BookStock,
            .unitRequired = false,
            .uniqueGoods = true};
}

// The figures after the goods columns, as both grids show them.
std::vector<FormColumn> figureColumns() {
    return {{u"kcsl"_s, u"库存数量"_s, 70, ColumnFormat::Quantity}, {u"pdsl"_s, u"盘点数量"_s, 70, ColumnFormat::Quantity},
            {u"sysl"_s, u"损溢数量"_s, 70, ColumnFormat::Quantity}, {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
            {u"kcje"_s, u"库存金额"_s, 70, ColumnFormat::Amount},   {u"pdje"_s, u"盘点金额"_s, 70, ColumnFormat::Amount},
            {u"syje"_s, u"损溢金额"_s, 70, ColumnFormat::Amount},   {u"qcdj"_s, u"期初单价"_s, 70, ColumnFormat::Price},
            {u"qcsl"_s, u"期初数量"_s, 70, ColumnFormat::Quantity}, {u"rksl"_s, u"入库数量"_s, 70, ColumnFormat::Quantity},
            {u"cksl"_s, u"出库数量"_s, 70, ColumnFormat::Quantity}, {u"qcje"_s, u"期初金额"_s, 70, ColumnFormat::Amount},
            {u"rkje"_s, u"入库金额"_s, 70, ColumnFormat::Amount},   {u"ckje"_s, u"出库金额"_s, 70, ColumnFormat::Amount}};
}

std::vector<FormColumn> goodsColumns(int codeWidth) {
    return {{u"spbh"_s, u"商品编号"_s, codeWidth},
            {u"spmc"_s, u"商品名称"_s, 150},
            {u"spgg"_s, u"商品规格"_s, 80},
            {u"spflmc"_s, u"分类名称"_s, 80},
            {u"spdwmc"_s, u"库存单位"_s, 60}};
}

std::vector<FormColumn> listLineColumns() {
    std::vector<FormColumn> out = goodsColumns(60);
    for (const FormColumn& c : figureColumns()) out.push_back(c);
    out.push_back({u"sptxm"_s, u"条码"_s, 90});
    out.push_back({u"bz"_s, u"备注"_s, 150});
    return out;
}

// The entry grid: what the operator types (count, price, remark) first.
std::vector<FormColumn> entryLineColumns() {
    std::vector<FormColumn> out = goodsColumns(80);
    out.push_back({u"kcsl"_s, u"库存数量"_s, 70, ColumnFormat::Quantity});
    out.push_back({u"pdsl"_s, u"盘点数量"_s, 70, ColumnFormat::Quantity});
    out.push_back({u"dj"_s, u"单价"_s, 70, ColumnFormat::Price});
    out.push_back({u"bz"_s, u"备注"_s, 90});
    out.push_back({u"sptxm"_s, u"条码"_s, 120});
    for (const FormColumn& c : figureColumns()) {
        if (c.field != u"kcsl"_s && c.field != u"pdsl"_s && c.field != u"dj"_s) out.push_back(c);
    }
    return out;
}

// The count's audit: counts the stock moved away from since they were loaded
// apply only once the operator, asked with them listed, accepts exactly those.
family::AuditOutcome auditCount(db::Connection& c, const QString& djbh, const family::Operator& op,
                                const family::LineDecimals& d, const std::any& accepted) {
    const auto* listed = std::any_cast<std::vector<StaleCount>>(&accepted);
    StocktakeAudit r = auditStocktake(c, djbh, op, d.amount, listed ? *listed : std::vector<StaleCount>{});
    family::AuditOutcome out;
    if (r.needsAnswer()) {
        out.question = family::AuditQuestion{staleCountQuestion(r.stale, d.quantity), std::move(r.stale)};
        return out;
    }
    static_cast<family::Outcome&>(out) = r;
    return out;
}

}  // namespace

QStringList stocktakeQuantityColumns() {
    return {u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"qcsl"_s, u"rksl"_s, u"cksl"_s};
}
QStringList stocktakePriceColumns() { return {u"dj"_s, u"qcdj"_s, u"kcdj"_s}; }
QStringList stocktakeAmountColumns() {
    return {u"kcje"_s, u"pdje"_s, u"syje"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s};
}

const family::DocumentKind& stocktakeKind() {
    static const family::DocumentKind kind{
        .identity = {.code = u"sppd"_s,
                     .noun = kNoun,
                     .documentNoun = kNoun + u"单"_s,
                     .prefix = u"KF"_s,
                     .sequenceName = kNoun},
        .tables = {.headerTable = u"sp_sppdb"_s,
                   .lineTable = u"sp_sppdjlb"_s,
                   .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"bz"_s, u"ckbh"_s, u"ckmc"_s,
                                     u"spflbh"_s, u"spflmc"_s},
                   .lineColumns = lineColumns(),
                   .lineRules = lineRules(),
                   .totalColumn = u"pdje"_s},
        .header = {.hasWarehouse = true, .hasPartner = false},
        .stock = {.hasProcedures = true,
                  .stockSign = 0,
                  // The count found goods missing or extra: stock moves by the
                  // difference, so whatever other documents moved meanwhile stays, and
                  // the goods enter or leave at the stock's current unit cost. The
                  // audit locks the stock rows itself to compare the counts with them.
                  .legs = {{.lineSet = 0,
                            .warehouse = 0,
                            .sign = 1,
                            .quantityColumn = u"sysl"_s,
                            .cost = database::LegCost::Unchanged,
                            .skipsZero = true,
                            .rowsLockedFirst = true}},
                  .negativeStockCheck = family::DocumentKind::NegativeStockCheck::Never,
                  .audit = &auditCount},
        .questions = family::stockQuestions(),
        .finance = {.hasMoney = false},
        .list = {.listForm = u"sp_sppdgl_frm"_s,
                 .listCaption = u"商品盘点管理"_s,
                 .action = u"kcgl_sppdgl"_s,
                 .settingsPrefix = u"sppdgl_"_s,
                 .rightsStem = u"06b1f2"_s,
                 .helpChapter = u"库存管理\\商品盘点\\"_s},
        .forms =
            {
                .entryForm = u"sp_sppdgladd_frm"_s,
                .settingsForm = u"sp_sppdglsz_frm"_s,
                .findForm = u"sp_sppdglfind_frm"_s,
                .dateLabel = u"盘点日期"_s,
                .warehouseLabel = u"盘点仓库"_s,
                .goodsCategoryLabel = u"商品分类名称"_s,
                .defaultPriceSource = u"2"_s,
                .browseNoun = kNoun,
                // The counted total, titled as such.
                .ownHeaderColumns = {{u"ze"_s, u"盘点总额"_s, 70, ColumnFormat::Amount}},
                .lineColumns = listLineColumns(),
                .entryColumns = entryLineColumns(),
                .startsFromScope = true,
                .unsavedNewQuestion = u"此次盘点的数据没有保存,是否要开新单?"_s,
            },
    };
    return kind;
}

}  // namespace ld::stock
