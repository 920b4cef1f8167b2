#include "goods/pickers/sp_spselect.h"

#include "goods/sp_sp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/pickers/pickerforms.h"
#include "goods/pickers/pickers_ops.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/goodsgrids.h"
#include "goods/sp_spadd.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/dialogenter.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_spselect_frm> sp_spselect_frm;
QPointer<Tsp_txmselect_frm> sp_txmselect_frm;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kSearchFailed = u"查询过程中出现错误!"_s;

const QString kLayoutFailed = u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s;

}  // namespace

Tsp_spselect_frm::Tsp_spselect_frm(QWidget* parent) : Tsp_spselect_frm(parent, Variant::Picker) {}

Tsp_spselect_frm::Tsp_spselect_frm(QWidget* parent, Variant variant) : QDialog(parent), m_variant(variant) {
    const bool copy = variant == Variant::Copy;
    setObjectName(copy ? u"sp_spselect02_frm"_s : u"sp_spselect_frm"_s);
    setWindowTitle(u"商品信息"_s);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    struct Button {
        const char* name;
        const char* caption;
        bool inCopy;
    };
    const Button buttons[] = {{"SpeedButton66", "最近&U", true}, {"SpeedButton1", "全部&A", true},
                              {"SpeedButton2", "添加&N", false}, {"SpeedButton3", "修改&E", false},
                              {"SpeedButton4", "删除&D", false}, {"SpeedButton55", "选中&S", true},
                              {"SpeedButton5", "查询&F", true},  {"SpeedButton82", "查看&V", false},
                              {"SpeedButton7", "退出&Q", true}};
    for (const Button& b : buttons) {
        if (!copy || b.inCopy) goods::addToolButton(this, bar, b.name, QString::fromUtf8(b.caption));
    }
    bar->addStretch();
    auto* panel9 = new QHBoxLayout;
    root->addLayout(panel9);
    m_continuous = new QCheckBox(u"连续选择"_s, this);
    m_continuous->setObjectName(u"CheckBox1"_s);
    m_continuous->setChecked(true);
    if (copy) m_continuous->hide();
    else panel9->addWidget(m_continuous);
    for (const auto& [name, placeholder] : {std::pair{"Edit1", "商品编号%"}, {"Edit2", "商品名称%"}, {"Edit3", "条码%"}}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(QString::fromUtf8(placeholder));
        panel9->addWidget(e);
        // Enter here is the quick search's, not 确定's.
        ui::ownEnter(e);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spselect_frm::SpeedButton20Click);
    }
    goods::addToolButton(this, panel9, "SpeedButton20", u"查询&Y"_s);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    body->addWidget(m_tree);
    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setFrozenColumns(2);
    right->addWidget(m_grid, 3);
    auto* lower = new QHBoxLayout;
    right->addLayout(lower, 1);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"Ribsetpage"_s);
    for (const goods::SideTab& t : goods::goodsSideTabs()) {
        auto* g = goods::makeSideGrid(m_tabs, t);
        m_tabs->addTab(g, t.caption);
        m_tabGrids.push_back(g);
        m_tabCodes.emplace_back();
    }
    m_pictures = new goods::GoodsPictures(this, m_tabs);
    lower->addWidget(m_tabs, 1);
    lower->addWidget(m_pictures->pane());

    const auto hook = [this](const char* name, void (Tsp_spselect_frm::*slot)()) {
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) connect(b, &QToolButton::clicked, this, slot);
    };
    hook("SpeedButton66", &Tsp_spselect_frm::SpeedButton66Click);
    hook("SpeedButton1", &Tsp_spselect_frm::SpeedButton1Click);
    hook("SpeedButton5", &Tsp_spselect_frm::SpeedButton5Click);
    hook("SpeedButton82", &Tsp_spselect_frm::SpeedButton82Click);
    hook("SpeedButton20", &Tsp_spselect_frm::SpeedButton20Click);
    connect(findChild<QToolButton*>(u"SpeedButton55"_s), &QToolButton::clicked, this, [this] { SpeedButton55Click(); });
    connect(findChild<QToolButton*>(u"SpeedButton7"_s), &QToolButton::clicked, this, &QDialog::close);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &Tsp_spselect_frm::TreeView1DblClick);
    connect(m_continuous, &QCheckBox::clicked, this, &Tsp_spselect_frm::CheckBox1Click);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (findChild<QToolButton*>(u"SpeedButton55"_s)->isHidden()) {
            SpeedButton82Click();
        } else {
            SpeedButton55Click();
        }
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        refreshTab();
        if (isVisible()) m_pictures->show(currentCode());
    });
    // Pictures are read when the operator clicks a row (or opens a picture
    // page), not while the cursor runs down the list.
    connect(m_grid, &QAbstractItemView::clicked, this, [this] {
        if (isVisible()) m_pictures->show(currentCode());
    });
    // Enter picks while "选中&S" is offered; in browse mode it does nothing.
    masterdata::pickOnEnter(
        m_grid, [this] { SpeedButton55Click(); },
        [this] { return !findChild<QToolButton*>(u"SpeedButton55"_s)->isHidden(); });
    m_commands = new ui::Commands(this);
    if (!copy) applyRights();
    if (!ui::guarded(this, kFailed, [this] { setUp(); })) QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

