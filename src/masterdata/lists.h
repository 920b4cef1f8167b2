#pragma once

// The management lists of the master data inside the main window, and the
// imports of staff and partners from a workbook.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "masterdata/partners_ops.h"
#include "kit/ui/commands.h"
#include "shell/mdichild.h"

class QTableView;
class QLabel;

namespace ld::grid {
class SaveDialog;
}
namespace ld::report {
class ReportPreview;
}

namespace ld::masterdata {

class ListPanel;
class ImportPreviewModel;

// One management list: the same panel its picker shows, plus, for the
// grid lists, the grid-column dialog, print, report design and restore,
// export, and for staff and partners their numbering settings. The grid's
// layout and the report template are kept under the form's name.
class MasterListForm : public shell::MdiChild {
    Q_OBJECT
public:
    // `panel` is one of DictPanel, TreePanel or PersonPanel; the form owns it.
    MasterListForm(const QString& formName, const QString& caption, QWidget* panel,
                   QWidget* parent = nullptr);
    ~MasterListForm() override;
    QWidget* panel() const { return m_panel; }
    // Tests answer the export's file dialog; the form's own asks the operator.
    void setSaveDialog(grid::SaveDialog* dialog) { m_saveDialog = dialog; }

    void columnsClicked();                  // 网格列
    report::ReportPreview* printClicked();  // 打印&P: the preview shown, or nullptr
    void designClicked();                   // 设计报表
    void restoreClicked();                  // 恢复初始报表
    void exportClicked();                   // 导出&O
    void numberingClicked();                // 编号设置

private:
    QWidget* m_panel;
    ui::Commands* m_commands = nullptr;  // the guarded 编号设置
    ListPanel* m_list = nullptr;
    std::unique_ptr<grid::SaveDialog> m_ownDialog;
    grid::SaveDialog* m_saveDialog = nullptr;
};

// Opens (or brings forward) the list of an action by its form name.
MasterListForm* openList(const QString& action);

// Reads the first sheet of a workbook, shows it, checks every row and imports
// them all in one transaction.
class ImportForm : public shell::MdiChild {
    Q_OBJECT
public:
    ImportForm(CodeKind kind, QWidget* parent = nullptr);
    // Shows a sheet as read (the first row holds the titles); the preview's
    // model holds it, once, for the check and the import.
    void setSheet(office::Sheet sheet);
    const office::Sheet& sheet() const;
    void openClicked();
    // Reads the first sheet of the workbook at `path` into the preview.
    void openFile(const QString& path);
    void checkClicked();
    void importClicked();

private:
    CodeKind m_kind;
    ImportPreviewModel* m_model;
    QTableView* m_preview;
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
