#pragma once

#include <QString>
#include <QVariantMap>
#include <vector>

#include "family/document_ops.h"
#include "kit/db/connection.h"

namespace ld::stock {

// The decimals the system's quantity, price and amount formats keep.
struct StocktakeDecimals {
    int quantity = 2;
    int price = 2;
    int amount = 2;
};

// A stocktake line's figures made consistent: the book figures (`kcsl`,
// `qcsl`, `rksl`, `cksl`) kept as the stock table holds them, the count
// rounded to the quantity format unless it equals the book stock, prices to
// theirs, the difference `sysl` = `pdsl` − `kcsl` unrounded and the amounts
// `kcje`, `pdje`, `syje`, `qcje`, `rkje`, `ckje` computed from them. Blank
// numbers count 0. The line is a row in the stocktake's column order
// (stocktakeLineColumns), as a draft and the book stock hold it.
void deriveStocktakeLine(QVariantList& row, const StocktakeDecimals& d);
const QStringList& stocktakeLineColumns();

// The price column of the goods (alias `hh`) or stock row (alias `a`) a line
// takes for a price source "1" to "8"; "8" values at the cost method's price
// (the stock row's unit cost for the calculated methods). Empty for "7" (0).
QString stocktakePriceExpression(const QString& priceSource, const QString& costMethod);

// The book stock loaded for a count: one row of values per line, each in the
// stocktake's column order (`columns`, stocktakeLineColumns), filled
// straight from the statement. A grid and a draft take the rows as they are.
struct BookStock {
    QStringList columns;
    std::vector<QVariantList> rows;

    size_t size() const { return rows.size(); }
    // Row `i` as a line: each value under its column's name.
    QVariantMap line(size_t i) const;
    std::vector<QVariantMap> lines() const;
};

// One line per stock row of the warehouse (of the goods category and the
// categories below it when given), in goods-code order, the count preset to
// the book quantity and priced by the price source.
BookStock loadBookStock(db::Connection& c, const QString& ckbh, const QString& spflbh,
                                       const QString& priceSource, const QString& costMethod,
                                       const StocktakeDecimals& d);

// A line for one goods item added by hand: the goods' columns, the book
// figures of the warehouse's stock row (all 0 without one) and the price of
// the source; source "8" takes the stock row's unit cost whatever the cost
// method. Empty when the goods item does not exist.
QVariantMap stocktakeLineForGoods(db::Connection& c, const QString& ckbh, const QString& spbh,
                                  const QString& priceSource, const StocktakeDecimals& d);

// Saves a stocktake with every line's numbers checked as given (a count that
// is no finite plain number, or beyond the largest quantity, is refused
// naming its goods) and its derived figures recomputed, so a stored
// difference always equals the count less the book quantity.
family::SaveResult saveStocktake(db::Connection& c, const family::DocumentDraft& draft, const family::Operator& op,
                                 const StocktakeDecimals& d);

// A counted line whose warehouse stock moved since the book stock was
// loaded: the book stock then, the stock now and the count.
struct StaleCount {
    QString spbh;
    QString spmc;
    double kcsl = 0;
    double now = 0;
    double pdsl = 0;
    bool operator==(const StaleCount& o) const;
};

// The lines of a saved stocktake whose stock differs from their book
// quantity now. Reads only.
std::vector<StaleCount> staleCounts(db::Connection& c, const QString& djbh);

// The outcome of a stocktake audit: ret 2 with `stale` when counts are stale
// and the operator has not accepted exactly these; nothing was changed then.
struct StocktakeAudit : family::Outcome {
    std::vector<StaleCount> stale = {};
    bool needsAnswer() const { return ret == 2; }
};

// Audits a stocktake in one transaction: locks the header, refuses a
// document in the wrong state as every audit does, a negative count (naming its goods, the
// first by line order), locks the warehouse's stock rows of the lines and
// compares them with the book quantities. When some differ and are not
// exactly those the operator accepted (`accepted`, as staleCounts or an
// earlier answer listed them), nothing changes and they are returned to be
// asked about. Otherwise the stock moves by the recorded differences.
StocktakeAudit auditStocktake(db::Connection& c, const QString& djbh, const family::Operator& op, int amountDecimals,
                              const std::vector<StaleCount>& accepted);

// Why the audit of a saved stocktake is refused as it stands (missing,
// audited, or a negative count, named by its goods); empty when it may run.
// Reads only: the list asks it before its questions, the audit again inside.
QString stocktakeAuditRefusal(db::Connection& c, const QString& djbh);

// The question that lists stale counts: goods, book stock at loading, stock
// now and the count, one line each.
QString staleCountQuestion(const std::vector<StaleCount>& stale, int quantityDecimals);

// The stocktake flag of a warehouse, read without letter case ("y" is open).
bool isOpenForStocktake(const QString& sfpd);

// Opens (or closes) a warehouse for stocktaking; refused with the system's
// message when it is so already, compared without letter case.
family::Outcome setOpenForStocktake(db::Connection& c, const QString& ckbh, bool open);

// The warehouse a new stocktake may count, by name: refused when empty,
// unknown or not open for stocktaking.
struct StocktakeWarehouse : family::Outcome {
    QString ckbh = {};
};
StocktakeWarehouse checkStocktakeWarehouse(db::Connection& c, const QString& ckmc);

// The stock cost method and the kinds that take part in the calculated ones.
struct CostKind {
    QString djh;
    QString djmc;
    bool ticked = false;
};
struct CostMethodSetting {
    QString method;
    std::vector<CostKind> kinds;
};
const QStringList& costMethods();
// The two methods whose cost the audits keep list the kinds that take part.
bool listsCostKinds(const QString& method);
CostMethodSetting readCostMethod(db::Connection& c);
// Stores the method (no row for "商品成本价") and, for the calculated
// methods, each listed kind's tick, in one transaction. An empty or unknown
// method is refused.
family::Outcome saveCostMethod(db::Connection& c, const CostMethodSetting& s);

}  // namespace ld::stock
