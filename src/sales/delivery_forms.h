#pragma once

#include <QPointer>

#include "family/documentforms.h"
#include "stock/sp_spkcfind.h"
#include "stock/sp_spkcselect.h"

// The sales delivery's forms: each is the generic document form of its
// role, configured by the delivery's descriptor and hooks.
class Tsp_xschgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_xschgl_frm(QWidget* parent = nullptr);
};

class Tsp_xschgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_xschgladd_frm(QWidget* parent = nullptr);
};

class Tsp_xschglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_xschglsz_frm(QWidget* parent = nullptr);
};

class Tsp_xschglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xschglfind_frm(QWidget* parent = nullptr);
};

class Tsp_xschglselect_xsch_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_xsch_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentFindForm* createFindForm() override;
};

// The copy picker's search: the list search's criteria, rerunning the picker's list.
class Tsp_xschglselect_xschfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_xschfind_frm(QWidget* parent = nullptr);
};

// The customer latest-price picker "客户--商品最近出货记录": per goods item the
// latest delivery line of customer gGlBs.khbh_zj, picked at that price.
class Tsp_khspzjjhjlselect_frm : public ld::stock::LatestLinePicker {
    Q_OBJECT
public:
    explicit Tsp_khspzjjhjlselect_frm(QWidget* parent = nullptr);

protected:
    ld::stock::StockSearchDialog* createFindForm() override;
};

class Tsp_khspzjjhjlselect_find_frm : public ld::stock::StockSearchDialog {
    Q_OBJECT
public:
    explicit Tsp_khspzjjhjlselect_find_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_khspzjjhjlselect_frm> sp_khspzjjhjlselect_frm;
extern QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;
extern QPointer<Tsp_xschglselect_xschfind_frm> sp_xschglselect_xschfind_frm;

namespace ld::sales {
// What the delivery adds to the shared trading entry form: its "其它信息" menu.
std::shared_ptr<family::DocumentHooks> deliveryHooks();
const family::KindForms& deliveryForms();
// The customer side's print rule: a customer whose delivery notes show no
// prices ("dr" 'N') gets the price and amount objects of the template emptied.
bool customerPrintMemos(family::DocumentListForm& list, const family::Row& h, QHash<QString, QString>& memos);
// Adds the named customer-side line pickers of the "其它信息" menu:
// "MenuItem2" 客户--商品关联, "N2" 客户--商品最近出货记录, "N3" 商品库存信息.
void addCustomerMenuItems(family::DocumentEntryForm& f, QMenu* menu, const QStringList& names);
// Registers xsgl_xschgl.
void registerDeliveryActions();
}  // namespace ld::sales
