#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "database/numbering.h"
#include "family/reports/report_query.h"
#include "kit/db/connection.h"

namespace ld::stock {

// Goods structures (bills of materials): a yield quantity of one product, in
// one unit, made of component goods, each with its quantity and unit. A
// structure moves no stock. This is the plain code of their entry form, list
// and picker: checks, save, delete and the lines a pick appends.

struct StructureLine {
    qint64 id = 0;  // 0: a new line
    QString spbh;
    QString spdwmc;
    double sl = 0;
    QString bz;
};

struct StructureDraft {
    bool update = false;
    QString gzbh;      // typed code (add with typed codes) or the structure's own (update)
    QString spbh;      // product
    QString spdwmc;    // unit of the yield quantity
    QString slText;    // yield quantity as typed
    QString bz;
    std::vector<StructureLine> lines;
};

// Which box a refusal is about, so the form can focus it.
enum class StructureBox { None, Code, Product, Quantity, Unit, Lines };

// The outcome of the checks before a save: a refusal, or what the form
// asks or writes back before the save goes on.
struct StructureCheck {
    int ret = 0;
    QString message = {};
    StructureBox box = StructureBox::None;
    int line = -1;            // the line a line refusal is about
    QString product = {};     // the product's code as stored, once it is found
    double quantity = 0;      // the yield quantity rounded to the quantity decimals
    bool zeroLines = false;   // "存在着一些商品的数量等于零,是否真的要保存?"
    bool otherStructure = false;  // "已经存在商品编号...的构造明细了,是否真的要保存?"
    bool ok() const { return ret == 0; }
};

// Checks a draft in the order the operator meets the boxes, up to the
// question about components of quantity zero: the code, the product (its
// code found without regard to letter case), the yield quantity, the unit
// and the lines. `units` are the unit names the form offers;
// `quantityDecimals` those of the quantity format.
StructureCheck checkStructure(db::Connection& c, const StructureDraft& d, const database::CodeNumbering& numbering,
                              const QStringList& units, int quantityDecimals);
// The checks after that question: no component is the product itself
// (letter case aside), and whether another structure of the product exists.
StructureCheck checkStructureProduct(db::Connection& c, const StructureDraft& d);

// The units a structure of `spbh` may be counted in: the goods' stock unit,
// then its extra units by name, each once (letter case aside). Empty for
// unknown goods.
QStringList goodsUnits(db::Connection& c, const QString& spbh);

struct StructureSave {
    int ret = 0;
    QString message = {};
    QString gzbh = {};
    bool ok() const { return ret == 0; }
};

// Saves a checked draft in one transaction: a new structure draws its code
// from the "GZBH" sequence when codes are automatic; an update rewrites the
// lines by id (deleted, changed, new) and stamps the last saver. A typed code
// another PC saved meanwhile is refused by the unique code, not overwritten.
StructureSave saveStructure(db::Connection& c, const StructureDraft& d, const database::CodeNumbering& numbering,
                            double quantity, const QString& operatorCode, const QString& operatorName,
                            int quantityDecimals);

// Deletes a structure's components and header in one transaction.
void deleteStructure(db::Connection& c, const QString& gzbh);

// The lines one pick of a structure gives for N products: the product line
// (quantity N in the structure's unit) and one line per component, its
// quantity scaled by N over the yield quantity. Each line carries the goods
// row's columns (with the custom columns) under their names, the unit and the
// quantity.
struct StructurePick {
    int ret = 0;
    QString message = {};
    QVariantMap product;
    std::vector<QVariantMap> components;
    bool ok() const { return ret == 0; }
};
StructurePick pickStructure(db::Connection& c, const QString& gzbh, double n, int quantityDecimals);

// The newest structures (at most `limit`, 0: all) whose code, product code
// and product name contain the typed fragments, with the product's goods
// columns; and the components of one structure with theirs.
struct StructureQuery {
    QString sql;
    QVariantList values;
};
StructureQuery structureListQuery(const QString& gzbh, const QString& spbh, const QString& spmc, int limit);
// `customTail` adds the goods custom columns (", hh.code, ...").
QString structureComponentsSql(const QString& customTail = {});
// The structures a search finds, every one of them: the criteria of the
// structure search (below) as the operator filled them, or the category
// tree's node `spflbh` (the structures whose product lies in it or below
// it; "0000", the root, and empty: all). A malformed criterion gives its refusal.
struct StructureSearch {
    StructureQuery query = {};
    QString message = {};
    bool ok() const { return message.isEmpty(); }
};
StructureSearch structureSearchQuery(const family::reports::ReportSearch& search);
StructureQuery structureCategoryQuery(const QString& spflbh);
// The structure search's criteria: 构造编号 and 商品编号 exactly, 备注% and
// 商品名称% anywhere inside, 单位 exactly.
const family::reports::ReportKind& structureSearchKind();

// The quantity dialog's reading of a typed count: the number rounded to the
// quantity decimals, or the refusal's message.
struct PickQuantity {
    QString message = {};
    double value = 0;
    bool ok() const { return message.isEmpty(); }
};
PickQuantity readPickQuantity(const QString& text, int quantityDecimals);

}  // namespace ld::stock
