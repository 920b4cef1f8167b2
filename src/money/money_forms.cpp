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

using namespace Qt::StringLiterals;

QPointer<Tsp_fkdgl_frm> sp_fkdgl_frm;
QPointer<Tsp_skdgl_frm> sp_skdgl_frm;
QPointer<Tsp_fkdmx_frm> sp_fkdmx_frm;
QPointer<Tsp_skdmx_frm> sp_skdmx_frm;
QPointer<Tsp_fkdhz_frm> sp_fkdhz_frm;
QPointer<Tsp_skdhz_frm> sp_skdhz_frm;

namespace ld::money {

namespace {

// 帮助 opens the side's chapter of the help at its list's topic.
void addHelp(QToolButton* help, QWidget* parent, const MoneyKind& k) {
    QObject::connect(help, &QToolButton::clicked, parent, [parent, &k] {
        shell::showHelp(parent, k.helpChapter.split(u'\\', Qt::SkipEmptyParts), k.listCaption);
    });
}

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

// A tool-bar button whose click runs the form's handler (none: no handler),
// a fault in it shown with kFault.
template <class Form>
QToolButton* guardedTool(QToolBar* bar, Form* form, const char* name, const QString& text, void (Form::*handler)()) {
    QToolButton* b = family::forms::toolButton(bar, name, text);
    if (handler)
        QObject::connect(b, &QToolButton::clicked, form,
                         [form, handler] { ui::guarded(form, kFault, [&] { (form->*handler)(); }); });
    return b;
}
const QStringList kAmounts{u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s};
// The cells of a write-off line the operator types: the settled document, the
// amount written off and the remark; the rest comes from the document.
const QStringList kTypedLineFields{u"dh"_s, u"bckje"_s, u"bz"_s};
// What a line holds of its settled document and of the operator, cleared
// before the line is filled from another document.
// The read-only boxes showing the chosen contact: box, caption, header column.
constexpr std::tuple<const char*, const char*, const char*> kContactBoxes[] = {
    {"Edit56", "部门", "lxr_bm"}, {"Edit58", "座机", "lxr_lxdh"}, {"Edit36", "手机", "lxr_shouji"}};
const QStringList kLineValues{u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s};

Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }
int decimals() { return ::gSpSz.jews; }

void setupFooters(grid::DataGrid* g, const QString& amounts) {
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(g, u"合计"_s, amounts, ::gSpSz.jegs, false);
}

using LookForm = family::DocumentEntryForm* (*)(QWidget*);
template <class Form>
family::DocumentEntryForm* lookForm(QWidget* parent) {
    return new Form(parent);
}

// What the pickers of a side show beyond the money kind: their names, the
// settled kinds' tab captions, the kinds whose search they ask with, and the
// entry form 查看 opens for each prefix of the documents they list.
struct SidePickers {
    QString settledForm;      // "sp_cgjhglselect04_frm"
    QString settledFindForm;  // "sp_cgjhglselect04find_frm"
    QString checkSection;     // "cgjhgl_fk": the picker's check boxes in VurED.ini
    QStringList tabs;         // one caption per settled prefix, in their order
    const family::DocumentKind& (*settledKind)();  // the criteria of the settled documents' search
    QString orderForm;        // "sp_cgddglselect02_frm"
    QString orderFindForm;    // "sp_cgddglselect02find_frm"
    const family::DocumentKind& (*orderKind)();
    std::vector<std::pair<QString, LookForm>> lookForms;  // by number prefix
};

const SidePickers& pickersOf(const MoneyKind& k) {
    static const SidePickers payments{
        .settledForm = u"sp_cgjhglselect04_frm"_s,
        .settledFindForm = u"sp_cgjhglselect04find_frm"_s,
        .checkSection = u"cgjhgl_fk"_s,
        .tabs = {u"采购进货"_s, u"采购退货"_s, u"采购换货"_s},
        .settledKind = &purchase::purchaseReceiptKind,
        .orderForm = u"sp_cgddglselect02_frm"_s,
        .orderFindForm = u"sp_cgddglselect02find_frm"_s,
        .orderKind = &purchase::purchaseOrderKind,
        .lookForms = {{u"CJ"_s, &lookForm<Tsp_cgjhgladd_frm>},
                      {u"CT"_s, &lookForm<Tsp_cgthgladd_frm>},
                      {u"CH"_s, &lookForm<Tsp_cghhgladd_frm>},
                      {u"CD"_s, &lookForm<Tsp_cgddgladd_frm>}}};
    static const SidePickers receipts{
        .settledForm = u"sp_xschglselect04_frm"_s,
        .settledFindForm = u"sp_xschglselect04find_frm"_s,
        .checkSection = u"xschgl_fk"_s,
        .tabs = {u"销售出货"_s, u"销售退货"_s, u"销售换货"_s},
        .settledKind = &sales::salesDeliveryKind,
        .orderForm = u"sp_xsddglselect02_frm"_s,
        .orderFindForm = u"sp_xsddglselect02find_frm"_s,
        .orderKind = &sales::salesOrderKind,
        .lookForms = {{u"XC"_s, &lookForm<Tsp_xschgladd_frm>},
                      {u"XT"_s, &lookForm<Tsp_xsthgladd_frm>},
                      {u"XH"_s, &lookForm<Tsp_xshhgladd_frm>},
                      {u"XD"_s, &lookForm<Tsp_xsddgladd_frm>}}};
    return k.side == &database::paymentSide() ? payments : receipts;
}

// 查看 of a picker: the current document of `headers` read-only in the entry
// form of its prefix; a number of any other prefix opens nothing.
void lookAtCurrent(QWidget* parent, const MoneyKind& k, grid::DataGrid* headers) {
    const dataset::DataSet* d = headers->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(parent, u"没有要查看的数据!"_s);
    const QString prefix = d->getText(u"djbh"_s).left(2).toUpper();
    for (const auto& [p, make] : pickersOf(k).lookForms) {
        if (p != prefix) continue;
        ::gEntryMode = u"look"_s;
        return family::showLookForm(parent, make(parent), headers);
    }
}

// A search form's condition " AND a = ? AND b = ?" as its clauses "a = ? AND b = ?".
QString clausesOf(const QString& condition) {
    return condition.startsWith(u" AND "_s) ? condition.mid(5) : condition;
}

// The columns of the settled documents' header grids: those of the settled
// kind's own list, with the paid and open amounts after the total and the
// settled flag after the currency.
std::vector<family::FormColumn> settledColumns(const MoneyKind& k, const family::DocumentKind& settled) {
    std::vector<family::FormColumn> columns;
    for (const family::FormColumn& c : settled.forms.headerColumns) {
        columns.push_back(c);
        if (c.field == u"ze"_s) {
            columns.push_back({u"yje"_s, u"已"_s + k.verb.left(1) + u"总额"_s, 70, family::ColumnFormat::Amount});
            columns.push_back({u"wje"_s, k.openTitle, 70, family::ColumnFormat::Amount});
        } else if (c.field == u"bbmc"_s) {
            columns.push_back({u"sfcw"_s, u"已完成"_s, 40});
        }
    }
    return columns;
}

// The rules of a kind's own list on a picker's grid: the discount hidden by
// the kind's settings, the currency with one currency, the salespersons while
// sales performance is off; then two frozen columns when more than three show.
void applyListRules(grid::DataGrid* g, const family::DocumentKind& k) {
    const family::EntrySettings s = family::loadEntrySettings(shell::businessDb(), k.settingsPrefix);
    g->setFrozenColumns(0);
    g->setFieldShown(u"zk"_s, !(s.contains(u"zk"_s) && s.value(u"zk"_s).bt == u"N"_s));
    if (::gSpSz.bbmc != 1) g->setFieldShown(u"bbmc"_s, false);
    if (k.salespersons) grid::HideSalesPerformanceColumns(g, ::gSpSz.xsyj);
    if (g->visibleColumnCount() > 3) g->setFrozenColumns(2);
}

// A picker's search dialog starts with the opener's partner and hands every
// search to the picker.
void prepareSearch(family::DocumentFindForm* find, const QString& objectName, const QString& partner,
                   std::function<void(const QString&, const QVariantList&)> show) {
    find->setObjectName(objectName);
    if (auto* box = find->findChild<QLineEdit*>(u"Edit3"_s)) box->setText(partner);
    find->SearchTarget = std::move(show);
}

}  // namespace

