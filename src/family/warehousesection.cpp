#include "family/warehousesection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/reports/sp_find_ck_select.h"
#include "family/sectionsupport.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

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
        if (m_kind.header.listsIgnoreCase) forms::textInList(ck, true);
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

void WarehouseSection::buildSettings(SettingsBoxes& b) {
    // A kind whose documents take the warehouse of their chosen scope keeps no default.
    if (m_kind.forms.startsFromScope) return;
    for (size_t i = 0; i < m_roles.size(); ++i)
        m_boxes.push_back(b.combo(DocumentEntryForm::warehouseBoxName(i), label(i)));
}

void WarehouseSection::showSettings(const EntrySettings& stored, const EntryConfig&) {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        sections::fillList(m_boxes[i], u"sp_ckb"_s, u"ckmc"_s);
        m_boxes[i]->setEditText(stored.value(m_roles[i].settingsItem).sz);
    }
}

bool WarehouseSection::checkSettings() {
    if (m_boxes.empty()) return true;
    QWidget* dialog = m_boxes.front()->window();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (!sections::settingsInList(dialog, m_boxes[i], m_kind.header.listsIgnoreCase,
                            u"没有这个"_s + label(i) + u",请从下拉框中选择!"_s))
            return false;
    if (m_boxes.size() < 2 || m_kind.header.warehousesMayBeEqual) return true;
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
    // A warehouse name of the list, or a multi-choice list per role.
    b.place(SearchPlace::Warehouses);
    const char* names[][2] = {{"ComboBox120", "SpeedButton81"}, {"ComboBox121", "SpeedButton121"}};
    for (size_t i = 0; i < m_roles.size() && i < std::size(names); ++i) {
        QComboBox* box = b.combo(QString::fromLatin1(names[i][0]), label(i));
        QWidget* dialog = b.dialog();
        QObject::connect(b.button(QString::fromLatin1(names[i][1]), u"多仓库"_s), &QPushButton::clicked, box,
                         [box, dialog] {
                             QString filter;
                             if (Tsp_find_ck_select_frm::pick(dialog, &filter)) box->setEditText(filter);
                         });
        m_searchBoxes.push_back(box);
    }
}

void WarehouseSection::showSearch(bool) {
    for (QComboBox* box : m_searchBoxes) sections::refillKeeping(box, u"sp_ckb"_s, u"ckmc"_s);
}

void WarehouseSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    for (size_t i = 0; i < m_searchBoxes.size(); ++i) {
        const QString column = m_roles[i].nameColumn;
        criteria.push_back({.key = column, .column = column, .match = reports::Match::WarehouseFilter,
                            .label = label(i), .ignoreCase = m_kind.header.listsIgnoreCase});
        s.texts.insert(column, m_searchBoxes[i]->currentText());
    }
}

void WarehouseSection::reportColumns(SectionColumns& columns) const {
    for (size_t i = 0; i < m_roles.size(); ++i)
        columns.addPrinted(ColumnPlace::Warehouses, {m_roles[i].nameColumn, label(i), 80});
}

}  // namespace ld::family
