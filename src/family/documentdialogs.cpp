#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <tuple>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <memory>

#include "family/categorysections.h"
#include "family/documentforms.h"
#include "family/listwindow.h"
#include "family/formsupport.h"
#include "family/source_ops.h"
#include "family/reports/namefilterpicker.h"
#include "family/reports/report_query.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/settings/datafolder.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "kit/ui/typing.h"
#include "kit/ui/keys.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;


namespace ld::family {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

QPushButton* pushButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

template <class W>
W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Reads a decimal as typed by the kit's routine: finite, no exponent, no grouping.
bool readNumber(const QString& text, double* out) {
    const std::optional<double> v = dataset::readDecimal(text);
    *out = v.value_or(0.0);
    return v.has_value();
}

}  // namespace

// ---- entry settings ----

DocumentSettingsForm::DocumentSettingsForm(const DocumentKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setObjectName(kind.forms.settingsForm);
    setWindowTitle(u"设置"_s);
    // Two columns, the boxes on the left and the rules on the right, so the
    // dialog with every group fits a 768 px high screen.
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* v = new QVBoxLayout;
    auto* rules = new QVBoxLayout;
    columns->addLayout(v);
    columns->addLayout(rules);
    const auto tick = [&](QWidget* p, QLayout* l, const char* name, const QString& text) {
        auto* c = new QCheckBox(text, p);
        c->setObjectName(QString::fromLatin1(name));
        l->addWidget(c);
        m_ticks.insert(c->objectName(), c);
        return c;
    };
    const auto radio = [&](QWidget* p, QLayout* l, const char* name, const QString& text) {
        auto* r = new QRadioButton(text, p);
        r->setObjectName(QString::fromLatin1(name));
        l->addWidget(r);
        m_radios.insert(r->objectName(), r);
        return r;
    };
    auto* required = new QGroupBox(u"必填项"_s, this);
    auto* rl = new QHBoxLayout(required);
    tick(required, rl, "CheckBox1", u"经办人"_s);
    v->addWidget(required);

    auto* defaults = new QGroupBox(u"默认项"_s, this);
    HeaderGrid grid(new QGridLayout(defaults));
    SettingsBoxes boxes(this, required, rl, defaults, grid, rules);
    QLineEdit* e1 = boxes.edit(u"Edit1"_s, u"经办人编号"_s, false, u"SpeedButton5"_s);
    m_edits.insert(e1->objectName(), e1);
    QPushButton* b5 = boxes.lastButton();
    m_edits.insert(u"Edit2"_s, boxes.edit(u"Edit2"_s, u"经办人姓名"_s, true));
    // Each section its boxes, the header's order; a kind without a partner
    // keeps the partner's boxes hidden.
    m_sections = headerSections(kind, nullptr);
    for (const HeaderCategory& choice : kind.header.choices)
        m_sections.push_back(std::make_unique<CategorySection>(kind, choice, nullptr));
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->buildSettings(boxes);
    if (!kind.header.hasPartner) {
        m_hiddenPartner = std::make_unique<PartnerSection>(kind);
        m_hiddenPartner->buildSettings(boxes);
        m_hiddenPartner->hideSettings();
    }
    // The default quantity of lines that keep one.
    QLineEdit* quantity = boxes.edit(u"Edit92"_s, u"数量"_s);
    m_edits.insert(quantity->objectName(), quantity);
    quantity->setVisible(kind.tables.lineColumns.contains(u"sl"_s));
    boxes.lastCaption()->setVisible(kind.tables.lineColumns.contains(u"sl"_s));
    v->addWidget(defaults);
    connect(e1, &QLineEdit::editingFinished, this, [this] { ui::guarded(this, kFault, [this] { lookupStaff(false); }); });
    connect(b5, &QPushButton::clicked, this, [this] {
        if (masterdata::runPicker(::sp_ryselect_frm)) {
            m_edits.value(u"Edit1"_s)->setText(::gSpRy.rybh);
            m_edits.value(u"Edit2"_s)->setText(::gSpRy.ryxm);
        }
    });

    auto* price = new QGroupBox(u"单价"_s, this);
    auto* pl = new QGridLayout(price);
    const char* priceNames[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                                "RadioButton5", "RadioButton6", "RadioButton7", "RadioButton20"};
    const QStringList priceTexts{u"商品成本价"_s, u"商品进价"_s,   u"商品报价"_s, u"商品最低报价"_s,
                                 u"商品批发价"_s, u"商品零售价"_s, u"0"_s,        u"库存成本价"_s};
    for (int i = 0; i < 8; ++i) {
        auto* r = named<QRadioButton>(price, priceNames[i]);
        r->setText(priceTexts.at(i));
        pl->addWidget(r, i / 4, i % 4);
        m_radios.insert(r->objectName(), r);
    }
    // The stock cost price is the header warehouse's: kinds without one cannot offer it.
    if (kind.warehouses().empty()) m_radios.value(u"RadioButton20"_s)->hide();
    v->addWidget(price);
    // Lines without goods (a money document's write-off lines) take no price and have no goods boxes.
    price->setVisible(takesGoods());

    auto* discount = new QGroupBox(u"折扣"_s, this);
    auto* dl = new QVBoxLayout(discount);
    QCheckBox* hide = tick(discount, dl, "CheckBox33", u"不显示折扣"_s);
    m_discountGroup = named<QGroupBox>(discount, "GroupBox33");
    m_discountGroup->setTitle(u"折扣规则"_s);
    auto* dr = new QHBoxLayout(m_discountGroup);
    radio(m_discountGroup, dr, "RadioButton21", u"不打折"_s);
    QRadioButton* uniform = radio(m_discountGroup, dr, "RadioButton22", u"统一折扣为"_s);
    auto* e22 = named<QLineEdit>(m_discountGroup, "Edit22");
    dr->addWidget(e22);
    m_edits.insert(e22->objectName(), e22);
    radio(m_discountGroup, dr, "RadioButton23", u"优先使用商品折扣"_s);
    radio(m_discountGroup, dr, "RadioButton24", u"优先使用"_s + kind.forms.partnerRole + u"折扣"_s);
    dl->addWidget(m_discountGroup);
    v->addWidget(discount);
    // Kinds whose lines take no discount have no rule to set.
    discount->setVisible(kind.hasDiscount());
    connect(hide, &QCheckBox::toggled, this, &DocumentSettingsForm::refreshGroups);
    connect(uniform, &QRadioButton::toggled, this, &DocumentSettingsForm::refreshGroups);
    // Choosing the uniform discount moves on to its factor.
    connect(uniform, &QRadioButton::clicked, e22, [e22] {
        if (e22->isEnabled()) e22->setFocus(Qt::OtherFocusReason);
    });

    auto* cursor = new QGroupBox(u"光标位置"_s, this);
    auto* cl = new QHBoxLayout(cursor);
    radio(cursor, cl, "RadioButton8", u"商品编号框"_s);
    radio(cursor, cl, "RadioButton9", u"条码框"_s);
    rules->addWidget(cursor);
    cursor->setVisible(takesGoods());
    auto* after = new QGroupBox(u"保存完单据后"_s, this);
    auto* al = new QHBoxLayout(after);
    radio(after, al, "RadioButton10", u"开新单"_s);
    radio(after, al, "RadioButton11", u"打印"_s);
    radio(after, al, "RadioButton12", u"无操作"_s);
    rules->addWidget(after);
    rules->addStretch(1);
    v->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* help = pushButton(this, buttons, "SpeedButton_help", u"帮助&K"_s);
    QPushButton* ok = pushButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QPushButton* quit = pushButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    top->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] {
        shell::showHelp(this, m_kind.list.helpChapter.split(u'\\', Qt::SkipEmptyParts),
                        m_kind.list.listCaption);
    });
    connect(ok, &QPushButton::clicked, this, &DocumentSettingsForm::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentSettingsForm::refreshGroups() {
    const bool hidden = m_ticks.value(u"CheckBox33"_s)->isChecked();
    for (QRadioButton* r : m_discountGroup->findChildren<QRadioButton*>()) r->setEnabled(!hidden);
    m_edits.value(u"Edit22"_s)->setEnabled(!hidden && m_radios.value(u"RadioButton22"_s)->isChecked());
}

bool DocumentSettingsForm::lookupStaff(bool check) {
    QLineEdit* e = m_edits.value(u"Edit1"_s);
    const QString code = e->text().trimmed();
    const Row r = code.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_ryb"_s, u"rybh"_s, code);
    m_edits.value(u"Edit2"_s)->setText(r.value(u"ryxm"_s).toString());
    if (!check || code.isEmpty()) return true;
    if (r.isEmpty()) return ui::information(this, u"人员信息中没有这个人员编号!"_s), e->setFocus(), false;
    if (r.value(u"ryty"_s).toString() == u"Y"_s)
        return ui::information(this, u"这个人员信息已经被停用,不能再用!"_s), e->setFocus(), false;
    return true;
}

void DocumentSettingsForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_loaded) return;
    m_loaded = true;
    FormShow();
}

