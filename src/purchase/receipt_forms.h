#pragma once

#include <QPointer>

#include "family/documentforms.h"

// The purchase receipt's forms: each is the generic document form of its
// role, configured by the receipt's descriptor and hooks.
class Tsp_cgjhgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhgl_frm(QWidget* parent = nullptr);
};

class Tsp_cgjhgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhgladd_frm(QWidget* parent = nullptr);
};

class Tsp_cgjhglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhglsz_frm(QWidget* parent = nullptr);
};

class Tsp_cgjhglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhglfind_frm(QWidget* parent = nullptr);
};

class Tsp_cgjhglselect_cgjh_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_cgjh_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentFindForm* createFindForm() override;
};

// The copy picker's search: the list search's criteria, rerunning the picker's list.
class Tsp_cgjhglselect_cgjhfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_cgjhfind_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgjhgl_frm> sp_cgjhgl_frm;
extern QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;
extern QPointer<Tsp_cgjhglselect_cgjhfind_frm> sp_cgjhglselect_cgjhfind_frm;

namespace ld::purchase {
// What the receipt adds to the shared entry form: the supplier's number, the
// payment due date, the money section and the "其它信息" menu.
std::shared_ptr<family::DocumentHooks> receiptHooks();
const family::KindForms& receiptForms();
// Adds the named supplier-side line pickers of the "其它信息" menu, in the
// receipt's order: "MenuItem2" 供应商--商品关联, "N4" 供应商--商品最近进货记录,
// "N1" 库存报警信息, "N3" 商品库存信息.
void addSupplierMenuItems(family::DocumentEntryForm& f, QMenu* menu, const QStringList& names);
// Installs the goods picker as the one every document entry form opens.
void installGoodsPicker();
// Registers cggl_cgjhgl (and installs the goods picker).
void registerReceiptActions();
}  // namespace ld::purchase
