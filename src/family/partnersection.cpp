#include "family/partnersection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/sectionsupport.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

QLabel* PartnerSection::caption(const QString& text, const char* item) {
    auto* l = new QLabel(text, m_form);
    if (item) m_captions.insert(QString::fromLatin1(item), l);
    return l;
}

void PartnerSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    buildPartner(f, grid);
    if (m_kind.header.salespersons) {
        // The salespersons' and department's codes stay hidden beside their names.
        const bool shown = ::gSpSz.xsyj == 1;
        for (const SalesPerson& p : salesPeople()) {
            QLabel* l = caption(QString::fromUtf8(p.label));
            l->setObjectName(u"Label"_s + QString::fromLatin1(p.box).mid(4));
            QLineEdit* box = sections::namedEdit(&f, QString::fromLatin1(p.box), true);
            grid.pair(l, box);
            l->setVisible(shown);
            box->setVisible(shown);
            m_salesBoxes.push_back(box);
        }
        grid.endRow();
    }
    m_tax = sections::namedEdit(&f, u"Edit91"_s);
    grid.pair(caption(u"税率(%)"_s, "hsl"), m_tax);
    m_settlement = f.listCombo(u"ComboBox92"_s, u"sp_jzfsb"_s, u"jzfs"_s);
    grid.pair(caption(u"结帐方式"_s, "jzfs"), m_settlement);
    f.addListPicker(m_settlement, u"SpeedButton92"_s,
                    [] { return masterdata::runPicker(::sp_jzfsselect_frm) ? ::gSpJzfs.jzfs : QString(); });
    buildCurrency(f, grid, true);
}

void PartnerSection::buildPartner(DocumentEntryForm& f, HeaderGrid& grid) {
    m_form = &f;
    const QString role = m_kind.forms.partnerRole;
    grid.endRow();
    m_code = sections::namedEdit(&f, u"Edit3"_s);
    grid.pair(caption(role + u"编号"_s, "wldw"), m_code);
    QObject::connect(m_code, &QLineEdit::editingFinished, &f, [this] { codeLeft(); });
    f.addPickerButton(m_code, u"SpeedButton6"_s, [this] {
        if (masterdata::runPicker(::sp_wldwselect_frm)) setPartner(::gWldw.wldwbh);
    });
    m_name = sections::namedEdit(&f, u"Edit4"_s, true);
    grid.pair(caption(role + u"名称"_s, "wldw"), m_name);
    grid.endRow();
    for (const PartnerBox& p : kPartnerBoxes) {
        // The partner's discount box exists only where lines take a discount.
        const bool discount = qstrcmp(p.box, "Edit35") == 0;
        if (discount && !m_kind.hasDiscount() && !m_style.discountShown) continue;
        QLineEdit* box = sections::namedEdit(&f, QString::fromLatin1(p.box), true);
        QLabel* label = caption(QString::fromUtf8(p.label));
        grid.pair(label, box);
        m_shown.insert(QString::fromLatin1(p.column), box);
        if (discount) {
            m_discount = box;
            m_discountCaption = label;
        }
    }
    grid.endRow();
    m_contact = new QComboBox(&f);
    m_contact->setObjectName(u"ComboBox51"_s);
    m_contact->setEditable(m_style.typedContact);
    grid.pair(caption(u"联系人"_s, "lxr"), m_contact);
    // A typed contact counts from its text, a listed one from its item.
    if (m_style.typedContact)
        QObject::connect(m_contact, &QComboBox::currentTextChanged, &f, [this] { contactChanged(); });
    else
        QObject::connect(m_contact, &QComboBox::currentIndexChanged, &f, [this] { contactChanged(); });
    m_contactDepartment = sections::namedEdit(&f, u"Edit56"_s, true);
    grid.pair(caption(u"部门"_s), m_contactDepartment);
    m_contactPhone = sections::namedEdit(&f, u"Edit58"_s, true);
    grid.pair(caption(u"座机"_s), m_contactPhone);
    m_contactMobile = sections::namedEdit(&f, u"Edit36"_s, true);
    grid.pair(caption(u"手机"_s), m_contactMobile);
}

