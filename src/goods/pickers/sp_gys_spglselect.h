#pragma once

#include <QPointer>

#include "goods/pickers/pickerforms.h"

// The supplier-goods picker "供应商--商品关联": the goods linked to the
// supplier gGlBs.gysbh, with the link's price, part number and trading unit.
// A pick appends a line to gPickTarget by the line protocol (gGlBs.gysms 1:
// priced with discount, 2: stock line), taking the link's price when it has
// one (discount 1 then) and the link's trading unit as the line's unit.
// Showing it for another supplier than the one listed reloads the list.
class Tsp_gys_spglselect_frm : public ld::goods::LinePicker {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselect_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();   // 全部&A
    void SpeedButton20Click();  // quick search 查询&Y
    void SpeedButton2Click();   // 查询&F
    void SpeedButton4Click();   // 商品信息&B: browse the goods
    void SpeedButton55Click();  // 选中&S
    void TreeView1DblClick();
    void search(const ld::goods::LineCriteria& k);
    const QString& listedSupplier() const { return m_supplier; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void list(const ld::goods::LinkFilter& f, bool first100);
    QString m_supplier;  // the supplier whose links are listed
};

class Tsp_gys_spglselectfind_frm : public ld::goods::LineFindDialog {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselectfind_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_gys_spglselect_frm> sp_gys_spglselect_frm;
extern QPointer<Tsp_gys_spglselectfind_frm> sp_gys_spglselectfind_frm;
