#include "family/entry_ops.h"

#include <QSqlRecord>

#include "database/procedures.h"
#include "database/stock_routines.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

Row rowOf(db::Query& q) {
    Row r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) r.insert(rec.fieldName(i).toLower(), q.value(i));
    return r;
}

std::vector<Row> rowsOf(db::Query&& q) {
    std::vector<Row> out;
    while (q.next()) out.push_back(rowOf(q));
    return out;
}

QString likeEscaped(const QString& text) {
    QString out = text;
    out.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return out;
}

}  // namespace

Row lookupRow(db::Connection& c, const QString& table, const QString& column, const QVariant& value) {
    auto q = c.exec(u"SELECT * FROM "_s + table + u" WHERE "_s + column + u" = ? LIMIT 1"_s, {value});
    return q.next() ? rowOf(q) : Row{};
}

Row partnerByCode(db::Connection& c, const QString& code) {
    auto q = c.exec(u"SELECT * FROM sp_wldwb WHERE LOWER(wldwbh) = LOWER(?) "
                    u"ORDER BY CASE WHEN wldwbh = ? THEN 0 ELSE 1 END, wldwbh LIMIT 1"_s,
                    {code, code});
    return q.next() ? rowOf(q) : Row{};
}

QStringList namesOf(db::Connection& c, const QString& table, const QString& column) {
    QStringList out;
    auto q = c.exec(u"SELECT "_s + column + u" FROM "_s + table + u" ORDER BY "_s + column);
    while (q.next()) out << q.value(0).toString();
    return out;
}

QString Contact::itemText() const { return xm + u"【"_s + QString::number(id) + u"】"_s; }

namespace {
Contact contactOf(const Row& r) {
    return {.id = r.value(u"id"_s).toLongLong(), .xm = r.value(u"xm"_s).toString(), .bm = r.value(u"bm"_s).toString(),
            .lxdh = r.value(u"lxdh"_s).toString(), .shouji = r.value(u"shouji"_s).toString()};
}
}  // namespace

std::vector<Contact> contactsOf(db::Connection& c, const QString& wldwbh, bool byName) {
    std::vector<Contact> out;
    const QString order = byName ? u"xm, id"_s : u"id"_s;
    for (const Row& r : rowsOf(c.exec(u"SELECT * FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY "_s + order, {wldwbh})))
        out.push_back(contactOf(r));
    return out;
}

Contact contactById(db::Connection& c, qint64 id, const QString& wldwbh) {
    auto q = c.exec(u"SELECT * FROM sp_wldw_lxrb WHERE id = ? AND wldwbh = ? LIMIT 1"_s, {id, wldwbh});
    return q.next() ? contactOf(rowOf(q)) : Contact{};
}

std::optional<qint64> contactIdOf(const QString& itemText) {
    const qsizetype open = itemText.lastIndexOf(u"【"_s);
    const qsizetype close = open < 0 ? -1 : itemText.indexOf(u"】"_s, open + 1);
    if (close < 0) return std::nullopt;
    bool ok = false;
    const qint64 id = itemText.mid(open + 1, close - open - 1).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

goods::Statement goodsMatchingCode(const QString& code) {
    // LOWER on both sides: SQLite's LIKE ignores the case of A to Z, PostgreSQL's does not.
    return {u"SELECT * FROM sp_spb WHERE LOWER(spbh) LIKE LOWER(?) ESCAPE '\\' ORDER BY spbh"_s,
            {u"%"_s + likeEscaped(code) + u"%"_s}};
}

goods::Statement goodsMatchingBarcode(const QString& barcode) {
    return {u"SELECT * FROM sp_spb WHERE sptxm = ? OR spbh IN (SELECT spbh FROM sp_sp_txmb WHERE sptxm = ?) "
            u"ORDER BY spbh"_s,
            {barcode, barcode}};
}

namespace {
std::vector<Row> firstTwo(db::Connection& c, const goods::Statement& s) {
    return rowsOf(c.exec(s.sql + u" LIMIT 2"_s, s.values));
}
}  // namespace

std::vector<Row> goodsByCode(db::Connection& c, const QString& code) { return firstTwo(c, goodsMatchingCode(code)); }

Row goodsOfCode(db::Connection& c, const QString& code) {
    auto q = c.exec(u"SELECT * FROM sp_spb WHERE LOWER(spbh) = LOWER(?) "
                    u"ORDER BY CASE WHEN spbh = ? THEN 0 ELSE 1 END, spbh LIMIT 1"_s,
                    {code, code});
    return q.next() ? rowOf(q) : Row{};
}

std::vector<Row> goodsByBarcode(db::Connection& c, const QString& barcode) {
    return firstTwo(c, goodsMatchingBarcode(barcode));
}

GoodsPrices goodsPrices(const Row& goods) {
    const auto text = [&](const char* f) { return goods.value(QString::fromLatin1(f)).toString(); };
    return {text("spcbj"), text("spjj"), text("spbj"), text("spzdbj"), text("sppfj"), text("spsj")};
}

std::optional<double> priceFor(db::Connection& c, const Row& goods, const QString& source, const QString& ckmc) {
    if (source == u"8"_s) {
        const std::optional<QString> r = database::lookUpStockUnitCost(c, ckmc, goods.value(u"spbh"_s).toString());
        if (!r) return std::nullopt;
        bool ok = false;
        const double cost = r->trimmed().toDouble(&ok);
        return ok && dataset::isStorable(cost) ? std::optional<double>(cost) : std::nullopt;
    }
    // A goods price that is no usable number gives an empty price, as a missing one does.
    return dataset::readDecimal(sourcePrice(source, goodsPrices(goods)).value_or(QString())).value_or(0.0);
}

double discountFor(const QString& rule, const QString& factor, const Row& goods, const QString& partnerZk) {
    const QString zk = ruleDiscount(rule, factor, goods.value(u"spzk"_s).toString(), partnerZk,
                                    goods.value(u"spbdz"_s).toString());
    return dataset::readDecimal(zk).value_or(1.0);
}

QString headerListSql(const DocumentKind& k, int limit) {
    QString sql = u"SELECT * FROM "_s + k.tables.headerTable + u" WHERE djbh LIKE '"_s + k.identity.prefix +
                  u"%' ORDER BY id DESC"_s;
    if (limit > 0) sql += u" LIMIT "_s + QString::number(limit);
    return sql;
}

QString lineListSql(const DocumentKind& k, const QString& customSelect, int set) {
    const std::vector<LineSet> sets = k.lineSets();
    const size_t at = set > 0 && size_t(set) < sets.size() ? size_t(set) : 0;
    // Lines naming documents have no goods to join.
    if (sets[at].rules.fill == GoodsFill::Documents)
        return u"SELECT a.* FROM "_s + sets[at].table + u" a WHERE a.djbh = ? ORDER BY a.id"_s;
    return u"SELECT a.*"_s + customSelect + u" FROM "_s + sets[at].table +
           u" a LEFT JOIN sp_spb hh ON a.spbh = hh.spbh WHERE a.djbh = ? ORDER BY a.id"_s;
}

Row readHeader(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    return lookupRow(c, k.tables.headerTable, u"djbh"_s, djbh);
}

std::vector<Row> readLines(db::Connection& c, const DocumentKind& k, const QString& djbh, const QString& customSelect,
                           int set) {
    return rowsOf(c.exec(lineListSql(k, customSelect, set), {djbh}));
}

}  // namespace ld::family