void PartnerSection::buildCurrency(DocumentEntryForm& f, HeaderGrid& grid, bool keepsPlace) {
    const bool shown = ::gSpSz.bbmc == 1;
    QLabel* currencyLabel = caption(u"交易币别"_s, "bbmc");
    currencyLabel->setObjectName(u"Label93"_s);
    m_currency = f.listCombo(u"ComboBox93"_s, u"sp_bbyhlb"_s, u"bbmc"_s);
    if (shown || keepsPlace) grid.pair(currencyLabel, m_currency);
    QToolButton* pick = f.addListPicker(
        m_currency, u"SpeedButton93"_s, [] { return masterdata::runPicker(::sp_bbyhlselect_frm) ? ::gSpBbyhl.bbmc : QString(); });
    if (!shown) {
        currencyLabel->hide();
        m_currency->hide();
        pick->hide();
    }
}

void PartnerSection::apply(const EntryConfig& config, const EntrySettings&) {
    m_tax->setText(config.tax);
    m_settlement->setEditText(config.settlement);
    m_currency->setEditText(::gSpSz.bbmc == 1 ? config.currency : QString());
    if (!config.partner.isEmpty()) {
        m_code->setText(config.partner);
        fill();
    }
    // Red captions mark what the save requires, blue what it does not.
    const std::pair<const char*, bool> required[] = {{"wldw", config.partnerRequired},
                                                     {"lxr", config.contactRequired},
                                                     {"hsl", config.taxRequired},
                                                     {"jzfs", config.settlementRequired},
                                                     {"bbmc", config.currencyRequired}};
    for (const auto& [item, on] : required)
        for (QLabel* caption : m_captions.values(QString::fromLatin1(item))) forms::markRequired(caption, on);
    // With the discount hidden by the settings, the partner's discount goes with the lines' column.
    if (m_discount) {
        m_discount->setVisible(config.discountShown);
        m_discountCaption->setVisible(config.discountShown);
    }
}

void PartnerSection::clear() {
    for (QLineEdit* e : {m_code, m_name, m_contactDepartment, m_contactPhone, m_contactMobile}) e->clear();
    for (QLineEdit* e : m_shown) e->clear();
    for (QLineEdit* e : m_salesBoxes) e->clear();
    m_salesCodes.clear();
    m_contact->clear();
    setTerms({}, {});
    m_currency->setEditText({});
}

void PartnerSection::setTerms(const QString& hsl, const QString& jzfs) {
    if (!m_tax) return;
    m_tax->setText(hsl);
    m_settlement->setEditText(jzfs);
}

void PartnerSection::load(const Row& h) {
    m_code->setText(sections::boxText(h.value(u"wldwbh"_s)));
    m_name->setText(sections::boxText(h.value(u"wldwmc"_s)));
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) it.value()->setText(sections::boxText(h.value(it.key())));
    m_contactDepartment->setText(sections::boxText(h.value(u"lxr_bm"_s)));
    m_contactPhone->setText(sections::boxText(h.value(u"lxr_lxdh"_s)));
    m_contactMobile->setText(sections::boxText(h.value(u"lxr_shouji"_s)));
    setTerms(sections::boxText(h.value(u"hsl"_s)), h.value(u"jzfs"_s).toString());
    takeSalesPeople(h);
    m_currency->setEditText(h.value(u"bbmc"_s).toString());
    const QSignalBlocker block(m_contact);
    m_contact->clear();
    for (const Contact& k : contactsOf(shell::businessDb(), h.value(u"wldwbh"_s).toString(), m_style.typedContact))
        m_contact->addItem(k.itemText(), k.id);
    m_contact->setCurrentIndex(m_contact->findData(h.value(u"lxr_bh"_s).toLongLong()));
    // A typed contact shows as the document recorded it, listed or not.
    if (const QString xm = h.value(u"lxr_xm"_s).toString(); m_style.typedContact)
        m_contact->setEditText(xm.isEmpty() ? QString() : xm + u"【"_s + h.value(u"lxr_bh"_s).toString() + u"】"_s);
}

