#include "family/reports/reportform.h"
#include "kit/ui/commands.h"

#include "family/reports/sp_find_ck_select.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/reports/goodscriteria.h"
#include "family/reports/namefilterpicker.h"
#include "family/reports/gridreport.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "kit/ui/typing.h"
#include "masterdata/peopleforms.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

QString formatOf(Format f) {
    switch (f) {
    case Format::Quantity: return ::gSpSz.slgs;
    case Format::Price: return ::gSpSz.djgs;
    case Format::Amount: return ::gSpSz.jegs;
    case Format::General: return ::gSpSz.tygs;
    default: return {};
    }
}

// With one currency every amount is in it: "本位币未去税|单价" reads
// "未去税|单价", and "本位币|付款金额" the one-row "付款金额".
QString oneCurrencyTitle(const QString& title) {
    if (!title.startsWith(u"本位币"_s)) return title;
    const QString rest = title.mid(3);
    return rest.startsWith(u'|') ? rest.mid(1) : rest;
}

bool isNumber(Format f) {
    return f == Format::Quantity || f == Format::Price || f == Format::Amount || f == Format::General;
}

// The report's columns as its statement declares them, so the first (empty)
// result never decides a column's type.
dataset::DeclaredFields declaredFields(const ReportKind& k) {
    dataset::DeclaredFields out;
    for (const ReportColumn& c : k.columns) {
        if (isNumber(c.format))
            out.insert(c.field.toLower(), {.type = dataset::FieldType::Float, .displayFormat = formatOf(c.format)});
        else if (c.format == Format::Date || c.format == Format::DateTime)
            out.insert(c.field.toLower(), {.type = dataset::FieldType::Date, .dateOnly = c.format == Format::Date});
    }
    return out;
}

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

// The controls a criterion gets in the search dialog, by its key.
struct Control {
    const char* key;
    const char* name;
    const char* label;
};
constexpr Control kControls[] = {
    {"spbh", "Edit50", "商品编号"},      {"spmc", "Edit51", "商品名称%"},      {"spflbh", "Edit54", "分类名称"},
    {"spdwmc", "ComboBox50", "单位"},    {"spgg", "Edit1", "商品规格%"},       {"sptxm", "Edit52", "条码%"},
    {"djbh", "Edit61", "单据编号"},      {"bbmc", "ComboBox93", "交易币别"},   {"wldwbh", "Edit55", "供应商编号"},
    {"wldwmc", "Edit56", "供应商名称%"}, {"jbrbh", "Edit57", "经办人编号"},    {"jbrxm", "Edit58", "经办人姓名"},
    {"yddh", "Edit33", "源单单号%"},     {"jzfs", "ComboBox92", "结帐方式"},   {"ckmc", "ComboBox120", "入库仓库"},
    {"wldwdh", "Edit77", "供应商单号%"}, {"sfsh", "ComboBox51", "审核"},       {"sfzf", "ComboBox52", "作废"},
    {"kdrq_from", "DateTimePicker1", "进货日期"}, {"kdrq_to", "DateTimePicker2", "到"},
    {"fkqx_from", "DateTimePicker3", "付款期限"}, {"fkqx_to", "DateTimePicker4", "到"},
    {"jhdhrq_from", "DateTimePicker5", "计划到货日期"}, {"jhdhrq_to", "DateTimePicker6", "到"},
    {"bmbh", "Edit25", "申请部门"},      {"sfone", "RadioButton1", "执行情况"},
    {"rklb", "ComboBox13", "入库类别"},  {"cklb", "ComboBox13", "出库类别"},
    {"ysdh", "Edit69", "原始单号%"},     {"zffs", "ComboBox67", "支付方式"},   {"zhmc", "ComboBox68", "帐户名称"},
    {"djlx", "ComboBox76", "单据类型"},  {"lx", "ComboBox75", "类型"},         {"dddh", "Edit76", "订单号"},
    {"dh", "Edit70", "单据"},         {"rkckmc", "ComboBox121", "入库仓库"},
};

const Control* controlOf(const QString& key) {
    for (const Control& c : kControls)
        if (key == QLatin1String(c.key)) return &c;
    return nullptr;
}

