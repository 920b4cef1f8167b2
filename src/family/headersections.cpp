#include "family/headersections.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/reports/namefilterpicker.h"
#include "family/reports/sp_find_ck_select.h"
#include "kit/dataset/numbers.h"
#include "kit/db/connection.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

// A stored value as a header box shows it: a NULL is an empty box on both
// backends (PostgreSQL hands a NULL number back as a typed value that reads "0").
QString boxText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QLineEdit* namedEdit(QWidget* parent, const QString& name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

}  // namespace

void HeaderGrid::pair(QWidget* caption, QWidget* box, QWidget* button) {
    // A caption names its box (a box with its button inside names itself).
    if (auto* label = qobject_cast<QLabel*>(caption); label && !label->buddy()) label->setBuddy(box);
    m_grid->addWidget(caption, m_row, m_column);
    m_grid->addWidget(box, m_row, m_column + 1);
    if (button) m_grid->addWidget(button, m_row, m_column + 2);
    m_column += 3;
    if (m_column > 3) endRow();
}

void HeaderGrid::endRow() {
    if (m_column == 0) return;
    ++m_row;
    m_column = 0;
}

void HeaderGrid::whole(QWidget* widget) {
    endRow();
    m_grid->addWidget(widget, m_row++, 0, 1, 6);
}

QCheckBox* SettingsBoxes::tick(const QString& name, const QString& text) {
    auto* c = new QCheckBox(text, m_requiredGroup);
    c->setObjectName(name);
    m_required->addWidget(c);
    return c;
}

QLineEdit* SettingsBoxes::edit(const QString& name, const QString& caption, bool readOnly, const QString& button) {
    m_lastCaption = new QLabel(caption, m_defaultsGroup);
    QLineEdit* e = namedEdit(m_defaultsGroup, name, readOnly);
    m_lastButton = nullptr;
    if (!button.isEmpty()) {
        m_lastButton = new QPushButton(u"▼"_s, m_defaultsGroup);
        m_lastButton->setObjectName(button);
    }
    m_defaults.pair(m_lastCaption, e, m_lastButton);
    return e;
}

QComboBox* SettingsBoxes::combo(const QString& name, const QString& caption) {
    m_lastCaption = new QLabel(caption, m_defaultsGroup);
    m_lastCaption->setObjectName(u"Label"_s + name.mid(8));
    m_lastButton = nullptr;
    auto* b = new QComboBox(m_defaultsGroup);
    b->setObjectName(name);
    b->setEditable(true);
    m_defaults.pair(m_lastCaption, b);
    return b;
}

void SearchDates::read(reports::ReportSearch& s, const QString& fromKey, const QString& toKey) const {
    if (fromTick->isChecked()) s.dates.insert(fromKey, from->date());
    if (toTick->isChecked()) s.dates.insert(toKey, to->date());
}

QLineEdit* SearchBoxes::edit(const QString& name, const QString& caption) {
    m_grid->addWidget(new QLabel(caption, m_dialog), m_row, 0);
    QLineEdit* e = namedEdit(m_dialog, name);
    m_grid->addWidget(e, m_row++, 1);
    return e;
}

QComboBox* SearchBoxes::combo(const QString& name, const QString& caption, const QStringList& items) {
    m_grid->addWidget(new QLabel(caption, m_dialog), m_row, 0);
    auto* b = new QComboBox(m_dialog);
    b->setObjectName(name);
    b->setEditable(true);
    b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    b->addItems(items);
    b->setCurrentIndex(-1);
    m_grid->addWidget(b, m_row++, 1);
    return b;
}

SearchDates SearchBoxes::dates(const QString& tick, const QString& from, const QString& to, const QString& caption) {
    SearchDates d;
    d.fromTick = new QCheckBox(caption, m_dialog);
    d.fromTick->setObjectName(tick);
    m_grid->addWidget(d.fromTick, m_row, 0);
    auto* h = new QHBoxLayout;
    d.toTick = new QCheckBox(u"到"_s, m_dialog);
    d.toTick->setObjectName(tick + u"to"_s);
    QObject::connect(d.fromTick, &QCheckBox::toggled, d.toTick, &QCheckBox::setChecked);
    for (QDateEdit** box : {&d.from, &d.to}) {
        if (box == &d.to) h->addWidget(d.toTick);
        *box = new QDateEdit(m_dialog);
        (*box)->setObjectName(box == &d.from ? from : to);
        (*box)->setCalendarPopup(true);
        (*box)->setDisplayFormat(u"yyyy-MM-dd"_s);
        h->addWidget(*box);
    }
    m_grid->addLayout(h, m_row++, 1);
    m_ranges.push_back(d);
    return d;
}

QPushButton* SearchBoxes::button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, m_dialog);
    b->setObjectName(name);
    m_grid->addWidget(b, m_row - 1, 2);
    return b;
}

TreeSearchBox SearchBoxes::treeBox(const QString& name, const QString& buttonName, const QString& caption,
                                   const char* column, std::function<std::optional<std::pair<QString, QString>>()> pick) {
    QLineEdit* box = edit(name, caption);
    box->setReadOnly(true);
    QObject::connect(button(buttonName, u"▼"_s), &QPushButton::clicked, box, [box, column, pick] {
        const auto picked = pick();
        if (!picked) return;
        box->setProperty(column, picked->first);
        box->setText(picked->second);
    });
    return {box, column};
}

void TreeSearchBox::reset() const {
    box->setProperty(column, QString());
    box->clear();
}

void TreeSearchBox::read(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    const QString key = QString::fromLatin1(column);
    criteria.push_back({key, key, reports::Match::Category});
    if (!box->text().isEmpty()) s.texts.insert(key, box->property(column).toString());
}