QString PartnerSection::code() const { return m_code->text().trimmed(); }

// The partner the code box names, whatever the case of the typed letters;
// the box then shows the code as the partner record keeps it, so what is
// saved is the record's own code.
Row PartnerSection::findPartner() {
    const QString typed = code();
    if (typed.isEmpty()) return {};
    const Row r = partnerByCode(shell::businessDb(), typed);
    const QString stored = r.value(u"wldwbh"_s).toString();
    if (!r.isEmpty() && stored != typed) m_code->setText(stored);
    return r;
}

QString PartnerSection::discount() const { return m_discount ? m_discount->text() : QString(); }

void PartnerSection::setPartner(const QString& wldwbh) {
    m_code->setText(wldwbh);
    codeLeft();
}

void PartnerSection::codeLeft() {
    if (!m_code->isEnabled()) return;
    ui::guarded(m_form, u"出现错误,可能是数据库连接中断引起的!"_s, [this] { fill(); });
}

void PartnerSection::takeTerms(qint64 contactId, const QString& hsl, const QString& jzfs, const QString& bbmc) {
    const int item = contactId > 0 ? m_contact->findData(contactId) : -1;
    if (item >= 0) m_contact->setCurrentIndex(item);
    setTerms(hsl, jzfs);
    m_currency->setEditText(bbmc);
}

void PartnerSection::takeSalesPeople(const Row& from) {
    if (!m_kind.header.salespersons) return;
    for (size_t i = 0; i < salesPeople().size(); ++i) {
        const SalesPerson& p = salesPeople()[i];
        m_salesCodes.insert(QString::fromLatin1(p.code), from.value(QString::fromLatin1(p.code)).toString());
        m_salesBoxes[i]->setText(from.value(QString::fromLatin1(p.name)).toString());
    }
}

Row PartnerSection::fillDetails() {
    const Row r = findPartner();
    m_name->setText(r.value(u"wldwmc"_s).toString());
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) it.value()->setText(sections::boxText(r.value(it.key())));
    return r;
}

void PartnerSection::fill() {
    const EntryConfig& config = m_form->config();
    const Row r = fillDetails();
    takeSalesPeople(r);
    {
        // A typed contact's list is refilled quietly: its contact shows once, below.
        const QSignalBlocker block(m_style.typedContact ? m_contact : nullptr);
        const QString chosen = m_contact->currentText();
        m_contact->clear();
        if (!r.isEmpty())
            for (const Contact& k : contactsOf(shell::businessDb(), code(), m_style.typedContact))
                m_contact->addItem(k.itemText(), k.id);
        // A typed contact stays while the partner's list holds it.
        m_contact->setCurrentIndex(m_style.typedContact ? m_contact->findText(chosen) : -1);
    }
    // The partner's own terms win over the settings' defaults; an unknown
    // code leaves nothing of the previous partner's terms.
    const auto term = [&](const char* column, const QString& fallback) {
        const QString v = sections::boxText(r.value(QString::fromLatin1(column)));
        return v.isEmpty() ? fallback : v;
    };
    setTerms(term("hsl", config.tax), term("jzfs", config.settlement));
    const bool currencies = ::gSpSz.bbmc == 1 || m_style.defaultCurrencyAlways;
    m_currency->setEditText(term("bbmc", currencies ? config.currency : QString()));
    contactChanged();
}

