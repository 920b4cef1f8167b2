#include "sales/order_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "goods/pickers/sp_kh_spglselect.h"
#include "kit/ui/messages.h"
#include "sales/order_kind.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xsbjglselect_frm> sp_xsbjglselect_frm;
QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;
QPointer<Tsp_xsddglselect_xsdd_frm> sp_xsddglselect_xsdd_frm;

namespace ld::sales {

namespace {

using family::DocumentEntryForm;

// The quotation's "其它信息" holds only the customer-goods picker.
class QuotationHooks : public family::TradeDocumentHooks {
public:
    QuotationHooks() : TradeDocumentHooks(salesQuotationKind()) {}
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override { addCustomerGoodsItem(f, menu); }
};

// The order draws quotations, copies orders and takes the customer's goods.
class OrderHooks : public family::TradeDocumentHooks {
public:
    OrderHooks() : TradeDocumentHooks(salesOrderKind()) {}
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        family::addMenuItem(f, menu, "N1", u"销售报价"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_xsbjglselect_frm);
        });
        family::addMenuItem(f, menu, "N2", u"销售订单"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_xsddglselect_xsdd_frm);
        });
        addCustomerGoodsItem(f, menu);
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> quotationHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<QuotationHooks>();
    return hooks;
}

std::shared_ptr<family::DocumentHooks> orderHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<OrderHooks>();
    return hooks;
}

void addCustomerGoodsItem(family::DocumentEntryForm& f, QMenu* menu) {
    family::addMenuItem(f, menu, "MenuItem2", u"客户--商品关联"_s, [](DocumentEntryForm& form) {
        if (form.partnerCode().isEmpty()) return ui::information(&form, u"客户编号不能为空!"_s);
        ::gGlBs.khbh = form.partnerCode();
        ::gGlBs.khms = 1;
        family::runLinePicker<Tsp_kh_spglselect_frm>(form, ::sp_kh_spglselect_frm, {});
    });
}

void addOrderSourceItem(family::DocumentEntryForm& f, QMenu* menu) {
    family::addMenuItem(f, menu, "N1", u"销售订单"_s, [](DocumentEntryForm& form) {
        family::runDocumentPicker(form, ::sp_xsddglselect_frm);
    });
}

const family::KindForms& quotationForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_xsbjgl_frm, Tsp_xsbjgladd_frm, Tsp_xsbjglsz_frm, Tsp_xsbjglfind_frm>(
            salesQuotationKind(), quotationHooks);
    return forms;
}

const family::KindForms& orderForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_xsddgl_frm, Tsp_xsddgladd_frm, Tsp_xsddglsz_frm, Tsp_xsddglfind_frm>(
            salesOrderKind(), orderHooks);
    return forms;
}

void registerOrderActions() {
    family::registerKindForms(quotationForms());
    family::registerKindForms(orderForms());
}

}  // namespace ld::sales

using ld::family::DocumentCopyPicker;
using ld::sales::orderHooks;
using ld::sales::quotationHooks;
using ld::sales::salesOrderKind;
using ld::sales::salesQuotationKind;

Tsp_xsbjgl_frm::Tsp_xsbjgl_frm(QWidget* parent) : DocumentListForm(ld::sales::quotationForms(), parent) {}


Tsp_xsbjgladd_frm::Tsp_xsbjgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesQuotationKind(), quotationHooks(), parent) {}
Tsp_xsbjglsz_frm::Tsp_xsbjglsz_frm(QWidget* parent) : DocumentSettingsForm(salesQuotationKind(), parent) {}
Tsp_xsbjglfind_frm::Tsp_xsbjglfind_frm(QWidget* parent) : DocumentFindForm(salesQuotationKind(), parent) {}
Tsp_xsbjglselect_frm::Tsp_xsbjglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(salesQuotationKind(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xsbjglselect_frm"_s);
}

Tsp_xsddgl_frm::Tsp_xsddgl_frm(QWidget* parent) : DocumentListForm(ld::sales::orderForms(), parent) {}


Tsp_xsddgladd_frm::Tsp_xsddgladd_frm(QWidget* parent) : DocumentEntryForm(salesOrderKind(), orderHooks(), parent) {}
Tsp_xsddglsz_frm::Tsp_xsddglsz_frm(QWidget* parent) : DocumentSettingsForm(salesOrderKind(), parent) {}
Tsp_xsddglfind_frm::Tsp_xsddglfind_frm(QWidget* parent) : DocumentFindForm(salesOrderKind(), parent) {}
Tsp_xsddglselect_frm::Tsp_xsddglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(salesOrderKind(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xsddglselect_frm"_s);
}
Tsp_xsddglselect_xsdd_frm::Tsp_xsddglselect_xsdd_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(salesOrderKind(), target, parent) {}

ld::family::DocumentEntryForm* Tsp_xsbjglselect_frm::newLookForm() { return new Tsp_xsbjgladd_frm(this); }
ld::family::DocumentEntryForm* Tsp_xsddglselect_frm::newLookForm() { return new Tsp_xsddgladd_frm(this); }
