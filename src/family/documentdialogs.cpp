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
#include <QScreen>
#include <QSettings>
#include <tuple>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <memory>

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
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;


namespace ld::family {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

// The boxes of the header's warehouse roles, the out-warehouse first.
constexpr const char* kWarehouseBoxes[] = {"ComboBox120", "ComboBox121"};

// The warehouses whose default the settings keep: none for a kind whose
// documents take the warehouse of their chosen scope.
std::vector<WarehouseRole> defaultWarehouses(const DocumentKind& k) {
    return k.forms.startsFromScope ? std::vector<WarehouseRole>{} : k.warehouses();
}
// The list search's box and multi-choice button of each warehouse role.
struct FindWarehouse {
    const char* box;
    const char* button;
};
constexpr FindWarehouse kFindWarehouses[] = {{"Edit7", "SpeedButton3"}, {"Edit9", "SpeedButton121"}};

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
    const QString role = kind.forms.partnerRole;
    auto* required = new QGroupBox(u"必填项"_s, this);
    auto* rl = new QHBoxLayout(required);
    tick(required, rl, "CheckBox1", u"经办人"_s);
    if (!kind.forms.departmentItem.isEmpty()) tick(required, rl, "CheckBox2", kind.forms.departmentLabel);
    // The partner block's boxes, shown only for a kind that has one.
    std::vector<QWidget*> partnerOnly;
    partnerOnly.push_back(tick(required, rl, "CheckBox3", role));
    partnerOnly.push_back(tick(required, rl, "CheckBox4", u"联系人"_s));
    partnerOnly.push_back(tick(required, rl, "CheckBox5", u"税率(%)"_s));
    partnerOnly.push_back(tick(required, rl, "CheckBox6", u"结帐方式"_s));
    partnerOnly.push_back(tick(required, rl, "CheckBox7", u"交易币别"_s));
    if (kind.category) tick(required, rl, "CheckBox13", kind.category->label);
    v->addWidget(required);