void DocumentSettingsForm::FormShow() {
    if (!ui::guarded(this, kFault, [this] {
            db::Connection& c = shell::businessDb();
            const EntrySettings stored = loadEntrySettings(c, m_kind.list.settingsPrefix);
            const EntryConfig e = entryConfig(stored, m_kind.forms.defaultPriceSource, m_kind.categoryColumn());
            m_ticks.value(u"CheckBox1"_s)->setChecked(e.handlerRequired);
            m_edits.value(u"Edit1"_s)->setText(e.handler);
            lookupStaff(false);
            for (const std::unique_ptr<HeaderSection>& s : m_sections) s->showSettings(stored, e);
            m_edits.value(u"Edit92"_s)->setText(e.quantity);
            const QStringList prices{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s, u"RadioButton4"_s,
                                     u"RadioButton5"_s, u"RadioButton6"_s, u"RadioButton7"_s, u"RadioButton20"_s};
            const int p = e.priceSource.toInt();
            const int sources = m_kind.warehouses().empty() ? 7 : 8;
            m_radios.value(p >= 1 && p <= sources ? prices.at(p - 1) : prices.at(1))->setChecked(true);
            m_ticks.value(u"CheckBox33"_s)->setChecked(!e.discountShown);
            m_radios.value(u"RadioButton2"_s + QString::number(e.discountRule.toInt()))->setChecked(true);
            if (e.discountRule == u"2"_s) m_edits.value(u"Edit22"_s)->setText(e.discountFactor);
            m_radios.value(e.cursorOnBarcode ? u"RadioButton9"_s : u"RadioButton8"_s)->setChecked(true);
            m_radios.value(u"RadioButton1"_s + QString::number(e.afterSave.toInt() - 1))->setChecked(true);
            refreshGroups();
        }))
        reject();
}

