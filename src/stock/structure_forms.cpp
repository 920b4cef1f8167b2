#include "stock/structure_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/numbering.h"
#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "family/kindforms.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "family/reports/reportform.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/gridrows.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/reportpreview.h"
#include "kit/ui/commands.h"
#include "kit/ui/formfill.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "masterdata/sp_bhsz.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"
#include "goods/pickers/sp_sp01.h"
#include "stock/stock_forms_common.h"
#include "stock/structure_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kRights = u"06b8f4"_s;
// The list and its entry form share one help topic, 商品构造表.
const QStringList kHelpChapter{u"库存管理"_s, u"组装与拆卸"_s};

// A command of the structure list or picker: "06b8f4" + its letter + "z".
std::function<bool()> right(const char* letter) {
    return shell::rightCheck(kRights + QString::fromLatin1(letter) + u"z"_s);
}

}  // namespace

namespace ld::stock {

StructureBrowser::StructureBrowser(QWidget* window, ui::Commands* commands)
    : QObject(window), m_window(window), m_commands(commands) {
    const auto command = [&](const char* name, const QString& text, void (StructureBrowser::*handler)(), const char* r) {
        m_commands->add(QString::fromLatin1(name), text, right(r), this, handler);
    };
    command("SpeedButton1", u"全部&A"_s, &StructureBrowser::SpeedButton1Click, "k4");
    command("SpeedButton2", u"添加&N"_s, &StructureBrowser::SpeedButton2Click, "k1");
    command("SpeedButton3", u"修改&E"_s, &StructureBrowser::SpeedButton3Click, "k2");
    command("SpeedButton4", u"删除&D"_s, &StructureBrowser::SpeedButton4Click, "k3");
    command("SpeedButton5", u"查询&F"_s, &StructureBrowser::SpeedButton5Click, "k4");
    command("SpeedButton82", u"查看&V"_s, &StructureBrowser::SpeedButton82Click, "k4");
    m_search = new QWidget(window);
    m_searchRow = new QHBoxLayout(m_search);
    m_searchRow->setContentsMargins(0, 0, 0, 0);
    const StructureSearchBoxes boxes = addStructureSearch(m_search, m_searchRow, [this] { SpeedButton20Click(); });
    m_searchRow->addStretch(1);
    m_code = boxes.code;
    m_spbh = boxes.spbh;
    m_spmc = boxes.spmc;
    m_body = new QWidget(window);
    auto* h = new QHBoxLayout(m_body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, m_body);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &StructureBrowser::TreeView1DblClick);
    auto* grids = new QSplitter(Qt::Vertical, split);
    m_headers = new grid::DataGrid(grids);
    m_headers->setObjectName(u"DBGridEh1"_s);
    m_lines = new grid::DataGrid(grids);
    m_lines->setObjectName(u"DBGridEh2"_s);
    for (grid::DataGrid* g : {m_headers, m_lines}) ui::escapeCloses(g);
    split->setStretchFactor(1, 1);
    h->addWidget(split, 1);
    m_goodsInfo = Tsp_sp01_frm::embed(m_body);
    m_headers->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
    m_lines->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
    connect(m_headers, &QAbstractItemView::clicked, this, [this] { showGoodsOf(m_headers); });
    connect(m_lines, &QAbstractItemView::clicked, this, [this] { showGoodsOf(m_lines); });
    m_query = structureListQuery({}, {}, {}, 100);
}

StructureBrowser::~StructureBrowser() = default;

std::vector<ui::FillStep> StructureBrowser::openingSteps() {
    db::Connection& c = shell::businessDb();
    return {{kFault,
             [this, &c] {
                 m_headers->setQuery(c, m_query.sql, m_query.values);
                 family::forms::designColumns(m_headers, structureHeaderColumns());
                 m_lines->setQuery(c, structureComponentsSql(), {QString()});
                 family::forms::designColumns(m_lines, structureComponentColumns());
             }},
            // Both grids take the columns saved in the structure list, the picker's too.
            {family::forms::kColumnsNotLoaded,
             [this, &c] {
                 if (!grid::ApplyGridLayout(c, u"sp_spgz_frm"_s, m_headers, false) ||
                     !grid::ApplyGridLayout(c, u"sp_spgz_frmmx"_s, m_lines, false))
                     throw std::runtime_error("the structure grids' saved columns could not be read");
             }},
            {kFault, [this, &c] {
                 grid::SetupGridFooters(m_headers, u"记录数"_s, {}, {}, false);
                 grid::SetupGridFooters(m_lines, u"记录数"_s, {}, {}, false);
                 grid::SetupGridFooters(m_lines, u"合计"_s, u"sl"_s, ::gSpSz.slgs, false);
                 fillCategoryTree(c, m_tree);
                 // The first structure's components are part of the opening: a
                 // failure there fails it.
                 showHeaders();
                 m_lines->setQuery(c, structureComponentsSql(), {currentCode()});
                 showGoodsOf(m_headers);
                 connect(m_headers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         &StructureBrowser::loadComponents, Qt::UniqueConnection);
             }}};
}