void PartnerSection::contactChanged() {
    // A typed contact counts while its text is one of the items.
    const int item = m_style.typedContact ? m_contact->findText(m_contact->currentText()) : m_contact->currentIndex();
    Contact k;
    if (item >= 0) k = contactById(shell::businessDb(), m_contact->itemData(item).toLongLong(), code());
    m_contactDepartment->setText(k.bm);
    m_contactPhone->setText(k.lxdh);
    m_contactMobile->setText(k.shouji);
}

bool PartnerSection::check(SaveStage stage, SaveCheck& c) {
    const EntryConfig& config = m_form->config();
    if (stage == SaveStage::Required) {
        if (config.partnerRequired && code().isEmpty())
            return c.refuse(m_kind.forms.partnerRole + u"编号不能为空!"_s, m_code);
        if (config.contactRequired && m_contact->currentText().isEmpty())
            return c.refuse(u"联系人不能为空!"_s, m_contact);
        if (config.taxRequired && m_tax->text().trimmed().isEmpty()) return c.refuse(u"税率(%)不能为空!"_s, m_tax);
        if (config.settlementRequired && m_settlement->currentText().isEmpty())
            return c.refuse(u"结帐方式不能为空!"_s, m_settlement);
        if (::gSpSz.bbmc == 1 && config.currencyRequired && m_currency->currentText().isEmpty())
            return c.refuse(u"交易币别不能为空!"_s, m_currency);
        return true;
    }
    return stage != SaveStage::Partner || read(c);
}

// Checks the block and writes the partner, its contact, tax rate, settlement
// method and currency into the header.
bool PartnerSection::read(SaveCheck& c) {
    db::Connection& conn = shell::businessDb();
    QVariantMap& h = c.header;
    const QString role = m_kind.forms.partnerRole;
    Row partner;
    if (!code().isEmpty()) {
        partner = findPartner();
        if (partner.isEmpty()) return c.refuse(role + u"信息中没有这个"_s + role + u"编号!"_s, m_code);
        if (partner.value(u"ty"_s).toString() == u"Y"_s)
            return c.refuse(u"这个"_s + role + u"编号已经被停用,不能再用!"_s, m_code);
    }
    for (const char* f : {"wldwbh", "wldwmc", "dz", "yb", "dh", "cz", "shouji"})
        h.insert(QString::fromLatin1(f), partner.value(QString::fromLatin1(f)).toString());
    h.insert(u"wldwbh"_s, code());
    if (m_kind.hasDiscount()) h.insert(u"zk"_s, partner.value(u"zk"_s));
    if (m_kind.header.salespersons) {
        // The save takes the customer's salespersons as the customer record holds them now.
        takeSalesPeople(partner);
        for (size_t i = 0; i < salesPeople().size(); ++i) {
            const SalesPerson& p = salesPeople()[i];
            h.insert(QString::fromLatin1(p.code), m_salesCodes.value(QString::fromLatin1(p.code)));
            h.insert(QString::fromLatin1(p.name), m_salesBoxes[i]->text());
        }
    }
    // The contact is the item's data, bound as an integer: its name is never parsed.
    Contact k;
    if (!m_contact->currentText().isEmpty()) {
        if (m_contact->currentIndex() < 0 || m_contact->itemText(m_contact->currentIndex()) != m_contact->currentText())
            return c.refuse(u"没有这个联系人,请从下拉框中选择!"_s, m_contact);
        bool ok = false;
        const qint64 id = m_contact->currentData().toLongLong(&ok);
        if (!ok) return c.refuse(u"分解联系人编号时出现错误!"_s, m_contact);
        k = contactById(conn, id, code());
        if (k.id == 0) return c.refuse(u"没有这个联系人,请从下拉框中选择!"_s, m_contact);
    }
    h.insert(u"lxr_bh"_s, k.id == 0 ? QString() : QString::number(k.id));
    h.insert(u"lxr_xm"_s, k.xm);
    h.insert(u"lxr_bm"_s, k.bm);
    h.insert(u"lxr_lxdh"_s, k.lxdh);
    h.insert(u"lxr_shouji"_s, k.shouji);
    const BoxNumber hsl = readTaxRate(m_tax->text());
    if (!hsl.ok()) return c.refuse(hsl.message, m_tax);
    h.insert(u"hsl"_s, hsl.value ? QVariant(*hsl.value) : QVariant());
    if (!forms::textInList(m_settlement, m_kind.header.listsIgnoreCase))
        return c.refuse(u"没有这个结帐方式,请从下拉框中选择!"_s, m_settlement);
    if (::gSpSz.bbmc != 1) m_currency->setEditText({});
    if (!forms::textInList(m_currency, m_kind.header.listsIgnoreCase))
        return c.refuse(u"没有这个交易币别,请从下拉框中选择!"_s, m_currency);
    h.insert(u"jzfs"_s, m_settlement->currentText());
    h.insert(u"bbmc"_s, m_currency->currentText());
    return true;
}

