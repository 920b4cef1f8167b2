#include "family/listwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "family/entry_ops.h"
#include "family/entry_settings.h"
#include "family/formsupport.h"
#include "family/headersections.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/gridreport.h"
#include "family/reports/report_query.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/mdichild.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

// ---- the grids ----

ListGrids::ListGrids(QWidget* parent, const QString& headerName, const QStringList& lineNames, QString fault)
    : QObject(parent), m_fault(std::move(fault)) {
    m_headers = new grid::DataGrid(parent);
    m_headers->setObjectName(headerName);
    for (const QString& name : lineNames) {
        auto* g = new grid::DataGrid(parent);
        g->setObjectName(name);
        m_lines.push_back({.grid = g});
        connect(g, &QAbstractItemView::clicked, this,
                [this, g](const QModelIndex& index) { showLineGoods(g, index.isValid() ? index.row() : -1); });
    }
}

void ListGrids::designLines(size_t set, Design d, LinesSql sql) {
    Lines& l = m_lines.at(set);
    l.design = std::move(d);
    l.sql = std::move(sql);
    l.grid->setDeclaredFields(forms::declaredFields(l.design.columns));
}

void ListGrids::setGoodsInfo(Tsp_sp01_frm* frame) { m_goodsInfo = frame; }

const ListGrids::Design* ListGrids::designOf(const grid::DataGrid* g) const {
    if (g == m_headers) return &m_headerDesign;
    for (const Lines& l : m_lines)
        if (l.grid == g) return &l.design;
    return nullptr;
}

// The first statement's design: the columns, the goods custom columns, the
// stored layout, the window's rules, then sorting and footers over the
// columns as the layout left them.
void ListGrids::design(grid::DataGrid* g, const Design& d) {
    forms::designColumns(g, d.columns);
    g->setTitleColours();  // blue titles on sky blue, as on every list of documents
    if (d.stateColours) {
        g->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
        if (!d.finishedColumn.isEmpty()) g->addRowColourRule({d.finishedColumn, u"Y"_s, Qt::darkGreen});
        g->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    }
    if (d.goodsCustom)
        grid::AddCustomColumns(nullptr, g, u"N"_s, u"N"_s, u"N"_s, nullptr, documentCustomColumns(), ::gSpSz.tygs);
    if (!d.layoutKey.isEmpty() && !grid::ApplyGridLayout(shell::businessDb(), d.layoutKey, g, false)) {
        m_layoutFailed = true;
        if (!m_layoutFailure.isEmpty()) ui::information(g->window(), m_layoutFailure);
        m_layoutFailure.clear();  // once per window
        Q_EMIT layoutNotLoaded();
    }
    if (m_rules) m_rules(g);
    grid::SetupGridSorting(g, {}, u"ado"_s, true);
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    if (!d.quantitySums.isEmpty())
        grid::SetupGridFooters(g, u"合计"_s, forms::presentFields(g, d.quantitySums), ::gSpSz.slgs, false);
    if (!d.amountSums.isEmpty())
        grid::SetupGridFooters(g, u"合计"_s, forms::presentFields(g, d.amountSums), ::gSpSz.jegs, false);
}

void ListGrids::show(const QString& sql, const QVariantList& values, const QString& keep) {
    m_sql = sql;
    m_values = values;
    reload(keep);
}

void ListGrids::reload(const QString& keep) {
    if (!m_headersDesigned) m_headers->setDeclaredFields(forms::declaredFields(m_headerDesign.columns));
    m_headers->setQuery(shell::businessDb(), m_sql, m_values);
    if (!m_headersDesigned) {
        // Later statements keep the columns as designed and as the operator left them.
        m_headersDesigned = true;
        design(m_headers, m_headerDesign);
    }
    followCurrent();
    m_linesLoaded = false;
    if ((keep.isEmpty() || !locate(keep)) && m_headers->rowCount() > 0) m_headers->selectRow(0);
    loadLines();
}

// The selection model changes with a statement of another shape: the lines follow the new one.
void ListGrids::followCurrent() {
    QItemSelectionModel* m = m_headers->selectionModel();
    if (!m || m == m_followed) return;
    m_followed = m;
    connect(m, &QItemSelectionModel::currentRowChanged, this,
            [this] { ui::guarded(m_headers->window(), m_fault, [this] { loadLines(); }); });
}

