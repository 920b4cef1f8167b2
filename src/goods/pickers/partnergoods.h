#pragma once

#include <QPointer>

#include "goods/pickers/pickerforms.h"
#include "shell/globals.h"

namespace ld::goods {

// What tells the supplier-goods and the customer-goods pickers apart: the
// partner's link table, the globals through which the opener hands the
// partner code and the pick mode, and the captions.
struct PartnerGoodsSide {
    QString formName;            // sp_gys_spglselect_frm
    QString caption;             // 供应商--商品关联
    QString section;             // "VurED.ini" section of 连续选择
    QString findFormName;        // the search dialog's form name
    QString partNumberCaption;   // 供应商料号
    const LinkTable* links = nullptr;
    QString Tgl_bs::* partner = nullptr;
    int Tgl_bs::* mode = nullptr;
};

// The goods linked to one trading partner, with the link's price, part
// number and trading unit. A pick appends a line to gPickTarget by the line
// protocol (mode 1: priced with discount, 2: stock line, any other: nothing),
// taking the link's price when it has one (discount 1 then) and the link's
// trading unit as the line's unit. Showing it for another partner than the
// one listed reloads the list.
class PartnerGoodsPicker : public LinePicker {
    Q_OBJECT
public:
    void SpeedButton1Click();   // 全部&A
    void SpeedButton20Click();  // quick search 查询&Y
    void SpeedButton2Click();   // 查询&F
    void SpeedButton4Click();   // 商品信息&B: browse the goods
    void SpeedButton55Click();  // 选中&S
    void TreeView1DblClick();
    void search(const LineCriteria& k);
    const QString& listedPartner() const { return m_partner; }
    const PartnerGoodsSide& side() const { return m_side; }

protected:
    PartnerGoodsPicker(const PartnerGoodsSide& side, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void list(const LinkFilter& f, bool first100);
    const PartnerGoodsSide& m_side;
    QString m_partner;  // the partner whose links are listed
    QPointer<LineFindDialog> m_find;
};

// The search dialog of a partner-goods picker; the part-number box carries
// the side's caption.
class PartnerGoodsFindDialog : public LineFindDialog {
    Q_OBJECT
public:
    PartnerGoodsFindDialog(const PartnerGoodsSide& side, QWidget* parent);
};

}  // namespace ld::goods