// The lists of the combo boxes, by criterion key.
const char* listSql(const QString& key) {
    if (key == u"spdwmc"_s) return "SELECT dwmc FROM sp_dwb ORDER BY dwmc";
    if (key == u"bbmc"_s) return "SELECT bbmc FROM sp_bbyhlb ORDER BY bbmc";
    if (key == u"jzfs"_s) return "SELECT jzfs FROM sp_jzfsb ORDER BY jzfs";
    if (key == u"ckmc"_s || key == u"rkckmc"_s) return "SELECT ckmc FROM sp_ckb ORDER BY ckmc";
    if (key == u"rklb"_s) return "SELECT rklb FROM sp_rklbb ORDER BY rklb";
    if (key == u"cklb"_s) return "SELECT cklb FROM sp_cklbb ORDER BY cklb";
    if (key == u"zffs"_s) return "SELECT zffs FROM sp_zffsb ORDER BY zffs";
    if (key == u"zhmc"_s) return "SELECT zhmc FROM sp_zhxxb ORDER BY zhmc";
    return nullptr;
}

// The criteria whose "▼" picks a node of a tree dictionary: the box shows
// the node's name, the search uses its code (the node and every node below
// it); the tree's root gives two empty texts, no condition.
template <class Picker>
bool pickNode(QPointer<Picker>& picker, const QString& pickedCode, const QString& pickedName, QString* code,
              QString* name) {
    if (!masterdata::runPicker(picker)) return false;
    *code = pickedCode;
    *name = pickedName;
    return true;
}

struct TreeCriterion {
    const char* key;
    const char* button;
    bool (*pick)(QString* code, QString* name);
};
constexpr TreeCriterion kTreeCriteria[] = {
    {"spflbh", "SpeedButton8",
     [](QString* c, QString* n) { return pickNode(sp_flselect_frm, gSpFl.flbh, gSpFl.flmc, c, n); }},
    {"bmbh", "SpeedButton7",
     [](QString* c, QString* n) { return pickNode(sp_bmselect_frm, gSpBm.bmbh, gSpBm.bmmc, c, n); }},
    {"dqbh", "SpeedButton4",
     [](QString* c, QString* n) { return pickNode(sp_dqselect_frm, gSpDq.dqbh, gSpDq.dqmc, c, n); }},
    {"hybh", "SpeedButton3",
     [](QString* c, QString* n) { return pickNode(sp_hyselect_frm, gSpHy.hybh, gSpHy.hymc, c, n); }},
};

// A category box of another key (the category a stocktake was limited to)
// picks from the goods-category tree too.
const TreeCriterion* treeCriterionOf(const Criterion& c) {
    const QString key = c.categoryButton.isEmpty() ? c.key : u"spflbh"_s;
    for (const TreeCriterion& t : kTreeCriteria)
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

QToolButton* pickButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::markPickerButton(b);
    return b;
}

// A box with its picker button beside it.
QWidget* withButton(QWidget* parent, QWidget* box, QToolButton* button) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(box);
    h->addWidget(button);
    return w;
}

}  // namespace

ReportSearchDialog::ReportSearchDialog(ReportForm* report, const ReportKind& kind)
    : ReportSearchDialog(report, kind, [report](const ReportSearch& s) { return report->runSearch(s); }) {}