HeaderSections headerSections(const DocumentKind& k, DocumentHooks* hooks) {
    HeaderSections out;
    const DocumentForms& forms = k.forms;
    if (!forms.departmentItem.isEmpty()) out.push_back(std::make_unique<DepartmentSection>(k));
    if (!k.warehouses().empty()) out.push_back(std::make_unique<WarehouseSection>(k));
    if (k.hasPartner) out.push_back(std::make_unique<PartnerSection>(k));
    if (k.category) out.push_back(std::make_unique<CategorySection>(k, *k.category, hooks));
    out.push_back(std::make_unique<RemarkSection>());
    if (!forms.partnerNumberBox.isEmpty()) out.push_back(std::make_unique<PartnerNumberSection>(k));
    if (!forms.depositBox.isEmpty()) out.push_back(std::make_unique<DepositSection>(k));
    // The search asks for the planned date before the due date.
    if (!forms.plannedDateLabel.isEmpty())
        out.push_back(std::make_unique<OptionalDateSection>(
            forms.plannedDateLabel, u"jhdhrq"_s,
            OptionalDateNames{u"CheckBox61"_s, u"DateTimePicker61"_s, u"CheckBox3"_s, u"DateTimePicker5"_s,
                              u"DateTimePicker6"_s},
            80));
    if (!forms.dueDateLabel.isEmpty())
        out.push_back(std::make_unique<OptionalDateSection>(
            forms.dueDateLabel, u"fkqx"_s,
            OptionalDateNames{u"CheckBox3"_s, u"DateTimePicker3"_s, u"CheckBox2"_s, u"DateTimePicker3"_s,
                              u"DateTimePicker4"_s},
            70));
    if (!forms.goodsCategoryLabel.isEmpty()) out.push_back(std::make_unique<GoodsCategorySection>(k));
    if (k.money && k.hasMoney) out.push_back(std::make_unique<MoneySection>(k));
    if (k.signedLines) out.push_back(std::make_unique<SignedLinesHint>());
    if (hooks)
        for (std::unique_ptr<HeaderSection>& s : hooks->moreSections()) out.push_back(std::move(s));
    return out;
}

// ---- warehouses ----

WarehouseSection::WarehouseSection(const DocumentKind& kind) : m_kind(kind), m_roles(kind.warehouses()) {}

QString WarehouseSection::label(size_t role) const {
    return m_roles[role].label.isEmpty() ? m_kind.forms.warehouseLabel : m_roles[role].label;
}

void WarehouseSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    // One box per role side by side, the out-warehouse first; each is
    // required, so its caption is always red.
    grid.endRow();
    for (size_t i = 0; i < m_roles.size(); ++i) {
        auto* caption = new QLabel(label(i), &f);
        QComboBox* box = f.listCombo(DocumentEntryForm::warehouseBoxName(i), u"sp_ckb"_s, u"ckmc"_s);
        grid.pair(caption, box);
        // A document started from a scope keeps the scope's warehouse.
        box->setEnabled(!m_kind.forms.startsFromScope);
        if (!m_kind.forms.startsFromScope)
            f.addListPicker(box, u"SpeedButton12"_s + QString::number(i),
                            [] { return masterdata::runPicker(::sp_ckselect_frm) ? ::gSpCk.ckmc : QString(); });
        m_captions.push_back(caption);
        m_boxes.push_back(box);
    }
    grid.endRow();
}

void WarehouseSection::apply(const EntryConfig&, const EntrySettings& settings) {
    for (size_t i = 0; i < m_roles.size(); ++i) {
        m_boxes[i]->setEditText(settings.value(m_roles[i].settingsItem).sz);
        forms::markRequired(m_captions[i], true);
    }
}

void WarehouseSection::clear() {
    for (QComboBox* box : m_boxes) box->setEditText({});
}

void WarehouseSection::load(const Row& h) {
    for (size_t i = 0; i < m_roles.size(); ++i) m_boxes[i]->setEditText(h.value(m_roles[i].nameColumn).toString());
}

bool WarehouseSection::check(SaveStage stage, SaveCheck& c) {
    if (stage != SaveStage::Warehouses) return true;
    for (size_t i = 0; i < m_roles.size(); ++i) {
        QComboBox* ck = m_boxes[i];
        if (ck->currentText().isEmpty()) return c.refuse(label(i) + u"不能为空!"_s, ck);
        if (m_kind.listsIgnoreCase) forms::textInList(ck, true);
        const Row r = lookupRow(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s, ck->currentText());
        if (r.isEmpty()) return c.refuse(label(i) + u"不存在!"_s, ck);
        c.header.insert(m_roles[i].codeColumn, r.value(u"ckbh"_s));
        c.header.insert(m_roles[i].nameColumn, r.value(u"ckmc"_s));
    }
    if (sameWarehouses(m_kind, c.header)) return c.refuse(m_kind.sameWarehousesMessage(), m_boxes.at(1));
    return true;
}

void WarehouseSection::setName(size_t role, const QString& name) {
    if (role < m_boxes.size()) m_boxes[role]->setEditText(name);
}

QString WarehouseSection::name(size_t role) const {
    return role < m_boxes.size() ? m_boxes[role]->currentText() : QString();
}

// ---- partner block ----

void PartnerSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_form = &f;
    const QString role = m_kind.forms.partnerRole;
    const auto caption = [&](const QString& text, const char* item = nullptr) {
        auto* l = new QLabel(text, &f);
        if (item) m_captions.insert(QString::fromLatin1(item), l);
        return l;
    };
    grid.endRow();
    m_code = namedEdit(&f, u"Edit3"_s);
    grid.pair(caption(role + u"编号"_s, "wldw"), m_code);
    QObject::connect(m_code, &QLineEdit::editingFinished, &f, [this] { codeLeft(); });
    f.addPickerButton(m_code, u"SpeedButton6"_s, [this] {
        if (masterdata::runPicker(::sp_wldwselect_frm)) setPartner(::gWldw.wldwbh);
    });
    m_name = namedEdit(&f, u"Edit4"_s, true);
    grid.pair(caption(role + u"名称"_s, "wldw"), m_name);
    grid.endRow();
    for (const PartnerBox& p : kPartnerBoxes) {
        // The partner's discount box exists only where lines take a discount.
        const bool discount = qstrcmp(p.box, "Edit35") == 0;
        if (discount && !m_kind.hasDiscount()) continue;
        QLineEdit* box = namedEdit(&f, QString::fromLatin1(p.box), true);
        grid.pair(caption(QString::fromUtf8(p.label)), box);
        m_shown.insert(QString::fromLatin1(p.column), box);
        if (discount) m_discount = box;
    }
    grid.endRow();
    m_contact = new QComboBox(&f);
    m_contact->setObjectName(u"ComboBox51"_s);
    grid.pair(caption(u"联系人"_s, "lxr"), m_contact);
    QObject::connect(m_contact, &QComboBox::currentIndexChanged, &f, [this] { contactChanged(); });
    m_contactDepartment = namedEdit(&f, u"Edit56"_s, true);
    grid.pair(caption(u"部门"_s), m_contactDepartment);
    m_contactPhone = namedEdit(&f, u"Edit58"_s, true);
    grid.pair(caption(u"座机"_s), m_contactPhone);
    m_contactMobile = namedEdit(&f, u"Edit36"_s, true);
    grid.pair(caption(u"手机"_s), m_contactMobile);
    if (m_kind.salespersons) {
        // The salespersons' and department's codes stay hidden beside their names.
        const bool shown = ::gSpSz.xsyj == 1;
        for (const SalesPerson& p : salesPeople()) {
            QLabel* l = caption(QString::fromUtf8(p.label));
            l->setObjectName(u"Label"_s + QString::fromLatin1(p.box).mid(4));
            QLineEdit* box = namedEdit(&f, QString::fromLatin1(p.box), true);
            grid.pair(l, box);
            l->setVisible(shown);
            box->setVisible(shown);
            m_salesBoxes.push_back(box);
        }
        grid.endRow();
    }
    m_tax = namedEdit(&f, u"Edit91"_s);
    grid.pair(caption(u"税率(%)"_s, "hsl"), m_tax);
    m_settlement = f.listCombo(u"ComboBox92"_s, u"sp_jzfsb"_s, u"jzfs"_s);
    grid.pair(caption(u"结帐方式"_s, "jzfs"), m_settlement);
    f.addListPicker(m_settlement, u"SpeedButton92"_s,
                    [] { return masterdata::runPicker(::sp_jzfsselect_frm) ? ::gSpJzfs.jzfs : QString(); });
    QLabel* currencyLabel = caption(u"交易币别"_s, "bbmc");
    currencyLabel->setObjectName(u"Label93"_s);
    m_currency = f.listCombo(u"ComboBox93"_s, u"sp_bbyhlb"_s, u"bbmc"_s);
    grid.pair(currencyLabel, m_currency);
    QToolButton* pick = f.addListPicker(
        m_currency, u"SpeedButton93"_s, [] { return masterdata::runPicker(::sp_bbyhlselect_frm) ? ::gSpBbyhl.bbmc : QString(); });
    if (::gSpSz.bbmc != 1) {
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
}

void PartnerSection::clear() {
    for (QLineEdit* e : {m_code, m_name, m_contactDepartment, m_contactPhone, m_contactMobile, m_tax}) e->clear();
    for (QLineEdit* e : m_shown) e->clear();
    for (QLineEdit* e : m_salesBoxes) e->clear();
    m_salesCodes.clear();
    m_contact->clear();
    m_settlement->setEditText({});
    m_currency->setEditText({});
}

void PartnerSection::load(const Row& h) {
    m_code->setText(boxText(h.value(u"wldwbh"_s)));
    m_name->setText(boxText(h.value(u"wldwmc"_s)));
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) it.value()->setText(boxText(h.value(it.key())));
    m_contactDepartment->setText(boxText(h.value(u"lxr_bm"_s)));
    m_contactPhone->setText(boxText(h.value(u"lxr_lxdh"_s)));
    m_contactMobile->setText(boxText(h.value(u"lxr_shouji"_s)));
    m_tax->setText(boxText(h.value(u"hsl"_s)));
    takeSalesPeople(h);
    m_settlement->setEditText(h.value(u"jzfs"_s).toString());
    m_currency->setEditText(h.value(u"bbmc"_s).toString());
    const QSignalBlocker block(m_contact);
    m_contact->clear();
    for (const Contact& k : contactsOf(shell::businessDb(), h.value(u"wldwbh"_s).toString()))
        m_contact->addItem(k.itemText(), k.id);
    m_contact->setCurrentIndex(m_contact->findData(h.value(u"lxr_bh"_s).toLongLong()));
}

QString PartnerSection::code() const { return m_code->text().trimmed(); }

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
    m_tax->setText(hsl);
    m_settlement->setEditText(jzfs);
    m_currency->setEditText(bbmc);
}

void PartnerSection::takeSalesPeople(const Row& from) {
    if (!m_kind.salespersons) return;
    for (size_t i = 0; i < salesPeople().size(); ++i) {
        const SalesPerson& p = salesPeople()[i];
        m_salesCodes.insert(QString::fromLatin1(p.code), from.value(QString::fromLatin1(p.code)).toString());
        m_salesBoxes[i]->setText(from.value(QString::fromLatin1(p.name)).toString());
    }
}

void PartnerSection::fill() {
    db::Connection& c = shell::businessDb();
    const EntryConfig& config = m_form->config();
    const QString partner = code();
    const Row r = partner.isEmpty() ? Row{} : lookupRow(c, u"sp_wldwb"_s, u"wldwbh"_s, partner);
    m_name->setText(r.value(u"wldwmc"_s).toString());
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) it.value()->setText(boxText(r.value(it.key())));
    takeSalesPeople(r);
    m_contact->clear();
    if (!r.isEmpty())
        for (const Contact& k : contactsOf(c, partner)) m_contact->addItem(k.itemText(), k.id);
    // The partner's own terms win over the settings' defaults; an unknown
    // code leaves nothing of the previous partner's terms.
    const auto term = [&](const char* column, const QString& fallback) {
        const QString v = boxText(r.value(QString::fromLatin1(column)));
        return v.isEmpty() ? fallback : v;
    };
    m_tax->setText(term("hsl", config.tax));
    m_settlement->setEditText(term("jzfs", config.settlement));
    m_currency->setEditText(term("bbmc", ::gSpSz.bbmc == 1 ? config.currency : QString()));
    m_contact->setCurrentIndex(-1);
    contactChanged();
}

