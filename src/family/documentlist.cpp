#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/documentforms.h"
#include "family/formsupport.h"
#include "family/listwindow.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "family/reports/gridreport.h"
#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "family/reports/reportkind.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/routines.h"
#include "kit/db/connection.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/gridrows.h"
#include "kit/grid/sp_spfkcstx.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/report/capitals.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/reportpreview.h"
#include "kit/report/rowsource.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

report::ReportContext contextOf(const DocumentKind& k) {
    return {.conn = &shell::businessDb(),
            .key = k.list.listForm,
            .caption = k.list.listCaption,
            .czybh = ::gSpUser.czybh,
            .czyxm = ::gSpUser.czyxm,
            .gsmc = ::gSpGsxx.gsmc,
            .lxdh = ::gSpGsxx.lxdh,
            .gscz = ::gSpGsxx.gscz,
            .companyContact = k.list.printsCompanyContact};
}

}  // namespace

DocumentListForm::DocumentListForm(const KindForms& forms, QWidget* parent)
    : DocumentListForm(forms.kind, forms.makeHooks(), parent) {
    m_forms = &forms;
}

namespace {

// The document lists' buttons before their menus.
const std::vector<ListCommand>& documentListCommands() {
    static const std::vector<ListCommand> c{
        {"SpeedButton66", "最近&U", "k4"}, {"SpeedButton1", "全部&A", "k4"},  {"SpeedButton2", "添加&N", "k1"},
        {"SpeedButton3", "修改&E", "k2"},  {"SpeedButton4", "删除&D", "k3"},  {"SpeedButton5", "查询&F", "k4"},
        {"SpeedButton82", "查看&V", "k4"}, {"SpeedButton60", "审核&W", "k5"}, {"SpeedButton7", "反审&X", "k6"},
        {"SpeedButton8", "作废&R", "k7"}};
    return c;
}

// What each button of a list does, by the command's name.
using ListHandler = void (DocumentListForm::*)();
ListHandler listHandler(const char* name) {
    static const QHash<QString, ListHandler> handlers{
        {u"SpeedButton66"_s, &DocumentListForm::SpeedButton66Click}, {u"SpeedButton1"_s, &DocumentListForm::SpeedButton1Click},
        {u"SpeedButton10"_s, &DocumentListForm::SpeedButton10Click}, {u"SpeedButton2"_s, &DocumentListForm::SpeedButton2Click},
        {u"SpeedButton3"_s, &DocumentListForm::SpeedButton3Click},   {u"SpeedButton33"_s, &DocumentListForm::SpeedButton33Click},
        {u"SpeedButton4"_s, &DocumentListForm::SpeedButton4Click},   {u"SpeedButton5"_s, &DocumentListForm::SpeedButton5Click},
        {u"SpeedButton82"_s, &DocumentListForm::SpeedButton82Click}, {u"SpeedButton60"_s, &DocumentListForm::SpeedButton60Click},
        {u"SpeedButton7"_s, &DocumentListForm::SpeedButton7Click},   {u"SpeedButton8"_s, &DocumentListForm::SpeedButton8Click}};
    return handlers.value(QString::fromLatin1(name));
}

// Lines naming other documents instead of goods (a money document's) have
// no goods frame, no goods custom columns and no pictures to export.
bool linesOfGoods(const LineSet& set) { return set.rules.fill != GoodsFill::Documents; }

}  // namespace