QString StructureBrowser::currentCode() const {
    const dataset::DataSet* d = m_headers->dataSet();
    const int row = m_headers->currentIndex().row();
    return d && row >= 0 && row < d->rowCount() ? d->text(row, d->fieldIndex(u"gzbh"_s)) : QString();
}

void StructureBrowser::reload(const QString& gzbh) {
    showHeaders(gzbh);
    loadComponents();
}

void StructureBrowser::showHeaders(const QString& gzbh) {
    m_headers->setQuery(shell::businessDb(), m_query.sql, m_query.values);
    const dataset::DataSet* d = m_headers->dataSet();
    for (int r = 0; d && r < d->rowCount(); ++r)
        if (d->text(r, d->fieldIndex(u"gzbh"_s)) == gzbh) m_headers->selectRow(r);
    if (d && d->rowCount() > 0 && m_headers->currentIndex().row() < 0) m_headers->selectRow(0);
}

void StructureBrowser::showQuery(const StructureQuery& q) {
    m_query = q;
    reload();
}

// The components of the current structure, and its product in the goods frame.
void StructureBrowser::loadComponents() {
    ui::guarded(m_window, u"查询明细信息时出现错误!"_s,
                [this] { m_lines->setQuery(shell::businessDb(), structureComponentsSql(), {currentCode()}); });
    showGoodsOf(m_headers);
}

void StructureBrowser::showGoodsOf(grid::DataGrid* g) {
    if (::gSpSz.spxjl == 0) return;
    const dataset::DataSet* d = g->dataSet();
    const int row = g->currentIndex().row();
    m_goodsInfo->showGoods(d && row >= 0 && row < d->rowCount() ? d->text(row, d->fieldIndex(u"spbh"_s)) : QString());
}

// A category lists every structure whose product lies in it or below it; the root all of them.
void StructureBrowser::TreeView1DblClick() {
    ui::guarded(m_window, kFault, [this] { showQuery(structureCategoryQuery(categoryOf(m_tree))); });
}

void StructureBrowser::SpeedButton5Click() {
    if (!m_commands->enter(u"SpeedButton5"_s)) return;
    if (!m_find) {
        m_find = new family::reports::ReportSearchDialog(m_window, structureSearchKind(),
                                                         [this](const family::reports::ReportSearch& s) {
            const StructureSearch r = structureSearchQuery(s);
            if (!r.ok()) {
                ui::information(m_find, r.message);
                return false;
            }
            return ui::guarded(m_find, u"查询过程中出现错误!"_s, [&] { showQuery(r.query); });
        });
    }
    ui::execFromOpener(m_find);
}

void StructureBrowser::SpeedButton1Click() {
    if (!m_commands->enter(u"SpeedButton1"_s)) return;
    m_code->clear();
    m_spbh->clear();
    m_spmc->clear();
    SpeedButton20Click();
}

void StructureBrowser::SpeedButton20Click() {
    ui::guarded(m_window, u"查询过程中出现错误!"_s,
                [this] { showQuery(structureListQuery(m_code->text(), m_spbh->text(), m_spmc->text(), 0)); });
}

void StructureBrowser::openEntry(const QString& mode) {
    Tsp_spgzadd_frm f(mode, mode == u"add"_s ? QString() : currentCode(), m_window);
    f.HeaderQuery = m_headers;
    ui::execFromOpener(&f);
    if (f.saved()) ui::guarded(m_window, kFault, [&] { reload(f.code()); });
}

void StructureBrowser::SpeedButton2Click() {
    if (m_commands->enter(u"SpeedButton2"_s)) openEntry(u"add"_s);
}

void StructureBrowser::SpeedButton3Click() {
    if (!m_commands->enter(u"SpeedButton3"_s)) return;
    if (currentCode().isEmpty()) return ui::information(m_window, u"没有要修改的数据!"_s);
    openEntry(u"update"_s);
}

void StructureBrowser::SpeedButton82Click() {
    if (!m_commands->enter(u"SpeedButton82"_s)) return;
    if (currentCode().isEmpty()) return ui::information(m_window, u"没有要查看的数据!"_s);
    openEntry(u"look"_s);
}

void StructureBrowser::SpeedButton4Click() {
    if (!m_commands->enter(u"SpeedButton4"_s)) return;
    const QString gzbh = currentCode();
    if (gzbh.isEmpty()) return ui::information(m_window, u"没有要删除的数据!"_s);
    if (!ui::question(m_window, u"真的要删除这条数据吗?"_s)) return;
    if (ui::guarded(m_window, u"删除数据时出现错误!"_s, [&] { deleteStructure(shell::businessDb(), gzbh); }))
        ui::guarded(m_window, kFault, [this] { reload(); });
}

}  // namespace ld::stock

