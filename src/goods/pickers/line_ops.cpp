#include "goods/pickers/line_ops.h"

#include <stdexcept>

#include "database/stock_routines.h"
#include "goods/pickers/pick_rules.h"
#include "goods/goods_ops.h"
#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

bool writesRow(int mode) {
    switch (mode) {
        case kPickPriced:
        case kPickPricedOver:
        case kPickStock:
        case kPickStockOver:
        case kPickComponent:
        case kPickComponentOver:
        case kPickStocktake:
        case kPickStocktakeOver:
        case kPickLabels:
            return true;
        default:
            return false;
    }
}

bool writesOverCurrent(int mode) {
    return mode == kPickPricedOver || mode == kPickStockOver || mode == kPickComponentOver ||
           mode == kPickStocktakeOver;
}

GoodsPick goodsPickFrom(const dataset::DataSet& list) {
    GoodsPick g;
    const int row = list.current();
    if (row < 0) return g;
    const auto read = [&](const char* name) {
        const int i = list.fieldIndex(QString::fromLatin1(name));
        return i < 0 || list.isNull(row, i) ? QString() : list.text(row, i);
    };
    g.spbh = read("spbh");
    g.spmc = read("spmc");
    g.spgg = read("spgg");
    g.spdwmc = read("spdwmc");
    g.spflbh = read("spflbh");
    g.spflmc = read("spflmc");
    g.sptxm = read("sptxm");
    g.spcbj = read("spcbj");
    g.spjj = read("spjj");
    g.spbj = read("spbj");
    g.spzdbj = read("spzdbj");
    g.sppfj = read("sppfj");
    g.spsj = read("spsj");
    g.spbdz = read("spbdz");
    g.spzk = read("spzk");
    g.spty = read("spty");
    return g;
}

std::optional<QString> priceOf(const QString& source, const GoodsPick& g) {
    return sourcePrice(source, {g.spcbj, g.spjj, g.spbj, g.spzdbj, g.sppfj, g.spsj});
}

QString discountOf(const QString& rule, const GoodsPick& g, const LineRules& r) {
    return ruleDiscount(rule, r.discountFactor, g.spzk, r.partnerDiscount, g.spbdz);
}

namespace {

double readNumber(const QString& x) { return readDecimal(x).value_or(0.0); }

double rounded(const QString& x, const QString& format) {
    return dataset::roundTo(readNumber(x), dataset::formatDecimals(format));
}

}  // namespace

double roundedQuantity(const QString& x, const dataset::NumberFormats& f) { return rounded(x, f.slgs); }
double roundedPrice(const QString& x, const dataset::NumberFormats& f) { return rounded(x, f.djgs); }

QString lineAmount(const QString& dj, const QString& sl, const std::optional<QString>& zk,
                   const dataset::NumberFormats& f) {
    // The discount is read back unrounded; quantity and price are rounded first.
    const double factor = zk ? readNumber(*zk) : 1.0;
    const double amount = roundedPrice(dj, f) * (factor * roundedQuantity(sl, f));
    return dataset::formatNumber(dataset::roundTo(amount, dataset::formatDecimals(f.jegs)), f.jegs);
}

CostLookup databaseCostLookup(db::Connection& c) {
    return [&c](const QString& ckmc, const QString& spbh) { return database::lookUpStockUnitCost(c, ckmc, spbh); };
}

StockRowLookup databaseStockRowLookup(db::Connection& c) {
    return [&c](const QString& ckbh, const QString& spbh) -> std::optional<StockRow> {
        auto q = c.exec(u"SELECT kcsl, qcsl, qcdj, rksl, cksl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ? LIMIT 1"_s,
                        {ckbh, spbh});
        if (!q.next()) return std::nullopt;
        const auto t = [&q](const char* n) {
            const QVariant v = q.value(QString::fromLatin1(n));
            return v.isNull() ? u"0"_s : QString::number(v.toDouble(), 'g', 15);
        };
        return StockRow{t("kcsl"), t("qcsl"), t("qcdj"), t("rksl"), t("cksl"), t("kcdj")};
    };
}

