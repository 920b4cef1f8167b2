#include "family/headersections.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "family/categorysections.h"
#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/moneysection.h"
#include "family/partnersection.h"
#include "family/sectionsupport.h"
#include "family/simplesections.h"
#include "family/warehousesection.h"
#include "kit/ui/messages.h"
#include "kit/ui/typing.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

QLineEdit* sections::namedEdit(QWidget* parent, const QString& name, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    ui::showStartWhileReadOnly(e);  // in look mode every box is read-only
    return e;
}

void sections::fillList(QComboBox* box, const QString& table, const QString& column) {
    box->clear();
    box->addItems(namesOf(shell::businessDb(), table, column));
    box->setCurrentIndex(-1);
}

void sections::refillKeeping(QComboBox* box, const QString& table, const QString& column) {
    const QString text = box->currentText();
    fillList(box, table, column);
    box->setEditText(text);
}

bool sections::settingsInList(QWidget* dialog, QComboBox* box, bool ignoreCase, const QString& message) {
    if (forms::textInList(box, ignoreCase)) return true;
    ui::information(dialog, message);
    box->setFocus();
    return false;
}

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
    QLineEdit* e = sections::namedEdit(m_defaultsGroup, name, readOnly);
    if (readOnly) ui::showPickedOnly(e, false);
    m_lastButton = nullptr;
    if (!button.isEmpty()) {
        m_lastButton = new QPushButton(m_defaultsGroup);
        m_lastButton->setObjectName(button);
        ui::markPickerButton(m_lastButton);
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
    QLineEdit* e = sections::namedEdit(m_dialog, name);
    m_grid->addWidget(e, m_row++, 1);
    added();
    return e;
}

void SearchBoxes::whole(QWidget* widget) {
    m_grid->addWidget(widget, m_row++, 0, 1, 2);
    added();
}

void SearchBoxes::arrange(QWidget* last) {
    struct Placed {
        QLayoutItem* item;
        int column, columns;
    };
    std::vector<std::vector<Placed>> rows(m_places.size());
    while (m_grid->count() > 0) {
        int row = 0, column = 0, rowSpan = 0, columns = 0;
        m_grid->getItemPosition(0, &row, &column, &rowSpan, &columns);
        if (size_t(row) >= rows.size()) {
            rows.resize(size_t(row) + 1);
            m_places.resize(size_t(row) + 1, SearchPlace::Last);
        }
        rows[size_t(row)].push_back({m_grid->takeAt(0), column, columns});
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return m_places[a] < m_places[b]; });
    QWidgetList chain;
    const auto collect = [&chain](QLayoutItem* item, const auto& self) -> void {
        if (QWidget* w = item->widget(); w && (w->focusPolicy() & Qt::TabFocus)) chain << w;
        if (QLayout* l = item->layout())
            for (int i = 0; i < l->count(); ++i) self(l->itemAt(i), self);
    };
    int row = 0;
    for (size_t old : order) {
        std::sort(rows[old].begin(), rows[old].end(), [](const Placed& a, const Placed& b) { return a.column < b.column; });
        for (const Placed& p : rows[old]) {
            if (QLayout* l = p.item->layout()) m_grid->addLayout(l, row, p.column, 1, p.columns);
            else m_grid->addItem(p.item, row, p.column, 1, p.columns);
            collect(p.item, collect);
        }
        ++row;
    }
    // Tab walks the boxes as they stand, not as they were made.
    chain << last;
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QComboBox* SearchBoxes::combo(const QString& name, const QString& caption, const QStringList& items) {
    auto* label = new QLabel(caption, m_dialog);
    label->setObjectName(u"Label"_s + name.mid(8));
    m_grid->addWidget(label, m_row, 0);
    auto* b = new QComboBox(m_dialog);
    b->setObjectName(name);
    b->setEditable(true);
    b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    b->addItems(items);
    b->setCurrentIndex(-1);
    m_grid->addWidget(b, m_row++, 1);
    added();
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
    added();
    m_ranges.push_back(d);
    return d;
}

void SearchBoxes::hideLast() {
    for (int column = 0; column < m_grid->columnCount(); ++column)
        if (QLayoutItem* item = m_grid->itemAtPosition(m_row - 1, column); item && item->widget()) item->widget()->hide();
}

QPushButton* SearchBoxes::button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, m_dialog);
    b->setObjectName(name);
    if (text == u"▼"_s) ui::markPickerButton(b);
    // Never the dialog's default: Enter in the boxes runs 确定.
    b->setAutoDefault(false);
    m_grid->addWidget(b, m_row - 1, 2);
    return b;
}

TreeSearchBox SearchBoxes::treeBox(const QString& name, const QString& buttonName, const QString& caption,
                                   const char* column, std::function<std::optional<std::pair<QString, QString>>()> pick) {
    QLineEdit* box = edit(name, caption);
    ui::showPickedOnly(box, true);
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
    if (k.header.hasPartner) out.push_back(std::make_unique<PartnerSection>(k));
    if (k.header.category) out.push_back(std::make_unique<CategorySection>(k, *k.header.category, hooks));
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
    if (k.finance.money && k.finance.hasMoney) out.push_back(std::make_unique<MoneySection>(k));
    if (k.questions.signedLines) out.push_back(std::make_unique<SignedLinesHint>());
    if (hooks)
        for (std::unique_ptr<HeaderSection>& s : hooks->moreSections()) out.push_back(std::move(s));
    return out;
}

void SectionColumns::add(ColumnPlace place, FormColumn column) {
    m_given.push_back({place, std::move(column), false});
}

void SectionColumns::addPrinted(ColumnPlace place, FormColumn column) {
    m_given.push_back({place, std::move(column), true});
}

namespace {

// The document's own fields, whose boxes the entry form keeps itself: the
// number and the date lead, the total, the handler and the stamps of who
// wrote, audited and voided it and when.
void documentColumns(const DocumentKind& k, SectionColumns& columns) {
    columns.addPrinted(ColumnPlace::Lead, {u"djbh"_s, u"单据编号"_s, 88});
    columns.addPrinted(ColumnPlace::Lead, {u"kdrq"_s, k.forms.dateLabel, 70, ColumnFormat::Date});
    if (k.tables.hasTotal) columns.add(ColumnPlace::Total, {u"ze"_s, u"总额"_s, 70, ColumnFormat::Amount});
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
