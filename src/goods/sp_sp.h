#pragma once

#include <QPointer>
#include <functional>

#include "goods/goods_ops.h"
#include "shell/mdichild.h"

class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace ld::grid {
class DataGrid;
class SaveDialog;
}
namespace ld::picture {
class PictureSlot;
}
namespace ld::goods {
class WebAddressPages;
}
namespace ld::ui {
class Commands;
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
    void SpeedButton5Click();   // 查询&F: the goods search, through searchHook
    void SpeedButton20Click();  // quick search 查询&Y
    void SpeedButton25Click();  // 导入&R
    void SpeedButton12Click();  // 设置&H
    void TreeView1DblClick();
    void RefreshListTabs();
    void ShowDefaultPicture();
    // The default picture, then the "高清图" sub-page showing (loaded once per item).
    void RefreshPictureTabs();

    void N60Click();   // 商品打印
    void N61Click();   // 商品设计
    void N611Click();  // 商品设计(恢复初始报表)
    // 导出&C: without pictures ("N") or with each row's default picture ("Y").
    void exportGoods(const QString& withPictures, const QString& baseName);
    // The grid-column dialog for one of the six grids, by its layout key.
    void editGridColumns(const QString& layoutKey);
    ld::grid::DataGrid* gridOfLayout(const QString& layoutKey) const;
    // The goods search lives in the pickers area, which builds on this one;
    // it sets this hook at start-up to open its dialog for the list (and hand
    // its statements to runList).
    static inline std::function<void(Tsp_sp_frm*)> searchHook;

    // Replaces the save dialog of the export (tests answer a path).
    void setSaveDialog(ld::grid::SaveDialog* dialog) { m_saveDialog = dialog; }

protected:
    bool event(QEvent* e) override;

private:
    void openEntry(const QString& mode);
    void buildTree();
    void buildPictureTab();
    void forgetPictures();

    // Every guarded command of the list: each handler starts with its check.
    ld::ui::Commands* m_commands = nullptr;
    ld::grid::DataGrid* m_grid = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<ld::grid::DataGrid*> m_tabGrids;
    std::vector<QString> m_tabCodes;
    ld::picture::PictureSlot* m_picture = nullptr;
    QString m_pictureCode;
    QTabWidget* m_pictureTabs = nullptr;                 // PageControl3
    std::vector<ld::picture::PictureSlot*> m_slots;      // Image12..Image29
    ld::goods::WebAddressPages* m_addresses = nullptr;   // TabSheet11..TabSheet13
    std::vector<QString> m_pageCodes{3};                 // goods item of each picture page
    ld::grid::SaveDialog* m_saveDialog = nullptr;
    ld::goods::Statement m_list;
    bool m_layoutFailed = false;  // the saved goods-grid layout could not be read
};

extern QPointer<Tsp_sp_frm> sp_sp_frm;

namespace ld::goods {
// Deletes a goods item after asking, as the goods list and the goods picker
// both do: says so when none is chosen, shows the refusal's own text, and
// answers whether the item was deleted.
bool deleteGoodsAfterAsking(QWidget* parent, const QString& spbh);
}  // namespace ld::goods