void PartnerSection::buildSettings(SettingsBoxes& b) {
    m_dialog = b.dialog();
    const QString role = m_kind.forms.partnerRole;
    const std::pair<const char*, QString> ticks[] = {{"wldw", role}, {"lxr", u"联系人"_s}, {"hsl", u"税率(%)"_s},
                                                     {"jzfs", u"结帐方式"_s}, {"bbmc", u"交易币别"_s}};
    int number = 3;
    for (const auto& [item, text] : ticks) {
        QCheckBox* t = b.tick(u"CheckBox"_s + QString::number(number++), text);
        m_ticks.insert(QString::fromLatin1(item), t);
        m_settingsWidgets.push_back(t);
    }
    m_code = b.edit(u"Edit3"_s, role + u"编号"_s, false, u"SpeedButton6"_s);
    m_settingsWidgets.insert(m_settingsWidgets.end(), {b.lastCaption(), m_code, b.lastButton()});
    QObject::connect(b.lastButton(), &QPushButton::clicked, m_dialog, [this] {
        if (!masterdata::runPicker(::sp_wldwselect_frm)) return;
        m_code->setText(::gWldw.wldwbh);
        m_name->setText(::gWldw.wldwmc);
    });
    QObject::connect(m_code, &QLineEdit::editingFinished, m_dialog, [this] {
        ui::guarded(m_dialog, u"出现错误,可能是数据库连接中断引起的!"_s, [this] { lookupSettingsPartner(false); });
    });
    m_name = b.edit(u"Edit4"_s, role + u"名称"_s, true);
    m_settingsWidgets.insert(m_settingsWidgets.end(), {b.lastCaption(), m_name});
    m_tax = b.edit(u"Edit91"_s, u"税率%"_s);
    QLabel* taxCaption = b.lastCaption();
    m_settlement = b.combo(u"ComboBox2"_s, u"结帐方式"_s);
    m_settingsWidgets.insert(m_settingsWidgets.end(), {taxCaption, m_tax, b.lastCaption(), m_settlement});
    // A header without the partner's terms (a money document) has no tax rate or settlement method to set.
    const std::initializer_list<QWidget*> terms{m_ticks.value(u"hsl"_s), m_ticks.value(u"jzfs"_s), taxCaption,
                                                m_tax, b.lastCaption(), m_settlement};
    if (!keepsTerms())
        for (QWidget* w : terms) w->hide();
    m_currency = b.combo(u"ComboBox93"_s, u"交易币别"_s);
    m_captions.insert(u"bbmc"_s, b.lastCaption());
    m_settingsWidgets.insert(m_settingsWidgets.end(), {b.lastCaption(), m_currency});
}

void PartnerSection::hideSettings() {
    for (QWidget* w : m_settingsWidgets) w->hide();
}