ReportSearchDialog::ReportSearchDialog(QWidget* parent, const ReportKind& kind, SearchRunner run)
    : QDialog(parent), m_run(std::move(run)), m_kind(kind) {
    setObjectName(kind.formName.chopped(4) + u"find_frm"_s);
    setWindowTitle(u"查询"_s);
    // A dialog of few boxes (a day or month and 审核) is still wide enough for its whole title.
    setMinimumWidth(ui::wholeTitleWidth(windowTitle()));
    auto* grid = new QGridLayout;
    int cell = 0;
    for (const Criterion& c : kind.criteria) {
        const bool periodBound = kind.period != Period::Range && c.key.startsWith(u"kdrq"_s);
        if (periodBound && c.key != u"kdrq_from"_s) continue;  // one box asks the whole period
        if (c.key == u"bbmc"_s && ::gSpSz.bbmc != 1) continue;  // one currency: nothing to tell apart
        const Control* ctl = controlOf(c.key);
        const QString name = !c.control.isEmpty() ? c.control : ctl ? QString::fromLatin1(ctl->name) : c.key;
        QString label = !c.label.isEmpty() ? c.label : ctl ? QString::fromUtf8(ctl->label) : c.key;
        QWidget* w = nullptr;
        if (periodBound) {
            m_period = new QDateEdit(this);
            m_period->setObjectName(name);
            if (kind.period == Period::Day) {
                m_period->setCalendarPopup(true);
                m_period->setDisplayFormat(u"yyyy年MM月dd日"_s);
            } else {
                m_period->setDisplayFormat(u"yyyy年  MM月"_s);
                if (!kind.periodLabel.isEmpty()) label = kind.periodLabel;
            }
            w = m_period;
        } else if (c.match == Match::DateFrom || c.match == Match::DateTo) {
            w = dateBox(c, name);
        } else if (c.key == u"sfone"_s || c.match == Match::State) {
            w = finishedBox(c);
        } else if (name.startsWith(u"ComboBox"_s)) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(name);
            combo->setEditable(true);
            // Wide enough for its longest entry (warehouse names, document kinds).
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            if ((c.key == u"sfsh"_s || c.key == u"sfzf"_s) && c.items.isEmpty()) {
                combo->addItems({u""_s, u"Y"_s, u"N"_s});
                combo->setCurrentText(c.key == u"sfsh"_s ? u"Y"_s : u"N"_s);
            }
            if (!c.items.isEmpty()) {
                combo->addItems(c.items);
                combo->setCurrentText(QString());
            }
            if (typedInUpperCase(c.key)) ui::typeUpperCase(combo);
            m_combos.insert(c.key, combo);
            w = combo;
            if (c.key == u"ckmc"_s || c.key == u"rkckmc"_s) {
                // The in-warehouse of a two-warehouse document has its own 多仓库.
                auto* b = new QToolButton(this);
                b->setObjectName(!c.pickerButton.isEmpty() ? c.pickerButton
                                 : c.key == u"ckmc"_s      ? u"SpeedButton81"_s
                                                           : u"SpeedButton121"_s);
                b->setText(u"多仓库"_s);
                connect(b, &QToolButton::clicked, this, [this, combo] { pickWarehouses(combo); });
                w = withButton(this, combo, b);
            } else if (!c.multiButton.isEmpty()) {
                // A multi-choice list over the criterion's own items.
                auto* b = new QToolButton(this);
                b->setObjectName(!c.pickerButton.isEmpty() ? c.pickerButton
                                 : c.control.isEmpty()       ? u"SpeedButton_"_s + c.key
                                                             : c.control + u"Button"_s);
                b->setText(c.multiButton);
                connect(b, &QToolButton::clicked, this, [this, c, combo] {
                    QString filter;
                    const QString picker = c.pickerName.isEmpty() ? c.key : c.pickerName;
                    if (NameFilterPicker::pick(this, c.items, picker, u"选择"_s + c.label, c.label, &filter))
                        combo->setCurrentText(filter);
                });
                w = withButton(this, combo, b);
            } else if (!c.choices.isEmpty()) {
                auto* b = new QToolButton(this);
                b->setObjectName(u"SpeedButton82"_s);
                b->setText(NameFilterPicker::buttonText(c.label));
                connect(b, &QToolButton::clicked, this, [this, c, combo] {
                    QString filter;
                    if (NameFilterPicker::pick(this, c.choices, c.key, u"选择"_s + c.label, c.label, &filter))
                        combo->setCurrentText(filter);
                });
                w = withButton(this, combo, b);
            }
        } else {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(name);
            if (typedInUpperCase(c.key)) ui::typeUpperCase(edit);
            m_edits.insert(c.key, edit);
            w = edit;
            if (const TreeCriterion* t = treeCriterionOf(c)) {
                // The name is shown; the code chosen with it is what the search uses.
                ui::showPickedOnly(edit, true);
                m_treeCodes.insert(c.key, QString());
                auto* b = pickButton(this, t->button);
                if (!c.categoryButton.isEmpty()) b->setObjectName(c.categoryButton);
                connect(b, &QToolButton::clicked, this, [this, key = c.key] { pickTree(key); });
                w = withButton(this, edit, b);
            } else if (c.key == u"spbh"_s) {
                auto* b = pickButton(this, "SpeedButton6");
                connect(b, &QToolButton::clicked, this, &ReportSearchDialog::SpeedButton6Click);
                w = withButton(this, edit, b);
            } else if (c.key == u"wldwbh"_s) {
                auto* b = pickButton(this, "SpeedButton3");
                connect(b, &QToolButton::clicked, this, &ReportSearchDialog::SpeedButton3Click);
                w = withButton(this, edit, b);
            } else if (c.key == u"jbrbh"_s || c.match == Match::SalespersonCode) {
                // The handler's or the salesperson's code, from the staff picker.
                auto* b = pickButton(this, c.key == u"jbrbh"_s ? "SpeedButton4" : "SpeedButton5");
                connect(b, &QToolButton::clicked, this, [this, key = c.key] { pickStaff(key); });
                w = withButton(this, edit, b);
            }
        }
        // A range's "到" stays on the row of its start: a start in the last
        // column moves down to begin the next row.
        const bool rangeStart = !periodBound && c.match == Match::DateFrom && &c != &kind.criteria.back() &&
                                (&c + 1)->match == Match::DateTo;
        if (rangeStart && cell % 4 == 3) ++cell;
        grid->addWidget(new QLabel(label, this), cell / 4 * 2, cell % 4);
        grid->addWidget(w, cell / 4 * 2 + 1, cell % 4);
        ++cell;
    }
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"SpeedButton1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"SpeedButton2"_s);
    connect(ok, &QPushButton::clicked, this, &ReportSearchDialog::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    if (m_edits.contains(u"spbh"_s)) {
        m_custom = new CustomCriteriaPanel(this);
        v->addWidget(m_custom, 1);
    }
    v->addLayout(buttons);
    fillLists();
}

