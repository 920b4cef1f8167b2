#include "stock/structure_ops.h"

#include <QSet>

#include "family/entry_ops.h"
#include "family/number_check.h"
#include "kit/dataset/numbers.h"
#include "kit/db/boundrows.h"
#include "kit/db/dberror.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

// The columns of a structure's line its save writes, after `gzbh`.
const QStringList kStructureLineColumns{u"spbh"_s, u"spdwmc"_s, u"sl"_s, u"bz"_s};

QVariantMap rowOf(db::Query& q) {
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i).toLower(), q.value(i));
    return m;
}

bool codeTaken(db::Connection& c, const QString& gzbh) {
    return c.scalar(u"SELECT COUNT(*) FROM sp_spgzb WHERE gzbh = ?"_s, {gzbh}).toInt() > 0;
}

StructureCheck refuse(const QString& message, StructureBox box, int line = -1) {
    return {.ret = 1, .message = message, .box = box, .line = line};
}

// The lines as a structure may store them: at least one, each naming goods
// and a unit, each quantity a finite number within the largest quantity and
// not below zero. Whether some quantity rounds to zero is noted for the
// form's question.
StructureCheck checkStructureLines(const StructureDraft& d, int quantityDecimals) {
    if (d.lines.empty()) return refuse(u"网格中没有商品信息!"_s, StructureBox::Lines);
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (d.lines[i].spbh.trimmed().isEmpty())
            return refuse(u"网格中的商品编号不能为空!"_s, StructureBox::Lines, int(i));
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (d.lines[i].spdwmc.isEmpty())
            return refuse(u"商品编号"_s + d.lines[i].spbh + u"的单位不能为空!"_s, StructureBox::Lines, int(i));
    StructureCheck r;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const StructureLine& l = d.lines[i];
        const family::CheckedValue sl = family::checkValue(l.sl, dataset::NumberRule{.decimals = quantityDecimals},
                                                           u"商品编号"_s + l.spbh + u"的数量"_s);
        if (!sl.ok()) return refuse(sl.refusal, StructureBox::Lines, int(i));
        if (l.sl < 0) return refuse(u"必须为不能小于零的小数类型的数量!"_s, StructureBox::Lines);
        r.zeroLines = r.zeroLines || sl.value.toDouble() == 0;
    }
    return r;
}

// A count of products to pick, as the quantity dialog reads it.
PickQuantity pickQuantity(const dataset::CheckedNumber& v) {
    if (!v.ok()) return {.message = u"您输入的不是小数类型的商品数量!"_s};
    if (v.value < 0) return {.message = u"商品数量不能小于零!"_s};
    return {.value = v.value};
}

}  // namespace

QStringList goodsUnits(db::Connection& c, const QString& spbh) {
    QStringList units;
    const auto add = [&](const QString& unit) {
        if (!unit.isEmpty() && !units.contains(unit, Qt::CaseInsensitive)) units << unit;
    };
    auto stock = c.exec(u"SELECT spdwmc FROM sp_spb WHERE spbh = ?"_s, {spbh});
    if (!stock.next()) return units;
    add(stock.value(0).toString());
    auto extra = c.exec(u"SELECT dwmc FROM sp_sp_dwb WHERE spbh = ? ORDER BY dwmc, id"_s, {spbh});
    while (extra.next()) add(extra.value(0).toString());
    return units;
}

StructureCheck checkStructure(db::Connection& c, const StructureDraft& d, const database::CodeNumbering& numbering,
                              const QStringList& units, int quantityDecimals) {
    if (!d.update && !numbering.automatic) {
        const QString code = d.gzbh.trimmed();
        if (code.isEmpty()) return refuse(u"构造编号不能为空!"_s, StructureBox::Code);
        if (codeTaken(c, code)) return refuse(u"已经存在这个构造编号,请输入另外一个!"_s, StructureBox::Code);
    }
    const QString spbh = d.spbh.trimmed();
    if (spbh.isEmpty()) return refuse(u"商品编号不能为空!"_s, StructureBox::Product);
    const family::Row product = family::goodsOfCode(c, spbh);
    if (product.isEmpty()) return refuse(u"商品信息中没有这个商品编号!"_s, StructureBox::Product);
    if (product.value(u"spty"_s).toString() == u"Y"_s)
        return refuse(u"这个商品编号已经被停用,不能再用!"_s, StructureBox::Product);
    const QString stored = product.value(u"spbh"_s).toString();
    const auto refuseAfterProduct = [&](const QString& message, StructureBox box) {
        StructureCheck r = refuse(message, box);
        r.product = stored;
        return r;
    };
    if (d.slText.trimmed().isEmpty()) return refuseAfterProduct(u"数量不能为空!"_s, StructureBox::Quantity);
    const dataset::CheckedNumber yield =
        dataset::parseNumber(d.slText.trimmed(), dataset::NumberRule{.decimals = quantityDecimals});
    if (!yield.ok()) return refuseAfterProduct(u"您输入的不是小数类型的数量!"_s, StructureBox::Quantity);
    if (yield.value <= 0) return refuseAfterProduct(u"数量要大于零!"_s, StructureBox::Quantity);
    if (d.spdwmc.isEmpty()) return refuseAfterProduct(u"单位不能为空!"_s, StructureBox::Unit);
    if (!units.contains(d.spdwmc, Qt::CaseInsensitive))
        return refuseAfterProduct(u"没有这个单位,请从下拉框中选择!"_s, StructureBox::Unit);
    StructureCheck r = checkStructureLines(d, quantityDecimals);
    r.product = stored;
    r.quantity = yield.value;
    return r;
}

