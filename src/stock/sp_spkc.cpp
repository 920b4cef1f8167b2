#include "stock/sp_spkc.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "family/reports/gridreport.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/ui/commands.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_public.h"
#include "stock/sp_spkcfind.h"
#include "stock/stock_forms_common.h"

using namespace Qt::StringLiterals;
using namespace ld::stock;

QPointer<Tsp_spkc_frm> sp_spkc_frm;

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

// Colours page 1 rows by the stock against the goods item's limits, from the
// texts the row shows; stopped goods red.
class StockColourDelegate : public QStyledItemDelegate {
public:
    explicit StockColourDelegate(ld::grid::DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const ld::dataset::DataSet* d = m_grid->dataSet();
        if (!d) return;
        const int row = index.row();
        auto shown = [&](const QString& f) {
            const int i = d->fieldIndex(f);
            return i >= 0 && m_grid->isFieldShown(f) ? d->displayText(row, i) : QString();
        };
        const int spty = d->fieldIndex(u"spty"_s);
        switch (stockRowColour(shown(u"sumkcsl"_s), shown(u"spkcxx"_s), shown(u"spkcsx"_s),
                               spty >= 0 ? d->text(row, spty) : QString())) {
        case StockColour::Green: option->palette.setColor(QPalette::Text, Qt::darkGreen); break;
        case StockColour::Blue: option->palette.setColor(QPalette::Text, Qt::blue); break;
        case StockColour::Red: option->palette.setColor(QPalette::Text, Qt::red); break;
        case StockColour::None: break;
        }
    }

private:
    ld::grid::DataGrid* m_grid;
};

QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    bar->addWidget(b);
    return b;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

Tsp_spkc_frm::Tsp_spkc_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_spkc_frm"_s);
    setWindowTitle(u"商品库存信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    m_pages[0].key = u"sp_spkc_frm"_s;
    m_pages[0].caption = u"商品库存信息"_s;
    m_pages[0].title = u"商品库存信息(全部仓库)"_s;
    m_pages[1].key = u"sp_spkc2_frm"_s;
    m_pages[1].caption = u"商品库存信息2"_s;
    m_pages[1].title = u"商品库存信息(区分仓库)"_s;
    m_commands = new ld::ui::Commands(this, kFault);
    buildPage(0);
    buildPage(1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(PageControl1);
    m_commands->apply();
    ld::ui::guarded(this, kFault, [this] {
        fillCategoryTree(ld::shell::businessDb(), m_pages[0].categories);
        fillCategoryTree(ld::shell::businessDb(), m_pages[1].categories);
        fillWarehouseTree(ld::shell::businessDb(), TreeView3);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_pages[i].opened) setupPage(i);
    });
    setupPage(0);
}

Tsp_spkc_frm::~Tsp_spkc_frm() {
    delete sp_spkc1_find_frm.data();
    delete sp_spkc2_find_frm.data();
}

