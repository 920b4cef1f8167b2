#include "money/money_forms.h"
#include "money/money_reports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "family/documentforms.h"
#include "family/formsupport.h"
#include "family/kindforms.h"
#include "family/sharedkind.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"
#include "money/money_formsupport.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "sales/order_kind.h"
#include "shell/globals.h"
#include "shell/session.h"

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
    // The settled documents' kind, finished by their settled flag `sfcw`:
    // their columns, their search's criteria and 完成.
    family::DocumentKind settled;
    QString orderForm;        // "sp_cgddglselect02_frm"
    QString orderFindForm;    // "sp_cgddglselect02find_frm"
    const family::DocumentKind& (*orderKind)();
};

family::DocumentKind settledKindOf(const family::DocumentKind& k) {
    return family::drawnBy(k, {}, {}, u"sfcw"_s);
}

const SidePickers& pickersOf(const MoneyKind& k) {
    static const SidePickers payments{
        .settledForm = u"sp_cgjhglselect04_frm"_s,
        .settledFindForm = u"sp_cgjhglselect04find_frm"_s,
        .checkSection = u"cgjhgl_fk"_s,
        .tabs = {u"采购进货"_s, u"采购退货"_s, u"采购换货"_s},
        .settled = settledKindOf(purchase::purchaseReceiptKind()),
        .orderForm = u"sp_cgddglselect02_frm"_s,
        .orderFindForm = u"sp_cgddglselect02find_frm"_s,
        .orderKind = &purchase::purchaseOrderKind};
    static const SidePickers receipts{
        .settledForm = u"sp_xschglselect04_frm"_s,
        .settledFindForm = u"sp_xschglselect04find_frm"_s,
        .checkSection = u"xschgl_fk"_s,
        .tabs = {u"销售出货"_s, u"销售退货"_s, u"销售换货"_s},
        .settled = settledKindOf(sales::salesDeliveryKind()),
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
    for (const family::FormColumn& c : family::headerReportColumns(settled).list) {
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

// A picker's search dialog starts with the opener's partner and hands every
// search to the picker.
family::DocumentFindForm* prepareSearch(family::DocumentFindForm* find, const QString& objectName,
                                        const QString& partner,
                                        std::function<void(const QString&, const QVariantList&)> show) {
    find->setObjectName(objectName);
    find->setPartner(partner);
    find->SearchTarget = std::move(show);
    return find;
}

}  // namespace

SettledDocumentPicker::SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::DocumentEntryForm* entry,
                                             Mode mode)
    : QDialog(entry), m_kind(kind), m_partner(partner), m_entry(entry), m_mode(mode),
      m_closeAfterPick(mode == Mode::Replace) {
    const SidePickers& sides = pickersOf(kind);
    const family::DocumentKind& settled = sides.settled;
    setObjectName(sides.settledForm);
    setWindowTitle(kind.settledNoun());
    m_window = new family::ListWindow(this, kFault);
    family::ListWindow& w = *m_window;
    w.button("SpeedButton66", u"最近&U"_s, this, &SettledDocumentPicker::SpeedButton66Click);
    w.button("SpeedButton1", u"全部&A"_s, this, &SettledDocumentPicker::SpeedButton1Click);
    w.button("SpeedButton10", u"未完成&B"_s, this, &SettledDocumentPicker::SpeedButton10Click);
    w.button("SpeedButton55", u"选中&S"_s, this, &SettledDocumentPicker::SpeedButton55Click);
    w.button("SpeedButton2", u"选中全部&C"_s, this, &SettledDocumentPicker::SpeedButton2Click);
    w.button("SpeedButton5", u"查询&F"_s, this, &SettledDocumentPicker::SpeedButton5Click);
    // Settling without money is the money list's audit: a command under its right.
    w.command("SpeedButton12", u"完成&H"_s, kind.right("k5"), this, &SettledDocumentPicker::SpeedButton12Click);
    w.button("SpeedButton82", u"查看&V"_s, this, &SettledDocumentPicker::SpeedButton82Click);
    w.exitButton();
    const family::ListWindow::PickBoxes boxes = w.pickBoxes(sides.checkSection, true);
    m_continue = boxes.again;
    m_skipSettled = boxes.omit;
    if (m_mode == Mode::Replace) {
        // One pick replaces one line: no picking on, no picking all.
        family::forms::setToolVisible(m_continue, false);
        w.setButtonShown("SpeedButton2", false);
    }

    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(body);
    m_tabs->setObjectName(u"PageControl1"_s);
    h->addWidget(m_tabs, 1);
    w.goodsBeside(body);
    w.layout()->addWidget(body, 1);
    const std::vector<family::FormColumn> columns = settledColumns(kind, settled);
    QStringList captions{u"全部单据"_s};
    QStringList prefixes{QString()};
    const QStringList settledPrefixes = kind.side->settledPrefixes();
    for (int i = 0; i < settledPrefixes.size(); ++i) {
        captions << sides.tabs.value(i);
        prefixes << settledPrefixes[i];
    }
    // The every-kind tab's grids come last in the numbering, each kind's header grid before its lines.
    const int headerNumbers[] = {9, 1, 5, 7};
    const QString lineTable = settled.tables.lineTable;
    const std::function<void(grid::DataGrid*)> rules = family::kindRules(settled);
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QSplitter(Qt::Vertical, m_tabs);
        page->setObjectName(u"TabSheet"_s + QString::number(i + 1));
        family::ListGrids* g = w.gridsOn(page, u"DBGridEh"_s + QString::number(headerNumbers[i]),
                                         {u"DBGridEh"_s + QString::number(headerNumbers[i] + 1)});
        g->setRules(rules);
        g->designHeaders({.columns = columns, .amountSums = {u"ze"_s, u"cxyje"_s, u"yje"_s, u"wje"_s}});
        const bool lineSign = i == 0;
        g->designLines(0, family::kindLinesDesign(settled, family::goodsListLineColumns()),
                       [this, lineTable, lineSign](const QString& custom) {
                           return pickerLinesSql(m_kind, lineTable, lineSign, custom);
                       });
        g->headers()->setProperty("prefix", prefixes[i]);
        // The first rule that holds colours the row: settled, then void, then audited.
        g->headers()->addRowColourRule({u"sfcw"_s, u"Y"_s, Qt::darkGreen});
        g->headers()->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
        g->headers()->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
        w.doubleClickRuns(g->headers(), [this] { SpeedButton55Click(); });
        m_tabs->addTab(page, captions[i]);
        m_pages.push_back(g);
    }
    // Each tab keeps its own list; one not shown yet opens with the newest open documents.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!grid()->dataSet()) ui::guarded(this, kFault, [this] { list(PickerList::RecentOpen); });
    });
    list(PickerList::RecentOpen);
    resize(900, 500);
}

