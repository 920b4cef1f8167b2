#pragma once

#include <QPointer>

#include "goods/goods_ops.h"
#include "shell/mdichild.h"

class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace ld::grid {
class DataGrid;
}
namespace ld::picture {
class PictureSlot;
}

// The goods list: the category tree, the goods grid with the custom columns,
// the quick search, and under the grid the side tabs of the current goods
// item (stock, links, barcodes, units) and its default picture. Its toolbar
// opens the entry form, the import, the search and the settings. The side
// tabs load only the tab showing and remember which goods item each holds.
class Tsp_sp_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_sp_frm(QWidget* parent = nullptr);

    ld::grid::DataGrid* grid() const { return m_grid; }
    // Runs a list statement and keeps it for reloading.
    void runList(const ld::goods::Statement& s);
    void reload();
    QString currentCode() const;

    void SpeedButton66Click();  // 最近&U
    void SpeedButton1Click();   // 全部&A
    void SpeedButton2Click();   // 添加&N
    void SpeedButton3Click();   // 修改&E
    void SpeedButton4Click();   // 删除&D
    void SpeedButton82Click();  // 查看&V
    void SpeedButton20Click();  // quick search 查询&Y
    void SpeedButton25Click();  // 导入&R
    void SpeedButton12Click();  // 设置&H
    void TreeView1DblClick();
    void RefreshListTabs();
    void ShowDefaultPicture();

private:
    void openEntry(const QString& mode);
    void buildTree();
    void applyRights();

    ld::grid::DataGrid* m_grid = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<ld::grid::DataGrid*> m_tabGrids;
    std::vector<QString> m_tabCodes;
    ld::picture::PictureSlot* m_picture = nullptr;
    QString m_pictureCode;
    ld::goods::Statement m_list;
};

extern QPointer<Tsp_sp_frm> sp_sp_frm;