void PartnerSection::contactChanged() {
    Contact k;
    if (m_contact->currentIndex() >= 0)
        k = contactById(shell::businessDb(), m_contact->currentData().toLongLong(), code());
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
        partner = lookupRow(conn, u"sp_wldwb"_s, u"wldwbh"_s, code());
        if (partner.isEmpty()) return c.refuse(role + u"信息中没有这个"_s + role + u"编号!"_s, m_code);
        if (partner.value(u"ty"_s).toString() == u"Y"_s)
            return c.refuse(u"这个"_s + role + u"编号已经被停用,不能再用!"_s, m_code);
    }
    for (const char* f : {"wldwbh", "wldwmc", "dz", "yb", "dh", "cz", "shouji"})
        h.insert(QString::fromLatin1(f), partner.value(QString::fromLatin1(f)).toString());
    h.insert(u"wldwbh"_s, code());
    if (m_kind.hasDiscount()) h.insert(u"zk"_s, partner.value(u"zk"_s));
    if (m_kind.salespersons) {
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
    if (!forms::textInList(m_settlement, m_kind.listsIgnoreCase))
        return c.refuse(u"没有这个结帐方式,请从下拉框中选择!"_s, m_settlement);
    if (::gSpSz.bbmc != 1) m_currency->setEditText({});
    if (!forms::textInList(m_currency, m_kind.listsIgnoreCase))
        return c.refuse(u"没有这个交易币别,请从下拉框中选择!"_s, m_currency);
    h.insert(u"jzfs"_s, m_settlement->currentText());
    h.insert(u"bbmc"_s, m_currency->currentText());
    return true;
}

// ---- header category ----

bool CategorySection::isCategory() const { return m_kind.category && &*m_kind.category == &m_list; }

void CategorySection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_caption = new QLabel(m_list.label, &f);
    m_caption->setObjectName(u"Label"_s + m_list.number);
    m_box = f.listCombo(u"ComboBox"_s + m_list.number, m_list.table, m_list.column);
    grid.pair(m_caption, m_box);
    if (isCategory())
        f.addListPicker(m_box, u"SpeedButton"_s + m_list.number,
                        [this, &f] { return m_hooks ? m_hooks->pickCategory(f) : QString(); });
}

void CategorySection::apply(const EntryConfig&, const EntrySettings& settings) {
    const SettingRow r = settings.value(m_list.column);
    m_box->setEditText(r.sz);
    m_required = r.bt == u"Y"_s;
    forms::markRequired(m_caption, m_required);
}

void CategorySection::clear() { m_box->setEditText({}); }

void CategorySection::load(const Row& h) { m_box->setEditText(h.value(m_list.column).toString()); }

bool CategorySection::check(SaveStage stage, SaveCheck& c) {
    const HeaderCategory& lb = m_list;
    if (stage == SaveStage::Required && m_required && m_box->currentText().isEmpty())
        return c.refuse(lb.label + u"不能为空!"_s, m_box);
    if (stage != SaveStage::Lists) return true;
    if (!forms::textInList(m_box, m_kind.listsIgnoreCase))
        return c.refuse(u"没有这个"_s + lb.label + u",请从下拉框中选择!"_s, m_box);
    c.header.insert(lb.column, m_box->currentText());
    return true;
}

// ---- department ----

void DepartmentSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_form = &f;
    grid.endRow();
    m_caption = new QLabel(m_kind.forms.departmentLabel, &f);
    m_caption->setObjectName(u"Label25"_s);
    m_box = namedEdit(&f, u"Edit25"_s, true);
    grid.pair(m_caption, m_box);
    f.addPickerButton(m_box, u"SpeedButton11"_s, [this] {
        if (!masterdata::runPicker(::sp_bmselect_frm)) return;
        m_box->setProperty("bmbh", ::gSpBm.bmbh);
        m_box->setText(::gSpBm.bmmc);
    });
    grid.endRow();
}

void DepartmentSection::apply(const EntryConfig&, const EntrySettings& settings) {
    // The department of the settings, when it still exists; this form's own state.
    const SettingRow row = settings.value(m_kind.forms.departmentItem);
    m_required = row.bt == u"Y"_s;
    forms::markRequired(m_caption, m_required);
    if (m_form->Mode != u"add"_s) return;
    const Row r = row.sz.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_bmb"_s, u"bmbh"_s, row.sz);
    m_box->setProperty("bmbh", r.value(u"bmbh"_s).toString());
    m_box->setText(r.value(u"bmmc"_s).toString());
}

void DepartmentSection::clear() {
    m_box->clear();
    m_box->setProperty("bmbh", QString());
}

void DepartmentSection::load(const Row& h) {
    m_box->setProperty("bmbh", h.value(u"bmbh"_s).toString());
    m_box->setText(h.value(u"bmmc"_s).toString());
}

bool DepartmentSection::check(SaveStage stage, SaveCheck& c) {
    if (stage != SaveStage::Required) return true;
    if (m_required && m_box->text().isEmpty()) return c.refuse(m_kind.forms.departmentLabel + u"不能为空!"_s, m_box);
    c.header.insert(u"bmbh"_s, m_box->text().isEmpty() ? QString() : m_box->property("bmbh").toString());
    c.header.insert(u"bmmc"_s, m_box->text());
    return true;
}

// ---- remark ----

void RemarkSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_box = namedEdit(&f, u"Edit10"_s);
    grid.pair(new QLabel(u"备注"_s, &f), m_box);
}

void RemarkSection::clear() { m_box->clear(); }