DocumentListForm::DocumentListForm(const DocumentKind& kind, std::shared_ptr<DocumentHooks> hooks, QWidget* parent)
    : shell::MdiChild(parent), m_kind(kind), m_hooks(hooks ? std::move(hooks) : std::make_shared<DocumentHooks>()) {
    setObjectName(kind.list.listForm);
    setWindowTitle(kind.list.listCaption);
    m_window = new ListWindow(this, kFault);
    ListWindow& w = *m_window;
    const ListForm& shape = kind.forms.list;
    // One lower grid per line set (an assembly's consumed goods above its
    // produced goods), each showing its set's columns and footers.
    const std::vector<LineSet> sets = kind.lineSets();
    const bool goods = linesOfGoods(sets.front());
    QStringList gridNames;
    for (size_t set = 0; set < sets.size(); ++set) gridNames << linesGridName(set);
    ListGrids* g = w.addGrids(u"DBGridEh1"_s, gridNames, goods, u"Panel2"_s);
    const auto right = [&kind](const char* b) { return kind.right(b); };
    for (const ListCommand& c : shape.commands.empty() ? documentListCommands() : shape.commands)
        w.command(c.name, QString::fromUtf8(c.text), right(c.right), this, listHandler(c.name));
    w.printMenu(kind.identity.noun, right(shape.printRight), right(shape.designRight), this,
                &DocumentListForm::N60Click, &DocumentListForm::N61Click, kind.list.listForm,
                kind.list.listCaption);
    QMenu* exports = w.exportMenu(kind.identity.noun, right(shape.exportRight));
    // A kind of several line sets exports each set's grid under the set's
    // caption; lines of goods with and without their pictures.
    for (const bool pictures : {false, true}) {
        for (size_t set = 0; set < sets.size(); ++set) {
            const QString name = (pictures ? u"N64"_s : u"N63"_s) + (set > 0 ? QString::number(set) : QString());
            if (!linesOfGoods(sets[set])) {
                if (!pictures)
                    w.exportLinesItem(exports, name.toLatin1().constData(),
                                      kind.identity.noun + u"明细信息"_s, right(shape.exportRight), set,
                                      false);
                continue;
            }
            const QString noun = kind.identity.noun + lineSetName(kind.forms.lineCaptions, set, sets.size());
            w.exportLinesItem(exports, name.toLatin1().constData(),
                              noun + (pictures ? u"信息(有默认图)"_s : u"信息(无默认图)"_s),
                              right(pictures ? shape.pictureExportRight : shape.exportRight), set, pictures);
            if (::gSpSz.sptp == 0) {
                if (pictures) w.commands()->setShown(name, false);
                else w.commands()->action(name)->setText(noun + u"信息"_s);
            }
        }
    }
    w.command("SpeedButton12", u"设置&H"_s, right(shape.settingsRight), this, &DocumentListForm::SpeedButton12Click);
    w.columnsMenu(right(shape.columnsRight), kind.list.listCaption, kind.forms.lineCaptions);
    w.helpAndExit(kind.list.helpChapter.split(u'\\', Qt::SkipEmptyParts), kind.list.listCaption);
    w.commands()->apply();

    g->setLayoutFailure(forms::kColumnsNotLoaded);
    g->setRules([this](grid::DataGrid* grid) { applyKindRules(grid, m_kind, m_discountShown); });
    for (const ListRowColour& c : shape.rowColours) headerGrid()->addRowColourRule({c.column, c.value, c.colour});
    g->designHeaders({.columns = headerReportColumns(kind).list,
                      .layoutKey = kind.list.listForm,
                      .amountSums = shape.headerSums.isEmpty() ? QStringList{u"ze"_s, u"sxdj"_s, u"cxyje"_s} : shape.headerSums,
                      .stateColours = shape.rowColours.empty()});
    for (size_t set = 0; set < g->lineSets(); ++set)
        g->designLines(set,
                       {.columns = sets[set].listColumns,
                        .layoutKey = linesLayoutKey(kind.list.listForm, set),
                        .quantitySums = sets[set].rules.quantitySums,
                        .amountSums = sets[set].rules.amountSums,
                        .goodsCustom = linesOfGoods(sets[set])},
                       [&kind, set](const QString& custom) { return lineListSql(kind, custom, int(set)); });
    if (w.open([&] {
            m_discountShown = kindShowsDiscount(m_kind);
            list(shape.opensUnfinished ? u" AND "_s + kind.drawing.finishedColumn + u" = 'N'"_s : QString(),
                 {}, 100);
        }))
        w.doubleClickRuns(headerGrid(), u"SpeedButton82"_s);
}

