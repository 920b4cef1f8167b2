#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

#include "family/documentkind.h"
#include "kit/dataset/dataset.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/layout.h"
#include "kit/ui/formfill.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QToolBar;
class QWidget;
class QMenu;
class QToolButton;
class QVBoxLayout;
class Tsp_sp01_frm;

namespace ld::grid {
class DataGrid;
}

// Small pieces the document forms share: tool buttons, designed columns and
// the number formats of the system settings.
namespace ld::family::forms {

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text);
// Shows or hides a button; one on a tool bar through the bar's action for it,
// since the bar's layout shows its widgets again as their actions say.
void setToolVisible(QWidget* button, bool shown);
// The menu `name` a tool button drops down at a click (print, export, grid columns).
QMenu* dropDownMenu(QWidget* owner, QToolButton* button, const char* name);
// An item `name` of such a menu.
QAction* menuItem(QMenu* menu, const char* name, const QString& text);
// A button named `name` in a row of buttons.
QToolButton* panelButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& text);
// The panel "Panel23" an entry form shows in look mode instead of its tool
// bar: 上一笔&F, 下一笔&N and 退出&Q (SpeedButton57 to 59), hidden until the
// form shows it. It stays usable when look mode makes the form read-only.
QWidget* lookPanel(QWidget* form, const std::function<void()>& previous, const std::function<void()>& next,
                   const std::function<void()>& exit);
// The body of an entry form below its bars: a column on the left that the
// form fills with its header and lines, then (goodsFrame) the
// goods-information frame "Panel99" on the right, which look mode leaves
// usable (it only shows). The frame comes last, so Tab reaches it last.
struct EntryBody {
    QWidget* widget;
    QVBoxLayout* left;
};
EntryBody entryBody(QWidget* form);
Tsp_sp01_frm* goodsFrame(const EntryBody& body);
// The look panel's buttons by the current row of the rows it walks: 上一笔
// off on the first row, 下一笔 on the last, 退出 always on.
void followLookRows(QWidget* panel, const grid::DataGrid* rows);
// 帮助&K (`SpeedButton_help`) of a form: opens the topic `topic` (empty: the
// form's caption) in the help chapter `chapters` ("库存管理", "商品盘点").
// Placed on a tool bar, or in a row of buttons when `bar` is null.
QToolButton* helpButton(QWidget* form, QToolBar* bar, QBoxLayout* row, const QStringList& chapters,
                        const QString& topic = {});
// The display format of a column's kind, from the system settings.
QString formatOf(ColumnFormat f);
// Whether the column holds numbers.
bool isNumber(ColumnFormat f);
// The columns' declared types for a grid's statement: numbers with their
// display formats, dates and date-times.
dataset::DeclaredFields declaredFields(const std::vector<FormColumn>& columns);
// Titles, widths, number formats and design order of the listed columns;
// every other column of the grid is hidden.
void designColumns(grid::DataGrid* g, const std::vector<FormColumn>& columns);
// The listed fields the grid has, comma-separated.
QString presentFields(grid::DataGrid* g, const QStringList& fields);
// Paints a box's caption red when the save requires the box, blue when not.
void markRequired(QWidget* caption, bool required);
// A shown grid column as the default template prints it.
report::ReportColumn reportColumn(const std::vector<FormColumn>& columns, const QString& field, grid::DataGrid* g);
// What a document print starts from when no template is stored: the caption,
// the listed header fields in the header columns' order with their titles
// and number formats, and the lines grid's shown columns.
report::DefaultTemplateSpec documentReportSpec(const QString& caption, const std::vector<FormColumn>& headerColumns,
                                               const QStringList& headerFields,
                                               const std::vector<FormColumn>& lineColumns, grid::DataGrid* lines);
// One line set as a document prints it: the list's grid of its lines, its
// caption, its designed columns (titles and number formats) and the fields
// its totals row sums (its rules' quantity sums, then its amount sums).
struct PrintedLineSet {
    grid::DataGrid* grid = nullptr;
    QString caption = {};
    std::vector<FormColumn> columns = {};
    QStringList totals = {};
};

