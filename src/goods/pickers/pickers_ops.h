#pragma once

// Statements and checks of the goods pickers, the custom-column criteria and
// the barcode labels. Every value typed by the operator is bound; custom
// column codes are checked against the program's own pattern before they
// name a column.

#include <QString>
#include <vector>

#include "goods/goods_ops.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/routines.h"
#include "kit/db/connection.h"

namespace ld::goods {

// One row of the custom-column criteria frame.
struct CriterionRow {
    QString zdbh;  // column code, "zd" + digits
    QString zdmc;  // shown name, with "%" for contains-matched columns
    QString zdnr;  // the value looked for; empty = no criterion
    QString nx;    // "数字" for numeric columns
    QString cyz;   // common values, one per line
};

// A definition as the criteria need it.
struct CriterionColumn {
    QString zdbh, zdmc, nx, cyz;
    bool hiddenInDocuments = false;  // "在单据中不显示"
};

// The frame's rows: one per column, leaving out those hidden in documents when
// `fromPicker`; the name gets "%" when the column has no common values and is
// not numeric.
std::vector<CriterionRow> criterionRows(const std::vector<CriterionColumn>& columns, bool fromPicker);
// The pick list of a row's value: an empty entry, then each non-blank common value trimmed.
QStringList criterionChoices(const CriterionRow& row);
// Empty when the row may be posted, else the text to show (numeric columns need a decimal).
QString checkCriterion(const CriterionRow& row);
// Adds the criteria of the filled rows: numeric "=" a number, text with common
// values "=", without them a contains-match. `prefix` is "" or "hh.". Throws
// std::invalid_argument for a code that is not the program's own.
void addCustomCriteria(db::Where& w, const db::SqlDialect& d, const std::vector<CriterionRow>& rows,
                       const QString& prefix);

// The goods search with its custom-column criteria.
Statement searchGoods(const db::SqlDialect& d, const GoodsCriteria& k, const std::vector<CriterionRow>& custom);

// ",hh." + code of every custom column shown in documents (codes checked).
QString customSelectList(const std::vector<dataset::CustomColumn>& columns);

// The goods linked to one trading partner: the supplier links of sp_sp_gysb
// or the customer links of sp_sp_khb, both with an agreed price `spdj`, the
// partner's own part number and a trading unit `jydw`.
struct LinkTable {
    QString table;         // sp_sp_gysb, sp_sp_khb
    QString partner;       // gysbh, khbh
    QString partNumber;    // gyslh, khlh
};
const LinkTable& supplierLinks();
const LinkTable& customerLinks();

// The link pickers' list filter.
struct LinkFilter {
    QString spbh, spmc, txm, lh;  // quick search: contains (lh: the part number)
    QString flbh;                 // category and below ("0000" or empty: all)
    // The search dialog's fields.
    QString exactSpbh, jydw, spgg, spms;
};
// The links of `partner` with their goods; the part number comes as its own column name.
Statement partnerGoods(const db::SqlDialect& d, const LinkTable& t, const QString& partner, const LinkFilter& f,
                       bool first100, const std::vector<dataset::CustomColumn>& columns);

// The stock-alarm picker's list: goods whose stock over all warehouses is
// below their lower limit (goods without stock rows count 0; no limit, never).
struct AlarmFilter {
    QString exactSpbh, spmc, spgg, flbh, spdwmc, txm, spms;
    std::vector<CriterionRow> custom;
};
Statement stockAlarmGoods(const db::SqlDialect& d, const AlarmFilter& f, bool first100,
                          const std::vector<dataset::CustomColumn>& columns);

// The purchase-plan list: goods whose stock over all warehouses is below
// their reasonable level `sphlkcl` (above 0), with the quantity to buy `cysl`
// = `sphlkcl` - that stock, ordered by default supplier and code. `mrgysbh`
// narrows to one default supplier, `mrgysmc` matches its name anywhere.
struct PlanFilter : AlarmFilter {
    QString mrgysbh, mrgysmc;
};
Statement purchasePlanGoods(const db::SqlDialect& d, const PlanFilter& f, bool first100,
                            const std::vector<dataset::CustomColumn>& columns);

// The goods whose own barcode or one of whose extra barcodes is exactly `txm`.
Statement goodsWithBarcode(const QString& txm);

// ---- barcode labels ----

// The two defaults of new label lines, rows "txmxx_sl" and "txmxx_dj" of sp_kdszb.
struct LabelSettings {
    QString sl = QStringLiteral("1");
    QString dj = QStringLiteral("6");
};
LabelSettings loadLabelSettings(db::Connection& c);

struct LabelOutcome {
    int ret = 0;
    QString message;
    LabelSettings saved;
};
// Checks the typed quantity (empty = 1, whole number 1..10000) and writes both
// rows in one transaction; a default value deletes its row.
LabelOutcome saveLabelSettings(db::Connection& c, const QString& quantity, const QString& priceSource);

// The fields of the label list and of the label records.
void addLabelFields(dataset::DataSet& data, const std::vector<dataset::CustomColumn>& columns,
                    const dataset::NumberFormats& formats);
// The label list's before-post check: the price rounded to the price format
// (empty = 0, below 0 refused), the quantity rounded to a whole number (empty =
// 1, not above 0 refused).
bool checkLabelLine(dataset::DataSet& line, QString& message, const dataset::NumberFormats& formats);

enum class LabelText { Barcode, BarcodeOrCode, Code };
// One record per label, in list order: a line of n labels gives n records.
void expandLabels(const dataset::DataSet& list, dataset::DataSet& labels, LabelText text);

}  // namespace ld::goods
