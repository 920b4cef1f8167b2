#include "stock/stocktake_ops.h"

#include <algorithm>
#include <cmath>

#include "database/procedures.h"
#include "family/line_rules.h"
#include "family/number_check.h"
#include "family/operation.h"
#include "kit/dataset/numbers.h"
#include "stock/stocktake_kind.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using dataset::roundTo;
using family::Refusal;

const QString kCostPrice = u"商品成本价"_s;
const QString kPurchasePrice = u"商品进价"_s;

double numberOf(const QVariant& v) {
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0.0;
}

// The goods price column of a price source other than "7" and "8"; the
// purchase price for a source the settings never give.
QString goodsPriceColumn(const QString& source) {
    static const QHash<QString, QString> columns{{u"1"_s, u"spcbj"_s}, {u"2"_s, u"spjj"_s},  {u"3"_s, u"spbj"_s},
                                                 {u"4"_s, u"spzdbj"_s}, {u"5"_s, u"sppfj"_s}, {u"6"_s, u"spsj"_s}};
    return columns.value(source, u"spjj"_s);
}

bool differs(double a, double b) { return roundTo(a - b, 9) != 0; }

// The stocktake's one line set as its kind compiled it when it registered.
const family::CompiledLineSet& stocktakeSet() {
    static const std::shared_ptr<const family::CompiledLines> lines = family::compiledLines(stocktakeKind());
    return lines->sets.front();
}

// The line column the audit moves stock by: the difference.
const QString& movedColumn() {
    static const QString column = stocktakeKind().stock.legs.front().quantityColumn;
    return column;
}

// What one reading of a saved stocktake's lines finds: the counts whose
// warehouse stock now differs from their book quantity, in line order; the
// refusal every audit makes of a count below zero; and whether every
// difference the audit moves stock by is a storable number.
struct CountReading {
    std::vector<StaleCount> stale;
    QString refusal;
    bool storable = true;
};

// Reads the stocktake's lines once for every check, each beside the stock row
// of its goods in warehouse `ckbh`, found by the row's key (so the work stays
// one look-up per line even where the server believes the lines few, as for a
// first big stocktake). Only the lines some check picks come back: the server
// keeps the stale candidates by a bound below the smallest difference that
// counts, each then judged here as everywhere else. With `lock` the stock rows
// of every counted goods item are locked in goods-code order, the order every
// stock routine locks them in after its header (PostgreSQL; SQLite's write
// transaction already holds the whole database), and each line is compared
// with its row as locked; a stocktake that names no warehouse has no stock to
// compare with then.
CountReading readCounts(db::Connection& c, const QString& djbh, const QString& ckbh, bool lock) {
    family::BelowZeroAtAudit below(stocktakeSet(), u"l"_s);
    const QString unstorable = u"NOT (ABS(COALESCE(l."_s + movedColumn() + u", 0)) <= 1e12)"_s;
    // What comes back of a line whose stock stands at `now`, and which lines come back.
    const auto select = [&](const QString& now) {
        return u"SELECT l.id, l.spbh, l.spmc, l.kcsl, l.pdsl, "_s + now + u" AS now, CASE WHEN "_s + unstorable +
               u" THEN 1 ELSE 0 END AS ld_unstorable"_s + below.selectItems();
    };
    const auto picked = [&](const QString& now) {
        return u"(ABS("_s + now + u" - COALESCE(l.kcsl, 0)) > 1e-10 OR "_s + unstorable +
               (below.any() ? u" OR "_s + below.condition() : QString()) + u")"_s;
    };
    QString sql;
    QVariantList values;
    if (lock && !c.dialect().isSqlite()) {
        // The lines with a stock row, joined with it by its key and locked in
        // goods order, then those without one, found by the same key: each
        // line is read once, and nothing joins the locked rows again, so the
        // work stays one look-up per line whatever the server believes of
        // the number of lines.
        QStringList read{u"l.id"_s, u"l.spbh"_s, u"l.spmc"_s, u"l.kcsl"_s, u"l.pdsl"_s, u"l."_s + movedColumn()};
        for (const QString& col : below.columns()) read << u"l."_s + col;
        read.removeDuplicates();
        const QString now = u"COALESCE(l.now, 0)"_s;
        sql = u"WITH l AS (SELECT "_s + read.join(u", "_s) +
              u", s.kcsl AS now FROM sp_sppdjlb l JOIN sp_spkcb s ON s.ckbh = ? AND s.spbh = l.spbh"
              u" WHERE l.djbh = ? AND s.ckbh <> '' ORDER BY s.spbh FOR UPDATE OF s) "_s +
              select(now) + u" FROM l WHERE "_s + picked(now) + u" UNION ALL "_s + select(u"0"_s) +
              u" FROM sp_sppdjlb l WHERE l.djbh = ? AND NOT EXISTS (SELECT 1 FROM sp_spkcb s WHERE s.ckbh = ?"
              u" AND s.spbh = l.spbh) AND "_s +
              picked(u"0"_s) + u" ORDER BY 1"_s;
        values = {ckbh, djbh, djbh, ckbh};
    } else {
        const QString now = u"COALESCE(n.kcsl, 0)"_s;
        sql = select(now) + u" FROM sp_sppdjlb l LEFT JOIN sp_spkcb n ON n.ckbh = ? AND n.spbh = l.spbh"
                            u" WHERE l.djbh = ? AND "_s +
              picked(now) + u" ORDER BY l.id"_s;
        values = {ckbh, djbh};
    }
    const bool compared = !lock || !ckbh.isEmpty();
    CountReading out;
    auto q = c.exec(sql, values);
    while (q.next()) {
        below.see(q);
        if (q.integer(u"ld_unstorable"_s) != 0) out.storable = false;
        const StaleCount s{q.text(u"spbh"_s), q.text(u"spmc"_s), q.number(u"kcsl"_s), q.number(u"now"_s),
                           q.number(u"pdsl"_s)};
        if (compared && !s.spbh.isEmpty() && differs(s.now, s.kcsl)) out.stale.push_back(s);
    }
    out.refusal = below.refusal();
    return out;
}

