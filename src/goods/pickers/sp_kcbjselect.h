#pragma once

#include <QPointer>

#include "goods/pickers/pickerforms.h"

// The stock-alarm picker "库存报警信息": the goods whose stock over all
// warehouses is below their lower limit. A pick in mode gSpSpbs.qtxzms 1
// appends a priced line with discount to gPickTarget by the line protocol,
// with the configured default quantity. The list is not refreshed when the
// picker shows again: 全部&A, the tree or a search read it afresh.
class Tsp_kcbjselect_frm : public ld::goods::LinePicker {
    Q_OBJECT
public:
    explicit Tsp_kcbjselect_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();   // 全部&A
    void SpeedButton2Click();   // 查询&F
    void SpeedButton55Click();  // 选中&S
    void TreeView1DblClick();
    void search(const ld::goods::LineCriteria& k);

protected:
    void done(int r) override;

private:
    void list(const ld::goods::AlarmFilter& f, bool first100);
};

class Tsp_kcbjselect_find_frm : public ld::goods::LineFindDialog {
    Q_OBJECT
public:
    explicit Tsp_kcbjselect_find_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_kcbjselect_frm> sp_kcbjselect_frm;
extern QPointer<Tsp_kcbjselect_find_frm> sp_kcbjselect_find_frm;