void RemarkSection::load(const Row& h) { m_box->setText(boxText(h.value(u"bz"_s))); }

bool RemarkSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Lists) c.header.insert(u"bz"_s, m_box->text());
    return true;
}

// ---- partner number ----

void PartnerNumberSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    grid.endRow();
    m_box = namedEdit(&f, m_kind.forms.partnerNumberBox);
    grid.pair(new QLabel(m_kind.forms.partnerRole + u"单号"_s, &f), m_box);
}

void PartnerNumberSection::clear() { m_box->clear(); }

void PartnerNumberSection::load(const Row& h) { m_box->setText(h.value(u"wldwdh"_s).toString()); }

bool PartnerNumberSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Total) c.header.insert(u"wldwdh"_s, m_box->text());
    return true;
}

// ---- deposit ----

void DepositSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_box = namedEdit(&f, m_kind.forms.depositBox);
    grid.pair(new QLabel(u"所需订金"_s, &f), m_box);
}

void DepositSection::clear() { m_box->clear(); }

void DepositSection::load(const Row& h) { m_box->setText(h.value(u"sxdj"_s).toString()); }

bool DepositSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Boxes) {
        double sxdj = 0;
        if (!m_box->text().trimmed().isEmpty()) {
            const std::optional<double> typed = dataset::readDecimal(m_box->text());
            if (!typed || !dataset::isStorable(*typed)) return c.refuse(u"您输入的不是小数类型的所需订金!"_s, m_box);
            sxdj = *typed;
        }
        sxdj = dataset::roundTo(sxdj, ::gSpSz.jews);
        if (sxdj < 0 && !m_kind.forms.depositBelowZero.isEmpty()) return c.refuse(m_kind.forms.depositBelowZero, m_box);
        c.header.insert(u"sxdj"_s, sxdj);
        return true;
    }
    if (stage != SaveStage::Total) return true;
    const double sxdj = c.header.value(u"sxdj"_s).toDouble();
    if (sxdj >= 0 && sxdj <= c.total) return true;
    return c.refuse(u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s, m_box);
}

// ---- optional dates ----

OptionalDateSection::OptionalDateSection(QString caption, QString column, OptionalDateNames names, int width)
    : m_caption(std::move(caption)), m_column(std::move(column)), m_names(std::move(names)), m_width(width) {}

void OptionalDateSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_tick = new QCheckBox(m_caption, &f);
    m_tick->setObjectName(m_names.tick);
    m_date = new QDateEdit(&f);
    m_date->setObjectName(m_names.date);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    grid.pair(m_tick, m_date);
    QObject::connect(m_tick, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
}

void OptionalDateSection::clear() {
    m_tick->setChecked(false);
    m_date->setDate(QDate::currentDate());
    m_date->setEnabled(false);
}

void OptionalDateSection::load(const Row& h) {
    const QDateTime d = db::toDateTime(h.value(m_column));
    m_tick->setChecked(d.isValid());
    m_date->setDate(d.isValid() ? d.date() : QDate::currentDate());
}

bool OptionalDateSection::check(SaveStage stage, SaveCheck& c) {
    if (stage != SaveStage::Total) return true;
    // The date at midnight, or NULL when unticked.
    c.header.insert(m_column, m_tick->isChecked() ? QVariant(QDateTime(m_date->date(), QTime(0, 0))) : QVariant());
    return true;
}

// ---- money ----

namespace {
constexpr int kListBoxWidth = 150;
}  // namespace

void MoneySection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    const MoneyDocumentKind& m = *m_kind.money;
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
    m_paid = namedEdit(m_group, u"Edit70"_s);
    g->addWidget(m_paid, 0, 7);
    m_hint = new QLabel(m_group);
    m_hint->setObjectName(u"Label53"_s);
    m_hint->setWordWrap(true);  // a narrow form wraps the hint instead of cutting it
    g->addWidget(m_hint, 1, 0, 1, 8);
    grid.whole(m_group);
}

void MoneySection::apply(const EntryConfig& c, const EntrySettings&) {
    m_group->setVisible(c.moneyOn);
    m_hint->setText(c.moneyAudited ? m_kind.money->hintAudited : m_kind.money->hintUnaudited);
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
    const MoneyDocumentKind& m = *m_kind.money;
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

// ---- signed lines ----

void SignedLinesHint::build(DocumentEntryForm& f, HeaderGrid& grid) {
    auto* hint = new QLabel(u"数量填入正值代表增加库存,负值代表减少库存"_s, &f);
    hint->setObjectName(u"Label_hint"_s);
    hint->setStyleSheet(u"color: red"_s);
    grid.whole(hint);
}

// ---- the settings and search faces ----

namespace {

QString yn(bool b) { return b ? u"Y"_s : u"N"_s; }

// Refills a list box from its table, keeping nothing chosen.
void fillList(QComboBox* box, const QString& table, const QString& column) {
    box->clear();
    box->addItems(namesOf(shell::businessDb(), table, column));
    box->setCurrentIndex(-1);
}

// Refills a search's list box, keeping the text typed.
void refillKeeping(QComboBox* box, const QString& table, const QString& column) {
    const QString text = box->currentText();
    fillList(box, table, column);
    box->setEditText(text);
}

// A settings box holding a name of its list; false after the message.
bool settingsInList(QWidget* dialog, QComboBox* box, bool ignoreCase, const QString& message) {
    if (forms::textInList(box, ignoreCase)) return true;
    ui::information(dialog, message);
    box->setFocus();
    return false;
}

std::optional<std::pair<QString, QString>> pickDepartment() {
    if (!masterdata::runPicker(::sp_bmselect_frm)) return std::nullopt;
    return std::pair{::gSpBm.bmbh, ::gSpBm.bmmc};
}

}  // namespace

void WarehouseSection::buildSettings(SettingsBoxes& b) {
    // A kind whose documents take the warehouse of their chosen scope keeps no default.
    if (m_kind.forms.startsFromScope) return;
    for (size_t i = 0; i < m_roles.size(); ++i)
        m_boxes.push_back(b.combo(DocumentEntryForm::warehouseBoxName(i), label(i)));
}

void WarehouseSection::showSettings(const EntrySettings& stored, const EntryConfig&) {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        fillList(m_boxes[i], u"sp_ckb"_s, u"ckmc"_s);
        m_boxes[i]->setEditText(stored.value(m_roles[i].settingsItem).sz);
    }
}