QWidget* ReportSearchDialog::dateBox(const Criterion& c, const QString& name) {
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* tick = new QCheckBox(box);
    auto* date = new QDateEdit(box);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(u"yyyy年MM月dd日"_s);
    tick->setObjectName(name + u"Tick"_s);
    h->addWidget(tick);
    h->addWidget(date);
    m_dates.insert(c.key, date);
    m_ticks.insert(c.key, tick);
    return box;
}

// Each list is read once; a list that fails to load stays short.
void ReportSearchDialog::fillLists() {
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it) {
        const char* sql = listSql(it.key());
        if (!sql) continue;
        try {
            db::Query q = shell::businessDb().exec(QString::fromLatin1(sql));
            while (q.next()) it.value()->addItem(q.value(0).toString());
        } catch (const std::exception& e) {
            ui::logFault(e);
        }
        it.value()->setCurrentText(QString());
    }
}

QWidget* ReportSearchDialog::criterionBox(const QString& key) const {
    if (QLineEdit* e = m_edits.value(key)) return e;
    return m_combos.value(key);
}

void ReportSearchDialog::SpeedButton3Click() {
    if (!masterdata::runPicker(sp_wldwselect_frm)) return;
    if (QLineEdit* e = m_edits.value(u"wldwbh"_s)) e->setText(gWldw.wldwbh);
}

void ReportSearchDialog::SpeedButton4Click() { pickStaff(u"jbrbh"_s); }

void ReportSearchDialog::pickStaff(const QString& key) {
    if (!masterdata::runPicker(sp_ryselect_frm)) return;
    if (QLineEdit* e = m_edits.value(key)) e->setText(gSpRy.rybh);
}

void ReportSearchDialog::SpeedButton6Click() {
    // A failing picker leaves the box as it was, without a message.
    try {
        if (const std::optional<QString> spbh = pickGoodsCode())
            if (QLineEdit* e = m_edits.value(u"spbh"_s)) e->setText(*spbh);
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
}

void ReportSearchDialog::closeEvent(QCloseEvent* e) {
    freeGoodsPicker();
    QDialog::closeEvent(e);
}

// However the dialog goes (退出, Esc, the close box), the multi-choice
// choosers over fixed items go with it: they keep their ticks while it is
// open and start unticked when it opens again.
void ReportSearchDialog::done(int r) {
    for (NameFilterPicker* p : findChildren<NameFilterPicker*>(Qt::FindDirectChildrenOnly))
        if (p->fixedNames()) delete p;
    QDialog::done(r);
}

void ReportSearchDialog::SpeedButton81Click() { pickWarehouses(m_combos.value(u"ckmc"_s)); }

void ReportSearchDialog::pickWarehouses(QComboBox* box) {
    QString filter;
    if (box && Tsp_find_ck_select_frm::pick(this, &filter)) box->setCurrentText(filter);
}

// 执行情况: 全部 adds no condition, 已完成 and 未完成 test the document's finished flag.
QWidget* ReportSearchDialog::finishedBox(const Criterion& c) {
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    const QStringList captions = c.items.size() == 3 ? c.items : QStringList{u"全部"_s, u"已完成"_s, u"未完成"_s};
    m_stateKey = c.key;
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(captions[i], box);
        r->setObjectName(QString::fromLatin1(names[i]));
        h->addWidget(r);
        m_finished[i] = r;
    }
    m_finished[0]->setChecked(true);
    return box;
}

