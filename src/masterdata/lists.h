#pragma once

// The management lists of the master data inside the main window, and the
// imports of staff and partners from a workbook.

#include <QDialog>
#include <QPointer>

#include "masterdata/partners_ops.h"
#include "shell/mdichild.h"

class QTableWidget;
class QLabel;

namespace ld::masterdata {

class ListPanel;

// One management list: the same panel its picker shows, plus export and close.
class MasterListForm : public shell::MdiChild {
    Q_OBJECT
public:
    // `panel` is one of DictPanel, TreePanel or PersonPanel; the form owns it.
    MasterListForm(const QString& formName, const QString& caption, QWidget* panel, QWidget* parent = nullptr);
    QWidget* panel() const { return m_panel; }
    void exportClicked();

private:
    QWidget* m_panel;
};

// Opens (or brings forward) the list of an action by its form name.
MasterListForm* openList(const QString& action);

// Reads the first sheet of a workbook, shows it, checks every row and imports
// them all in one transaction.
class ImportForm : public shell::MdiChild {
    Q_OBJECT
public:
    ImportForm(CodeKind kind, QWidget* parent = nullptr);
    // Shows rows as read from a sheet (the first row holds the titles).
    void setRows(const QList<QStringList>& rows);
    void openClicked();
    void checkClicked();
    void importClicked();

private:
    CodeKind m_kind;
    QList<QStringList> m_rows;
    QTableWidget* m_preview;
    QLabel* m_status;
};

}  // namespace ld::masterdata

class Tsp_rydr_frm : public ld::masterdata::ImportForm {
public:
    explicit Tsp_rydr_frm(QWidget* parent = nullptr);
};
class Tsp_wldwdr_frm : public ld::masterdata::ImportForm {
public:
    explicit Tsp_wldwdr_frm(QWidget* parent = nullptr);
};
extern QPointer<Tsp_rydr_frm> sp_rydr_frm;
extern QPointer<Tsp_wldwdr_frm> sp_wldwdr_frm;
