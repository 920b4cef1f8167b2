#include "kit/grid/negativestock.h"

#include <QHash>
#include <map>
#include <stdexcept>

#include "database/procedures.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace ld::grid {

namespace {

const QString& checked(const QString& name) {
    if (!database::isPlainIdentifier(name))
        throw std::invalid_argument("not a plain identifier: " + name.toStdString());
    return name;
}

}  // namespace

std::vector<NegativeStockRow> findNegativeStock(db::Connection& conn, const NegativeStockRequest& r) {
    if (r.sign != u"+"_s && r.sign != u"-"_s) throw std::invalid_argument("sign must be + or -");
    const QString& header = checked(r.headerTable);
    const QString& lines = checked(r.lineTable);
    const QString& ckbh = checked(r.warehouseCodeField);
    const QString& ckmc = checked(r.warehouseNameField);
    const QString& sl = checked(r.quantityField);
    const QString& spmc = checked(r.goodsNameField);
    const QString& unit = checked(r.unitField);

    auto h = conn.exec(u"SELECT "_s + ckbh + u" AS ckbh, "_s + ckmc + u" AS ckmc FROM "_s + header +
                           u" WHERE djbh = ? LIMIT 1"_s,
                       {r.djbh});
    if (!h.next()) return {};
    const QString warehouse = h.text(u"ckbh"_s);
    const QString warehouseName = h.text(u"ckmc"_s);
    h.raw().finish();

    // Lines are read completely before the look-ups: one statement at a time
    // on the connection, as PostgreSQL's client wants it.
    struct Line {
        QString spbh, spmc, dw;
        double sl = 0;
    };
    std::vector<Line> docLines;
    {
        auto l = conn.exec(u"SELECT spbh, "_s + spmc + u" AS spmc, "_s + unit + u" AS dw, "_s + sl +
                               u" AS sl FROM "_s + lines + u" WHERE djbh = ?"_s,
                           {r.djbh});
        while (l.next())
            docLines.push_back({l.text(u"spbh"_s), l.text(u"spmc"_s), l.text(u"dw"_s), l.number(u"sl"_s)});
    }

    struct Sum {
        QString spmc, unit;
        double quantity = 0;
    };
    std::map<QString, Sum> byGoods;  // ordered by goods code
    QHash<QString, double> factors;  // goods + unit -> factor
    for (const Line& line : docLines) {
        const QString key = line.spbh + u'\x1f' + line.dw;
        auto f = factors.find(key);
        if (f == factors.end()) {
            double factor = 1.0;
            auto u = conn.exec(
                u"SELECT snone, sntwo FROM sp_sp_dwb WHERE spbh = ? AND LOWER(dwmc) = LOWER(?) "
                u"ORDER BY id LIMIT 1"_s,
                {line.spbh, line.dw});
            if (u.next()) {
                const double one = u.number(u"snone"_s);
                const double two = u.isNull(u"sntwo"_s) ? 1.0 : u.number(u"sntwo"_s);
                if (one != 0) factor = two / one;
            }
            f = factors.insert(key, factor);
        }
        Sum& s = byGoods[line.spbh];
        if (s.spmc.isEmpty()) {
            s.spmc = line.spmc;
            s.unit = line.dw;
        }
        s.quantity += line.sl * f.value();
    }

    const bool goodsTable =
        conn.tables().contains(u"sp_spb"_s) && conn.columns(u"sp_spb"_s).contains(u"spdwmc"_s);
    std::vector<NegativeStockRow> out;
    for (const auto& [spbh, s] : byGoods) {
        const QVariant stock = conn.scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = ? AND spbh = ? LIMIT 1"_s,
                                           {warehouse, spbh});
        const double kcsl = stock.isValid() && !stock.isNull() ? stock.toDouble() : 0.0;
        const double after = r.sign == u"+"_s ? kcsl + s.quantity : kcsl - s.quantity;
        if (dataset::roundTo(after, 9) >= 0) continue;  // no false alarm from binary fractions
        QString stockUnit = s.unit;
        if (goodsTable) {
            const QVariant u = conn.scalar(u"SELECT spdwmc FROM sp_spb WHERE spbh = ? LIMIT 1"_s, {spbh});
            if (u.isValid() && !u.toString().isEmpty()) stockUnit = u.toString();
        }
        out.push_back({warehouseName, spbh, s.spmc, stockUnit, kcsl, s.quantity, after});
    }
    return out;
}

}  // namespace ld::grid