StructureCheck checkStructureProduct(db::Connection& c, const StructureDraft& d) {
    const QString spbh = d.spbh.trimmed();
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (d.lines[i].spbh.trimmed().compare(spbh, Qt::CaseInsensitive) == 0)
            return refuse(u"商品编号"_s + d.lines[i].spbh + u"不应出现在商品构造明细里面!"_s, StructureBox::Lines,
                          int(i));
    StructureCheck r;
    r.otherStructure = c.scalar(u"SELECT COUNT(*) FROM sp_spgzb WHERE spbh = ? AND gzbh <> ?"_s,
                                {spbh, d.update ? d.gzbh : u""_s})
                           .toInt() > 0;
    return r;
}

StructureSave saveStructure(db::Connection& c, const StructureDraft& d, const database::CodeNumbering& numbering,
                            double quantity, const QString& operatorCode, const QString& operatorName,
                            int quantityDecimals) {
    const auto round = [quantityDecimals](double v) { return dataset::roundTo(v, quantityDecimals); };
    // Whoever calls the save without the checks above still stores no
    // structure without product or lines and no quantity that is no number.
    if (d.spbh.trimmed().isEmpty()) return {.ret = 1, .message = u"商品编号不能为空!"_s};
    if (const StructureCheck lines = checkStructureLines(d, quantityDecimals); !lines.ok())
        return {.ret = 1, .message = lines.message};
    const family::CheckedValue yield =
        family::checkValue(quantity, dataset::NumberRule{.decimals = quantityDecimals}, u"数量"_s);
    if (!yield.ok()) return {.ret = 1, .message = yield.refusal};
    if (yield.value.toDouble() <= 0) return {.ret = 1, .message = u"数量要大于零!"_s};
    quantity = yield.value.toDouble();
    StructureSave out;
    QString gzbh = d.gzbh.trimmed();
    // What a failure says: the step it stopped at (a new structure's line by
    // its goods code, a stored structure's changed lines, else the save).
    QString failure = u"保存数据时出现错误!"_s;
    try {
        db::Transaction tx(c);
        const QDateTime now = c.serverTime();
        if (!d.update) {
            if (numbering.automatic) {
                gzbh = database::nextNumber(c, {.kind = database::NumberKind::Code,
                                                .digits = numbering.digits,
                                                .key = u"GZBH"_s,
                                                .prefix = numbering.prefix,
                                                .name = u"构造编号"_s,
                                                .table = u"sp_spgzb"_s,
                                                .field = u"gzbh"_s});
                if (gzbh.isEmpty()) return {.ret = 1, .message = u"生成编号时出现错误!"_s};
            } else if (codeTaken(c, gzbh)) {
                return {.ret = 1, .message = u"已经存在这个构造编号,请输入另外一个!"_s};
            }
            c.execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl, bz, cj_rbh, cj_rxm, cj_rq, xg_rbh, xg_rxm, xg_rq) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {gzbh, d.spbh.trimmed(), d.spdwmc, quantity, d.bz, operatorCode, operatorName, now, operatorCode,
                       operatorName, now});
        } else {
            const int changed = c.execute(u"UPDATE sp_spgzb SET spbh = ?, spdwmc = ?, sl = ?, bz = ?, xg_rbh = ?, "
                                          "xg_rxm = ?, xg_rq = ? WHERE gzbh = ?"_s,
                                          {d.spbh.trimmed(), d.spdwmc, quantity, d.bz, operatorCode, operatorName, now,
                                           gzbh});
            if (changed == 0) return {.ret = 1, .message = u"此商品构造表已经删除了,不能修改!"_s};
            failure = u"保存明细时出现错误!"_s;
            // Lines the operator deleted go by id, the kept ones are rewritten
            // in place and the new ones added, each kind of change by
            // statements of one text whatever the number of lines.
            QSet<qint64> kept;
            std::vector<QVariantList> rewritten, added;
            for (const StructureLine& l : d.lines) {
                const QVariantList values{l.spbh.trimmed(), l.spdwmc, round(l.sl), l.bz};
                if (l.id > 0) {
                    kept.insert(l.id);
                    rewritten.push_back(values + QVariantList{l.id});
                } else {
                    added.push_back(values);
                }
            }
            std::vector<qint64> removed;
            auto q = c.exec(u"SELECT id FROM sp_spgzjlb WHERE gzbh = ?"_s, {gzbh});
            while (q.next())
                if (!kept.contains(q.integer(u"id"_s))) removed.push_back(q.integer(u"id"_s));
            for (const db::Statement& st : db::lineChangeStatements(c.backend(), u"sp_spgzjlb"_s, kStructureLineColumns,
                                                                     u"gzbh"_s, gzbh, removed, rewritten, added))
                c.execute(st);
        }
        // A new structure's lines one by one, so a failure names its line.
        if (!d.update) {
            for (const StructureLine& l : d.lines) {
                failure = u"保存商品编号"_s + l.spbh.trimmed() + u"时出现错误!"_s;
                c.execute(u"INSERT INTO sp_spgzjlb (gzbh, "_s + kStructureLineColumns.join(u", "_s) + u") VALUES (?, ?, ?, ?, ?)"_s,
                          {gzbh, l.spbh.trimmed(), l.spdwmc, round(l.sl), l.bz});
            }
        }
        failure = u"保存数据时出现错误!"_s;
        tx.commit();
    } catch (const db::DbError&) {
        // The unique code stops a typed code that another PC saved after the check.
        if (!d.update && !numbering.automatic && codeTaken(c, gzbh))
            return {.ret = 1, .message = u"已经存在这个构造编号,请输入另外一个!"_s};
        return {.ret = 1, .message = failure};
    }
    out.gzbh = gzbh;
    return out;
}