void DocumentListForm::list(const QString& condition, const QVariantList& values, int limit) {
    const ListForm& shape = m_kind.forms.list;
    QString where;
    QVariantList bound;
    if (!shape.scope) {
        where = u" WHERE djbh LIKE '"_s + m_kind.identity.prefix + u"%'"_s + condition;
    } else {
        // The scope's condition, or none, takes the condition's first " AND ".
        const QString rest = condition.startsWith(u" AND "_s) ? condition.mid(5) : condition;
        QStringList clauses;
        if (!shape.scope->isEmpty()) clauses << *shape.scope;
        if (!rest.isEmpty()) clauses << rest;
        if (!clauses.isEmpty()) where = u" WHERE "_s + clauses.join(u" AND "_s);
        bound = shape.scopeValues;
    }
    QString sql = u"SELECT * FROM "_s + m_kind.tables.headerTable + where + u" ORDER BY id DESC"_s;
    if (limit > 0) sql += u" LIMIT "_s + QString::number(limit);
    m_window->grids()->show(sql, bound + values, currentNumber());
}

DocumentListForm::~DocumentListForm() = default;

ui::Commands* DocumentListForm::commands() const { return m_window->commands(); }
grid::DataGrid* DocumentListForm::headerGrid() const { return m_window->grids()->headers(); }
grid::DataGrid* DocumentListForm::lineGrid() const { return m_window->grids()->lines(); }
Tsp_sp01_frm* DocumentListForm::goodsInfo() const { return m_window->goodsInfo(); }
grid::DataGrid* DocumentListForm::linesOf(size_t set) const { return m_window->grids()->lines(set); }
grid::DataGrid* DocumentListForm::secondLines() const { return linesOf(1); }

void DocumentListForm::applyDiscountColumns() {
    m_discountShown = kindShowsDiscount(m_kind);
    m_window->grids()->applyRules();
}

QString DocumentListForm::currentNumber() const { return m_window->grids()->currentNumber(); }

bool DocumentListForm::locate(const QString& djbh) { return m_window->grids()->locate(djbh); }

void DocumentListForm::reload(const QString& djbh) {
    m_window->grids()->reload(djbh);
    if (m_kind.forms.list.keepsReturnedInView && !djbh.isEmpty() && !locate(djbh)) listAlone(djbh);
}

void DocumentListForm::showSearch(const QString& condition, const QVariantList& values) { list(condition, values, 0); }

bool DocumentListForm::showSearch(const reports::ReportSearch& search) {
    if (!m_forms || !m_forms->listSearch) return false;
    const reports::Condition c = reports::criteriaCondition(m_forms->listSearch->criteria, search);
    if (!c.ok()) {
        ui::information(this, c.message);
        return false;
    }
    return ui::guarded(this, u"查询过程中出现错误!"_s,
                       [&] { list(c.sql.isEmpty() ? QString() : u" AND "_s + c.sql, c.values, 0); });
}

QString DocumentListForm::currentText(const QString& field) const { return m_window->grids()->currentText(field); }

void DocumentListForm::LoadDetailLines(bool again) { m_window->grids()->loadLines(again); }

// The frame follows the lines grid's current line, and empties with the lines.
void DocumentListForm::DBGridEh2CellClick() { m_window->grids()->showCurrentGoods(lineGrid()); }

void DocumentListForm::SpeedButton66Click() {
    if (!commands()->enter(u"SpeedButton66"_s)) return;
    ui::guarded(this, kFault, [this] { list({}, {}, 100); });
}

void DocumentListForm::SpeedButton1Click() {
    if (!commands()->enter(u"SpeedButton1"_s)) return;
    ui::guarded(this, kFault, [this] { list({}, {}, 0); });
}

void DocumentListForm::SpeedButton10Click() {
    if (!commands()->enter(u"SpeedButton10"_s)) return;
    ui::guarded(this, kFault,
                [this] { list(u" AND "_s + m_kind.drawing.finishedColumn + u" = 'N'"_s, {}, 0); });
}

void DocumentListForm::SpeedButton33Click() {
    if (!commands()->enter(u"SpeedButton33"_s)) return;
    const QString djbh = currentNumber();
    ui::guarded(this, kFault, [&] {
        if (const std::optional<bool> ran = m_hooks->listStep(*this, DocumentHooks::ListStep::Finish, djbh)) {
            if (*ran) m_window->grids()->reload(djbh);
            return;
        }
        finishFromPicker(this, m_kind, *m_window->grids(), kFault);
    });
}

DocumentEntryForm* DocumentListForm::newEntryForm() {
    DocumentEntryForm* f = m_forms && m_forms->entry ? m_forms->entry() : new DocumentEntryForm(m_kind, m_hooks);
    formSlot(m_kind.forms.entryForm) = f;
    return f;
}

