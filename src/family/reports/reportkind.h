#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

#include "kit/db/sqldialect.h"

class QWidget;
namespace ld::grid {
class DataGrid;
}

namespace ld::family::reports {

// How a report screen groups its rows: one row per document line joined
// with its header, or one row per goods item over the lines.
// PriceAnalysis: one row per goods item with the highest, lowest, average
// and latest unit price per stock unit over the chosen lines.
// GroupTotals: one row per value of the kind's `totals` keys (a goods item,
// a customer, a department ...) with quantity, amounts and cost summed.
enum class Shape { Lines, GoodsTotals, PriceAnalysis, GroupTotals };

// How the search dialog asks for the date range of "kdrq_from"/"kdrq_to":
// two ticked date boxes, one day, or one calendar month.
enum class Period { Range, Day, Month };

// The display format a column takes from the system settings; also its
// declared type: numbers, a date, a date with its time, or text.
enum class Format { Text, Quantity, Price, Amount, General, Date, DateTime };

// What a column's footer adds up. A header amount repeated on every line of
// its document (the amount paid, say) is added once per document, never once
// per line.
enum class Footer { None, Sum, SumOncePerDocument };

struct ReportColumn {
    QString field;
    QString title;            // "本位币未去税|单价": two title rows
    int width = 80;
    Format format = Format::Text;
    Footer footer = Footer::None;
};

// How one search box narrows the rows. Values are always bound.
enum class Match {
    Equals,           // column = value
    Contains,         // the value anywhere inside the column's text
    Category,         // the category code and every category below it
    Barcode,          // the goods' own barcode or an extra barcode contains it
    WarehouseFilter,  // a name, or a multi-choice filter text /A/B/ or \A\B\ (label + "不规范!")
    DateFrom,         // column >= the day at 00:00
    DateTo,           // column < the day after, 00:00
    // A multi-choice filter text of the report's source type names
    // ("/销售出货/销售退货/"): the rows of the named sources, or of the others
    // for "\\A\\B\\"; a plain known name keeps that source, any other text
    // nothing (label + "不规范!" for a malformed list).
    SourceFilter,
    // A person in any of the four salesperson roles of a sales header (a):
    // by code ("ywybh"), by name ("ywyxm"), or by both in the same role.
    SalespersonCode,
    SalespersonName,
    // A choice of three radio buttons (`items`, else 全部/已完成/未完成): the
    // first adds nothing, the second tests column = 'Y', the third column = 'N'.
    State,
};

struct Criterion {
    QString key;     // what the search dialog fills: "spbh", "kdrq_from" ...
    QString column;  // "b.spbh", "hh.spmc", "a.kdrq"
    Match match = Match::Equals;
    QString label = {};    // the dialog's label and the name in messages: "入库仓库"
    QString control = {};  // the box's object name where it is not the usual one
    // A name filter's dictionary ("sp_rklbb", column = key): the search
    // offers its multi-choice picker beside the box.
    QString choices = {};
    QStringList items = {};  // the fixed items of a combo box ("预付款", "应付款", ...)
    // With `items` and a multi-choice match: the caption of the button that
    // offers the items as a multi-choice list ("多类型").
    QString multiButton = {};
    // Equals and name filters compare without regard to letter case.
    bool ignoreCase = false;
    // The multi-choice picker's own name part ("cgdj": "sp_find_cgdj_select_frm");
    // empty: the key.
    QString pickerName = {};
    // The object name of the button that opens that picker; empty: the box's
    // name + "Button" (a warehouse box's 多仓库: SpeedButton81, or SpeedButton121
    // for the in-warehouse).
    QString pickerButton = {};
    // A Category box besides "spflbh" that is filled from the goods-category
    // tree (the category a stocktake was limited to): its picker button.
    QString categoryButton = {};
};

// A row drawn in blue: its field holds the value, or `matches` says so.
struct RowMark {
    QString field;
    QString value = {};
    std::function<bool(const QVariant&)> matches = {};
};

// Opens the document of the report's current row to look at; 上一笔/下一笔
// of the form that opens walk the report's rows.
using LookDocument = std::function<void(QWidget* parent, grid::DataGrid* rows)>;

// One document kind a report reads across kinds: its header and line table,
// the number prefix that tells it from the kinds sharing them, the constant
// type name its rows carry (`djlx`) and the sign its quantities and amounts
// count with. Made from the kind's own descriptor (see tradeSource), so a
// report never lists signs of its own.
struct ReportSource {
    QString headerTable;  // "sp_cgjhb"
    QString lineTable;    // "sp_cgjhjlb"
    QString prefix;       // "CT"
    QString type;         // "采购退货"
    int sign = 1;         // -1: the kind's quantities and amounts count negative
};

// The grouping of a GroupTotals report: the keys over the lines, the names
// joined to the totals afterwards and the order of the rows. Program text.
struct GroupTotals {
    QStringList keys;        // "b.spbh" or "a.zrxm", "a.kfyxm", ...: each shown under its column name
    // Further totals over the lines of a group, each named with AS:
    // ", MAX(a.bmmc) AS bmmc".
    QString carried = {};
    QString names = {};      // ", hh.spmc, hh.spgg": columns of `namesJoin`
    QString namesJoin = {};  // " LEFT JOIN sp_spb hh ON hh.spbh = t.spbh"
    QString order;           // over the totals row t: "t.sumsl DESC NULLS LAST, t.spbh"
    bool goods = false;      // the goods custom columns come with the names
    // The stock quantity `sumsl` (with the averages and the cost); without
    // it only the amounts are summed and no conversion row is read.
    bool quantities = true;
};

// A composed statement's text, and the values of the placeholders it adds
// itself, which come after those of the conditions. A statement that adds
// none is its text alone.
struct ComposedStatement {
    ComposedStatement(QString text, QVariantList ownValues = {}) : sql(std::move(text)), values(std::move(ownValues)) {}
    QString sql;
    QVariantList values;
};

// A statement of another shape than document lines or goods totals: given
// the search's conditions joined by AND (empty for none), the custom-column
// select tail and a row limit (0: none), the whole statement. Its values are
// those of the conditions, in order, then its own.
using ComposeStatement =
    std::function<ComposedStatement(const QString& conditions, const QString& customTail, int limit)>;
// A first page without criteria written for the backend that runs it, where
// the fastest walk of the page's key differs between them: given the
// backend, the custom-column select tail and the page's size, the whole
// statement with its values.
using ComposeFirstPage =
    std::function<ComposedStatement(db::Backend backend, const QString& customTail, int limit)>;

// Everything that tells one list or report screen of a document family from
// another: the tables it reads, the shape of its statement, its criteria in
// the order they apply, its columns by field name with their footers, its
// report and layout key and its rights. A later family's detail or summary
// report is one of these, not a copy of a form.
struct ReportKind {
    QString formName;          // "sp_cgjhmx_frm": grid layout key and report template key
    QString caption;           // "采购进货明细表"
    QString action;            // "cggl_cgjhmx"
    QString rightsStem;        // "04a3f4": + "k1z" ... "k6z"
    QString helpChapter;       // "采购管理\\采购进货\\"