void deleteStructure(db::Connection& c, const QString& gzbh) {
    db::Transaction tx(c);
    c.execute(u"DELETE FROM sp_spgzjlb WHERE gzbh = ?"_s, {gzbh});
    c.execute(u"DELETE FROM sp_spgzb WHERE gzbh = ?"_s, {gzbh});
    tx.commit();
}

StructurePick pickStructure(db::Connection& c, const QString& gzbh, double n, int quantityDecimals) {
    auto h = c.exec(u"SELECT a.spdwmc AS gzdwmc, a.sl AS gzsl, hh.* FROM sp_spgzb a LEFT JOIN sp_spb hh "
                    "ON hh.spbh = a.spbh WHERE a.gzbh = ?"_s,
                    {gzbh});
    const PickQuantity count = pickQuantity(dataset::checkNumber(n, dataset::NumberRule{.decimals = quantityDecimals}));
    if (!count.ok()) return {.ret = 1, .message = count.message};
    if (!h.next()) return {.ret = 1, .message = u"没有选定数据!"_s};
    const QVariantMap header = rowOf(h);
    if (header.value(u"spty"_s).toString() == u"Y"_s) return {.ret = 1, .message = u"此商品信息已停用!"_s};
    StructurePick p;
    std::vector<QVariantMap> parts;
    auto q = c.exec(u"SELECT a.spbh AS gzspbh, a.spdwmc AS gzdwmc, a.sl AS gzsl, hh.* FROM sp_spgzjlb a "
                    "LEFT JOIN sp_spb hh ON hh.spbh = a.spbh WHERE a.gzbh = ? ORDER BY a.id"_s,
                    {gzbh});
    while (q.next()) parts.push_back(rowOf(q));
    for (const QVariantMap& part : parts)
        if (part.value(u"spty"_s).toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0)
            return {.ret = 1, .message = u"商品编号"_s + part.value(u"gzspbh"_s).toString() + u"已经停用!"_s};
    const auto line = [](QVariantMap goods, const QString& spbh, const QVariant& unit, double sl) {
        goods.insert(u"spbh"_s, spbh);
        goods.insert(u"spdwmc"_s, unit);
        goods.insert(u"sl"_s, sl);
        return goods;
    };
    const double yield = dataset::roundTo(header.value(u"gzsl"_s).toDouble(), quantityDecimals);
    p.product = line(header, header.value(u"spbh"_s).toString(), header.value(u"gzdwmc"_s), count.value);
    for (const QVariantMap& part : parts) {
        // A yield that rounds to nothing gives no quantities rather than a division by zero.
        const double sl = yield == 0 ? 0.0
                                     : dataset::roundTo(dataset::roundTo(part.value(u"gzsl"_s).toDouble(),
                                                                         quantityDecimals) / yield * count.value,
                                                        quantityDecimals);
        p.components.push_back(line(part, part.value(u"gzspbh"_s).toString(), part.value(u"gzdwmc"_s), sl));
    }
    return p;
}

