#include "family/headerboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "family/documentforms.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

// "付款" of "付款单": the word the section's captions and messages are built from.
QString moneyWord(const DocumentEntryForm& f) { return f.kind().money ? f.kind().money->noun.left(2) : QString(); }

}  // namespace

void buildMoneySection(DocumentEntryForm& f, QGridLayout* g, int& row) {
    const QString word = moneyWord(f);
    auto* money = new QGroupBox(word + u"管理"_s, &f);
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
    m->addWidget(new QLabel(word + u"金额"_s, money), 0, 6);
    auto* paid = new QLineEdit(money);
    paid->setObjectName(u"Edit70"_s);
    m->addWidget(paid, 0, 7);
    auto* hint = new QLabel(money);
    hint->setObjectName(u"Label53"_s);
    m->addWidget(hint, 1, 0, 1, 8);
    g->addWidget(money, row++, 0, 1, 6);
}

void applyMoneySection(DocumentEntryForm& f, const EntryConfig& c) {
    if (!f.kind().money) return;
    const QString noun = f.kind().money->noun;
    f.findChild<QGroupBox*>(u"GroupBox53"_s)->setVisible(c.moneyOn);
    f.findChild<QLabel*>(u"Label53"_s)
        ->setText(u"提示:审核"_s + f.kind().noun + u"时,将会自动在"_s + noun + u"管理中生成一笔对应"_s +
                  (c.moneyAudited ? u"已审核"_s : u"未审核"_s) + u"的"_s + noun + u"!"_s);
}

void clearMoneySection(DocumentEntryForm& f) { f.findChild<QLineEdit*>(u"Edit70"_s)->clear(); }

void loadMoneySection(DocumentEntryForm& f, const QVariantMap& h) {
    f.findChild<QComboBox*>(u"ComboBox67"_s)->setEditText(h.value(u"zffs"_s).toString());
    f.findChild<QComboBox*>(u"ComboBox68"_s)->setEditText(h.value(u"zhmc"_s).toString());
    f.findChild<QLineEdit*>(u"Edit70"_s)->setText(h.value(u"cxyje"_s).toString());
}

bool readMoneySection(DocumentEntryForm& f, QVariantMap& h, double total, QString& message, QWidget*& focus) {
    const QString word = moneyWord(f);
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
        if (!ok) return refuse(u"您输入的不是小数类型的"_s + word + u"金额!"_s, paid);
    }
    amount = dataset::roundTo(amount, ::gSpSz.jews);
    if (total >= 0 && (amount < 0 || amount > total))
        return refuse(word + u"金额不正常,"_s + word + u"金额应为不大于单据总额的正数或零!"_s, paid);
    if (total < 0 && (amount > 0 || amount < total))
        return refuse(word + u"金额不正常,"_s + word + u"金额应为不小于单据总额的负数或零!"_s, paid);
    h.insert(u"zffs"_s, zffs->currentText());
    h.insert(u"zhmc"_s, zhmc->currentText());
    h.insert(u"cxyje"_s, amount);
    return true;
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
    if (d.isValid()) f.findChild<QDateEdit*>(dateName)->setDate(d.date());
}

QVariant optionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName) {
    if (!f.findChild<QCheckBox*>(tickName)->isChecked()) return {};
    return QDateTime(f.findChild<QDateEdit*>(dateName)->date(), QTime(0, 0));
}

}  // namespace ld::family