Tsp_spgz_frm::Tsp_spgz_frm(QWidget* parent) : shell::MdiChild(parent) {
    namespace forms = family::forms;
    setObjectName(u"sp_spgz_frm"_s);
    setWindowTitle(u"商品构造表"_s);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    layout->addWidget(bar);
    m_commands = new ui::Commands(this);
    m_browser = new stock::StructureBrowser(this, m_commands);
    const auto menu = [&](const char* button, const QString& text, const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        m_commands->menuButton(bar, QString::fromLatin1(button), text, m);
        return m;
    };
    const auto item = [&](QMenu* m, const char* name, const QString& text, void (Tsp_spgz_frm::*handler)(),
                          const char* r) {
        m_commands->place(m, m_commands->add(QString::fromLatin1(name), text, right(r), this, handler));
    };
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton82"})
        m_commands->place(bar, m_commands->action(QString::fromLatin1(name)));
    QMenu* print = menu("SpeedButton9", u"打印&P"_s, "PopupMenu1");
    item(print, "N60", u"商品构造表打印"_s, &Tsp_spgz_frm::N60Click, "k5");
    print->addSeparator();
    item(print, "N61", u"商品构造表设计"_s, &Tsp_spgz_frm::N61Click, "k6");
    item(print, "N611", u"商品构造表设计(恢复初始报表)"_s, &Tsp_spgz_frm::N611Click, "k6");
    // Without goods pictures each grid has one export, named without "(无默认图)".
    const bool pictures = ::gSpSz.sptp != 0;
    const QString plain = pictures ? u"(无默认图)"_s : QString();
    QMenu* exports = menu("SpeedButton78", u"导出&C"_s, "PopupMenu2");
    item(exports, "N62", u"商品构造表"_s + plain, &Tsp_spgz_frm::N62Click, "k7");
    item(exports, "N621", u"商品构造表(有默认图)"_s, &Tsp_spgz_frm::N621Click, "k8");
    exports->addSeparator();
    item(exports, "N63", u"商品构造明细表"_s + plain, &Tsp_spgz_frm::N63Click, "k7");
    item(exports, "N64", u"商品构造明细表(有默认图)"_s, &Tsp_spgz_frm::N64Click, "k8");
    m_commands->setShown(u"N621"_s, pictures);
    m_commands->setShown(u"N64"_s, pictures);
    m_commands->place(bar, m_commands->add(u"SpeedButton12"_s, u"设置&H"_s, right("k9"), this,
                                           &Tsp_spgz_frm::SpeedButton12Click));
    QMenu* columns = menu("SpeedButton_wgl", u"网格列&T"_s, "PopupMenu3");
    item(columns, "N7", u"上面网格"_s, &Tsp_spgz_frm::N7Click, "l1");
    item(columns, "N9", u"下面网格"_s, &Tsp_spgz_frm::N9Click, "l1");
    m_commands->apply();
    forms::helpButton(this, bar, nullptr, kHelpChapter);
    connect(forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s), &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(m_browser->searchPanel());
    layout->addWidget(m_browser->body(), 1);
    // A list that cannot open closes again after the failing step's message.
    if (!ui::runSteps(this, m_browser->openingSteps())) abandonOpening();
    QAction* look = m_commands->action(u"SpeedButton82"_s);
    connect(headerGrid(), &QAbstractItemView::doubleClicked, look, [look] { look->trigger(); });
}

Tsp_spgz_frm::~Tsp_spgz_frm() = default;

// The print runs over the current structure's components, under its header.
family::reports::GridReport Tsp_spgz_frm::gridReport() const { return {.key = objectName(), .caption = windowTitle()}; }

// A structure has no amounts: its print shows no amount in capitals.
report::ReportTemplate Tsp_spgz_frm::structureTemplate() const {
    report::DefaultTemplateSpec spec = family::forms::documentReportSpec(
        windowTitle(), stock::structureHeaderColumns(), {u"gzbh"_s, u"spbh"_s, u"spmc"_s, u"sl"_s, u"spdwmc"_s},
        stock::structureComponentColumns(), lineGrid());
    spec.amountInCapitals = false;
    return report::buildDefaultTemplate(spec);
}

report::Variables Tsp_spgz_frm::structureVariables() const {
    QVariantMap header;
    const dataset::DataSet* d = headerGrid()->dataSet();
    const int row = headerGrid()->currentIndex().row();
    if (d && row >= 0 && row < d->rowCount())
        for (const family::FormColumn& c : stock::structureHeaderColumns()) header.insert(c.field, d->value(row, c.field));
    return family::forms::headerVariables(stock::structureHeaderColumns(), header);
}

