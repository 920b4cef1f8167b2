#pragma once

#include <QPointer>

#include "shell/mdichild.h"
#include "stock/stock_views_ops.h"

class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class Tsp_sp01_frm;
namespace ld::ui {
class Commands;
}
namespace ld::grid {
class DataGrid;
}

// The stock information view: page 1 the stock of each goods item over all
// warehouses, coloured against its limits; page 2 one row per warehouse and
// goods item. Each page fetches its first 100 rows when first shown; "全部&A",
// the trees and the search dialogs list every matching row. Beside each grid
// the goods-information frame shows the clicked row's goods item. UI thread
// only.
class Tsp_spkc_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_spkc_frm(QWidget* parent = nullptr);
    ~Tsp_spkc_frm() override;
    ld::grid::DataGrid* page(int index) const { return m_pages[index].grid; }
    Tsp_sp01_frm* goodsInfo(int index) const { return m_pages[index].info; }
    // Lists a page's rows through the stock statements; false after a message.
    bool listPage(int index, const ld::stock::StockFilter& filter, const QString& faultMessage = {});
    void SpeedButton1Click();   // page 1 全部
    void SpeedButton11Click();  // page 2 全部
    void SpeedButton2Click();   // page 1 search
    void SpeedButton12Click();  // page 2 search
    void TreeView1DblClick();
    void TreeView2DblClick();   // also the warehouse tree's double click

private:
    struct Page {
        ld::grid::DataGrid* grid = nullptr;
        Tsp_sp01_frm* info = nullptr;  // in Panel99 (page 1) or Panel2 (page 2)
        QComboBox* quantity = nullptr;
        QTreeWidget* categories = nullptr;
        QToolButton* all = nullptr;
        QToolButton* find = nullptr;
        QToolButton* print = nullptr;
        QToolButton* exporter = nullptr;
        QToolButton* columns = nullptr;
        QMenu* printMenu = nullptr;
        QMenu* exportMenu = nullptr;
        QString key, caption, title;
        bool opened = false;
    };
    void buildPage(int index);
    void setupPage(int index);
    void applyQuantityFilter(int index);
    void exportPage(int index, const QString& baseName, bool withPictures);

    QTabWidget* PageControl1;
    QTreeWidget* TreeView3 = nullptr;  // warehouses of page 2
    Page m_pages[2];
    // Every guarded command of both pages: each handler starts with its check.
    ld::ui::Commands* m_commands = nullptr;
};

extern QPointer<Tsp_spkc_frm> sp_spkc_frm;

namespace ld::stock {
// Registers kcgl_spkc.
void registerActions();
}  // namespace ld::stock
