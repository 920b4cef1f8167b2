#include "goods/sp_sp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/actions.h"
#include "goods/sp_spadd.h"
#include "goods/goodsgrids.h"
#include "goods/webaddresses.h"

#include <QShortcut>
#include "goods/sp_spdr.h"
#include "goods/sp_spsz.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridrows.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/picture/picturestore.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/rowsource.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_sp_frm> sp_sp_frm;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

struct ToolButton {
    const char* name;
    const char* caption;
    const char* right;  // empty: not a guarded command (a menu's button, help, exit)
    void (Tsp_sp_frm::*handler)();
};
const ToolButton kButtons[] = {
    {"SpeedButton66", "最近&U", "03a3f1k4z", &Tsp_sp_frm::SpeedButton66Click},
    {"SpeedButton1", "全部&A", "03a3f1k4z", &Tsp_sp_frm::SpeedButton1Click},
    {"SpeedButton25", "导入&R", "03a3f1k1z", &Tsp_sp_frm::SpeedButton25Click},
    {"SpeedButton2", "添加&N", "03a3f1k1z", &Tsp_sp_frm::SpeedButton2Click},
    {"SpeedButton3", "修改&E", "03a3f1k2z", &Tsp_sp_frm::SpeedButton3Click},
    {"SpeedButton4", "删除&D", "03a3f1k3z", &Tsp_sp_frm::SpeedButton4Click},
    {"SpeedButton5", "查询&F", "03a3f1k4z", &Tsp_sp_frm::SpeedButton5Click},
    {"SpeedButton82", "查看&V", "03a3f1k4z", &Tsp_sp_frm::SpeedButton82Click},
    {"SpeedButton6", "打印&P", "", nullptr},
    {"SpeedButton78", "导出&C", "", nullptr},
    {"SpeedButton12", "设置&H", "03a3f1k9z", &Tsp_sp_frm::SpeedButton12Click},
    {"SpeedButton_wgl", "网格列&T", "", nullptr},
    {"SpeedButton_help", "帮助&K", "", nullptr},
    {"SpeedButton7", "退出&Q", "", nullptr},
};

// The layout keys of the goods grid and the side-tab grids, with the items of
// the grid-column menu.
struct GridMenuItem {
    const char* item;
    const char* caption;
    const char* grid;
    const char* key;
};
const GridMenuItem kGridItems[] = {
    {"N7", "商品信息", "DBGridEh1", "sp_sp_frm"},          {"N9", "库存信息", "DBGridEh9", "sp_sp_frmkcxx"},
    {"N1", "客户--商品关联", "DBGridEh5", "sp_sp_frmkhspgl"}, {"N3", "供应商--商品关联", "DBGridEh3", "sp_sp_frmgysspgl"},
    {"N4", "多条码", "DBGridEh20", "sp_sp_frmdtxm"},         {"N5", "多单位", "DBGridEh23", "sp_sp_frmddw"},
};

const QString kReportKey = u"sp_sp_frm"_s;

}  // namespace