namespace {

// Opens the row a pick writes: a new one, or the caller's current row (kept
// as it is when already being edited, otherwise cleared but for the fields
// the caller keeps).
void startRow(dataset::DataSet& target, int mode, const QStringList& keep) {
    if (!writesOverCurrent(mode)) {
        target.append();
        return;
    }
    if (target.state() != dataset::State::Browse) return;
    if (target.isEmpty()) {
        target.append();
        return;
    }
    target.edit();
    for (int i = 0; i < target.fieldCount(); ++i) {
        if (keep.contains(target.field(i).name, Qt::CaseInsensitive)) continue;
        target.setValue(target.current(), i, QVariant());
    }
}

void writeGoodsColumns(dataset::DataSet& t, int mode, const GoodsPick& g, const LineRules& r, const LineSources& s) {
    t.set(u"spbh"_s, g.spbh);
    t.set(u"spmc"_s, g.spmc);
    t.set(u"spdwmc"_s, s.unit ? *s.unit : g.spdwmc);
    t.set(u"spflmc"_s, g.spflmc);
    t.set(u"spgg"_s, g.spgg);
    const bool component = mode == kPickComponent || mode == kPickComponentOver;
    if (!component && mode != kPickLabels) t.set(u"spflbh"_s, g.spflbh);
    const bool scanned = mode == kPickPriced || mode == kPickPricedOver || mode == kPickStock || mode == kPickStockOver ||
                         mode == kPickStocktake;
    t.set(u"sptxm"_s, scanned && !r.scanBarcode.isEmpty() ? r.scanBarcode : g.sptxm);
}

bool isNumber(const QString& text) { return readDecimal(text).has_value(); }

// Writes the stocktake columns from the stock row (zeros without one).
void writeStocktake(dataset::DataSet& t, const GoodsPick& g, const LineRules& r, const LineSources& s) {
    t.set(u"bz"_s, QString());
    std::optional<QString> dj = priceOf(r.priceSource, g);
    std::optional<StockRow> stock;
    if (s.stockRow) stock = s.stockRow(r.stocktakeWarehouse, g.spbh);
    const StockRow row = stock.value_or(StockRow{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s});
    if (r.priceSource == u"8"_s) dj = row.kcdj;
    if (dj) t.set(u"dj"_s, *dj);
    const QString price = dj.value_or(QString());
    t.set(u"kcsl"_s, row.kcsl);
    t.set(u"qcsl"_s, row.qcsl);
    t.set(u"qcdj"_s, row.qcdj);
    t.set(u"rksl"_s, row.rksl);
    t.set(u"cksl"_s, row.cksl);
    t.set(u"kcdj"_s, row.kcdj);
    t.set(u"pdsl"_s, row.kcsl);
    t.set(u"sysl"_s, u"0"_s);
    const QString kcje = lineAmount(price, row.kcsl, std::nullopt, r.formats);
    t.set(u"kcje"_s, kcje);
    t.set(u"pdje"_s, kcje);
    t.set(u"syje"_s, u"0"_s);
    t.set(u"qcje"_s, lineAmount(row.qcdj, row.qcsl, std::nullopt, r.formats));
    t.set(u"rkje"_s, lineAmount(price, row.rksl, std::nullopt, r.formats));
    t.set(u"ckje"_s, lineAmount(price, row.cksl, std::nullopt, r.formats));
}

// The price of a priced row, or nothing when the stock cost failed.
std::optional<std::optional<QString>> linePrice(const GoodsPick& g, const LineRules& r, const LineSources& s) {
    if (!g.linkPrice.isEmpty() && readNumber(g.linkPrice) != 0) return std::optional<QString>(g.linkPrice);
    if (r.priceSource == u"8"_s) {
        if (!s.cost) return std::nullopt;
        const std::optional<QString> cost = s.cost(r.warehouseName, g.spbh);
        if (!cost || !isNumber(*cost)) return std::nullopt;
        return std::optional<QString>(*cost);
    }
    return std::optional<std::optional<QString>>(priceOf(r.priceSource, g));
}

AppendOutcome failed(dataset::DataSet& target) {
    if (target.state() != dataset::State::Browse) target.cancel();
    return {AppendStatus::Failed, kAppendFailed};
}

}  // namespace