void ListGrids::loadLines(bool again) {
    const QString djbh = currentNumber();
    if (!again && m_linesLoaded && m_loadedNumber == djbh) return;
    QString tail;
    if (std::any_of(m_lines.begin(), m_lines.end(), [](const Lines& l) { return l.design.goodsCustom; })) {
        QStringList codes;
        for (const dataset::CustomColumn& c : documentCustomColumns()) codes << c.zdbh;
        tail = reports::customSelectTail(codes);
    }
    for (Lines& l : m_lines) {
        if (!l.sql) continue;
        l.grid->setQuery(shell::businessDb(), l.sql(tail), {djbh});
        if (!l.designed) {
            l.designed = true;
            design(l.grid, l.design);
        }
    }
    m_loadedNumber = djbh;
    m_linesLoaded = true;
    if (!m_lines.empty()) {
        const dataset::DataSet* d = m_lines.front().grid->dataSet();
        showLineGoods(m_lines.front().grid, d ? d->current() : -1);
    }
    Q_EMIT linesLoaded();
}

// The frame shows the goods of a line, and empties with the lines.
void ListGrids::showLineGoods(grid::DataGrid* g, int row) {
    if (!m_goodsInfo) return;
    const dataset::DataSet* d = g->dataSet();
    const bool on = d && row >= 0 && row < d->rowCount() && d->hasField(u"spbh"_s);
    m_goodsInfo->showGoods(on ? d->text(row, d->fieldIndex(u"spbh"_s)) : QString());
}

QString ListGrids::currentText(const QString& field) const {
    const dataset::DataSet* d = m_headers->dataSet();
    const int row = d ? d->current() : -1;
    if (row < 0 || row >= d->rowCount() || !d->hasField(field)) return {};
    return d->text(row, d->fieldIndex(field));
}

bool ListGrids::locate(const QString& djbh) {
    dataset::DataSet* d = m_headers->dataSet();
    const int row = d ? d->locate({u"djbh"_s}, {djbh}) : -1;
    if (row < 0) return false;
    m_headers->selectRow(row);
    loadLines();
    return true;
}

void ListGrids::columnsDialog(QWidget* parent, grid::DataGrid* g, const QString& caption) {
    const Design* d = designOf(g);
    Tsp_xslsz_frm dlg(parent);
    dlg.Grid = g;
    dlg.LayoutKey = d ? d->layoutKey : QString();
    dlg.LayoutCaption = caption;
    dlg.Conn = &shell::businessDb();
    ui::execFromOpener(&dlg);
    if (m_rules) m_rules(g);
}

void ListGrids::showCurrentGoods(grid::DataGrid* g) {
    const dataset::DataSet* d = g->dataSet();
    showLineGoods(g, d ? d->current() : -1);
}

void ListGrids::applyRules() {
    if (!m_rules) return;
    m_rules(m_headers);
    for (const Lines& l : m_lines) m_rules(l.grid);
}

void applyKindRules(grid::DataGrid* g, const DocumentKind& kind, bool discountShown) {
    g->setFrozenColumns(0);
    g->setFieldShown(u"zk"_s, discountShown);
    if (::gSpSz.bbmc != 1) g->setFieldShown(u"bbmc"_s, false);
    if (kind.header.salespersons) grid::HideSalesPerformanceColumns(g, ::gSpSz.xsyj);
    if (g->visibleColumnCount() > 3) g->setFrozenColumns(2);
}

bool kindShowsDiscount(const DocumentKind& kind) {
    const EntrySettings s = loadEntrySettings(shell::businessDb(), kind.list.settingsPrefix);
    return !(s.contains(u"zk"_s) && s.value(u"zk"_s).bt == u"N"_s);
}

std::function<void(grid::DataGrid*)> kindRules(const DocumentKind& kind) {
    return [&kind, shown = kindShowsDiscount(kind)](grid::DataGrid* g) { applyKindRules(g, kind, shown); };
}

ListGrids::Design kindLinesDesign(const DocumentKind& kind, std::vector<FormColumn> columns) {
    return {.columns = std::move(columns),
            .layoutKey = kind.list.listForm + u"mx"_s,
            .quantitySums = {u"sl"_s, kind.drawing.executedColumn, u"hssl"_s},
            .amountSums = {u"je"_s},
            .goodsCustom = true};
}