void Tsp_spkc_frm::buildPage(int i) {
    Page& p = m_pages[i];
    const bool first = i == 0;
    auto* sheet = new QWidget(PageControl1);
    sheet->setObjectName(first ? u"TabSheet1"_s : u"TabSheet2"_s);
    auto* bar = new QToolBar(sheet);
    bar->setObjectName(first ? u"ToolBar1"_s : u"ToolBar2"_s);
    p.all = toolButton(bar, first ? u"SpeedButton1"_s : u"SpeedButton11"_s, u"全部&A"_s);
    p.find = toolButton(bar, first ? u"SpeedButton2"_s : u"SpeedButton12"_s, u"查询&F"_s);
    p.print = toolButton(bar, first ? u"SpeedButton3"_s : u"SpeedButton13"_s, u"打印&P"_s);
    p.exporter = toolButton(bar, first ? u"SpeedButton4"_s : u"SpeedButton14"_s, u"导出&C"_s);
    p.columns = toolButton(bar, first ? u"SpeedButton_wgl"_s : u"SpeedButton_wgl2"_s, u"网格列&T"_s);
    auto* help = toolButton(bar, first ? u"SpeedButton_help"_s : u"SpeedButton7"_s, u"帮助&K"_s);
    auto* quit = toolButton(bar, first ? u"SpeedButton6"_s : u"SpeedButton16"_s, u"退出&Q"_s);
    bar->addWidget(new QLabel(u"库存数量"_s, bar));
    p.quantity = new QComboBox(bar);
    p.quantity->setObjectName(first ? u"ComboBox1"_s : u"ComboBox2"_s);
    p.quantity->addItems(quantityFilterItems());
    bar->addWidget(p.quantity);

    p.printMenu = new QMenu(this);
    p.printMenu->setObjectName(first ? u"PopupMenu1"_s : u"PopupMenu11"_s);
    QAction* printItem = menuItem(p.printMenu, first ? "N201" : "N211", p.title + u"打印"_s);
    QAction* designItem = menuItem(p.printMenu, first ? "N202" : "N212", p.title + u"设计"_s);
    QAction* restoreItem = menuItem(p.printMenu, first ? "N2021" : "N2121", p.title + u"设计(恢复初始报表)"_s);
    p.print->setMenu(p.printMenu);
    p.print->setPopupMode(QToolButton::InstantPopup);
    p.exportMenu = new QMenu(this);
    p.exportMenu->setObjectName(first ? u"PopupMenu20"_s : u"PopupMenu120"_s);
    QAction* plain = menuItem(p.exportMenu, first ? "N301" : "N311", p.title + u"(无默认图)"_s);
    QAction* pictured = menuItem(p.exportMenu, first ? "N302" : "N312", p.title + u"(有默认图)"_s);

    p.grid = new ld::grid::DataGrid(sheet);
    p.grid->setObjectName(first ? u"DBGridEh1"_s : u"DBGridEh4"_s);
    ld::ui::escapeCloses(p.grid);
    if (first) p.grid->setItemDelegate(new StockColourDelegate(p.grid));
    else p.grid->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
    p.categories = new QTreeWidget(sheet);
    p.categories->setObjectName(first ? u"TreeView1"_s : u"TreeView2"_s);
    p.categories->setHeaderHidden(true);
    auto* split = new QSplitter(sheet);
    if (first) {
        split->addWidget(p.categories);
    } else {
        auto* trees = new QSplitter(Qt::Vertical, split);
        TreeView3 = new QTreeWidget(trees);
        TreeView3->setObjectName(u"TreeView3"_s);
        TreeView3->setHeaderHidden(true);
        trees->addWidget(TreeView3);
        trees->addWidget(p.categories);
        split->addWidget(trees);
        connect(TreeView3, &QTreeWidget::itemDoubleClicked, this, &Tsp_spkc_frm::TreeView2DblClick);
    }
    auto* body = new QWidget(split);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    p.grid->setParent(body);
    h->addWidget(p.grid, 1);
    p.info = Tsp_sp01_frm::embed(body);
    if (!first) {
        p.info->parentWidget()->setObjectName(u"Panel2"_s);
        p.info->setObjectName(u"sp_sp01_frm2"_s);
    }
    split->addWidget(body);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 1000});  // the trees take what their names need; the grid the rest
    connect(p.grid, &QAbstractItemView::clicked, this, [this, i](const QModelIndex& index) {
        const ld::dataset::DataSet* d = page(i)->dataSet();
        const int field = d ? d->fieldIndex(u"spbh"_s) : -1;
        if (field >= 0 && index.isValid() && index.row() < d->rowCount())
            m_pages[i].info->showGoods(d->text(index.row(), field));
    });
    auto* v = new QVBoxLayout(sheet);
    v->addWidget(bar);
    v->addWidget(split);
    PageControl1->addTab(sheet, p.title + u' ');

    // Each button and menu item is a command under the screen's rights.
    const auto right = [](int k) { return ld::shell::rightCheck(u"06c2f"_s + QString::number(k) + u'z'); };
    const auto bind = [this](QToolButton* b, std::function<bool()> allowed, std::function<void()> handler,
                             ld::ui::Commands::Check where) {
        m_commands->bind(b, m_commands->add(b->objectName(), b->text(), std::move(allowed), std::move(handler), where));
    };
    const auto item = [this](QMenu* m, QAction* a, std::function<bool()> allowed, std::function<void()> handler) {
        QAction* command = m_commands->add(a->objectName(), a->text(), std::move(allowed), std::move(handler));
        m->insertAction(a, command);
        m->removeAction(a);
        delete a;
    };
    bind(p.all, right(1), first ? std::function<void()>([this] { SpeedButton1Click(); }) : [this] { SpeedButton11Click(); },
         ld::ui::Commands::Check::InHandler);
    bind(p.find, right(1), first ? std::function<void()>([this] { SpeedButton2Click(); }) : [this] { SpeedButton12Click(); },
         ld::ui::Commands::Check::InHandler);
    connect(p.categories, &QTreeWidget::itemDoubleClicked, this,
            first ? &Tsp_spkc_frm::TreeView1DblClick : &Tsp_spkc_frm::TreeView2DblClick);
    connect(p.quantity, &QComboBox::currentTextChanged, this, [this, i] { applyQuantityFilter(i); });
    auto report = [this, i] {
        return ld::family::reports::GridReport{
            .key = m_pages[i].key,
            .caption = m_pages[i].caption,
            .format = [](const QString& f) {
                return f == u"sumkcsl"_s || f == u"spkcxx"_s || f == u"spkcsx"_s ? gSpSz.slgs : QString();
            },
            .sums = [](const QString& f) { return f == u"sumkcsl"_s; }};
    };
    item(p.printMenu, printItem, right(2), [this, i, report] { ld::family::reports::printGrid(this, page(i), report()); });
    item(p.printMenu, designItem, right(3), [this, i, report] { ld::family::reports::designGrid(this, page(i), report()); });
    item(p.printMenu, restoreItem, right(3), [this, report] { ld::family::reports::restoreGridReport(this, report()); });
    m_commands->bindMenu(p.print, p.printMenu);
    bind(p.exporter, ld::shell::anyRightCheck({u"06c2f4z"_s, u"06c2f5z"_s}), [this, i] {
        Page& pg = m_pages[i];
        if (gSpSz.sptp != 0)
            pg.exportMenu->popup(pg.exporter->mapToGlobal(QPoint(0, pg.exporter->height())));
        else
            exportPage(i, pg.title, false);
    }, ld::ui::Commands::Check::InAction);
    // Each item's file goes by the item's caption.
    const QString plainName = plain->text(), picturedName = pictured->text();
    item(p.exportMenu, plain, right(4), [this, i, plainName] { exportPage(i, plainName, false); });
    item(p.exportMenu, pictured, right(5), [this, i, picturedName] { exportPage(i, picturedName, true); });
    bind(p.columns, right(6), [this, i] {
        Tsp_xslsz_frm dlg(this);
        dlg.Grid = page(i);
        dlg.LayoutKey = m_pages[i].key;
        dlg.LayoutCaption = m_pages[i].caption;
        dlg.Conn = &ld::shell::businessDb();
        ld::ui::execFromOpener(&dlg);
    }, ld::ui::Commands::Check::InAction);
    connect(help, &QToolButton::clicked, this, [this] { ld::shell::showHelp(this, {u"库存管理"_s}, windowTitle()); });
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
}