// The goods lines of the current document of a header grid in the grid below
// it. They are read again only when the current number changes; a click on a
// line shows its goods in the goods-information frame. The picker frees it
// before its grids, so no signal of a dying grid reaches it.
class LinesBelow : public QObject {
public:
    // `sql` gives the statement for the goods custom columns' select tail;
    // the lines keep the layout and the column rules of `kind`'s own list.
    LinesBelow(QWidget* owner, grid::DataGrid* headers, grid::DataGrid* lines, std::function<QString(const QString&)> sql,
               std::vector<family::FormColumn> columns, const family::DocumentKind& kind, Tsp_sp01_frm* goodsInfo)
        : QObject(owner), m_headers(headers), m_lines(lines), m_sql(std::move(sql)), m_columns(std::move(columns)),
          m_kind(kind) {
        m_lines->setDeclaredFields(family::forms::declaredFields(m_columns));
        connect(m_lines, &QAbstractItemView::clicked, this, [this, goodsInfo](const QModelIndex& index) {
            const dataset::DataSet* d = m_lines->dataSet();
            if (goodsInfo && d && index.isValid() && index.row() < d->rowCount())
                goodsInfo->showGoods(d->text(index.row(), d->fieldIndex(u"spbh"_s)));
        });
    }
    // After each new statement of the header grid: follows its current row.
    void follow() {
        if (QItemSelectionModel* m = m_headers->selectionModel(); m && m != m_followed) {
            m_followed = m;
            connect(m, &QItemSelectionModel::currentRowChanged, this, [this] { load(); });
        }
        load();
    }

private:
    void load() {
        const dataset::DataSet* h = m_headers->dataSet();
        const QString djbh = h && h->current() >= 0 && h->current() < h->rowCount() ? h->getText(u"djbh"_s) : QString();
        if (m_loaded && djbh == m_number) return;
        // A failure leaves the lines as they were.
        try {
            QStringList codes;
            const std::vector<dataset::CustomColumn> custom = family::documentCustomColumns();
            for (const auto& c : custom) codes << c.zdbh;
            const bool first = !m_lines->dataSet();
            m_lines->setQuery(shell::businessDb(), m_sql(family::reports::customSelectTail(codes)), {djbh});
            if (first) {
                // Later documents keep the columns as designed and as the list's layout left them.
                family::forms::designColumns(m_lines, m_columns);
                grid::AddCustomColumns(nullptr, m_lines, u"N"_s, u"N"_s, u"N"_s, nullptr, custom, ::gSpSz.tygs);
                grid::ApplyGridLayout(shell::businessDb(), m_kind.listForm + u"mx"_s, m_lines, false);
                applyListRules(m_lines, m_kind);
                grid::SetupGridFooters(m_lines, u"记录数"_s, {}, {}, false);
                grid::SetupGridFooters(m_lines, u"合计"_s, family::forms::presentFields(m_lines, {u"sl"_s}), ::gSpSz.slgs,
                                       false);
                grid::SetupGridFooters(m_lines, u"合计"_s, family::forms::presentFields(m_lines, {u"je"_s}), ::gSpSz.jegs,
                                       false);
            }
            m_number = djbh;
            m_loaded = true;
        } catch (const std::exception& e) {
            ui::logFault(e);
        }
    }

    grid::DataGrid* m_headers;
    grid::DataGrid* m_lines;
    std::function<QString(const QString&)> m_sql;
    std::vector<family::FormColumn> m_columns;
    const family::DocumentKind& m_kind;
    QPointer<QItemSelectionModel> m_followed;
    QString m_number;
    bool m_loaded = false;
};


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
    for (const auto& b : buttons) {
        QToolButton* button = family::forms::toolButton(bar, b.name, QString::fromUtf8(b.text));
        const auto handler = b.handler;
        const QString right = kind.right(b.right);
        // Each handler checks its right again: a hidden button is no protection.
        connect(button, &QToolButton::clicked, this, [this, handler, right] {
            if (shell::operatorHasRight(right)) ui::guarded(this, kFault, [&] { (this->*handler)(); });
        });
        button->setVisible(shell::operatorHasRight(right));
        m_buttons.insert(QString::fromLatin1(b.name), button);
    }
    // Print, export and grid columns drop their menus; each item checks its right.
    const auto menuButton = [&](const char* name, const QString& text, bool shown) {
        QToolButton* b = family::forms::toolButton(bar, name, text);
        auto* m = new QMenu(b);
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setVisible(shown);
        return m;
    };
    const auto item = [&](QMenu* m, const char* name, const QString& text, const char* right, auto handler) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        const QString code = kind.right(right);
        a->setVisible(shell::operatorHasRight(code));
        connect(a, &QAction::triggered, this, [this, code, handler] {
            if (shell::operatorHasRight(code)) ui::guarded(this, kFault, [&] { handler(); });
        });
    };
    QMenu* print = menuButton("SpeedButton9", u"打印&P"_s,
                              shell::operatorHasRight(kind.right("k8")) || shell::operatorHasRight(kind.right("k9")));
    item(print, "N60", kind.noun + u"打印"_s, "k8", [this] { N60Click(); });
    item(print, "N61", kind.noun + u"设计"_s, "k9", [this] { N61Click(); });
    item(print, "N611", kind.noun + u"设计(恢复初始报表)"_s, "k9",
         [this] { family::reports::restoreGridReport(this, {.key = m_kind.listForm, .caption = m_kind.listCaption}); });
    QMenu* exportMenu = menuButton("SpeedButton78", u"导出&C"_s, shell::operatorHasRight(kind.right("l1")));
    item(exportMenu, "N62", kind.noun + u"列表"_s, "l1",
         [this] { family::reports::exportGrid(m_headers, m_kind.noun + u"列表"_s, false); });
    item(exportMenu, "N63", kind.noun + u"明细"_s, "l1", [this] {
        loadLines();
        family::reports::exportGrid(m_lines, m_kind.noun + u"明细"_s, false);
    });
    QMenu* columns = menuButton("SpeedButton_wgl", u"网格列&T"_s, shell::operatorHasRight(kind.right("l3")));
    const auto columnsOf = [this](grid::DataGrid* g, const QString& key) {
        Tsp_xslsz_frm dlg(this);
        dlg.Grid = g;
        dlg.LayoutKey = key;
        dlg.LayoutCaption = m_kind.listCaption;
        dlg.Conn = &shell::businessDb();
        dlg.exec();
        if (::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
    };
    item(columns, "N7", u"上面网格"_s, "l3", [this, columnsOf] { columnsOf(m_headers, m_kind.listForm); });
    item(columns, "N9", u"下面网格"_s, "l3", [this, columnsOf] { columnsOf(m_lines, m_kind.listForm + u"mx"_s); });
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

    ui::guarded(this, kFault, [this] {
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
    connect(m_headers, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, kFault, [this] { SpeedButton82Click(); }); });
}

QString MoneyListForm::currentText(const QString& field) const {
    dataset::DataSet* d = m_headers->dataSet();
    if (!d || d->isEmpty() || d->current() < 0 || !d->hasField(field)) return {};
    return d->getText(field);
}

QString MoneyListForm::currentNumber() const { return currentText(u"djbh"_s); }

bool MoneyListForm::locate(const QString& djbh) {
    dataset::DataSet* d = m_headers->dataSet();
    if (!d) return false;
    const int row = d->locate({u"djbh"_s}, {djbh});
    if (row < 0) return false;
    m_headers->selectRow(row);
    return true;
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
    if (!m_find) {
        m_find = new family::reports::ReportSearchDialog(this, listSearch(m_kind), [this](const family::reports::ReportSearch& s) {
            return showSearch(s);
        });
    }
    m_find->exec();
}

void MoneyListForm::SpeedButton12Click() {
    MoneySettingsForm form(m_kind, this);
    form.exec();
}

void MoneyListForm::SpeedButton66Click() {
    m_values.clear();
    m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + u" ORDER BY id DESC LIMIT 100"_s;
    reload();
}

void MoneyListForm::SpeedButton1Click() {
    m_values.clear();
    m_sql = u"SELECT * FROM "_s + m_kind.side->headerTable + u" ORDER BY id DESC"_s;
    reload();
}

MoneyEntryForm* MoneyListForm::createEntry(const QString& mode) {
    ::gEntryMode = mode;
    auto* f = new MoneyEntryForm(m_kind, this);
    f->EntryMode = mode;
    f->HeaderQuery = this;
    if (mode == u"look"_s) {
        f->LoadDocument(currentNumber());
    } else if (mode == u"update"_s) {
        f->LoadDocument(currentNumber());
    } else {
        f->ClearEntry();
    }
    return f;
}

void MoneyListForm::openEntry(const QString& mode) {
    MoneyEntryForm* f = createEntry(mode);
    f->exec();
    delete f;
}

void MoneyListForm::SpeedButton2Click() { openEntry(u"add"_s); }