bool DocumentListForm::entryAllowed(const QString& mode) {
    if (mode == u"add"_s) return true;
    const QString djbh = currentNumber();
    const auto step = mode == u"look"_s ? DocumentHooks::ListStep::Look : DocumentHooks::ListStep::Modify;
    if (const std::optional<bool> allowed = m_hooks->listStep(*this, step, djbh)) return *allowed;
    if (djbh.isEmpty()) {
        ui::information(this, mode == u"look"_s ? u"没有要查看的数据!"_s : u"没有要修改的数据!"_s);
        return false;
    }
    if (mode == u"update"_s) {
        const Row h = readHeader(shell::businessDb(), m_kind, djbh);
        if (h.isEmpty()) {
            ui::information(this, u"没有要修改的数据!"_s);
            return false;
        }
        if (h.value(u"sfsh"_s).toString() == u"Y"_s) {
            ui::information(this, u"审核过的单据不能修改!"_s);
            return false;
        }
        const QString& automatic = m_kind.forms.list.automaticModifyQuestion;
        if (!automatic.isEmpty() && h.value(u"djlx"_s).toString() == u"自动生成"_s && !ui::question(this, automatic))
            return false;
    }
    return true;
}

DocumentEntryForm* DocumentListForm::createEntry(const QString& mode) {
    if (!entryAllowed(mode)) return nullptr;
    ::gEntryMode = mode;
    DocumentEntryForm* f = newEntryForm();
    // A child of the list, so it goes with the list at the latest.
    if (!f->parent()) f->setParent(this, f->windowFlags());
    f->Mode = mode;
    f->HeaderQuery = this;
    if (mode == u"look"_s) f->LinesQuery = lineGrid();
    return f;
}

void DocumentListForm::openEntry(const QString& mode) {
    DocumentEntryForm* f = nullptr;
    ui::guarded(this, kFault, [&] { f = createEntry(mode); });
    if (!f) return;
    const QString opened = currentNumber();
    ui::execFromOpener(f);
    delete f;
    // Looking may have walked the list to another document; the one the
    // operator comes back to stays in view with its new figures.
    if (m_kind.forms.list.keepsReturnedInView) reload(currentNumber().isEmpty() ? opened : currentNumber());
}

void DocumentListForm::SpeedButton2Click() {
    if (commands()->enter(u"SpeedButton2"_s)) openEntry(u"add"_s);
}
void DocumentListForm::SpeedButton3Click() {
    if (commands()->enter(u"SpeedButton3"_s)) openEntry(u"update"_s);
}
void DocumentListForm::SpeedButton82Click() {
    if (commands()->enter(u"SpeedButton82"_s)) openEntry(u"look"_s);
}

bool negativeStockOk(QWidget* parent, const DocumentKind& kind, const QString& djbh, database::StockOperation op) {
    if (!warnsOfNegativeStock(kind, ::gSpSz.spfkcstx)) return true;
    return grid::CheckNegativeStock(
        parent, [&] { return previewNegativeStock(shell::businessDb(), kind, djbh, op); }, 1, ::gSpSz.slgs,
        &::gNegStockAnswer);
}

bool DocumentListForm::negativeStockOk(const QString& djbh, database::StockOperation op) {
    return family::negativeStockOk(this, m_kind, djbh, op);
}

void DocumentListForm::finishOperation(const Outcome& o, const QString& djbh) {
    if (!o.ok()) ui::information(this, o.message);
    reload(djbh);
}

namespace {
Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }

const QString kLinesNotRead = u"查询明细信息时出现错误!"_s;

// The stored lines of the document, or nothing after the message.
std::optional<std::vector<Row>> storedLines(QWidget* parent, const DocumentKind& kind, const QString& djbh) {
    try {
        return readLines(shell::businessDb(), kind, djbh);
    } catch (const db::DbError&) {
        ui::information(parent, kLinesNotRead);
        return std::nullopt;
    }
}

