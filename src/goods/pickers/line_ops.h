#pragma once

// The line-append protocol every goods line picker follows: the chosen goods
// item becomes a new (or the current) row of the caller's lines dataset, with
// quantity, price, discount and amount filled by the caller's rules. The
// goods picker, the supplier-goods and stock-alarm pickers, the barcode
// chooser and every later line picker call `appendGoodsLine`; forms copy the
// global picker parameters into `LineRules` and never write the row
// themselves. Plain code: no widgets, no globals.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "goods/pickers/pick_rules.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/routines.h"

namespace ld::db {
class Connection;
}

namespace ld::goods {

// The picker modes (Tsp_spbs.spxzms). The "over" modes write over the
// caller's current row instead of appending.
enum PickMode : int {
    kPickBrowse = -1,        // browse only: nothing is picked
    kPickSingle = 0,         // copies the goods item into the picked-row record
    kPickPriced = 1,         // purchase and sales lines: price and discount
    kPickPricedOver = 100,
    kPickStock = 2,          // stock document lines: price, no discount
    kPickStockOver = 102,
    kPickComponent = 3,      // goods-structure components: quantity 0, no price
    kPickComponentOver = 103,
    kPickStocktake = 4,      // stocktake lines with book stock
    kPickStocktakeOver = 104,
    kPickLabels = 99,        // label lines, one per chosen barcode
};

// True for the modes that write a row at all.
bool writesRow(int mode);
// True for the modes that write over the caller's current row.
bool writesOverCurrent(int mode);

// The caller's rules, copied by the form from the global picker parameters
// right before a pick.
struct LineRules {
    QString priceSource;      // Tsp_spbs.dj: "1".."8"
    QString quantity;         // Tsp_spbs.sl, a number as text
    QString discountRule;     // Tsp_spbs.zk: "1".."4"
    QString discountFactor;   // Tsp_spbs.zkcs: the discount of rule "2"
    QString partnerDiscount;  // the text of the caller's partner-discount box (gPickEdit), may be empty
    QString scanBarcode;      // gScanBarcode: becomes the row's barcode in modes 1, 2, 4, 100, 102
    QString warehouseName;    // Tlszfc.ckmc: warehouse of price source "8"
    QString stocktakeWarehouse;  // gPickCkbh: warehouse code of a stocktake (modes 4, 104)
    dataset::NumberFormats formats;
};

// The goods item being picked, as texts read from the picker's list row.
// `linkPrice`, when not empty and not 0, is a supplier or customer link's own
// price: it wins over the price source, and the discount is then 1.
struct GoodsPick {
    QString spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm;
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;
    QString spbdz, spzk, spty;
    QString linkPrice;
};

// Reads a GoodsPick from the current row of a goods list dataset; fields the
// list lacks stay empty.
GoodsPick goodsPickFrom(const dataset::DataSet& list);

// The price a source gives ("1" spcbj ... "6" spsj, "7" "0"); nothing for "8"
// (looked up separately) and for unknown sources. The document entry forms'
// rule (sourcePrice) applied to the picked row.
std::optional<QString> priceOf(const QString& source, const GoodsPick& g);

// The discount a rule gives, as text; goods that are never discounted give "1".
// The document entry forms' rule (ruleDiscount) applied to the picked row.
QString discountOf(const QString& rule, const GoodsPick& g, const LineRules& r);

// Q(x), P(x), A(x): a number formatted with the quantity, price or amount
// format and read back. Empty or unreadable text counts 0.
double roundedQuantity(const QString& x, const dataset::NumberFormats& f);
double roundedPrice(const QString& x, const dataset::NumberFormats& f);
// je = A(P(dj) x (zk x Q(sl))) as text; without a discount zk is 1.
QString lineAmount(const QString& dj, const QString& sl, const std::optional<QString>& zk,
                   const dataset::NumberFormats& f);

// Looks up the stock unit cost of a goods item in a warehouse by name: the
// cost as text, or nothing after the lookup has told the operator why not.
using CostLookup = std::function<std::optional<QString>(const QString& ckmc, const QString& spbh)>;
// The plain lookup through the database routine get_kcdj (no message).
CostLookup databaseCostLookup(db::Connection& c);

// The stock row of a stocktake line.
struct StockRow {
    QString kcsl, qcsl, qcdj, rksl, cksl, kcdj;
};
using StockRowLookup = std::function<std::optional<StockRow>(const QString& ckbh, const QString& spbh)>;
StockRowLookup databaseStockRowLookup(db::Connection& c);

enum class AppendStatus {
    Written,      // the row is posted
    NothingDone,  // a mode that writes nothing
    NoRow,        // the picker's list is empty: "没有选中数据!"
    Stopped,      // stopped goods: "此商品信息已停用!"
    Duplicate,    // stocktake goods already in the grid
    CostFailed,   // price source "8" failed: the row was cancelled, kNoStockCost
    Failed,       // writing or posting failed: the row was cancelled
};

struct AppendOutcome {
    AppendStatus status = AppendStatus::Written;
    QString message;  // the text to show; empty when nothing is to be shown
    bool written() const { return status == AppendStatus::Written; }
};

inline const QString kNoPick = QStringLiteral("没有选中数据!");
inline const QString kGoodsStopped = QStringLiteral("此商品信息已停用!");
inline const QString kAppendFailed = QStringLiteral("添加商品信息时出现错误!");
// The stock unit cost routine answered no cost (price source "8").
inline const QString kNoStockCost = QStringLiteral("执行语句时出现错误,无返回值!");

// What a pick writes besides the goods item.
struct LineSources {
    // The list the goods item comes from, standing on its row: the custom
    // column values are copied from it (may be null: no custom values).
    const dataset::DataSet* customSource = nullptr;
    std::vector<dataset::CustomColumn> customColumns;
    CostLookup cost;           // price source "8" outside stocktakes
    StockRowLookup stockRow;   // stocktake modes
    // Overrides the unit written to spdwmc (a link's trading unit).
    std::optional<QString> unit;
    // The caller's read-only fields, kept when a pick writes over its current row.
    QStringList keepFields;
};

// Writes one goods item into `target` by `mode`. A refused pick writes
// nothing; any failure while the row is written or posted (a missing field,
// a value the caller's before-post check refuses) cancels the half-filled
// row and answers Failed with "添加商品信息时出现错误!", so no unposted row is
// ever left behind. A replaced row gets its old values back.
AppendOutcome appendGoodsLine(dataset::DataSet& target, int mode, const GoodsPick& g, const LineRules& r,
                              const LineSources& s);

// One label line per barcode (mode 99): the goods columns, `sptxm` the
// barcode, `sl` the default quantity, `dj` by price sources "1".."7" and the
// custom values. Stops at the first failure, whose row is cancelled; the rows
// before it stay.
AppendOutcome appendLabelLines(dataset::DataSet& target, const GoodsPick& g, const QStringList& barcodes,
                               const LineRules& r, const LineSources& s);

// Whether a picker closes after a successful pick: when its "连续选择" box is
// visible and not ticked, or hidden with the one-pick flag `PickOnce` "Y".
bool closesAfterPick(bool continuousVisible, bool continuousTicked, const QString& pickOnce);

}  // namespace ld::goods