void Tsp_spkc_frm::SpeedButton1Click() {
    if (m_commands->enter(u"SpeedButton1"_s)) listPage(0, {});
}

void Tsp_spkc_frm::SpeedButton11Click() {
    if (m_commands->enter(u"SpeedButton11"_s)) listPage(1, {});
}

void Tsp_spkc_frm::setupPage(int index) {
    m_pages[index].opened = true;
    StockFilter first;
    first.limit = 100;
    listPage(index, first);
}

bool Tsp_spkc_frm::listPage(int index, const StockFilter& filter, const QString& faultMessage) {
    const ld::family::reports::Statement s =
        stockStatement(index == 0 ? StockList::GoodsTotals : StockList::PerWarehouse, filter, customCodes(),
                       ld::shell::businessDb().backend());
    if (!s.ok()) {
        ld::ui::information(this, s.message);
        return false;
    }
    ld::grid::DataGrid* g = page(index);
    m_pages[index].info->showGoods(QString());
    bool layoutRead = true;
    const bool listed = ld::ui::guarded(this, faultMessage.isEmpty() ? kFault : faultMessage, [&] {
        g->setDeclaredFields(stockDeclaredFields());
        g->setQuery(ld::shell::businessDb(), s.sql, s.values);
        applyStockFormats(g);
        setStockTitles(g);
        designStockColumns(g, stockListColumns(index == 0 ? -1 : 1));
        ld::grid::SetupGridFooters(g, u"记录数"_s, QString(), QString(), false);
        ld::grid::SetupGridFooters(g, u"合计"_s, u"sumkcsl"_s, gSpSz.slgs, false);
        layoutRead = ld::grid::ApplyGridLayout(ld::shell::businessDb(), m_pages[index].key, g, false);
        ld::grid::SetupGridSorting(g, QString(), u"ado"_s, true);
        // New rows come unfiltered: the quantity choice stays in its box and
        // filters again only when it is chosen again.
        for (int r = 0; r < g->dataSet()->rowCount(); ++r) g->setRowHidden(r, false);
    });
    if (listed && !layoutRead) {
        // A layout that cannot be read means the connection is gone: say so and close.
        ld::ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
        abandonOpening();
        return false;
    }
    return listed;
}

