#include "family/moneysection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/sectionsupport.h"
#include "kit/dataset/numbers.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {
constexpr int kListBoxWidth = 150;
}  // namespace

void MoneySection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    const MoneyDocumentKind& m = *m_kind.finance.money;
    m_group = new QGroupBox(m.sectionCaption, &f);
    m_group->setObjectName(u"GroupBox53"_s);
    auto* g = new QGridLayout(m_group);
    const auto pickedCombo = [&](int column, const QString& label, const char* name, const char* table,
                                 const char* field, const char* button, auto pick) {
        g->addWidget(new QLabel(label, m_group), 0, column);
        QComboBox* box = f.listCombo(QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(field));
        box->setParent(m_group);
        // Room for a method's or an account's name, as wide as the other boxes of the header.
        box->setMinimumWidth(kListBoxWidth);
        g->addWidget(box, 0, column + 1);
        g->setColumnStretch(column + 1, 1);
        f.addListPicker(box, QString::fromLatin1(button), pick);
        return box;
    };
    m_method = pickedCombo(0, u"支付方式"_s, "ComboBox67", "sp_zffsb", "zffs", "SpeedButton67", [] {
        return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString();
    });
    m_account = pickedCombo(3, u"帐户名称"_s, "ComboBox68", "sp_zhxxb", "zhmc", "SpeedButton68", [] {
        return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString();
    });
    g->addWidget(new QLabel(m.amountLabel, m_group), 0, 6);
    m_paid = sections::namedEdit(m_group, u"Edit70"_s);
    g->addWidget(m_paid, 0, 7);
    m_hint = new QLabel(m_group);
    m_hint->setObjectName(u"Label53"_s);
    m_hint->setWordWrap(true);  // a narrow form wraps the hint instead of cutting it
    g->addWidget(m_hint, 1, 0, 1, 8);
    grid.whole(m_group);
}

void MoneySection::apply(const EntryConfig& c, const EntrySettings&) {
    m_group->setVisible(c.moneyOn);
    m_hint->setText(c.moneyAudited ? m_kind.finance.money->hintAudited : m_kind.finance.money->hintUnaudited);
}

void MoneySection::clear() {
    m_method->setEditText({});
    m_account->setEditText({});
    m_paid->clear();
}

void MoneySection::load(const Row& h) {
    m_method->setEditText(h.value(u"zffs"_s).toString());
    m_account->setEditText(h.value(u"zhmc"_s).toString());
    m_paid->setText(h.value(u"cxyje"_s).toString());
}

bool MoneySection::check(SaveStage stage, SaveCheck& c) {
    const MoneyDocumentKind& m = *m_kind.finance.money;
    if (stage == SaveStage::Boxes) {
        if (m_group->isHidden()) {
            // A document saved with the section switched off carries no money.
            c.header.insert(u"zffs"_s, QString());
            c.header.insert(u"zhmc"_s, QString());
            c.header.insert(u"cxyje"_s, 0.0);
            return true;
        }
        if (!m_method->currentText().isEmpty() && m_method->findText(m_method->currentText()) < 0)
            return c.refuse(m.unknownMethod, m_method);
        if (!m_account->currentText().isEmpty() && m_account->findText(m_account->currentText()) < 0)
            return c.refuse(u"没有这个帐户名称,请从下拉框中选择!"_s, m_account);
        double amount = 0;
        if (!m_paid->text().trimmed().isEmpty()) {
            const std::optional<double> typed = dataset::readDecimal(m_paid->text());
            if (!typed || !dataset::isStorable(*typed)) return c.refuse(m.notNumber, m_paid);
            amount = *typed;
        }
        amount = dataset::roundTo(amount, ::gSpSz.jews);
        if (!m.belowZero.isEmpty() && amount < 0) return c.refuse(m.belowZero, m_paid);
        c.header.insert(u"zffs"_s, m_method->currentText());
        c.header.insert(u"zhmc"_s, m_account->currentText());
        c.header.insert(u"cxyje"_s, amount);
        return true;
    }
    if (stage != SaveStage::Total || m_group->isHidden()) return true;
    const double amount = c.header.value(u"cxyje"_s).toDouble();
    if (c.total >= 0 && (amount < 0 || amount > c.total)) return c.refuse(m.aboveTotal, m_paid);
    if (c.total < 0 && (amount > 0 || amount < c.total)) return c.refuse(m.belowTotal, m_paid);
    return true;
}