void MoneyListForm::SpeedButton3Click() {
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
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (currentText(u"sfsh"_s) == u"Y"_s) return ui::information(this, u"审核过的单据不能删除!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    const Outcome o = deleteMoneyDocument(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) ui::information(this, o.message);
    reload();
}

void MoneyListForm::SpeedButton82Click() {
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

void MoneyListForm::SpeedButton60Click() { runStep(kAudit); }
void MoneyListForm::SpeedButton7Click() { runStep(kUnaudit); }
void MoneyListForm::SpeedButton8Click() { runStep(kVoid); }

MoneyEntryForm::MoneyEntryForm(const MoneyKind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_data(std::make_unique<dataset::DataSet>()) {
    setObjectName(kind.entryForm);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    v->addWidget(bar);
    const auto tool = [&](const char* name, const QString& text, void (MoneyEntryForm::*handler)()) {
        QToolButton* b = guardedTool(bar, this, name, text, handler);
        m_buttons.insert(QString::fromLatin1(name), b);
        return b;
    };
    tool("SpeedButton1", u"开新单&N"_s, &MoneyEntryForm::SpeedButton1Click);
    tool("SpeedButton2", u"保存&S"_s, &MoneyEntryForm::SpeedButton2Click);
    tool("SpeedButton60", u"审核&W"_s, &MoneyEntryForm::SpeedButton60Click);
    tool("SpeedButton9", u"打印&P"_s, &MoneyEntryForm::SpeedButton9Click);
    addHelp(tool("SpeedButton_help", u"帮助&K"_s, nullptr), this, m_kind);
    connect(tool("SpeedButton4", u"退出&Q"_s, nullptr), &QToolButton::clicked, this, &QWidget::close);
    // The look bar: the list's previous and next documents.
    m_lookBar = new QToolBar(this);
    m_lookBar->setObjectName(u"ToolBar2"_s);
    v->addWidget(m_lookBar);
    for (const auto& [name, text, step] : {std::tuple{"SpeedButton57", u"上一笔&F"_s, -1}, std::tuple{"SpeedButton58", u"下一笔&N"_s, 1}}) {
        QToolButton* b = family::forms::toolButton(m_lookBar, name, text);
        const int by = step;
        connect(b, &QToolButton::clicked, this, [this, by] { ui::guarded(this, kFault, [&] { moveInList(by); }); });
        m_buttons.insert(QString::fromLatin1(name), b);
    }
    connect(family::forms::toolButton(m_lookBar, "SpeedButton59", u"退出&Q"_s), &QToolButton::clicked, this, &QWidget::close);
    m_lookBar->hide();

    auto* grid = new QGridLayout();
    v->addLayout(grid);
    int col = 0, row = 0;
    // A box left out of the grid (the one currency's) gives its place to the next.
    bool leaveOut = false;
    const auto place = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        if (leaveOut) {
            l->hide();
            w->hide();
            return l;
        }
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 4) {
            col = 0;
            ++row;
        }
        return l;
    };
    const auto edit = [&](const char* name, const QString& label, const QString& column, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        m_edits.insert(column, e);
        return place(label, e);
    };
    const auto combo = [&](const char* name, const QString& label, const QString& column) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        m_combos.insert(column, c);
        return place(label, c);
    };
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy年M月d日"_s);
    place(kind.verb + u"日期"_s, m_date);
    edit("Edit6", u"单据编号"_s, u"djbh"_s, true);
    edit("Edit1", u"经办人编号"_s, u"jbrbh"_s, false);
    edit("Edit2", u"经办人姓名"_s, u"jbrxm"_s, true);
    edit("Edit3", u"往来单位编号"_s, u"wldwbh"_s, false);
    edit("Edit4", u"往来单位名称"_s, u"wldwmc"_s, true);
    for (const family::PartnerBox& p : family::kPartnerBoxes)
        edit(p.box, QString::fromUtf8(p.label), QString::fromLatin1(p.column), true);
    combo("ComboBox51", u"联系人"_s, u"lxr"_s);
    for (const auto& [name, label, column] : kContactBoxes) edit(name, QString::fromUtf8(label), QString::fromLatin1(column), true);
    edit("Edit69", u"原始单号"_s, u"ysdh"_s, false);
    combo("ComboBox67", u"支付方式"_s, u"zffs"_s);
    combo("ComboBox68", u"帐户名称"_s, u"zhmc"_s);
    combo("ComboBox75", kind.verb + u"类型"_s, u"lx"_s);
    // With one currency the currency is not shown, and the total and order boxes
    // take its place.
    leaveOut = ::gSpSz.bbmc != 1;
    combo("ComboBox93", u"交易币别"_s, u"bbmc"_s);
    leaveOut = false;
    m_totalLabel = edit("Edit70", u"总额"_s, u"total"_s, false);
    m_totalLabel->setStyleSheet(u"color: red"_s);
    m_orderLabel = edit("Edit76", kind.orderNoun + u"号"_s, u"dddh"_s, false);
    edit("Edit10", u"备注"_s, u"bz"_s, false);
    m_combos[u"lx"_s]->addItems(kind.types);
    m_combos[u"lx"_s]->setEditable(false);
    // The "▼" picker buttons right beside their boxes.
    const auto withButton = [&](QWidget* box, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u"▼"_s);
        m_buttons.insert(QString::fromLatin1(name), b);
        const int at = grid->indexOf(box);
        if (at < 0) {  // a box left out of the grid: its button is not shown either
            b->hide();
            return b;
        }
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        grid->removeWidget(box);
        auto* holder = new QWidget(this);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        h->addWidget(box, 1);
        h->addWidget(b);
        grid->addWidget(holder, r, c);
        return b;
    };
    for (const auto& [name, column] : {std::pair{"SpeedButton5", u"jbrbh"_s}, std::pair{"SpeedButton6", u"wldwbh"_s}}) {
        const bool staff = column == u"jbrbh"_s;
        connect(withButton(m_edits[column], name), &QToolButton::clicked, this, [this, staff] {
            // A picker that fails leaves the form as it was.
            try {
                if (staff && masterdata::runPicker(sp_ryselect_frm)) {
                    m_edits[u"jbrbh"_s]->setText(gSpRy.rybh);
                    Edit1Exit();
                } else if (!staff && masterdata::runPicker(sp_wldwselect_frm)) {
                    m_edits[u"wldwbh"_s]->setText(gWldw.wldwbh);
                    partnerLeft();
                }
            } catch (const std::exception& e) {
                ui::logFault(e);
            }
        });
    }
    // Payment method, account and currency: the same list pickers as the goods
    // documents'; the list is read again after each, picked or not.
    const struct {
        const char* name;
        const char* column;
        const char* table;
        std::function<QString()> pick;
    } listPickers[] = {
        {"SpeedButton67", "zffs", "sp_zffsb",
         [] { return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString(); }},
        {"SpeedButton68", "zhmc", "sp_zhxxb",
         [] { return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString(); }},
        {"SpeedButton93", "bbmc", "sp_bbyhlb",
         [] { return masterdata::runPicker(::sp_bbyhlselect_frm) ? ::gSpBbyhl.bbmc : QString(); }}};
    for (const auto& p : listPickers) {
        QComboBox* box = m_combos[QString::fromLatin1(p.column)];
        const QString table = QString::fromLatin1(p.table);
        const QString column = QString::fromLatin1(p.column);
        const auto pick = p.pick;
        QToolButton* b = withButton(box, p.name);
        connect(b, &QToolButton::clicked, this, [this, box, table, column, pick] {
            ui::guarded(this, u"查询数据时出现错误!"_s, [&] { family::forms::pickIntoList(box, table, column, pick); });
        });
    }
    // The deposit-order picker sits at the right edge of the order box.
    connect(withButton(m_edits[u"dddh"_s], "SpeedButton76"), &QToolButton::clicked, this,
            [this] { ui::guarded(this, kFault, [this] { SpeedButton76Click(); }); });
    m_buttons[u"SpeedButton76"_s]->setToolTip(kind.orderNoun);
    connect(m_edits[u"wldwbh"_s], &QLineEdit::editingFinished, this, &MoneyEntryForm::partnerLeft);
    connect(m_edits[u"jbrbh"_s], &QLineEdit::editingFinished, this, &MoneyEntryForm::Edit1Exit);
    connect(m_combos[u"lx"_s], &QComboBox::currentTextChanged, this, &MoneyEntryForm::typeChanged);
    connect(m_combos[u"lxr"_s], &QComboBox::currentTextChanged, this, &MoneyEntryForm::contactChanged);

    auto* linesBar = new QHBoxLayout();
    v->addLayout(linesBar);
    auto* typed = new QLineEdit(this);
    typed->setObjectName(u"Edit5"_s);
    m_edits.insert(u"typed"_s, typed);
    linesBar->addWidget(new QLabel(kind.settledNoun(), this));
    linesBar->addWidget(typed);
    connect(typed, &QLineEdit::returnPressed, this, [this] { ui::guarded(this, kFault, [this] { SpeedButton7Click(); }); });
    const auto lineButton = [&](const char* name, const QString& text, void (MoneyEntryForm::*handler)()) {
        QToolButton* b = family::forms::panelButton(this, linesBar, name, text);
        connect(b, &QToolButton::clicked, this, [this, handler] { ui::guarded(this, kFault, [&] { (this->*handler)(); }); });
        m_buttons.insert(QString::fromLatin1(name), b);
    };
    lineButton("SpeedButton7", u"增行&Y"_s, &MoneyEntryForm::SpeedButton7Click);
    lineButton("SpeedButton10", u"删行&D"_s, &MoneyEntryForm::SpeedButton10Click);
    lineButton("SpeedButton_delall", u"删除全部&C"_s, &MoneyEntryForm::SpeedButton_delallClick);
    lineButton("SpeedButton8", kind.settledNoun() + u"&E"_s, &MoneyEntryForm::SpeedButton8Click);
    linesBar->addStretch(1);

    using dataset::FieldType;
    m_data->addField(u"id"_s, FieldType::Integer);
    m_data->addField(u"djbh"_s, FieldType::Text, 100);
    m_data->addField(u"dh"_s, FieldType::Text, 100);
    m_data->addField(u"rq"_s, FieldType::Date);
    for (const QString& f : kAmounts) m_data->addField(f, FieldType::Float);
    m_data->addField(u"bz"_s, FieldType::Text, 250);
    m_data->addBeforePost([this](dataset::DataSet& d, QString& message) { return linePost(d, message); });
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setMinimumHeight(160);
    m_grid->setDataSet(m_data.get());
    family::forms::designColumns(m_grid, kind.lineColumns);
    m_grid->setFrozenColumns(2);
    m_grid->setReadOnly(false);
    m_grid->setEditableFields(kTypedLineFields);
    m_grid->setItemDelegateForColumn(m_grid->columnOf(u"dh"_s),
                                     new family::forms::CellButtonDelegate(m_grid, [this](const QModelIndex& index) {
                                         m_grid->setCurrentIndex(index);
                                         DBGridEh1Columns0EditButtonClick();
                                     }));
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // Leaving a line posts it; a new line left untouched goes away.
        if (m_data->state() != dataset::State::Browse && now.row() != m_data->current()) postPending();
        // A dropped line moved the rows below it up; the lines follow the grid again.
        const int row = m_grid->currentIndex().row();
        if (m_data->state() == dataset::State::Browse && row >= 0 && row != m_data->current()) m_data->moveTo(row);
    });
    grid::ApplyGridLayout(shell::businessDb(), kind.listForm + u"mx"_s, m_grid, false);
    grid::SetupGridSorting(m_grid, {}, u"cli"_s, true);
    setupFooters(m_grid, kAmounts.join(u","_s));
    v->addWidget(m_grid, 1);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_grid->dataModel(), signal, this, &MoneyEntryForm::linesChanged);
    connect(m_grid->dataModel(), &dataset::DataSetModel::postRefused, this,
            [this](const QString& message) { ui::information(this, message); });

    for (const auto& [column, sql] : {std::pair{u"zffs"_s, u"SELECT zffs FROM sp_zffsb ORDER BY zffs"_s},
                                      std::pair{u"zhmc"_s, u"SELECT zhmc FROM sp_zhxxb ORDER BY zhmc"_s},
                                      std::pair{u"bbmc"_s, u"SELECT bbmc FROM sp_bbyhlb ORDER BY bbmc"_s}}) {
        auto q = shell::businessDb().exec(sql);
        while (q.next()) m_combos[column]->addItem(q.value(0).toString());
    }
    resize(980, 600);
}