Tsp_sp_frm::Tsp_sp_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_sp_frm"_s);
    setWindowTitle(u"商品信息"_s);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_commands = new ui::Commands(this);
    for (const ToolButton& b : kButtons) {
        auto* t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setText(QString::fromUtf8(b.caption));
        bar->addWidget(t);
        if (b.handler)
            m_commands->bind(t, m_commands->add(t->objectName(), t->text(), shell::rightCheck(QString::fromLatin1(b.right)),
                                                this, b.handler));
    }
    for (const auto& [name, label] : {std::pair{"Edit1", "商品编号%"}, {"Edit2", "商品名称%"}, {"Edit3", "条码%"}}) {
        bar->addWidget(new QLabel(QString::fromUtf8(label), this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(110);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_sp_frm::SpeedButton20Click);
        bar->addWidget(e);
    }
    auto* search = new QToolButton(this);
    search->setObjectName(u"SpeedButton20"_s);
    search->setText(u"查询&Y"_s);
    bar->addWidget(search);
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    auto* right = new QSplitter(Qt::Vertical, split);
    m_grid = new grid::DataGrid(right);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setReadOnly(true);
    auto* lower = new QWidget(right);
    auto* lowerLayout = new QHBoxLayout(lower);
    m_tabs = new QTabWidget(lower);
    m_tabs->setObjectName(u"Ribsetpage"_s);
    for (const goods::SideTab& t : goods::goodsSideTabs()) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(t.page);
        auto* g = goods::makeSideGrid(page, t);
        (new QVBoxLayout(page))->addWidget(g);
        m_tabs->addTab(page, t.caption);
        m_tabGrids.push_back(g);
        m_tabCodes.emplace_back();
    }
    buildPictureTab();
    m_picture = new picture::PictureSlot(lower);
    m_picture->setObjectName(u"Panel11"_s);
    m_picture->setFixedSize(234, 232);
    m_picture->setVisible(gSpSz.sptp != 0);
    lowerLayout->addWidget(m_tabs, 1);
    lowerLayout->addWidget(m_picture);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    connect(search, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton20Click);
    connect(findChild<QToolButton*>(u"SpeedButton7"_s), &QToolButton::clicked, this, &QWidget::close);
    connect(findChild<QToolButton*>(u"SpeedButton_help"_s), &QToolButton::clicked, this,
            [this] { shell::showHelp(this, {u"基础信息"_s, u"商品"_s}, windowTitle()); });
    // Escape closes the list from the search boxes, the tree and the grids.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &Tsp_sp_frm::TreeView1DblClick);
    QAction* look = m_commands->action(u"SpeedButton82"_s);
    connect(m_grid, &QAbstractItemView::doubleClicked, look, [look] { look->trigger(); });
    connect(m_grid, &QAbstractItemView::clicked, this, &Tsp_sp_frm::RefreshPictureTabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        RefreshListTabs();
        RefreshPictureTabs();
    });
    connect(m_pictureTabs, &QTabWidget::currentChanged, this, &Tsp_sp_frm::RefreshPictureTabs);

    // The print, export and grid-column menus; each item is a command of its own.
    const auto item = [this](QMenu* m, const char* name, const QString& text, const char* right, auto handler) {
        m_commands->place(m, m_commands->add(QString::fromLatin1(name), text, shell::rightCheck(QString::fromLatin1(right)),
                                             std::function<void()>(handler)));
    };
    auto* print = new QMenu(this);
    print->setObjectName(u"PopupMenu1"_s);
    m_commands->place(print, m_commands->add(u"N60"_s, u"商品打印"_s, shell::rightCheck(u"03a3f1k5z"_s), this,
                                             &Tsp_sp_frm::N60Click));
    m_commands->place(print, m_commands->add(u"N61"_s, u"商品设计"_s, shell::rightCheck(u"03a3f1k6z"_s), this,
                                             &Tsp_sp_frm::N61Click));
    m_commands->place(print, m_commands->add(u"N611"_s, u"商品设计(恢复初始报表)"_s, shell::rightCheck(u"03a3f1k6z"_s),
                                             this, &Tsp_sp_frm::N611Click));
    m_commands->bindMenu(findChild<QToolButton*>(u"SpeedButton6"_s), print);
    auto* exports = new QMenu(this);
    exports->setObjectName(u"PopupMenu20"_s);
    item(exports, "N63", u"商品信息(无默认图)"_s, "03a3f1k7z", [this] { exportGoods(u"N"_s, u"商品信息(无默认图)"_s); });
    item(exports, "N64", u"商品信息(有默认图)"_s, "03a3f1k8z", [this] { exportGoods(u"Y"_s, u"商品信息(有默认图)"_s); });
    // Export runs at once, or drops the menu of with and without pictures.
    auto* exportButton = findChild<QToolButton*>(u"SpeedButton78"_s);
    m_commands->bind(exportButton, m_commands->add(u"SpeedButton78"_s, exportButton->text(),
                                                   shell::anyRightCheck({u"03a3f1k7z"_s, u"03a3f1k8z"_s}),
                                                   [this, exports, exportButton] {
        if (gSpSz.sptp != 0) exports->popup(exportButton->mapToGlobal(QPoint(0, exportButton->height())));
        else exportGoods(u"N"_s, u"商品信息"_s);
    }));
    auto* columns = new QMenu(this);
    columns->setObjectName(u"PopupMenu3"_s);
    for (const GridMenuItem& g : kGridItems)
        item(columns, g.item, QString::fromUtf8(g.caption), "03a3f1l1z",
             [this, key = QString::fromLatin1(g.key)] { editGridColumns(key); });
    m_commands->bindMenu(findChild<QToolButton*>(u"SpeedButton_wgl"_s), columns);
    connect(m_picture, &picture::PictureSlot::clicked, this, [this] {
        if (m_picture->hasPicture()) picture::ShowLargePicture(m_picture, currentCode() + u"-01"_s);
    });

    m_commands->apply();
    const bool ok = ui::guarded(this, kFailed, [this] {
        runList(goods::recentGoods());
        if (!m_layoutFailed) buildTree();
    });
    if (ok && m_layoutFailed) ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
    if (!ok || m_layoutFailed) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool Tsp_sp_frm::event(QEvent* e) {
    // Each activation puts the operator in 商品名称%, ready to search.
    if ((e->type() == QEvent::WindowActivate && isActiveForm()) || e->type() == QEvent::Show) {
        if (auto* name = findChild<QLineEdit*>(u"Edit2"_s)) name->setFocus();
    }
    return MdiChild::event(e);
}