void ReportSearchDialog::SpeedButton7Click() { pickTree(u"bmbh"_s); }

void ReportSearchDialog::SpeedButton8Click() { pickTree(u"spflbh"_s); }

void ReportSearchDialog::pickTree(const QString& key) {
    const TreeCriterion* t = nullptr;
    for (const Criterion& c : m_kind.criteria)
        if (c.key == key) t = treeCriterionOf(c);
    QLineEdit* e = m_edits.value(key);
    QString code, name;
    if (!t || !e || !t->pick(&code, &name)) return;
    m_treeCodes.insert(key, code);
    e->setText(name);
}

void ReportSearchDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_firstShow) return;
    m_firstShow = false;
    if (m_custom) {
        m_custom->load();
        adjustSize();
    }
    const QDate today = QDate::currentDate();
    if (m_period) m_period->setDate(today);
    for (auto it = m_dates.begin(); it != m_dates.end(); ++it) {
        const bool from = it.key().endsWith(u"_from"_s);
        if (m_kind.yearDates)
            it.value()->setDate(QDate(today.year(), from ? 1 : 12, from ? 1 : 31));
        else
            it.value()->setDate(from ? firstOfMonth(today) : lastOfMonth(today));
        m_ticks.value(it.key())->setChecked(m_kind.tickDates && it.key().startsWith(m_kind.tickedDates));
    }
}

bool ReportSearchDialog::search(ReportSearch& s) const {
    s = {};
    if (m_custom && !m_custom->collect(s.custom)) return false;
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) s.texts.insert(it.key(), it.value()->text());
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it) s.texts.insert(it.key(), it.value()->currentText());
    for (auto it = m_dates.begin(); it != m_dates.end(); ++it)
        if (m_ticks.value(it.key())->isChecked()) s.dates.insert(it.key(), it.value()->date());
    for (auto it = m_treeCodes.begin(); it != m_treeCodes.end(); ++it) s.texts.insert(it.key(), it.value());
    if (m_finished[0]) s.texts.insert(m_stateKey, m_finished[1]->isChecked()   ? u"Y"_s
                                                  : m_finished[2]->isChecked() ? u"N"_s
                                                                               : QString());
    if (m_period) {
        const QDate d = m_period->date();
        const bool month = m_kind.period == Period::Month;
        s.dates.insert(u"kdrq_from"_s, month ? firstOfMonth(d) : d);
        s.dates.insert(u"kdrq_to"_s, month ? lastOfMonth(d) : d);
    }
    return true;
}

void ReportSearchDialog::SpeedButton1Click() {
    ReportSearch s;
    if (search(s)) m_run(s);
}

