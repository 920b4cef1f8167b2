#include "family/headersections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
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

void HeaderGrid::pair(QWidget* caption, QWidget* box) {
    m_grid->addWidget(caption, m_row, m_column);
    m_grid->addWidget(box, m_row, m_column + 1);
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

HeaderSections headerSections(const DocumentKind& k, DocumentHooks& hooks) {
    HeaderSections out;
    const DocumentForms& forms = k.forms;
    if (!forms.departmentItem.isEmpty()) out.push_back(std::make_unique<DepartmentSection>(k));
    if (!k.warehouses().empty()) out.push_back(std::make_unique<WarehouseSection>(k));
    if (k.hasPartner) out.push_back(std::make_unique<PartnerSection>(k));
    if (k.category) out.push_back(std::make_unique<CategorySection>(k, hooks));
    out.push_back(std::make_unique<RemarkSection>());
    if (!forms.partnerNumberBox.isEmpty()) out.push_back(std::make_unique<PartnerNumberSection>(k));
    if (!forms.depositBox.isEmpty()) out.push_back(std::make_unique<DepositSection>(k));
    if (!forms.dueDateLabel.isEmpty())
        out.push_back(std::make_unique<OptionalDateSection>(forms.dueDateLabel, u"fkqx"_s, u"CheckBox3"_s,
                                                            u"DateTimePicker3"_s));
    if (!forms.plannedDateLabel.isEmpty())
        out.push_back(std::make_unique<OptionalDateSection>(forms.plannedDateLabel, u"jhdhrq"_s, u"CheckBox61"_s,
                                                            u"DateTimePicker61"_s));
    if (k.money && k.hasMoney) out.push_back(std::make_unique<MoneySection>(k));
    if (k.signedLines) out.push_back(std::make_unique<SignedLinesHint>());
    for (std::unique_ptr<HeaderSection>& s : hooks.moreSections()) out.push_back(std::move(s));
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

void CategorySection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_caption = new QLabel(m_kind.category->label, &f);
    m_caption->setObjectName(u"Label13"_s);
    m_box = f.listCombo(u"ComboBox13"_s, m_kind.category->table, m_kind.category->column);
    grid.pair(m_caption, m_box);
    f.addListPicker(m_box, u"SpeedButton13"_s, [this, &f] { return m_hooks.pickCategory(f); });
}

void CategorySection::apply(const EntryConfig& config, const EntrySettings&) {
    m_box->setEditText(config.category);
    m_required = config.categoryRequired;
    forms::markRequired(m_caption, m_required);
}

void CategorySection::clear() { m_box->setEditText({}); }

void CategorySection::load(const Row& h) { m_box->setEditText(h.value(m_kind.category->column).toString()); }

bool CategorySection::check(SaveStage stage, SaveCheck& c) {
    const HeaderCategory& lb = *m_kind.category;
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

OptionalDateSection::OptionalDateSection(QString caption, QString column, QString tickName, QString dateName)
    : m_caption(std::move(caption)), m_column(std::move(column)), m_tickName(std::move(tickName)),
      m_dateName(std::move(dateName)) {}

void OptionalDateSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_tick = new QCheckBox(m_caption, &f);
    m_tick->setObjectName(m_tickName);
    m_date = new QDateEdit(&f);
    m_date->setObjectName(m_dateName);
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
        g->addWidget(box, 0, column + 1);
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

}  // namespace ld::family