AppendOutcome appendGoodsLine(dataset::DataSet& target, int mode, const GoodsPick& g, const LineRules& r,
                              const LineSources& s) {
    if (!writesRow(mode)) return {AppendStatus::NothingDone, {}};
    if (g.spbh.isEmpty()) return {AppendStatus::NoRow, kNoPick};
    if (g.spty == u"Y"_s) return {AppendStatus::Stopped, kGoodsStopped};
    if (mode == kPickStocktake && dataset::DataSetHasText(target, u"spbh"_s, g.spbh)) {
        return {AppendStatus::Duplicate, u"网格中已经存在商品编号"_s + g.spbh + u"的信息了!"_s};
    }
    if (mode == kPickLabels) return appendLabelLines(target, g, {g.sptxm}, r, s);
    try {
        startRow(target, mode, s.keepFields);
        writeGoodsColumns(target, mode, g, r, s);
        const bool priced = mode == kPickPriced || mode == kPickPricedOver;
        const bool stock = mode == kPickStock || mode == kPickStockOver;
        if (priced || stock) {
            target.set(u"sl"_s, r.quantity);
            const auto price = linePrice(g, r, s);
            if (!price) {
                target.cancel();
                return {AppendStatus::CostFailed, kNoStockCost};
            }
            if (*price) target.set(u"dj"_s, **price);
            std::optional<QString> zk;
            if (priced) {
                const bool fromLink = !g.linkPrice.isEmpty() && readNumber(g.linkPrice) != 0;
                zk = fromLink ? u"1"_s : discountOf(r.discountRule, g, r);
                target.set(u"zk"_s, *zk);
            }
            target.set(u"je"_s, lineAmount(price->value_or(QString()), r.quantity, zk, r.formats));
        } else if (mode == kPickComponent || mode == kPickComponentOver) {
            target.set(u"sl"_s, u"0"_s);
        } else {
            writeStocktake(target, g, r, s);
        }
        if (s.customSource) dataset::CopyCustomColumnValues(*s.customSource, target, u"N"_s, s.customColumns);
        if (!target.post()) return failed(target);
    } catch (const std::exception&) {
        return failed(target);
    }
    return {};
}

AppendOutcome appendLabelLines(dataset::DataSet& target, const GoodsPick& g, const QStringList& barcodes,
                               const LineRules& r, const LineSources& s) {
    for (const QString& barcode : barcodes) {
        try {
            target.append();
            target.set(u"spbh"_s, g.spbh);
            target.set(u"spmc"_s, g.spmc);
            target.set(u"spdwmc"_s, g.spdwmc);
            target.set(u"spflmc"_s, g.spflmc);
            target.set(u"spgg"_s, g.spgg);
            target.set(u"sptxm"_s, barcode);
            target.set(u"sl"_s, r.quantity);
            if (const std::optional<QString> dj = priceOf(r.priceSource, g)) target.set(u"dj"_s, *dj);
            if (s.customSource) dataset::CopyCustomColumnValues(*s.customSource, target, u"N"_s, s.customColumns);
            if (!target.post()) return failed(target);
        } catch (const std::exception&) {
            return failed(target);
        }
    }
    return {};
}

bool closesAfterPick(bool continuousVisible, bool continuousTicked, const QString& pickOnce) {
    if (continuousVisible) return !continuousTicked;
    return pickOnce == u"Y"_s;
}

}  // namespace ld::goods
