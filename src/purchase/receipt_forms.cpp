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
#include "family/headerboxes.h"
#include "kit/ui/messages.h"
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_kcbjselect.h"
#include "goods/pickers/sp_spselect.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_cgjhgl_frm> sp_cgjhgl_frm;
QPointer<Tsp_cgjhgladd_frm> sp_cgjhgladd_frm;
QPointer<Tsp_cgjhglsz_frm> sp_cgjhglsz_frm;
QPointer<Tsp_cgjhglfind_frm> sp_cgjhglfind_frm;
QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;
QPointer<Tsp_cgjhglselect_cgjhfind_frm> sp_cgjhglselect_cgjhfind_frm;

namespace ld::purchase {

namespace {

using family::DocumentEntryForm;

// The picker parameters every line picker of the entry form reads: the
// form's price, quantity and discount settings, its warehouse, its lines
// and its partner-discount box.
void setLinePickParameters(const family::EntryConfig* config, const QString& warehouseName,
                           dataset::DataSet* lines, QLineEdit* discountBox) {
    ::gLszfc.ckmc = warehouseName;
    if (config) {
        ::gSpSpbs.dj = config->priceSource;
        ::gSpSpbs.sl = config->quantity;
        ::gSpSpbs.zk = config->discountShown ? config->discountRule : u"1"_s;
        ::gSpSpbs.zkcs = config->discountFactor;
    }
    ::gPickTarget = lines;
    ::gPickEdit = discountBox;
    ::gScanBarcode.clear();
}

// Shows a line picker of the entry form modally; the picker stays (hidden)
// until the entry form, its parent, goes.
template <class Picker>
void runLinePicker(DocumentEntryForm& f, QPointer<Picker>& picker, const std::function<void(Picker*, bool)>& prepare) {
    ui::guarded(&f, u"出现错误,可能是数据库连接中断引起的!"_s, [&] {
        if (!f.postPendingLine()) return;
        setLinePickParameters(&f.config(), f.warehouseName(), f.lines(), f.findChild<QLineEdit*>(u"Edit35"_s));
        const bool created = !picker;
        if (created) picker = new Picker(&f);
        if (prepare) prepare(picker, created);
        picker->exec();
        ::gPickTarget = nullptr;
    });
}

// The receipt's own header boxes live on the entry form; the hooks find them
// by name, so one hooks object serves every form of the kind.
class ReceiptHooks : public family::DocumentHooks {
public:
    void buildHeader(DocumentEntryForm& f, QGridLayout* g, int& row) override {
        g->addWidget(new QLabel(u"供应商单号"_s, &f), row, 0);
        auto* number = new QLineEdit(&f);
        number->setObjectName(u"Edit77"_s);
        g->addWidget(number, row, 1);
        family::addOptionalDate(f, g, row, 3, u"付款期限"_s, u"CheckBox3"_s, u"DateTimePicker3"_s);
        ++row;
        family::buildMoneySection(f, g, row);
    }

    void applySettings(DocumentEntryForm& f, const family::EntryConfig& c) override {
        family::applyMoneySection(f, c);
    }

    void clearHeader(DocumentEntryForm& f) override {
        f.findChild<QLineEdit*>(u"Edit77"_s)->clear();
        family::clearOptionalDate(f, u"CheckBox3"_s, u"DateTimePicker3"_s);
        family::clearMoneySection(f);
    }

    void loadHeader(DocumentEntryForm& f, const family::Row& h) override {
        f.findChild<QLineEdit*>(u"Edit77"_s)->setText(h.value(u"wldwdh"_s).toString());
        family::loadOptionalDate(f, u"CheckBox3"_s, u"DateTimePicker3"_s, h.value(u"fkqx"_s));
        family::loadMoneySection(f, h);
    }

