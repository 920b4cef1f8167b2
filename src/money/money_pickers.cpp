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
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "sales/order_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "money/money_formsupport.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

// What the pickers of a side show beyond the money kind: their names, the
// settled kinds' tab captions and the kinds whose search they ask with.
struct SidePickers {
    QString settledForm;      // "sp_cgjhglselect04_frm"
    QString settledFindForm;  // "sp_cgjhglselect04find_frm"
    QString checkSection;     // "cgjhgl_fk": the picker's check boxes in VurED.ini
    QStringList tabs;         // one caption per settled prefix, in their order
    const family::DocumentKind& (*settledKind)();  // the criteria of the settled documents' search
    QString orderForm;        // "sp_cgddglselect02_frm"
    QString orderFindForm;    // "sp_cgddglselect02find_frm"
    const family::DocumentKind& (*orderKind)();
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
        .orderKind = &purchase::purchaseOrderKind};
    static const SidePickers receipts{
        .settledForm = u"sp_xschglselect04_frm"_s,
        .settledFindForm = u"sp_xschglselect04find_frm"_s,
        .checkSection = u"xschgl_fk"_s,
        .tabs = {u"销售出货"_s, u"销售退货"_s, u"销售换货"_s},
        .settledKind = &sales::salesDeliveryKind,
        .orderForm = u"sp_xsddglselect02_frm"_s,
        .orderFindForm = u"sp_xsddglselect02find_frm"_s,
        .orderKind = &sales::salesOrderKind};
    return k.side == &database::paymentSide() ? payments : receipts;
}

// 查看 of a picker: the current document of `headers` read-only in the entry
// form of the registered kind its number belongs to.
void lookAtCurrent(QWidget* parent, grid::DataGrid* headers) {
    const dataset::DataSet* d = headers->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(parent, u"没有要查看的数据!"_s);
    family::lookAtDocument(parent, headers);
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
    find->setPartner(partner);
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
    // Settling without money is the money list's audit: a command under its right.
    m_commands = new ui::Commands(this, kFault);
    m_commands->place(bar, m_commands->add(u"SpeedButton12"_s, u"完成&H"_s, shell::rightCheck(kind.right("k5")), this,
                                           &SettledDocumentPicker::SpeedButton12Click));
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

void SettledDocumentPicker::SpeedButton82Click() { lookAtCurrent(this, grid()); }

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
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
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
    // The order list's audit, a command under the order list's audit right.
    m_commands = new ui::Commands(this, kFault);
    m_commands->place(bar, m_commands->add(u"SpeedButton60"_s, u"审核&W"_s, shell::rightCheck(order.right("k5")), this,
                                           &DepositOrderPicker::SpeedButton60Click));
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
    if (!m_commands->enter(u"SpeedButton60"_s)) return;
    const QString djbh = currentNumber();
    if (family::auditFromPicker(this, pickersOf(m_kind).orderKind(), djbh)) showOrders(m_sql, m_values, djbh);
}

void DepositOrderPicker::SpeedButton82Click() { lookAtCurrent(this, m_grid); }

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

}  // namespace ld::money
