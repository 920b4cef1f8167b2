#pragma once

#include <functional>

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "kit/dataset/dataset.h"
#include "kit/grid/layout.h"

namespace ld::db {
class Connection;
}
namespace ld::dataset {
class DataSetModel;
}

namespace ld::grid {

class FooterBar;

// The trigger a view's edit() acts on for a click on the selected current
// cell: the editor opens at once rather than after the double-click
// interval, so keys typed right after the click go into it instead of being
// dropped by a view still waiting to open it. Other triggers stay as they are.
QAbstractItemView::EditTrigger editAtOnce(const QAbstractItemView* view, QAbstractItemView::EditTrigger trigger);

enum class FooterKind { None, Text, Count, Sum };

// One footer cell of a column: static text, the record count or the
// column's sum in a display format.
struct Footer {
    FooterKind kind = FooterKind::None;
    QString text;    // FooterKind::Text
    QString format;  // FooterKind::Sum
    bool bold = false;
    QColor colour = Qt::blue;
};

// Colours a whole row when its field holds the value (audited "Y" blue, void
// "Y" red, stopped goods red); the first matching rule wins.
struct RowColourRule {
    QString field;
    QString value;
    QColor colour;
    // When set, decides instead of equality with `value` (a number not above 0...).
    std::function<bool(const QVariant&)> matches = {};
};

// The colours of a grid's fixed cells (the titles and the row indicators):
// by default the lists' and reports' blue titles on sky blue.
struct TitleColours {
    QColor text = Qt::blue;
    QColor fixed = QColor(166, 202, 240);
};

// The data grid of every list, report and entry form: a table view over
// either an in-memory dataset the caller owns or the rows of a query it
// fetches itself. Columns are addressed by field name; order, widths and
// hidden columns survive reloading and re-sorting. Footers (one or two
// rows) show text, the record count or sums; titles split by "|" show on two
// lines; frozen columns stay put while the rest scrolls; title clicks sort
// (locally, or by asking the server again for a query). UI thread only.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Sources. The dataset stays the caller's; a query's rows belong to the grid.
    void setDataSet(dataset::DataSet* data);
    // Runs the statement with its bound values and shows its rows read-only.
    // Throws db::DbError when the statement fails.
    void setQuery(db::Connection& conn, const QString& sql, const QVariantList& values = {});
    // The types the statements of setQuery declare for their columns; they
    // hold for every later setQuery and requery.
    void setDeclaredFields(dataset::DeclaredFields declared) { m_declared = std::move(declared); }
    // Runs the query again (keeping the sort order).
    void requery();
    bool isQueryResult() const { return m_conn != nullptr; }
    dataset::DataSet* dataSet() const { return m_data; }
    dataset::DataSetModel* dataModel() const { return m_model.get(); }
    int rowCount() const;

    // Columns by field name. fields() lists every column in display order.
    int columnOf(const QString& field) const;
    QString fieldOf(int logicalColumn) const;
    QStringList fields() const;
    QStringList visibleFields() const;
    int visibleColumnCount() const;
    void setColumnTitle(const QString& field, const QString& title);
    QString columnTitle(const QString& field) const;
    void setFieldWidth(const QString& field, int width);
    int fieldWidth(const QString& field) const;
    void setFieldShown(const QString& field, bool shown);
    bool isFieldShown(const QString& field) const;
    // Moves the column to a display position (0 = first).
    void moveField(const QString& field, int visualIndex);
    // The whole column state, in display order, and applying one back.
    std::vector<ColumnLayout> columnLayout() const;
    void applyColumnLayout(const std::vector<ColumnLayout>& layout, bool ignoreVisibility);

    // Frozen columns: the first n shown columns stay when scrolling sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozen; }

    // Footers: the number of footer rows (0 to 2) and per column and row a cell.
    void setFooterRowCount(int rows);
    int footerRowCount() const { return m_footerRows; }
    void setFooter(const QString& field, int row, const Footer& footer);
    void clearFooters();
    // What the footer cell shows, and its number (count or sum) for code that
    // reads a total back.
    QString footerText(const QString& field, int row) const;
    double footerValue(const QString& field, int row) const;

    // Sorting by title click: with `allExcept` every field but the listed ones
    // sorts (an empty list: all); otherwise only the listed ones.
    void setSortableFields(const QStringList& fields, bool allExcept);
    bool isSortable(const QString& field) const;
    // Sorts by a field; `add` keeps the earlier sort fields (Ctrl+click).
    void sortByField(const QString& field, bool descending, bool add = false);
    // "f1, f2 DESC" in marking order.
    QString sortText() const;

    // Paints the titles and the row indicators, the frozen columns' titles too.
    void setTitleColours(const TitleColours& colours = {});
    const std::optional<TitleColours>& titleColours() const { return m_titleColours; }

    void addRowColourRule(const RowColourRule& rule) { m_colourRules.push_back(rule); }
    void clearRowColourRules() { m_colourRules.clear(); }
    QColor rowColour(int row) const;  // invalid when no rule matches

    // Read-only grids never edit. An editable grid edits only the cells of
    // the listed fields (all when the list is empty), switched on as the
    // operator moves onto such a cell.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setEditableFields(const QStringList& fields);
    bool canEditCurrentCell() const;
    using QTableView::edit;  // edit(index): opens the cell's editor where the cell shows
    // Writes what the current cell's open editor holds and closes it, as leaving the cell does.
    void closeCellEditor();

    // The selected cells of shown columns as tab-separated lines; copySelection
    // puts them on the clipboard (also Ctrl+C).
    QString selectedText() const;
    void copySelection();

signals:
    void sortChanged(const QString& sortText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The frozen columns' view shares this grid's delegates, so each view hears
    // the other's editors commit and close; each acts on its own editors only.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void attach(dataset::DataSet* data);
    void headerClicked(int logical);
    void applySort();
    void rememberLayout();
    void restoreLayout();
    void syncFrozen();
    void updateFooterGeometry();
    void updateEditTriggers();
    int footerHeight() const;
    int footerColumn(const QString& field) const;

    dataset::DataSet* m_data = nullptr;
    std::unique_ptr<dataset::DataSet> m_own;  // the rows of a query
    std::unique_ptr<dataset::DataSetModel> m_model;
    db::Connection* m_conn = nullptr;
    QString m_sql;
    QVariantList m_values;
    dataset::DeclaredFields m_declared;

    QHash<QString, QString> m_titles;  // lower-case field -> title
    std::vector<ColumnLayout> m_remembered;
    QHash<QString, int> m_hiddenWidths;  // lower-case field -> width while hidden
    bool m_restoring = false;

    int m_frozen = 0;
    QTableView* m_frozenView = nullptr;
    FooterBar* m_footer = nullptr;
    int m_footerRows = 0;
    QHash<QString, std::vector<Footer>> m_footers;  // lower-case field -> per row

    QStringList m_sortList;
    bool m_sortAllExcept = true;
    bool m_sortingOn = false;
    std::vector<dataset::SortKey> m_sortKeys;

    std::vector<RowColourRule> m_colourRules;
    std::optional<TitleColours> m_titleColours;
    bool m_readOnly = true;
    QStringList m_editable;

    friend class FooterBar;
};

}  // namespace ld::grid