namespace {

// The structures meeting `where` (" WHERE ...", or empty), newest first.
StructureQuery structureRows(const QString& where, const QVariantList& values, int limit) {
    return {u"SELECT a.*, hh.spmc, hh.sptxm, hh.spgg, hh.spflbh, hh.spflmc, hh.spty FROM sp_spgzb a "
            "LEFT JOIN sp_spb hh ON hh.spbh = a.spbh"_s +
                where + u" ORDER BY a.id DESC"_s + (limit > 0 ? u" LIMIT "_s + QString::number(limit) : QString()),
            values};
}

StructureSearch structureRows(const std::vector<family::reports::Criterion>& criteria,
                              const family::reports::ReportSearch& search) {
    const family::reports::Condition c = family::reports::criteriaCondition(criteria, search);
    if (!c.ok()) return {.message = c.message};
    return {.query = structureRows(c.sql.isEmpty() ? QString() : u" WHERE "_s + c.sql, c.values, 0)};
}

}  // namespace

StructureQuery structureListQuery(const QString& gzbh, const QString& spbh, const QString& spmc, int limit) {
    db::Where w;
    const auto contains = [&w](const QString& column, const QString& text) {
        if (!text.trimmed().isEmpty())
            w.add(column + u" LIKE ? ESCAPE '\\'"_s, db::SqlDialect::containsPattern(text.trimmed()));
    };
    contains(u"a.gzbh"_s, gzbh);
    contains(u"a.spbh"_s, spbh);
    contains(u"hh.spmc"_s, spmc);
    return structureRows(w.sql(), w.values(), limit);
}

const family::reports::ReportKind& structureSearchKind() {
    using family::reports::Match;
    static const family::reports::ReportKind k{
        .formName = u"sp_spgz_frm"_s,
        .caption = u"商品构造表"_s,
        .criteria = {{u"gzbh"_s, u"a.gzbh"_s, Match::Equals, u"构造编号"_s, u"Edit1"_s},
                     {u"bz"_s, u"a.bz"_s, Match::Contains, u"备注%"_s, u"Edit2"_s},
                     {u"spbh"_s, u"a.spbh"_s, Match::Equals, u"商品编号"_s, u"Edit21"_s},
                     {u"spmc"_s, u"hh.spmc"_s, Match::Contains, u"商品名称%"_s, u"Edit22"_s},
                     {u"spdwmc"_s, u"a.spdwmc"_s, Match::Equals, u"单位"_s, u"ComboBox22"_s}},
    };
    return k;
}

StructureSearch structureSearchQuery(const family::reports::ReportSearch& search) {
    return structureRows(structureSearchKind().criteria, search);
}

StructureQuery structureCategoryQuery(const QString& spflbh) {
    family::reports::ReportSearch s;
    if (spflbh != u"0000"_s) s.texts.insert(u"spflbh"_s, spflbh);
    return structureRows({{u"spflbh"_s, u"hh.spflbh"_s, family::reports::Match::Category}}, s).query;
}

QString structureComponentsSql(const QString& customTail) {
    return u"SELECT a.*, hh.spmc, hh.sptxm, hh.spgg, hh.spflmc, hh.spty"_s + customTail +
           u" FROM sp_spgzjlb a LEFT JOIN sp_spb hh ON hh.spbh = a.spbh WHERE a.gzbh = ? ORDER BY a.id"_s;
}

PickQuantity readPickQuantity(const QString& text, int quantityDecimals) {
    if (text.trimmed().isEmpty()) return {.message = u"商品数量不能为空!"_s};
    return pickQuantity(dataset::parseNumber(text.trimmed(), dataset::NumberRule{.decimals = quantityDecimals}));
}

}  // namespace ld::stock