grid::DataGrid* SettledDocumentPicker::grid() const { return m_pages[size_t(m_tabs->currentIndex())]->headers(); }
grid::DataGrid* SettledDocumentPicker::lineGrid() const { return m_pages[size_t(m_tabs->currentIndex())]->lines(); }

void SettledDocumentPicker::setTab(int index) { m_tabs->setCurrentIndex(index); }

void SettledDocumentPicker::list(PickerList which, const std::optional<Search>& search) {
    family::ListGrids* g = m_pages[size_t(m_tabs->currentIndex())];
    // A search keeps to its own criteria: no partner and no state of its own.
    const bool partner = !search && !m_partner.isEmpty();
    QVariantList bound;
    if (partner) bound << m_partner;
    if (search) bound << search->values;
    g->show(pickerSql(m_kind, g->headers()->property("prefix").toString(), which, partner,
                      search ? search->clauses : QString()),
            bound);
}

void SettledDocumentPicker::showSearch(const QString& condition, const QVariantList& values) {
    list(PickerList::All, Search{clausesOf(condition), values});
}

void SettledDocumentPicker::SpeedButton66Click() { list(PickerList::Recent); }
void SettledDocumentPicker::SpeedButton1Click() { list(PickerList::All); }
void SettledDocumentPicker::SpeedButton10Click() { list(PickerList::Open); }

void SettledDocumentPicker::SpeedButton5Click() {
    m_window->search([this] {
        // The settled kind's criteria, with the settled flag as 付款状态 (收款状态).
        const family::DocumentFindForm::StateGroup state{m_kind.verb + u"状态"_s, u"sfcw"_s, u"已"_s + m_kind.verb,
                                                          u"未"_s + m_kind.verb};
        return prepareSearch(new family::DocumentFindForm(pickersOf(m_kind).settled, this, state),
                             pickersOf(m_kind).settledFindForm, m_partner,
                             [this](const QString& condition, const QVariantList& values) { showSearch(condition, values); });
    });
}

void SettledDocumentPicker::SpeedButton82Click() { lookAtCurrent(this, grid()); }

// The search dialog lives while the picker is shown.
void SettledDocumentPicker::done(int r) {
    m_window->closeSearch();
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
    if (!(m_mode == Mode::Replace ? replaceWriteOff(*m_entry, line) : appendWriteOff(*m_entry, line))) return;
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
        if (!doc || !appendWriteOff(*m_entry, makeWriteOffLine(m_kind, *doc, decimals()))) return undo();
    }
    closeAfterPick();
}