// The confirmation of an operation: the kind's own for a document without
// lines where it has one.
const QString& confirmation(const DocumentKind& kind, const std::optional<std::vector<Row>>& lines,
                            QString KindQuestions::*confirm, QString KindQuestions::Confirmations::*unlined) {
    if (kind.questions.withoutLines && lines && lines->empty()) return (*kind.questions.withoutLines).*unlined;
    return kind.questions.*confirm;
}

}  // namespace

bool auditWithQuestions(QWidget* parent, const DocumentKind& kind, const QString& djbh) {
    db::Connection& c = shell::businessDb();
    const auto refuse = [parent](const QString& text) {
        ui::information(parent, text);
        return false;
    };
    if (djbh.isEmpty()) return refuse(u"没有要审核的数据!"_s);
    // The document's own lines as stored, not the rows a list shows.
    std::optional<std::vector<Row>> lines;
    if (kind.questions.withoutLines && !(lines = storedLines(parent, kind, djbh))) return false;
    const Row h = readHeader(c, kind, djbh);
    if (h.isEmpty()) return refuse(u"没有要审核的数据!"_s);
    if (h.value(u"sfsh"_s).toString() == u"Y"_s) return refuse(u"此单据已经审核过了,不能再审核了!"_s);
    // Lines every audit of the kind refuses are refused before anything is asked.
    if (compiledLines(kind)->refusesBelowZeroAtAudit) {
        if (const QString refusal = lineAuditRefusal(c, kind, djbh); !refusal.isEmpty()) return refuse(refusal);
    }
    // Every audit reads the stored lines once the header passed: one that cannot be read stops it.
    if (!lines && !(lines = storedLines(parent, kind, djbh))) return false;
    bool negativeQuantity = false, negativeAmount = false;
    for (const Row& line : lines.value_or(std::vector<Row>{})) {
        negativeQuantity =
            negativeQuantity || line.value(kind.tables.lineRules.quantityColumn).toDouble() < 0;
        negativeAmount = negativeAmount || line.value(kind.tables.lineRules.amountColumn).toDouble() < 0;
    }
    // Negative lines mean goods going the other way; a kind without stock has no such lines to ask about.
    const bool movesStock = !kind.movementLegs().empty();
    if (movesStock && negativeQuantity && !kind.questions.signedLines &&
        !ui::question(parent, u"存在着一些商品的数量为负数,代表"_s + kind.negativeQuantityMeaning() +
                                  u"的意思,是否真的要审核?"_s))
        return false;
    if (movesStock && !kind.questions.negativeAmountAtAudit.isEmpty() && negativeAmount &&
        !ui::question(parent, u"存在着一些商品的金额为负数,代表"_s + kind.questions.negativeAmountAtAudit +
                                  u"的意思,是否真的要审核?"_s))
        return false;
    if (!negativeStockOk(parent, kind, djbh, database::StockOperation::Audit)) return false;
    const QString& confirm =
        confirmation(kind, lines, &KindQuestions::confirmAudit, &KindQuestions::Confirmations::audit);
    if (!confirm.isEmpty() && !ui::question(parent, confirm)) return false;
    // The kind's audit may answer with a question first (a stocktake's counts
    // the stock moved from); a Yes runs it again with what was asked accepted.
    std::any accepted;
    for (;;) {
        AuditOutcome o = auditOrAsk(c, kind, djbh, currentOperator(), {::gSpSz.slws, ::gSpSz.djws, ::gSpSz.jews},
                                    accepted);
        if (o.question) {
            if (!ui::question(parent, o.question->text)) return false;
            accepted = std::move(o.question->accepted);
            continue;
        }
        if (!o.ok()) ui::information(parent, o.message);
        return true;
    }
}

void DocumentListForm::SpeedButton60Click() {
    if (commands()->enter(u"SpeedButton60"_s)) auditNumber(currentNumber(), this);
}

bool DocumentListForm::auditNumber(const QString& djbh, QWidget* parent) {
    if (!commands()->allowed(u"SpeedButton60"_s)) return false;
    bool ran = false;
    ui::guarded(parent, kFault, [&] {
        ran = auditWithQuestions(parent, m_kind, djbh);
        if (ran) reload(djbh);
    });
    return ran;
}