    Shape shape = Shape::Lines;
    QString headerTable;       // "sp_cgjhb" (alias a)
    QString lineTable;         // "sp_cgjhjlb" (alias b)
    QString prefix;            // "CJ": kinds sharing the tables are told apart by it
    bool excludeVoid = false;  // day and month reports never count void documents
    // The header has a currency `bbmc` and a tax rate `hsl`: amounts are
    // counted in the base currency. Without them (a transfer, the stock
    // documents of one warehouse) as they stand; the price analysis needs them.
    bool currency = true;
    Period period = Period::Range;
    QString discountKey;       // "cgjhgl_zk": the entry setting that hides the zk column
    // Rows name goods: the goods panel follows the clicked row and export may
    // add pictures (right k5, grid columns k6). Without goods export is plain
    // and the grid columns take k5.
    bool goods = true;
    // The first showing of the search dialog ticks the document-date boxes
    // (a report); a list's search leaves them unticked.
    bool tickDates = true;
    // The first showing sets the date boxes to 1 January - 31 December of
    // the current year (the offset lists' searches) instead of the month.
    bool yearDates = false;
    // The criterion keys those ticked date boxes begin with.
    QString tickedDates = QStringLiteral("kdrq");
    // Columns hidden while the system runs with one currency (besides `bbmc`).
    QStringList oneCurrencyHidden = {};
    // A condition every row meets whatever the search ("b.sl > 0 AND a.sfsh =
    // 'Y' AND a.sfzf = 'N'"), program text only; empty for none.
    QString fixedCondition = {};
    // The values of the fixed condition's "?" placeholders, in order.
    QVariantList fixedValues = {};
    // The order of the Lines shape's rows, over the inner row's fields.
    QString lineOrder = QStringLiteral("a.djbh, a.id");