void Tsp_sp_frm::runList(const goods::Statement& s) {
    db::Connection& c = shell::businessDb();
    const bool first = m_grid->fields().isEmpty();
    m_list = s;
    m_grid->setQuery(c, s.sql, s.values);
    if (first) {
        const std::vector<dataset::CustomColumn> custom = goods::goodsCustomColumns();
        goods::setUpGoodsGrid(m_grid, custom, false);
        if (!grid::ApplyGridLayout(c, u"sp_sp_frm"_s, m_grid, false)) m_layoutFailed = true;
        goods::addGoodsFooters(m_grid, custom);
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            RefreshListTabs();
            forgetPictures();
        });
    }
    for (QString& code : m_tabCodes) code.clear();
    forgetPictures();
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
    RefreshListTabs();
}

void Tsp_sp_frm::reload() { runList(m_list); }

QString Tsp_sp_frm::currentCode() const {
    const dataset::DataSet* data = m_grid->dataSet();
    const int row = m_grid->currentIndex().row();
    if (!data || row < 0 || row >= data->rowCount()) return {};
    return data->text(row, data->fieldIndex(u"spbh"_s));
}

void Tsp_sp_frm::buildTree() {
    m_tree->clear();
    auto* rootItem = new QTreeWidgetItem(m_tree, {u"商品分类信息"_s});
    rootItem->setData(0, Qt::UserRole, u"0000"_s);
    QHash<QString, QTreeWidgetItem*> byCode;
    auto q = shell::businessDb().exec(u"SELECT flbh, flmc FROM sp_flb ORDER BY flbh"_s);
    while (q.next()) {
        const QString code = q.text(u"flbh"_s);
        QTreeWidgetItem* parent = byCode.value(code.left(code.size() - 4), rootItem);
        auto* item = new QTreeWidgetItem(parent, {q.text(u"flmc"_s)});
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    m_tree->setCurrentItem(rootItem);
    m_tree->expandAll();
}

void Tsp_sp_frm::TreeView1DblClick() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    ui::guarded(this, u"查询过程中出现错误!"_s,
                [&] { runList(goods::goodsOfCategory(item->data(0, Qt::UserRole).toString())); });
}

void Tsp_sp_frm::SpeedButton66Click() {
    if (!m_commands->enter(u"SpeedButton66"_s)) return;
    ui::guarded(this, kFailed, [this] { runList(goods::recentGoods()); });
}
void Tsp_sp_frm::SpeedButton1Click() {
    if (!m_commands->enter(u"SpeedButton1"_s)) return;
    ui::guarded(this, kFailed, [this] { runList(goods::allGoods()); });
}

void Tsp_sp_frm::SpeedButton5Click() {
    if (!m_commands->enter(u"SpeedButton5"_s)) return;
    if (searchHook) searchHook(this);
}

void Tsp_sp_frm::SpeedButton20Click() {
    ui::guarded(this, u"查询过程中出现错误!"_s, [this] {
        const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
        runList(goods::quickSearch(shell::businessDb().dialect(), text("Edit1"), text("Edit2"), text("Edit3")));
    });
}