MoneyEntryForm::~MoneyEntryForm() = default;

void MoneyEntryForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    const bool look = EntryMode == u"look"_s;
    setWindowTitle((EntryMode == u"add"_s ? u"添加"_s : look ? u"查看"_s : u"修改"_s) + m_kind.noun);
    m_buttons[u"SpeedButton1"_s]->setVisible(EntryMode == u"add"_s);
    for (const char* b : {"SpeedButton2", "SpeedButton60"}) m_buttons[QString::fromLatin1(b)]->setVisible(!look);
    m_buttons[u"SpeedButton60"_s]->setVisible(!look && shell::operatorHasRight(m_kind.right("k5")));
    m_buttons[u"SpeedButton9"_s]->setVisible(!look && shell::operatorHasRight(m_kind.right("k8")));
    if (look) {
        setEditable(false);
        bar()->hide();
        m_lookBar->show();
        updateLookButtons();
    }
}

QToolBar* MoneyEntryForm::bar() const { return findChild<QToolBar*>(u"ToolBar1"_s); }

void MoneyEntryForm::updateLookButtons() {
    const dataset::DataSet* d = HeaderQuery ? HeaderQuery->headerGrid()->dataSet() : nullptr;
    const int row = d ? d->current() : -1;
    m_buttons[u"SpeedButton57"_s]->setEnabled(d && row > 0);
    m_buttons[u"SpeedButton58"_s]->setEnabled(d && row >= 0 && row < d->rowCount() - 1);
}

void MoneyEntryForm::moveInList(int by) {
    dataset::DataSet* d = HeaderQuery ? HeaderQuery->headerGrid()->dataSet() : nullptr;
    if (!d) return;
    const int row = d->current() + by;
    if (row >= 0 && row < d->rowCount()) {
        const QString djbh = d->text(row, d->fieldIndex(u"djbh"_s));
        if (!djbh.toUpper().startsWith(m_kind.prefix)) {
            ui::information(this, (by < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + m_kind.noun + u"!"_s);
            close();
            return;
        }
        HeaderQuery->headerGrid()->selectRow(row);
        LoadDocument(djbh);
    }
    updateLookButtons();
}

void MoneyEntryForm::loadSettings() {
    const MoneySettings settings = readMoneySettings(shell::businessDb(), m_kind);
    m_required = settings.required;
    m_afterSave = settings.afterSave;
    for (auto it = settings.defaults.begin(); it != settings.defaults.end(); ++it) {
        const QString& key = it.key();
        const QString& sz = it.value();
        if (EntryMode != u"add"_s) break;
        if (key == u"jbr"_s) {
            m_edits[u"jbrbh"_s]->setText(sz);
            Edit1Exit();
        } else if (key == u"wldw"_s) {
            m_edits[u"wldwbh"_s]->setText(sz);
            partnerLeft();
        } else if (m_combos.contains(key) && key != u"lxr"_s) {
            // A type outside the three is no default.
            if (key != u"lx"_s || m_kind.types.contains(sz)) m_combos[key]->setCurrentText(sz);
        }
    }
    typeChanged();
}

void MoneyEntryForm::ClearEntry() {
    m_data->emptyDataSet();
    m_date->setDate(QDate::currentDate());
    for (QLineEdit* e : std::as_const(m_edits)) e->clear();
    for (QComboBox* c : std::as_const(m_combos)) c->setCurrentIndex(-1);
    m_combos[u"lxr"_s]->clear();
    m_combos[u"lx"_s]->setCurrentIndex(1);
    m_saved = false;
    setEditable(true);
    m_buttons[u"SpeedButton1"_s]->setEnabled(false);
    m_buttons[u"SpeedButton2"_s]->setEnabled(true);
    m_buttons[u"SpeedButton60"_s]->setEnabled(false);
    m_buttons[u"SpeedButton9"_s]->setEnabled(false);
    loadSettings();
    linesChanged();
}

void MoneyEntryForm::LoadDocument(const QString& djbh) {
    db::Connection& c = shell::businessDb();
    auto h = c.exec(u"SELECT * FROM "_s + m_kind.side->headerTable + u" WHERE djbh = ?"_s, {djbh});
    if (!h.next()) return;
    loadSettings();
    auto q = c.exec(u"SELECT id, djbh, dh, rq, ze, yje, wje, bckje, hsje, bz FROM "_s + m_kind.side->lineTable +
                        u" WHERE djbh = ? ORDER BY id"_s,
                    {djbh});
    m_data->fillFrom(q);
    m_date->setDate(h.date(u"kdrq"_s));
    // The contact list follows the partner; the names shown are the document's own.
    m_edits[u"wldwbh"_s]->setText(h.text(u"wldwbh"_s));
    Edit3Exit();
    for (const char* col : {"djbh", "jbrbh", "jbrxm", "ysdh", "wldwmc", "bz"})
        m_edits[QString::fromLatin1(col)]->setText(h.text(QString::fromLatin1(col)));
    const QString lxr = h.text(u"lxr_xm"_s).isEmpty() ? QString() : h.text(u"lxr_xm"_s) + u"【"_s + h.text(u"lxr_bh"_s) + u"】"_s;
    m_combos[u"lxr"_s]->setCurrentText(lxr);
    // The partner and contact as the document recorded them.
    for (const family::PartnerBox& p : family::kPartnerBoxes)
        m_edits[QString::fromLatin1(p.column)]->setText(h.text(QString::fromLatin1(p.column)));
    for (const auto& [name, label, column] : kContactBoxes)
        m_edits[QString::fromLatin1(column)]->setText(h.text(QString::fromLatin1(column)));
    for (const char* col : {"zffs", "zhmc", "lx", "bbmc"})
        m_combos[QString::fromLatin1(col)]->setCurrentText(h.text(QString::fromLatin1(col)));
    m_edits[u"total"_s]->setText(m_data->isEmpty() ? QString::number(h.value(u"ze"_s).toDouble(), 'g', 15) : QString());
    m_edits[u"dddh"_s]->setText(h.text(u"dddh"_s));
    typeChanged();
    linesChanged();
}

void MoneyEntryForm::setEditable(bool on) {
    m_date->setEnabled(on);
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        if (it.key() != u"djbh"_s && it.key() != u"jbrxm"_s && it.key() != u"wldwmc"_s) it.value()->setEnabled(on);
    }
    for (QComboBox* c : std::as_const(m_combos)) c->setEnabled(on);
    for (const char* b : {"SpeedButton7", "SpeedButton10", "SpeedButton_delall", "SpeedButton8", "SpeedButton76",
                          "SpeedButton5", "SpeedButton6"})
        m_buttons[QString::fromLatin1(b)]->setEnabled(on);
    for (const char* b : {"SpeedButton67", "SpeedButton68", "SpeedButton93"}) m_buttons[QString::fromLatin1(b)]->setEnabled(on);
    m_grid->setReadOnly(!on);
    if (on) m_grid->setEditableFields(kTypedLineFields);
}

void MoneyEntryForm::Edit1Exit() {
    const QString code = m_edits[u"jbrbh"_s]->text().trimmed();
    const QVariant name =
        code.isEmpty() ? QVariant() : shell::businessDb().scalar(u"SELECT ryxm FROM sp_ryb WHERE rybh = ?"_s, {code});
    m_edits[u"jbrxm"_s]->setText(name.toString());
}

void MoneyEntryForm::Edit3Exit() {
    const QString code = m_edits[u"wldwbh"_s]->text().trimmed();
    db::Connection& c = shell::businessDb();
    const family::Row partner =
        code.isEmpty() ? family::Row{} : family::lookupRow(c, u"sp_wldwb"_s, u"wldwbh"_s, code);
    const bool found = !partner.isEmpty();
    m_edits[u"wldwmc"_s]->setText(partner.value(u"wldwmc"_s).toString());
    for (const family::PartnerBox& p : family::kPartnerBoxes) {
        const QString column = QString::fromLatin1(p.column);
        m_edits[column]->setText(partner.value(column).toString());
    }
    QComboBox* contact = m_combos[u"lxr"_s];
    const QString was = contact->currentText();
    contact->blockSignals(true);
    contact->clear();
    if (found) {
        auto l = c.exec(u"SELECT id, xm FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY xm"_s, {code});
        while (l.next()) contact->addItem(l.text(u"xm"_s) + u"【"_s + l.value(u"id"_s).toString() + u"】"_s);
    }
    contact->setCurrentIndex(contact->findText(was));
    contact->blockSignals(false);
    contactChanged();
}

// The operator leaving the partner box, or picking a partner: besides its
// details the currency becomes the partner's own, else the settings' default.
// Loading and saving a document fill the details only, so a stored or chosen
// currency stays.
void MoneyEntryForm::partnerLeft() {
    Edit3Exit();
    db::Connection& c = shell::businessDb();
    const QString code = m_edits[u"wldwbh"_s]->text().trimmed();
    QString currency;
    if (!code.isEmpty())
        currency = c.scalar(u"SELECT bbmc FROM sp_wldwb WHERE wldwbh = ?"_s, {code}).toString();
    if (currency.isEmpty()) currency = readMoneySettings(c, m_kind).defaults.value(u"bbmc"_s);
    m_combos[u"bbmc"_s]->setCurrentText(currency);
}