void designKindGrids(ListGrids& g, const DocumentKind& kind, KindGrids d) {
    g.designHeaders({.columns = std::move(d.headerColumns),
                     .layoutKey = kind.list.listForm,
                     .amountSums = {u"ze"_s, u"sxdj"_s, u"cxyje"_s},
                     .stateColours = true,
                     .finishedColumn = std::move(d.finishedColumn)});
    g.designLines(0, kindLinesDesign(kind, std::move(d.lineColumns)), std::move(d.lines));
}

void insertColumnsAfter(std::vector<FormColumn>& columns, const QString& field, std::vector<FormColumn> more) {
    auto it = std::find_if(columns.begin(), columns.end(), [&](const FormColumn& c) { return c.field == field; });
    columns.insert(it == columns.end() ? it : it + 1, more.begin(), more.end());
}

std::vector<FormColumn> drawingHeaderColumns(const DocumentKind& kind) {
    std::vector<FormColumn> columns = headerReportColumns(kind).list;
    insertColumnsAfter(columns, QStringLiteral("bbmc"), {{kind.drawing.finishedColumn, QStringLiteral("已完成"), 40}});
    return columns;
}

// ---- the window ----

bool ListWindow::open(const std::function<void()>& first) {
    const bool opened = ui::guarded(m_host, m_fault, first) && !(m_grids && m_grids->layoutFailed());
    if (!opened)
        if (auto* list = qobject_cast<shell::MdiChild*>(m_host)) list->abandonOpening();
    return opened;
}

ListWindow::ListWindow(QWidget* host, QString fault, Bar bar)
    : QObject(host), m_host(host), m_fault(std::move(fault)), m_kind(bar) {
    m_layout = new QVBoxLayout(host);
    m_commands = new ui::Commands(host, m_fault);
    if (bar == Bar::Tools) {
        m_bar = new QToolBar(host);
        m_bar->setObjectName(u"ToolBar1"_s);
        m_layout->addWidget(m_bar);
    } else {
        m_row = new QHBoxLayout;
        m_row->setObjectName(u"ToolBar1"_s);
        m_row->addStretch(1);  // the buttons go before it, at the left
        m_layout->addLayout(m_row);
    }
}

ListWindow::~ListWindow() { delete m_search.data(); }

void ListWindow::setButtonShown(const char* name, bool shown) {
    if (auto* b = m_host->findChild<QAbstractButton*>(QString::fromLatin1(name))) forms::setToolVisible(b, shown);
}

QAction* ListWindow::placeCommand(const char* name, const QString& text, const QString& right,
                                  std::function<void()> run, ui::Commands::Check check) {
    QAction* a = m_commands->add(QString::fromLatin1(name), text, shell::rightCheck(right), std::move(run), check);
    if (m_bar) {
        m_commands->place(m_bar, a);
    } else {
        auto* b = new QPushButton(text, m_host);
        b->setObjectName(QString::fromLatin1(name));
        addToBar(b);
        m_commands->bind(b, a);
    }
    m_commands->apply();
    return a;
}

QAbstractButton* ListWindow::button(const char* name, const QString& text, std::function<void()> handler) {
    QAbstractButton* b = nullptr;
    if (m_bar) {
        b = forms::toolButton(m_bar, name, text);
    } else {
        b = new QPushButton(text, m_host);
        b->setObjectName(QString::fromLatin1(name));
        addToBar(b);
    }
    connect(b, &QAbstractButton::clicked, m_host,
            [this, handler = std::move(handler)] { ui::guarded(m_host, m_fault, handler); });
    return b;
}

ListWindow::PickBoxes ListWindow::pickBoxes(const QString& section, bool omit) {
    PickBoxes boxes;
    boxes.again = new QCheckBox(u"连续选择"_s, m_host);
    boxes.again->setObjectName(u"CheckBox1"_s);
    boxes.again->setChecked(continuousPick(section));
    connect(boxes.again, &QCheckBox::toggled, this, [section](bool on) { setContinuousPick(section, on); });
    addToBar(boxes.again);
    if (omit) {
        boxes.omit = new QCheckBox(u"省略已完成"_s, m_host);
        boxes.omit->setObjectName(u"CheckBox2"_s);
        boxes.omit->setChecked(omitCompleted(section));
        connect(boxes.omit, &QCheckBox::toggled, this, [section](bool on) { setOmitCompleted(section, on); });
        addToBar(boxes.omit);
    }
    return boxes;
}