bool WarehouseSection::checkSettings() {
    if (m_boxes.empty()) return true;
    QWidget* dialog = m_boxes.front()->window();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (!settingsInList(dialog, m_boxes[i], m_kind.listsIgnoreCase,
                            u"没有这个"_s + label(i) + u",请从下拉框中选择!"_s))
            return false;
    if (m_boxes.size() < 2 || m_kind.warehousesMayBeEqual) return true;
    QComboBox* in = m_boxes[1];
    if (in->currentText().isEmpty() || in->currentText() != m_boxes[0]->currentText()) return true;
    ui::information(dialog, m_kind.sameWarehousesMessage());
    in->setFocus();
    return false;
}

void WarehouseSection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const QString name = m_boxes[i]->currentText();
        items.push_back({m_roles[i].settingsItem, label(i), {u"N"_s, name, {}}, name.isEmpty()});
    }
}

void WarehouseSection::buildSearch(SearchBoxes& b) {
    // A name or a multi-choice list per role.
    const char* names[][2] = {{"Edit7", "SpeedButton3"}, {"Edit9", "SpeedButton121"}};
    for (size_t i = 0; i < m_roles.size() && i < std::size(names); ++i) {
        QLineEdit* box = b.edit(QString::fromLatin1(names[i][0]), label(i));
        QWidget* dialog = b.dialog();
        QObject::connect(b.button(QString::fromLatin1(names[i][1]), u"多仓库"_s), &QPushButton::clicked, box,
                         [box, dialog] {
                             QString filter;
                             if (Tsp_find_ck_select_frm::pick(dialog, &filter)) box->setText(filter);
                         });
        m_searchBoxes.push_back(box);
    }
}

void WarehouseSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    for (size_t i = 0; i < m_searchBoxes.size(); ++i) {
        const QString column = m_roles[i].nameColumn;
        criteria.push_back({.key = column, .column = column, .match = reports::Match::WarehouseFilter,
                            .label = label(i), .ignoreCase = m_kind.listsIgnoreCase});
        s.texts.insert(column, m_searchBoxes[i]->text().trimmed());
    }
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
    const QString partner = code();
    const QString role = m_kind.forms.partnerRole;
    const Row r = partner.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_wldwb"_s, u"wldwbh"_s, partner);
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
    fillList(m_settlement, u"sp_jzfsb"_s, u"jzfs"_s);
    fillList(m_currency, u"sp_bbyhlb"_s, u"bbmc"_s);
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
    if (!settingsInList(m_dialog, m_settlement, m_kind.listsIgnoreCase, u"没有这个结帐方式,请从下拉框中选择!"_s))
        return false;
    if (::gSpSz.bbmc != 1) m_currency->setEditText({});
    return settingsInList(m_dialog, m_currency, m_kind.listsIgnoreCase, u"没有这个交易币别,请从下拉框中选择!"_s);
}

void PartnerSection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    const auto ticked = [this](const char* item) { return m_ticks.value(QString::fromLatin1(item))->isChecked(); };
    const QString partner = code(), tax = m_tax->text().trimmed();
    const QString settlement = m_settlement->currentText(), currency = m_currency->currentText();
    items.push_back({u"wldw"_s, m_kind.forms.partnerRole, {yn(ticked("wldw")), partner, {}},
                     !ticked("wldw") && partner.isEmpty()});
    items.push_back({u"lxr"_s, u"联系人"_s, {u"Y"_s, {}, {}}, !ticked("lxr")});
    if (keepsTerms()) {
        items.push_back({u"hsl"_s, u"税率(%)"_s, {yn(ticked("hsl")), tax, {}}, !ticked("hsl") && tax.isEmpty()});
        items.push_back({u"jzfs"_s, u"结帐方式"_s, {yn(ticked("jzfs")), settlement, {}},
                         !ticked("jzfs") && settlement.isEmpty()});
    }
    items.push_back({u"bbmc"_s, u"交易币别"_s, {yn(ticked("bbmc")), currency, {}},
                     !ticked("bbmc") && currency.isEmpty()});
}

void PartnerSection::buildSearch(SearchBoxes& b) {
    const QString role = m_kind.forms.partnerRole;
    m_code = b.edit(u"Edit3"_s, role + u"编号"_s);
    m_nameSearch = b.edit(u"Edit4"_s, role + u"名称%"_s);
    m_settlement = b.combo(u"ComboBox1"_s, u"结帐方式"_s);
    m_currency = b.combo(u"ComboBox2"_s, u"交易币别"_s);
}

void PartnerSection::setSearchPartner(const QString& wldwbh) { m_code->setText(wldwbh); }

void PartnerSection::showSearch(bool) {
    refillKeeping(m_settlement, u"sp_jzfsb"_s, u"jzfs"_s);
    refillKeeping(m_currency, u"sp_bbyhlb"_s, u"bbmc"_s);
}

void PartnerSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    using reports::Match;
    criteria.push_back({u"wldwbh"_s, u"wldwbh"_s, Match::Equals});
    criteria.push_back({u"wldwmc"_s, u"wldwmc"_s, Match::Contains});
    criteria.push_back({u"jzfs"_s, u"jzfs"_s, Match::Equals});
    criteria.push_back({u"bbmc"_s, u"bbmc"_s, Match::Equals});
    s.texts.insert(u"wldwbh"_s, m_code->text().trimmed());
    s.texts.insert(u"wldwmc"_s, m_nameSearch->text().trimmed());
    s.texts.insert(u"jzfs"_s, m_settlement->currentText());
    s.texts.insert(u"bbmc"_s, m_currency->currentText());
}

