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
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_kcbjselect.h"
#include "goods/pickers/sp_spselect.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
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
        auto* dueTick = new QCheckBox(u"付款期限"_s, &f);
        dueTick->setObjectName(u"CheckBox3"_s);
        g->addWidget(dueTick, row, 3);
        auto* due = new QDateEdit(&f);
        due->setObjectName(u"DateTimePicker3"_s);
        due->setCalendarPopup(true);
        due->setDisplayFormat(u"yyyy-MM-dd"_s);
        g->addWidget(due, row, 4);
        QObject::connect(dueTick, &QCheckBox::toggled, due, &QWidget::setEnabled);
        ++row;
        auto* money = new QGroupBox(u"付款管理"_s, &f);
        money->setObjectName(u"GroupBox53"_s);
        auto* m = new QGridLayout(money);
        const auto pickedCombo = [&](int column, const QString& label, const char* name, const char* table,
                                     const char* field, const char* button, auto pick) {
            m->addWidget(new QLabel(label, money), 0, column);
            QComboBox* box = f.listCombo(QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(field));
            box->setParent(money);
            m->addWidget(box, 0, column + 1);
            f.addListPicker(box, QString::fromLatin1(button), pick);
        };
        pickedCombo(0, u"支付方式"_s, "ComboBox67", "sp_zffsb", "zffs", "SpeedButton67", [] {
            return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString();
        });
        pickedCombo(3, u"帐户名称"_s, "ComboBox68", "sp_zhxxb", "zhmc", "SpeedButton68", [] {
            return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString();
        });
        m->addWidget(new QLabel(u"付款金额"_s, money), 0, 6);
        auto* paid = new QLineEdit(money);
        paid->setObjectName(u"Edit70"_s);
        m->addWidget(paid, 0, 7);
        auto* hint = new QLabel(money);
        hint->setObjectName(u"Label53"_s);
        m->addWidget(hint, 1, 0, 1, 8);
        g->addWidget(money, row++, 0, 1, 6);
    }

    void applySettings(DocumentEntryForm& f, const family::EntryConfig& c) override {
        f.findChild<QGroupBox*>(u"GroupBox53"_s)->setVisible(c.moneyOn);
        f.findChild<QLabel*>(u"Label53"_s)
            ->setText(c.moneyAudited ? u"提示:审核采购进货时,将会自动在付款单管理中生成一笔对应已审核的付款单!"_s
                                     : u"提示:审核采购进货时,将会自动在付款单管理中生成一笔对应未审核的付款单!"_s);
    }

    void clearHeader(DocumentEntryForm& f) override {
        f.findChild<QLineEdit*>(u"Edit77"_s)->clear();
        f.findChild<QCheckBox*>(u"CheckBox3"_s)->setChecked(false);
        f.findChild<QDateEdit*>(u"DateTimePicker3"_s)->setDate(QDate::currentDate());
        f.findChild<QDateEdit*>(u"DateTimePicker3"_s)->setEnabled(false);
        f.findChild<QLineEdit*>(u"Edit70"_s)->clear();
    }

    void loadHeader(DocumentEntryForm& f, const family::Row& h) override {
        f.findChild<QLineEdit*>(u"Edit77"_s)->setText(h.value(u"wldwdh"_s).toString());
        const QDateTime due = db::toDateTime(h.value(u"fkqx"_s));
        f.findChild<QCheckBox*>(u"CheckBox3"_s)->setChecked(due.isValid());
        if (due.isValid()) f.findChild<QDateEdit*>(u"DateTimePicker3"_s)->setDate(due.date());
        f.findChild<QComboBox*>(u"ComboBox67"_s)->setEditText(h.value(u"zffs"_s).toString());
        f.findChild<QComboBox*>(u"ComboBox68"_s)->setEditText(h.value(u"zhmc"_s).toString());
        f.findChild<QLineEdit*>(u"Edit70"_s)->setText(h.value(u"cxyje"_s).toString());
    }

    bool readHeader(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) override {
        h.insert(u"wldwdh"_s, f.findChild<QLineEdit*>(u"Edit77"_s)->text());
        const bool due = f.findChild<QCheckBox*>(u"CheckBox3"_s)->isChecked();
        h.insert(u"fkqx"_s, due ? QVariant(QDateTime(f.findChild<QDateEdit*>(u"DateTimePicker3"_s)->date(), QTime(0, 0)))
                                : QVariant());
        QComboBox* zffs = f.findChild<QComboBox*>(u"ComboBox67"_s);
        QComboBox* zhmc = f.findChild<QComboBox*>(u"ComboBox68"_s);
        QLineEdit* paid = f.findChild<QLineEdit*>(u"Edit70"_s);
        const auto refuse = [&](const QString& text, QWidget* w) {
            message = text;
            focus = w;
            return false;
        };
        if (!zffs->currentText().isEmpty() && zffs->findText(zffs->currentText()) < 0)
            return refuse(u"没有这个支付方式,请从下拉框中选择!"_s, zffs);
        if (!zhmc->currentText().isEmpty() && zhmc->findText(zhmc->currentText()) < 0)
            return refuse(u"没有这个帐户名称,请从下拉框中选择!"_s, zhmc);
        double amount = 0;
        if (!paid->text().trimmed().isEmpty()) {
            bool ok = false;
            amount = paid->text().trimmed().toDouble(&ok);
            if (!ok) return refuse(u"您输入的不是小数类型的付款金额!"_s, paid);
        }
        amount = dataset::roundTo(amount, ::gSpSz.jews);
        if (total >= 0 && (amount < 0 || amount > total))
            return refuse(u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s, paid);
        if (total < 0 && (amount > 0 || amount < total))
            return refuse(u"付款金额不正常,付款金额应为不小于单据总额的负数或零!"_s, paid);
        h.insert(u"zffs"_s, zffs->currentText());
        h.insert(u"zhmc"_s, zhmc->currentText());
        h.insert(u"cxyje"_s, amount);
        return true;
    }

    // The order-source and purchase-plan items come with purchase orders.
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        const auto item = [&](const char* name, const QString& text, auto handler) {
            QAction* a = menu->addAction(text);
            a->setObjectName(QString::fromLatin1(name));
            QObject::connect(a, &QAction::triggered, &f, [&f, handler] { handler(f); });
        };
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