// A contact chosen from the list shows its department, phone and mobile; a
// text that is not one of the items shows none.
void MoneyEntryForm::contactChanged() {
    QComboBox* box = m_combos[u"lxr"_s];
    const QString text = box->currentText();
    family::Contact k;
    if (!text.isEmpty() && box->findText(text) >= 0) {
        if (const std::optional<qint64> id = family::contactIdOf(text))
            k = family::contactById(shell::businessDb(), *id, m_edits[u"wldwbh"_s]->text().trimmed());
        else
            ui::information(this, u"分解联系人编号时出现错误!"_s);
    }
    m_edits[u"lxr_bm"_s]->setText(k.bm);
    m_edits[u"lxr_lxdh"_s]->setText(k.lxdh);
    m_edits[u"lxr_shouji"_s]->setText(k.shouji);
}

void MoneyEntryForm::typeChanged() {
    const bool advance = m_combos[u"lx"_s]->currentText() == m_kind.advanceType();
    m_orderLabel->setVisible(advance);
    m_edits[u"dddh"_s]->setVisible(advance);
    m_buttons[u"SpeedButton76"_s]->setVisible(advance);
    linesChanged();
}

void MoneyEntryForm::linesChanged() {
    const bool none = m_data->isEmpty();
    const bool advance = m_combos[u"lx"_s]->currentText() == m_kind.advanceType();
    m_totalLabel->setVisible(none || advance);
    m_edits[u"total"_s]->setVisible(none || advance);
    if (!m_saved && EntryMode != u"look"_s) {
        m_buttons[u"SpeedButton10"_s]->setEnabled(!none);
        m_buttons[u"SpeedButton_delall"_s]->setEnabled(!none);
    }
}

QString MoneyEntryForm::advanceRefusal(const char* verb) const {
    return m_kind.verb + u"类型为"_s + m_kind.advanceType() + u"的,不用"_s + QString::fromUtf8(verb) + m_kind.settledNoun() +
           u"!"_s;
}

// The check of every line before it posts, however it was made. A settled
// document typed into the line (a new line, or a changed number) is looked
// up and the line filled from it; then the amounts are rounded and what is
// left open follows the amount written off.
bool MoneyEntryForm::linePost(dataset::DataSet& d, QString& message) {
    if (m_combos[u"lx"_s]->currentText() == m_kind.advanceType()) {
        message = advanceRefusal("添加");
        return false;
    }
    const int n = decimals();
    // A new line starts from no document, so a number typed into it is always
    // looked up, whatever the line the cursor came from holds.
    const bool editing = d.state() == dataset::State::Edit;
    const QString startDoc = editing ? d.original(u"dh"_s).toString() : QString();
    const bool docChanged = editing && d.getText(u"dh"_s) != startDoc;
    const QString dh = d.getText(u"dh"_s).trimmed();
    if ((d.get(u"rq"_s).isNull() || docChanged) && dh != startDoc.trimmed()) {
        for (const QString& f : kLineValues) d.set(f, QVariant());
        d.set(u"dh"_s, dh);
        if (!dh.isEmpty()) {
            const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_kind, dh,
                                                          m_edits[u"wldwbh"_s]->text(), false, n);
            if (!l.ok()) {
                message = l.message;
                return false;
            }
            d.set(u"dh"_s, l.line.dh);
            d.set(u"rq"_s, l.line.rq);
            d.set(u"ze"_s, l.line.ze);
            d.set(u"yje"_s, l.line.yje);
            d.set(u"wje"_s, l.line.wje);
            d.set(u"bckje"_s, l.line.bckje);
        }
    }
    for (const QString& f : {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s})
        d.set(f, dataset::roundTo(d.getNumber(f), n));
    d.set(u"hsje"_s, dataset::roundTo(d.getNumber(u"wje"_s) - d.getNumber(u"bckje"_s), n));
    d.set(u"djbh"_s, m_edits[u"djbh"_s]->text());
    return true;
}

bool MoneyEntryForm::isFreshLine() const {
    return m_data->state() == dataset::State::Insert && m_data->getText(u"dh"_s).trimmed().isEmpty() &&
           m_data->get(u"bckje"_s).isNull() && m_data->getText(u"bz"_s).isEmpty();
}

bool MoneyEntryForm::postPending() {
    m_grid->closeCellEditor();
    if (m_data->state() == dataset::State::Browse) return true;
    if (isFreshLine()) {
        m_data->cancel();
        linesChanged();
        return true;
    }
    if (!m_data->post()) {
        ui::information(this, m_data->lastError());
        return false;
    }
    linesChanged();
    return true;
}

bool MoneyEntryForm::writeLine(const WriteOffLine& l) {
    m_data->set(u"dh"_s, l.dh);
    m_data->set(u"rq"_s, l.rq);
    m_data->set(u"ze"_s, l.ze);
    m_data->set(u"yje"_s, l.yje);
    m_data->set(u"wje"_s, l.wje);
    m_data->set(u"bckje"_s, l.bckje);
    m_data->set(u"bz"_s, l.bz);
    if (!m_data->post()) {
        ui::information(this, m_data->lastError());
        m_data->cancel();
        linesChanged();
        return false;
    }
    linesChanged();
    return true;
}

bool MoneyEntryForm::appendLine(const WriteOffLine& l) {
    if (!postPending()) return false;
    m_data->append();
    return writeLine(l);
}

bool MoneyEntryForm::replaceLine(const WriteOffLine& l) {
    if (m_data->state() == dataset::State::Browse) {
        if (m_data->isEmpty()) {
            m_data->append();
        } else {
            m_data->edit();
            for (const QString& f : kTypedLineFields + kLineValues) m_data->set(f, QVariant());
        }
    }
    return writeLine(l);
}

void MoneyEntryForm::newGridLine(bool atEnd) {
    if (m_grid->isReadOnly() || !postPending()) return;
    if (atEnd || m_data->isEmpty()) m_data->append();
    else m_data->insert();
    const QModelIndex cell = m_grid->dataModel()->index(m_data->current(), m_grid->columnOf(u"dh"_s));
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

bool MoneyEntryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = m_grid->currentIndex().row();
        const bool down = key == Qt::Key_Down && (m_data->isEmpty() || row == m_data->rowCount() - 1);
        // Down past the last line starts a new one, Insert one before the current line.
        // A cell editor open in the grid keeps its keys.
        const QWidget* focus = QApplication::focusWidget();
        const bool cellOpen = focus && focus != m_grid && m_grid->isAncestorOf(focus);
        if ((down || key == Qt::Key_Insert) && !m_grid->isReadOnly() && !cellOpen) {
            // A new line nothing was typed into stays the only new one.
            if (down && m_data->state() == dataset::State::Insert) return true;
            ui::guarded(this, kFault, [&] { newGridLine(down); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool MoneyEntryForm::appendSettled(const QString& dh, bool typed) {
    if (m_combos[u"lx"_s]->currentText() == m_kind.advanceType()) {
        ui::information(this, advanceRefusal("添加"));
        return false;
    }
    if (m_data->locate({u"dh"_s}, {dh.trimmed()}, true) >= 0) {
        ui::information(this, m_kind.noun + u"中已经添加了这个"_s + m_kind.settledNoun() + u",不能重复添加!"_s);
        return false;
    }
    const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_kind, dh, m_edits[u"wldwbh"_s]->text(), typed,
                                                  decimals());
    if (!l.ok()) {
        ui::information(this, l.message);
        return false;
    }
    return appendLine(l.line);
}

void MoneyEntryForm::SpeedButton7Click() {
    if (!postPending()) return;
    if (m_combos[u"lx"_s]->currentText() == m_kind.advanceType()) return ui::information(this, advanceRefusal("添加"));
    QLineEdit* typed = m_edits[u"typed"_s];
    const QString dh = typed->text().trimmed().toUpper();
    if (dh.isEmpty()) return ui::information(this, m_kind.settledNoun() + u"不能为空!"_s);
    if (appendSettled(dh, true)) typed->clear();
    typed->setFocus();
}

void MoneyEntryForm::SpeedButton10Click() {
    if (!postPending()) return;
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    m_data->remove();
    linesChanged();
}

void MoneyEntryForm::SpeedButton_delallClick() {
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除全部数据吗?"_s)) return;
    m_data->emptyDataSet();
    linesChanged();
}

void MoneyEntryForm::SpeedButton8Click() {
    if (!postPending()) return;
    if (m_combos[u"lx"_s]->currentText() == m_kind.advanceType()) return ui::information(this, advanceRefusal("选择"));
    SettledDocumentPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), this);
    picker.exec();
}

void MoneyEntryForm::DBGridEh1Columns0EditButtonClick() {
    if (m_grid->isReadOnly()) return;
    // The cell's open editor must not write its text over the pick later.
    m_grid->closeCellEditor();
    // A new line nothing was typed into is the line the pick fills.
    if (!isFreshLine() && !postPending()) return;
    if (m_combos[u"lx"_s]->currentText() == m_kind.advanceType()) return ui::information(this, advanceRefusal("导入"));
    SettledDocumentPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), this,
                                 SettledDocumentPicker::Mode::Replace);
    picker.exec();
}

void MoneyEntryForm::SpeedButton76Click() {
    DepositOrderPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), m_edits[u"dddh"_s], this);
    picker.exec();
}

