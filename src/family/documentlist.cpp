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
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "family/reports/gridreport.h"
#include "family/reports/report_query.h"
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
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

// The goods columns the lines statement reads: those documents show.
QString customSelect() {
    QStringList codes;
    for (const dataset::CustomColumn& c : documentCustomColumns()) codes << c.zdbh;
    return reports::customSelectTail(codes);
}

report::ReportContext contextOf(const DocumentKind& k) {
    return {.conn = &shell::businessDb(), .key = k.listForm, .caption = k.listCaption, .czybh = ::gSpUser.czybh,
            .czyxm = ::gSpUser.czyxm, .gsmc = ::gSpGsxx.gsmc, .lxdh = ::gSpGsxx.lxdh, .gscz = ::gSpGsxx.gscz,
            .companyContact = k.printsCompanyContact};
}

}  // namespace

DocumentListForm::DocumentListForm(const KindForms& forms, QWidget* parent)
    : DocumentListForm(forms.kind, forms.makeHooks(), parent) {
    m_forms = &forms;
}

DocumentListForm::DocumentListForm(const DocumentKind& kind, std::shared_ptr<DocumentHooks> hooks, QWidget* parent)
    : shell::MdiChild(parent), m_kind(kind), m_hooks(hooks ? std::move(hooks) : std::make_shared<DocumentHooks>()) {
    setObjectName(kind.listForm);
    setWindowTitle(kind.listCaption);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    layout->addWidget(bar);
    m_commands = new ui::Commands(this);
    const auto right = [&kind](const char* b) { return shell::rightCheck(kind.right(b)); };
    const auto button = [&](const char* name, const QString& text, const char* r, void (DocumentListForm::*handler)()) {
        m_commands->place(bar, m_commands->add(QString::fromLatin1(name), text, right(r), this, handler));
    };
    button("SpeedButton66", u"最近&U"_s, "k4", &DocumentListForm::SpeedButton66Click);
    button("SpeedButton1", u"全部&A"_s, "k4", &DocumentListForm::SpeedButton1Click);
    button("SpeedButton2", u"添加&N"_s, "k1", &DocumentListForm::SpeedButton2Click);
    button("SpeedButton3", u"修改&E"_s, "k2", &DocumentListForm::SpeedButton3Click);
    button("SpeedButton4", u"删除&D"_s, "k3", &DocumentListForm::SpeedButton4Click);
    button("SpeedButton5", u"查询&F"_s, "k4", &DocumentListForm::SpeedButton5Click);
    button("SpeedButton82", u"查看&V"_s, "k4", &DocumentListForm::SpeedButton82Click);
    button("SpeedButton60", u"审核&W"_s, "k5", &DocumentListForm::SpeedButton60Click);
    button("SpeedButton7", u"反审&X"_s, "k6", &DocumentListForm::SpeedButton7Click);
    button("SpeedButton8", u"作废&R"_s, "k7", &DocumentListForm::SpeedButton8Click);
    auto* m1 = new QMenu(this);
    m1->setObjectName(u"PopupMenu1"_s);
    m_commands->menuButton(bar, u"SpeedButton9"_s, u"打印&P"_s, m1);
    auto* m2 = new QMenu(this);
    m2->setObjectName(u"PopupMenu2"_s);
    m_commands->menuButton(bar, u"SpeedButton78"_s, u"导出&C"_s, m2);
    button("SpeedButton12", u"设置&H"_s, "l3", &DocumentListForm::SpeedButton12Click);
    auto* m3 = new QMenu(this);
    m3->setObjectName(u"PopupMenu3"_s);
    m_commands->menuButton(bar, u"SpeedButton_wgl"_s, u"网格列&T"_s, m3);
    QToolButton* help = forms::toolButton(bar, "SpeedButton_help", u"帮助&K"_s);
    QToolButton* exit = forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s);
    connect(help, &QToolButton::clicked, this, [this] {
        shell::showHelp(this, m_kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), m_kind.listCaption);
    });
    connect(exit, &QToolButton::clicked, this, &QWidget::close);

    const auto item = [&](QMenu* m, const char* name, const QString& text, const char* r,
                          void (DocumentListForm::*handler)()) {
        m_commands->place(m, m_commands->add(QString::fromLatin1(name), text, right(r), this, handler));
    };
    item(m1, "N60", kind.noun + u"打印"_s, "k8", &DocumentListForm::N60Click);
    m1->addSeparator();
    item(m1, "N61", kind.noun + u"设计"_s, "k9", &DocumentListForm::N61Click);
    item(m1, "N611", kind.noun + u"设计(恢复初始报表)"_s, "k9", &DocumentListForm::N611Click);
    item(m2, "N62", kind.noun + u"列表"_s, "l1", &DocumentListForm::N62Click);
    m2->addSeparator();
    // A kind of two line sets exports each set's grid under the set's caption.
    const bool twoSets = kind.lineSets().size() > 1 && kind.forms.lineCaptions.size() > 1;
    const QStringList sets = twoSets ? kind.forms.lineCaptions.mid(0, 2) : QStringList{u"商品"_s};
    const struct {
        const char* name;
        void (DocumentListForm::*handler)();
    } plain[] = {{"N63", &DocumentListForm::N63Click}, {"N631", &DocumentListForm::N631Click}},
      pictured[] = {{"N64", &DocumentListForm::N64Click}, {"N641", &DocumentListForm::N641Click}};
    for (const auto* group : {plain, pictured}) {
        for (qsizetype i = 0; i < sets.size(); ++i) {
            const bool pictures = group == pictured;
            item(m2, group[i].name, kind.noun + sets[i] + (pictures ? u"信息(有默认图)"_s : u"信息(无默认图)"_s),
                 pictures ? "l2" : "l1", group[i].handler);
            if (::gSpSz.sptp == 0) {
                const QString name = QString::fromLatin1(group[i].name);
                if (pictures) m_commands->setShown(name, false);
                else m_commands->action(name)->setText(kind.noun + sets[i] + u"信息"_s);
            }
        }
    }
    item(m3, "N7", u"上面网格"_s, "l4", &DocumentListForm::N7Click);
    m3->addSeparator();
    item(m3, "N9", twoSets ? u"中间网格"_s : u"下面网格"_s, "l4", &DocumentListForm::N9Click);
    if (twoSets) item(m3, "N1", u"下面网格"_s, "l4", &DocumentListForm::N1Click);
    m_commands->apply();

    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, body);
    split->setObjectName(u"Panel2"_s);
    m_headers = new grid::DataGrid(split);
    m_headers->setObjectName(u"DBGridEh1"_s);
    m_lines = new grid::DataGrid(split);
    m_lines->setObjectName(u"DBGridEh2"_s);
    // A kind of two line sets (an assembly's consumed and produced goods)
    // shows the second set's lines below the first's.
    if (m_kind.lineSets().size() > 1) {
        auto* more = new grid::DataGrid(split);
        more->setObjectName(u"DBGridEh3"_s);
        connect(more, &QAbstractItemView::clicked, this, [this, more] {
            const dataset::DataSet* d = more->dataSet();
            const int row = more->currentIndex().row();
            if (d && row >= 0 && row < d->rowCount()) m_goodsInfo->showGoods(d->text(row, d->fieldIndex(u"spbh"_s)));
        });
    }
    h->addWidget(split, 1);
    m_goodsInfo = Tsp_sp01_frm::embed(body);
    layout->addWidget(body, 1);
    connect(m_lines, &QAbstractItemView::clicked, this, &DocumentListForm::DBGridEh2CellClick);
    m_headers->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
    m_headers->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});

    // A list that cannot open closes after the failing step's message.
    if (!ui::guarded(this, kFault, [this] { setupGrids(); })) {
        abandonOpening();
        return;
    }
    QAction* look = m_commands->action(u"SpeedButton82"_s);
    connect(m_headers, &QAbstractItemView::doubleClicked, look, [look] { look->trigger(); });
}