void Tsp_spkc_frm::SpeedButton2Click() {
    if (!m_commands->enter(u"SpeedButton2"_s)) return;
    if (!sp_spkc1_find_frm) {
        sp_spkc1_find_frm = new Tsp_spkc1_find_frm(this);
        sp_spkc1_find_frm->setRunner([this](const StockFilter& f) { return listPage(0, f, u"查询过程中出现错误!"_s); });
    }
    ld::ui::execFromOpener(sp_spkc1_find_frm);
}

void Tsp_spkc_frm::SpeedButton12Click() {
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    if (!sp_spkc2_find_frm) {
        sp_spkc2_find_frm = new Tsp_spkc2_find_frm(this);
        sp_spkc2_find_frm->setRunner([this](const StockFilter& f) { return listPage(1, f, u"查询过程中出现错误!"_s); });
    }
    ld::ui::execFromOpener(sp_spkc2_find_frm);
}

void Tsp_spkc_frm::TreeView1DblClick() {
    StockFilter f;
    f.categoryCode = categoryOf(m_pages[0].categories);
    listPage(0, f);
}

// Both trees' current nodes count, whichever was double-clicked; the roots lift their conditions.
void Tsp_spkc_frm::TreeView2DblClick() {
    StockFilter f;
    f.categoryCode = categoryOf(m_pages[1].categories);
    f.warehouseName = warehouseOf(TreeView3);
    listPage(1, f);
}

// The quantity choice filters only the rows already fetched.
void Tsp_spkc_frm::applyQuantityFilter(int index) {
    ld::grid::DataGrid* g = page(index);
    const QString item = m_pages[index].quantity->currentText();
    if (!g->dataSet()) return;
    const int field = g->dataSet()->fieldIndex(u"sumkcsl"_s);
    for (int r = 0; r < g->dataSet()->rowCount(); ++r)
        g->setRowHidden(r, field >= 0 && !passesQuantityFilter(item, g->dataSet()->value(r, field).toDouble()));
}

void Tsp_spkc_frm::exportPage(int index, const QString& baseName, bool withPictures) {
    ld::family::reports::exportGrid(page(index), baseName, withPictures);
}

namespace ld::stock {

void registerActions() {
    shell::registerAction(u"kcgl_spkc"_s, [] {
        if (!sp_spkc_frm) sp_spkc_frm = new Tsp_spkc_frm;
        shell::showChild(sp_spkc_frm);
    });
}

}  // namespace ld::stock
