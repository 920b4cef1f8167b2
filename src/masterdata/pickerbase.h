#pragma once

// The building blocks of every master-data screen: button rows, the one-box
// search dialog, the pick-counter protocol of the pickers and the list panel
// (buttons over a data grid) that pickers and management lists share.

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/ui/commands.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/rowsource.h"

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace ld::grid {
class DataGrid;
}

namespace ld::masterdata {

// A grid column addressed by field name.
struct GridColumn {
    QString field;
    QString title;
    int width = 100;
};

// Shows exactly the listed fields of a grid, with their titles and widths, in
// the listed order; every other field is hidden.
void showColumns(grid::DataGrid* grid, const std::vector<GridColumn>& columns);

// Enter (either Return or the keypad's Enter) in a picker's list runs `pick`
// while `enabled` says so (always when not given), and is consumed, so no
// dialog button sees it. Every picker's list takes its keys from here.
void pickOnEnter(QWidget* list, std::function<void()> pick, std::function<bool()> enabled = {});

// A push button with its objectName, added to a row; Enter in a dialog never
// presses it by default.
QPushButton* addButton(QWidget* parent, QBoxLayout* row, const QString& objectName, const QString& text);
// Lets the push buttons of `row` shrink to their captions when the row is
// short of room, instead of the style's wider least width: a picker's one
// bar of many buttons then fits the picker's own width.
void letButtonsShrink(QBoxLayout* row);
// Makes `button` the trigger of a command guarded by `right` (named as the
// button): shown only to an operator holding the right, run only for one.
// `handler` checks itself when `where` says so (the panel's public handler),
// else the command's action checks before running it.
void guardButton(ui::Commands* commands, QPushButton* button, const QString& right, std::function<void()> handler,
                 ui::Commands::Check where);

// "全部&A", "添加&N", "修改&E", "删除&D" and, when asked, "查询&F" and
// "查看&V", then a stretch; the caller guards add, modify and delete.
struct MaintenanceButtons {
    QPushButton* all = nullptr;
    QPushButton* add = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* find = nullptr;
    QPushButton* look = nullptr;
};
MaintenanceButtons addMaintenanceButtons(QWidget* parent, QBoxLayout* row, bool withFindAndLook);

// The delete every panel runs: "没有要删除的数据!" without a current row;
// otherwise it asks, deletes, and shows the refusal or refreshes the list.
void confirmAndDelete(QWidget* parent, bool hasRow, const std::function<Outcome()>& remove,
                      const std::function<void()>& refresh);

// Appends the "确定&Y" / "退出&Q" row to a dialog's layout; "退出&Q" rejects.
// Returns the OK button for the caller to connect.
QPushButton* addOkQuitRow(QDialog* dialog, QBoxLayout* layout);

// A search dialog with one text box: OK runs the search built from the text
// and replaces the rows of its target; it stays open for further searches
// until "退出&Q" or Esc.
class LineFindForm : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<Statement(const db::SqlDialect&, const QString& text)>;
    LineFindForm(const QString& caption, const QString& label, Search search, QWidget* parent = nullptr);
    void setTarget(RowSource* rows) { m_target = rows; }
    void okClicked();

protected:
    RowSource* m_target = nullptr;

private:
    Search m_search;
    QLineEdit* m_text;
};

// The pick-counter protocol every picker follows. Showing sets the record's
// counter to 0; a pick fills the record, adds 1 and closes; every close adds
// 1. So the caller takes the pick only when the counter reads 2. Closing only
// hides the picker: its caller frees it when the caller itself closes.
class PickerBase : public QDialog {
    Q_OBJECT
public:
    explicit PickerBase(int* counter, QWidget* parent = nullptr);
    int counter() const { return *m_counter; }
    // "选中&S": copies the current row into the record, or says there is none.
    void pick();
    void done(int r) override;

protected:
    // Copies the current row into the picker's record; false when there is no row.
    virtual bool takePick() = 0;
    // Lists the rows afresh each time the picker shows.
    virtual void refresh() {}
    // Lays out the picker: its body (a panel) above "选中&S" and "退出&Q".
    void setBody(QWidget* body, const QString& caption, int width, int height);
    // "帮助&K" before "退出&Q", needing no right: the help topic `menuPath`
    // and the picker's caption.
    QPushButton* addHelp(const QStringList& menuPath);
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* quitButton() const { return m_quit; }
    QBoxLayout* bottomRow() const { return m_bottom; }
    void showEvent(QShowEvent* e) override;

private:
    int* m_counter;
    QPushButton* m_pick = nullptr;
    QPushButton* m_quit = nullptr;
    QBoxLayout* m_bottom = nullptr;
};

// Opens a picker through its global (created on first use, kept hidden after
// closing) and tells whether the operator picked a row.
template <class T>
bool runPicker(QPointer<T>& global) {
    if (!global) global = new T();
    global->exec();
    return global->counter() == 2;
}
// Frees a picker its caller created; the global is empty again afterwards.
template <class T>
void freePicker(QPointer<T>& global) {
    delete global.data();
}

// A button row over a data grid of a RowSource: the body pickers and
// management lists share. The grid shows the chosen columns by field name,
// draws stopped rows red, counts the rows in its footer and sorts by a title
// click; a list gives it a layout key, so the operator's saved column layout
// applies whenever the rows come with new fields.
class ListPanel : public QWidget {
    Q_OBJECT
public:
    explicit ListPanel(QWidget* parent = nullptr);
    ~ListPanel() override;
    RowSource* rows() const { return m_rows; }
    grid::DataGrid* grid() const { return m_grid; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QPushButton* addButton(const QString& objectName, const QString& text);
    // The shown columns in their order; rows whose `stoppedField` holds "Y" are red.
    void setColumns(std::vector<GridColumn> columns, const QString& stoppedField = {});
    const std::vector<GridColumn>& columns() const { return m_columns; }
    // The key the grid's saved layout is kept under (the list's form name).
    void setLayoutKey(const QString& key);
    const QString& layoutKey() const { return m_layoutKey; }
    // Enter in the grid activates the current row, as a double click does.
    void setEnterActivates(bool on) { m_enterActivates = on; }
    // Puts a narrow guide (a tree) left of the grid; answers the column the
    // grid now stands in, so more can go below it.
    QSplitter* placeBesideGrid(QWidget* side);

Q_SIGNALS:
    void activated();

private:
    void applyColumns();
    void keepSortOrder();
    void syncSelection();

    RowSource* m_rows;
    grid::DataGrid* m_grid;
    QHBoxLayout* m_buttons;
    std::vector<GridColumn> m_columns;
    QString m_layoutKey;
    QStringList m_appliedFields;
    bool m_enterActivates = false;
};

}  // namespace ld::masterdata

// The constructor of a named form: its base built from the arguments, and
// its objectName the class name without the leading "T".
#define LD_NAMED_FORM(Name, Base, ...)                        \
    Name::Name(QWidget* parent) : Base(__VA_ARGS__, parent) { \
        setObjectName(QStringLiteral(#Name).mid(1));          \
    }
