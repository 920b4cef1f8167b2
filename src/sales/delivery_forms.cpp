#include "sales/delivery_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "sales/delivery_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xschgl_frm> sp_xschgl_frm;
QPointer<Tsp_xschgladd_frm> sp_xschgladd_frm;
QPointer<Tsp_xschglsz_frm> sp_xschglsz_frm;
QPointer<Tsp_xschglfind_frm> sp_xschglfind_frm;
QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;
QPointer<Tsp_xschglselect_xschfind_frm> sp_xschglselect_xschfind_frm;

namespace ld::sales {

namespace {

using family::DocumentEntryForm;

class DeliveryHooks : public family::TradeDocumentHooks {
public:
    DeliveryHooks() : TradeDocumentHooks(salesDeliveryKind()) {}

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        family::addMenuItem(f, menu, "N4", u"销售出货"_s, [](DocumentEntryForm& form) {
            if (!form.postPendingLine()) return;
            ::gSpSpbs.qtxzms = 1;
            // Every showing starts from the newest deliveries.
            if (!::sp_xschglselect_xsch_frm) ::sp_xschglselect_xsch_frm = new Tsp_xschglselect_xsch_frm(&form, &form);
            else ::sp_xschglselect_xsch_frm->SpeedButton66Click();
            ::sp_xschglselect_xsch_frm->exec();
        });
        family::addMenuItem(f, menu, "N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
            ::gSpSpbs.qtxzms = 1;
            family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
        });
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> deliveryHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<DeliveryHooks>();
    return hooks;
}

void registerDeliveryActions() {
    family::installGoodsPicker();
    shell::registerAction(salesDeliveryKind().action, [] {
        if (!::sp_xschgl_frm) ::sp_xschgl_frm = new Tsp_xschgl_frm();
        shell::showChild(::sp_xschgl_frm);
    });
}

}  // namespace ld::sales

using ld::sales::deliveryHooks;
using ld::sales::salesDeliveryKind;

Tsp_xschgl_frm::Tsp_xschgl_frm(QWidget* parent) : DocumentListForm(salesDeliveryKind(), deliveryHooks(), parent) {}

QDialog* Tsp_xschgl_frm::createSettingsForm() {
    ::sp_xschglsz_frm = new Tsp_xschglsz_frm();
    return ::sp_xschglsz_frm;
}

QDialog* Tsp_xschgl_frm::createFindForm() {
    ::sp_xschglfind_frm = new Tsp_xschglfind_frm();
    return ::sp_xschglfind_frm;
}

ld::family::DocumentEntryForm* Tsp_xschgl_frm::newEntryForm() {
    ::sp_xschgladd_frm = new Tsp_xschgladd_frm();
    return ::sp_xschgladd_frm;
}

Tsp_xschgladd_frm::Tsp_xschgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesDeliveryKind(), deliveryHooks(), parent) {}

Tsp_xschglsz_frm::Tsp_xschglsz_frm(QWidget* parent) : DocumentSettingsForm(salesDeliveryKind(), parent) {}

Tsp_xschglfind_frm::Tsp_xschglfind_frm(QWidget* parent) : DocumentFindForm(salesDeliveryKind(), parent) {}

Tsp_xschglselect_xsch_frm::Tsp_xschglselect_xsch_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(salesDeliveryKind(), target, parent) {}

ld::family::DocumentFindForm* Tsp_xschglselect_xsch_frm::createFindForm() {
    ::sp_xschglselect_xschfind_frm = new Tsp_xschglselect_xschfind_frm(this);
    return ::sp_xschglselect_xschfind_frm;
}

Tsp_xschglselect_xschfind_frm::Tsp_xschglselect_xschfind_frm(QWidget* parent)
    : DocumentFindForm(salesDeliveryKind(), parent) {
    setObjectName(salesDeliveryKind().forms.copyFindForm);
}
