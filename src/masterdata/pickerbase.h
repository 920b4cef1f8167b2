#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "masterdata/rowsmodel.h"
#include "masterdata/rowsource.h"

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace ld::masterdata {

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

protected:
    // Copies the current row into the picker's record; false when there is no row.
    virtual bool takePick() = 0;
    // Adds "选中&S" and "退出&Q" to a button row.
    void addPickButtons(QBoxLayout* row);
    void showEvent(QShowEvent* e) override;

public:
    void done(int r) override;

private:
    int* m_counter;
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

// A button row, a grid over a RowSource and a "记录数" footer: the body that
// pickers and management lists share.
class ListPanel : public QWidget {
    Q_OBJECT
public:
    explicit ListPanel(QWidget* parent = nullptr);
    RowSource* rows() const { return m_rows; }
    QTableView* grid() const { return m_grid; }
    RowsModel* model() const { return m_model; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QPushButton* addButton(const QString& objectName, const QString& text);
    void setColumns(std::vector<GridColumn> columns, const QString& stoppedField = {});
    // Enter in the grid activates the current row, as a double click does.
    void setEnterActivates(bool on) { m_enterActivates = on; }
    // Hides each guarded button unless the operator holds its right.
    static void guardButton(QPushButton* button, const QString& right);

Q_SIGNALS:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncSelection();

    RowSource* m_rows;
    RowsModel* m_model = nullptr;
    QTableView* m_grid;
    QLabel* m_footer;
    QHBoxLayout* m_buttons;
    bool m_enterActivates = false;
};

}  // namespace ld::masterdata