void Tsp_spselect_frm::applyRights() {
    // Maintenance follows the goods list's rights; without any of them the
    // operator sees no purchase prices and no partner links.
    const struct {
        const char* name;
        const char* right;
        void (Tsp_spselect_frm::*handler)();
    } commands[] = {{"SpeedButton2", "03a3f1k1z", &Tsp_spselect_frm::SpeedButton2Click},
                    {"SpeedButton3", "03a3f1k2z", &Tsp_spselect_frm::SpeedButton3Click},
                    {"SpeedButton4", "03a3f1k3z", &Tsp_spselect_frm::SpeedButton4Click}};
    bool any = false;
    for (const auto& c : commands) {
        auto* b = findChild<QToolButton*>(QString::fromLatin1(c.name));
        m_commands->bind(b, m_commands->add(b->objectName(), b->text(), shell::rightCheck(QString::fromLatin1(c.right)),
                                            this, c.handler));
        any = any || m_commands->allowed(b->objectName());
    }
    if (!any) {
        m_tabs->setTabVisible(1, false);
        m_tabs->setTabVisible(2, false);
    }
}

void Tsp_spselect_frm::setUp() {
    m_custom = goods::loginCustomColumns();
    if (m_variant == Variant::Picker) m_continuous->setChecked(goods::continuousPick(u"sp"_s));
    runList(goods::recentGoods());
    goods::buildCategoryTree(m_tree, shell::businessDb());
    if (m_variant == Variant::Picker && gSpSpbs.spxzms == goods::kPickBrowse) {
        findChild<QToolButton*>(u"SpeedButton55"_s)->hide();
        m_continuous->hide();
    }
    m_pictures->setEnabled(gSpSz.sptp != 0);
}

void Tsp_spselect_frm::runList(const goods::Statement& s) {
    const bool first = m_grid->fields().isEmpty();
    m_list = s;
    m_grid->setQuery(shell::businessDb(), s.sql, s.values);
    if (first) {
        goods::setUpGoodsGrid(m_grid, m_custom, true);
        if (!grid::ApplyGridLayout(shell::businessDb(), u"sp_sp_frm"_s, m_grid, false)) layoutFailed();
        goods::addGoodsFooters(m_grid, m_custom);
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            m_pictures->show(QString());
            refreshTab();
        });
        const bool maintains = m_variant == Variant::Copy ||
                               !findChild<QToolButton*>(u"SpeedButton2"_s)->isHidden() ||
                               !findChild<QToolButton*>(u"SpeedButton3"_s)->isHidden() ||
                               !findChild<QToolButton*>(u"SpeedButton4"_s)->isHidden();
        if (!maintains) {
            m_grid->setFieldShown(u"spcbj"_s, false);
            m_grid->setFieldShown(u"spjj"_s, false);
        }
    }
    for (QString& c : m_tabCodes) c.clear();
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
    refreshTab();
}

