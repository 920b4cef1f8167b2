#pragma once

#include <QPointer>

#include "family/documentforms.h"

// The purchase requisition's and the purchase order's forms: each is the
// generic document form of its role, configured by the kind's descriptor and
// hooks. The source pickers are the framework's drawing picker over the
// listed kind: requisitions into orders, orders into receipts.
class Tsp_cgsqgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_cgsqgl_frm(QWidget* parent = nullptr);
};

class Tsp_cgsqgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_cgsqgladd_frm(QWidget* parent = nullptr);
};

class Tsp_cgsqglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_cgsqglsz_frm(QWidget* parent = nullptr);
};

class Tsp_cgsqglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgsqglfind_frm(QWidget* parent = nullptr);
};

// The requisition picker of the order entry form.
class Tsp_cgsqglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgsqglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_cgddgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_cgddgl_frm(QWidget* parent = nullptr);
};

class Tsp_cgddgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_cgddgladd_frm(QWidget* parent = nullptr);
};

class Tsp_cgddglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_cgddglsz_frm(QWidget* parent = nullptr);
};

class Tsp_cgddglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgddglfind_frm(QWidget* parent = nullptr);
};

// The order source picker of the receipt entry form.
class Tsp_cgddglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgddglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

// The order copy picker of the order entry form.
class Tsp_cgddglselect_cgdd_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgddglselect_cgdd_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;
extern QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;
extern QPointer<Tsp_cgddglselect_cgdd_frm> sp_cgddglselect_cgdd_frm;

namespace ld::purchase {
std::shared_ptr<family::DocumentHooks> requisitionHooks();
std::shared_ptr<family::DocumentHooks> orderHooks();
const family::KindForms& requisitionForms();
const family::KindForms& orderForms();
// Shows the order source picker over a receipt entry form (its "采购订单" item).
void drawOrdersInto(family::DocumentEntryForm& receipt);
// The "其它信息" items every purchase entry form offers, under the names its
// form gives them: the supplier-goods picker (refused without a supplier),
// the stock-alarm picker and the purchase-plan picker for the form's supplier.
void addSupplierGoodsItem(family::DocumentEntryForm& f, QMenu* menu, const char* name);
void addStockAlarmItem(family::DocumentEntryForm& f, QMenu* menu, const char* name);
void addPurchasePlanItem(family::DocumentEntryForm& f, QMenu* menu, const char* name);
// Registers cggl_cgsqgl and cggl_cgddgl.
void registerOrderActions();
}  // namespace ld::purchase