    auto* defaults = new QGroupBox(u"默认项"_s, this);
    auto* g = new QGridLayout(defaults);
    QLabel* lastLabel = nullptr;
    const auto edit = [&](const char* name, int r, int c, const QString& label, bool readOnly) {
        lastLabel = new QLabel(label, defaults);
        g->addWidget(lastLabel, r, c);
        auto* e = named<QLineEdit>(defaults, name);
        e->setReadOnly(readOnly);
        g->addWidget(e, r, c + 1);
        m_edits.insert(e->objectName(), e);
        return e;
    };
    const auto combo = [&](const char* name, int r, int c, const QString& label) {
        auto* l = new QLabel(label, defaults);
        l->setObjectName(u"Label"_s + QString::fromLatin1(name).mid(8));
        lastLabel = l;
        g->addWidget(l, r, c);
        auto* b = named<QComboBox>(defaults, name);
        b->setEditable(true);
        g->addWidget(b, r, c + 1);
        m_combos.insert(b->objectName(), b);
        return b;
    };
    QLineEdit* e1 = edit("Edit1", 0, 0, u"经办人编号"_s, false);
    auto* b5 = named<QPushButton>(defaults, "SpeedButton5");
    b5->setText(u"▼"_s);
    g->addWidget(b5, 0, 2);
    edit("Edit2", 0, 3, u"经办人姓名"_s, true);
    // One default per warehouse role, the out-warehouse first.
    const std::vector<WarehouseRole> roles = kind.warehouses();
    const std::vector<WarehouseRole> defaulted = defaultWarehouses(kind);
    for (size_t i = 0; i < defaulted.size() && i < std::size(kWarehouseBoxes); ++i)
        combo(kWarehouseBoxes[i], i == 0 ? 1 : 5 + int(i), 0, defaulted[i].label);
    if (!kind.forms.departmentItem.isEmpty()) {
        // Only picked from the department tree; the code is held with the name.
        QLineEdit* dept = edit("Edit25", 1, 3, kind.forms.departmentLabel, true);
        auto* pick = named<QPushButton>(defaults, "SpeedButton11");
        pick->setText(u"▼"_s);
        g->addWidget(pick, 1, 5);
        connect(pick, &QPushButton::clicked, this, [dept] {
            if (!masterdata::runPicker(::sp_bmselect_frm)) return;
            dept->setProperty("bmbh", ::gSpBm.bmbh);
            dept->setText(::gSpBm.bmmc);
        });
    }
    QLineEdit* e3 = edit("Edit3", 2, 0, role + u"编号"_s, false);
    partnerOnly.insert(partnerOnly.end(), {lastLabel, e3});
    auto* b6 = named<QPushButton>(defaults, "SpeedButton6");
    b6->setText(u"▼"_s);
    g->addWidget(b6, 2, 2);
    partnerOnly.insert(partnerOnly.end(), {b6, edit("Edit4", 2, 3, role + u"名称"_s, true), lastLabel});
    // The default quantity of lines that keep one.
    const bool quantity = kind.lineColumns.contains(u"sl"_s);
    edit("Edit92", 3, 0, u"数量"_s, false)->setVisible(quantity);
    lastLabel->setVisible(quantity);
    partnerOnly.insert(partnerOnly.end(), {edit("Edit91", 3, 3, u"税率%"_s, false), lastLabel});
    partnerOnly.insert(partnerOnly.end(), {combo("ComboBox2", 4, 0, u"结帐方式"_s), lastLabel});
    partnerOnly.insert(partnerOnly.end(), {combo("ComboBox93", 4, 3, u"交易币别"_s), lastLabel});
    for (QWidget* w : partnerOnly) w->setVisible(kind.hasPartner);
    if (kind.category) combo("ComboBox13", 5, 0, kind.category->label);
    v->addWidget(defaults);
    connect(e1, &QLineEdit::editingFinished, this, [this] { ui::guarded(this, kFault, [this] { lookupStaff(false); }); });
    connect(e3, &QLineEdit::editingFinished, this, [this] { ui::guarded(this, kFault, [this] { lookupPartner(false); }); });
    connect(b5, &QPushButton::clicked, this, [this] {
        if (masterdata::runPicker(::sp_ryselect_frm)) {
            m_edits.value(u"Edit1"_s)->setText(::gSpRy.rybh);
            m_edits.value(u"Edit2"_s)->setText(::gSpRy.ryxm);
        }
    });
    connect(b6, &QPushButton::clicked, this, [this] {
        if (masterdata::runPicker(::sp_wldwselect_frm)) {
            m_edits.value(u"Edit3"_s)->setText(::gWldw.wldwbh);
            m_edits.value(u"Edit4"_s)->setText(::gWldw.wldwmc);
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
    if (roles.empty()) m_radios.value(u"RadioButton20"_s)->hide();
    v->addWidget(price);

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
    radio(m_discountGroup, dr, "RadioButton24", u"优先使用"_s + role + u"折扣"_s);
    dl->addWidget(m_discountGroup);
    v->addWidget(discount);
    // Kinds whose lines take no discount have no rule to set.
    discount->setVisible(kind.hasDiscount());
    connect(hide, &QCheckBox::toggled, this, &DocumentSettingsForm::refreshGroups);
    connect(uniform, &QRadioButton::toggled, this, &DocumentSettingsForm::refreshGroups);

    if (kind.money) {
        // Named after the entry form's money section: a return's refund is 收款 though it makes a payment.
        const QString money2 = kind.money->sectionCaption.left(2);
        auto* money = new QGroupBox(money2 + u"管理"_s, this);
        auto* ml = new QVBoxLayout(money);
        QCheckBox* off = tick(money, ml, "CheckBox53", u"关闭"_s + money2 + u"管理"_s);
        m_moneyGroup = named<QGroupBox>(money, "GroupBox53");
        m_moneyGroup->setTitle(money2 + u"规则"_s);
        auto* mr = new QVBoxLayout(m_moneyGroup);
        radio(m_moneyGroup, mr, "RadioButton53", u"审核"_s + kind.noun + u"时,自动生成已审核的"_s + kind.money->described());
        radio(m_moneyGroup, mr, "RadioButton54", u"审核"_s + kind.noun + u"时,自动生成未审核的"_s + kind.money->described());
        ml->addWidget(m_moneyGroup);
        rules->addWidget(money);
        connect(off, &QCheckBox::toggled, this, &DocumentSettingsForm::refreshGroups);
    }
    auto* cursor = new QGroupBox(u"光标位置"_s, this);
    auto* cl = new QHBoxLayout(cursor);
    radio(cursor, cl, "RadioButton8", u"商品编号框"_s);
    radio(cursor, cl, "RadioButton9", u"条码框"_s);
    rules->addWidget(cursor);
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
        shell::showHelp(this, m_kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), m_kind.listCaption);
    });
    connect(ok, &QPushButton::clicked, this, &DocumentSettingsForm::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentSettingsForm::refreshGroups() {
    const bool hidden = m_ticks.value(u"CheckBox33"_s)->isChecked();
    for (QRadioButton* r : m_discountGroup->findChildren<QRadioButton*>()) r->setEnabled(!hidden);
    m_edits.value(u"Edit22"_s)->setEnabled(!hidden && m_radios.value(u"RadioButton22"_s)->isChecked());
    if (m_moneyGroup) {
        const bool off = m_ticks.value(u"CheckBox53"_s)->isChecked();
        for (QRadioButton* r : m_moneyGroup->findChildren<QRadioButton*>()) r->setEnabled(!off);
    }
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

bool DocumentSettingsForm::lookupPartner(bool check) {
    QLineEdit* e = m_edits.value(u"Edit3"_s);
    const QString code = e->text().trimmed();
    const QString role = m_kind.forms.partnerRole;
    const Row r = code.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_wldwb"_s, u"wldwbh"_s, code);
    m_edits.value(u"Edit4"_s)->setText(r.value(u"wldwmc"_s).toString());
    if (!check || code.isEmpty()) return true;
    if (r.isEmpty()) return ui::information(this, role + u"信息中没有这个"_s + role + u"编号!"_s), e->setFocus(), false;
    if (r.value(u"ty"_s).toString() == u"Y"_s)
        return ui::information(this, u"这个"_s + role + u"编号已经被停用,不能再用!"_s), e->setFocus(), false;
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
            const bool currencies = ::gSpSz.bbmc == 1;
            for (const char* n : {"Label93", "ComboBox93", "CheckBox7"})
                if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->setVisible(currencies && m_kind.hasPartner);
            m_combos.value(u"ComboBox2"_s)->clear();
            m_combos.value(u"ComboBox2"_s)->addItems(namesOf(c, u"sp_jzfsb"_s, u"jzfs"_s));
            m_combos.value(u"ComboBox93"_s)->clear();
            m_combos.value(u"ComboBox93"_s)->addItems(namesOf(c, u"sp_bbyhlb"_s, u"bbmc"_s));
            const QStringList warehouses = namesOf(c, u"sp_ckb"_s, u"ckmc"_s);
            for (const char* name : kWarehouseBoxes) {
                if (QComboBox* ck = m_combos.value(QString::fromLatin1(name))) {
                    ck->clear();
                    ck->addItems(warehouses);
                }
            }
            if (QComboBox* lb = m_combos.value(u"ComboBox13"_s)) {
                lb->clear();
                lb->addItems(namesOf(c, m_kind.category->table, m_kind.category->column));
            }
            for (QComboBox* b : m_combos) b->setCurrentIndex(-1);
            const EntrySettings stored = loadEntrySettings(c, m_kind.settingsPrefix);
            const EntryConfig e = entryConfig(stored, m_kind.forms.defaultPriceSource, m_kind.categoryColumn());
            if (QCheckBox* lb = m_ticks.value(u"CheckBox13"_s)) lb->setChecked(e.categoryRequired);
            if (QComboBox* lb = m_combos.value(u"ComboBox13"_s)) lb->setEditText(e.category);
            m_ticks.value(u"CheckBox1"_s)->setChecked(e.handlerRequired);
            m_ticks.value(u"CheckBox3"_s)->setChecked(e.partnerRequired);
            m_ticks.value(u"CheckBox4"_s)->setChecked(e.contactRequired);
            m_ticks.value(u"CheckBox5"_s)->setChecked(e.taxRequired);
            m_ticks.value(u"CheckBox6"_s)->setChecked(e.settlementRequired);
            m_ticks.value(u"CheckBox7"_s)->setChecked(e.currencyRequired);
            m_edits.value(u"Edit1"_s)->setText(e.handler);
            lookupStaff(false);
            if (QLineEdit* dept = m_edits.value(u"Edit25"_s)) {
                // A department no longer in the table is dropped.
                const SettingRow r = stored.value(m_kind.forms.departmentItem);
                const Row b = r.sz.isEmpty() ? Row{} : lookupRow(c, u"sp_bmb"_s, u"bmbh"_s, r.sz);
                m_ticks.value(u"CheckBox2"_s)->setChecked(r.bt == u"Y"_s);
                dept->setProperty("bmbh", b.value(u"bmbh"_s));
                dept->setText(b.value(u"bmmc"_s).toString());
            }
            const std::vector<WarehouseRole> roles = defaultWarehouses(m_kind);
            for (size_t i = 0; i < roles.size() && i < std::size(kWarehouseBoxes); ++i)
                m_combos.value(QString::fromLatin1(kWarehouseBoxes[i]))->setEditText(stored.value(roles[i].settingsItem).sz);
            m_edits.value(u"Edit3"_s)->setText(e.partner);
            lookupPartner(false);
            m_edits.value(u"Edit92"_s)->setText(e.quantity);
            m_edits.value(u"Edit91"_s)->setText(e.tax);
            m_combos.value(u"ComboBox2"_s)->setEditText(e.settlement);
            m_combos.value(u"ComboBox93"_s)->setEditText(e.currency);
            const QStringList prices{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s, u"RadioButton4"_s,
                                     u"RadioButton5"_s, u"RadioButton6"_s, u"RadioButton7"_s, u"RadioButton20"_s};
            const int p = e.priceSource.toInt();
            const int sources = m_kind.warehouses().empty() ? 7 : 8;
            m_radios.value(p >= 1 && p <= sources ? prices.at(p - 1) : prices.at(1))->setChecked(true);
            m_ticks.value(u"CheckBox33"_s)->setChecked(!e.discountShown);
            m_radios.value(u"RadioButton2"_s + QString::number(e.discountRule.toInt()))->setChecked(true);
            if (e.discountRule == u"2"_s) m_edits.value(u"Edit22"_s)->setText(e.discountFactor);
            if (QCheckBox* off = m_ticks.value(u"CheckBox53"_s)) {
                off->setChecked(!e.moneyOn);
                m_radios.value(e.moneyAudited ? u"RadioButton53"_s : u"RadioButton54"_s)->setChecked(true);
            }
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
        const auto inList = [this](const char* name, const QString& message) {
            QComboBox* b = m_combos.value(QString::fromLatin1(name));
            if (!b || forms::textInList(b, m_kind.listsIgnoreCase)) return true;
            ui::information(this, message);
            b->setFocus();
            return false;
        };
        const std::vector<WarehouseRole> roles = defaultWarehouses(m_kind);
        for (size_t i = 0; i < roles.size() && i < std::size(kWarehouseBoxes); ++i)
            if (!inList(kWarehouseBoxes[i], u"没有这个"_s + roles[i].label + u",请从下拉框中选择!"_s)) return;
        if (QComboBox* in = m_combos.value(QString::fromLatin1(kWarehouseBoxes[1]));
            in && !m_kind.warehousesMayBeEqual && !in->currentText().isEmpty() &&
            in->currentText() == m_combos.value(QString::fromLatin1(kWarehouseBoxes[0]))->currentText()) {
            ui::information(this, m_kind.sameWarehousesMessage());
            in->setFocus();
            return;
        }
        if (!lookupPartner(true)) return;
        QLineEdit* tax = m_edits.value(u"Edit91"_s);
        if (const BoxNumber hsl = readTaxRate(tax->text()); !hsl.ok()) return ui::information(this, hsl.message);
        if (!inList("ComboBox2", u"没有这个结帐方式,请从下拉框中选择!"_s)) return;
        if (::gSpSz.bbmc != 1) m_combos.value(u"ComboBox93"_s)->setEditText({});
        if (!inList("ComboBox93", u"没有这个交易币别,请从下拉框中选择!"_s)) return;
        if (m_kind.category &&
            !inList("ComboBox13", u"没有这个"_s + m_kind.category->label + u",请从下拉框中选择!"_s))
            return;
        QLineEdit* qty = m_edits.value(u"Edit92"_s);
        const BoxNumber sl = readDefaultQuantity(qty->text(), dataset::formatDecimals(::gSpSz.slgs));
        if (!sl.ok()) return ui::information(this, sl.message);
        // Kinds without stock have no meaning for a negative quantity; a
        // return's direction is its kind's, never a sign.
        if (*sl.value < 0 && (m_kind.movementLegs().empty() || m_kind.nonNegativeLines))
            return ui::information(this, u"数量不能小于零!"_s);
        if (*sl.value < 0 && !ui::question(this, u"输入的数量为负数,代表"_s + m_kind.negativeQuantityMeaning() + u",是否真的要保存?"_s)) return;
        qty->setText(dataset::formatNumber(*sl.value, ::gSpSz.slgs));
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
        QCheckBox* moneyOff = m_ticks.value(u"CheckBox53"_s);
        if (moneyOff && !moneyOff->isChecked() && !m_radios.value(u"RadioButton53"_s)->isChecked() &&
            !m_radios.value(u"RadioButton54"_s)->isChecked())
            return ui::information(this, u"请选择一种"_s + m_kind.money->sectionCaption.left(2) + u"规则!"_s);

        const auto yn = [](bool b) { return b ? u"Y"_s : u"N"_s; };
        const auto ticked = [this](const char* n) { return m_ticks.value(QString::fromLatin1(n))->isChecked(); };
        const auto text = [this](const char* n) { return m_edits.value(QString::fromLatin1(n))->text().trimmed(); };
        const auto combo = [this](const char* n) {
            QComboBox* b = m_combos.value(QString::fromLatin1(n));
            return b ? b->currentText() : QString();
        };
        QString price = u"2"_s;
        const QStringList prices{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s, u"RadioButton4"_s,
                                 u"RadioButton5"_s, u"RadioButton6"_s, u"RadioButton7"_s, u"RadioButton20"_s};
        for (int i = 0; i < prices.size(); ++i)
            if (QRadioButton* r = m_radios.value(prices.at(i)); r && r->isChecked()) price = QString::number(i + 1);
        const QString after = m_radios.value(u"RadioButton10"_s)->isChecked()   ? u"1"_s
                              : m_radios.value(u"RadioButton11"_s)->isChecked() ? u"2"_s
                                                                                : u"3"_s;
        const QString role = m_kind.forms.partnerRole;
        std::vector<SettingWrite> items{
            {u"jbr"_s, u"经办人"_s, {yn(ticked("CheckBox1")), text("Edit1"), {}}, !ticked("CheckBox1") && text("Edit1").isEmpty()}};
        for (size_t i = 0; i < roles.size() && i < std::size(kWarehouseBoxes); ++i)
            items.push_back({roles[i].settingsItem, roles[i].label, {u"N"_s, combo(kWarehouseBoxes[i]), {}},
                             combo(kWarehouseBoxes[i]).isEmpty()});
        const std::vector<SettingWrite> partnerItems{
            {u"wldw"_s, role, {yn(ticked("CheckBox3")), text("Edit3"), {}}, !ticked("CheckBox3") && text("Edit3").isEmpty()},
            {u"lxr"_s, u"联系人"_s, {u"Y"_s, {}, {}}, !ticked("CheckBox4")},
            {u"hsl"_s, u"税率(%)"_s, {yn(ticked("CheckBox5")), text("Edit91"), {}}, !ticked("CheckBox5") && text("Edit91").isEmpty()},
            {u"jzfs"_s, u"结帐方式"_s, {yn(ticked("CheckBox6")), combo("ComboBox2"), {}}, !ticked("CheckBox6") && combo("ComboBox2").isEmpty()},
            {u"bbmc"_s, u"交易币别"_s, {yn(ticked("CheckBox7")), combo("ComboBox93"), {}}, !ticked("CheckBox7") && combo("ComboBox93").isEmpty()}};
        if (m_kind.hasPartner) items.insert(items.end(), partnerItems.begin(), partnerItems.end());
        // The header category follows the partner block.
        const size_t categoryAt = items.size();
        if (m_kind.lineColumns.contains(u"sl"_s))
            items.push_back({u"sl"_s, u"数量"_s, {u"N"_s, text("Edit92"), {}}, text("Edit92") == u"0"_s});
        items.push_back({u"dj"_s, u"单价"_s, {u"N"_s, price, {}}, price == m_kind.forms.defaultPriceSource});
        if (m_kind.category) {
            const QString item = m_kind.category->column;
            const bool tickedCategory = m_ticks.value(u"CheckBox13"_s)->isChecked();
            items.insert(items.begin() + std::ptrdiff_t(categoryAt), {item, m_kind.category->label, {yn(tickedCategory), combo("ComboBox13"), {}},
                                             !tickedCategory && combo("ComboBox13").isEmpty()});
        }
        if (!m_kind.forms.departmentItem.isEmpty()) {
            const bool required = ticked("CheckBox2");
            const QString code = text("Edit25").isEmpty() ? QString() : m_edits.value(u"Edit25"_s)->property("bmbh").toString();
            items.insert(items.begin() + 1, SettingWrite{m_kind.forms.departmentItem, m_kind.forms.departmentLabel,
                                                         {yn(required), code, {}}, !required && code.isEmpty()});
        }
        if (m_kind.hasDiscount())
            items.push_back({u"zk"_s, u"折扣"_s, {yn(!hidden), rule, factor}, !hidden && rule == u"1"_s});
        if (moneyOff) {
            // A closed section keeps no rule of its own: "1", whatever radio was left chosen.
            const bool off = moneyOff->isChecked();
            const QString sz = !off && m_radios.value(u"RadioButton54"_s)->isChecked() ? u"2"_s : u"1"_s;
            items.push_back({u"cw"_s, m_kind.money->sectionCaption.left(2), {yn(!off), sz, {}}, !off && sz == u"1"_s});
        }
        const QString gbwz = m_radios.value(u"RadioButton9"_s)->isChecked() ? u"2"_s : u"1"_s;
        items.push_back({u"gbwz"_s, u"光标位置"_s, {u"N"_s, gbwz, {}}, gbwz == u"1"_s});
        items.push_back({u"bcwdjh"_s, u"保存完单据后"_s, {u"N"_s, after, {}}, after == u"3"_s});
        const Outcome o = saveEntrySettings(shell::businessDb(), m_kind.settingsPrefix, items);
        if (!o.ok()) return ui::information(this, o.message);
        if (List) List->applyDiscountColumns();
        ui::information(this, u"数据保存成功!"_s);
        accept();
    });
}

// ---- list search ----

namespace {
// The header criteria of the list search, by box.
struct FindBox {
    const char* name;
    const char* column;
    reports::Match match;
    const char* label;
};
}  // namespace

DocumentFindForm::DocumentFindForm(const DocumentKind& kind, QWidget* parent, Execution execution)
    : DocumentFindForm(kind, parent,
                       execution == Execution::Shown
                           ? std::optional<StateGroup>(StateGroup{u"执行情况"_s, kind.finishedColumn, u"已完成"_s, u"未完成"_s})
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
    const QString role = kind.forms.partnerRole;
    int row = 0;
    const auto edit = [&](const char* name, const QString& label) {
        g->addWidget(new QLabel(label, this), row, 0);
        auto* e = named<QLineEdit>(this, name);
        g->addWidget(e, row++, 1);
        m_edits.insert(e->objectName(), e);
    };
    const auto combo = [&](const char* name, const QString& label, const QStringList& items) {
        g->addWidget(new QLabel(label, this), row, 0);
        auto* b = named<QComboBox>(this, name);
        b->setEditable(true);
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        b->addItems(items);
        b->setCurrentIndex(-1);
        g->addWidget(b, row++, 1);
        m_combos.insert(b->objectName(), b);
    };
    // Each date of a pair counts only while ticked, so a search may have an
    // end without a start; the pair's caption ticks and unticks both.
    const auto dates = [&](const char* tick, const char* from, const char* to, const QString& label) {
        auto* t = named<QCheckBox>(this, tick);
        t->setText(label);
        m_ticks.insert(t->objectName(), t);
        g->addWidget(t, row, 0);
        auto* h = new QHBoxLayout;
        auto* toTick = new QCheckBox(u"到"_s, this);
        toTick->setObjectName(QString::fromLatin1(tick) + u"to"_s);
        m_ticks.insert(toTick->objectName(), toTick);
        connect(t, &QCheckBox::toggled, toTick, &QCheckBox::setChecked);
        for (const char* n : {from, to}) {
            if (n == to) h->addWidget(toTick);
            auto* d = named<QDateEdit>(this, n);
            d->setCalendarPopup(true);
            d->setDisplayFormat(u"yyyy-MM-dd"_s);
            m_dates.insert(d->objectName(), d);
            h->addWidget(d);
        }
        m_ranges.emplace_back(m_dates.value(QString::fromLatin1(from)), m_dates.value(QString::fromLatin1(to)));
        g->addLayout(h, row++, 1);
    };
    edit("Edit1", u"单据编号"_s);
    edit("Edit2", u"备注%"_s);
    if (kind.hasPartner) {
        edit("Edit3", role + u"编号"_s);
        edit("Edit4", role + u"名称%"_s);
    }
    edit("Edit5", u"经办人编号"_s);
    edit("Edit6", u"经办人姓名"_s);
    if (kind.hasPartner) {
        combo("ComboBox1", u"结帐方式"_s, {});
        combo("ComboBox2", u"交易币别"_s, {});
    }
    // A name or a multi-choice list per warehouse role.
    const std::vector<WarehouseRole> roles = kind.warehouses();
    for (size_t i = 0; i < roles.size() && i < std::size(kFindWarehouses); ++i) {
        const FindWarehouse& w = kFindWarehouses[i];
        edit(w.box, roles[i].label);
        auto* multi = named<QPushButton>(this, w.button);
        multi->setText(u"多仓库"_s);
        g->addWidget(multi, row - 1, 2);
        connect(multi, &QPushButton::clicked, this, [this, box = QString::fromLatin1(w.box)] {
            QString filter;
            if (Tsp_find_ck_select_frm::pick(this, &filter)) m_edits.value(box)->setText(filter);
        });
    }
    if (kind.category) {
        combo("ComboBox13", kind.category->label, {});
        auto* multi = named<QPushButton>(this, "SpeedButton82");
        multi->setText(reports::NameFilterPicker::buttonText(kind.category->label));
        g->addWidget(multi, row - 1, 2);
        connect(multi, &QPushButton::clicked, this, [this] {
            const HeaderCategory& lb = *m_kind.category;
            QString filter;
            if (reports::NameFilterPicker::pick(this, lb.table, lb.column, u"选择"_s + lb.label, lb.label, &filter))
                m_combos.value(u"ComboBox13"_s)->setEditText(filter);
        });
    }
    if (kind.headerColumns.contains(u"wldwdh"_s)) edit("Edit8", role + u"单号%"_s);
    combo("ComboBox3", u"审核"_s, {u"Y"_s, u"N"_s});
    combo("ComboBox4", u"作废"_s, {u"Y"_s, u"N"_s});
    dates("CheckBox1", "DateTimePicker1", "DateTimePicker2", kind.forms.dateLabel);
    // A department or goods category is only picked from its tree; the box
    // shows the name and holds the code (property `column`), and the entries
    // below it are found too. The tree's root gives two empty texts.
    const auto treeBox = [&](const char* name, const char* button, const QString& label, const char* column,
                             std::function<std::optional<std::pair<QString, QString>>()> pickCode) {
        edit(name, label);
        QLineEdit* box = m_edits.value(QString::fromLatin1(name));
        box->setReadOnly(true);
        auto* pick = named<QPushButton>(this, button);
        pick->setText(u"▼"_s);
        g->addWidget(pick, row - 1, 2);
        connect(pick, &QPushButton::clicked, this, [box, column, pickCode] {
            const auto picked = pickCode();
            if (!picked) return;
            box->setProperty(column, picked->first);
            box->setText(picked->second);
        });
    };
    if (!kind.forms.departmentLabel.isEmpty()) {
        treeBox("Edit25", "SpeedButton7", kind.forms.departmentLabel, "bmbh",
                []() -> std::optional<std::pair<QString, QString>> {
                    if (!masterdata::runPicker(::sp_bmselect_frm)) return std::nullopt;
                    return std::pair{::gSpBm.bmbh, ::gSpBm.bmmc};
                });
    }
    if (!kind.forms.goodsCategoryLabel.isEmpty()) {
        // SpeedButton3 is the first warehouse's 多仓库 in this dialog.
        treeBox("Edit54", "SpeedButton8", kind.forms.goodsCategoryLabel, "spflbh",
                []() -> std::optional<std::pair<QString, QString>> {
                    if (!masterdata::runPicker(::sp_flselect_frm)) return std::nullopt;
                    return std::pair{::gSpFl.flbh, ::gSpFl.flmc};
                });
    }
    if (!kind.forms.plannedDateLabel.isEmpty()) {
        dates("CheckBox3", "DateTimePicker5", "DateTimePicker6", kind.forms.plannedDateLabel);
    }
    if (!kind.forms.dueDateLabel.isEmpty()) {
        dates("CheckBox2", "DateTimePicker3", "DateTimePicker4", kind.forms.dueDateLabel);
    }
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
        g->addWidget(group, row++, 0, 1, 2);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = pushButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QPushButton* quit = pushButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DocumentFindForm::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentFindForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ui::guarded(this, kFault, [this] {
        db::Connection& c = shell::businessDb();
        for (const auto& [name, table, column] :
             {std::tuple{"ComboBox1", "sp_jzfsb", "jzfs"}, std::tuple{"ComboBox2", "sp_bbyhlb", "bbmc"}}) {
            QComboBox* b = m_combos.value(QString::fromLatin1(name));
            if (!b) continue;
            const QString text = b->currentText();
            b->clear();
            b->addItems(namesOf(c, QString::fromLatin1(table), QString::fromLatin1(column)));
            b->setEditText(text);
        }
        if (QComboBox* b = m_combos.value(u"ComboBox13"_s)) {
            const QString text = b->currentText();
            b->clear();
            b->addItems(namesOf(c, m_kind.category->table, m_kind.category->column));
            b->setEditText(text);
        }
    });
    if (!m_firstShow) return;
    m_firstShow = false;
    // Every range, dates and deadlines alike, covers the current month.
    const QDate today = QDate::currentDate();
    for (const auto& [from, to] : m_ranges) {
        from->setDate(reports::firstOfMonth(today));
        to->setDate(reports::lastOfMonth(today));
    }
    for (const auto& [box, column] : {std::pair{"Edit25", "bmbh"}, std::pair{"Edit54", "spflbh"}}) {
        if (QLineEdit* e = m_edits.value(QString::fromLatin1(box))) {
            e->setProperty(column, QString());
            e->clear();
        }
    }
}

bool DocumentFindForm::condition(QString* sql, QVariantList* values) {
    using reports::Match;
    std::vector<reports::Criterion> criteria{
        {u"djbh"_s, u"djbh"_s, Match::Equals},       {u"bz"_s, u"bz"_s, Match::Contains},
        {u"wldwbh"_s, u"wldwbh"_s, Match::Equals},   {u"wldwmc"_s, u"wldwmc"_s, Match::Contains},
        {u"jbrbh"_s, u"jbrbh"_s, Match::Equals},     {u"jbrxm"_s, u"jbrxm"_s, Match::Equals},
        {u"jzfs"_s, u"jzfs"_s, Match::Equals},       {u"bbmc"_s, u"bbmc"_s, Match::Equals},
        {u"wldwdh"_s, u"wldwdh"_s, Match::Contains}, {u"sfsh"_s, u"sfsh"_s, Match::Equals},
        {u"sfzf"_s, u"sfzf"_s, Match::Equals},       {u"A"_s, u"kdrq"_s, Match::DateFrom},
        {u"B"_s, u"kdrq"_s, Match::DateTo}};
    if (m_kind.category) {
        const QString lb = m_kind.category->column;
        criteria.insert(criteria.begin() + 8, {.key = lb, .column = lb, .match = Match::WarehouseFilter,
                                               .label = m_kind.category->label, .ignoreCase = m_kind.listsIgnoreCase});
    }
    const std::vector<WarehouseRole> roles = m_kind.warehouses();
    for (size_t i = 0; i < roles.size() && i < std::size(kFindWarehouses); ++i)
        criteria.insert(criteria.begin() + 8 + std::ptrdiff_t(i),
                        {.key = roles[i].nameColumn, .column = roles[i].nameColumn, .match = Match::WarehouseFilter,
                         .label = roles[i].label, .ignoreCase = m_kind.listsIgnoreCase});
    if (!m_kind.forms.departmentLabel.isEmpty()) criteria.push_back({u"bmbh"_s, u"bmbh"_s, Match::Category});
    if (!m_kind.forms.goodsCategoryLabel.isEmpty()) criteria.push_back({u"spflbh"_s, u"spflbh"_s, Match::Category});
    if (!m_kind.forms.plannedDateLabel.isEmpty()) {
        criteria.push_back({u"E"_s, u"jhdhrq"_s, Match::DateFrom});
        criteria.push_back({u"F"_s, u"jhdhrq"_s, Match::DateTo});
    }
    if (!m_kind.forms.dueDateLabel.isEmpty()) {
        criteria.push_back({u"G"_s, u"fkqx"_s, Match::DateFrom});
        criteria.push_back({u"H"_s, u"fkqx"_s, Match::DateTo});
    }
    reports::ReportSearch s;
    const auto text = [&](const char* key, const char* box) {
        if (QLineEdit* e = m_edits.value(QString::fromLatin1(box))) s.texts.insert(QString::fromLatin1(key), e->text().trimmed());
        if (QComboBox* b = m_combos.value(QString::fromLatin1(box))) s.texts.insert(QString::fromLatin1(key), b->currentText());
    };
    text("djbh", "Edit1");
    text("bz", "Edit2");
    text("wldwbh", "Edit3");
    text("wldwmc", "Edit4");
    text("jbrbh", "Edit5");
    text("jbrxm", "Edit6");
    text("jzfs", "ComboBox1");
    text("bbmc", "ComboBox2");
    for (size_t i = 0; i < roles.size() && i < std::size(kFindWarehouses); ++i)
        if (QLineEdit* e = m_edits.value(QString::fromLatin1(kFindWarehouses[i].box)))
            s.texts.insert(roles[i].nameColumn, e->text().trimmed());
    if (m_kind.category) s.texts.insert(m_kind.category->column, m_combos.value(u"ComboBox13"_s)->currentText());
    text("wldwdh", "Edit8");
    text("sfsh", "ComboBox3");
    text("sfzf", "ComboBox4");
    const auto dated = [&](const char* tick, const char* fromKey, const char* from, const char* toKey, const char* to) {
        const QString t = QString::fromLatin1(tick);
        if (QCheckBox* on = m_ticks.value(t); on && on->isChecked())
            s.dates.insert(QString::fromLatin1(fromKey), m_dates.value(QString::fromLatin1(from))->date());
        if (QCheckBox* on = m_ticks.value(t + u"to"_s); on && on->isChecked())
            s.dates.insert(QString::fromLatin1(toKey), m_dates.value(QString::fromLatin1(to))->date());
    };
    dated("CheckBox1", "A", "DateTimePicker1", "B", "DateTimePicker2");
    // A department or category counts while its name shows; the root of the tree clears both.
    for (const auto& [box, column] : {std::pair{"Edit25", "bmbh"}, std::pair{"Edit54", "spflbh"}}) {
        if (QLineEdit* e = m_edits.value(QString::fromLatin1(box)); e && !e->text().isEmpty())
            s.texts.insert(QString::fromLatin1(column), e->property(column).toString());
    }
    dated("CheckBox3", "E", "DateTimePicker5", "F", "DateTimePicker6");
    dated("CheckBox2", "G", "DateTimePicker3", "H", "DateTimePicker4");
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
    : QDialog(parent), m_kind(kind), m_role(role), m_target(target) {
    const bool draws = role == Role::Draw;
    if (!draws) setObjectName(kind.forms.copyPickerForm);
    setWindowTitle(kind.listCaption);
    m_window = new ListWindow(this, kFault, ListWindow::Bar::Buttons);
    ListWindow& w = *m_window;
    w.button("SpeedButton66", u"最近&U"_s, this, &DocumentCopyPicker::SpeedButton66Click);
    w.button("SpeedButton1", u"全部&A"_s, this, &DocumentCopyPicker::SpeedButton1Click);
    if (draws) w.button("SpeedButton10", u"未完成&B"_s, this, &DocumentCopyPicker::SpeedButton10Click);
    w.button("SpeedButton55", u"选中&S"_s, this, &DocumentCopyPicker::SpeedButton55Click);
    w.button("SpeedButton2", u"选中全部&C"_s, this, &DocumentCopyPicker::SpeedButton2Click);
    w.button("SpeedButton5", u"查询&F"_s, this, &DocumentCopyPicker::SpeedButton5Click);
    if (draws) {
        // 审核 and 完成 of the listed kind: commands under its audit right.
        w.command("SpeedButton60", u"审核&W"_s, kind.right("k5"), this, &DocumentCopyPicker::SpeedButton60Click);
        w.command("SpeedButton12", u"完成&H"_s, kind.right("k5"), this, &DocumentCopyPicker::SpeedButton12Click);
        w.button("SpeedButton82", u"查看&V"_s, this, &DocumentCopyPicker::SpeedButton82Click);
    }
    w.exitButton();
    w.pickBoxes(kind.forms.copySection, draws);

    ListGrids* g = w.addGrids(u"DBGridEh1"_s, {u"DBGridEh2"_s}, true);
    headerGrid()->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
    std::vector<FormColumn> headerColumns = kind.forms.headerColumns;
    std::vector<FormColumn> lineColumns = kind.forms.lineColumns;
    if (draws) {
        headerGrid()->addRowColourRule({kind.finishedColumn, u"Y"_s, Qt::darkGreen});
        const int decimals = ::gSpSz.slws;
        lineGrid()->addRowColourRule({.field = u"hssl"_s, .colour = Qt::darkGreen, .matches = [decimals](const QVariant& v) {
                                          return lineCompleted({{u"hssl"_s, v}}, decimals);
                                      }});
        // The finished flag after the currency; executed and outstanding after the quantity.
        const auto after = [](std::vector<FormColumn>& cols, const QString& field, std::vector<FormColumn> more) {
            auto it = std::find_if(cols.begin(), cols.end(), [&](const FormColumn& c) { return c.field == field; });
            cols.insert(it == cols.end() ? it : it + 1, more.begin(), more.end());
        };
        after(headerColumns, u"bbmc"_s, {{kind.finishedColumn, u"已完成"_s, 40}});
        after(lineColumns, u"sl"_s,
              {{kind.executedColumn, kind.executedTitle, 70, ColumnFormat::Quantity},
               {u"hssl"_s, u"还剩数量"_s, 70, ColumnFormat::Quantity}});
    }
    headerGrid()->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    w.doubleClickRuns(lineGrid(), [this] { SpeedButton55Click(); });
    g->designHeaders({.columns = headerColumns, .layoutKey = kind.listForm, .amountSums = {u"ze"_s, u"sxdj"_s, u"cxyje"_s}});
    g->designLines(0,
                   {.columns = lineColumns,
                    .layoutKey = kind.listForm + u"mx"_s,
                    .quantitySums = {u"sl"_s, kind.executedColumn, u"hssl"_s},
                    .amountSums = {u"je"_s},
                    .goodsCustom = true},
                   [&kind, draws](const QString& custom) {
                       return draws ? sourceLineSql(kind, custom) : lineListSql(kind, custom);
                   });
    ui::guarded(this, kFault, [&] {
        g->setRules(kindRules(kind));
        g->show(draws ? sourceHeaderSql(kind, true, 100) : headerListSql(kind, 100));
    });
}

DocumentCopyPicker::~DocumentCopyPicker() { delete m_find.data(); }

grid::DataGrid* DocumentCopyPicker::headerGrid() const { return m_window->grids()->headers(); }
grid::DataGrid* DocumentCopyPicker::lineGrid() const { return m_window->grids()->lines(); }
Tsp_sp01_frm* DocumentCopyPicker::goodsInfo() const { return m_window->goodsInfo(); }

void DocumentCopyPicker::showHeaders(const QString& sql, const QVariantList& values) {
    m_window->grids()->show(sql, values);
}

void DocumentCopyPicker::showSearch(const QString& condition, const QVariantList& values) {
    showHeaders(u"SELECT * FROM "_s + m_kind.headerTable + u" WHERE djbh LIKE '"_s + m_kind.prefix + u"%'"_s +
                    condition + u" ORDER BY id DESC"_s,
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
    return m_window->grids()->currentText(QString::fromLatin1(field));
}

bool auditFromPicker(QWidget* parent, const DocumentKind& kind, const QString& djbh) {
    // Hidden without the right; the handler asks again, so no other path audits without it.
    if (!shell::operatorHasRight(kind.right("k5"))) return false;
    bool ran = false;
    ui::guarded(parent, u"审核数据时出现错误,可能是数据库连接中断引起的!"_s,
                [&] { ran = auditWithQuestions(parent, kind, djbh); });
    return ran;
}

void showLookForm(QWidget* parent, DocumentEntryForm* form, grid::DataGrid* headers) {
    std::unique_ptr<DocumentEntryForm> f(form);
    if (!f) return;
    f->Mode = u"look"_s;
    f->LookHeaders = headers;
    if (QScreen* s = parent->screen()) f->resize(s->size().width() - 100, s->size().height() - 50);
    f->exec();
}

// 审核 of the listed kind, as its own list audits: the same operation, the
// same refusals; the row shows the new state after the reload.
void DocumentCopyPicker::SpeedButton60Click() {
    if (!m_window->commands()->enter(u"SpeedButton60"_s)) return;
    const QString djbh = currentHeaderText("djbh");
    if (!auditFromPicker(this, m_kind, djbh)) return;
    ui::guarded(this, u"审核数据时出现错误,可能是数据库连接中断引起的!"_s, [&] { m_window->grids()->reload(djbh); });
}

// 完成: the document leaves the open list; no further lines are drawn from it.
void DocumentCopyPicker::SpeedButton12Click() {
    if (!m_window->commands()->enter(u"SpeedButton12"_s)) return;
    ui::guarded(this, u"处理完成时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        const QString djbh = currentHeaderText("djbh");
        if (djbh.isEmpty()) return ui::information(this, u"没有选中数据!"_s);
        const Row h = readHeader(shell::businessDb(), m_kind, djbh);
        if (h.isEmpty()) return ui::information(this, u"没有选中数据!"_s);
        if (h.value(u"sfsh"_s).toString() != u"Y"_s) return ui::information(this, u"此单据还没有审核!"_s);
        if (h.value(u"sfzf"_s).toString() == u"Y"_s) return ui::information(this, u"此单据已经被作废!"_s);
        if (h.value(m_kind.finishedColumn).toString() == u"Y"_s)
            return ui::information(this, u"此单据已经处于完成状态了!"_s);
        if (!ui::question(this, u"真的要标识此单据为完成状态吗?"_s)) return;
        const Outcome o = finishDocument(shell::businessDb(), m_kind, djbh);
        if (!o.ok()) return ui::information(this, o.message);
        dataset::DataSet* d = headerGrid()->dataSet();
        d->setValue(d->current(), d->fieldIndex(m_kind.finishedColumn), u"Y"_s);
        headerGrid()->viewport()->update();
    });
}

// 查看: the current document in the listed kind's entry form, read-only;
// 上一笔/下一笔 walk the documents listed here.
void DocumentCopyPicker::SpeedButton82Click() {
    if (currentHeaderText("djbh").isEmpty()) return ui::information(this, u"没有要查看的数据!"_s);
    ::gEntryMode = u"look"_s;
    showLookForm(this, newLookForm(), headerGrid());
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
    if (!m_find) {
        m_find = createFindForm();
        m_find->PickerTarget = this;
    }
    m_find->exec();
}

// The search dialog lives while the picker is shown.
void DocumentCopyPicker::done(int r) {
    delete m_find.data();
    QDialog::done(r);
}

void DocumentCopyPicker::loadLines() { m_window->grids()->loadLines(); }

bool DocumentCopyPicker::copy(const std::vector<int>& rows, bool single) {
    dataset::DataSet* d = lineGrid()->dataSet();
    const int headerRow = headerGrid()->dataSet() ? headerGrid()->dataSet()->current() : -1;
    const bool draws = m_role == Role::Draw;
    const QString number = currentHeaderText("djbh");
    if (draws) {
        // Only the lines of an audited, unvoided document are drawn.
        const Row h = readHeader(shell::businessDb(), m_kind, number);
        if (h.value(u"sfsh"_s).toString() != u"Y"_s) {
            ui::information(this, u"此单据还没有审核!"_s);
            return false;
        }
        if (h.value(u"sfzf"_s).toString() == u"Y"_s) {
            ui::information(this, u"此单据已经被作废!"_s);
            return false;
        }
    }
    const bool omit = draws && findChild<QCheckBox*>(u"CheckBox2"_s)->isChecked();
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
            refusal = goods + u"的商品的金额为负数,代表"_s + m_kind.negativeAmountAtAudit + u"的意思,不能选择!"_s;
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
        if (copy({row}, true) && !findChild<QCheckBox*>(u"CheckBox1"_s)->isChecked()) accept();
    });
}

void DocumentCopyPicker::SpeedButton2Click() {
    ui::guarded(this, u"添加商品信息时出现错误!"_s, [this] {
        dataset::DataSet* d = lineGrid()->dataSet();
        if (!d) return ui::information(this, u"没有选中商品信息!"_s);
        if (headerGrid()->rowCount() == 0 || d->rowCount() == 0) return ui::information(this, u"没有选中数据!"_s);
        std::vector<int> rows;
        for (int row = 0; row < d->rowCount(); ++row) rows.push_back(row);
        if (copy(rows, false) && !findChild<QCheckBox*>(u"CheckBox1"_s)->isChecked()) accept();
    });
}

}  // namespace ld::family