void Tsp_sp_frm::openEntry(const QString& mode) {
    Tsp_spadd_frm form(this);
    sp_spadd_frm = &form;
    form.Mode = mode;
    if (const dataset::DataSet* data = m_grid->dataSet()) {
        const int code = data->fieldIndex(u"spbh"_s);
        for (int r = 0; r < data->rowCount(); ++r) form.Rows << data->text(r, code);
    }
    form.Current = m_grid->currentIndex().row();
    form.prepare();
    ui::execFromOpener(&form);
    const bool changed = !form.savedCodes().isEmpty();
    sp_spadd_frm = nullptr;
    if (changed) ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton2Click() {
    if (!m_commands->enter(u"SpeedButton2"_s)) return;
    openEntry(u"add"_s);
}

void Tsp_sp_frm::SpeedButton3Click() {
    if (!m_commands->enter(u"SpeedButton3"_s)) return;
    if (currentCode().isEmpty()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    openEntry(u"update"_s);
}

void Tsp_sp_frm::SpeedButton82Click() {
    if (!m_commands->enter(u"SpeedButton82"_s)) return;
    if (currentCode().isEmpty()) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    openEntry(u"look"_s);
}

void Tsp_sp_frm::SpeedButton4Click() {
    if (!m_commands->enter(u"SpeedButton4"_s)) return;
    if (ld::goods::deleteGoodsAfterAsking(this, currentCode())) ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton25Click() {
    if (!m_commands->enter(u"SpeedButton25"_s)) return;
    Tsp_spdr_frm form(this);
    ui::execFromOpener(&form);
    if (form.importedCount() > 0) ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton12Click() {
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    Tsp_spsz_frm form(this);
    if (!form.prepare()) return;
    ui::execFromOpener(&form);
}

void Tsp_sp_frm::RefreshListTabs() {
    const int page = m_tabs->currentIndex();
    if (page < 0 || page >= int(m_tabGrids.size())) return;
    const QString code = currentCode();
    if (m_tabCodes[page] == code && m_tabGrids[page]->rowCount() >= 0 && !m_tabGrids[page]->fields().isEmpty()) return;
    // A failure on one page is not shown; the next refresh tries again.
    try {
        goods::loadSideGrid(m_tabGrids[page], goods::goodsSideTabs()[page], code);
        m_tabCodes[page] = code;
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_tabCodes[page].clear();
    }
}

namespace {

void emptySlot(picture::PictureSlot* slot) {
    slot->nextTicket();
    slot->clearPicture();
    slot->setHint({});
    slot->setCaption({});
}

}  // namespace

void Tsp_sp_frm::ShowDefaultPicture() {
    if (gSpSz.sptp == 0) return;
    const QString code = currentCode();
    if (code == m_pictureCode) return;
    m_pictureCode = code;
    // Nothing of the previous goods stays: its picture, its "无图", a download still under way.
    emptySlot(m_picture);
    if (code.isEmpty()) return;
    try {
        if (gSpSz.wz == 0) {
            const QByteArray jpeg = picture::loadPictureBlob(shell::businessDb(), code, 1);
            if (!jpeg.isEmpty()) m_picture->setPicture(picture::decodeJpeg(jpeg));
        } else if (gSpSz.wz == 1) {
            picture::Ttpthread::start(m_picture, picture::loadPictureAddress(shell::businessDb(), code, 1),
                                      picture::Ttpthread::CacheAs{code, 1});
        } else {
            const QString file = goods::pictureFile(gSpSz.lj, code, 1);
            if (!file.isEmpty()) picture::LoadPictureFile(m_picture, file);
        }
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_pictureCode.clear();
    }
}

void Tsp_sp_frm::buildPictureTab() {
    auto* page = new QWidget(m_tabs);
    page->setObjectName(u"TabSheet3"_s);
    m_pictureTabs = new QTabWidget(page);
    m_pictureTabs->setObjectName(u"PageControl3"_s);
    (new QVBoxLayout(page))->addWidget(m_pictureTabs);
    const int pictureSheets[3] = {6, 9, 10};
    for (int p = 0; p < 3; ++p) {
        auto* w = new QWidget(m_pictureTabs);
        w->setObjectName(u"TabSheet%1"_s.arg(pictureSheets[p]));
        auto* grid = new QGridLayout(w);
        for (int k = 0; k < 6; ++k) {
            const int n = 2 + p * 6 + k;  // picture number 2..19
            auto* slot = new picture::PictureSlot(w);
            slot->setObjectName(u"Image%1"_s.arg(10 + n));
            slot->setMinimumSize(100, 71);
            grid->addWidget(slot, k / 3, k % 3);
            connect(slot, &picture::PictureSlot::clicked, this, [this, slot, n] {
                if (slot->hasPicture())
                    picture::ShowLargePicture(slot, currentCode() + u"-"_s + u"%1"_s.arg(n, 2, 10, QLatin1Char('0')));
            });
            m_slots.push_back(slot);
        }
        m_pictureTabs->addTab(w, u"%1-%2张图片"_s.arg(p * 6 + 1, 2, 10, QLatin1Char('0')).arg(p * 6 + 6, 2, 10, QLatin1Char('0')));
    }
    m_addresses = new goods::WebAddressPages(m_pictureTabs);
    const int index = m_tabs->addTab(page, u"高清图"_s);
    m_tabs->setTabVisible(index, gSpSz.sptp != 0);
}

void Tsp_sp_frm::forgetPictures() {
    m_pictureCode.clear();
    m_addresses->clear();
    for (QString& c : m_pageCodes) c.clear();
    emptySlot(m_picture);
    for (picture::PictureSlot* slot : m_slots) emptySlot(slot);
}

void Tsp_sp_frm::RefreshPictureTabs() {
    const QString code = currentCode();
    if (code.isEmpty() || gSpSz.sptp == 0) return;
    ShowDefaultPicture();
    if (m_tabs->currentWidget() != findChild<QWidget*>(u"TabSheet3"_s)) return;
    db::Connection& c = shell::businessDb();
    if (gSpSz.wz == 1) m_addresses->load(c, code);
    const int p = m_pictureTabs->currentIndex();
    if (p < 0 || p > 2 || m_pageCodes[p] == code) return;
    m_pageCodes[p] = code;
    const auto slotsOfPage = [this, p](int k) { return m_slots[p * 6 + k]; };
    for (int k = 0; k < 6; ++k) {
        slotsOfPage(k)->nextTicket();
        slotsOfPage(k)->clearPicture();
        slotsOfPage(k)->setHint({});
        slotsOfPage(k)->setCaption({});
    }
    try {
        if (gSpSz.wz == 0) {
            // One statement reads the page's six blobs.
            QStringList cols;
            for (int k = 0; k < 6; ++k) cols << u"t%1"_s.arg(2 + p * 6 + k, 2, 10, QLatin1Char('0'));
            auto q = c.exec(u"SELECT "_s + cols.join(u", "_s) + u" FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s, {code});
            if (q.next()) {
                for (int k = 0; k < 6; ++k) {
                    const QByteArray jpeg = q.value(cols[k]).toByteArray();
                    if (!jpeg.isEmpty()) slotsOfPage(k)->setPicture(picture::decodeJpeg(jpeg));
                }
            }
        } else if (gSpSz.wz == 1) {
            for (int k = 0; k < 6; ++k) picture::Ttpthread::start(slotsOfPage(k), m_addresses->address(2 + p * 6 + k));
        } else {
            for (int k = 0; k < 6; ++k) {
                const QString file = goods::pictureFile(gSpSz.lj, code, 2 + p * 6 + k);
                if (!file.isEmpty()) picture::LoadPictureFile(slotsOfPage(k), file);
            }
        }
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_pageCodes[p].clear();
        for (int k = 0; k < 6; ++k) slotsOfPage(k)->clearPicture();
    }
}

namespace {
report::ReportTemplate goodsTemplate(grid::DataGrid* g, const QString& caption) {
    report::DefaultTemplateSpec spec{.caption = caption};
    const QString prices = u"spcbj,spjj,spbj,spzdbj,sppfj,spsj"_s, quantities = u"spkcxx,spkcsx,sphlkcl"_s;
    for (const QString& f : g->visibleFields()) {
        QString format;
        if (prices.split(u',').contains(f)) format = gSpSz.djgs;
        else if (quantities.split(u',').contains(f)) format = gSpSz.slgs;
        else if (f == u"spzk"_s) format = gSpSz.tygs;
        spec.columns.push_back({.field = f, .title = g->columnTitle(f), .width = g->fieldWidth(f), .format = format,
                                .numeric = !format.isEmpty()});
    }
    report::measureColumns(spec, grid::GridRows(g));
    return report::buildDefaultTemplate(spec);
}
}  // namespace

void Tsp_sp_frm::N60Click() {
    if (!m_commands->enter(u"N60"_s)) return;
    // The grid keeps its rows still while the report reads them.
    m_grid->setUpdatesEnabled(false);
    ui::guarded(this, kFailed, [this] {
        // Every field, shown ones first: a stored template may name a hidden one.
        const grid::GridRows rows(m_grid, grid::GridRows::Columns::All);
        report::printReport(this, shell::reportContext(kReportKey, windowTitle()), goodsTemplate(m_grid, windowTitle()),
                            rows, {}, {{u"YMemo18"_s, gSpUser.czyxm}});
    });
    m_grid->setUpdatesEnabled(true);
}

void Tsp_sp_frm::N61Click() {
    if (!m_commands->enter(u"N61"_s)) return;
    ui::guarded(this, kFailed, [this] {
        shell::designReport(this, kReportKey, windowTitle(), goodsTemplate(m_grid, windowTitle()));
    });
}

void Tsp_sp_frm::N611Click() {
    if (!m_commands->enter(u"N611"_s)) return;
    ui::guarded(this, kFailed, [this] { report::restoreReport(this, shell::reportContext(kReportKey, windowTitle())); });
}

void Tsp_sp_frm::exportGoods(const QString& withPictures, const QString& baseName) {
    grid::SaveDialog fallback;
    grid::RowPicture pictures;
    if (withPictures == u"Y"_s) {
        pictures = [this](int row) -> QByteArray {
            const dataset::DataSet* d = m_grid->dataSet();
            const int field = d ? d->fieldIndex(u"spbh"_s) : -1;
            if (field < 0 || row < 0 || row >= d->rowCount()) return {};
            try {
                return goods::storedPicture(shell::businessDb(), gSpSz.wz, gSpSz.lj, d->text(row, field), 1);
            } catch (const std::exception& e) {
                ui::logFault(e);
                return {};
            }
        };
    }
    ui::guarded(this, u"数据导出时发生错误!"_s, [&] {
        grid::ExportGrid(withPictures, baseName, m_saveDialog ? m_saveDialog : &fallback, m_grid, pictures);
    });
}

grid::DataGrid* Tsp_sp_frm::gridOfLayout(const QString& layoutKey) const {
    for (const GridMenuItem& g : kGridItems)
        if (layoutKey == QString::fromLatin1(g.key)) return findChild<grid::DataGrid*>(QString::fromLatin1(g.grid));
    return nullptr;
}

void Tsp_sp_frm::editGridColumns(const QString& layoutKey) {
    grid::DataGrid* g = gridOfLayout(layoutKey);
    if (!g) return;
    Tsp_xslsz_frm dialog(this);
    sp_xslsz_frm = &dialog;
    dialog.Grid = g;
    dialog.LayoutKey = layoutKey;
    dialog.LayoutCaption = windowTitle();
    dialog.Conn = &shell::businessDb();
    ui::execFromOpener(&dialog);
    sp_xslsz_frm = nullptr;
}

namespace ld::goods {

void registerActions() {
    shell::registerAction(u"jcxx_spxx"_s, [] {
        if (!sp_sp_frm) sp_sp_frm = new Tsp_sp_frm;
        shell::showChild(sp_sp_frm);
    });
}

}  // namespace ld::goods

namespace ld::goods {

bool deleteGoodsAfterAsking(QWidget* parent, const QString& spbh) {
    if (spbh.isEmpty()) {
        ui::information(parent, u"没有要删除的数据!"_s);
        return false;
    }
    if (!ui::question(parent, u"真的要删除这条数据吗?"_s)) return false;
    Outcome o;
    if (!ui::guarded(parent, u"删除数据时出现错误!"_s,
                     [&] { o = deleteGoods(shell::businessDb(), spbh, gSpSz.lj); })) {
        return false;
    }
    if (o.ret != 0) {
        ui::information(parent, o.message);
        return false;
    }
    return true;
}

}  // namespace ld::goods