void ListWindow::addToBar(QWidget* w) {
    if (m_bar) m_bar->addWidget(w);
    else m_row->insertWidget(m_row->count() - 1, w);
}

QMenu* ListWindow::menu(const char* name, const QString& text, const char* menuName) {
    auto* m = new QMenu(m_host);
    if (menuName) m->setObjectName(QString::fromLatin1(menuName));
    m_commands->menuButton(m_bar, QString::fromLatin1(name), text, m);
    return m;
}

void ListWindow::placeItem(QMenu* menu, const char* name, const QString& text, const QString& right,
                           std::function<void()> run, ui::Commands::Check check) {
    m_commands->place(menu, m_commands->add(QString::fromLatin1(name), text, shell::rightCheck(right), std::move(run), check));
    m_commands->apply();
}

void ListWindow::addSeparator(QMenu* m) { m->addSeparator(); }

void ListWindow::restoreItem(QMenu* m, const QString& noun, const QString& right, const QString& key,
                             const QString& caption) {
    item(m, "N611", noun + u"设计(恢复初始报表)"_s, right,
         [this, key, caption] { reports::restoreGridReport(m_host, {.key = key, .caption = caption}); });
}

void ListWindow::helpAndExit(const QStringList& chapters, const QString& topic) {
    button("SpeedButton_help", u"帮助&K"_s, [this, chapters, topic] { shell::showHelp(m_host, chapters, topic); });
    exitButton();
}

void ListWindow::exitButton() {
    QAbstractButton* exit = m_bar ? static_cast<QAbstractButton*>(forms::toolButton(m_bar, "SpeedButton13", u"退出&Q"_s))
                                  : new QPushButton(u"退出&Q"_s, m_host);
    if (!m_bar) {
        exit->setObjectName(u"SpeedButton13"_s);
        addToBar(exit);
    }
    if (auto* dialog = qobject_cast<QDialog*>(m_host)) connect(exit, &QAbstractButton::clicked, dialog, &QDialog::reject);
    else connect(exit, &QAbstractButton::clicked, m_host, &QWidget::close);
}

Tsp_sp01_frm* ListWindow::goodsBeside(QWidget* body) {
    m_goodsInfo = Tsp_sp01_frm::embed(body);
    return m_goodsInfo;
}

ListGrids* ListWindow::addGrids(const QString& headerName, const QStringList& lineNames, bool goods,
                                const QString& splitter) {
    auto* body = new QWidget(m_host);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, body);
    if (!splitter.isEmpty()) split->setObjectName(splitter);
    h->addWidget(split, 1);
    m_grids = new ListGrids(split, headerName, lineNames, m_fault);
    if (goods) m_grids->setGoodsInfo(goodsBeside(body));
    m_layout->addWidget(body, 1);
    adopt(m_grids);
    return m_grids;
}

ListGrids* ListWindow::gridsOn(QWidget* page, const QString& headerName, const QStringList& lineNames) {
    auto* grids = new ListGrids(page, headerName, lineNames, m_fault);
    if (m_goodsInfo) grids->setGoodsInfo(m_goodsInfo);
    adopt(grids);
    return grids;
}

void ListWindow::adopt(ListGrids* grids) {
    escapeCloses(grids);
    m_allGrids.push_back(grids);
    if (!m_layoutFailure.isEmpty()) watchLayout(grids);
}

void ListWindow::watchLayout(ListGrids* grids) {
    if (!m_layoutFailed) grids->setLayoutFailure(m_layoutFailure);
    connect(grids, &ListGrids::layoutNotLoaded, this, [this] {
        if (std::exchange(m_layoutFailed, true)) return;
        // Told once: the other grids fail quietly from now on.
        for (ListGrids* g : m_allGrids) g->setLayoutFailure({});
        if (m_host->isVisible()) m_host->close();
    });
}

void ListWindow::closeOnLayoutFailure(QString message) {
    m_layoutFailure = std::move(message);
    for (ListGrids* g : m_allGrids) watchLayout(g);
}