// The lines a document prints: its line sets in their order. A kind of one
// set prints its grid's rows as they are (hidden fields after the shown
// ones: a designed template may name them); a kind of several prints every
// set's rows one after the other, each row naming its set's caption in
// `lineSetField()`, each set under its caption and with its own totals row.
// The sets' totals go to the objects "YMemo60", "YMemo61", ... numbered on
// through the sets in order, so a set of one quantity and one amount total
// takes two numbers (the second set's are "YMemo62" and "YMemo63").
// The grids must outlive it.
class DocumentLines {
public:
    explicit DocumentLines(std::vector<PrintedLineSet> sets);
    ~DocumentLines();
    const report::RowSource& rows() const;
    // Adds what the later sets show to the template description's columns and names the sets
    // with their totals' objects.
    void describe(report::DefaultTemplateSpec& spec) const;
    // Each set's totals, as its grid's "合计" footer shows them, under the
    // names of their objects; nothing for a kind of one set.
    void addTotals(QHash<QString, QString>& memos) const;
    // The objects of each set's totals: (field, object name) in the set's order.
    const std::vector<std::vector<std::pair<QString, QString>>>& totals() const { return m_totals; }
    static QString lineSetField();

private:
    std::vector<PrintedLineSet> m_printed;
    std::vector<std::vector<std::pair<QString, QString>>> m_totals;
    std::vector<std::unique_ptr<report::RowSource>> m_sets;
    std::unique_ptr<report::StackedRows> m_stacked;
};

// A document header's values by field name for a print's expressions: dates
// without their time of day where the column shows dates.
report::Variables headerVariables(const std::vector<FormColumn>& columns, const QVariantMap& header);

// Runs the picker of a combo box whose items are one column of a table, then,
// picked or not, reads the items again (the picker may have added entries).
// A pick (a non-null text) becomes the box's text; otherwise the text stays.
void pickIntoList(QComboBox* box, const QString& table, const QString& column, const std::function<QString()>& pick);

// Whether a list box's text is one of its items (an empty text is). With
// `ignoreCase` the text matches without letter case and is then spelt as the
// list spells it, so the stored name is the list's.
bool textInList(QComboBox* box, bool ignoreCase);

// The texts of an entry form's opening steps that are not a list's or the
// document's: loading the lines grid's saved columns (the form stays usable),
// its number formats, its title sorting and its footers, and any other fault
// of the opening.
inline const QString kColumnsNotLoaded = QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!");
inline const QString kGoodsColumnsNotLoaded = QStringLiteral("加载商品列时出现错误,可能是数据库连接中断引起的!");
inline const QString kFormatsNotSet = QStringLiteral("设置小数点位数时出现错误,可能是数据库连接中断引起的!");
inline const QString kSortingNotSet = QStringLiteral("设置排序时出现错误,可能是数据库连接中断引起的!");
inline const QString kFootersNotSet = QStringLiteral("设置合计时出现错误,可能是数据库连接中断引起的!");
inline const QString kOpeningFailed = QStringLiteral("打开时出现错误,可能是数据库连接中断引起的!");

// A lines grid of an entry form as its showing sets it up: the designed
// columns whose number formats it takes, and the fields its footers sum in
// the quantity and in the amount format (comma-separated) under the line count.
struct LinesGridSetup {
    grid::DataGrid* grid;
    std::vector<FormColumn> columns;
    QString quantitySums;
    QString amountSums;
};
// The three steps of that set-up, each failing with its own text when its
// grid routine refuses (a field the grid lacks): the number formats, the
// title sorting of the lines in memory, and the footers.
ui::FillStep numberFormatsStep(std::vector<LinesGridSetup> grids);
ui::FillStep sortingStep(std::vector<LinesGridSetup> grids);
ui::FillStep footersStep(std::vector<LinesGridSetup> grids);

// A list that prints its current document above its lines, and prints a
// given document for the entry form that asks (打印 of an entry form, which
// prints its own document whatever the list shows). printNumber is that one
// step for every list: the list stands on the document, listing it alone
// unless it stands on it already ("无此单据,可能已被删除,请重新打开试试!" when
// it is gone), and the preview is a window of `parent`, so a modal entry form
// leaves it usable and it comes up in front of that form.
class DocumentPrinting {
public:
    void printNumber(const QString& djbh, QWidget* parent);

protected:
    ~DocumentPrinting() = default;
    // The operator's right to print from this list.
    virtual bool mayPrint() const = 0;
    // The number of the document the list stands on, empty for none.
    virtual QString printedNumber() const = 0;
    // Lists the document alone and stands on it; false when it is gone.
    virtual bool listAlone(const QString& djbh) = 0;
    // Prints the current document `djbh`, the preview a window of `parent`.
    virtual void printCurrent(const QString& djbh, QWidget* parent) = 0;
};

// A cell drawn with a small "…" button at its right edge; a click on the
// button calls `pressed` with the cell instead of starting an edit.
class CellButtonDelegate : public QStyledItemDelegate {
public:
    CellButtonDelegate(QObject* parent, std::function<void(const QModelIndex&)> pressed)
        : QStyledItemDelegate(parent), m_pressed(std::move(pressed)) {}
    static QRect buttonRect(const QRect& cell);
    // The width of a cell of `view` showing `text` whole beside the button.
    static int widthFor(const QWidget* view, const QString& text);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<void(const QModelIndex&)> m_pressed;
};

}  // namespace ld::family::forms