// The reading of an audit, under the header's lock: the stock rows the audit
// will move are created first (as the routine would), so that one another PC
// creates meanwhile is waited for rather than read as missing, and they are
// locked with the others.
CountReading lockedCounts(db::Connection& c, const QString& djbh, const QString& ckbh) {
    if (!c.dialect().isSqlite() && !ckbh.isEmpty()) {
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) SELECT ?, g.spbh, 0, 0,"
                  u" 0, 0, 0, 0 FROM (SELECT DISTINCT spbh FROM sp_sppdjlb WHERE djbh = ? AND COALESCE("_s +
                      movedColumn() +
                      u", 0) <> 0 AND spbh IS NOT NULL AND spbh <> '') g ORDER BY g.spbh"
                      u" ON CONFLICT (ckbh, spbh) DO NOTHING"_s,
                  {ckbh, djbh});
    }
    return readCounts(c, djbh, ckbh, true);
}

std::vector<StaleCount> sortedByCode(std::vector<StaleCount> v) {
    std::stable_sort(v.begin(), v.end(), [](const StaleCount& a, const StaleCount& b) { return a.spbh < b.spbh; });
    return v;
}

}  // namespace

const QStringList& stocktakeLineColumns() { return stocktakeSet().columns; }

void deriveStocktakeLine(QVariantList& row, const StocktakeDecimals& d) {
    const family::CompiledLineSet& set = stocktakeSet();
    QString message;
    if (!family::settleRow(row, set, {d.quantity, d.price, d.amount}, {}, false, message))
        throw Refusal{set.lineName(row.value(set.keyAt)) + message};
}

QString stocktakePriceExpression(const QString& source, const QString& method) {
    if (source == u"7"_s) return {};
    if (source == u"8"_s) {
        if (method == kCostPrice) return u"hh.spcbj"_s;
        if (method == kPurchasePrice) return u"hh.spjj"_s;
        return u"a.kcdj"_s;
    }
    return u"hh."_s + goodsPriceColumn(source);
}

QVariantMap BookStock::line(size_t i) const {
    QVariantMap l;
    const QVariantList& row = rows[i];
    for (qsizetype c = 0; c < columns.size(); ++c) l.insert(columns[c], row[c]);
    return l;
}

std::vector<QVariantMap> BookStock::lines() const {
    std::vector<QVariantMap> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(line(i));
    return out;
}