MoneyDraft MoneyEntryForm::draft() const {
    MoneyDraft d;
    d.mode = EntryMode == u"update"_s ? MoneyDraft::Mode::Update : MoneyDraft::Mode::Add;
    d.djbh = m_edits[u"djbh"_s]->text();
    d.header.insert(u"kdrq"_s, m_date->date());
    for (const char* col : {"jbrbh", "ysdh", "wldwbh", "bz", "dddh"})
        d.header.insert(QString::fromLatin1(col), m_edits[QString::fromLatin1(col)]->text());
    for (const char* col : {"lxr", "zffs", "zhmc", "lx", "bbmc"})
        d.header.insert(QString::fromLatin1(col), m_combos[QString::fromLatin1(col)]->currentText());
    if (m_data->isEmpty()) d.header.insert(u"total"_s, m_edits[u"total"_s]->text());
    for (int r = 0; r < m_data->rowCount(); ++r) {
        WriteOffLine l;
        l.dh = m_data->text(r, m_data->fieldIndex(u"dh"_s));
        l.rq = m_data->value(r, u"rq"_s).toDate();
        l.ze = m_data->number(r, m_data->fieldIndex(u"ze"_s));
        l.yje = m_data->number(r, m_data->fieldIndex(u"yje"_s));
        l.wje = m_data->number(r, m_data->fieldIndex(u"wje"_s));
        l.bckje = m_data->number(r, m_data->fieldIndex(u"bckje"_s));
        l.bz = m_data->text(r, m_data->fieldIndex(u"bz"_s));
        d.lines.push_back(l);
    }
    d.required = m_required;
    d.severalCurrencies = ::gSpSz.bbmc == 1;
    return d;
}

void MoneyEntryForm::SpeedButton2Click() {
    if (!postPending()) return;
    Edit1Exit();
    if (m_edits[u"wldwbh"_s]->isEnabled()) Edit3Exit();
    db::Connection& c = shell::businessDb();
    const MoneyDraft d = draft();
    const DraftCheck check = checkDraft(c, m_kind, d, decimals());
    if (!check.ok()) {
        ui::information(this, check.message);
        if (QWidget* w = check.focus == u"line"_s ? static_cast<QWidget*>(m_grid)
                         : m_edits.contains(check.focus) ? static_cast<QWidget*>(m_edits[check.focus])
                                                         : m_combos.value(check.focus))
            w->setFocus();
        return;
    }
    if (hasZeroLine(d) &&
        !ui::question(this, u"存在着一些"_s + m_kind.settledNoun() + u"的"_s + m_kind.thisTitle + u"等于零,是否真的要保存?"_s))
        return;
    if (draftTotal(d, decimals()).value_or(0) < 0 &&
        !ui::question(this, u"总额为负数,代表"_s + (m_kind.verb == u"付款"_s ? u"收款"_s : u"付款"_s) +
                                u"的意思,是否真的要保存?"_s))
        return;
    const SaveResult r = saveMoneyDocument(c, m_kind, d, currentOperator(), decimals());
    if (!r.ok()) return ui::information(this, r.message);
    m_edits[u"djbh"_s]->setText(r.djbh);
    m_saved = true;
    setEditable(false);
    m_buttons[u"SpeedButton2"_s]->setEnabled(false);
    m_buttons[u"SpeedButton60"_s]->setEnabled(true);
    m_buttons[u"SpeedButton1"_s]->setEnabled(EntryMode == u"add"_s);
    if (HeaderQuery) HeaderQuery->reload(r.djbh);
    m_buttons[u"SpeedButton9"_s]->setEnabled(true);
    if (EntryMode == u"add"_s && m_afterSave == u"1"_s) SpeedButton1Click();
    else if (m_afterSave == u"2"_s) SpeedButton9Click();
}

void MoneyEntryForm::SpeedButton9Click() {
    if (!HeaderQuery || !shell::operatorHasRight(m_kind.right("k8"))) return;
    const QString djbh = m_edits[u"djbh"_s]->text();
    if (!HeaderQuery->locate(djbh)) {
        HeaderQuery->reload(djbh);
        if (!HeaderQuery->locate(djbh)) return ui::information(this, u"无此单据,可能已被删除,请重新打开试试!"_s);
    }
    if (QAction* print = HeaderQuery->findChild<QAction*>(u"N60"_s)) print->trigger();
}

void MoneyEntryForm::SpeedButton1Click() { ClearEntry(); }

void MoneyEntryForm::SpeedButton60Click() {
    if (!HeaderQuery || !shell::operatorHasRight(m_kind.right("k5"))) return;
    HeaderQuery->locate(m_edits[u"djbh"_s]->text());
    HeaderQuery->SpeedButton60Click();
    if (HeaderQuery->currentText(u"sfsh"_s) == u"Y"_s) m_buttons[u"SpeedButton60"_s]->setEnabled(false);
}

void MoneyEntryForm::keyPressEvent(QKeyEvent* e) {
    // Esc in a header box, the grid or the typed-document box closes the form
    // through close(), so unsaved lines are asked about first.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MoneyEntryForm::closeEvent(QCloseEvent* e) {
    if (EntryMode != u"look"_s && !m_saved && m_buttons[u"SpeedButton2"_s]->isEnabled() &&
        !ui::question(this, u"数据没有保存,真的要退出吗?"_s)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

SettledDocumentPicker::SettledDocumentPicker(const MoneyKind& kind, const QString& partner, MoneyEntryForm* entry,
                                             Mode mode)
    : QDialog(entry), m_kind(kind), m_partner(partner), m_entry(entry), m_mode(mode),
      m_closeAfterPick(mode == Mode::Replace) {
    const SidePickers& sides = pickersOf(kind);
    setObjectName(sides.settledForm);
    setWindowTitle(kind.settledNoun());
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    v->addWidget(bar);
    const auto tool = [&](const char* name, const QString& text, void (SettledDocumentPicker::*handler)()) {
        return guardedTool(bar, this, name, text, handler);
    };
    tool("SpeedButton66", u"最近&U"_s, &SettledDocumentPicker::SpeedButton66Click);
    tool("SpeedButton1", u"全部&A"_s, &SettledDocumentPicker::SpeedButton1Click);
    tool("SpeedButton10", u"未完成&B"_s, &SettledDocumentPicker::SpeedButton10Click);
    tool("SpeedButton55", u"选中&S"_s, &SettledDocumentPicker::SpeedButton55Click);
    tool("SpeedButton2", u"选中全部&C"_s, &SettledDocumentPicker::SpeedButton2Click);
    tool("SpeedButton5", u"查询&F"_s, &SettledDocumentPicker::SpeedButton5Click);
    // Settling without money is the money list's audit: hidden without its right.
    family::forms::setToolVisible(tool("SpeedButton12", u"完成&H"_s, &SettledDocumentPicker::SpeedButton12Click),
                                  shell::operatorHasRight(kind.right("k5")));
    tool("SpeedButton82", u"查看&V"_s, &SettledDocumentPicker::SpeedButton82Click);
    connect(family::forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::close);
    // Both boxes keep their state between openings; a missing file or key ticks them.
    m_continue = new QCheckBox(u"连续选择"_s, this);
    m_continue->setObjectName(u"CheckBox1"_s);
    m_continue->setChecked(family::continuousPick(sides.checkSection));
    connect(m_continue, &QCheckBox::toggled, this, [this](bool on) { family::setContinuousPick(pickersOf(m_kind).checkSection, on); });
    m_skipSettled = new QCheckBox(u"省略已完成"_s, this);
    m_skipSettled->setObjectName(u"CheckBox2"_s);
    m_skipSettled->setChecked(family::omitCompleted(sides.checkSection));
    connect(m_skipSettled, &QCheckBox::toggled, this, [this](bool on) { family::setOmitCompleted(pickersOf(m_kind).checkSection, on); });
    bar->addWidget(m_continue);
    bar->addWidget(m_skipSettled);
    if (m_mode == Mode::Replace) {
        // One pick replaces one line: no picking on, no picking all.
        family::forms::setToolVisible(m_continue, false);
        family::forms::setToolVisible(bar->findChild<QToolButton*>(u"SpeedButton2"_s), false);
    }

    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(body);
    m_tabs->setObjectName(u"PageControl1"_s);
    h->addWidget(m_tabs, 1);
    Tsp_sp01_frm* goodsInfo = Tsp_sp01_frm::embed(body);
    v->addWidget(body, 1);
    const std::vector<family::FormColumn> columns = settledColumns(kind, sides.settledKind());
    QStringList captions{u"全部单据"_s};
    QStringList prefixes{QString()};
    for (int i = 0; i < kind.side->settledPrefixes.size(); ++i) {
        captions << sides.tabs.value(i);
        prefixes << kind.side->settledPrefixes[i];
    }
    // The every-kind tab's grids come last in the numbering, each kind's header grid before its lines.
    const int headerNumbers[] = {9, 1, 5, 7};
    const QString lineTable = sides.settledKind().lineTable;
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QSplitter(Qt::Vertical, m_tabs);
        page->setObjectName(u"TabSheet"_s + QString::number(i + 1));
        auto* g = new grid::DataGrid(page);
        g->setObjectName(u"DBGridEh"_s + QString::number(headerNumbers[i]));
        auto* lines = new grid::DataGrid(page);
        lines->setObjectName(u"DBGridEh"_s + QString::number(headerNumbers[i] + 1));
        const bool lineSign = i == 0;
        m_lines.push_back(new LinesBelow(
            this, g, lines,
            [this, lineTable, lineSign](const QString& custom) { return pickerLinesSql(m_kind, lineTable, lineSign, custom); },
            family::goodsListLineColumns(), sides.settledKind(), goodsInfo));
        m_lineGrids.push_back(lines);
        g->setProperty("prefix", prefixes[i]);
        g->setDeclaredFields(family::forms::declaredFields(columns));
        // The first rule that holds colours the row: settled, then void, then audited.
        g->addRowColourRule({u"sfcw"_s, u"Y"_s, Qt::darkGreen});
        g->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
        g->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, kFault, [this] { SpeedButton55Click(); }); });
        m_tabs->addTab(page, captions[i]);
        m_grids.push_back(g);
    }
    // Each tab keeps its own list; one not shown yet opens with the open documents.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!grid()->dataSet()) ui::guarded(this, kFault, [this] { list(PickerList::Open); });
    });
    list(PickerList::Open);
    resize(900, 500);
}