// Esc in any grid of a list closes it, as 退出 does.
void ListWindow::escapeCloses(ListGrids* grids) {
    ui::escapeCloses(grids->headers());
    for (size_t set = 0; set < grids->lineSets(); ++set) ui::escapeCloses(grids->lines(set));
}

QMenu* ListWindow::exportMenu(const QString& noun, const QString& right) {
    m_noun = noun;
    QMenu* m = menu("SpeedButton78", u"导出&C"_s, "PopupMenu2");
    placeItem(m, "N62", noun + u"列表"_s, right, [this] { exportList(); }, ui::Commands::Check::InHandler);
    m->addSeparator();
    return m;
}

void ListWindow::exportList() {
    if (m_commands->enter(u"N62"_s)) reports::exportGrid(m_grids->headers(), m_noun + u"列表"_s, false);
}

void ListWindow::exportLinesItem(QMenu* menu, const char* name, const QString& text, const QString& right, size_t set,
                                 bool pictures) {
    const QString command = QString::fromLatin1(name);
    placeItem(menu, name, text, right, [this, command, set, pictures] { exportLines(command, set, pictures); },
              ui::Commands::Check::InHandler);
}

// The lines exports show their failures, where a swallowed one would look like success.
void ListWindow::exportLines(const QString& name, size_t set, bool pictures) {
    if (!m_commands->enter(name)) return;
    grid::DataGrid* g = m_grids->lines(set);
    if (g && ui::guarded(m_host, m_fault, [this] { m_grids->loadLines(); }))
        reports::exportGrid(g, m_commands->action(name)->text(), pictures);
}

QString linesGridName(size_t set) { return u"DBGridEh%1"_s.arg(set + 2); }

QString linesLayoutKey(const QString& listForm, size_t set) {
    return set == 0 ? listForm + u"mx"_s : listForm + u"mx"_s + QString::number(set + 1).rightJustified(2, u'0');
}

QString lineSetName(const QStringList& captions, size_t set, size_t sets) {
    if (sets < 2) return u"商品"_s;
    const QString caption = captions.value(qsizetype(set));
    return caption.isEmpty() ? u"商品%1"_s.arg(set + 1) : caption;
}

QString linesColumnsItem(size_t set) {
    if (set == 0) return u"N9"_s;
    return set == 1 ? u"N1"_s : u"N1%1"_s.arg(set);
}

QMenu* ListWindow::columnsMenu(const QString& right, const QString& caption, const QStringList& setCaptions) {
    m_caption = caption;
    QMenu* m = menu("SpeedButton_wgl", u"网格列&T"_s, "PopupMenu3");
    const auto columns = [this](const QString& command, grid::DataGrid* g) {
        return [this, command, g] { gridColumns(command, g); };
    };
    placeItem(m, "N7", u"上面网格"_s, right, columns(u"N7"_s, m_grids->headers()), ui::Commands::Check::InHandler);
    m->addSeparator();
    const size_t sets = m_grids->lineSets();
    for (size_t set = 0; set < sets; ++set) {
        QString title = set + 1 == sets ? u"下面网格"_s : u"中间网格"_s;
        if (sets > 2) title = lineSetName(setCaptions, set, sets) + u"网格"_s;
        const QString item = linesColumnsItem(set);
        placeItem(m, item.toLatin1().constData(), title, right, columns(item, m_grids->lines(set)),
                  ui::Commands::Check::InHandler);
    }
    return m;
}

void ListWindow::gridColumns(const QString& name, grid::DataGrid* g) {
    if (!m_commands->enter(name) || !g) return;
    ui::guarded(m_host, m_fault, [&] { m_grids->columnsDialog(m_host, g, m_caption); });
}

void ListWindow::search(const std::function<QDialog*()>& make) {
    if (!m_search) m_search = make();
    if (m_search) ui::execFromOpener(m_search);
}

void ListWindow::closeSearch() { delete m_search.data(); }

void ListWindow::doubleClickRuns(grid::DataGrid* g, const QString& name) {
    QAction* a = m_commands->action(name);
    connect(g, &QAbstractItemView::doubleClicked, a, [a] { a->trigger(); });
}

void ListWindow::doubleClickRuns(grid::DataGrid* g, std::function<void()> handler) {
    connect(g, &QAbstractItemView::doubleClicked, m_host,
            [this, handler = std::move(handler)] { ui::guarded(m_host, m_fault, handler); });
}

}  // namespace ld::family
