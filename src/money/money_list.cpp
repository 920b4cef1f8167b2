#include "money/money_forms.h"
#include "money/money_reports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "family/documentforms.h"
#include "family/entry_settings.h"
#include "family/formsupport.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/gridreport.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "purchase/order_forms.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/delivery_kind.h"
#include "sales/order_forms.h"
#include "sales/order_kind.h"
#include "sales/return_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "money/money_formsupport.h"

using namespace Qt::StringLiterals;


QPointer<Tsp_fkdgl_frm> sp_fkdgl_frm;
QPointer<Tsp_skdgl_frm> sp_skdgl_frm;
QPointer<Tsp_fkdmx_frm> sp_fkdmx_frm;
QPointer<Tsp_skdmx_frm> sp_skdmx_frm;
QPointer<Tsp_fkdhz_frm> sp_fkdhz_frm;
QPointer<Tsp_skdhz_frm> sp_skdhz_frm;

namespace ld::money {

MoneyListForm::MoneyListForm(const MoneyKind& kind, QWidget* parent) : shell::MdiChild(parent), m_kind(kind) {
    setObjectName(kind.listForm);
    setWindowTitle(kind.listCaption);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    layout->addWidget(bar);
    const struct {
        const char* name;
        const char* text;
        void (MoneyListForm::*handler)();
        const char* right;
    } buttons[] = {{"SpeedButton66", "最近&U", &MoneyListForm::SpeedButton66Click, "k4"},
                   {"SpeedButton1", "全部&A", &MoneyListForm::SpeedButton1Click, "k4"},
                   {"SpeedButton2", "添加&N", &MoneyListForm::SpeedButton2Click, "k1"},
                   {"SpeedButton3", "修改&E", &MoneyListForm::SpeedButton3Click, "k2"},
                   {"SpeedButton4", "删除&D", &MoneyListForm::SpeedButton4Click, "k3"},
                   {"SpeedButton5", "查询&F", &MoneyListForm::SpeedButton5Click, "k4"},
                   {"SpeedButton82", "查看&V", &MoneyListForm::SpeedButton82Click, "k4"},
                   {"SpeedButton60", "审核&W", &MoneyListForm::SpeedButton60Click, "k5"},
                   {"SpeedButton7", "反审&X", &MoneyListForm::SpeedButton7Click, "k6"},
                   {"SpeedButton8", "作废&R", &MoneyListForm::SpeedButton8Click, "k7"},
                   {"SpeedButton12", "设置&H", &MoneyListForm::SpeedButton12Click, "l2"}};
    m_commands = new ui::Commands(this, kFault);
    for (const auto& b : buttons) rightsTool(m_commands, bar, this, b.name, b.text, b.handler, kind.right(b.right));
    // Print, export and grid columns drop their menus; each item is a command of its own.
    QMenu* print = menuTool(m_commands, bar, "SpeedButton9", u"打印&P"_s);
    rightsItem(m_commands, print, this, "N60", kind.noun + u"打印"_s, kind.right("k8"), &MoneyListForm::N60Click);
    rightsItem(m_commands, print, this, "N61", kind.noun + u"设计"_s, kind.right("k9"), &MoneyListForm::N61Click);
    rightsItem(m_commands, print, "N611", kind.noun + u"设计(恢复初始报表)"_s, kind.right("k9"),
               [this] { family::reports::restoreGridReport(this, {.key = m_kind.listForm, .caption = m_kind.listCaption}); });
    QMenu* exportMenu = menuTool(m_commands, bar, "SpeedButton78", u"导出&C"_s);
    rightsItem(m_commands, exportMenu, "N62", kind.noun + u"列表"_s, kind.right("l1"),
               [this] { family::reports::exportGrid(m_headers, m_kind.noun + u"列表"_s, false); });
    rightsItem(m_commands, exportMenu, "N63", kind.noun + u"明细信息"_s, kind.right("l1"), [this] {
        loadLines();
        family::reports::exportGrid(m_lines, m_kind.noun + u"明细信息"_s, false);
    });
    QMenu* columns = menuTool(m_commands, bar, "SpeedButton_wgl", u"网格列&T"_s);
    const auto columnsOf = [this](grid::DataGrid* g, const QString& key) {
        gridColumnsDialog(this, g, key, m_kind.listCaption);
        if (::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
    };
    rightsItem(m_commands, columns, "N7", u"上面网格"_s, kind.right("l3"),
               [this, columnsOf] { columnsOf(m_headers, m_kind.listForm); });
    rightsItem(m_commands, columns, "N9", u"下面网格"_s, kind.right("l3"),
               [this, columnsOf] { columnsOf(m_lines, m_kind.listForm + u"mx"_s); });
    m_commands->apply();
    addHelp(family::forms::toolButton(bar, "SpeedButton_help", u"帮助&K"_s), this, m_kind);
    QToolButton* exit = family::forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(u"Panel2"_s);
    m_headers = new grid::DataGrid(split);
    m_headers->setObjectName(u"DBGridEh1"_s);
    m_lines = new grid::DataGrid(split);
    m_lines->setObjectName(u"DBGridEh2"_s);
    layout->addWidget(split, 1);
    m_headers->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
    m_headers->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});