void Tsp_spgz_frm::N60Click() {
    if (!m_commands->enter(u"N60"_s)) return;
    m_browser->loadComponents();
    ui::guarded(this, kFault, [this] {
        const grid::GridRows rows(lineGrid(), grid::GridRows::Columns::All);
        m_preview = report::printReport(this, shell::reportContext(objectName(), windowTitle()), structureTemplate(),
                                        rows, structureVariables(), {{u"YMemo18"_s, ::gSpUser.czyxm}});
    });
}

void Tsp_spgz_frm::N61Click() {
    if (!m_commands->enter(u"N61"_s)) return;
    m_browser->loadComponents();
    ui::guarded(this, kFault, [this] {
        m_designRows = std::make_unique<grid::GridRows>(lineGrid(), grid::GridRows::Columns::All);
        shell::designReport(this, objectName(), windowTitle(), structureTemplate(), m_designRows.get(),
                            structureVariables());
    });
}

void Tsp_spgz_frm::N611Click() {
    if (m_commands->enter(u"N611"_s)) family::reports::restoreGridReport(this, gridReport());
}

void Tsp_spgz_frm::exportGrid(grid::DataGrid* g, const char* item, bool pictures) {
    if (!m_commands->enter(QString::fromLatin1(item))) return;
    if (g == lineGrid()) m_browser->loadComponents();
    family::reports::exportGrid(g, findChild<QAction*>(QString::fromLatin1(item))->text(), pictures);
}

void Tsp_spgz_frm::N62Click() { exportGrid(headerGrid(), "N62", false); }
void Tsp_spgz_frm::N621Click() { exportGrid(headerGrid(), "N621", true); }
void Tsp_spgz_frm::N63Click() { exportGrid(lineGrid(), "N63", false); }
void Tsp_spgz_frm::N64Click() { exportGrid(lineGrid(), "N64", true); }

void Tsp_spgz_frm::gridColumns(grid::DataGrid* g, const QString& key) {
    ui::guarded(this, kFault, [&] {
        Tsp_xslsz_frm dlg(this);
        dlg.Grid = g;
        dlg.LayoutKey = key;
        dlg.LayoutCaption = windowTitle();
        dlg.Conn = &shell::businessDb();
        ui::execFromOpener(&dlg);
    });
}

void Tsp_spgz_frm::N7Click() {
    if (m_commands->enter(u"N7"_s)) gridColumns(headerGrid(), objectName());
}
void Tsp_spgz_frm::N9Click() {
    if (m_commands->enter(u"N9"_s)) gridColumns(lineGrid(), objectName() + u"mx"_s);
}


void Tsp_spgz_frm::SpeedButton12Click() {
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    masterdata::NumberingForm f(masterdata::CodeKind::Structure, this);
    f.setObjectName(u"sp_spgzsz_frm"_s);
    if (f.prepare()) ui::execFromOpener(&f);
}

namespace ld::stock {

const std::vector<family::FormColumn>& structureComponentColumns() {
    using family::ColumnFormat;
    static const std::vector<family::FormColumn> columns{{u"spbh"_s, u"商品编号"_s, 80},
                                                         {u"spmc"_s, u"商品名称"_s, 150},
                                                         {u"spgg"_s, u"商品规格"_s, 80},
                                                         {u"spflmc"_s, u"分类名称"_s, 80},
                                                         {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                                         {u"spdwmc"_s, u"单位"_s, 60},
                                                         {u"bz"_s, u"备注"_s, 150},
                                                         {u"sptxm"_s, u"条码"_s, 120}};
    return columns;
}

std::vector<family::FormColumn> structureHeaderColumns() {
    std::vector<family::FormColumn> out{{u"gzbh"_s, u"构造编号"_s, 88}};
    for (const family::FormColumn& c : structureComponentColumns()) out.push_back(c);
    return out;
}

StructureSearchBoxes addStructureSearch(QWidget* parent, QHBoxLayout* row, const std::function<void()>& search) {
    const auto box = [&](const char* name, const QString& label) {
        row->addWidget(new QLabel(label, parent));
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        row->addWidget(e);
        QObject::connect(e, &QLineEdit::returnPressed, parent, search);
        return e;
    };
    StructureSearchBoxes boxes{box("Edit1", u"构造编号%"_s), box("Edit2", u"商品编号%"_s), box("Edit3", u"商品名称%"_s)};
    QObject::connect(family::forms::panelButton(parent, row, "SpeedButton20", u"查询&Y"_s), &QToolButton::clicked, parent,
                     search);
    return boxes;
}

void registerStructureActions() {
    shell::registerAction(u"kcgl_spgzb"_s,
                          [] { family::openSingle(u"sp_spgz_frm"_s, []() -> QWidget* { return new Tsp_spgz_frm(); }); });
}

}  // namespace ld::stock
