#include "family/headerboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/db/connection.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::family {

void buildMoneySection(DocumentEntryForm& f, QGridLayout* g, int& row) {
    const MoneyDocumentKind& m = *f.kind().money;
    auto* money = new QGroupBox(m.sectionCaption, &f);
    money->setObjectName(u"GroupBox53"_s);
    auto* grid = new QGridLayout(money);
    const auto pickedCombo = [&](int column, const QString& label, const char* name, const char* table,
                                 const char* field, const char* button, auto pick) {
        grid->addWidget(new QLabel(label, money), 0, column);
        QComboBox* box = f.listCombo(QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(field));
        box->setParent(money);
        grid->addWidget(box, 0, column + 1);
        f.addListPicker(box, QString::fromLatin1(button), pick);
    };
    pickedCombo(0, u"支付方式"_s, "ComboBox67", "sp_zffsb", "zffs", "SpeedButton67", [] {
        return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString();
    });
    pickedCombo(3, u"帐户名称"_s, "ComboBox68", "sp_zhxxb", "zhmc", "SpeedButton68", [] {
        return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString();
    });
    grid->addWidget(new QLabel(m.amountLabel, money), 0, 6);
    auto* paid = new QLineEdit(money);
    paid->setObjectName(u"Edit70"_s);
    grid->addWidget(paid, 0, 7);
    auto* hint = new QLabel(money);
    hint->setObjectName(u"Label53"_s);
    hint->setWordWrap(true);  // a narrow form wraps the hint instead of cutting it
    grid->addWidget(hint, 1, 0, 1, 8);
    g->addWidget(money, row++, 0, 1, 6);
}

void applyMoneySection(DocumentEntryForm& f, const EntryConfig& c) {
    auto* section = f.findChild<QGroupBox*>(u"GroupBox53"_s);
    if (!section || !f.kind().money) return;
    section->setVisible(c.moneyOn);
    f.findChild<QLabel*>(u"Label53"_s)
        ->setText(c.moneyAudited ? f.kind().money->hintAudited : f.kind().money->hintUnaudited);
}

void clearMoneySection(DocumentEntryForm& f) {
    if (auto* paid = f.findChild<QLineEdit*>(u"Edit70"_s)) paid->clear();
}

void loadMoneySection(DocumentEntryForm& f, const QVariantMap& h) {
    auto* paid = f.findChild<QLineEdit*>(u"Edit70"_s);
    if (!paid) return;
    f.findChild<QComboBox*>(u"ComboBox67"_s)->setEditText(h.value(u"zffs"_s).toString());
    f.findChild<QComboBox*>(u"ComboBox68"_s)->setEditText(h.value(u"zhmc"_s).toString());
    paid->setText(h.value(u"cxyje"_s).toString());
}

bool readMoneyBoxes(DocumentEntryForm& f, QVariantMap& h, QString& message, QWidget*& focus) {
    auto* section = f.findChild<QGroupBox*>(u"GroupBox53"_s);
    if (!section || !f.kind().money) return true;
    const MoneyDocumentKind& m = *f.kind().money;
    QComboBox* zffs = f.findChild<QComboBox*>(u"ComboBox67"_s);
    QComboBox* zhmc = f.findChild<QComboBox*>(u"ComboBox68"_s);
    QLineEdit* paid = f.findChild<QLineEdit*>(u"Edit70"_s);
    if (section->isHidden()) {
        // A document saved with the section switched off carries no money.
        h.insert(u"zffs"_s, QString());
        h.insert(u"zhmc"_s, QString());
        h.insert(u"cxyje"_s, 0.0);
        return true;
    }
    const auto refuse = [&](const QString& text, QWidget* w) {
        message = text;
        focus = w;
        return false;
    };
    if (!zffs->currentText().isEmpty() && zffs->findText(zffs->currentText()) < 0)
        return refuse(m.unknownMethod, zffs);
    if (!zhmc->currentText().isEmpty() && zhmc->findText(zhmc->currentText()) < 0)
        return refuse(u"没有这个帐户名称,请从下拉框中选择!"_s, zhmc);
    double amount = 0;
    if (!paid->text().trimmed().isEmpty()) {
        const std::optional<double> typed = dataset::readDecimal(paid->text());
        if (!typed || !dataset::isStorable(*typed)) return refuse(m.notNumber, paid);
        amount = *typed;
    }
    amount = dataset::roundTo(amount, ::gSpSz.jews);
    if (!m.belowZero.isEmpty() && amount < 0) return refuse(m.belowZero, paid);
    h.insert(u"zffs"_s, zffs->currentText());
    h.insert(u"zhmc"_s, zhmc->currentText());
    h.insert(u"cxyje"_s, amount);
    return true;
}