void MoneySection::buildSettings(SettingsBoxes& b) {
    m_dialog = b.dialog();
    // Named after the entry form's money section: a return's refund is 收款 though it makes a payment.
    const QString money2 = m_kind.finance.money->sectionCaption.left(2);
    auto* money = new QGroupBox(money2 + u"管理"_s, b.dialog());
    auto* ml = new QVBoxLayout(money);
    m_off = new QCheckBox(u"关闭"_s + money2 + u"管理"_s, money);
    m_off->setObjectName(u"CheckBox53"_s);
    ml->addWidget(m_off);
    m_group = new QGroupBox(money2 + u"规则"_s, money);
    m_group->setObjectName(u"GroupBox53"_s);
    auto* mr = new QVBoxLayout(m_group);
    const QString head = u"审核"_s + m_kind.identity.noun + u"时,自动生成"_s;
    m_audited = new QRadioButton(head + u"已审核的"_s + m_kind.finance.money->described(), m_group);
    m_audited->setObjectName(u"RadioButton53"_s);
    m_unaudited = new QRadioButton(head + u"未审核的"_s + m_kind.finance.money->described(), m_group);
    m_unaudited->setObjectName(u"RadioButton54"_s);
    mr->addWidget(m_audited);
    mr->addWidget(m_unaudited);
    ml->addWidget(m_group);
    b.rules()->addWidget(money);
    QObject::connect(m_off, &QCheckBox::toggled, m_group, [this] { refreshSettings(); });
}

void MoneySection::refreshSettings() {
    for (QRadioButton* r : {m_audited, m_unaudited}) r->setEnabled(!m_off->isChecked());
}

void MoneySection::showSettings(const EntrySettings&, const EntryConfig& e) {
    m_off->setChecked(!e.moneyOn);
    (e.moneyAudited ? m_audited : m_unaudited)->setChecked(true);
    refreshSettings();
}

bool MoneySection::checkSettings() {
    if (m_off->isChecked() || m_audited->isChecked() || m_unaudited->isChecked()) return true;
    ui::information(m_dialog, u"请选择一种"_s + m_kind.finance.money->sectionCaption.left(2) + u"规则!"_s);
    return false;
}

void MoneySection::settingsItems(std::vector<SettingWrite>&, std::vector<SettingWrite>& rules) const {
    // A closed section keeps no rule of its own: "1", whatever radio was left chosen.
    const bool off = m_off->isChecked();
    const QString sz = !off && m_unaudited->isChecked() ? u"2"_s : u"1"_s;
    rules.push_back({u"cw"_s,
                     m_kind.finance.money->sectionCaption.left(2),
                     {sections::yn(!off), sz, {}},
                     !off && sz == u"1"_s});
}

void MoneySection::reportColumns(SectionColumns& columns) const {
    const MoneyDocumentKind& m = *m_kind.finance.money;
    columns.add(ColumnPlace::Money, {u"zffs"_s, u"支付方式"_s, 60});
    columns.add(ColumnPlace::Money, {u"zhmc"_s, u"帐户名称"_s, 60});
    columns.add(ColumnPlace::Money, {u"cxyje"_s, m.amountLabel, 70, ColumnFormat::Amount});
    columns.add(ColumnPlace::Money, {u"cwdh"_s, m.side->noun + u"号"_s, 88});
}

}  // namespace ld::family
