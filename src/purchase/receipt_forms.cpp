#include "purchase/receipt_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "kit/db/connection.h"
#include "kit/ui/messages.h"
#include "goods/pickers/sp_spselect.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "family/tradehooks.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgjhgl_frm> sp_cgjhgl_frm;
QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;
QPointer<Tsp_cgjhglselect_cgjhfind_frm> sp_cgjhglselect_cgjhfind_frm;

namespace ld::purchase {

namespace {

using family::DocumentEntryForm;
using family::runLinePicker;

// The receipt adds to the shared trading header only its "其它信息" menu.
class ReceiptHooks : public family::TradeDocumentHooks {
public:
    ReceiptHooks() : TradeDocumentHooks(purchaseReceiptKind()) {}

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        family::addMenuItem(f, menu, "N2", u"采购订单"_s, [](DocumentEntryForm& form) { drawOrdersInto(form); });
        family::addMenuItem(f, menu, "N6", u"采购进货"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_cgjhglselect_cgjh_frm);
        });
        addSupplierMenuItems(f, menu, {u"MenuItem2"_s, u"N4"_s, u"N1"_s});
        addPurchasePlanItem(f, menu, "N5");
        addSupplierMenuItems(f, menu, {u"N3"_s});
    }
};

}  // namespace

void addSupplierMenuItems(DocumentEntryForm& f, QMenu* menu, const QStringList& names) {
    const auto item = [&](const char* name, const QString& text, auto handler) {
        if (names.contains(QString::fromLatin1(name))) family::addMenuItem(f, menu, name, text, handler);
    };
    if (names.contains(u"MenuItem2"_s)) addSupplierGoodsItem(f, menu, "MenuItem2");
    item("N4", u"供应商--商品最近进货记录"_s, [](DocumentEntryForm& form) {
        if (form.partnerCode().isEmpty()) return ui::information(&form, u"供应商编号不能为空!"_s);
        const bool otherSupplier = ::gGlBs.gysbh_zj != form.partnerCode();
        ::gGlBs.gysbh_zj = form.partnerCode();
        ::gGlBs.gysms_zj = 1;
        runLinePicker<Tsp_gysspzjjhjlselect_frm>(
            form, ::sp_gysspzjjhjlselect_frm, [&form, otherSupplier](Tsp_gysspzjjhjlselect_frm* p, bool created) {
                if (!created && otherSupplier) p->reloadForSupplier();
                if (!form.config().discountShown) p->hideDiscount();
            });
    });
    if (names.contains(u"N1"_s)) addStockAlarmItem(f, menu, "N1");
    item("N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
        ::gSpSpbs.qtxzms = 1;
        runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
    });
}

std::shared_ptr<family::DocumentHooks> receiptHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<ReceiptHooks>();
    return hooks;
}

void installGoodsPicker() { family::installGoodsPicker(); }

const family::KindForms& receiptForms() {
    static const family::KindForms forms = [] {
        family::KindForms f = family::namedKindForms<Tsp_cgjhgl_frm, Tsp_cgjhgladd_frm, Tsp_cgjhglsz_frm,
                                                     Tsp_cgjhglfind_frm>(purchaseReceiptKind(), receiptHooks);
        f.list = []() -> family::DocumentListForm* { return ::sp_cgjhgl_frm = new Tsp_cgjhgl_frm(); };
        return f;
    }();
    return forms;
}

void registerReceiptActions() { family::registerKindForms(receiptForms()); }

}  // namespace ld::purchase

using ld::purchase::purchaseReceiptKind;
using ld::purchase::receiptHooks;

Tsp_cgjhgl_frm::Tsp_cgjhgl_frm(QWidget* parent) : DocumentListForm(ld::purchase::receiptForms(), parent) {}

Tsp_cgjhgladd_frm::Tsp_cgjhgladd_frm(QWidget* parent)
    : DocumentEntryForm(purchaseReceiptKind(), receiptHooks(), parent) {}

Tsp_cgjhglsz_frm::Tsp_cgjhglsz_frm(QWidget* parent) : DocumentSettingsForm(purchaseReceiptKind(), parent) {}

Tsp_cgjhglfind_frm::Tsp_cgjhglfind_frm(QWidget* parent) : DocumentFindForm(purchaseReceiptKind(), parent) {}

Tsp_cgjhglselect_cgjh_frm::Tsp_cgjhglselect_cgjh_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(purchaseReceiptKind(), target, parent) {}

ld::family::DocumentFindForm* Tsp_cgjhglselect_cgjh_frm::createFindForm() {
    ::sp_cgjhglselect_cgjhfind_frm = new Tsp_cgjhglselect_cgjhfind_frm(this);
    return ::sp_cgjhglselect_cgjhfind_frm;
}

Tsp_cgjhglselect_cgjhfind_frm::Tsp_cgjhglselect_cgjhfind_frm(QWidget* parent)
    : DocumentFindForm(purchaseReceiptKind(), parent) {
    setObjectName(purchaseReceiptKind().forms.copyFindForm);
}
