#pragma once

#include <QDialog>

#include "family/documentforms.h"

class QCheckBox;
class QLineEdit;

namespace ld::stock {
class StructureBrowser;
}
namespace ld::ui {
class Commands;
}

// The goods-structure picker of the assembly entry form: the structure
// browsing and upkeep of the structure list (category tree, quick search,
// search dialog, 全部, 添加, 修改, 删除, 查询, 查看), opening on the newest
// structures with the first current and its components shown; 选中 asks the
// number of products and appends the product to one line set and the scaled
// components to the other, all or none. "连续选择" keeps it open after a pick
// and is remembered in the data folder. UI thread only; its opener frees it.
class Tsp_spgzselect_frm : public QDialog {
    Q_OBJECT
public:
    // `productSet` receives the product line, `partsSet` the components.
    Tsp_spgzselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    void setTargets(int productSet, int partsSet);
    ld::stock::StructureBrowser* browser() const { return m_browser; }
    ld::grid::DataGrid* headerGrid() const;
    ld::grid::DataGrid* lineGrid() const;
    void SpeedButton55Click();  // 选中

protected:
    void showEvent(QShowEvent* e) override;

private:
    ld::family::DocumentEntryForm* m_target;
    int m_productSet = 1;
    int m_partsSet = 0;
    ld::ui::Commands* m_commands;
    ld::stock::StructureBrowser* m_browser;
    QCheckBox* m_continuous;
    bool m_opened = false;  // the opening steps ran whole
};

// The number of products for one pick ("请输入数量"): the typed count rounded
// to the quantity decimals, or nothing when the operator leaves.
class Tsp_slselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_slselect_frm(const QString& proposed, QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定
    double PickQuantity = -1;  // below 0: left without a quantity

private:
    QLineEdit* m_edit;
};

namespace ld::stock {
// The assembly and disassembly forms: its list, entry form with two line
// grids, settings, search and its detail and summary reports.
const family::KindForms& assemblyForms();
// Registers kcgl_zzycxgl, kcgl_zzycxmxb, kcgl_zzycxhzb and the structure list's kcgl_spgzb.
void registerAssemblyActions();
}  // namespace ld::stock