ReportForm::ReportForm(const ReportKind& kind, QWidget* parent) : shell::MdiChild(parent), m_kind(kind) {
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    m_bar = bar;
    m_commands = new ui::Commands(this);
    const auto right = [&kind](int k) { return shell::rightCheck(kind.right(k)); };
    const auto command = [&](const char* name, const QString& text, std::function<bool()> allowed,
                             void (ReportForm::*handler)()) {
        return m_commands->add(QString::fromLatin1(name), text, std::move(allowed), this, handler);
    };
    if (kind.showAllButton) m_commands->place(bar, command("SpeedButton11", u"全部&A"_s, right(1), &ReportForm::SpeedButton11Click));
    m_commands->place(bar, command("SpeedButton1", u"查询&F"_s, right(1), &ReportForm::SpeedButton1Click));
    if (kind.look) m_commands->place(bar, command("SpeedButton82", u"查看&V"_s, right(1), &ReportForm::SpeedButton82Click));
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    m_commands->menuButton(bar, u"SpeedButton2"_s, u"打印&P"_s, m_printMenu);
    m_commands->place(m_printMenu, command("N60", kind.caption + u"打印"_s, right(2), &ReportForm::N60Click));
    m_printMenu->addSeparator();
    m_commands->place(m_printMenu, command("N61", kind.caption + u"设计"_s, right(3), &ReportForm::N61Click));
    m_commands->place(m_printMenu, command("N611", kind.caption + u"设计(恢复初始报表)"_s, right(3), &ReportForm::N611Click));
    // Export runs at once, or drops the menu of with and without pictures.
    const auto plainExport = right(4);
    const auto picturedExport = [goods = kind.goods, pictured = right(5)] { return goods && pictured(); };
    m_export = m_commands->place(
        bar, command("SpeedButton78", u"导出&C"_s, [=] { return plainExport() || picturedExport(); },
                     &ReportForm::SpeedButton78Click));
    // Only a screen of goods exports their pictures, through a menu of
    // exports with and without them; another exports at once.
    if (kind.goods) {
        m_exportMenu = new QMenu(this);
        m_exportMenu->setObjectName(u"PopupMenu20"_s);
        m_n301 = command(kind.exportPlainItem.toLatin1().constData(), kind.caption + u"(无默认图)"_s, plainExport,
                         &ReportForm::N301Click);
        m_commands->place(m_exportMenu, m_n301);
        m_n302 = command(kind.exportPicturesItem.toLatin1().constData(), kind.caption + u"(有默认图)"_s, picturedExport,
                         &ReportForm::N302Click);
        m_commands->place(m_exportMenu, m_n302);
    }
    m_columnsAction = command("SpeedButton_wgl", u"网格列&T"_s, right(kind.columnsRight()), &ReportForm::SpeedButton_wglClick);
    m_commands->place(bar, m_columnsAction);
    auto* help = toolButton(bar, "SpeedButton_help", u"帮助&K"_s);
    auto* quit = toolButton(bar, "SpeedButton5", u"退出&Q"_s);
    m_commands->apply();

    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    m_body = h;
    m_grid = new grid::DataGrid(body);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setTitleColours();  // blue titles on sky blue, as on the lists
    h->addWidget(m_grid, 1);
    if (kind.goods) m_goodsInfo = Tsp_sp01_frm::embed(body);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bar);
    v->addWidget(body, 1);
    connect(m_grid, &QAbstractItemView::clicked, this, &ReportForm::DBGridEh1CellClick);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &ReportForm::DBGridEh1DblClick);

    connect(quit, &QToolButton::clicked, this, [this] { hostWindow()->close(); });
    ui::escapeCloses(m_grid);
    connect(help, &QToolButton::clicked, this, [this] {
        QWidget* host = hostWindow();
        shell::showHelp(host, m_kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), host->windowTitle());
    });
    // A report whose grid is half built closes, and so does the window
    // holding it; a later page of a window already closing builds nothing,
    // so the window's failure is told once.
    auto* host = qobject_cast<shell::MdiChild*>(hostWindow());
    if (host && host != this && host->openingAbandoned()) {
        abandonOpening();
        return;
    }
    bool laidOut = false;
    if (!ui::guarded(this, kFault, [this, &laidOut] { laidOut = setupGrid(); }) || !laidOut) {
        abandonOpening();
        if (host && host != this) host->abandonOpening();
    }
}

QAction* ReportForm::addCommand(const char* name, const QString& text, int right, std::function<void()> handler) {
    QAction* a = m_commands->add(QString::fromLatin1(name), text, shell::rightCheck(m_kind.right(right)),
                                 [this, handler = std::move(handler)] { ui::guarded(this, kFault, handler); });
    m_bar->insertAction(m_columnsAction, a);
    if (auto* b = m_bar->widgetForAction(a)) {
        b->setObjectName(QString::fromLatin1(name));
        if (auto* tool = qobject_cast<QToolButton*>(b)) tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return a;
}

QWidget* ReportForm::hostWindow() {
    QWidget* host = this;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<shell::MdiChild*>(w)) host = w;
    return host;
}

void ReportForm::addLeftPanel(QWidget* panel) {
    panel->setParent(m_grid->parentWidget());
    m_body->insertWidget(0, panel);
}

QStringList ReportForm::customCodes() const {
    QStringList out;
    for (const auto& c : shell::customColumns())
        if (c.zdjzbxs != u"Y"_s && isCustomColumnCode(c.zdbh)) out << c.zdbh;
    return out;
}