void DocumentSettingsForm::SpeedButton1Click() {
    QString failure = u"保存数据时出现错误!"_s;
    ui::guarded(this, failure, [this] {
        if (!lookupStaff(true)) return;
        for (const std::unique_ptr<HeaderSection>& s : m_sections)
            if (!s->checkSettings()) return;
        QLineEdit* qty = m_edits.value(u"Edit92"_s);
        if (m_kind.tables.lineColumns.contains(u"sl"_s)) {
            const BoxNumber sl = readDefaultQuantity(qty->text(), dataset::formatDecimals(::gSpSz.slgs));
            if (!sl.ok()) return ui::information(this, sl.message);
            // Kinds without stock have no meaning for a negative quantity; a
            // return's direction is its kind's, never a sign.
            if (*sl.value < 0 && (m_kind.movementLegs().empty() || m_kind.questions.nonNegativeLines))
                return ui::information(this, u"数量不能小于零!"_s);
            if (*sl.value < 0 && !ui::question(this, u"输入的数量为负数,代表"_s + m_kind.negativeQuantityMeaning() + u",是否真的要保存?"_s)) return;
            qty->setText(dataset::formatNumber(*sl.value, ::gSpSz.slgs));
        }
        const bool hidden = m_ticks.value(u"CheckBox33"_s)->isChecked();
        QString rule = u"1"_s, factor = u"1"_s;
        if (!hidden && m_kind.hasDiscount()) {
            rule.clear();
            for (int i = 1; i <= 4; ++i)
                if (m_radios.value(u"RadioButton2"_s + QString::number(i))->isChecked()) rule = QString::number(i);
            if (rule.isEmpty()) return ui::information(this, u"请选择一种折扣规则!"_s);
            if (rule == u"2"_s) {
                factor = m_edits.value(u"Edit22"_s)->text().trimmed();
                double zk = 0;
                if (factor.isEmpty()) return ui::information(this, u"折扣不能为空!"_s);
                if (!readNumber(factor, &zk)) return ui::information(this, u"折扣应在0到1之间,您输入的不是小数类型的折扣!"_s);
                if (zk < 0) return ui::information(this, u"折扣应在0到1之间,不能小于零!"_s);
                if (zk > 1) return ui::information(this, u"折扣应在0到1之间,不能大于1!"_s);
            }
        }

        const auto yn = [](bool b) { return b ? u"Y"_s : u"N"_s; };
        const auto ticked = [this](const char* n) { return m_ticks.value(QString::fromLatin1(n))->isChecked(); };
        const auto text = [this](const char* n) { return m_edits.value(QString::fromLatin1(n))->text().trimmed(); };
        QString price = u"2"_s;
        const QStringList prices{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s, u"RadioButton4"_s,
                                 u"RadioButton5"_s, u"RadioButton6"_s, u"RadioButton7"_s, u"RadioButton20"_s};
        for (int i = 0; i < prices.size(); ++i)
            if (QRadioButton* r = m_radios.value(prices.at(i)); r && r->isChecked()) price = QString::number(i + 1);
        const QString after = m_radios.value(u"RadioButton10"_s)->isChecked()   ? u"1"_s
                              : m_radios.value(u"RadioButton11"_s)->isChecked() ? u"2"_s
                                                                                : u"3"_s;
        // The handler, the sections' items in the header's order, the line
        // rules, the sections' rules, then the form's own.
        std::vector<SettingWrite> items{
            {u"jbr"_s, u"经办人"_s, {yn(ticked("CheckBox1")), text("Edit1"), {}}, !ticked("CheckBox1") && text("Edit1").isEmpty()}};
        std::vector<SettingWrite> rules;
        for (const std::unique_ptr<HeaderSection>& s : m_sections) s->settingsItems(items, rules);
        if (m_kind.tables.lineColumns.contains(u"sl"_s))
            items.push_back({u"sl"_s, u"数量"_s, {u"N"_s, text("Edit92"), {}}, text("Edit92") == u"0"_s});
        if (takesGoods())
            items.push_back({u"dj"_s, u"单价"_s, {u"N"_s, price, {}}, price == m_kind.forms.defaultPriceSource});
        if (m_kind.hasDiscount())
            items.push_back({u"zk"_s, u"折扣"_s, {yn(!hidden), rule, factor}, !hidden && rule == u"1"_s});
        items.insert(items.end(), rules.begin(), rules.end());
        const QString gbwz = m_radios.value(u"RadioButton9"_s)->isChecked() ? u"2"_s : u"1"_s;
        if (takesGoods()) items.push_back({u"gbwz"_s, u"光标位置"_s, {u"N"_s, gbwz, {}}, gbwz == u"1"_s});
        items.push_back({u"bcwdjh"_s, u"保存完单据后"_s, {u"N"_s, after, {}}, after == u"3"_s});
        const Outcome o = saveEntrySettings(shell::businessDb(), m_kind.list.settingsPrefix, items);
        if (!o.ok()) return ui::information(this, o.message);
        if (List) List->applyDiscountColumns();
        ui::information(this, u"数据保存成功!"_s);
        accept();
    });
}