bool DocumentListForm::currentState(QString* sfsh, QString* sfzf, const QString& emptyMessage) {
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) {
        ui::information(this, emptyMessage);
        return false;
    }
    const Row h = readHeader(shell::businessDb(), m_kind, djbh);
    *sfsh = h.value(u"sfsh"_s).toString();
    *sfzf = h.value(u"sfzf"_s).toString();
    return true;
}

// What tells un-audit from void in the list: the texts and the operation.
struct UndoSteps {
    QString empty, isVoid, notAudited;
    QString KindQuestions::*confirm;
    QString KindQuestions::Confirmations::*unlinedConfirm;
    Outcome (*run)(db::Connection&, const DocumentKind&, const QString&, const Operator&, int);
    bool voiding;
};

namespace {
const UndoSteps kUnaudit{u"没有要反审的数据!"_s, u"此单据已经作废,不能进行反审操作!"_s,
                         u"此单据还没有审核,不能进行反审操作!"_s, &KindQuestions::confirmUnaudit,
                         &KindQuestions::Confirmations::unaudit, &unauditDocument, false};
const UndoSteps kVoid{u"没有要作废的数据!"_s, u"此单据已经作废过了,不能再作废了!"_s,
                      u"此单据还没有审核,不能作废,如不需要请直接删除!"_s, &KindQuestions::confirmVoid,
                      &KindQuestions::Confirmations::voiding, &voidDocument, true};
}  // namespace

void DocumentListForm::undo(const UndoSteps& steps) {
    ui::guarded(this, kFault, [&] {
        const QString djbh = currentNumber();
        if (djbh.isEmpty()) return ui::information(this, steps.empty);
        std::optional<std::vector<Row>> lines;
        if (m_kind.questions.withoutLines && !(lines = storedLines(this, m_kind, djbh))) return;
        const Row h = readHeader(shell::businessDb(), m_kind, djbh);
        if (h.isEmpty()) return ui::information(this, steps.empty);
        if (h.value(u"sfzf"_s).toString() == u"Y"_s) return ui::information(this, steps.isVoid);
        if (h.value(u"sfsh"_s).toString() != u"Y"_s) return ui::information(this, steps.notAudited);
        if (!lines && !(lines = storedLines(this, m_kind, djbh))) return;
        if (!negativeStockOk(djbh, steps.voiding ? database::StockOperation::Void : database::StockOperation::Unaudit)) return;
        const QString& confirm = confirmation(m_kind, lines, steps.confirm, steps.unlinedConfirm);
        if (!confirm.isEmpty() && !ui::question(this, confirm)) return;
        // The automatic money document the operation removes is named and asked about first.
        StoredMoneyDocument stored;
        try {
            stored = storedMoneyDocument(shell::businessDb(), m_kind, djbh);
        } catch (const db::DbError&) {
            return ui::information(this, u"查询时出现错误!"_s);
        }
        const QString money = moneyDocumentQuestion(m_kind, stored, steps.voiding);
        if (!money.isEmpty() && !ui::question(this, money)) return;
        finishOperation(steps.run(shell::businessDb(), m_kind, djbh, currentOperator(), ::gSpSz.jews), djbh);
    });
}

void DocumentListForm::SpeedButton7Click() {
    if (commands()->enter(u"SpeedButton7"_s)) undo(kUnaudit);
}
void DocumentListForm::SpeedButton8Click() {
    if (commands()->enter(u"SpeedButton8"_s)) undo(kVoid);
}

void DocumentListForm::SpeedButton4Click() {
    if (!commands()->enter(u"SpeedButton4"_s)) return;
    ui::guarded(this, u"删除数据时出现错误!"_s, [this] {
        const QString current = currentNumber();
        if (const std::optional<bool> ran = m_hooks->listStep(*this, DocumentHooks::ListStep::Remove, current)) {
            if (*ran) reload(current);
            return;
        }
        QString sfsh, sfzf;
        if (!currentState(&sfsh, &sfzf, u"没有要删除的数据!"_s)) return;
        if (sfsh == u"Y"_s) return ui::information(this, u"审核过的单据不能删除!"_s);
        if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
        finishOperation(deleteDocument(shell::businessDb(), m_kind, currentNumber()), {});
    });
}

QDialog* DocumentListForm::createFindForm() {
    QDialog* f = m_forms && m_forms->find ? m_forms->find() : new DocumentFindForm(m_kind);
    formSlot(m_kind.forms.findForm) = f;
    return f;
}

