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
#include "family/linesetedit.h"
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

// The columns of the settled documents' header grids: those of a picker
// drawing from the settled kind (its settled flag as 已完成), with the paid
// and open amounts after the total.
std::vector<family::FormColumn> settledColumns(const MoneyKind& k, const family::DocumentKind& settled) {
    std::vector<family::FormColumn> columns = family::drawingHeaderColumns(settled);
    family::insertColumnsAfter(columns, u"ze"_s,
                               {{u"yje"_s, u"已"_s + k.verb.left(1) + u"总额"_s, 70, family::ColumnFormat::Amount},
                                {u"wje"_s, k.openTitle, 70, family::ColumnFormat::Amount}});
    return columns;
}

}  // namespace

SettledDocumentPicker::SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::DocumentEntryForm* entry,
                                             Mode mode)
    : SettledDocumentPicker(kind, partner, entry->lineSet(0), mode) {}

SettledDocumentPicker::SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::LineSetEditor& lines,
                                             Mode mode)
    : family::DocumentPicker(lines.host().hostWidget(), kFault, family::ListWindow::Bar::Tools), m_kind(kind),
      m_partner(partner), m_lines(lines), m_mode(mode) {
    const SidePickers& sides = pickersOf(kind);
    const family::DocumentKind& settled = sides.settled;
    setObjectName(sides.settledForm);
    setWindowTitle(kind.settledNoun());
    family::ListWindow& w = window();
    // Settling without money is the money list's audit: a command under its right.
    placeButtons({.open = true,
                  .pickAll = true,
                  .finishes = &settled,
                  .finishRight = kind.right("k5"),
                  .finishFault = u"处理数据时出现错误!"_s});
    placePickBoxes(sides.checkSection, true);
    if (m_mode == Mode::Replace) {
        // One pick replaces one line: no picking on, no picking all.
        pickOnce();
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
        // Every tab's grids take the layouts saved for the settled kind's list.
        g->designHeaders({.columns = columns,
                          .layoutKey = settled.list.listForm,
                          .amountSums = {u"ze"_s, u"cxyje"_s, u"yje"_s, u"wje"_s}});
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

family::ListGrids& SettledDocumentPicker::listed() const { return *m_pages[size_t(m_tabs->currentIndex())]; }

void SettledDocumentPicker::setTab(int index) { m_tabs->setCurrentIndex(index); }

void SettledDocumentPicker::list(PickerList which, const std::optional<Search>& search) {
    family::ListGrids* g = &listed();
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
    // The settled kind's criteria, with the settled flag as 付款状态 (收款状态).
    const family::DocumentFindForm::StateGroup state{m_kind.verb + u"状态"_s, u"sfcw"_s, u"已"_s + m_kind.verb,
                                                      u"未"_s + m_kind.verb};
    openSearch([&] { return new family::DocumentFindForm(pickersOf(m_kind).settled, this, state); },
               pickersOf(m_kind).settledFindForm, m_partner);
}

QString SettledDocumentPicker::refusal(int row, bool all) const {
    const dataset::DataSet* d = grid()->dataSet();
    const auto text = [&](const char* f) { return d->text(row, d->fieldIndex(QString::fromLatin1(f))); };
    const QString djbh = text("djbh");
    if (const QString state = family::pickedStateRefusal(text("sfsh"), text("sfzf")); !state.isEmpty())
        return all ? u"单据编号:"_s + djbh + (text("sfsh") != u"Y"_s ? u"还没有审核!"_s : u"已经作废!"_s) : state;
    if (!all && omitsFinished() && text("sfcw") == u"Y"_s)
        return u"选中的单据编号为"_s + djbh + u"已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s;
    if (m_mode == Mode::Append && m_lines.data()->locate({u"dh"_s}, {djbh}, true) >= 0)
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
    if (take(d->getText(u"djbh"_s))) closeAfterPick();
}

bool SettledDocumentPicker::take(const QString& djbh) {
    const auto doc = settledDocument(shell::businessDb(), m_kind, djbh);
    if (!doc) return false;
    const QVariantList line = makeWriteOffLine(m_kind, *doc, decimals()).values;
    return m_mode == Mode::Replace ? m_lines.writeRowOver(line)
                                   : m_lines.host().postPendingLine() && m_lines.appendRow(line);
}

void SettledDocumentPicker::closeAfterPick() {
    // 连续选择 is shown only when picks append lines.
    if (m_mode == Mode::Replace || !picksOn()) close();
}

void SettledDocumentPicker::SpeedButton2Click() {
    if (m_mode != Mode::Append) return;
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty()) return ui::information(this, u"没有选中数据!"_s);
    dataset::DataSet* lines = m_lines.data();
    const int before = lines->rowCount();
    // All or nothing: a refused document takes back the lines this run appended.
    const auto undo = [&] {
        while (lines->rowCount() > before) {
            lines->moveTo(lines->rowCount() - 1);
            lines->remove();
        }
    };
    for (int r = 0; r < d->rowCount(); ++r) {
        if (omitsFinished() && d->text(r, d->fieldIndex(u"sfcw"_s)) == u"Y"_s) continue;
        const QString message = refusal(r, true);
        if (!message.isEmpty()) {
            ui::information(this, message);
            return undo();
        }
        if (!take(d->text(r, d->fieldIndex(u"djbh"_s)))) return undo();
    }
    closeAfterPick();
}

DepositOrderPicker::DepositOrderPicker(const MoneyKind& kind, const QString& partner, QLineEdit* target, QWidget* parent)
    : family::DocumentNumberPicker(pickersOf(kind).orderKind(), partner, target, parent,
                                   {.form = pickersOf(kind).orderForm, .findForm = pickersOf(kind).orderFindForm}) {}

}  // namespace ld::money