// The line followers go before the grids they follow.
SettledDocumentPicker::~SettledDocumentPicker() { qDeleteAll(m_lines); }

grid::DataGrid* SettledDocumentPicker::grid() const { return m_grids[size_t(m_tabs->currentIndex())]; }
grid::DataGrid* SettledDocumentPicker::lineGrid() const { return m_lineGrids[size_t(m_tabs->currentIndex())]; }

void SettledDocumentPicker::setTab(int index) { m_tabs->setCurrentIndex(index); }

void SettledDocumentPicker::list(PickerList which, const std::optional<Search>& search) {
    grid::DataGrid* g = grid();
    // A search keeps to its own criteria: no partner and no state of its own.
    const bool partner = !search && !m_partner.isEmpty();
    QVariantList bound;
    if (partner) bound << m_partner;
    if (search) bound << search->values;
    g->setQuery(shell::businessDb(),
                pickerSql(m_kind, g->property("prefix").toString(), which, partner, search ? search->clauses : QString()),
                bound);
    const bool first = !g->property("designed").toBool();
    if (first) {
        // Later statements keep the columns as designed.
        g->setProperty("designed", true);
        family::forms::designColumns(g, settledColumns(m_kind, pickersOf(m_kind).settledKind()));
        applyListRules(g, pickersOf(m_kind).settledKind());
        setupFooters(g, u"ze,cxyje,yje,wje"_s);
    }
    if (g->rowCount() > 0) g->selectRow(0);
    m_lines[size_t(m_tabs->currentIndex())]->follow();
}

void SettledDocumentPicker::showSearch(const QString& condition, const QVariantList& values) {
    list(PickerList::All, Search{clausesOf(condition), values});
}

void SettledDocumentPicker::SpeedButton66Click() { list(PickerList::Recent); }
void SettledDocumentPicker::SpeedButton1Click() { list(PickerList::All); }
void SettledDocumentPicker::SpeedButton10Click() { list(PickerList::Open); }

void SettledDocumentPicker::SpeedButton5Click() {
    if (!m_find) {
        // The settled kind's criteria, with the settled flag as 付款状态 (收款状态).
        m_find = new family::DocumentFindForm(
            pickersOf(m_kind).settledKind(), this,
            family::DocumentFindForm::StateGroup{m_kind.verb + u"状态"_s, u"sfcw"_s, u"已"_s + m_kind.verb, u"未"_s + m_kind.verb});
        prepareSearch(m_find, pickersOf(m_kind).settledFindForm, m_partner,
                      [this](const QString& condition, const QVariantList& values) { showSearch(condition, values); });
    }
    m_find->exec();
}

void SettledDocumentPicker::SpeedButton82Click() { lookAtCurrent(this, m_kind, grid()); }

// The search dialog lives while the picker is shown.
void SettledDocumentPicker::done(int r) {
    delete m_find.data();
    QDialog::done(r);
}

QString SettledDocumentPicker::refusal(int row, bool all) const {
    const dataset::DataSet* d = grid()->dataSet();
    const auto text = [&](const char* f) { return d->text(row, d->fieldIndex(QString::fromLatin1(f))); };
    const QString djbh = text("djbh");
    if (text("sfsh") != u"Y"_s) return all ? u"单据编号:"_s + djbh + u"还没有审核!"_s : u"此单据还没有审核!"_s;
    if (text("sfzf") == u"Y"_s) return all ? u"单据编号:"_s + djbh + u"已经作废!"_s : u"此单据已经被作废!"_s;
    if (!all && m_skipSettled->isChecked() && text("sfcw") == u"Y"_s)
        return u"选中的单据编号为"_s + djbh + u"已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s;
    if (m_mode == Mode::Append && m_entry->lines()->locate({u"dh"_s}, {djbh}, true) >= 0)
        return u"已经添加了这个"_s + m_kind.settledNoun() + u":"_s + djbh + u",不能重复添加!"_s;
    if (!m_partner.isEmpty() && text("wldwbh") != m_partner)
        return u"这个"_s + m_kind.settledNoun() + u":"_s + djbh + u"不是属于此往来单位的!"_s;
    return {};
}

void SettledDocumentPicker::SpeedButton55Click() {
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有选中数据!"_s);
    const QString message = refusal(d->current(), false);
    if (!message.isEmpty()) return ui::information(this, message);
    const auto doc = settledDocument(shell::businessDb(), m_kind, d->getText(u"djbh"_s));
    if (!doc) return;
    const WriteOffLine line = makeWriteOffLine(m_kind, *doc, decimals());
    if (!(m_mode == Mode::Replace ? m_entry->replaceLine(line) : m_entry->appendLine(line))) return;
    closeAfterPick();
}

void SettledDocumentPicker::closeAfterPick() {
    // 连续选择 is shown only when picks append lines.
    if (m_mode == Mode::Replace ? m_closeAfterPick : !m_continue->isChecked()) close();
}

void SettledDocumentPicker::SpeedButton2Click() {
    if (m_mode != Mode::Append) return;
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty()) return ui::information(this, u"没有选中数据!"_s);
    dataset::DataSet* lines = m_entry->lines();
    const int before = lines->rowCount();
    // All or nothing: a refused document takes back the lines this run appended.
    const auto undo = [&] {
        while (lines->rowCount() > before) {
            lines->moveTo(lines->rowCount() - 1);
            lines->remove();
        }
    };
    for (int r = 0; r < d->rowCount(); ++r) {
        if (m_skipSettled->isChecked() && d->text(r, d->fieldIndex(u"sfcw"_s)) == u"Y"_s) continue;
        const QString message = refusal(r, true);
        if (!message.isEmpty()) {
            ui::information(this, message);
            return undo();
        }
        const auto doc = settledDocument(shell::businessDb(), m_kind, d->text(r, d->fieldIndex(u"djbh"_s)));
        if (!doc || !m_entry->appendLine(makeWriteOffLine(m_kind, *doc, decimals()))) return undo();
    }
    closeAfterPick();
}

void SettledDocumentPicker::SpeedButton12Click() {
    // Settling without money is the money list's audit, whoever opened the picker.
    const QString right = m_kind.right("k5");
    if (!shell::operatorHasRight(right)) return;
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有选中数据!"_s);
    const QString djbh = d->getText(u"djbh"_s);
    if (d->getText(u"sfsh"_s) != u"Y"_s) return ui::information(this, u"此单据还没有审核!"_s);
    if (d->getText(u"sfzf"_s) == u"Y"_s) return ui::information(this, u"此单据已经被作废!"_s);
    if (d->getText(u"sfcw"_s) == u"Y"_s) return ui::information(this, u"此单据已经处于完成状态了!"_s);
    if (!ui::question(this, u"真的要标识此单据为完成状态吗?"_s)) return;
    const Outcome o = finishSettledDocument(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) return ui::information(this, o.message);
    const int row = d->current();
    grid()->dataSet()->setValue(row, d->fieldIndex(u"sfcw"_s), u"Y"_s);
}

DepositOrderPicker::DepositOrderPicker(const MoneyKind& kind, const QString& partner, QLineEdit* target, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_partner(partner), m_target(target) {
    const SidePickers& sides = pickersOf(kind);
    const family::DocumentKind& order = sides.orderKind();
    setObjectName(sides.orderForm);
    setWindowTitle(order.listCaption);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    v->addWidget(bar);
    const auto tool = [&](const char* name, const QString& text, void (DepositOrderPicker::*handler)()) {
        return guardedTool(bar, this, name, text, handler);
    };
    tool("SpeedButton66", u"最近&U"_s, &DepositOrderPicker::SpeedButton66Click);
    tool("SpeedButton1", u"全部&A"_s, &DepositOrderPicker::SpeedButton1Click);
    tool("SpeedButton55", u"选中&S"_s, &DepositOrderPicker::SpeedButton55Click);
    tool("SpeedButton5", u"查询&F"_s, &DepositOrderPicker::SpeedButton5Click);
    // The order list's audit, under the order list's audit right.
    family::forms::setToolVisible(tool("SpeedButton60", u"审核&W"_s, &DepositOrderPicker::SpeedButton60Click),
                                  shell::operatorHasRight(order.right("k5")));
    tool("SpeedButton82", u"查看&V"_s, &DepositOrderPicker::SpeedButton82Click);
    connect(family::forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::close);
    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, body);
    h->addWidget(split, 1);
    Tsp_sp01_frm* goodsInfo = Tsp_sp01_frm::embed(body);
    v->addWidget(body, 1);
    m_grid = new grid::DataGrid(split);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_lineGrid = new grid::DataGrid(split);
    m_lineGrid->setObjectName(u"DBGridEh2"_s);
    m_lines = new LinesBelow(
        this, m_grid, m_lineGrid, [&order](const QString& custom) { return family::lineListSql(order, custom); },
        order.forms.lineColumns, order, goodsInfo);
    m_grid->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
    m_grid->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    m_grid->setDeclaredFields(family::forms::declaredFields(order.forms.headerColumns));
    QVariantList values;
    if (!partner.isEmpty()) values << partner;
    showOrders(u"SELECT * FROM "_s + kind.orderTable + u" WHERE sfzf = 'N' AND sfsh = 'Y'"_s +
                   (partner.isEmpty() ? QString() : u" AND wldwbh = ?"_s) + u" ORDER BY id DESC LIMIT 100"_s,
               values);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, kFault, [this] { SpeedButton55Click(); }); });
    resize(900, 460);
}