DocumentListForm::~DocumentListForm() { delete m_find.data(); }

void DocumentListForm::setupGrids() {
    db::Connection& c = shell::businessDb();
    m_sql = headerListSql(m_kind, 100);
    m_values.clear();
    m_headers->setDeclaredFields(forms::declaredFields(m_kind.forms.headerColumns));
    m_lines->setDeclaredFields(forms::declaredFields(m_kind.forms.lineColumns));
    m_headers->setQuery(c, m_sql);
    forms::designColumns(m_headers, m_kind.forms.headerColumns);
    m_lines->setQuery(c, lineListSql(m_kind, customSelect()), {QString()});
    forms::designColumns(m_lines, m_kind.forms.lineColumns);
    grid::AddCustomColumns(nullptr, m_lines, u"N"_s, u"N"_s, u"N"_s, nullptr, documentCustomColumns(), ::gSpSz.tygs);
    if (!grid::ApplyGridLayout(c, m_kind.listForm, m_headers, false) ||
        !grid::ApplyGridLayout(c, m_kind.listForm + u"mx"_s, m_lines, false)) {
        ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
        return abandonOpening();
    }
    applyDiscountColumns();
    if (::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
    if (m_kind.salespersons) grid::HideSalesPerformanceColumns(m_headers, ::gSpSz.xsyj);
    grid::SetupGridSorting(m_headers, {}, u"ado"_s, true);
    grid::SetupGridFooters(m_headers, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(m_headers, u"合计"_s, forms::presentFields(m_headers, {u"ze"_s, u"sxdj"_s, u"cxyje"_s}), ::gSpSz.jegs,
                           false);
    grid::SetupGridSorting(m_lines, {}, u"ado"_s, true);
    grid::SetupGridFooters(m_lines, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(m_lines, u"合计"_s, u"sl"_s, ::gSpSz.slgs, false);
    grid::SetupGridFooters(m_lines, u"合计"_s, u"je"_s, ::gSpSz.jegs, false);
    if (grid::DataGrid* more = secondLines()) {
        more->setDeclaredFields(forms::declaredFields(m_kind.forms.lineColumns));
        more->setQuery(c, lineListSql(m_kind, customSelect(), 1), {QString()});
        forms::designColumns(more, m_kind.forms.lineColumns);
        grid::AddCustomColumns(nullptr, more, u"N"_s, u"N"_s, u"N"_s, nullptr, documentCustomColumns(), ::gSpSz.tygs);
        grid::ApplyGridLayout(c, m_kind.listForm + u"mx02"_s, more, false);
        grid::SetupGridFooters(more, u"记录数"_s, {}, {}, false);
        grid::SetupGridFooters(more, u"合计"_s, u"sl"_s, ::gSpSz.slgs, false);
        grid::SetupGridFooters(more, u"合计"_s, u"je"_s, ::gSpSz.jegs, false);
    }
    connect(m_headers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ui::guarded(this, kFault, [this] { LoadDetailLines(); }); });
    if (m_headers->rowCount() > 0) m_headers->selectRow(0);
    LoadDetailLines();
}

void DocumentListForm::applyDiscountColumns() {
    const EntrySettings s = loadEntrySettings(shell::businessDb(), m_kind.settingsPrefix);
    const bool shown = !(s.contains(u"zk"_s) && s.value(u"zk"_s).bt == u"N"_s);
    for (grid::DataGrid* g : {m_headers, m_lines}) {
        g->setFrozenColumns(0);
        if (g->columnOf(u"zk"_s) >= 0) g->setFieldShown(u"zk"_s, shown);
        if (g->visibleColumnCount() > 3) g->setFrozenColumns(2);
    }
}

QString DocumentListForm::currentNumber() const {
    const int row = m_headers->currentIndex().row();
    if (!m_headers->dataSet() || row < 0 || row >= m_headers->rowCount()) return {};
    return m_headers->dataSet()->text(row, m_headers->dataSet()->fieldIndex(u"djbh"_s));
}

bool DocumentListForm::locate(const QString& djbh) {
    dataset::DataSet* d = m_headers->dataSet();
    if (!d) return false;
    const int col = d->fieldIndex(u"djbh"_s);
    for (int r = 0; r < d->rowCount(); ++r) {
        if (d->text(r, col) == djbh) {
            m_headers->selectRow(r);
            m_headers->setCurrentIndex(m_headers->model()->index(r, m_headers->currentIndex().column() < 0
                                                                        ? 0
                                                                        : m_headers->currentIndex().column()));
            LoadDetailLines();
            return true;
        }
    }
    return false;
}

void DocumentListForm::reload(const QString& djbh) {
    m_headers->setQuery(shell::businessDb(), m_sql, m_values);
    m_loadedNumber.clear();
    m_linesLoaded = false;
    if (!djbh.isEmpty() && locate(djbh)) return;
    if (m_headers->rowCount() > 0) m_headers->selectRow(0);
    LoadDetailLines();
}

void DocumentListForm::showSearch(const QString& condition, const QVariantList& values) {
    m_sql = u"SELECT * FROM "_s + m_kind.headerTable + u" WHERE djbh LIKE '"_s + m_kind.prefix + u"%'"_s + condition +
            u" ORDER BY id DESC"_s;
    m_values = values;
    reload();
}

void DocumentListForm::LoadDetailLines() {
    const QString djbh = currentNumber();
    if (m_linesLoaded && m_loadedNumber == djbh) return;
    m_lines->setQuery(shell::businessDb(), lineListSql(m_kind, customSelect()), {djbh});
    if (grid::DataGrid* more = secondLines())
        more->setQuery(shell::businessDb(), lineListSql(m_kind, customSelect(), 1), {djbh});
    m_loadedNumber = djbh;
    m_linesLoaded = true;
    DBGridEh2CellClick();
}

// The frame follows the lines grid's current line, and empties with the lines.
void DocumentListForm::DBGridEh2CellClick() {
    const dataset::DataSet* d = m_lines->dataSet();
    const int row = d ? d->current() : -1;
    const bool on = d && row >= 0 && row < d->rowCount();
    m_goodsInfo->showGoods(on ? d->text(row, d->fieldIndex(u"spbh"_s)) : QString());
}

void DocumentListForm::SpeedButton66Click() {
    if (!m_commands->enter(u"SpeedButton66"_s)) return;
    ui::guarded(this, kFault, [this] {
        m_sql = headerListSql(m_kind, 100);
        m_values.clear();
        reload();
    });
}

void DocumentListForm::SpeedButton1Click() {
    if (!m_commands->enter(u"SpeedButton1"_s)) return;
    ui::guarded(this, kFault, [this] {
        m_sql = headerListSql(m_kind, 0);
        m_values.clear();
        reload();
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
    }
    return true;
}

DocumentEntryForm* DocumentListForm::createEntry(const QString& mode) {
    if (!entryAllowed(mode)) return nullptr;
    ::gEntryMode = mode;
    DocumentEntryForm* f = newEntryForm();
    f->Mode = mode;
    f->HeaderQuery = this;
    if (mode == u"look"_s) f->LinesQuery = m_lines;
    return f;
}

void DocumentListForm::openEntry(const QString& mode) {
    if (m_forms && m_forms->entryDialog) {
        std::unique_ptr<QDialog> d;
        ui::guarded(this, kFault, [&] {
            if (!entryAllowed(mode)) return;
            ::gEntryMode = mode;
            d.reset(m_forms->entryDialog(*this, mode));
        });
        if (d) d->exec();
        return;
    }
    DocumentEntryForm* f = nullptr;
    ui::guarded(this, kFault, [&] { f = createEntry(mode); });
    if (!f) return;
    f->exec();
    delete f;
}

void DocumentListForm::SpeedButton2Click() {
    if (m_commands->enter(u"SpeedButton2"_s)) openEntry(u"add"_s);
}
void DocumentListForm::SpeedButton3Click() {
    if (m_commands->enter(u"SpeedButton3"_s)) openEntry(u"update"_s);
}
void DocumentListForm::SpeedButton82Click() {
    if (m_commands->enter(u"SpeedButton82"_s)) openEntry(u"look"_s);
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
}  // namespace

bool auditWithQuestions(QWidget* parent, const DocumentKind& kind, const QString& djbh) {
    db::Connection& c = shell::businessDb();
    const auto refuse = [parent](const QString& text) {
        ui::information(parent, text);
        return false;
    };
    if (djbh.isEmpty()) return refuse(u"没有要审核的数据!"_s);
    const Row h = readHeader(c, kind, djbh);
    if (h.isEmpty()) return refuse(u"没有要审核的数据!"_s);
    if (h.value(u"sfsh"_s).toString() == u"Y"_s) return refuse(u"此单据已经审核过了,不能再审核了!"_s);
    // The document's own lines as stored, not the rows a list shows.
    bool negativeQuantity = false, negativeAmount = false;
    std::vector<Row> lines;
    try {
        lines = readLines(c, kind, djbh);
    } catch (const db::DbError&) {
        return refuse(u"查询明细信息时出现错误!"_s);
    }
    for (const Row& line : lines) {
        negativeQuantity = negativeQuantity || line.value(u"sl"_s).toDouble() < 0;
        negativeAmount = negativeAmount || line.value(u"je"_s).toDouble() < 0;
    }
    // Negative lines mean goods going the other way; a kind without stock has no such lines to ask about.
    const bool movesStock = !kind.movementLegs().empty();
    if (movesStock && negativeQuantity && !kind.signedLines &&
        !ui::question(parent, u"存在着一些商品的数量为负数,代表"_s + kind.negativeQuantityMeaning() +
                                  u"的意思,是否真的要审核?"_s))
        return false;
    if (movesStock && !kind.negativeAmountAtAudit.isEmpty() && negativeAmount &&
        !ui::question(parent, u"存在着一些商品的金额为负数,代表"_s + kind.negativeAmountAtAudit +
                                  u"的意思,是否真的要审核?"_s))
        return false;
    if (!negativeStockOk(parent, kind, djbh, database::StockOperation::Audit)) return false;
    if (!kind.confirmAudit.isEmpty() && !ui::question(parent, kind.confirmAudit)) return false;
    const Outcome o = auditDocument(c, kind, djbh, currentOperator(), ::gSpSz.jews);
    if (!o.ok()) ui::information(parent, o.message);
    return true;
}

bool DocumentHooks::audit(QWidget* parent, const DocumentKind& kind, const QString& djbh) {
    return auditWithQuestions(parent, kind, djbh);
}

void DocumentListForm::SpeedButton60Click() {
    if (m_commands->enter(u"SpeedButton60"_s)) auditNumber(currentNumber(), this);
}

bool DocumentListForm::auditNumber(const QString& djbh, QWidget* parent) {
    if (!m_commands->allowed(u"SpeedButton60"_s)) return false;
    bool ran = false;
    ui::guarded(parent, kFault, [&] {
        ran = m_hooks->audit(parent, m_kind, djbh);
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
    QString DocumentKind::*confirm;
    Outcome (*run)(db::Connection&, const DocumentKind&, const QString&, const Operator&, int);
    bool voiding;
};

namespace {
const UndoSteps kUnaudit{u"没有要反审的数据!"_s, u"此单据已经作废,不能进行反审操作!"_s,
                         u"此单据还没有审核,不能进行反审操作!"_s, &DocumentKind::confirmUnaudit, &unauditDocument, false};
const UndoSteps kVoid{u"没有要作废的数据!"_s, u"此单据已经作废过了,不能再作废了!"_s,
                      u"此单据还没有审核,不能作废,如不需要请直接删除!"_s, &DocumentKind::confirmVoid, &voidDocument, true};
}  // namespace

void DocumentListForm::undo(const UndoSteps& steps) {
    ui::guarded(this, kFault, [&] {
        QString sfsh, sfzf;
        if (!currentState(&sfsh, &sfzf, steps.empty)) return;
        if (sfzf == u"Y"_s) return ui::information(this, steps.isVoid);
        if (sfsh != u"Y"_s) return ui::information(this, steps.notAudited);
        const QString djbh = currentNumber();
        if (!negativeStockOk(djbh, steps.voiding ? database::StockOperation::Void : database::StockOperation::Unaudit)) return;
        const QString& confirm = m_kind.*steps.confirm;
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
    if (m_commands->enter(u"SpeedButton7"_s)) undo(kUnaudit);
}
void DocumentListForm::SpeedButton8Click() {
    if (m_commands->enter(u"SpeedButton8"_s)) undo(kVoid);
}

void DocumentListForm::SpeedButton4Click() {
    if (!m_commands->enter(u"SpeedButton4"_s)) return;
    ui::guarded(this, u"删除数据时出现错误!"_s, [this] {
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
    if (!m_commands->enter(u"SpeedButton5"_s)) return;
    if (!m_find) {
        m_find = createFindForm();
        if (auto* f = qobject_cast<DocumentFindForm*>(m_find.data())) f->Target = this;
    }
    m_find->exec();
}

QDialog* DocumentListForm::createSettingsForm() {
    QDialog* f = m_forms && m_forms->settings ? m_forms->settings() : new DocumentSettingsForm(m_kind);
    formSlot(m_kind.forms.settingsForm) = f;
    return f;
}

void DocumentListForm::SpeedButton12Click() {
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    std::unique_ptr<QDialog> f(createSettingsForm());
    if (auto* s = qobject_cast<DocumentSettingsForm*>(f.get())) s->List = this;
    f->exec();
}

// The built-in document template: the kind's header fields above the lines
// grids' shown columns, every line set under its caption. Print and design
// both start from it, so the first template the designer stores keeps the header.
report::ReportTemplate DocumentListForm::documentTemplate(const forms::DocumentLines& lines) const {
    QStringList header{u"djbh"_s, u"kdrq"_s, u"wldwmc"_s};
    for (const WarehouseRole& role : m_kind.warehouses()) header << role.nameColumn;
    if (m_kind.warehouses().empty()) header << u"ckmc"_s;
    report::DefaultTemplateSpec spec =
        forms::documentReportSpec(m_kind.documentNoun, m_kind.forms.headerColumns, header, m_kind.forms.lineColumns, m_lines);
    lines.describe(spec, m_kind.forms.lineColumns);
    report::measureColumns(spec, lines.rows());
    return report::buildDefaultTemplate(spec);
}

std::unique_ptr<forms::DocumentLines> DocumentListForm::printedLines() const {
    std::vector<grid::DataGrid*> grids{m_lines};
    if (grid::DataGrid* more = secondLines()) grids.push_back(more);
    return std::make_unique<forms::DocumentLines>(grids, m_kind.forms.lineCaptions);
}

// The current document's header values by field name.
report::Variables DocumentListForm::documentVariables(const QString& djbh) const {
    return forms::headerVariables(m_kind.forms.headerColumns, readHeader(shell::businessDb(), m_kind, djbh));
}

void DocumentListForm::N60Click() {
    if (!m_commands->enter(u"N60"_s)) return;
    ui::guarded(this, kFault, [this] { printCurrent(currentNumber(), this); });
}

bool DocumentListForm::mayPrint() const { return m_commands->allowed(u"N60"_s); }

bool DocumentListForm::listAlone(const QString& djbh) {
    showSearch(u" AND djbh = ?"_s, {djbh});
    return locate(djbh);
}

void DocumentListForm::printCurrent(const QString& djbh, QWidget* parent) {
    LoadDetailLines();
    const double total = dataset::roundTo(m_lines->footerValue(u"je"_s, 1), ::gSpSz.jews);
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
    if (!m_commands->enter(u"N61"_s)) return;
    ui::guarded(this, kFault, [this] {
        LoadDetailLines();
        m_designRows = printedLines();
        shell::designReport(this, m_kind.listForm, m_kind.listCaption, documentTemplate(*m_designRows),
                            &m_designRows->rows(), documentVariables(currentNumber()));
    });
}

void DocumentListForm::N611Click() {
    if (!m_commands->enter(u"N611"_s)) return;
    reports::restoreGridReport(this, {.key = m_kind.listForm, .caption = m_kind.listCaption});
}

void DocumentListForm::N62Click() {
    if (m_commands->enter(u"N62"_s)) reports::exportGrid(m_headers, m_kind.noun + u"列表"_s, false);
}

grid::DataGrid* DocumentListForm::secondLines() const { return findChild<grid::DataGrid*>(u"DBGridEh3"_s); }

// The lines exports show their failures, where a swallowed one would look like success.
void DocumentListForm::exportLines(grid::DataGrid* g, const char* item, bool pictures) {
    const QString name = QString::fromLatin1(item);
    if (!m_commands->enter(name)) return;
    if (g && ui::guarded(this, kFault, [this] { LoadDetailLines(); }))
        reports::exportGrid(g, m_commands->action(name)->text(), pictures);
}

void DocumentListForm::N63Click() { exportLines(m_lines, "N63", false); }
void DocumentListForm::N64Click() { exportLines(m_lines, "N64", true); }
void DocumentListForm::N631Click() { exportLines(secondLines(), "N631", false); }
void DocumentListForm::N641Click() { exportLines(secondLines(), "N641", true); }

void DocumentListForm::gridColumns(grid::DataGrid* g, const QString& key, bool header) {
    ui::guarded(this, kFault, [&] {
        Tsp_xslsz_frm dlg(this);
        dlg.Grid = g;
        dlg.LayoutKey = key;
        dlg.LayoutCaption = m_kind.listCaption;
        dlg.Conn = &shell::businessDb();
        dlg.exec();
        applyDiscountColumns();
        if (header && ::gSpSz.bbmc != 1) m_headers->setFieldShown(u"bbmc"_s, false);
    });
}

void DocumentListForm::N7Click() {
    if (m_commands->enter(u"N7"_s)) gridColumns(m_headers, m_kind.listForm, true);
}
void DocumentListForm::N9Click() {
    if (m_commands->enter(u"N9"_s)) gridColumns(m_lines, m_kind.listForm + u"mx"_s, false);
}
void DocumentListForm::N1Click() {
    if (!m_commands->enter(u"N1"_s)) return;
    if (grid::DataGrid* more = secondLines()) gridColumns(more, m_kind.listForm + u"mx02"_s, false);
}

void DocumentListForm::closeEvent(QCloseEvent* e) {
    delete m_find.data();
    shell::MdiChild::closeEvent(e);
}

}  // namespace ld::family
