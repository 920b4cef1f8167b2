#include "family/categorysections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/reports/namefilterpicker.h"
#include "family/sectionsupport.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

std::optional<std::pair<QString, QString>> pickDepartment() {
    if (!masterdata::runPicker(::sp_bmselect_frm)) return std::nullopt;
    return std::pair{::gSpBm.bmbh, ::gSpBm.bmmc};
}

}  // namespace

bool CategorySection::isCategory() const {
    return m_kind.header.category && &*m_kind.header.category == &m_list;
}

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
    if (!forms::textInList(m_box, m_kind.header.listsIgnoreCase))
        return c.refuse(u"没有这个"_s + lb.label + u",请从下拉框中选择!"_s, m_box);
    c.header.insert(lb.column, m_box->currentText());
    return true;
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
        sections::fillList(m_box, m_list.table, m_list.column);
    }
    const SettingRow r = stored.value(m_list.column);
    m_tick->setChecked(r.bt == u"Y"_s);
    m_box->setEditText(r.sz);
}

bool CategorySection::checkSettings() {
    return sections::settingsInList(m_dialog, m_box, m_kind.header.listsIgnoreCase,
                          u"没有这个"_s + m_list.label + u",请从下拉框中选择!"_s);
}

void CategorySection::settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>&) const {
    const bool required = m_tick->isChecked();
    const QString name = m_box->currentText();
    items.push_back({m_list.column, m_list.label, {sections::yn(required), name, {}}, !required && name.isEmpty()});
}

void CategorySection::buildSearch(SearchBoxes& b) {
    if (!isCategory()) return;
    const HeaderCategory& lb = m_list;
    b.place(SearchPlace::Category);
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
    if (isCategory()) sections::refillKeeping(m_box, m_list.table, m_list.column);
}

void CategorySection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    if (!isCategory()) return;
    const QString lb = m_list.column;
    criteria.push_back({.key = lb, .column = lb, .match = reports::Match::WarehouseFilter,
                        .label = m_list.label, .ignoreCase = m_kind.header.listsIgnoreCase});
    s.texts.insert(lb, m_box->currentText());
}

void CategorySection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {m_kind.header.category->column, m_kind.header.category->label, 80});
}

void DepartmentSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_form = &f;
    grid.endRow();
    m_caption = new QLabel(m_kind.forms.departmentLabel, &f);
    m_caption->setObjectName(u"Label25"_s);
    m_box = sections::namedEdit(&f, u"Edit25"_s, true);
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
    items.push_back({m_kind.forms.departmentItem, m_kind.forms.departmentLabel, {sections::yn(required), code, {}},
                     !required && code.isEmpty()});
}

void DepartmentSection::buildSearch(SearchBoxes& b) {
    b.place(SearchPlace::Department);
    m_search = b.treeBox(u"Edit25"_s, u"SpeedButton7"_s, m_kind.forms.departmentLabel, "bmbh", pickDepartment);
}

void DepartmentSection::showSearch(bool first) {
    if (first) m_search.reset();
}

void DepartmentSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    m_search.read(criteria, s);
}

void DepartmentSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {u"bmmc"_s, m_kind.forms.departmentLabel, 80});
}

void GoodsCategorySection::buildSearch(SearchBoxes& b) {
    // Its ▼ shares the partner's name: no kind searches by both.
    b.place(SearchPlace::Last);
    m_search = b.treeBox(u"Edit54"_s, u"SpeedButton3"_s, m_kind.forms.goodsCategoryLabel, "spflbh",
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

void GoodsCategorySection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Scope, {u"spflmc"_s, m_kind.forms.goodsCategoryLabel, 80});
}

}  // namespace ld::family