bool ReportForm::setupGrid() {
    db::Connection& c = shell::businessDb();
    const Statement s = m_kind.openWhenShown ? emptyReportStatement(m_kind, customCodes())
                                             : openingStatement(m_kind, customCodes(), c.backend());
    m_grid->setDeclaredFields(declaredFields(m_kind));
    m_grid->setQuery(c, s.sql, s.values);
    const bool oneCurrency = ::gSpSz.bbmc != 1;
    for (const QString& f : m_grid->fields()) m_grid->setFieldShown(f, m_kind.column(f) != nullptr);
    int position = 0;
    for (const ReportColumn& col : m_kind.columns) {
        QString title = col.title;
        if (oneCurrency) title = oneCurrencyTitle(title);
        m_grid->setColumnTitle(col.field, title);
        m_grid->setFieldWidth(col.field,
                              std::max(col.width, grid::LeastColumnWidth(m_grid, title, col.format == Format::DateTime)));
        m_grid->moveField(col.field, position++);
    }
    for (const auto& cc : shell::customColumns()) {
        if (cc.zdjzbxs == u"Y"_s || !isCustomColumnCode(cc.zdbh)) continue;
        m_grid->setFieldShown(cc.zdbh, true);
        m_grid->setColumnTitle(cc.zdbh, cc.zdmc);
    }
    if (oneCurrency && m_kind.column(u"bbmc"_s)) m_grid->setFieldShown(u"bbmc"_s, false);
    if (!grid::ApplyGridLayout(c, m_kind.formName, m_grid, false)) {
        ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
        return false;
    }
    hideOneCurrencyColumns();
    applyDiscountSetting();
    if (m_kind.salesPerformance) grid::HideSalesPerformanceColumns(m_grid, ::gSpSz.xsyj);
    grid::SetupGridSorting(m_grid, QString(), u"ado"_s, true);
    grid::SetupGridFooters(m_grid, u"记录数"_s, QString(), QString(), false);
    for (Format f : {Format::Quantity, Format::Amount}) {
        QStringList fields;
        for (const ReportColumn& col : m_kind.columns)
            if (col.footer == Footer::Sum && col.format == f) fields << col.field;
        if (!fields.isEmpty()) grid::SetupGridFooters(m_grid, u"合计"_s, fields.join(u','), formatOf(f), false);
    }
    // The first rule that matches colours the row: finished documents are
    // green before void red and audited blue; stopped goods are red.
    for (const RowMark& m : m_kind.blueRows) m_grid->addRowColourRule({m.field, m.value, Qt::blue, m.matches});
    if (!m_kind.statusColours) {
        refreshDocumentFooters();
        return true;
    }
    if (m_kind.column(u"sfone"_s)) m_grid->addRowColourRule({u"sfone"_s, u"Y"_s, Qt::darkGreen});
    if (m_kind.column(u"spty"_s)) m_grid->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
    if (m_kind.column(u"sfsh"_s)) {
        m_grid->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
        m_grid->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    }
    refreshDocumentFooters();
    return true;
}

// Header amounts are summed once per document, whatever the grid's own sums
// do; the sums read the grid's own rows, so a large result is held once.
void ReportForm::refreshDocumentFooters() {
    if (!m_grid->dataSet()) return;
    bool any = false;
    for (const ReportColumn& col : m_kind.columns) any = any || col.footer == Footer::SumOncePerDocument;
    if (!any) return;
    const auto totals = footerTotals(m_kind, *m_grid->dataSet());
    for (const ReportColumn& col : m_kind.columns) {
        if (col.footer != Footer::SumOncePerDocument) continue;
        m_grid->setFooter(col.field, 0, grid::Footer{.kind = grid::FooterKind::Text, .text = u"合计"_s});
        m_grid->setFooter(col.field, 1,
                          grid::Footer{.kind = grid::FooterKind::Text,
                                       .text = QString::number(totals.value(col.field), 'f', 2)});
    }
}

void ReportForm::DBGridEh1CellClick(const QModelIndex& index) {
    const dataset::DataSet* d = m_grid->dataSet();
    const int field = d ? d->fieldIndex(u"spbh"_s) : -1;
    if (!m_goodsInfo || field < 0 || !index.isValid() || index.row() >= d->rowCount()) return;
    m_goodsInfo->showGoods(d->text(index.row(), field));
}

// A screen that opens when shown runs its opening statement once, at its
// first showing; turning away and back never runs it again.
void ReportForm::showEvent(QShowEvent* e) {
    shell::MdiChild::showEvent(e);
    if (!m_kind.openWhenShown || m_opened) return;
    m_opened = true;
    ui::guarded(this, kFault, [this] { openRows(); });
}

void ReportForm::openRows() {
    const Statement st = openingStatement(m_kind, customCodes(), shell::businessDb().backend());
    m_grid->setQuery(shell::businessDb(), st.sql, st.values);
    refreshDocumentFooters();
}

bool ReportForm::runSearch(const ReportSearch& s) {
    const Statement st = reportStatement(m_kind, s, customCodes());
    if (!st.ok()) {
        ui::information(this, st.message);
        return false;
    }
    m_opened = true;
    // The panel follows the rows: goods from the last search never stay beside new ones.
    if (m_goodsInfo) m_goodsInfo->showGoods(QString());
    return ui::guarded(this, m_kind.searchFault, [&] {
        m_grid->setQuery(shell::businessDb(), st.sql, st.values);
        refreshDocumentFooters();
    });
}