void CategorySection::buildSettings(SettingsBoxes& b) {
    m_dialog = b.dialog();
    m_tick = b.tick(u"CheckBox"_s + m_list.number, m_list.label);
    m_box = b.combo(u"ComboBox"_s + m_list.number, m_list.label);
}

void CategorySection::showSettings(const EntrySettings& stored, const EntryConfig&) {
    if (m_list.table.isEmpty()) {
        m_box->clear();
        m_box->addItems(m_list.names);
        m_box->setCurrentIndex(-1);
    } else {
        fillList(m_box, m_list.table, m_list.column);
    }
    const SettingRow r = stored.value(m_list.column);
    m_tick->setChecked(r.bt == u"Y"_s);
    m_box->setEditText(r.sz);
}

bool CategorySection::checkSettings() {
    return settingsInList(m_dialog, m_box, m_kind.listsIgnoreCase,
                          u"没有这个"_s + m_list.label + u",请从下拉框中选择!"_s);
}

void CategorySection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    const bool required = m_tick->isChecked();
    const QString name = m_box->currentText();
    items.push_back({m_list.column, m_list.label, {yn(required), name, {}}, !required && name.isEmpty()});
}

void CategorySection::buildSearch(SearchBoxes& b) {
    if (!isCategory()) return;
    const HeaderCategory& lb = m_list;
    m_box = b.combo(u"ComboBox13"_s, lb.label);
    QComboBox* box = m_box;
    QWidget* dialog = b.dialog();
    QObject::connect(b.button(u"SpeedButton82"_s, reports::NameFilterPicker::buttonText(lb.label)), &QPushButton::clicked,
                     box, [lb, box, dialog] {
                         QString filter;
                         if (reports::NameFilterPicker::pick(dialog, lb.table, lb.column, u"选择"_s + lb.label, lb.label,
                                                             &filter))
                             box->setEditText(filter);
                     });
}

void CategorySection::showSearch(bool) {
    if (isCategory()) refillKeeping(m_box, m_list.table, m_list.column);
}

void CategorySection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    if (!isCategory()) return;
    const QString lb = m_list.column;
    criteria.push_back({.key = lb, .column = lb, .match = reports::Match::WarehouseFilter,
                        .label = m_list.label, .ignoreCase = m_kind.listsIgnoreCase});
    s.texts.insert(lb, m_box->currentText());
}

void DepartmentSection::buildSettings(SettingsBoxes& b) {
    m_tick = b.tick(u"CheckBox2"_s, m_kind.forms.departmentLabel);
    // Only picked from the department tree; the code is held with the name.
    m_box = b.edit(u"Edit25"_s, m_kind.forms.departmentLabel, true, u"SpeedButton11"_s);
    QObject::connect(b.lastButton(), &QPushButton::clicked, m_box, [box = m_box] {
        if (const auto picked = pickDepartment()) {
            box->setProperty("bmbh", picked->first);
            box->setText(picked->second);
        }
    });
}

void DepartmentSection::showSettings(const EntrySettings& stored, const EntryConfig&) {
    // A department no longer in the table is dropped.
    const SettingRow r = stored.value(m_kind.forms.departmentItem);
    const Row b = r.sz.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_bmb"_s, u"bmbh"_s, r.sz);
    m_tick->setChecked(r.bt == u"Y"_s);
    m_box->setProperty("bmbh", b.value(u"bmbh"_s));
    m_box->setText(b.value(u"bmmc"_s).toString());
}

void DepartmentSection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    const bool required = m_tick->isChecked();
    const QString code = m_box->text().isEmpty() ? QString() : m_box->property("bmbh").toString();
    items.push_back({m_kind.forms.departmentItem, m_kind.forms.departmentLabel, {yn(required), code, {}},
                     !required && code.isEmpty()});
}

void DepartmentSection::buildSearch(SearchBoxes& b) {
    m_search = b.treeBox(u"Edit25"_s, u"SpeedButton7"_s, m_kind.forms.departmentLabel, "bmbh", pickDepartment);
}

void DepartmentSection::showSearch(bool first) {
    if (first) m_search.reset();
}

void DepartmentSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    m_search.read(criteria, s);
}

void PartnerNumberSection::buildSearch(SearchBoxes& b) {
    m_box = b.edit(u"Edit8"_s, m_kind.forms.partnerRole + u"单号%"_s);
}

void PartnerNumberSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    criteria.push_back({u"wldwdh"_s, u"wldwdh"_s, reports::Match::Contains});
    s.texts.insert(u"wldwdh"_s, m_box->text().trimmed());
}

void OptionalDateSection::buildSearch(SearchBoxes& b) {
    m_range = b.dates(m_names.searchTick, m_names.from, m_names.to, m_caption);
}

void OptionalDateSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    const QString from = m_column + u"_from"_s, to = m_column + u"_to"_s;
    criteria.push_back({from, m_column, reports::Match::DateFrom});
    criteria.push_back({to, m_column, reports::Match::DateTo});
    m_range.read(s, from, to);
}

void GoodsCategorySection::buildSearch(SearchBoxes& b) {
    m_search = b.treeBox(u"Edit54"_s, u"SpeedButton8"_s, m_kind.forms.goodsCategoryLabel, "spflbh",
                      []() -> std::optional<std::pair<QString, QString>> {
                          if (!masterdata::runPicker(::sp_flselect_frm)) return std::nullopt;
                          return std::pair{::gSpFl.flbh, ::gSpFl.flmc};
                      });
}

void GoodsCategorySection::showSearch(bool first) {
    if (first) m_search.reset();
}

void GoodsCategorySection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    m_search.read(criteria, s);
}