DepositOrderPicker::~DepositOrderPicker() { delete m_lines; }

void DepositOrderPicker::showOrders(const QString& sql, const QVariantList& values, const QString& djbh) {
    m_sql = sql;
    m_values = values;
    const bool first = !m_grid->dataSet();
    m_grid->setQuery(shell::businessDb(), sql, values);
    if (first) {
        // Later statements keep the columns as designed and as the order list's layout left them.
        const family::DocumentKind& order = pickersOf(m_kind).orderKind();
        family::forms::designColumns(m_grid, order.forms.headerColumns);
        grid::ApplyGridLayout(shell::businessDb(), order.listForm, m_grid, false);
        applyListRules(m_grid, order);
        setupFooters(m_grid, family::forms::presentFields(m_grid, {u"ze"_s, u"sxdj"_s, u"cxyje"_s}));
    }
    dataset::DataSet* d = m_grid->dataSet();
    const int row = djbh.isEmpty() || !d ? -1 : d->locate({u"djbh"_s}, {djbh});
    if (row >= 0) m_grid->selectRow(row);
    else if (m_grid->rowCount() > 0) m_grid->selectRow(0);
    m_lines->follow();
}

QString DepositOrderPicker::currentNumber() const {
    const dataset::DataSet* d = m_grid->dataSet();
    return d && !d->isEmpty() && d->current() >= 0 ? d->getText(u"djbh"_s) : QString();
}

void DepositOrderPicker::SpeedButton66Click() {
    QVariantList values;
    if (!m_partner.isEmpty()) values << m_partner;
    showOrders(u"SELECT * FROM "_s + m_kind.orderTable + (m_partner.isEmpty() ? QString() : u" WHERE wldwbh = ?"_s) +
                   u" ORDER BY id DESC LIMIT 100"_s,
               values);
}

void DepositOrderPicker::SpeedButton1Click() {
    QVariantList values;
    if (!m_partner.isEmpty()) values << m_partner;
    showOrders(u"SELECT * FROM "_s + m_kind.orderTable + (m_partner.isEmpty() ? QString() : u" WHERE wldwbh = ?"_s) +
                   u" ORDER BY id DESC"_s,
               values);
}

void DepositOrderPicker::showSearch(const QString& condition, const QVariantList& values) {
    const QString clauses = clausesOf(condition);
    showOrders(u"SELECT * FROM "_s + m_kind.orderTable + (clauses.isEmpty() ? QString() : u" WHERE "_s + clauses) +
                   u" ORDER BY id DESC"_s,
               values);
}

void DepositOrderPicker::SpeedButton5Click() {
    if (!m_find) {
        m_find = new family::DocumentFindForm(pickersOf(m_kind).orderKind(), this);
        prepareSearch(m_find, pickersOf(m_kind).orderFindForm, m_partner,
                      [this](const QString& condition, const QVariantList& values) { showSearch(condition, values); });
    }
    m_find->exec();
}

void DepositOrderPicker::SpeedButton60Click() {
    const QString djbh = currentNumber();
    if (family::auditFromPicker(this, pickersOf(m_kind).orderKind(), djbh)) showOrders(m_sql, m_values, djbh);
}

void DepositOrderPicker::SpeedButton82Click() { lookAtCurrent(this, m_kind, m_grid); }

void DepositOrderPicker::done(int r) {
    delete m_find.data();
    QDialog::done(r);
}

void DepositOrderPicker::SpeedButton55Click() {
    const dataset::DataSet* d = m_grid->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有选中数据!"_s);
    if (d->getText(u"sfsh"_s) != u"Y"_s) return ui::information(this, u"此单据还没有审核!"_s);
    if (d->getText(u"sfzf"_s) == u"Y"_s) return ui::information(this, u"此单据已经被作废!"_s);
    m_target->setText(d->getText(u"djbh"_s));
    close();
}

MoneySettingsForm::MoneySettingsForm(const MoneyKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setObjectName(kind.listForm.chopped(4) + u"sz_frm"_s);
    setWindowTitle(u"设置"_s);
    auto* v = new QVBoxLayout(this);
    auto* required = new QGroupBox(u"必填项"_s, this);
    auto* r = new QHBoxLayout(required);
    const struct {
        const char* item;
        const char* name;
        QString text;
    } boxes[] = {{"jbr", "CheckBox1", u"经办人"_s},     {"wldw", "CheckBox3", u"往来单位"_s},
                 {"lxr", "CheckBox4", u"联系人"_s},     {"zffs", "CheckBox67", u"支付方式"_s},
                 {"zhmc", "CheckBox68", u"帐户名称"_s}, {"lx", "CheckBox75", kind.verb + u"类型"_s},
                 {"bbmc", "CheckBox7", u"交易币别"_s}};
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(b.text, required);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setVisible(qstrcmp(b.item, "bbmc") != 0 || ::gSpSz.bbmc == 1);
        r->addWidget(box);
        m_required.insert(QString::fromLatin1(b.item), box);
    }
    v->addWidget(required);
    auto* defaults = new QGroupBox(u"默认项"_s, this);
    auto* g = new QGridLayout(defaults);
    const auto code = [&](const char* item, const char* name, const QString& label, int row) {
        auto* e = new QLineEdit(defaults);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(label, defaults), row, 0);
        g->addWidget(e, row, 1);
        m_codes.insert(QString::fromLatin1(item), e);
    };
    code("jbr", "Edit1", u"经办人编号"_s, 0);
    code("wldw", "Edit3", u"往来单位编号"_s, 1);
    const auto combo = [&](const char* item, const char* name, const QString& label, int row, const QString& sql) {
        auto* c = new QComboBox(defaults);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        if (!sql.isEmpty()) {
            auto q = shell::businessDb().exec(sql);
            while (q.next()) c->addItem(q.value(0).toString());
        }
        g->addWidget(new QLabel(label, defaults), row, 0);
        g->addWidget(c, row, 1);
        m_combos.insert(QString::fromLatin1(item), c);
    };
    combo("zffs", "ComboBox67", u"支付方式"_s, 2, u"SELECT zffs FROM sp_zffsb ORDER BY zffs"_s);
    combo("zhmc", "ComboBox68", u"帐户名称"_s, 3, u"SELECT zhmc FROM sp_zhxxb ORDER BY zhmc"_s);
    combo("lx", "ComboBox75", kind.verb + u"类型"_s, 4, {});
    m_combos[u"lx"_s]->addItems(kind.types);
    combo("bbmc", "ComboBox93", u"交易币别"_s, 5, u"SELECT bbmc FROM sp_bbyhlb ORDER BY bbmc"_s);
    if (::gSpSz.bbmc != 1) {
        m_combos[u"bbmc"_s]->hide();
        g->itemAtPosition(5, 0)->widget()->hide();
    }
    v->addWidget(defaults);
    auto* after = new QGroupBox(u"保存完单据后"_s, this);
    auto* a = new QHBoxLayout(after);
    m_newDocument = new QRadioButton(u"开新单"_s, after);
    m_newDocument->setObjectName(u"RadioButton10"_s);
    m_print = new QRadioButton(u"打印"_s, after);
    m_print->setObjectName(u"RadioButton11"_s);
    auto* nothing = new QRadioButton(u"无操作"_s, after);
    nothing->setObjectName(u"RadioButton12"_s);
    nothing->setChecked(true);
    for (QRadioButton* b : {m_newDocument, m_print, nothing}) a->addWidget(b);
    v->addWidget(after);
    auto* buttons = new QHBoxLayout;
    QToolButton* ok = family::forms::panelButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QToolButton* quit = family::forms::panelButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    addHelp(family::forms::panelButton(this, buttons, "SpeedButton_help", u"帮助&K"_s), this, kind);
    connect(ok, &QToolButton::clicked, this, [this] { ui::guarded(this, u"保存数据时出现错误!"_s, [this] { SpeedButton1Click(); }); });
    connect(quit, &QToolButton::clicked, this, &QDialog::close);
    v->addLayout(buttons);

    const MoneySettings stored = readMoneySettings(shell::businessDb(), kind);
    for (auto it = m_required.begin(); it != m_required.end(); ++it) it.value()->setChecked(stored.required.contains(it.key()));
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it) it.value()->setText(stored.defaults.value(it.key()));
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it) it.value()->setCurrentText(stored.defaults.value(it.key()));
    m_newDocument->setChecked(stored.afterSave == u"1"_s);
    m_print->setChecked(stored.afterSave == u"2"_s);
}

void MoneySettingsForm::SpeedButton1Click() {
    MoneySettings s;
    for (auto it = m_required.begin(); it != m_required.end(); ++it)
        if (it.value()->isChecked()) s.required.insert(it.key());
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it)
        if (!it.value()->text().trimmed().isEmpty()) s.defaults.insert(it.key(), it.value()->text().trimmed());
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it)
        if (!it.value()->currentText().trimmed().isEmpty()) s.defaults.insert(it.key(), it.value()->currentText().trimmed());
    s.afterSave = m_newDocument->isChecked() ? u"1"_s : m_print->isChecked() ? u"2"_s : u"3"_s;
    const DraftCheck r = saveMoneySettings(shell::businessDb(), m_kind, s, ::gSpSz.bbmc == 1);
    if (!r.ok()) {
        ui::information(this, r.message);
        const QString focus = r.focus == u"jbrbh"_s ? u"jbr"_s : r.focus == u"wldwbh"_s ? u"wldw"_s : r.focus;
        if (QWidget* w = m_codes.contains(focus) ? static_cast<QWidget*>(m_codes[focus]) : m_combos.value(focus)) w->setFocus();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    accept();
}

void registerMoneyActions() {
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