// ---- list search ----

DocumentFindForm::DocumentFindForm(const DocumentKind& kind, QWidget* parent, Execution execution)
    : DocumentFindForm(kind, parent,
                       execution == Execution::Shown
                           ? std::optional<StateGroup>(StateGroup{u"执行情况"_s, kind.drawing.finishedColumn,
                                                                  u"已完成"_s, u"未完成"_s})
                           : std::nullopt) {}

DocumentFindForm::DocumentFindForm(const DocumentKind& kind, QWidget* parent, const StateGroup& state)
    : DocumentFindForm(kind, parent, std::optional<StateGroup>(state)) {}

DocumentFindForm::DocumentFindForm(const DocumentKind& kind, QWidget* parent, const std::optional<StateGroup>& state)
    : QDialog(parent), m_kind(kind) {
    setObjectName(kind.forms.findForm);
    setWindowTitle(u"查询"_s);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    SearchBoxes boxes(this, g);
    const auto edit = [&](const char* name, const QString& label) {
        m_edits.insert(QString::fromLatin1(name), boxes.edit(QString::fromLatin1(name), label));
    };
    const auto combo = [&](const char* name, const QString& label, const QStringList& items) {
        m_combos.insert(QString::fromLatin1(name), boxes.combo(QString::fromLatin1(name), label, items));
    };
    edit("Edit1", u"单据编号"_s);
    edit("Edit2", u"备注%"_s);
    boxes.place(SearchPlace::Handler);
    edit("Edit5", u"经办人编号"_s);
    connect(boxes.button(u"SpeedButton4"_s, u"▼"_s), &QPushButton::clicked, this, [this] {
        if (masterdata::runPicker(::sp_ryselect_frm)) m_edits.value(u"Edit5"_s)->setText(::gSpRy.rybh);
    });
    edit("Edit6", u"经办人姓名"_s);
    // The header's sections between the handler and the flags, in their order.
    m_sections = headerSections(kind, nullptr);
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->buildSearch(boxes);
    boxes.place(SearchPlace::Flags);
    combo("ComboBox51", u"审核"_s, {u"Y"_s, u"N"_s});
    combo("ComboBox2", u"作废"_s, {u"Y"_s, u"N"_s});
    // The number and the flags type upper case, as their criteria match them.
    ui::typeUpperCase(m_edits.value(u"Edit1"_s));
    for (const char* flag : {"ComboBox51", "ComboBox2"}) ui::typeUpperCase(m_combos.value(QString::fromLatin1(flag)));
    boxes.place(SearchPlace::Date);
    m_dates = boxes.dates(u"CheckBox1"_s, u"DateTimePicker1"_s, u"DateTimePicker2"_s, kind.forms.dateLabel);
    m_ranges = boxes.ranges();
    if (state) {
        // The flag a picker's 完成 sets: finished for the drawing kind, or settled.
        m_stateColumn = state->column;
        auto* group = named<QGroupBox>(this, "RadioGroup1");
        group->setTitle(state->title);
        auto* h = new QHBoxLayout(group);
        for (const auto& [name, text] : {std::pair{"RadioButton1", u"全部"_s}, std::pair{"RadioButton2", state->doneText},
                                         std::pair{"RadioButton3", state->openText}}) {
            auto* r = named<QRadioButton>(group, name);
            r->setText(text);
            h->addWidget(r);
            m_execution.push_back(r);
        }
        m_execution.front()->setChecked(true);
        boxes.place(SearchPlace::State);
        boxes.whole(group);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = pushButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QPushButton* quit = pushButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    v->addLayout(buttons);
    boxes.arrange(ok);
    connect(ok, &QPushButton::clicked, this, &DocumentFindForm::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentFindForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const bool first = m_firstShow;
    m_firstShow = false;
    ui::guarded(this, kFault, [this, first] {
        for (const std::unique_ptr<HeaderSection>& s : m_sections) s->showSearch(first);
    });
    if (!first) return;
    // Every range, dates and deadlines alike, covers the current month.
    const QDate today = QDate::currentDate();
    for (const SearchDates& range : m_ranges) {
        range.from->setDate(reports::firstOfMonth(today));
        range.to->setDate(reports::lastOfMonth(today));
    }
}

bool DocumentFindForm::condition(QString* sql, QVariantList* values) {
    using reports::Match;
    std::vector<reports::Criterion> criteria{
        {u"djbh"_s, u"djbh"_s, Match::Equals},   {u"bz"_s, u"bz"_s, Match::Contains},
        {u"jbrbh"_s, u"jbrbh"_s, Match::Equals}, {u"jbrxm"_s, u"jbrxm"_s, Match::Equals},
        {u"sfsh"_s, u"sfsh"_s, Match::Equals},   {u"sfzf"_s, u"sfzf"_s, Match::Equals},
        {u"A"_s, u"kdrq"_s, Match::DateFrom},    {u"B"_s, u"kdrq"_s, Match::DateTo}};
    reports::ReportSearch s;
    const auto text = [&](const char* key, QString value) { s.texts.insert(QString::fromLatin1(key), value); };
    text("djbh", m_edits.value(u"Edit1"_s)->text());
    text("bz", m_edits.value(u"Edit2"_s)->text());
    text("jbrbh", m_edits.value(u"Edit5"_s)->text());
    text("jbrxm", m_edits.value(u"Edit6"_s)->text());
    text("sfsh", m_combos.value(u"ComboBox51"_s)->currentText());
    text("sfzf", m_combos.value(u"ComboBox2"_s)->currentText());
    m_dates.read(s, u"A"_s, u"B"_s);
    for (const std::unique_ptr<HeaderSection>& section : m_sections) section->searchCriteria(criteria, s);
    const reports::Condition c = reports::criteriaCondition(criteria, s);
    if (!c.ok()) {
        ui::information(this, c.message);
        return false;
    }
    *sql = c.sql.isEmpty() ? QString() : u" AND "_s + c.sql;
    *values = c.values;
    if (m_execution.size() == 3 && !m_execution[0]->isChecked()) {
        *sql += u" AND "_s + m_stateColumn + u" = ?"_s;
        *values << (m_execution[1]->isChecked() ? u"Y"_s : u"N"_s);
    }
    return true;
}

void DocumentFindForm::setPartner(const QString& wldwbh) {
    for (const std::unique_ptr<HeaderSection>& s : m_sections)
        if (auto* partner = dynamic_cast<PartnerSection*>(s.get())) partner->setSearchPartner(wldwbh);
}

void DocumentFindForm::SpeedButton1Click() {
    QString sql;
    QVariantList values;
    if (!condition(&sql, &values)) return;
    ui::guarded(this, u"查询过程中出现错误!"_s, [&] {
        if (SearchTarget) SearchTarget(sql, values);
        else if (PickerTarget) PickerTarget->showSearch(sql, values);
        else if (Target) Target->showSearch(sql, values);
    });
}

// ---- copy picker ----

DocumentCopyPicker::DocumentCopyPicker(const DocumentKind& kind, DocumentEntryForm* target, QWidget* parent, Role role)
    : DocumentPicker(parent, kFault, ListWindow::Bar::Buttons), m_kind(kind), m_role(role), m_target(target) {
    const bool draws = role == Role::Draw;
    if (!draws) setObjectName(kind.forms.copyPickerForm);
    setWindowTitle(kind.list.listCaption);
    ListWindow& w = window();
    // 审核 and 完成 of the listed kind: commands under its audit right.
    placeButtons({.open = draws,
                  .pickAll = true,
                  .audits = draws ? &kind : nullptr,
                  .finishes = draws ? &kind : nullptr,
                  .finishRight = kind.right("k5"),
                  .finishFault = u"处理完成时出现错误,可能是数据库连接中断引起的!"_s,
                  .look = draws});
    placePickBoxes(kind.forms.copySection, draws);

    ListGrids* g = w.addGrids(u"DBGridEh1"_s, {u"DBGridEh2"_s}, true);
    // Both show 已完成 after the currency, where the kind's header keeps the flag.
    std::vector<FormColumn> headerColumns = drawingHeaderColumns(kind);
    std::vector<FormColumn> lineColumns = kind.forms.lineColumns;
    if (draws) {
        const int decimals = ::gSpSz.slws;
        lineGrid()->addRowColourRule({.field = u"hssl"_s, .colour = Qt::darkGreen, .matches = [decimals](const QVariant& v) {
                                          return lineCompleted({{u"hssl"_s, v}}, decimals);
                                      }});
        // The executed and outstanding quantities after the quantity.
        insertColumnsAfter(lineColumns, u"sl"_s,
              {{kind.drawing.executedColumn, kind.drawing.executedTitle, 70, ColumnFormat::Quantity},
               {u"hssl"_s, u"还剩数量"_s, 70, ColumnFormat::Quantity}});
    }
    w.doubleClickRuns(lineGrid(), [this] { SpeedButton55Click(); });
    designKindGrids(*g, kind,
                    {.headerColumns = std::move(headerColumns),
                     .lineColumns = std::move(lineColumns),
                     .lines = [&kind, draws](const QString& custom) {
                         return draws ? sourceLineSql(kind, custom) : lineListSql(kind, custom);
                     },
                     .finishedColumn = draws ? kind.drawing.finishedColumn : QString()});
    ui::guarded(this, kFault, [&] {
        g->setRules(kindRules(kind));
        g->show(draws ? sourceHeaderSql(kind, true, 100) : headerListSql(kind, 100));
    });
}

Tsp_sp01_frm* DocumentCopyPicker::goodsInfo() const { return window().goodsInfo(); }

void DocumentCopyPicker::showHeaders(const QString& sql, const QVariantList& values) {
    window().grids()->show(sql, values);
}

void DocumentCopyPicker::showSearch(const QString& condition, const QVariantList& values) {
    showHeaders(u"SELECT * FROM "_s + m_kind.tables.headerTable + u" WHERE djbh LIKE '"_s +
                    m_kind.identity.prefix + u"%'"_s + condition + u" ORDER BY id DESC"_s,
                values);
}

void DocumentCopyPicker::SpeedButton66Click() {
    ui::guarded(this, kFault, [this] { showHeaders(headerListSql(m_kind, 100), {}); });
}

void DocumentCopyPicker::showAgain() {
    if (m_role == Role::Draw) SpeedButton10Click();
    else SpeedButton66Click();
}

void DocumentCopyPicker::SpeedButton10Click() {
    ui::guarded(this, kFault, [this] { showHeaders(sourceHeaderSql(m_kind, true, 0), {}); });
}

QString DocumentCopyPicker::currentHeaderText(const char* field) const {
    return window().grids()->currentText(QString::fromLatin1(field));
}

void auditFromPicker(QWidget* parent, const DocumentKind& kind, ListGrids& list) {
    // Hidden without the right; the handler asks again, so no other path audits without it.
    if (!shell::operatorHasRight(kind.right("k5"))) return;
    ui::guarded(parent, u"审核数据时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const QString djbh = list.currentNumber();
        if (auditWithQuestions(parent, kind, djbh)) list.reload(djbh);
    });
}

void finishFromPicker(QWidget* parent, const DocumentKind& kind, ListGrids& list, const QString& fault) {
    ui::guarded(parent, fault, [&] {
        const QString djbh = list.currentNumber();
        if (djbh.isEmpty()) return ui::information(parent, u"没有选中数据!"_s);
        const Row h = readHeader(shell::businessDb(), kind, djbh);
        if (h.isEmpty()) return ui::information(parent, u"没有选中数据!"_s);
        if (const QString refusal = pickedStateRefusal(h.value(u"sfsh"_s).toString(), h.value(u"sfzf"_s).toString());
            !refusal.isEmpty())
            return ui::information(parent, refusal);
        if (h.value(kind.drawing.finishedColumn).toString() == u"Y"_s)
            return ui::information(parent, u"此单据已经处于完成状态了!"_s);
        if (!ui::question(parent, u"真的要标识此单据为完成状态吗?"_s)) return;
        const Outcome o = finishDocument(shell::businessDb(), kind, djbh);
        if (!o.ok()) return ui::information(parent, o.message);
        dataset::DataSet* d = list.headers()->dataSet();
        d->setValue(d->current(), d->fieldIndex(kind.drawing.finishedColumn), u"Y"_s);
        list.headers()->viewport()->update();
    });
}

void showLookForm(DocumentEntryForm* form, grid::DataGrid* headers) {
    std::unique_ptr<DocumentEntryForm> f(form);
    if (!f) return;
    f->Mode = u"look"_s;
    f->LookHeaders = headers;
    ui::execFromOpener(f.get());
}

// 查看: the current document in the listed kind's entry form, read-only;
// 上一笔/下一笔 walk the documents listed here.
void DocumentCopyPicker::SpeedButton82Click() {
    if (currentHeaderText("djbh").isEmpty()) return ui::information(this, u"没有要查看的数据!"_s);
    ::gEntryMode = u"look"_s;
    showLookForm(newLookForm(), headerGrid());
}

void DocumentCopyPicker::SpeedButton1Click() {
    ui::guarded(this, kFault, [this] { showHeaders(headerListSql(m_kind, 0), {}); });
}

DocumentFindForm* DocumentCopyPicker::createFindForm() {
    auto* f = new DocumentFindForm(m_kind, this,
                                   m_role == Role::Draw ? DocumentFindForm::Execution::Shown
                                                        : DocumentFindForm::Execution::Hidden);
    const QString name = m_findName.isEmpty() ? m_kind.forms.copyFindForm : m_findName;
    if (!name.isEmpty()) f->setObjectName(name);
    return f;
}

void DocumentCopyPicker::SpeedButton5Click() {
    openSearch([this] { return createFindForm(); }, {});
}

DocumentFindForm* DocumentCopyPicker::findForm() const {
    return qobject_cast<DocumentFindForm*>(window().searchDialog());
}

void DocumentCopyPicker::loadLines() { window().grids()->loadLines(); }

bool DocumentCopyPicker::copy(const std::vector<int>& rows, bool single) {
    dataset::DataSet* d = lineGrid()->dataSet();
    const int headerRow = headerGrid()->dataSet() ? headerGrid()->dataSet()->current() : -1;
    const bool draws = m_role == Role::Draw;
    const QString number = currentHeaderText("djbh");
    if (draws) {
        // Only the lines of an audited, unvoided document are drawn.
        const Row h = readHeader(shell::businessDb(), m_kind, number);
        if (const QString refusal = pickedStateRefusal(h.value(u"sfsh"_s).toString(), h.value(u"sfzf"_s).toString());
            !refusal.isEmpty()) {
            ui::information(this, refusal);
            return false;
        }
    }
    const bool omit = draws && omitsFinished();
    const auto lineRow = [d](int row) {
        Row r;
        for (const QString& f : d->fieldNames()) r.insert(f, d->value(row, f));
        return r;
    };
    // A negative line of a stock document moves goods (or money) the other way: it is never drawn.
    const auto negative = [&](int row, const char* field) {
        return draws && !m_kind.movementLegs().empty() && d->value(row, QString::fromLatin1(field)).toDouble() < 0;
    };
    if (single) {
        const int row = rows.front();
        const QString goods = u"选中的商品编号为"_s + d->text(row, d->fieldIndex(u"spbh"_s));
        QString refusal;
        if (negative(row, "sl"))
            refusal = goods + u"的商品的数量为负数,代表"_s + m_kind.negativeQuantityMeaning() + u"的意思,不能选择!"_s;
        else if (negative(row, "je"))
            refusal = goods + u"的商品的金额为负数,代表"_s + m_kind.questions.negativeAmountAtAudit +
                      u"的意思,不能选择!"_s;
        else if (omit && lineCompleted(lineRow(row), ::gSpSz.slws))
            refusal = goods + u"的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s;
        if (!refusal.isEmpty()) {
            ui::information(this, refusal);
            return false;
        }
    }
    if (m_target->partnerCode().isEmpty() && headerRow >= 0) {
        // A form without a partner takes the copied document's, with its contact and terms.
        const dataset::DataSet* h = headerGrid()->dataSet();
        const auto text = [&](const char* f) { return h->text(headerRow, h->fieldIndex(QString::fromLatin1(f))); };
        m_target->setPartner(text("wldwbh"));
        m_target->takeHeaderTerms(text("lxr_bh").toLongLong(), text("hsl"), text("jzfs"), text("bbmc"));
    }
    for (int row : rows) {
        Row r;
        if (draws) {
            if (negative(row, "sl") || negative(row, "je")) continue;
            if (omit && lineCompleted(lineRow(row), ::gSpSz.slws)) continue;
            r = drawnLine(lineRow(row), number, {.quantity = ::gSpSz.slws, .price = ::gSpSz.djws, .amount = ::gSpSz.jews});
        } else {
            for (const char* f : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "dj", "zk", "sl", "je", "bz"})
                if (d->fieldIndex(QString::fromLatin1(f)) >= 0) r.insert(QString::fromLatin1(f), d->value(row, QString::fromLatin1(f)));
            // A copy starts a new line: no link back to any source document.
            r.insert(u"yddh"_s, QString());
            r.insert(u"ydid"_s, QVariant());
        }
        d->moveTo(row);
        if (!m_target->appendLine(r, d)) return false;
    }
    return true;
}

void DocumentCopyPicker::SpeedButton55Click() {
    ui::guarded(this, u"添加商品信息时出现错误!"_s, [this] {
        dataset::DataSet* d = lineGrid()->dataSet();
        if (!d) return ui::information(this, u"没有选中商品信息!"_s);
        const int row = d->current();
        if (headerGrid()->rowCount() == 0 || d->rowCount() == 0 || row < 0 || row >= d->rowCount())
            return ui::information(this, u"没有选中数据!"_s);
        if (copy({row}, true) && !picksOn()) accept();
    });
}

void DocumentCopyPicker::SpeedButton2Click() {
    ui::guarded(this, u"添加商品信息时出现错误!"_s, [this] {
        dataset::DataSet* d = lineGrid()->dataSet();
        if (!d) return ui::information(this, u"没有选中商品信息!"_s);
        if (headerGrid()->rowCount() == 0 || d->rowCount() == 0) return ui::information(this, u"没有选中数据!"_s);
        std::vector<int> rows;
        for (int row = 0; row < d->rowCount(); ++row) rows.push_back(row);
        if (copy(rows, false) && !picksOn()) accept();
    });
}

}  // namespace ld::family