void MoneySection::buildSettings(SettingsBoxes& b) {
    m_dialog = b.dialog();
    // Named after the entry form's money section: a return's refund is 收款 though it makes a payment.
    const QString money2 = m_kind.money->sectionCaption.left(2);
    auto* money = new QGroupBox(money2 + u"管理"_s, b.dialog());
    auto* ml = new QVBoxLayout(money);
    m_off = new QCheckBox(u"关闭"_s + money2 + u"管理"_s, money);
    m_off->setObjectName(u"CheckBox53"_s);
    ml->addWidget(m_off);
    m_group = new QGroupBox(money2 + u"规则"_s, money);
    m_group->setObjectName(u"GroupBox53"_s);
    auto* mr = new QVBoxLayout(m_group);
    const QString head = u"审核"_s + m_kind.noun + u"时,自动生成"_s;
    m_audited = new QRadioButton(head + u"已审核的"_s + m_kind.money->described(), m_group);
    m_audited->setObjectName(u"RadioButton53"_s);
    m_unaudited = new QRadioButton(head + u"未审核的"_s + m_kind.money->described(), m_group);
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
    ui::information(m_dialog, u"请选择一种"_s + m_kind.money->sectionCaption.left(2) + u"规则!"_s);
    return false;
}

void MoneySection::settingsItems(std::vector<SettingWrite>&, std::vector<SettingWrite>& rules) const {
    // A closed section keeps no rule of its own: "1", whatever radio was left chosen.
    const bool off = m_off->isChecked();
    const QString sz = !off && m_unaudited->isChecked() ? u"2"_s : u"1"_s;
    rules.push_back({u"cw"_s, m_kind.money->sectionCaption.left(2), {yn(!off), sz, {}}, !off && sz == u"1"_s});
}

// ---- report columns ----

void SectionColumns::add(ColumnPlace place, FormColumn column) {
    m_given.push_back({place, std::move(column), false});
}

void SectionColumns::addPrinted(ColumnPlace place, FormColumn column) {
    m_given.push_back({place, std::move(column), true});
}

void WarehouseSection::reportColumns(SectionColumns& columns) const {
    for (size_t i = 0; i < m_roles.size(); ++i)
        columns.addPrinted(ColumnPlace::Warehouses, {m_roles[i].nameColumn, label(i), 80});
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
    if (m_kind.salespersons)
        for (const SalesPerson& p : salesPeople())
            columns.add(ColumnPlace::Contact, {QString::fromLatin1(p.name), QString::fromUtf8(p.label), 60});
    columns.add(ColumnPlace::Contact, {u"lxr_xm"_s, u"联系人"_s, 60});
    columns.add(ColumnPlace::Contact, {u"lxr_bm"_s, u"部门"_s, 60});
    columns.add(ColumnPlace::Contact, {u"lxr_lxdh"_s, u"座机"_s, 100});
    columns.add(ColumnPlace::Contact, {u"lxr_shouji"_s, u"手机"_s, 100});
}

void CategorySection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {m_kind.category->column, m_kind.category->label, 80});
}

void DepartmentSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {u"bmmc"_s, m_kind.forms.departmentLabel, 80});
}

void RemarkSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Remark, {u"bz"_s, u"备注"_s, 150});
}

void PartnerNumberSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Number, {u"wldwdh"_s, m_kind.forms.partnerRole + u"单号"_s, 88});
}

void DepositSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Deposit, {u"sxdj"_s, u"所需订金"_s, 70, ColumnFormat::Amount});
}

void OptionalDateSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Dates, {m_column, m_caption, m_width, ColumnFormat::Date});
}

void GoodsCategorySection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {u"spflmc"_s, m_kind.forms.goodsCategoryLabel, 80});
}

void MoneySection::reportColumns(SectionColumns& columns) const {
    const MoneyDocumentKind& m = *m_kind.money;
    columns.add(ColumnPlace::Money, {u"zffs"_s, u"支付方式"_s, 60});
    columns.add(ColumnPlace::Money, {u"zhmc"_s, u"帐户名称"_s, 60});
    columns.add(ColumnPlace::Money, {u"cxyje"_s, m.amountLabel, 70, ColumnFormat::Amount});
    columns.add(ColumnPlace::Money, {u"cwdh"_s, m.side->noun + u"号"_s, 88});
}

namespace {

// The document's own fields, whose boxes the entry form keeps itself: the
// number and the date lead, the total, the handler and the stamps of who
// wrote, audited and voided it and when.
void documentColumns(const DocumentKind& k, SectionColumns& columns) {
    columns.addPrinted(ColumnPlace::Lead, {u"djbh"_s, u"单据编号"_s, 88});
    columns.addPrinted(ColumnPlace::Lead, {u"kdrq"_s, k.forms.dateLabel, 70, ColumnFormat::Date});
    if (k.hasTotal) columns.add(ColumnPlace::Total, {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount});
    for (FormColumn& c : stockStampColumns())
        if (c.field != u"bz"_s) columns.add(ColumnPlace::Stamps, std::move(c));
}

}  // namespace

HeaderReportColumns headerReportColumns(const DocumentKind& kind) {
    using Given = SectionColumns::Given;
    SectionColumns sections;
    documentColumns(kind, sections);
    for (const std::unique_ptr<HeaderSection>& s : headerSections(kind, nullptr)) s->reportColumns(sections);
    std::vector<Given>& given = sections.m_given;
    std::stable_sort(given.begin(), given.end(), [](const Given& a, const Given& b) { return a.place < b.place; });
    const auto find = [&given](const QString& field) {
        return std::find_if(given.begin(), given.end(), [&field](const Given& g) { return g.column.field == field; });
    };
    for (const FormColumn& own : kind.forms.ownHeaderColumns) {
        if (auto it = find(own.field); it != given.end()) it->column = own;
        else given.push_back({ColumnPlace::Remark, own, false});
    }
    HeaderReportColumns out;
    const auto take = [&out](const Given& g) {
        out.list.push_back(g.column);
        if (g.printed) out.printed << g.column.field;
    };
    if (kind.forms.headerOrder.isEmpty()) {
        for (const Given& g : given) take(g);
        return out;
    }
    for (const QString& field : kind.forms.headerOrder)
        if (auto it = find(field); it != given.end()) take(*it);
    return out;
}

}  // namespace ld::family