bool PartnerSection::lookupSettingsPartner(bool check) {
    const Row r = findPartner();
    const QString partner = code();
    const QString role = m_kind.forms.partnerRole;
    m_name->setText(r.value(u"wldwmc"_s).toString());
    if (!check || partner.isEmpty()) return true;
    const auto refuse = [this](const QString& text) {
        ui::information(m_dialog, text);
        m_code->setFocus();
        return false;
    };
    if (r.isEmpty()) return refuse(role + u"信息中没有这个"_s + role + u"编号!"_s);
    if (r.value(u"ty"_s).toString() == u"Y"_s) return refuse(u"这个"_s + role + u"编号已经被停用,不能再用!"_s);
    return true;
}

void PartnerSection::showSettings(const EntrySettings&, const EntryConfig& e) {
    const bool currencies = ::gSpSz.bbmc == 1;
    for (QWidget* w : {static_cast<QWidget*>(m_captions.value(u"bbmc"_s)), static_cast<QWidget*>(m_currency),
                       static_cast<QWidget*>(m_ticks.value(u"bbmc"_s))})
        w->setVisible(currencies);
    sections::fillList(m_settlement, u"sp_jzfsb"_s, u"jzfs"_s);
    sections::fillList(m_currency, u"sp_bbyhlb"_s, u"bbmc"_s);
    m_ticks.value(u"wldw"_s)->setChecked(e.partnerRequired);
    m_ticks.value(u"lxr"_s)->setChecked(e.contactRequired);
    m_ticks.value(u"hsl"_s)->setChecked(e.taxRequired);
    m_ticks.value(u"jzfs"_s)->setChecked(e.settlementRequired);
    m_ticks.value(u"bbmc"_s)->setChecked(e.currencyRequired);
    m_code->setText(e.partner);
    lookupSettingsPartner(false);
    m_tax->setText(e.tax);
    m_settlement->setEditText(e.settlement);
    m_currency->setEditText(e.currency);
}

bool PartnerSection::checkSettings() {
    if (!lookupSettingsPartner(true)) return false;
    if (const BoxNumber hsl = readTaxRate(m_tax->text()); !hsl.ok()) return ui::information(m_dialog, hsl.message), false;
    if (!sections::settingsInList(m_dialog, m_settlement, m_kind.header.listsIgnoreCase,
                                  u"没有这个结帐方式,请从下拉框中选择!"_s))
        return false;
    if (::gSpSz.bbmc != 1) m_currency->setEditText({});
    return sections::settingsInList(m_dialog, m_currency, m_kind.header.listsIgnoreCase,
                                    u"没有这个交易币别,请从下拉框中选择!"_s);
}

void PartnerSection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    const auto ticked = [this](const char* item) { return m_ticks.value(QString::fromLatin1(item))->isChecked(); };
    const QString partner = code(), tax = m_tax->text().trimmed();
    const QString settlement = m_settlement->currentText(), currency = m_currency->currentText();
    items.push_back({u"wldw"_s, m_kind.forms.partnerRole, {sections::yn(ticked("wldw")), partner, {}},
                     !ticked("wldw") && partner.isEmpty()});
    items.push_back({u"lxr"_s, u"联系人"_s, {u"Y"_s, {}, {}}, !ticked("lxr")});
    if (keepsTerms()) {
        items.push_back({u"hsl"_s, u"税率(%)"_s, {sections::yn(ticked("hsl")), tax, {}}, !ticked("hsl") && tax.isEmpty()});
        items.push_back({u"jzfs"_s, u"结帐方式"_s, {sections::yn(ticked("jzfs")), settlement, {}},
                         !ticked("jzfs") && settlement.isEmpty()});
    }
    items.push_back({u"bbmc"_s, u"交易币别"_s, {sections::yn(ticked("bbmc")), currency, {}},
                     !ticked("bbmc") && currency.isEmpty()});
}