void SettledDocumentPicker::SpeedButton12Click() {
    // Settling without money is the money list's audit, whoever opened the picker.
    if (m_window->commands()->enter(u"SpeedButton12"_s))
        family::finishFromPicker(this, pickersOf(m_kind).settled, *m_pages[size_t(m_tabs->currentIndex())],
                                 u"处理数据时出现错误!"_s);
}

DepositOrderPicker::DepositOrderPicker(const MoneyKind& kind, const QString& partner, QLineEdit* target, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_partner(partner), m_target(target) {
    const SidePickers& sides = pickersOf(kind);
    const family::DocumentKind& order = sides.orderKind();
    setObjectName(sides.orderForm);
    setWindowTitle(order.list.listCaption);
    m_window = new family::ListWindow(this, kFault);
    family::ListWindow& w = *m_window;
    w.button("SpeedButton66", u"最近&U"_s, this, &DepositOrderPicker::SpeedButton66Click);
    w.button("SpeedButton1", u"全部&A"_s, this, &DepositOrderPicker::SpeedButton1Click);
    w.button("SpeedButton55", u"选中&S"_s, this, &DepositOrderPicker::SpeedButton55Click);
    w.button("SpeedButton5", u"查询&F"_s, this, &DepositOrderPicker::SpeedButton5Click);
    // The order list's audit, a command under the order list's audit right.
    w.command("SpeedButton60", u"审核&W"_s, order.right("k5"), this, &DepositOrderPicker::SpeedButton60Click);
    w.button("SpeedButton82", u"查看&V"_s, this, &DepositOrderPicker::SpeedButton82Click);
    w.exitButton();
    family::ListGrids* g = w.addGrids(u"DBGridEh1"_s, {u"DBGridEh2"_s}, true);
    family::designKindGrids(*g, order,
                            {.headerColumns = family::headerReportColumns(order).list,
                             .lineColumns = order.forms.lineColumns,
                             .lines = [&order](const QString& custom) { return family::lineListSql(order, custom); }});
    w.doubleClickRuns(grid(), [this] { SpeedButton55Click(); });
    ui::guarded(this, kFault, [&] {
        g->setRules(family::kindRules(order));
        showOrders(u"sfzf = 'N' AND sfsh = 'Y'"_s, u" ORDER BY id DESC LIMIT 100"_s);
    });
    resize(900, 460);
}

grid::DataGrid* DepositOrderPicker::grid() const { return m_window->grids()->headers(); }
grid::DataGrid* DepositOrderPicker::lineGrid() const { return m_window->grids()->lines(); }

void DepositOrderPicker::showOrders(const QString& where, const QString& order) {
    QStringList clauses;
    if (!where.isEmpty()) clauses << where;
    QVariantList values;
    if (!m_partner.isEmpty()) {
        clauses << u"wldwbh = ?"_s;
        values << m_partner;
    }
    m_window->grids()->show(u"SELECT * FROM "_s + m_kind.orderTable +
                                (clauses.isEmpty() ? QString() : u" WHERE "_s + clauses.join(u" AND "_s)) + order,
                            values);
}

void DepositOrderPicker::SpeedButton66Click() { showOrders({}, u" ORDER BY id DESC LIMIT 100"_s); }

void DepositOrderPicker::SpeedButton1Click() { showOrders({}, u" ORDER BY id DESC"_s); }

void DepositOrderPicker::showSearch(const QString& condition, const QVariantList& values) {
    const QString clauses = clausesOf(condition);
    m_window->grids()->show(u"SELECT * FROM "_s + m_kind.orderTable +
                                (clauses.isEmpty() ? QString() : u" WHERE "_s + clauses) + u" ORDER BY id DESC"_s,
                            values);
}

void DepositOrderPicker::SpeedButton5Click() {
    m_window->search([this] {
        return prepareSearch(new family::DocumentFindForm(pickersOf(m_kind).orderKind(), this),
                             pickersOf(m_kind).orderFindForm, m_partner,
                             [this](const QString& condition, const QVariantList& values) { showSearch(condition, values); });
    });
}

void DepositOrderPicker::SpeedButton60Click() {
    if (m_window->commands()->enter(u"SpeedButton60"_s))
        family::auditFromPicker(this, pickersOf(m_kind).orderKind(), *m_window->grids());
}

void DepositOrderPicker::SpeedButton82Click() { lookAtCurrent(this, grid()); }

void DepositOrderPicker::done(int r) {
    m_window->closeSearch();
    QDialog::done(r);
}

void DepositOrderPicker::SpeedButton55Click() {
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有选中数据!"_s);
    if (d->getText(u"sfsh"_s) != u"Y"_s) return ui::information(this, u"此单据还没有审核!"_s);
    if (d->getText(u"sfzf"_s) == u"Y"_s) return ui::information(this, u"此单据已经被作废!"_s);
    m_target->setText(d->getText(u"djbh"_s));
    close();
}

}  // namespace ld::money