bool readMoneySection(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) {
    auto* section = f.findChild<QGroupBox*>(u"GroupBox53"_s);
    if (!section || !f.kind().money || section->isHidden()) return true;
    const MoneyDocumentKind& m = *f.kind().money;
    const double amount = h.value(u"cxyje"_s).toDouble();
    const auto refuse = [&](const QString& text) {
        message = text;
        focus = f.findChild<QLineEdit*>(u"Edit70"_s);
        return false;
    };
    if (total >= 0 && (amount < 0 || amount > total)) return refuse(m.aboveTotal);
    if (total < 0 && (amount > 0 || amount < total)) return refuse(m.belowTotal);
    return true;
}

void addDepositBox(DocumentEntryForm& f, QGridLayout* g, int row, int column) {
    g->addWidget(new QLabel(u"所需订金"_s, &f), row, column);
    auto* deposit = new QLineEdit(&f);
    deposit->setObjectName(f.kind().forms.depositBox);
    g->addWidget(deposit, row, column + 1);
}

namespace {
// The deposit box; none for a kind without one (an empty name would match any box).
QLineEdit* depositBox(DocumentEntryForm& f) {
    const QString& name = f.kind().forms.depositBox;
    return name.isEmpty() ? nullptr : f.findChild<QLineEdit*>(name);
}
}  // namespace

void clearDeposit(DocumentEntryForm& f) {
    if (QLineEdit* deposit = depositBox(f)) deposit->clear();
}

void loadDeposit(DocumentEntryForm& f, const QVariantMap& h) {
    if (QLineEdit* deposit = depositBox(f)) deposit->setText(h.value(u"sxdj"_s).toString());
}

bool readDepositBox(DocumentEntryForm& f, QVariantMap& h, QString& message, QWidget*& focus) {
    const DocumentForms& forms = f.kind().forms;
    QLineEdit* deposit = depositBox(f);
    if (!deposit) return true;
    const auto refuse = [&](const QString& text) {
        message = text;
        focus = deposit;
        return false;
    };
    double sxdj = 0;
    if (!deposit->text().trimmed().isEmpty()) {
        const std::optional<double> typed = dataset::readDecimal(deposit->text());
        if (!typed || !dataset::isStorable(*typed)) return refuse(u"您输入的不是小数类型的所需订金!"_s);
        sxdj = *typed;
    }
    sxdj = dataset::roundTo(sxdj, ::gSpSz.jews);
    if (sxdj < 0 && !forms.depositBelowZero.isEmpty()) return refuse(forms.depositBelowZero);
    h.insert(u"sxdj"_s, sxdj);
    return true;
}

bool readDeposit(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) {
    QLineEdit* deposit = depositBox(f);
    if (!deposit) return true;
    const double sxdj = h.value(u"sxdj"_s).toDouble();
    if (sxdj >= 0 && sxdj <= total) return true;
    message = u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s;
    focus = deposit;
    return false;
}

bool readDepositAndMoneyBoxes(DocumentEntryForm& f, QVariantMap& h, QString& message, QWidget*& focus) {
    return readDepositBox(f, h, message, focus) && readMoneyBoxes(f, h, message, focus);
}

bool checkDepositAndMoney(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) {
    return readDeposit(f, h, total, message, focus) && readMoneySection(f, h, total, message, focus);
}

void addOptionalDate(DocumentEntryForm& f, QGridLayout* g, int row, int column, const QString& caption,
                     const QString& tickName, const QString& dateName) {
    auto* tick = new QCheckBox(caption, &f);
    tick->setObjectName(tickName);
    g->addWidget(tick, row, column);
    auto* date = new QDateEdit(&f);
    date->setObjectName(dateName);
    date->setCalendarPopup(true);
    date->setDisplayFormat(u"yyyy-MM-dd"_s);
    g->addWidget(date, row, column + 1);
    QObject::connect(tick, &QCheckBox::toggled, date, &QWidget::setEnabled);
}

void clearOptionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName) {
    f.findChild<QCheckBox*>(tickName)->setChecked(false);
    f.findChild<QDateEdit*>(dateName)->setDate(QDate::currentDate());
    f.findChild<QDateEdit*>(dateName)->setEnabled(false);
}

void loadOptionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName, const QVariant& value) {
    const QDateTime d = db::toDateTime(value);
    f.findChild<QCheckBox*>(tickName)->setChecked(d.isValid());
    f.findChild<QDateEdit*>(dateName)->setDate(d.isValid() ? d.date() : QDate::currentDate());
}

QVariant optionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName) {
    if (!f.findChild<QCheckBox*>(tickName)->isChecked()) return {};
    return QDateTime(f.findChild<QDateEdit*>(dateName)->date(), QTime(0, 0));
}

}  // namespace ld::family