void ReportForm::SpeedButton11Click() {
    if (m_commands->enter(u"SpeedButton11"_s)) runSearch(ReportSearch{});
}

void ReportForm::SpeedButton82Click() {
    if (!m_kind.look || !m_commands->enter(u"SpeedButton82"_s)) return;
    if (m_grid->rowCount() == 0) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    // A failure while opening the document leaves the report as it was.
    try {
        m_kind.look(this, m_grid);
    } catch (const std::exception&) {
    }
}

// A double click is 查看's action, with its check; a disabled 查看 ignores it.
void ReportForm::DBGridEh1DblClick() {
    if (QAction* look = m_commands->action(u"SpeedButton82"_s)) look->trigger();
}

void ReportForm::SpeedButton1Click() {
    if (!m_commands->enter(u"SpeedButton1"_s)) return;
    if (!m_dialog) m_dialog = new ReportSearchDialog(this, m_kind);
    ui::execFromOpener(m_dialog);
}

void ReportForm::applyDiscountSetting() {
    if (!m_kind.discountKey.isEmpty() && m_kind.column(u"zk"_s) && !discountShown(m_kind.discountKey))
        m_grid->setFieldShown(u"zk"_s, false);
    m_grid->setFrozenColumns(m_grid->visibleColumnCount() > 3 ? 2 : 0);
}

namespace {
GridReport gridReportOf(const ReportKind& k) {
    return {.key = k.formName,
            .caption = k.templateCaption(),
            .format = [&k](const QString& f) {
                const ReportColumn* c = k.column(f);
                return c && isNumber(c->format) ? formatOf(c->format) : QString();
            },
            .sums = [&k](const QString& f) {
                const ReportColumn* c = k.column(f);
                return c && c->footer == Footer::Sum;
            },
            .footerTotals = [&k](const QString& f) {
                const ReportColumn* c = k.column(f);
                return c && c->footer == Footer::SumOncePerDocument;
            }};
}
}  // namespace

void ReportForm::N60Click() {
    if (m_commands->enter(u"N60"_s)) printGrid(this, m_grid, gridReportOf(m_kind));
}
void ReportForm::N61Click() {
    if (m_commands->enter(u"N61"_s)) designGrid(this, m_grid, gridReportOf(m_kind));
}
void ReportForm::N611Click() {
    if (m_commands->enter(u"N611"_s)) restoreGridReport(this, gridReportOf(m_kind));
}

void ReportForm::SpeedButton78Click() {
    if (!m_commands->enter(u"SpeedButton78"_s)) return;
    if (::gSpSz.sptp != 0 && m_kind.goods) {
        m_exportMenu->popup(m_export->mapToGlobal(QPoint(0, m_export->height())));
        return;
    }
    exportGrid(m_grid, m_kind.caption, false);
}
void ReportForm::N301Click() {
    if (!m_n301 || !m_commands->enter(m_n301->objectName())) return;
    exportGrid(m_grid, m_n301->text(), false);
}
void ReportForm::N302Click() {
    if (!m_n302 || !m_commands->enter(m_n302->objectName())) return;
    exportGrid(m_grid, m_n302->text(), true);
}

void ReportForm::SpeedButton_wglClick() {
    if (!m_commands->enter(u"SpeedButton_wgl"_s)) return;
    Tsp_xslsz_frm dlg(this);
    dlg.Grid = m_grid;
    dlg.LayoutKey = m_kind.formName;
    dlg.LayoutCaption = m_kind.templateCaption();
    dlg.Conn = &shell::businessDb();
    ui::execFromOpener(&dlg);
    if (::gSpSz.bbmc != 1 && m_kind.column(u"bbmc"_s)) m_grid->setFieldShown(u"bbmc"_s, false);
    hideOneCurrencyColumns();
    applyDiscountSetting();
    if (m_kind.salesPerformance) grid::HideSalesPerformanceColumns(m_grid, ::gSpSz.xsyj);
}

void ReportForm::hideOneCurrencyColumns() {
    if (::gSpSz.bbmc == 1) return;
    for (const QString& f : m_kind.oneCurrencyHidden) m_grid->setFieldShown(f, false);
}

}  // namespace ld::family::reports
