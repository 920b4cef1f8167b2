#pragma once

#include <QPointer>

#include "goods/pickers/pickerforms.h"

// The purchase-plan picker "采购计划分析表": the goods whose stock over all
// warehouses is below their reasonable level, with the quantity to buy. A
// pick in mode gGlBs.gysms 1 appends a priced line with discount to
// gPickTarget by the line protocol, its quantity the quantity to buy. It
// lists the default-supplier goods of the supplier gGlBs.gysbh; without one,
// the first hundred. Closing only hides it.
class Tsp_cgjhfxbselect_frm : public ld::goods::LinePicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhfxbselect_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();   // 全部&A
    void SpeedButton2Click();   // 查询&F
    void SpeedButton3Click();   // 选中全部&C
    void SpeedButton55Click();  // 选中&S
    void TreeView1DblClick();
    void search(const ld::goods::LineCriteria& k);
    // Lists the plan for the supplier now in gGlBs.gysbh, as on creation.
    bool reloadForSupplier();
    const QString& listedSupplier() const { return m_supplier; }

protected:
    void done(int r) override;

private:
    bool list(const ld::goods::PlanFilter& f, bool first100);
    QString m_supplier;  // the supplier the list was read for
};

class Tsp_cgjhfxbselectfind_frm : public ld::goods::LineFindDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhfxbselectfind_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgjhfxbselect_frm> sp_cgjhfxbselect_frm;
extern QPointer<Tsp_cgjhfxbselectfind_frm> sp_cgjhfxbselectfind_frm;
