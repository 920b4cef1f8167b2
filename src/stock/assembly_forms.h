#pragma once

#include <QDialog>

#include "family/documentforms.h"

class QCheckBox;
class QLineEdit;

// The goods-structure picker of the assembly entry form: the newest
// structures with a quick search on code, product code and name, the chosen
// one's components below; 选中 asks the number of products and appends the
// product to one line set and the scaled components to the other, all or
// none. "连续选择" keeps it open after a pick and is remembered in the data
// folder. UI thread only; its opener frees it.
class Tsp_spgzselect_frm : public QDialog {
    Q_OBJECT
public:
    // `productSet` receives the product line, `partsSet` the components.
    Tsp_spgzselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    void setTargets(int productSet, int partsSet);
    ld::grid::DataGrid* headerGrid() const { return m_headers; }
    ld::grid::DataGrid* lineGrid() const { return m_lines; }
    void SpeedButton20Click();  // quick search
    void SpeedButton55Click();  // 选中
    void loadComponents();

private:
    ld::family::DocumentEntryForm* m_target;
    int m_productSet = 1;
    int m_partsSet = 0;
    ld::grid::DataGrid* m_headers;
    ld::grid::DataGrid* m_lines;
    QCheckBox* m_continuous;
    QLineEdit* m_code;
    QLineEdit* m_spbh;
    QLineEdit* m_spmc;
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
