#include "purchase/return_forms.h"

#include "family/tradehooks.h"
#include "purchase/receipt_forms.h"
#include "purchase/return_kind.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;

namespace ld::purchase {

namespace {

// The return and the exchange differ only in the receipt-line picker their menu opens.
family::DrawingMenu drawingMenu() {
    return {.sourceItem = "N2",
            .sourceText = u"采购进货"_s,
            .partnerItems = [](family::DocumentEntryForm& f, QMenu* menu) {
                addSupplierMenuItems(f, menu, {u"MenuItem2"_s, u"N4"_s, u"N3"_s});
            }};
}

}  // namespace

const family::KindForms& returnForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_cgthgl_frm, Tsp_cgthgladd_frm, Tsp_cgthglsz_frm, Tsp_cgthglfind_frm>(
            purchaseReturnKind(), family::drawingHooks(purchaseReturnKind(), ::sp_cgjhglselect_frm, drawingMenu()));
    return forms;
}

const family::KindForms& exchangeForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_cghhgl_frm, Tsp_cghhgladd_frm, Tsp_cghhglsz_frm, Tsp_cghhglfind_frm>(
            purchaseExchangeKind(),
            family::drawingHooks(purchaseExchangeKind(), ::sp_cgjhglselect02_frm, drawingMenu()));
    return forms;
}

void registerReturnActions() {
    family::registerKindForms(returnForms());
    family::registerKindForms(exchangeForms());
}

}  // namespace ld::purchase

using ld::family::DocumentCopyPicker;
using ld::purchase::exchangeForms;
using ld::purchase::returnForms;

Tsp_cgthgl_frm::Tsp_cgthgl_frm(QWidget* parent) : DocumentListForm(returnForms(), parent) {}
Tsp_cgthgladd_frm::Tsp_cgthgladd_frm(QWidget* parent)
    : DocumentEntryForm(returnForms().kind, returnForms().makeHooks(), parent) {}
Tsp_cgthglsz_frm::Tsp_cgthglsz_frm(QWidget* parent) : DocumentSettingsForm(returnForms().kind, parent) {}
Tsp_cgthglfind_frm::Tsp_cgthglfind_frm(QWidget* parent) : DocumentFindForm(returnForms().kind, parent) {}

Tsp_cghhgl_frm::Tsp_cghhgl_frm(QWidget* parent) : DocumentListForm(exchangeForms(), parent) {}
Tsp_cghhgladd_frm::Tsp_cghhgladd_frm(QWidget* parent)
    : DocumentEntryForm(exchangeForms().kind, exchangeForms().makeHooks(), parent) {}
Tsp_cghhglsz_frm::Tsp_cghhglsz_frm(QWidget* parent) : DocumentSettingsForm(exchangeForms().kind, parent) {}
Tsp_cghhglfind_frm::Tsp_cghhglfind_frm(QWidget* parent) : DocumentFindForm(exchangeForms().kind, parent) {}

// The receipt-line pickers; 查看 shows the receipt in its own entry form.
Tsp_cgjhglselect_frm::Tsp_cgjhglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(ld::purchase::receiptLinesForReturns(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgjhglselect_frm"_s);
    setFindFormName(u"sp_cgjhglselectfind_frm"_s);
}
Tsp_cgjhglselect02_frm::Tsp_cgjhglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(ld::purchase::receiptLinesForExchanges(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgjhglselect02_frm"_s);
    setFindFormName(u"sp_cgjhglselect02find_frm"_s);
}
ld::family::DocumentEntryForm* Tsp_cgjhglselect_frm::newLookForm() { return new Tsp_cgjhgladd_frm(this); }
ld::family::DocumentEntryForm* Tsp_cgjhglselect02_frm::newLookForm() { return new Tsp_cgjhgladd_frm(this); }