QString Tsp_spselect_frm::currentCode() const {
    dataset::DataSet* d = m_grid->dataSet();
    const int row = m_grid->currentIndex().row();
    if (!d || row < 0 || row >= d->rowCount()) return {};
    return d->text(row, d->fieldIndex(u"spbh"_s));
}

dataset::DataSet* Tsp_spselect_frm::currentRow() const {
    dataset::DataSet* d = m_grid->dataSet();
    if (!d || d->isEmpty()) return nullptr;
    d->moveTo(std::clamp(m_grid->currentIndex().row(), 0, d->rowCount() - 1));
    return d;
}

void Tsp_spselect_frm::refreshTab() {
    const QString code = currentCode();
    const int page = m_tabs->currentIndex();
    if (page < 0 || page >= int(m_tabCodes.size()) || code.isEmpty()) return;
    if (m_tabCodes[page] == code) return;
    try {
        if (!goods::loadSideGrid(m_tabGrids[page], goods::goodsSideTabs()[page], code)) layoutFailed();
        m_tabCodes[page] = code;
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_tabCodes[page].clear();
    }
}

// A saved column layout that cannot be read means the connection is gone:
// the picker says so and closes instead of showing a half-laid-out list.
void Tsp_spselect_frm::layoutFailed() {
    if (m_closing) return;
    m_closing = true;
    ui::information(this, kLayoutFailed);
    QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

void Tsp_spselect_frm::showEvent(QShowEvent* e) {
    if (m_variant == Variant::Picker) {
        if (gSpSpbs.spxzms == goods::kPickSingle || PickOnce == u"Y"_s) m_continuous->hide();
        gSp.xzcs = 0;
    }
    if (QScreen* s = screen()) resize(s->size().width() - 100, s->size().height() - 100);
    QDialog::showEvent(e);
    // Pictures wait for a click on a row: opening the picker reads none.
    m_pictures->show(QString());
    if (auto* e2 = findChild<QLineEdit*>(u"Edit2"_s)) e2->setFocus();
}

void Tsp_spselect_frm::done(int r) {
    delete sp_spfind_frm.data();
    if (m_variant == Variant::Picker) {
        gSp.xzcs += 1;
        PickOnce = u"N"_s;
        if (gSpSpbs.spxzms != goods::kPickBrowse) m_continuous->show();
    }
    QDialog::done(r);
}

void Tsp_spselect_frm::SpeedButton66Click() { ui::guarded(this, kFailed, [this] { runList(goods::recentGoods()); }); }
void Tsp_spselect_frm::SpeedButton1Click() { ui::guarded(this, kFailed, [this] { runList(goods::allGoods()); }); }

void Tsp_spselect_frm::SpeedButton20Click() {
    ui::guarded(this, kSearchFailed, [this] {
        const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
        runList(goods::quickSearch(shell::businessDb().dialect(), text("Edit1"), text("Edit2"), text("Edit3")));
    });
}

void Tsp_spselect_frm::TreeView1DblClick() {
    ui::guarded(this, kSearchFailed, [this] { runList(goods::goodsOfCategory(goods::currentCategory(m_tree))); });
}

void Tsp_spselect_frm::CheckBox1Click() { goods::setContinuousPick(u"sp"_s, m_continuous->isChecked()); }

void Tsp_spselect_frm::SpeedButton5Click() {
    if (!sp_spfind_frm) sp_spfind_frm = new Tsp_spfind_frm(this);
    sp_spfind_frm->FromPicker = u"Y"_s;
    sp_spfind_frm->TargetQuery = [this](const goods::Statement& s) { runList(s); };
    sp_spfind_frm->exec();
}

void Tsp_spselect_frm::SpeedButton82Click() {
    dataset::DataSet* d = m_grid->dataSet();
    if (!d || d->isEmpty()) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    Tsp_spadd_frm form(this);
    sp_spadd_frm = &form;
    form.Mode = u"look"_s;
    form.FromDocument = u"Y"_s;
    const int code = d->fieldIndex(u"spbh"_s);
    for (int r = 0; r < d->rowCount(); ++r) form.Rows << d->text(r, code);
    form.Current = std::max(0, m_grid->currentIndex().row());
    form.prepare();
    ui::execFromOpener(&form);
    sp_spadd_frm = nullptr;
}

void Tsp_spselect_frm::openEntry(const QString& mode) {
    Tsp_spadd_frm form(this);
    sp_spadd_frm = &form;
    form.Mode = mode;
    if (const dataset::DataSet* d = m_grid->dataSet()) {
        const int code = d->fieldIndex(u"spbh"_s);
        for (int r = 0; r < d->rowCount(); ++r) form.Rows << d->text(r, code);
    }
    form.Current = m_grid->currentIndex().row();
    form.prepare();
    ui::execFromOpener(&form);
    const QStringList saved = form.savedCodes();
    sp_spadd_frm = nullptr;
    if (saved.isEmpty()) return;
    ui::guarded(this, kFailed, [&] {
        runList(m_list);
        // The goods item last saved becomes the current row when the list shows it.
        if (dataset::DataSet* d = m_grid->dataSet()) {
            const int code = d->fieldIndex(u"spbh"_s);
            for (int r = 0; r < d->rowCount(); ++r) {
                if (d->text(r, code) == saved.last()) m_grid->selectRow(r);
            }
        }
    });
}

void Tsp_spselect_frm::SpeedButton2Click() {
    if (!m_commands->enter(u"SpeedButton2"_s)) return;
    openEntry(u"add"_s);
}

void Tsp_spselect_frm::SpeedButton3Click() {
    if (!m_commands->enter(u"SpeedButton3"_s)) return;
    if (currentCode().isEmpty()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    openEntry(u"update"_s);
}

void Tsp_spselect_frm::SpeedButton4Click() {
    if (!m_commands->enter(u"SpeedButton4"_s)) return;
    if (goods::deleteGoodsAfterAsking(this, currentCode())) ui::guarded(this, kFailed, [this] { runList(m_list); });
}

void Tsp_spselect_frm::SpeedButton55Click() {
    dataset::DataSet* d = currentRow();
    if (!d) {
        ui::information(this, goods::kNoPick);
        return;
    }
    const goods::GoodsPick g = goods::goodsPickFrom(*d);
    const int mode = gSpSpbs.spxzms;
    if (mode == goods::kPickSingle) {
        gSp = {g.spbh, g.spmc, g.spflbh, g.spflmc, g.spgg, g.sptxm, g.spdwmc, g.spcbj, g.spjj, g.spbj, g.spzdbj,
               g.sppfj, g.spsj, gSp.xzcs + 1};
        close();
        return;
    }
    if (!gPickTarget) return;
    const goods::LineRules rules = goods::rulesFromGlobals();
    goods::LineSources sources;
    sources.customSource = d;
    sources.customColumns = m_custom;
    // A failed cost comes back as the outcome's message.
    sources.cost = goods::databaseCostLookup(shell::businessDb());
    sources.stockRow = goods::databaseStockRowLookup(shell::businessDb());
    if (mode == goods::kPickLabels) {
        if (g.spty == u"Y"_s) {
            ui::information(this, goods::kGoodsStopped);
            return;
        }
        if (!pickBarcodes(g, rules, sources)) return;
    } else {
        goods::AppendOutcome o;
        ui::guarded(this, goods::kAppendFailed, [&] { o = goods::appendGoodsLine(*gPickTarget, mode, g, rules, sources); });
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (!o.written()) return;
    }
    if (goods::closesAfterPick(!m_continuous->isHidden(), m_continuous->isChecked(), PickOnce)) close();
}

bool Tsp_spselect_frm::pickBarcodes(const goods::GoodsPick& g, const goods::LineRules& r,
                                    const goods::LineSources& s) {
    QStringList extra;
    auto q = shell::businessDb().exec(u"SELECT sptxm FROM sp_sp_txmb WHERE spbh = ? ORDER BY sptxm"_s, {g.spbh});
    while (q.next()) extra << q.text(u"sptxm"_s);
    if (extra.isEmpty()) {
        const goods::AppendOutcome o = goods::appendLabelLines(*gPickTarget, g, {g.sptxm}, r, s);
        if (!o.message.isEmpty()) ui::information(this, o.message);
        return o.written();
    }
    BarcodesTaken = u"N"_s;
    if (!sp_txmselect_frm) sp_txmselect_frm = new Tsp_txmselect_frm(this);
    sp_txmselect_frm->fill(g.sptxm, extra);
    sp_txmselect_frm->goods = g;
    sp_txmselect_frm->rules = r;
    sp_txmselect_frm->sources = s;
    sp_txmselect_frm->picker = this;
    sp_txmselect_frm->exec();
    delete sp_txmselect_frm.data();
    return BarcodesTaken == u"Y"_s;
}

// ---- barcode chooser ----

Tsp_txmselect_frm::Tsp_txmselect_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_txmselect_frm"_s);
    setWindowTitle(u"选择条码"_s);
    auto* root = new QVBoxLayout(this);
    auto* box = new QWidget(this);
    box->setObjectName(u"GroupBox1"_s);
    auto* boxLay = new QVBoxLayout(box);
    m_list = new QTableWidget(0, 2, box);
    m_list->setObjectName(u"DBGridEh1"_s);
    m_list->setHorizontalHeaderLabels({u"条码"_s, u"选择"_s});
    m_list->setColumnWidth(0, 158);
    m_list->setColumnWidth(1, 40);
    boxLay->addWidget(m_list);
    // The barcodes sort by a click on their title, here in the list; the tick column does not sort.
    QHeaderView* titles = m_list->horizontalHeader();
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    titles->setSectionsClickable(true);
    connect(titles, &QHeaderView::sectionClicked, this, [this, titles](int column) {
        if (column != 0) return;
        const Qt::SortOrder order = titles->sortIndicatorSection() == 0 && titles->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        m_list->sortItems(0, order);
        titles->setSortIndicator(0, order);
    });
    m_count = new QLabel(box);
    m_count->setObjectName(u"Footer_count"_s);
    boxLay->addWidget(m_count);
    auto* tools = new QHBoxLayout;
    boxLay->addLayout(tools);
    goods::addToolButton(this, tools, "SpeedButton3", u"全选"_s);
    goods::addToolButton(this, tools, "SpeedButton4", u"全空"_s);
    goods::addToolButton(this, tools, "SpeedButton5", u"反选"_s);
    root->addWidget(box);
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    goods::addToolButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    goods::addToolButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    connect(findChild<QToolButton*>(u"SpeedButton1"_s), &QToolButton::clicked, this, &Tsp_txmselect_frm::SpeedButton1Click);
    connect(findChild<QToolButton*>(u"SpeedButton2"_s), &QToolButton::clicked, this, &QDialog::close);
    connect(findChild<QToolButton*>(u"SpeedButton3"_s), &QToolButton::clicked, this, &Tsp_txmselect_frm::SpeedButton3Click);
    connect(findChild<QToolButton*>(u"SpeedButton4"_s), &QToolButton::clicked, this, &Tsp_txmselect_frm::SpeedButton4Click);
    connect(findChild<QToolButton*>(u"SpeedButton5"_s), &QToolButton::clicked, this, &Tsp_txmselect_frm::SpeedButton5Click);
    masterdata::pickOnEnter(m_list, [this] { SpeedButton1Click(); });
}

void Tsp_txmselect_frm::fill(const QString& own, const QStringList& extra) {
    m_list->setRowCount(0);
    const auto add = [this](const QString& txm, bool on) {
        const int r = m_list->rowCount();
        m_list->insertRow(r);
        auto* text = new QTableWidgetItem(txm);
        text->setFlags(text->flags() & ~Qt::ItemIsEditable);
        m_list->setItem(r, 0, text);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_list->setItem(r, 1, tick);
    };
    if (!own.isEmpty()) add(own, true);
    for (const QString& t : extra) add(t, false);
    if (m_list->rowCount() > 0) m_list->setCurrentCell(0, 0);
    m_count->setText(u"记录数: "_s + QString::number(m_list->rowCount()));
}

QStringList Tsp_txmselect_frm::ticked() const {
    QStringList out;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        if (m_list->item(r, 1)->checkState() == Qt::Checked) out << m_list->item(r, 0)->text();
    }
    return out;
}