    bool readHeader(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) override {
        h.insert(u"wldwdh"_s, f.findChild<QLineEdit*>(u"Edit77"_s)->text());
        h.insert(u"fkqx"_s, family::optionalDate(f, u"CheckBox3"_s, u"DateTimePicker3"_s));
        return family::readMoneySection(f, h, total, message, focus);
    }

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        const auto item = [&](const char* name, const QString& text, auto handler) {
            QAction* a = menu->addAction(text);
            a->setObjectName(QString::fromLatin1(name));
            QObject::connect(a, &QAction::triggered, &f, [&f, handler] { handler(f); });
        };
        item("N2", u"采购订单"_s, [](DocumentEntryForm& form) { drawOrdersInto(form); });
        item("N6", u"采购进货"_s, [](DocumentEntryForm& form) {
            if (!form.postPendingLine()) return;
            ::gSpSpbs.qtxzms = 1;
            // Every showing starts from the newest receipts.
            if (!::sp_cgjhglselect_cgjh_frm) ::sp_cgjhglselect_cgjh_frm = new Tsp_cgjhglselect_cgjh_frm(&form, &form);
            else ::sp_cgjhglselect_cgjh_frm->SpeedButton66Click();
            ::sp_cgjhglselect_cgjh_frm->exec();
        });
        item("MenuItem2", u"供应商--商品关联"_s, [](DocumentEntryForm& form) {
            if (form.partnerCode().isEmpty()) return ui::information(&form, u"供应商编号不能为空!"_s);
            ::gGlBs.gysbh = form.partnerCode();
            ::gGlBs.gysms = 1;
            runLinePicker<Tsp_gys_spglselect_frm>(form, ::sp_gys_spglselect_frm, {});
        });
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
        item("N1", u"库存报警信息"_s, [](DocumentEntryForm& form) {
            ::gSpSpbs.qtxzms = 1;
            runLinePicker<Tsp_kcbjselect_frm>(form, ::sp_kcbjselect_frm, {});
        });
        item("N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
            ::gSpSpbs.qtxzms = 1;
            runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
        });
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> receiptHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<ReceiptHooks>();
    return hooks;
}

void installGoodsPicker() {
    family::setGoodsPicker([](QWidget* parent, const family::GoodsPickRequest& r) {
        setLinePickParameters(r.config, r.warehouseName, r.lines, r.discountBox);
        ::gSpSpbs.spxzms = r.mode;
        if (!r.code.isEmpty()) {
            // A typed code with several matches: a picker of its own for this call, listing them.
            Tsp_spselect_frm picker(parent);
            picker.PickOnce = u"Y"_s;
            picker.runList({u"SELECT * FROM sp_spb WHERE spbh LIKE ? ORDER BY spbh"_s, {u"%"_s + r.code + u"%"_s}});
            picker.exec();
        } else {
            if (!::sp_spselect_frm) ::sp_spselect_frm = new Tsp_spselect_frm();
            ::sp_spselect_frm->PickOnce = r.once ? u"Y"_s : u"N"_s;
            ::sp_spselect_frm->exec();
        }
        ::gPickTarget = nullptr;
    });
}

void registerReceiptActions() {
    installGoodsPicker();
    shell::registerAction(purchaseReceiptKind().action, [] {
        if (!::sp_cgjhgl_frm) ::sp_cgjhgl_frm = new Tsp_cgjhgl_frm();
        shell::showChild(::sp_cgjhgl_frm);
    });
}

}  // namespace ld::purchase

using ld::purchase::purchaseReceiptKind;
using ld::purchase::receiptHooks;

Tsp_cgjhgl_frm::Tsp_cgjhgl_frm(QWidget* parent)
    : DocumentListForm(purchaseReceiptKind(), receiptHooks(), parent) {}

QDialog* Tsp_cgjhgl_frm::createSettingsForm() {
    ::sp_cgjhglsz_frm = new Tsp_cgjhglsz_frm();
    return ::sp_cgjhglsz_frm;
}

QDialog* Tsp_cgjhgl_frm::createFindForm() {
    ::sp_cgjhglfind_frm = new Tsp_cgjhglfind_frm();
    return ::sp_cgjhglfind_frm;
}

ld::family::DocumentEntryForm* Tsp_cgjhgl_frm::newEntryForm() {
    ::sp_cgjhgladd_frm = new Tsp_cgjhgladd_frm();
    return ::sp_cgjhgladd_frm;
}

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
