#pragma once

#include <functional>

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "family/reports/report_query.h"
#include "shell/mdichild.h"
#include "shell/session.h"

class QAction;
class QToolBar;
class QToolButton;
class QMenu;
class QWidget;
class QHBoxLayout;
class QLineEdit;
class QComboBox;
class QDateEdit;
class QCheckBox;
class QRadioButton;
class QModelIndex;
class Tsp_sp01_frm;

namespace ld::grid {
class DataGrid;
}
namespace ld::ui {
class Commands;
}

namespace ld::family::reports {

class ReportForm;
class CustomCriteriaPanel;

// The search dialog of a report: one box per criterion of the descriptor, in
// the descriptor's order; "确定&Y" rebuilds and reruns the report's statement
// and stays open. Partner, staff and tree (category, department, region,
// industry) boxes have "▼" pickers; unit, currency, settlement and warehouse
// lists come from their tables. Dates are ticked boxes set to the current
// month (or year) at the first showing; a day report asks one day, a month report one
// month. A dialog with goods criteria has the goods "▼" and the custom-column
// criteria panel, shown when a custom column exists.
class ReportSearchDialog : public QDialog {
    Q_OBJECT
public:
    // What "确定&Y" does with the criteria: false after it has shown why it failed.
    using SearchRunner = std::function<bool(const ReportSearch&)>;
    ReportSearchDialog(ReportForm* report, const ReportKind& kind);
    // A search for another window than a report (a management list).
    ReportSearchDialog(QWidget* parent, const ReportKind& kind, SearchRunner run);
    // The criteria as typed; false when a custom-column value was refused
    // (the criteria frame has said why).
    bool search(ReportSearch& out) const;
    CustomCriteriaPanel* customPanel() const { return m_custom; }
    // The edit or combo box of criterion `key`; null when the dialog has none.
    QWidget* criterionBox(const QString& key) const;
    void SpeedButton1Click();
    void SpeedButton6Click();  // goods picker
    void SpeedButton3Click();  // partner picker
    void SpeedButton4Click();  // staff picker
    // The staff picker writing the picked code into the box of criterion `key`.
    void pickStaff(const QString& key);
    void SpeedButton7Click();  // department picker
    void SpeedButton8Click();  // goods-category picker
    // The "▼" of a criterion picked from a tree (goods category, department,
    // region, industry): the box shows the node's name, the search its code.
    void pickTree(const QString& key);
    void SpeedButton81Click(); // 多仓库: the warehouse multi-choice picker
    // The multi-choice picker writing its list into a warehouse box.
    void pickWarehouses(QComboBox* box);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    QWidget* dateBox(const Criterion& c, const QString& name);
    QWidget* finishedBox(const Criterion& c);
    void fillLists();

    SearchRunner m_run;
    const ReportKind& m_kind;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QComboBox*> m_combos;
    QHash<QString, QDateEdit*> m_dates;
    QHash<QString, QCheckBox*> m_ticks;
    QDateEdit* m_period = nullptr;  // the day or month of a period report
    CustomCriteriaPanel* m_custom = nullptr;
    QHash<QString, QString> m_treeCodes;  // the picked code of each tree criterion
    QRadioButton* m_finished[3] = {};
    QString m_stateKey;
    bool m_firstShow = true;
};

// A list or report window of a document family, built from its descriptor:
// tool bar, grid with two-row titles, footers, rights, print, design,
// restore, export and the grid-column dialog, and on its right the
// goods-information panel showing the clicked row's goods item. It opens
// empty; its search dialog runs the statements of the report layer. UI
// thread only.
class ReportForm : public shell::MdiChild {
    Q_OBJECT
public:
    explicit ReportForm(const ReportKind& kind, QWidget* parent = nullptr);
    const ReportKind& kind() const { return m_kind; }
    grid::DataGrid* grid() const { return m_grid; }
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    // Runs a search; answers false after showing the refusal or the failure.
    bool runSearch(const ReportSearch& search);
    // Puts a panel left of the grid (a page's category tree).
    void addLeftPanel(QWidget* panel);
    // A command of the screen's own, its button before 网格列: shown to an
    // operator holding the screen's right number `right` and run only for one.
    QAction* addCommand(const char* name, const QString& text, int right, std::function<void()> handler);
    ui::Commands* commands() const { return m_commands; }

    void SpeedButton11Click(); // 全部&A: every row, no criteria
    void SpeedButton1Click();  // 查询&F
    void SpeedButton82Click(); // 查看&V: the current row's document, read-only
    void DBGridEh1DblClick();
    void N60Click();           // print
    void N61Click();           // design
    void N611Click();          // restore
    void SpeedButton78Click(); // export: at once, or by the menu when goods have pictures
    void N301Click();          // export without pictures
    void N302Click();          // export with each goods item's first picture
    void SpeedButton_wglClick();
    void DBGridEh1CellClick(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // False when the grid's stored layout did not load (its message shown).
    bool setupGrid();
    void openRows();
    // The window this screen belongs to: itself, or the window whose page it is.
    QWidget* hostWindow();
    void refreshDocumentFooters();
    void applyDiscountSetting();
    void hideOneCurrencyColumns();
    QStringList customCodes() const;

    const ReportKind& m_kind;
    grid::DataGrid* m_grid = nullptr;
    QHBoxLayout* m_body = nullptr;
    bool m_opened = false;
    Tsp_sp01_frm* m_goodsInfo = nullptr;
    ui::Commands* m_commands = nullptr;
    QToolBar* m_bar = nullptr;
    QAction* m_columnsAction = nullptr;
    QToolButton* m_export = nullptr;
    QMenu* m_printMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    QAction* m_n301 = nullptr;
    QAction* m_n302 = nullptr;
    QPointer<ReportSearchDialog> m_dialog;
};

// Opens a report window from its menu action: created on first use, then
// only shown again. Its global empties itself when the window closes.
template <class Form>
void openReport(QPointer<Form>& global) {
    shell::openSingle(global);
}

}  // namespace ld::family::reports

// A report window that is the generic one configured by its descriptor.
// `Global` is its one instance.
#define LD_REPORT_FORM(Name, Global)                             \
    class Name : public ld::family::reports::ReportForm {        \
    public:                                                      \
        explicit Name(QWidget* parent = nullptr);                \
    };                                                           \
    extern QPointer<Name> Global;

// Defines a window declared by LD_REPORT_FORM: its one instance, empty until
// first opened, and its constructor over the descriptor `kind`.
#define LD_REPORT_FORM_OF(Name, Global, kind) \
    QPointer<Name> Global;                    \
    Name::Name(QWidget* parent) : ld::family::reports::ReportForm(kind, parent) {}
