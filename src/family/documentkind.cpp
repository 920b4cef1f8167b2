#include "family/documentkind.h"

#include <limits>

#include "family/catalogue.h"

using namespace Qt::StringLiterals;

namespace ld::family {

std::vector<LineSet> DocumentKind::lineSets() const {
    std::vector<LineSet> sets{{tables.lineTable, tables.lineColumns, tables.lineRules}};
    sets.insert(sets.end(), tables.moreLineSets.begin(), tables.moreLineSets.end());
    for (LineSet& set : sets) {
        if (set.entryColumns.empty()) set.entryColumns = forms.entryColumns;
        if (set.listColumns.empty()) set.listColumns = forms.lineColumns;
    }
    return sets;
}

void registerKindTables(const DocumentKind& k) { database::registerDocumentTables(kindTables(k)); }

LineRules writeOffLineRules(const database::MoneySide& side) {
    LineRules r{.editable = {u"dh"_s, u"bckje"_s, u"bz"_s},
                .numbers = {},
                .derived = {{.column = u"hsje"_s, .factors = {u"wje"_s}, .less = u"bckje"_s}},
                .quantitySums = {},
                .amountSums = {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s},
                .quantityColumn = {},
                .amountColumn = u"bckje"_s,
                .fill = GoodsFill::Documents,
                .unitRequired = false,
                .keyColumn = u"dh"_s,
                .keyLabel = side.settledNoun};
    constexpr double kAny = std::numeric_limits<double>::infinity();
    for (const QString& f : r.amountSums)
        r.numbers.push_back({.column = f, .format = ColumnFormat::Amount, .min = -kAny, .max = kAny});
    return r;
}

QStringList writeOffLineColumns() {
    return {u"dh"_s, u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s};
}

DocumentKind moneyDocumentKind(const database::MoneySide& side) {
    return {
        .identity = {.code = side.code,
                     .noun = side.noun,
                     .documentNoun = side.noun,
                     .prefix = side.prefix,
                     .sequenceName = side.sequenceName},
        .tables = {.headerTable = side.headerTable,
                   .lineTable = side.lineTable,
                   .headerColumns = {u"kdrq"_s,     u"jbrbh"_s,      u"jbrxm"_s,  u"ysdh"_s,   u"wldwbh"_s,
                                     u"wldwmc"_s,   u"dz"_s,         u"yb"_s,     u"shouji"_s, u"zk"_s,
                                     u"dh"_s,       u"cz"_s,         u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s,
                                     u"lxr_lxdh"_s, u"lxr_shouji"_s, u"zffs"_s,   u"zhmc"_s,   u"lx"_s,
                                     u"bbmc"_s,     u"ze"_s,         u"dddh"_s,   u"bz"_s},
                   .lineColumns = writeOffLineColumns(),
                   .lineRules = writeOffLineRules(side),
                   .hasTotal = false,
                   .newHeaderValues = {{u"djlx"_s, u"手动生成"_s},
                                       {u"yddh"_s, u""_s},
                                       {u"ycje"_s, 0.0},
                                       {u"sfone"_s, u"N"_s}}},
        .header = {.hasWarehouse = false},
        .stock = {.hasProcedures = false, .stockSign = 0},
        .questions = {.negativeAmountAtSave = {}, .negativeAmountAtAudit = {}},
        .finance = {.settlement = &side},
        .list = {.listCaption = side.listCaption},
    };
}

std::vector<WarehouseRole> DocumentKind::warehouses() const {
    if (!header.warehouseRoles.empty()) return header.warehouseRoles;
    if (!header.hasWarehouse) return {};
    return {{.label = forms.warehouseLabel}};
}

std::vector<MovementLeg> DocumentKind::movementLegs() const {
    if (!stock.legs.empty()) return stock.legs;
    if (stock.stockSign == 0) return {};
    return {{.sign = stock.stockSign > 0 ? 1 : -1}};
}

int DocumentKind::movementSign() const {
    int sign = 0;
    for (const MovementLeg& leg : movementLegs()) {
        if (sign != 0 && sign != leg.sign) return 0;
        sign = leg.sign;
    }
    return sign;
}

QString DocumentKind::sameWarehousesMessage() const {
    const std::vector<WarehouseRole> roles = warehouses();
    return roles.size() == 2 ? roles[0].label + u"与"_s + roles[1].label + u"不能为相同的仓库!"_s : QString();
}

bool sameWarehouses(const DocumentKind& k, const QVariantMap& header) {
    const std::vector<WarehouseRole> roles = k.warehouses();
    if (k.header.warehousesMayBeEqual || roles.size() != 2) return false;
    const QString out = header.value(roles[0].codeColumn).toString();
    return !out.isEmpty() && out == header.value(roles[1].codeColumn).toString();
}

QStringList goodsLineColumns() {
    return {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s,
            u"sl"_s,   u"dj"_s,   u"zk"_s,   u"je"_s,    u"bz"_s,     u"yddh"_s,   u"ydid"_s};
}

std::vector<FormColumn> goodsListLineColumns() {
    return {{u"spbh"_s, u"商品编号"_s, 60},
            {u"spmc"_s, u"商品名称"_s, 150},
            {u"spgg"_s, u"商品规格"_s, 80},
            {u"spflmc"_s, u"分类名称"_s, 80},
            {u"spdwmc"_s, u"单位"_s, 40},
            {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
            {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
            {u"zk"_s, u"折扣"_s, 60, ColumnFormat::General},
            {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount},
            {u"sptxm"_s, u"条码"_s, 90},
            {u"yddh"_s, u"源单单号"_s, 88},
            {u"bz"_s, u"备注"_s, 150}};
}

std::vector<FormColumn> goodsEntryLineColumns() {
    return {{u"spbh"_s, u"商品编号"_s, 80},
            {u"spmc"_s, u"商品名称"_s, 150},
            {u"spgg"_s, u"商品规格"_s, 80},
            {u"spflmc"_s, u"分类名称"_s, 80},
            {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
            {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
            {u"zk"_s, u"折扣"_s, 60, ColumnFormat::General},
            {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount},
            {u"spdwmc"_s, u"单位"_s, 60},
            {u"bz"_s, u"备注"_s, 90},
            {u"sptxm"_s, u"条码"_s, 120},
            {u"yddh"_s, u"源单单号"_s, 88}};
}

namespace {

const QStringList kNotInStockLines{u"zk"_s, u"yddh"_s, u"ydid"_s};

std::vector<FormColumn> withoutTradeOnly(std::vector<FormColumn> columns) {
    std::erase_if(columns, [](const FormColumn& c) { return kNotInStockLines.contains(c.field); });
    return columns;
}

}  // namespace

QStringList stockLineColumns() {
    QStringList out = goodsLineColumns();
    for (const QString& f : kNotInStockLines) out.removeAll(f);
    return out;
}

std::vector<FormColumn> stockListLineColumns() { return withoutTradeOnly(goodsListLineColumns()); }
std::vector<FormColumn> stockEntryLineColumns() { return withoutTradeOnly(goodsEntryLineColumns()); }

std::vector<FormColumn> stockStampColumns() {
    return {{u"sfsh"_s, u"审核"_s, 40},
            {u"shrxm"_s, u"审核人"_s, 50},
            {u"sfzf"_s, u"作废"_s, 40},
            {u"zfrxm"_s, u"作废人"_s, 50},
            {u"jbrxm"_s, u"经办人"_s, 50},
            {u"czyxm"_s, u"操作员"_s, 50},
            {u"czrq"_s, u"操作日期"_s, 110, ColumnFormat::DateTime},
            {u"shrq"_s, u"审核日期"_s, 110, ColumnFormat::DateTime},
            {u"zfrq"_s, u"作废日期"_s, 110, ColumnFormat::DateTime},
            {u"bz"_s, u"备注"_s, 150}};
}

QString stockAuditQuestion() { return u"审核过后,商品的库存数量将会相应的调整,单据将不能修改与删除,真的要审核吗?"_s; }
QString stockUnauditQuestion() { return u"反审过后,商品的库存数量将会相应的调整,单据将可以修改与删除,真的要反审吗?"_s; }
QString stockVoidQuestion() { return u"作废过后,商品的库存数量将会相应的调整,单据将不能反审与删除,真的要作废吗?"_s; }

KindQuestions stockQuestions(bool nonNegativeLines) {
    return {.confirmAudit = stockAuditQuestion(),
            .confirmUnaudit = stockUnauditQuestion(),
            .confirmVoid = stockVoidQuestion(),
            .negativeAmountAtSave = {},
            .negativeAmountAtAudit = {},
            .nonNegativeLines = nonNegativeLines};
}

}  // namespace ld::family