void Tsp_txmselect_frm::setTicked(int row, bool on) { m_list->item(row, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

void Tsp_txmselect_frm::SpeedButton3Click() {
    for (int r = 0; r < m_list->rowCount(); ++r) setTicked(r, true);
}
void Tsp_txmselect_frm::SpeedButton4Click() {
    for (int r = 0; r < m_list->rowCount(); ++r) setTicked(r, false);
    if (m_list->rowCount() > 0) m_list->setCurrentCell(0, 0);
}
void Tsp_txmselect_frm::SpeedButton5Click() {
    for (int r = 0; r < m_list->rowCount(); ++r) setTicked(r, m_list->item(r, 1)->checkState() != Qt::Checked);
}

void Tsp_txmselect_frm::SpeedButton1Click() {
    const QStringList chosen = ticked();
    if (chosen.isEmpty()) {
        ui::information(this, u"请至少选择一个条码!"_s);
        return;
    }
    if (!gPickTarget) return;
    const goods::AppendOutcome o = goods::appendLabelLines(*gPickTarget, goods, chosen, rules, sources);
    if (!o.written()) {
        ui::information(this, o.message);
        return;
    }
    if (picker) picker->BarcodesTaken = u"Y"_s;
    close();
}

namespace ld::goods {

int pickByBarcode(QWidget* parent, const QString& barcode) {
    const Statement s = goodsWithBarcode(barcode);
    dataset::DataSet found;
    auto q = shell::businessDb().prepare(s.sql);
    q.bindAll(s.values);
    q.exec();
    found.fillFrom(q);
    if (found.rowCount() == 0) return 0;
    if (found.rowCount() == 1 && gPickTarget) {
        found.moveTo(0);
        LineSources src;
        src.customSource = &found;
        src.customColumns = loginCustomColumns();
        src.cost = databaseCostLookup(shell::businessDb());
        src.stockRow = databaseStockRowLookup(shell::businessDb());
        const AppendOutcome o = appendGoodsLine(*gPickTarget, gSpSpbs.spxzms, goodsPickFrom(found), rulesFromGlobals(), src);
        if (!o.message.isEmpty()) ui::information(parent, o.message);
        return 1;
    }
    // Several goods carry the barcode: a fresh picker over just those, one pick.
    delete sp_spselect_frm.data();
    sp_spselect_frm = new Tsp_spselect_frm(parent);
    sp_spselect_frm->PickOnce = u"Y"_s;
    sp_spselect_frm->runList(s);
    sp_spselect_frm->exec();
    delete sp_spselect_frm.data();
    return found.rowCount();
}

}  // namespace ld::goods
