#include "sales/return_forms.h"

#include "family/tradehooks.h"
#include "sales/delivery_forms.h"
#include "sales/return_kind.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;
QPointer<Tsp_xschglselect02_frm> sp_xschglselect02_frm;

namespace ld::sales {

namespace {

// The return and the exchange differ only in the delivery-line picker their menu opens.
family::DrawingMenu drawingMenu() {
    return {.sourceItem = "N1",
            .sourceText = u"销售出货"_s,
            .partnerItems =
                [](family::DocumentEntryForm& f, QMenu* menu) {
                    addCustomerMenuItems(f, menu, {u"MenuItem2"_s, u"N2"_s, u"N3"_s});
                },
            .printMemos = customerPrintMemos};
}

}  // namespace

const family::KindForms& salesReturnForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_xsthgl_frm, Tsp_xsthgladd_frm, Tsp_xsthglsz_frm, Tsp_xsthglfind_frm>(
            salesReturnKind(), family::drawingHooks(salesReturnKind(), ::sp_xschglselect_frm, drawingMenu()));
    return forms;
}

const family::KindForms& salesExchangeForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_xshhgl_frm, Tsp_xshhgladd_frm, Tsp_xshhglsz_frm, Tsp_xshhglfind_frm>(
            salesExchangeKind(),
            family::drawingHooks(salesExchangeKind(), ::sp_xschglselect02_frm, drawingMenu()));
    return forms;
}

void registerSalesReturnActions() {
    family::registerKindForms(salesReturnForms());
    family::registerKindForms(salesExchangeForms());
}

}  // namespace ld::sales

using ld::family::DocumentCopyPicker;
using ld::sales::salesExchangeForms;
using ld::sales::salesReturnForms;

Tsp_xsthgl_frm::Tsp_xsthgl_frm(QWidget* parent) : DocumentListForm(salesReturnForms(), parent) {}
Tsp_xsthgladd_frm::Tsp_xsthgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesReturnForms().kind, salesReturnForms().makeHooks(), parent) {}
Tsp_xsthglsz_frm::Tsp_xsthglsz_frm(QWidget* parent) : DocumentSettingsForm(salesReturnForms().kind, parent) {}
Tsp_xsthglfind_frm::Tsp_xsthglfind_frm(QWidget* parent) : DocumentFindForm(salesReturnForms().kind, parent) {}

Tsp_xshhgl_frm::Tsp_xshhgl_frm(QWidget* parent) : DocumentListForm(salesExchangeForms(), parent) {}
Tsp_xshhgladd_frm::Tsp_xshhgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesExchangeForms().kind, salesExchangeForms().makeHooks(), parent) {}
Tsp_xshhglsz_frm::Tsp_xshhglsz_frm(QWidget* parent) : DocumentSettingsForm(salesExchangeForms().kind, parent) {}
Tsp_xshhglfind_frm::Tsp_xshhglfind_frm(QWidget* parent) : DocumentFindForm(salesExchangeForms().kind, parent) {}

// The delivery-line pickers; 查看 shows the delivery in its own entry form.
Tsp_xschglselect_frm::Tsp_xschglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(ld::sales::deliveryLinesForReturns(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xschglselect_frm"_s);
    setFindFormName(u"sp_xschglselectfind_frm"_s);
}
Tsp_xschglselect02_frm::Tsp_xschglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(ld::sales::deliveryLinesForExchanges(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xschglselect02_frm"_s);
    setFindFormName(u"sp_xschglselect02find_frm"_s);
}
ld::family::DocumentEntryForm* Tsp_xschglselect_frm::newLookForm() { return new Tsp_xschgladd_frm(this); }
ld::family::DocumentEntryForm* Tsp_xschglselect02_frm::newLookForm() { return new Tsp_xschgladd_frm(this); }