void PartnerSection::buildSearch(SearchBoxes& b) {
    const QString role = m_kind.forms.partnerRole;
    b.place(SearchPlace::Partner);
    m_code = b.edit(u"Edit3"_s, role + u"编号"_s);
    // ▼ puts the picked partner's code in the box (the name box is left as it is).
    QObject::connect(b.button(u"SpeedButton3"_s, u"▼"_s), &QPushButton::clicked, m_code, [this] {
        if (masterdata::runPicker(::sp_wldwselect_frm)) m_code->setText(::gWldw.wldwbh);
    });

    m_nameSearch = b.edit(u"Edit4"_s, role + u"名称%"_s);
    b.place(SearchPlace::Terms);
    m_settlement = b.combo(u"ComboBox92"_s, u"结帐方式"_s);
    m_currency = b.combo(u"ComboBox93"_s, u"交易币别"_s);
    // With one currency no document has another to search by.
    if (::gSpSz.bbmc != 1) b.hideLast();
}

void PartnerSection::setSearchPartner(const QString& wldwbh) { m_code->setText(wldwbh); }

void PartnerSection::showSearch(bool) {
    sections::refillKeeping(m_settlement, u"sp_jzfsb"_s, u"jzfs"_s);
    sections::refillKeeping(m_currency, u"sp_bbyhlb"_s, u"bbmc"_s);
}

void PartnerSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    using reports::Match;
    criteria.push_back({u"wldwbh"_s, u"wldwbh"_s, Match::Equals});
    criteria.push_back({u"wldwmc"_s, u"wldwmc"_s, Match::Contains});
    criteria.push_back({u"jzfs"_s, u"jzfs"_s, Match::Equals});
    criteria.push_back({u"bbmc"_s, u"bbmc"_s, Match::Equals});
    s.texts.insert(u"wldwbh"_s, m_code->text());
    s.texts.insert(u"wldwmc"_s, m_nameSearch->text());
    s.texts.insert(u"jzfs"_s, m_settlement->currentText());
    s.texts.insert(u"bbmc"_s, ::gSpSz.bbmc == 1 ? m_currency->currentText() : QString());
}

void PartnerSection::reportColumns(SectionColumns& columns) const {
    const QString role = m_kind.forms.partnerRole;
    columns.add(ColumnPlace::Partner, {u"wldwbh"_s, role + u"编号"_s, 85});
    columns.addPrinted(ColumnPlace::Partner, {u"wldwmc"_s, role + u"名称"_s, 120});
    columns.add(ColumnPlace::Terms, {u"bbmc"_s, u"交易币别"_s, 60});
    columns.add(ColumnPlace::Terms, {u"hsl"_s, u"税率(%)"_s, 50, ColumnFormat::General});
    columns.add(ColumnPlace::Terms, {u"jzfs"_s, u"结帐方式"_s, 60});
    columns.add(ColumnPlace::Contact, {u"dz"_s, u"地址"_s, 120});
    columns.add(ColumnPlace::Contact, {u"yb"_s, u"邮编"_s, 40});
    columns.add(ColumnPlace::Contact, {u"dh"_s, u"座机"_s, 100});
    columns.add(ColumnPlace::Contact, {u"shouji"_s, u"手机"_s, 100});
    // The partner's discount only where lines take a discount, as on the entry form.
    if (m_kind.hasDiscount()) columns.add(ColumnPlace::Contact, {u"zk"_s, u"折扣"_s, 40, ColumnFormat::General});
    columns.add(ColumnPlace::Contact, {u"cz"_s, u"传真"_s, 100});
    if (m_kind.header.salespersons)
        for (const SalesPerson& p : salesPeople())
            columns.add(ColumnPlace::Contact, {QString::fromLatin1(p.name), QString::fromUtf8(p.label), 60});
    columns.add(ColumnPlace::Contact, {u"lxr_xm"_s, u"联系人"_s, 60});
    columns.add(ColumnPlace::Contact, {u"lxr_bm"_s, u"部门"_s, 60});
    columns.add(ColumnPlace::Contact, {u"lxr_lxdh"_s, u"座机"_s, 100});
    columns.add(ColumnPlace::Contact, {u"lxr_shouji"_s, u"手机"_s, 100});
}

}  // namespace ld::family
