#include "sales/return_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "sales/delivery_forms.h"
#include "sales/return_kind.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xsthgl_frm> sp_xsthgl_frm;
QPointer<Tsp_xsthgladd_frm> sp_xsthgladd_frm;
QPointer<Tsp_xsthglsz_frm> sp_xsthglsz_frm;
QPointer<Tsp_xsthglfind_frm> sp_xsthglfind_frm;
QPointer<Tsp_xshhgl_frm> sp_xshhgl_frm;
QPointer<Tsp_xshhgladd_frm> sp_xshhgladd_frm;
QPointer<Tsp_xshhglsz_frm> sp_xshhglsz_frm;
QPointer<Tsp_xshhglfind_frm> sp_xshhglfind_frm;
QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;
QPointer<Tsp_xschglselect02_frm> sp_xschglselect02_frm;
QPointer<Tsp_xschglselectfind_frm> sp_xschglselectfind_frm;
QPointer<Tsp_xschglselect02find_frm> sp_xschglselect02find_frm;

namespace ld::sales {

namespace {

using family::DocumentEntryForm;

// The return and the exchange differ only in the delivery-line picker of their menu.
template <class Picker>
class DrawingHooks : public family::TradeDocumentHooks {
public:
    DrawingHooks(const family::DocumentKind& kind, QPointer<Picker>& picker)
        : TradeDocumentHooks(kind), m_picker(picker) {}

    bool printMemos(family::DocumentListForm& list, const family::Row& h,
                    QHash<QString, QString>& memos) override {
        return customerPrintMemos(list, h, memos);
    }
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        family::addMenuItem(f, menu, "N4", u"销售出货"_s,
                            [this](DocumentEntryForm& form) { family::runDocumentPicker(form, m_picker); });
        addCustomerMenuItems(f, menu, {u"MenuItem2"_s, u"N2"_s, u"N3"_s});
    }

private:
    QPointer<Picker>& m_picker;
};

}  // namespace

std::shared_ptr<family::DocumentHooks> salesReturnHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks =
        std::make_shared<DrawingHooks<Tsp_xschglselect_frm>>(salesReturnKind(), ::sp_xschglselect_frm);
    return hooks;
}

std::shared_ptr<family::DocumentHooks> salesExchangeHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks =
        std::make_shared<DrawingHooks<Tsp_xschglselect02_frm>>(salesExchangeKind(), ::sp_xschglselect02_frm);
    return hooks;
}

void registerSalesReturnActions() {
    shell::registerAction(salesReturnKind().action, [] { shell::openSingle(::sp_xsthgl_frm); });
    shell::registerAction(salesExchangeKind().action, [] { shell::openSingle(::sp_xshhgl_frm); });
}

}  // namespace ld::sales

using ld::family::DocumentCopyPicker;
using ld::sales::salesExchangeHooks;
using ld::sales::salesExchangeKind;
using ld::sales::salesReturnKind;
using ld::sales::deliveryLinesForExchanges;
using ld::sales::deliveryLinesForReturns;
using ld::sales::salesReturnHooks;

Tsp_xsthgl_frm::Tsp_xsthgl_frm(QWidget* parent) : DocumentListForm(salesReturnKind(), salesReturnHooks(), parent) {}
QDialog* Tsp_xsthgl_frm::createSettingsForm() { return ::sp_xsthglsz_frm = new Tsp_xsthglsz_frm(); }
QDialog* Tsp_xsthgl_frm::createFindForm() { return ::sp_xsthglfind_frm = new Tsp_xsthglfind_frm(); }
ld::family::DocumentEntryForm* Tsp_xsthgl_frm::newEntryForm() { return ::sp_xsthgladd_frm = new Tsp_xsthgladd_frm(); }
Tsp_xsthgladd_frm::Tsp_xsthgladd_frm(QWidget* parent) : DocumentEntryForm(salesReturnKind(), salesReturnHooks(), parent) {}
Tsp_xsthglsz_frm::Tsp_xsthglsz_frm(QWidget* parent) : DocumentSettingsForm(salesReturnKind(), parent) {}
Tsp_xsthglfind_frm::Tsp_xsthglfind_frm(QWidget* parent) : DocumentFindForm(salesReturnKind(), parent) {}

Tsp_xshhgl_frm::Tsp_xshhgl_frm(QWidget* parent) : DocumentListForm(salesExchangeKind(), salesExchangeHooks(), parent) {}
QDialog* Tsp_xshhgl_frm::createSettingsForm() { return ::sp_xshhglsz_frm = new Tsp_xshhglsz_frm(); }
QDialog* Tsp_xshhgl_frm::createFindForm() { return ::sp_xshhglfind_frm = new Tsp_xshhglfind_frm(); }
ld::family::DocumentEntryForm* Tsp_xshhgl_frm::newEntryForm() { return ::sp_xshhgladd_frm = new Tsp_xshhgladd_frm(); }
Tsp_xshhgladd_frm::Tsp_xshhgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesExchangeKind(), salesExchangeHooks(), parent) {}
Tsp_xshhglsz_frm::Tsp_xshhglsz_frm(QWidget* parent) : DocumentSettingsForm(salesExchangeKind(), parent) {}
Tsp_xshhglfind_frm::Tsp_xshhglfind_frm(QWidget* parent) : DocumentFindForm(salesExchangeKind(), parent) {}

Tsp_xschglselect_frm::Tsp_xschglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(deliveryLinesForReturns(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xschglselect_frm"_s);
}
ld::family::DocumentFindForm* Tsp_xschglselect_frm::createFindForm() {
    return ::sp_xschglselectfind_frm = new Tsp_xschglselectfind_frm(this);
}

Tsp_xschglselect02_frm::Tsp_xschglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(deliveryLinesForExchanges(), target, parent, DocumentCopyPicker::Role::Draw) {
    setObjectName(u"sp_xschglselect02_frm"_s);
}
ld::family::DocumentFindForm* Tsp_xschglselect02_frm::createFindForm() {
    return ::sp_xschglselect02find_frm = new Tsp_xschglselect02find_frm(this);
}

Tsp_xschglselectfind_frm::Tsp_xschglselectfind_frm(QWidget* parent)
    : DocumentFindForm(deliveryLinesForReturns(), parent, Execution::Shown) {
    setObjectName(u"sp_xschglselectfind_frm"_s);
}
Tsp_xschglselect02find_frm::Tsp_xschglselect02find_frm(QWidget* parent)
    : DocumentFindForm(deliveryLinesForExchanges(), parent, Execution::Shown) {
    setObjectName(u"sp_xschglselect02find_frm"_s);
}

// 查看 in the delivery-line pickers shows the delivery in its own entry form.
ld::family::DocumentEntryForm* Tsp_xschglselect_frm::newLookForm() { return new Tsp_xschgladd_frm(this); }
ld::family::DocumentEntryForm* Tsp_xschglselect02_frm::newLookForm() { return new Tsp_xschgladd_frm(this); }