BookStock loadBookStock(db::Connection& c, const QString& ckbh, const QString& spflbh, const QString& priceSource,
                        const QString& costMethod, const StocktakeDecimals& d) {
    const QString price = stocktakePriceExpression(priceSource, costMethod);
    QString sql = u"SELECT a.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflbh, hh.spflmc, a.kcsl, a.qcsl,"
                  u" a.qcdj, a.rksl, a.cksl, a.kcdj, "_s +
                  (price.isEmpty() ? u"0"_s : price) +
                  u" AS dj FROM sp_spkcb a LEFT JOIN sp_spb hh ON hh.spbh = a.spbh WHERE a.ckbh = ?"_s;
    QVariantList values{ckbh};
    if (!spflbh.isEmpty()) {
        // The category and every category below it, whose codes begin with its code.
        sql += u" AND hh.spflbh LIKE ? ESCAPE '\\'"_s;
        values << db::SqlDialect::startsWithPattern(spflbh);
    }
    sql += u" ORDER BY a.spbh"_s;
    // The statement's texts come first, then the stock row's figures and the
    // price. Each row's figures are derived once on plain numbers, by the
    // set's own rules; the row is then built once, in the set's column order,
    // each value taken straight from where it stands.
    const family::CompiledLineSet& set = stocktakeSet();
    const QStringList texts{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s};
    const QStringList read{u"kcsl"_s, u"qcsl"_s, u"qcdj"_s, u"rksl"_s, u"cksl"_s, u"kcdj"_s, u"dj"_s};
    std::vector<int> readAt;
    for (const QString& r : read) readAt.push_back(set.at(r));
    const size_t kcsl = size_t(set.at(u"kcsl"_s)), pdsl = size_t(set.at(u"pdsl"_s));
    // Where each column's value comes from: a number the rules settle, a text
    // of the statement (its position), the remark (empty text) or nothing.
    enum class From { Number, Text, EmptyText, Nothing };
    struct Cell {
        From from = From::Nothing;
        int text = -1;
    };
    std::vector<Cell> cells(size_t(set.columns.size()));
    cells[size_t(set.at(u"bz"_s))].from = From::EmptyText;
    for (qsizetype i = 0; i < texts.size(); ++i) cells[size_t(set.at(texts[i]))] = {From::Text, int(i)};
    for (const family::CompiledLineSet::Number& n : set.numbers) cells[size_t(n.at)].from = From::Number;
    const Cell key = cells[size_t(set.keyAt)];  // names a refused line
    const family::LineDecimals decimals{d.quantity, d.price, d.amount};
    std::vector<double> numbers;
    QString message;
    BookStock out;
    out.columns = set.columns;
    auto q = c.exec(sql, values);
    while (q.next()) {
        numbers.assign(size_t(set.columns.size()), 0.0);
        for (size_t i = 0; i < readAt.size(); ++i)
            numbers[size_t(readAt[i])] = numberOf(q.value(int(texts.size() + qsizetype(i))));
        // The count starts at the book stock, as the stock table holds it.
        numbers[pdsl] = numbers[kcsl];
        if (!family::settleNumbers(numbers, set, decimals, message))
            throw Refusal{set.lineName(key.from == From::Text ? q.value(key.text).toString() : QVariant()) + message};
        QVariantList row;
        row.reserve(qsizetype(cells.size()));
        for (size_t i = 0; i < cells.size(); ++i) {
            switch (cells[i].from) {
                case From::Number:
                    row.emplaceBack(numbers[i]);
                    break;
                case From::Text:
                    row.emplaceBack(q.value(cells[i].text).toString());
                    break;
                case From::EmptyText:
                    row.emplaceBack(QString());
                    break;
                case From::Nothing:
                    row.emplaceBack();
                    break;
            }
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

QVariantMap stocktakeLineForGoods(db::Connection& c, const QString& ckbh, const QString& spbh,
                                  const QString& priceSource, const StocktakeDecimals& d) {
    auto g = c.exec(u"SELECT spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj"
                    " FROM sp_spb WHERE spbh = ?"_s,
                    {spbh});
    if (!g.next()) return {};
    const family::CompiledLineSet& set = stocktakeSet();
    QVariantList row;
    for (qsizetype i = 0; i < set.columns.size(); ++i) row << QVariant();
    for (const char* f : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc"})
        row[set.at(QString::fromLatin1(f))] = g.text(QString::fromLatin1(f));
    const char* figures[] = {"kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj"};
    for (const char* f : figures) row[set.at(QString::fromLatin1(f))] = 0.0;
    auto s = c.exec(u"SELECT kcsl, qcsl, qcdj, rksl, cksl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s,
                    {ckbh, spbh});
    if (s.next()) {
        for (const char* f : figures) row[set.at(QString::fromLatin1(f))] = s.number(QString::fromLatin1(f));
    }
    const int dj = set.at(u"dj"_s);
    if (priceSource == u"7"_s) row[dj] = 0.0;
    else if (priceSource == u"8"_s) row[dj] = row[set.at(u"kcdj"_s)];
    else row[dj] = g.number(goodsPriceColumn(priceSource));
    row[set.at(u"pdsl"_s)] = row[set.at(u"kcsl"_s)];
    row[set.at(u"bz"_s)] = QString();
    deriveStocktakeLine(row, d);
    // The entry form appends the line by its columns' names.
    QVariantMap l;
    for (qsizetype i = 0; i < set.columns.size(); ++i) l.insert(set.columns[i], row[i]);
    return l;
}

family::SaveResult saveStocktake(db::Connection& c, const family::DocumentDraft& draft, const family::Operator& op,
                                 const StocktakeDecimals& d) {
    return family::runOperation<family::SaveResult>(c, u"保存数据时出现错误!"_s, [&]() -> family::SaveResult {
        const family::DocumentKind& k = stocktakeKind();
        family::DocumentDraft derived = draft;
        for (family::LineDraft& l : derived.lines) {
            // Checked as given, before the figures are derived from them: a
            // count that is no number is refused, never read as 0. The
            // derived figures are checked as they are derived.
            family::checkLineNumbers(l.values, stocktakeSet(), d.amount);
            deriveStocktakeLine(l.values, d);
        }
        return family::saveSettledDocument(c, k, derived, op, d.amount);
    });
}

bool StaleCount::operator==(const StaleCount& o) const {
    return spbh == o.spbh && !differs(kcsl, o.kcsl) && !differs(now, o.now) && !differs(pdsl, o.pdsl);
}

std::vector<StaleCount> staleCounts(db::Connection& c, const QString& djbh) {
    const QVariant ckbh = c.scalar(u"SELECT ckbh FROM sp_sppdb WHERE djbh = ?"_s, {djbh});
    if (!ckbh.isValid()) return {};
    return readCounts(c, djbh, ckbh.toString(), false).stale;
}

QString stocktakeAuditRefusal(db::Connection& c, const QString& djbh) {
    auto h = c.exec(u"SELECT sfsh FROM sp_sppdb WHERE djbh = ?"_s, {djbh});
    if (!h.next()) return u"没有要审核的数据!"_s;
    if (h.text(u"sfsh"_s) == u"Y"_s) return u"此单据已经审核过了,不能再审核了!"_s;
    return family::lineAuditRefusal(c, stocktakeKind(), djbh);
}

StocktakeAudit auditStocktake(db::Connection& c, const QString& djbh, const family::Operator& op, int amountDecimals,
                              const std::vector<StaleCount>& accepted) {
    return family::runOperation<StocktakeAudit>(
        c, u"审核数据时出现错误,可能是数据库连接中断引起的!"_s, [&]() -> StocktakeAudit {
            db::Transaction tx(c);
            // The header is locked once, here; the audit goes on from this lock.
            auto h = c.exec(u"SELECT sfsh, sfzf, ckbh FROM sp_sppdb WHERE djbh = ?"_s + c.dialect().forUpdate(),
                            {djbh});
            database::HeaderState state;
            QString ckbh;
            if (h.next()) {
                state = {.found = true, .sfsh = h.text(u"sfsh"_s), .sfzf = h.text(u"sfzf"_s)};
                ckbh = h.text(u"ckbh"_s);
            }
            // A document in another state is refused by the audit itself, as every kind's is.
            if (!database::mayAudit(state)) {
                StocktakeAudit refused;
                static_cast<family::Outcome&>(refused) = family::auditDocument(c, stocktakeKind(), djbh, op, amountDecimals);
                return refused;
            }
            // One reading of the lines: the counts below zero every audit
            // refuses, the counts gone stale and the differences checked.
            CountReading counts = lockedCounts(c, djbh, ckbh);
            if (!counts.refusal.isEmpty()) throw Refusal{counts.refusal};
            // Counts taken before another document moved the stock apply only
            // as the operator saw them listed; anything else is asked again.
            if (!counts.stale.empty() && sortedByCode(counts.stale) != sortedByCode(accepted)) {
                StocktakeAudit r;
                r.ret = 2;
                r.stale = std::move(counts.stale);
                return r;
            }
            family::auditLockedDocument(c, stocktakeKind(), djbh, op, amountDecimals, counts.storable);
            tx.commit();
            return {};
        });
}

QString staleCountQuestion(const std::vector<StaleCount>& stale, int quantityDecimals) {
    const auto n = [quantityDecimals](double v) { return QString::number(roundTo(v, quantityDecimals), 'g', 15); };
    QStringList rows{u"以下商品在载入库存之后库存数量已经发生变化(载入时库存/现在库存/盘点数量):"_s};
    for (const StaleCount& s : stale)
        rows << s.spbh + u" "_s + s.spmc + u": "_s + n(s.kcsl) + u" / "_s + n(s.now) + u" / "_s + n(s.pdsl);
    rows << u"是否仍按盘点的损溢数量调整库存?"_s;
    return rows.join(u"\n"_s);
}

bool isOpenForStocktake(const QString& sfpd) { return sfpd.trimmed().compare(u"Y"_s, Qt::CaseInsensitive) == 0; }

family::Outcome setOpenForStocktake(db::Connection& c, const QString& ckbh, bool open) {
    auto q = c.exec(u"SELECT ckmc, sfpd FROM sp_ckb WHERE ckbh = ?"_s, {ckbh});
    if (!q.next()) return {.ret = 1, .message = u"没有数据!"_s};
    const QString ckmc = q.text(u"ckmc"_s);
    if (isOpenForStocktake(q.text(u"sfpd"_s)) == open)
        return {.ret = 1, .message = ckmc + (open ? u"已经开启了盘点状态!"_s : u"已经是关闭盘点的状态了!"_s)};
    c.execute(u"UPDATE sp_ckb SET sfpd = ? WHERE ckbh = ?"_s, {open ? u"Y"_s : u"N"_s, ckbh});
    return {};
}

StocktakeWarehouse checkStocktakeWarehouse(db::Connection& c, const QString& ckmc) {
    StocktakeWarehouse r;
    r.ret = 1;
    if (ckmc.isEmpty()) {
        r.message = u"盘点仓库不能为空!"_s;
        return r;
    }
    auto q = c.exec(u"SELECT ckbh, sfpd FROM sp_ckb WHERE ckmc = ?"_s, {ckmc});
    if (!q.next()) {
        r.message = u"盘点仓库不存在!"_s;
        return r;
    }
    if (!isOpenForStocktake(q.text(u"sfpd"_s))) {
        r.message = u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s;
        return r;
    }
    r.ret = 0;
    r.ckbh = q.text(u"ckbh"_s);
    return r;
}

const QStringList& costMethods() {
    static const QStringList methods{kCostPrice, kPurchasePrice, u"移动平均法"_s, u"最新进价法"_s};
    return methods;
}

bool listsCostKinds(const QString& method) { return method == costMethods()[2] || method == costMethods()[3]; }

CostMethodSetting readCostMethod(db::Connection& c) {
    CostMethodSetting s;
    const QVariant mc = c.scalar(u"SELECT mc FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
    s.method = mc.isValid() ? mc.toString() : kCostPrice;
    auto q = c.exec(u"SELECT djh, djmc, bs FROM sp_spcbjsfsb WHERE lx = 'spcbjs' ORDER BY px"_s);
    while (q.next()) s.kinds.push_back({q.text(u"djh"_s), q.text(u"djmc"_s), q.text(u"bs"_s) == u"Y"_s});
    return s;
}

family::Outcome saveCostMethod(db::Connection& c, const CostMethodSetting& s) {
    // An empty method would value stock at the stock rows' cost under a
    // name no form offers; only the listed methods are stored.
    if (!costMethods().contains(s.method))
        return {.ret = 1, .message = u"没有这个商品成本计算方式,请从下拉框中选择!"_s};
    return family::runOperation<family::Outcome>(c, u"保存数据时出现错误!"_s, [&]() -> family::Outcome {
        db::Transaction tx(c);
        if (s.method == kCostPrice) {
            c.execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        } else if (c.execute(u"UPDATE sp_szb SET mc = ?, sz = 0 WHERE gjz = 'spcbjsfs'"_s, {s.method}) == 0) {
            c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s, {s.method});
        }
        if (listsCostKinds(s.method)) {
            for (const CostKind& k : s.kinds)
                c.execute(u"UPDATE sp_spcbjsfsb SET bs = ? WHERE lx = 'spcbjs' AND djh = ?"_s,
                          {k.ticked ? u"Y"_s : u"N"_s, k.djh});
        }
        tx.commit();
        return {};
    });
}

}  // namespace ld::stock