void DocumentListForm::SpeedButton5Click() {
    if (!commands()->enter(u"SpeedButton5"_s)) return;
    m_window->search([this]() -> QDialog* {
        if (m_forms && m_forms->listSearch)
            return new reports::ReportSearchDialog(this, *m_forms->listSearch,
                                                   [this](const reports::ReportSearch& s) { return showSearch(s); });
        QDialog* f = createFindForm();
        if (auto* find = qobject_cast<DocumentFindForm*>(f)) find->Target = this;
        return f;
    });
}

QDialog* DocumentListForm::createSettingsForm() {
    QDialog* f = m_forms && m_forms->settings ? m_forms->settings() : new DocumentSettingsForm(m_kind);
    formSlot(m_kind.forms.settingsForm) = f;
    return f;
}

void DocumentListForm::SpeedButton12Click() {
    if (!commands()->enter(u"SpeedButton12"_s)) return;
    std::unique_ptr<QDialog> f(createSettingsForm());
    if (auto* s = qobject_cast<DocumentSettingsForm*>(f.get())) s->List = this;
    ui::execFromOpener(f.get());
}

// The built-in document template: the kind's header fields above the lines
// grids' shown columns, every line set under its caption. Print and design
// both start from it, so the first template the designer stores keeps the header.
report::ReportTemplate DocumentListForm::documentTemplate(const forms::DocumentLines& lines) const {
    const HeaderReportColumns header = headerReportColumns(m_kind);
    report::DefaultTemplateSpec spec =
        forms::documentReportSpec(m_kind.identity.documentNoun, header.list, header.printed,
                                  m_kind.lineSets().front().listColumns, lineGrid());
    lines.describe(spec);
    report::measureColumns(spec, lines.rows());
    return report::buildDefaultTemplate(spec);
}

std::unique_ptr<forms::DocumentLines> DocumentListForm::printedLines() const {
    std::vector<forms::PrintedLineSet> printed;
    const std::vector<LineSet> sets = m_kind.lineSets();
    for (size_t set = 0; set < sets.size(); ++set)
        printed.push_back({.grid = linesOf(set),
                           .caption = lineSetName(m_kind.forms.lineCaptions, set, sets.size()),
                           .columns = sets[set].listColumns,
                           .totals = sets[set].rules.quantitySums + sets[set].rules.amountSums});
    return std::make_unique<forms::DocumentLines>(std::move(printed));
}

// The current document's header values by field name.
report::Variables DocumentListForm::documentVariables(const QString& djbh) const {
    return forms::headerVariables(headerReportColumns(m_kind).list, readHeader(shell::businessDb(), m_kind, djbh));
}

void DocumentListForm::N60Click() {
    if (!commands()->enter(u"N60"_s)) return;
    ui::guarded(this, kFault, [this] { printCurrent(currentNumber(), this); });
}

bool DocumentListForm::mayPrint() const { return commands()->allowed(u"N60"_s); }

bool DocumentListForm::listAlone(const QString& djbh) {
    showSearch(u" AND djbh = ?"_s, {djbh});
    return locate(djbh);
}

// The document above its lines: the header's printed fields, the lines with
// their titles in their named objects and the amount in capitals alone.
report::ReportTemplate DocumentListForm::aboveLinesTemplate() const {
    const AboveLinesPrint& p = *m_kind.list.aboveLines;
    report::DefaultTemplateSpec spec =
        forms::documentReportSpec(m_kind.identity.noun, headerReportColumns(m_kind).list, p.headerFields,
                                  m_kind.lineSets().front().listColumns, lineGrid());
    spec.sumTitleObject = p.totalsTitleObject;
    for (report::ReportColumn& c : spec.columns) {
        const QString field = c.field.toLower();
        for (const auto& [titled, object] : p.titleObjects)
            if (titled == field) c.titleObject = object;
    }
    return report::buildDefaultTemplate(spec);
}

report::Variables DocumentListForm::listedHeader() const {
    QVariantMap header;
    const dataset::DataSet* d = headerGrid()->dataSet();
    if (d && d->current() >= 0)
        for (const QString& f : d->fieldNames()) header.insert(f, d->get(f));
    return forms::headerVariables(headerReportColumns(m_kind).list, header);
}