    // A report across kinds: the kinds whose documents it reads, all in the
    // header and line table of the kind; only their documents count, each
    // with its sign. Line rows carry the source's type in `djlx`, and a
    // Lines report signs `sl`, `je` and `ze`. Empty: the one kind `prefix`.
    std::vector<ReportSource> sources = {};
    // Lines and GroupTotals: the cost `sumcbje` = stock quantity × the line's
    // `cbj` and the profits `xsmlwqs`, `xsmlyqs` beside the amounts; the
    // Lines averages then divide by the stock quantity `sumsl`.
    bool cost = false;
    GroupTotals totals = {};
    // Joins the criteria need beside the shared ones (a partner's region):
    // program text over the aliases a and b.
    QString extraJoins = {};
    // The order of the GoodsTotals rows over the totals row t.
    QString goodsOrder = QStringLiteral("t.spbh");

    // Lines shape: header columns (a.x) and line columns (b.x) carried into
    // each row; lineZeroed are line quantities read with a missing value as 0.
    QStringList headerFields;
    QStringList lineFields;
    QStringList lineZeroed;

    std::vector<Criterion> criteria;
    std::vector<ReportColumn> columns;

    // The executed quantity of an execution report ("ddsl"): read as 0 when
    // missing, and the line's outstanding quantity `hssl` = `sl` − it, left
    // negative when more was executed than the line asked.
    QString executedField;
    // Header columns shown for sales performance (the salespersons and the
    // department) are hidden while sales performance is switched off.
    bool salesPerformance = false;
    // The month report's label of its month box ("出货月份").
    QString periodLabel;

    // Another statement shape (see ComposeStatement); empty for Lines and
    // GoodsTotals.
    ComposeStatement compose;
    // A report that opens with its first rows rather than empty: at most this
    // many, its statement without criteria. 0: opens empty.
    int openingLimit = 0;
    // That first page's own statement per backend; empty: `compose`'s.
    ComposeFirstPage firstPage;
    // A "全部&A" button lists every row, without criteria and without limit.
    bool showAllButton = false;
    // The opening statement runs when the screen is first shown rather than
    // when it is made (a page of a window that the operator may never turn to).
    bool openWhenShown = false;
    // The caption its stored print template and grid layout go by where it
    // differs from the caption (a page of a window); empty: the caption.
    QString layoutCaption = {};
    // The letter between the stem and the button number of a right code:
    // "04a3f4" + 'k' + "1z", or "04a7" + 'f' + "1z".
    QChar rightsLetter = u'k';
    // The captions of the buttons with rights of their own that a screen adds
    // to its tool bar (the ledger's 批量删除): their rights follow export, and
    // the 网格列 right moves up by as many.
    QStringList extraRights = {};

    // Rows drawn in blue; with `statusColours` off only these are coloured.
    std::vector<RowMark> blueRows = {};
    // Finished rows green, void red and audited blue, where the columns exist.
    bool statusColours = true;
    // 查看&V (right k1, also on a double click): the current row's document,
    // read-only. Empty: no such button.
    LookDocument look = {};
    // What a failed search says.
    QString searchFault = QStringLiteral("查询过程中出现错误!");
    // The export menu's items without and with pictures, by object name.
    // Every report names a file exported through the menu after the item
    // (the caption + "(无默认图)" or "(有默认图)") and a file exported at once
    // after its caption.
    QString exportPlainItem = QStringLiteral("N63");
    QString exportPicturesItem = QStringLiteral("N64");

    int columnsRight() const { return (goods ? 6 : 5) + int(extraRights.size()); }
    QString templateCaption() const { return layoutCaption.isEmpty() ? caption : layoutCaption; }
    QString right(int k) const { return rightsStem + rightsLetter + QString::number(k) + u'z'; }
    const ReportColumn* column(const QString& field) const {
        for (const auto& c : columns)
            if (c.field == field) return &c;
        return nullptr;
    }
};

}  // namespace ld::family::reports
