#pragma once

#include <QPointer>

#include "family/documentforms.h"

// The sales quotation's and the sales order's forms: each is the generic
// document form of its role, configured by the kind's descriptor and the
// shared trading hooks. The source pickers are the framework's drawing
// picker over the listed kind: quotations into orders, orders into
// deliveries.
class Tsp_xsbjgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_xsbjgl_frm(QWidget* parent = nullptr);
};

class Tsp_xsbjgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_xsbjgladd_frm(QWidget* parent = nullptr);
};

class Tsp_xsbjglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_xsbjglsz_frm(QWidget* parent = nullptr);
};

class Tsp_xsbjglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xsbjglfind_frm(QWidget* parent = nullptr);
};

// The quotation picker of the order entry form.
class Tsp_xsbjglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xsbjglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_xsddgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_xsddgl_frm(QWidget* parent = nullptr);
};

class Tsp_xsddgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_xsddgladd_frm(QWidget* parent = nullptr);
};

class Tsp_xsddglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_xsddglsz_frm(QWidget* parent = nullptr);
};

class Tsp_xsddglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xsddglfind_frm(QWidget* parent = nullptr);
};

// The order picker of the delivery entry form.
class Tsp_xsddglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xsddglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

// The order copy picker of the order entry form.
class Tsp_xsddglselect_xsdd_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xsddglselect_xsdd_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
};

extern QPointer<Tsp_xsbjglselect_frm> sp_xsbjglselect_frm;
extern QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;
extern QPointer<Tsp_xsddglselect_xsdd_frm> sp_xsddglselect_xsdd_frm;

namespace ld::sales {
std::shared_ptr<family::DocumentHooks> quotationHooks();
std::shared_ptr<family::DocumentHooks> orderHooks();
const family::KindForms& quotationForms();
const family::KindForms& orderForms();
// The "其它信息" item "客户--商品关联" of the sales entry forms: the goods the
// customer is linked with, appended with the agreed price (mode 1).
void addCustomerGoodsItem(family::DocumentEntryForm& f, QMenu* menu);
// The "其它信息" item "销售订单" of the delivery entry form: the order picker.
void addOrderSourceItem(family::DocumentEntryForm& f, QMenu* menu);
// Registers xsgl_xsbjgl and xsgl_xsddgl.
void registerOrderActions();
}  // namespace ld::sales
