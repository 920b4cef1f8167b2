#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "shell/mdichild.h"

#include "family/documentkind.h"
#include "family/reports/gridreport.h"
#include "kit/report/reporttemplate.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "kit/ui/formfill.h"
#include "stock/sp_spgzadd.h"
#include "stock/structure_ops.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace ld::dataset {
class DataSet;
}
namespace ld::ui {
class Commands;
}
class Tsp_sp01_frm;
namespace ld::grid {
class DataGrid;
class GridRows;
class PickListDelegate;
}
namespace ld::report {
class ReportPreview;
}
namespace ld::family::reports {
class ReportSearchDialog;
}

namespace ld::stock {

// The browsing and upkeep of goods structures that the structure list and
// the structure picker share, each on its own statement: the quick search,
// the goods-category tree, the structures above and the current one's
// components below, the goods-information frame of the row last clicked, the
// search dialog, and the commands 全部, 添加, 修改, 删除, 查询 and 查看 with
// their rights, which the window places in its own order. A child of its
// window; UI thread only.
class StructureBrowser : public QObject {
    Q_OBJECT
public:
    StructureBrowser(QWidget* window, ui::Commands* commands);
    ~StructureBrowser() override;
    // The quick search row and the body (tree, grids, goods frame) for the
    // window's layout.
    QWidget* searchPanel() const { return m_search; }
    QHBoxLayout* searchRow() const { return m_searchRow; }
    QWidget* body() const { return m_body; }
    grid::DataGrid* headerGrid() const { return m_headers; }
    grid::DataGrid* lineGrid() const { return m_lines; }
    QTreeWidget* categoryTree() const { return m_tree; }
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    // The opening, step by step: the grids with the list's saved columns, the
    // 100 newest structures with the first current and its components, the
    // footers and the category tree. Each step fails with its own text.
    std::vector<ui::FillStep> openingSteps();
    QString currentCode() const;
    // Reruns the present statement (the newest, a search, a category),
    // standing on `gzbh` when it is listed, else on the first structure.
    void reload(const QString& gzbh = {});
    void loadComponents();
    void SpeedButton1Click();   // 全部
    void SpeedButton2Click();   // 添加
    void SpeedButton3Click();   // 修改
    void SpeedButton4Click();   // 删除
    void SpeedButton5Click();   // 查询: the search dialog
    void SpeedButton82Click();  // 查看
    void SpeedButton20Click();  // quick search
    void TreeView1DblClick();   // the structures of the current category

private:
    void openEntry(const QString& mode);
    // The present statement's structures, standing on `gzbh` or the first.
    void showHeaders(const QString& gzbh = {});
    void showQuery(const StructureQuery& q);
    void showGoodsOf(grid::DataGrid* g);
    QWidget* m_window;
    ui::Commands* m_commands;
    QWidget* m_search;
    QHBoxLayout* m_searchRow;
    QWidget* m_body;
    grid::DataGrid* m_headers;
    grid::DataGrid* m_lines;
    QTreeWidget* m_tree;
    Tsp_sp01_frm* m_goodsInfo;
    QLineEdit* m_code;
    QLineEdit* m_spbh;
    QLineEdit* m_spmc;
    StructureQuery m_query;  // what the header grid shows
    QPointer<family::reports::ReportSearchDialog> m_find;
};

}  // namespace ld::stock

// The goods structure list ("商品构造表"): the shared structure browsing,
// print, design, export, the grid columns and the numbering settings.
// UI thread only.
class Tsp_spgz_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_spgz_frm(QWidget* parent = nullptr);
    ~Tsp_spgz_frm() override;
    ld::stock::StructureBrowser* browser() const { return m_browser; }
    ld::grid::DataGrid* headerGrid() const { return m_browser->headerGrid(); }
    ld::grid::DataGrid* lineGrid() const { return m_browser->lineGrid(); }
    QTreeWidget* categoryTree() const { return m_browser->categoryTree(); }
    ld::report::ReportPreview* lastPreview() const { return m_preview; }
    QString currentCode() const { return m_browser->currentCode(); }
    void reload(const QString& gzbh = {}) { m_browser->reload(gzbh); }
    void SpeedButton1Click() { m_browser->SpeedButton1Click(); }
    void SpeedButton2Click() { m_browser->SpeedButton2Click(); }
    void SpeedButton3Click() { m_browser->SpeedButton3Click(); }
    void SpeedButton4Click() { m_browser->SpeedButton4Click(); }
    void SpeedButton5Click() { m_browser->SpeedButton5Click(); }
    void SpeedButton82Click() { m_browser->SpeedButton82Click(); }
    void SpeedButton20Click() { m_browser->SpeedButton20Click(); }
    void TreeView1DblClick() { m_browser->TreeView1DblClick(); }
    void SpeedButton12Click();  // 设置: the numbering of structure codes
    void N60Click();            // print the current structure
    void N61Click();            // design
    void N611Click();           // restore the initial template
    void N62Click();            // export the structures
    void N621Click();           // the same with pictures
    void N63Click();            // export the components
    void N64Click();            // the same with pictures
    void N7Click();             // grid columns of the structures
    void N9Click();             // grid columns of the components

private:
    ld::family::reports::GridReport gridReport() const;
    ld::report::ReportTemplate structureTemplate() const;
    ld::report::Variables structureVariables() const;
    void exportGrid(ld::grid::DataGrid* g, const char* item, bool pictures);
    void gridColumns(ld::grid::DataGrid* g, const QString& key);
    // Every guarded command of the list: each handler starts with its check.
    ld::ui::Commands* m_commands = nullptr;
    ld::stock::StructureBrowser* m_browser = nullptr;
    QPointer<ld::report::ReportPreview> m_preview;
    std::unique_ptr<ld::grid::GridRows> m_designRows;  // the open designer's sample rows
};

namespace ld::stock {
// The designed columns of the structure grids (list and picker): the
// structures above, their components below.
std::vector<family::FormColumn> structureHeaderColumns();
const std::vector<family::FormColumn>& structureComponentColumns();
// The quick search of the structure list and picker, added to `row` of
// `parent`: 构造编号%, 商品编号%, 商品名称% and 查询&Y; Enter in a box searches too.
struct StructureSearchBoxes {
    QLineEdit* code;
    QLineEdit* spbh;
    QLineEdit* spmc;
};
StructureSearchBoxes addStructureSearch(QWidget* parent, QHBoxLayout* row, const std::function<void()>& search);
// Registers kcgl_spgzb.
void registerStructureActions();
}  // namespace ld::stock