    // A list that cannot open closes after the failing step's message.
    bool layoutRead = true;
    const bool opened = ui::guarded(this, kFault, [this, &layoutRead] {
        db::Connection& c = shell::businessDb();
        m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + u" ORDER BY id DESC LIMIT 100"_s;
        m_headers->setDeclaredFields(family::forms::declaredFields(m_kind.headerColumns));
        m_lines->setDeclaredFields(family::forms::declaredFields(m_kind.lineColumns));
        m_headers->setQuery(c, m_sql);
        family::forms::designColumns(m_headers, m_kind.headerColumns);
        m_lines->setQuery(c, u"SELECT * FROM "_s + m_kind.side->lineTable + u" WHERE djbh = ? ORDER BY id"_s, {QString()});
        family::forms::designColumns(m_lines, m_kind.lineColumns);
        if (!grid::ApplyGridLayout(c, m_kind.listForm, m_headers, false) ||
            !grid::ApplyGridLayout(c, m_kind.listForm + u"mx"_s, m_lines, false)) {
            ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
            layoutRead = false;
            return;
        }
        if (::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
        grid::SetupGridSorting(m_headers, {}, u"ado"_s, true);
        grid::SetupGridSorting(m_lines, {}, u"ado"_s, true);
        setupFooters(m_headers, u"ze"_s);
        setupFooters(m_lines, kAmounts.join(u","_s));
        connect(m_headers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { ui::guarded(this, kFault, [this] { loadLines(); }); });
        if (m_headers->rowCount() > 0) m_headers->selectRow(0);
        loadLines();
    });
    if (!opened || !layoutRead) abandonOpening();
    triggerOnDoubleClick(m_headers, m_commands, u"SpeedButton82"_s);
}

QString MoneyListForm::currentText(const QString& field) const { return currentGridText(m_headers, field); }

QString MoneyListForm::currentNumber() const { return currentText(u"djbh"_s); }

bool MoneyListForm::locate(const QString& djbh) { return locateGridRow(m_headers, djbh); }

bool MoneyListForm::showDocument(const QString& djbh) {
    if (locate(djbh)) return true;
    reload(djbh);
    return locate(djbh);
}

void MoneyListForm::reload(const QString& djbh) {
    const QString keep = djbh.isEmpty() ? currentNumber() : djbh;
    m_headers->setQuery(shell::businessDb(), m_sql, m_values);
    family::forms::designColumns(m_headers, m_kind.headerColumns);
    if (::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
    setupFooters(m_headers, u"ze"_s);
    if (!locate(keep) && m_headers->rowCount() > 0) m_headers->selectRow(0);
    m_loadedNumber = u"\x01"_s;  // the lines of even the same number may have changed
    loadLines();
}

void MoneyListForm::loadLines() {
    const QString djbh = currentNumber();
    if (djbh == m_loadedNumber) return;
    m_loadedNumber = djbh;
    m_lines->setQuery(shell::businessDb(),
                      u"SELECT * FROM "_s + m_kind.side->lineTable + u" WHERE djbh = ? ORDER BY id"_s, {djbh});
    family::forms::designColumns(m_lines, m_kind.lineColumns);
    setupFooters(m_lines, kAmounts.join(u","_s));
}

bool MoneyListForm::hasLines() {
    loadLines();
    return m_lines->rowCount() > 0;
}

MoneyListForm::~MoneyListForm() { delete m_find.data(); }

bool MoneyListForm::showSearch(const family::reports::ReportSearch& search) {
    const family::reports::Condition c = family::reports::criteriaCondition(listSearch(m_kind).criteria, search);
    if (!c.ok()) {
        ui::information(this, c.message);
        return false;
    }
    return ui::guarded(this, u"查询过程中出现错误!"_s, [&] {
        m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + (c.sql.isEmpty() ? QString() : u" WHERE "_s + c.sql) +
                u" ORDER BY id DESC"_s;
        m_values = c.values;
        reload();
    });
}

void MoneyListForm::SpeedButton5Click() {
    if (!m_commands->enter(u"SpeedButton5"_s)) return;
    if (!m_find) {
        m_find = new family::reports::ReportSearchDialog(this, listSearch(m_kind), [this](const family::reports::ReportSearch& s) {
            return showSearch(s);
        });
    }
    m_find->exec();
}

void MoneyListForm::SpeedButton12Click() {
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    MoneySettingsForm form(m_kind, this);
    form.exec();
}

void MoneyListForm::SpeedButton66Click() {
    if (!m_commands->enter(u"SpeedButton66"_s)) return;
    m_values.clear();
    m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + u" ORDER BY id DESC LIMIT 100"_s;
    reload();
}

void MoneyListForm::SpeedButton1Click() {
    if (!m_commands->enter(u"SpeedButton1"_s)) return;
    m_values.clear();
    m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + u" ORDER BY id DESC"_s;
    reload();
}

MoneyEntryForm* MoneyListForm::createEntry(const QString& mode) {
    ::gEntryMode = mode;
    auto* f = new MoneyEntryForm(m_kind, this);
    f->EntryMode = mode;
    f->HeaderQuery = this;
    f->Opener = this;
    if (mode != u"add"_s) f->DocumentNumber = currentNumber();
    return f;
}

void MoneyListForm::openEntry(const QString& mode) {
    MoneyEntryForm* f = createEntry(mode);
    f->exec();
    delete f;
}

void MoneyListForm::SpeedButton2Click() {
    if (!m_commands->enter(u"SpeedButton2"_s)) return;
    openEntry(u"add"_s);
}

void MoneyListForm::SpeedButton3Click() {
    if (!m_commands->enter(u"SpeedButton3"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要修改的数据!"_s);
    auto q = shell::businessDb().exec(u"SELECT sfsh, djlx FROM "_s + m_kind.side->headerTable + u" WHERE djbh = ?"_s, {djbh});
    if (!q.next()) return ui::information(this, u"没有要修改的数据!"_s);
    if (q.text(u"sfsh"_s) == u"Y"_s) return ui::information(this, u"审核过的单据不能修改!"_s);
    if (q.text(u"djlx"_s) == u"自动生成"_s &&
        !ui::question(this, u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s))
        return;
    openEntry(u"update"_s);
}

void MoneyListForm::SpeedButton4Click() {
    if (!m_commands->enter(u"SpeedButton4"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (currentText(u"sfsh"_s) == u"Y"_s) return ui::information(this, u"审核过的单据不能删除!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    const Outcome o = deleteMoneyDocument(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) ui::information(this, o.message);
    reload();
}

void MoneyListForm::SpeedButton82Click() {
    if (!m_commands->enter(u"SpeedButton82"_s)) return;
    if (currentNumber().isEmpty()) return ui::information(this, u"没有要查看的数据!"_s);
    openEntry(u"look"_s);
}

// What tells audit, un-audit and void apart in the list: the refusals of the
// row's state, the question's words and the operation.
struct ListStep {
    const char* empty;
    QString (*refusal)(const QString& sfsh, const QString& sfzf);
    const char* verb;
    const char* change;  // what happens to the settled documents' paid amount
    const char* tail;    // what the document may do afterwards
    Outcome (*run)(db::Connection&, const MoneyKind&, const QString&, const Operator&, int);
};

namespace {

const ListStep kAudit{"没有要审核的数据!",
                      [](const QString& sfsh, const QString&) {
                          return sfsh == u"Y"_s ? u"此单据已经审核过了,不能再审核了!"_s : QString();
                      },
                      "审核", "增加", "单据将不能修改与删除", &auditMoneyDocument};
const ListStep kUnaudit{"没有要反审的数据!",
                        [](const QString& sfsh, const QString& sfzf) {
                            if (sfsh != u"Y"_s) return u"此单据还没有审核,不能进行反审操作!"_s;
                            return sfzf == u"Y"_s ? u"此单据已经作废,不能进行反审操作!"_s : QString();
                        },
                        "反审", "减少", "单据将可以修改与删除", &unauditMoneyDocument};
const ListStep kVoid{"没有要作废的数据!",
                     [](const QString& sfsh, const QString& sfzf) {
                         if (sfsh != u"Y"_s) return u"此单据还没有审核,不能作废,如不需要请直接删除!"_s;
                         return sfzf == u"Y"_s ? u"此单据已经作废过了,不能再作废了!"_s : QString();
                     },
                     "作废", "减少", "单据将不能反审与删除", &voidMoneyDocument};

}  // namespace

void MoneyListForm::runStep(const ListStep& step) {
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, QString::fromUtf8(step.empty));
    const QString refusal = step.refusal(currentText(u"sfsh"_s), currentText(u"sfzf"_s));
    if (!refusal.isEmpty()) return ui::information(this, refusal);
    const QString verb = QString::fromUtf8(step.verb);
    const QString settled = hasLines() ? m_kind.settledNoun() + u"的"_s + m_kind.paidTitle + u"将会相应的"_s +
                                             QString::fromUtf8(step.change) + u","_s
                                       : QString();
    if (!ui::question(this, verb + u"过后,"_s + settled + QString::fromUtf8(step.tail) + u",真的要"_s + verb + u"吗?"_s))
        return;
    const Outcome o = step.run(shell::businessDb(), m_kind, djbh, currentOperator(), decimals());
    if (!o.ok()) ui::information(this, o.message);
    reload(djbh);
}

void MoneyListForm::SpeedButton60Click() {
    if (!m_commands->enter(u"SpeedButton60"_s)) return;
    runStep(kAudit);
}
void MoneyListForm::SpeedButton7Click() {
    if (!m_commands->enter(u"SpeedButton7"_s)) return;
    runStep(kUnaudit);
}
void MoneyListForm::SpeedButton8Click() {
    if (!m_commands->enter(u"SpeedButton8"_s)) return;
    runStep(kVoid);
}



void registerMoneyActions() {
    registerMoneyTables();
    shell::registerAction(paymentKind().action, [] { shell::openSingle(::sp_fkdgl_frm); });
    shell::registerAction(receiptKind().action, [] { shell::openSingle(::sp_skdgl_frm); });
    shell::registerAction(detailReport(paymentKind()).action, [] { shell::openSingle(::sp_fkdmx_frm); });
    shell::registerAction(detailReport(receiptKind()).action, [] { shell::openSingle(::sp_skdmx_frm); });
    shell::registerAction(summaryReport(paymentKind()).action, [] { shell::openSingle(::sp_fkdhz_frm); });
    shell::registerAction(summaryReport(receiptKind()).action, [] { shell::openSingle(::sp_skdhz_frm); });
}


}  // namespace ld::money


Tsp_fkdgl_frm::Tsp_fkdgl_frm(QWidget* parent) : MoneyListForm(ld::money::paymentKind(), parent) {}
Tsp_skdgl_frm::Tsp_skdgl_frm(QWidget* parent) : MoneyListForm(ld::money::receiptKind(), parent) {}
Tsp_fkdmx_frm::Tsp_fkdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::paymentKind()), parent) {}
Tsp_skdmx_frm::Tsp_skdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::receiptKind()), parent) {}
Tsp_fkdhz_frm::Tsp_fkdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::paymentKind()), parent) {}
Tsp_skdhz_frm::Tsp_skdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::receiptKind()), parent) {}
