#include "purchase/return_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "purchase/receipt_forms.h"
#include "purchase/return_kind.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgthgl_frm> sp_cgthgl_frm;
QPointer<Tsp_cgthgladd_frm> sp_cgthgladd_frm;
QPointer<Tsp_cgthglsz_frm> sp_cgthglsz_frm;
QPointer<Tsp_cgthglfind_frm> sp_cgthglfind_frm;
QPointer<Tsp_cghhgl_frm> sp_cghhgl_frm;
QPointer<Tsp_cghhgladd_frm> sp_cghhgladd_frm;
QPointer<Tsp_cghhglsz_frm> sp_cghhglsz_frm;
QPointer<Tsp_cghhglfind_frm> sp_cghhglfind_frm;
QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;
QPointer<Tsp_cgjhglselectfind_frm> sp_cgjhglselectfind_frm;
QPointer<Tsp_cgjhglselect02find_frm> sp_cgjhglselect02find_frm;

namespace ld::purchase {

namespace {

using family::DocumentEntryForm;

// The return and the exchange differ only in the receipt-line picker of their menu.
template <class Picker>
class DrawingHooks : public family::TradeDocumentHooks {
public:
    DrawingHooks(const family::DocumentKind& kind, QPointer<Picker>& picker)
        : TradeDocumentHooks(kind), m_picker(picker) {}

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        family::addMenuItem(f, menu, "N2", u"采购进货"_s,
                            [this](DocumentEntryForm& form) { family::runDocumentPicker(form, m_picker); });
        addSupplierMenuItems(f, menu, {u"MenuItem2"_s, u"N4"_s, u"N3"_s});
    }

private:
    QPointer<Picker>& m_picker;
};

}  // namespace

std::shared_ptr<family::DocumentHooks> returnHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks =
        std::make_shared<DrawingHooks<Tsp_cgjhglselect_frm>>(purchaseReturnKind(), ::sp_cgjhglselect_frm);
    return hooks;
}

std::shared_ptr<family::DocumentHooks> exchangeHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks =
        std::make_shared<DrawingHooks<Tsp_cgjhglselect02_frm>>(purchaseExchangeKind(), ::sp_cgjhglselect02_frm);
    return hooks;
}

void registerReturnActions() {
    shell::registerAction(purchaseReturnKind().action, [] { shell::openSingle(::sp_cgthgl_frm); });
    shell::registerAction(purchaseExchangeKind().action, [] { shell::openSingle(::sp_cghhgl_frm); });
}

}  // namespace ld::purchase

using ld::family::DocumentCopyPicker;
using ld::purchase::exchangeHooks;
using ld::purchase::purchaseExchangeKind;
using ld::purchase::purchaseReturnKind;
using ld::purchase::receiptLinesForExchanges;
using ld::purchase::receiptLinesForReturns;
using ld::purchase::returnHooks;

Tsp_cgthgl_frm::Tsp_cgthgl_frm(QWidget* parent) : DocumentListForm(purchaseReturnKind(), returnHooks(), parent) {}
QDialog* Tsp_cgthgl_frm::createSettingsForm() { return ::sp_cgthglsz_frm = new Tsp_cgthglsz_frm(); }
QDialog* Tsp_cgthgl_frm::createFindForm() { return ::sp_cgthglfind_frm = new Tsp_cgthglfind_frm(); }
ld::family::DocumentEntryForm* Tsp_cgthgl_frm::newEntryForm() { return ::sp_cgthgladd_frm = new Tsp_cgthgladd_frm(); }
Tsp_cgthgladd_frm::Tsp_cgthgladd_frm(QWidget* parent) : DocumentEntryForm(purchaseReturnKind(), returnHooks(), parent) {}
Tsp_cgthglsz_frm::Tsp_cgthglsz_frm(QWidget* parent) : DocumentSettingsForm(purchaseReturnKind(), parent) {}
Tsp_cgthglfind_frm::Tsp_cgthglfind_frm(QWidget* parent) : DocumentFindForm(purchaseReturnKind(), parent) {}

Tsp_cghhgl_frm::Tsp_cghhgl_frm(QWidget* parent) : DocumentListForm(purchaseExchangeKind(), exchangeHooks(), parent) {}
QDialog* Tsp_cghhgl_frm::createSettingsForm() { return ::sp_cghhglsz_frm = new Tsp_cghhglsz_frm(); }
QDialog* Tsp_cghhgl_frm::createFindForm() { return ::sp_cghhglfind_frm = new Tsp_cghhglfind_frm(); }
ld::family::DocumentEntryForm* Tsp_cghhgl_frm::newEntryForm() { return ::sp_cghhgladd_frm = new Tsp_cghhgladd_frm(); }
Tsp_cghhgladd_frm::Tsp_cghhgladd_frm(QWidget* parent)
    : DocumentEntryForm(purchaseExchangeKind(), exchangeHooks(), parent) {}
Tsp_cghhglsz_frm::Tsp_cghhglsz_frm(QWidget* parent) : DocumentSettingsForm(purchaseExchangeKind(), parent) {}
Tsp_cghhglfind_frm::Tsp_cghhglfind_frm(QWidget* parent) : DocumentFindForm(purchaseExchangeKind(), parent) {}

Tsp_cgjhglselect_frm::Tsp_cgjhglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(receiptLinesForReturns(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgjhglselect_frm"_s);
}
ld::family::DocumentFindForm* Tsp_cgjhglselect_frm::createFindForm() {
    return ::sp_cgjhglselectfind_frm = new Tsp_cgjhglselectfind_frm(this);
}

Tsp_cgjhglselect02_frm::Tsp_cgjhglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(receiptLinesForExchanges(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_cgjhglselect02_frm"_s);
}
ld::family::DocumentFindForm* Tsp_cgjhglselect02_frm::createFindForm() {
    return ::sp_cgjhglselect02find_frm = new Tsp_cgjhglselect02find_frm(this);
}

Tsp_cgjhglselectfind_frm::Tsp_cgjhglselectfind_frm(QWidget* parent)
    : DocumentFindForm(receiptLinesForReturns(), parent, Execution::Shown) {
    setObjectName(u"sp_cgjhglselectfind_frm"_s);
}
Tsp_cgjhglselect02find_frm::Tsp_cgjhglselect02find_frm(QWidget* parent)
    : DocumentFindForm(receiptLinesForExchanges(), parent, Execution::Shown) {
    setObjectName(u"sp_cgjhglselect02find_frm"_s);
}

// 查看 in the receipt-line pickers shows the receipt in its own entry form.
ld::family::DocumentEntryForm* Tsp_cgjhglselect_frm::newLookForm() { return new Tsp_cgjhgladd_frm(this); }
ld::family::DocumentEntryForm* Tsp_cgjhglselect02_frm::newLookForm() { return new Tsp_cgjhgladd_frm(this); }