void DocumentListForm::printAboveLines(QWidget* parent) {
    const AboveLinesPrint& p = *m_kind.list.aboveLines;
    // A save from the entry form may have changed the lines of the very
    // document the list stands on: they are read again for the print.
    LoadDetailLines(true);
    const bool lines = lineGrid()->rowCount() > 0;
    const dataset::DataSet* header = headerGrid()->dataSet();
    const LineRules& rules = m_kind.tables.lineRules;
    double amount = 0;
    if (lines)
        amount = lineGrid()->footerValue(rules.amountColumn, 1);
    else if (header && header->current() >= 0)
        amount = header->getNumber(p.headerAmount);
    const QHash<QString, QString> memos{
        {u"YMemo88"_s, report::AmountInCapitals(dataset::roundTo(amount, ::gSpSz.jews))}};
    // Without lines the titles and totals of the lines would print a row of empty boxes.
    QStringList left;
    if (!lines) {
        for (const auto& [field, object] : p.titleObjects) left << object;
        left << p.totalsTitleObject;
        for (const QString& f : rules.quantitySums + rules.amountSums) left << u"Memo_s_"_s + f;
    }
    const grid::GridRows rows(lineGrid(), grid::GridRows::Columns::All);
    m_preview = report::printReport(parent, contextOf(m_kind), aboveLinesTemplate(), rows, listedHeader(), memos, left);
}

void DocumentListForm::printCurrent(const QString& djbh, QWidget* parent) {
    if (m_kind.list.aboveLines) return printAboveLines(parent);
    LoadDetailLines();
    const double total =
        dataset::roundTo(lineGrid()->footerValue(m_kind.tables.lineRules.amountColumn, 1), ::gSpSz.jews);
    const Row h = readHeader(shell::businessDb(), m_kind, djbh);
    QHash<QString, QString> memos{{u"YMemo88"_s, report::AmountInCapitals(total)}, {u"YMemo18"_s, ::gSpUser.czyxm}};
    // A kind of several line sets prints the quantity and amount totals of
    // each set as its grid's footer shows them.
    const std::unique_ptr<forms::DocumentLines> lines = printedLines();
    lines->addTotals(memos);
    if (!m_hooks->printMemos(*this, h, memos)) return;
    m_preview = report::printReport(parent, contextOf(m_kind), documentTemplate(*lines), lines->rows(),
                                    documentVariables(djbh), memos);
}

void DocumentListForm::N61Click() {
    if (!commands()->enter(u"N61"_s)) return;
    ui::guarded(this, kFault, [this] {
        LoadDetailLines();
        m_designRows = printedLines();
        const bool aboveLines = m_kind.list.aboveLines.has_value();
        shell::designReport(this, m_kind.list.listForm, m_kind.list.listCaption,
                            aboveLines ? aboveLinesTemplate() : documentTemplate(*m_designRows),
                            &m_designRows->rows(), aboveLines ? listedHeader() : documentVariables(currentNumber()));
    });
}

void DocumentListForm::N611Click() {
    if (!commands()->enter(u"N611"_s)) return;
    reports::restoreGridReport(this, {.key = m_kind.list.listForm, .caption = m_kind.list.listCaption});
}

void DocumentListForm::N62Click() { m_window->exportList(); }
void DocumentListForm::N63Click() { m_window->exportLines(u"N63"_s, 0, false); }
void DocumentListForm::N64Click() { m_window->exportLines(u"N64"_s, 0, true); }
void DocumentListForm::N631Click() { m_window->exportLines(u"N631"_s, 1, false); }
void DocumentListForm::N641Click() { m_window->exportLines(u"N641"_s, 1, true); }

void DocumentListForm::N7Click() { m_window->gridColumns(u"N7"_s, headerGrid()); }
void DocumentListForm::N9Click() { m_window->gridColumns(u"N9"_s, lineGrid()); }
void DocumentListForm::N1Click() { m_window->gridColumns(u"N1"_s, secondLines()); }

void DocumentListForm::closeEvent(QCloseEvent* e) {
    m_window->closeSearch();
    shell::MdiChild::closeEvent(e);
}

}  // namespace ld::family
