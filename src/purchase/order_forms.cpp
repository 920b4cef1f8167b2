#include "purchase/order_forms.h"

#include "kit/dataset/numbers.h"

#include <QMenu>

#include "family/entry_settings.h"
#include "family/tradehooks.h"
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_kcbjselect.h"
#include "kit/dataset/dataset.h"
#include "kit/ui/messages.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "purchase/order_kind.h"
#include "purchase/sp_cgjhfxbselect.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;
QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;
QPointer<Tsp_cgddglselect_cgdd_frm> sp_cgddglselect_cgdd_frm;

namespace ld::purchase {

namespace {

using family::DocumentEntryForm;

// The header (the planned delivery date and the requesting department; the
// order's deposit, dates and money section) is the kind's header sections;
// the hooks add the "其它信息" menus.
class RequisitionHooks : public family::DocumentHooks {
public:
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        addSupplierGoodsItem(f, menu, "MenuItem2");
        addStockAlarmItem(f, menu, "N1");
        addPurchasePlanItem(f, menu, "N2");
    }
};

// The order's "其它信息" draws requisitions and copies orders.
class OrderHooks : public family::DocumentHooks {
public:
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        family::addMenuItem(f, menu, "N2", u"采购申请"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_cgsqglselect_frm);
        });
        family::addMenuItem(f, menu, "N4", u"采购订单"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_cgddglselect_cgdd_frm);
        });
        addSupplierGoodsItem(f, menu, "MenuItem2");
        addStockAlarmItem(f, menu, "N1");
        addPurchasePlanItem(f, menu, "N3");
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> requisitionHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<RequisitionHooks>();
    return hooks;
}

std::shared_ptr<family::DocumentHooks> orderHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<OrderHooks>();
    return hooks;
}

void drawOrdersInto(family::DocumentEntryForm& receipt) { family::runDocumentPicker(receipt, ::sp_cgddglselect_frm); }

void addSupplierGoodsItem(DocumentEntryForm& f, QMenu* menu, const char* name) {
    family::addMenuItem(f, menu, name, u"供应商--商品关联"_s, [](DocumentEntryForm& form) {
        if (form.partnerCode().isEmpty()) return ui::information(&form, u"供应商编号不能为空!"_s);
        ::gGlBs.gysbh = form.partnerCode();
        ::gGlBs.gysms = 1;
        family::runLinePicker<Tsp_gys_spglselect_frm>(form, ::sp_gys_spglselect_frm, {});
    });
}

void addStockAlarmItem(DocumentEntryForm& f, QMenu* menu, const char* name) {
    family::addMenuItem(f, menu, name, u"库存报警信息"_s, [](DocumentEntryForm& form) {
        ::gSpSpbs.qtxzms = 1;
        family::runLinePicker<Tsp_kcbjselect_frm>(form, ::sp_kcbjselect_frm, {});
    });
}

void addPurchasePlanItem(DocumentEntryForm& f, QMenu* menu, const char* name) {
    family::addMenuItem(f, menu, name, u"采购计划分析表"_s, [](DocumentEntryForm& form) {
        // The supplier may be empty: the plan's first hundred goods then.
        const QString supplier = form.partnerCode();
        ::gGlBs.gysbh = supplier;
        ::gGlBs.gysms = 1;
        family::runLinePicker<Tsp_cgjhfxbselect_frm>(
            form, ::sp_cgjhfxbselect_frm, [supplier](Tsp_cgjhfxbselect_frm* p, bool created) {
                if (!created && p->listedSupplier() != supplier) p->reloadForSupplier();
            });
    });
}

const family::KindForms& requisitionForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_cgsqgl_frm, Tsp_cgsqgladd_frm, Tsp_cgsqglsz_frm, Tsp_cgsqglfind_frm>(
            purchaseRequisitionKind(), requisitionHooks);
    return forms;
}

const family::KindForms& orderForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_cgddgl_frm, Tsp_cgddgladd_frm, Tsp_cgddglsz_frm, Tsp_cgddglfind_frm>(
            purchaseOrderKind(), orderHooks);
    return forms;
}

void registerOrderActions() {
    family::registerKindForms(requisitionForms());
    family::registerKindForms(orderForms());
}

}  // namespace ld::purchase

using ld::family::DocumentCopyPicker;
using ld::purchase::orderHooks;
using ld::purchase::purchaseOrderKind;
using ld::purchase::purchaseRequisitionKind;
using ld::purchase::requisitionHooks;

Tsp_cgsqgl_frm::Tsp_cgsqgl_frm(QWidget* parent) : DocumentListForm(ld::purchase::requisitionForms(), parent) {}


Tsp_cgsqgladd_frm::Tsp_cgsqgladd_frm(QWidget* parent)
    : DocumentEntryForm(purchaseRequisitionKind(), requisitionHooks(), parent) {}
Tsp_cgsqglsz_frm::Tsp_cgsqglsz_frm(QWidget* parent) : DocumentSettingsForm(purchaseRequisitionKind(), parent) {}
Tsp_cgsqglfind_frm::Tsp_cgsqglfind_frm(QWidget* parent) : DocumentFindForm(purchaseRequisitionKind(), parent) {}
Tsp_cgsqglselect_frm::Tsp_cgsqglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(purchaseRequisitionKind(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgsqglselect_frm"_s);
}

ld::family::DocumentEntryForm* Tsp_cgsqglselect_frm::newLookForm() { return new Tsp_cgsqgladd_frm(this); }

Tsp_cgddgl_frm::Tsp_cgddgl_frm(QWidget* parent) : DocumentListForm(ld::purchase::orderForms(), parent) {}


Tsp_cgddgladd_frm::Tsp_cgddgladd_frm(QWidget* parent) : DocumentEntryForm(purchaseOrderKind(), orderHooks(), parent) {}
Tsp_cgddglsz_frm::Tsp_cgddglsz_frm(QWidget* parent) : DocumentSettingsForm(purchaseOrderKind(), parent) {}
Tsp_cgddglfind_frm::Tsp_cgddglfind_frm(QWidget* parent) : DocumentFindForm(purchaseOrderKind(), parent) {}
Tsp_cgddglselect_frm::Tsp_cgddglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(purchaseOrderKind(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgddglselect_frm"_s);
}
Tsp_cgddglselect_cgdd_frm::Tsp_cgddglselect_cgdd_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(purchaseOrderKind(), target, parent) {}
ld::family::DocumentEntryForm* Tsp_cgddglselect_frm::newLookForm() { return new Tsp_cgddgladd_frm(this); }
