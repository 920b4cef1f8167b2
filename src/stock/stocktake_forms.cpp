#include "stock/stocktake_forms.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/commands.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "kit/ui/typing.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/stocktake_ops.h"

using namespace Qt::StringLiterals;
using ld::family::forms::toolButton;

QPointer<Tsp_pdkqygb_frm> sp_pdkqygb_frm;

namespace ld::stock {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

// 确定&Y and 退出&Q at the foot of a dialog, after 帮助&K when the dialog has a
// help chapter; 退出 closes it unchanged.
QToolButton* confirmButtons(QDialog* d, QVBoxLayout* v, const QStringList& helpChapters = {}) {
    auto* buttons = new QHBoxLayout;
    if (!helpChapters.isEmpty()) family::forms::helpButton(d, nullptr, buttons, helpChapters);
    auto* ok = family::forms::panelButton(d, buttons, "SpeedButton1", u"确定&Y"_s);
    auto* quit = family::forms::panelButton(d, buttons, "SpeedButton2", u"退出&Q"_s);
    v->addLayout(buttons);
    QObject::connect(quit, &QToolButton::clicked, d, &QDialog::reject);
    return ok;
}

// A "▼" button that opens a picker.
QToolButton* pickButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::markPickerButton(b);
    return b;
}

}  // namespace

}  // namespace ld::stock

using namespace ld;
using namespace ld::stock;

// ---------------------------------------------------------------- chooser

Tsp_ckandspflselect_frm::Tsp_ckandspflselect_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_ckandspflselect_frm"_s);
    setWindowTitle(u"选择"_s);
    auto* v = new QVBoxLayout(this);
    m_whole = new QRadioButton(u"按整个仓库盘点"_s, this);
    m_whole->setObjectName(u"RadioButton1"_s);
    m_whole->setChecked(true);
    m_category = new QRadioButton(u"按仓库的商品分类盘点"_s, this);
    m_category->setObjectName(u"RadioButton2"_s);
    v->addWidget(m_whole);
    v->addWidget(m_category);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"盘点仓库"_s, this), 0, 0);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(u"ComboBox1"_s);
    m_warehouse->setEditable(true);
    m_warehouse->setMaxVisibleItems(20);
    g->addWidget(m_warehouse, 0, 1);
    v->addLayout(g);
    m_categoryRow = new QWidget(this);
    auto* h = new QHBoxLayout(m_categoryRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(u"商品分类名称"_s, m_categoryRow));
    m_categoryBox = new QLineEdit(m_categoryRow);
    m_categoryBox->setObjectName(u"Edit54"_s);
    m_categoryBox->setReadOnly(true);
    h->addWidget(m_categoryBox);
    auto* pick = pickButton(m_categoryRow, "SpeedButton3");
    h->addWidget(pick);
    v->addWidget(m_categoryRow);
    connect(confirmButtons(this, v), &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton1Click);
    connect(pick, &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton3Click);
    connect(m_category, &QRadioButton::toggled, this, &Tsp_ckandspflselect_frm::showCategory);
    ui::guarded(this, kFault, [this] {
        m_warehouse->addItems(family::namesOf(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s));
        m_warehouse->setCurrentIndex(-1);
    });
    showCategory();
    resize(307, 243);
}

void Tsp_ckandspflselect_frm::showEvent(QShowEvent* e) {
    m_picked = false;
    QDialog::showEvent(e);
}

void Tsp_ckandspflselect_frm::showCategory() { m_categoryRow->setVisible(m_category->isChecked()); }

void Tsp_ckandspflselect_frm::SpeedButton3Click() {
    if (!masterdata::runPicker(::sp_flselect_frm)) return;
    m_categoryCode = ::gSpFl.flbh;
    m_categoryBox->setText(::gSpFl.flmc);
}

void Tsp_ckandspflselect_frm::SpeedButton1Click() {
    ui::guarded(this, kFault, [this] {
        const StocktakeWarehouse w = checkStocktakeWarehouse(shell::businessDb(), m_warehouse->currentText().trimmed());
        if (!w.ok()) {
            ui::information(this, w.message);
            m_warehouse->setFocus();
            return;
        }
        const bool byCategory = m_category->isChecked();
        if (byCategory && m_categoryBox->text().isEmpty()) {
            ui::information(this, u"商品分类名称不能为空,如果想盘点整个仓库的商品,请选择按整个仓库进行盘点操作!"_s);
            m_categoryBox->setFocus();
            return;
        }
        ckbh = w.ckbh;
        ckmc = m_warehouse->currentText().trimmed();
        spflbh = byCategory ? m_categoryCode : QString();
        spflmc = byCategory ? m_categoryBox->text() : QString();
        m_picked = true;
        accept();
    });
}

// ---------------------------------------------------------------- opening and closing

Tsp_pdkqygb_frm::Tsp_pdkqygb_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_pdkqygb_frm"_s);
    setWindowTitle(u"盘点开启与关闭"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto* all = toolButton(bar, "SpeedButton1", u"全部&A"_s);
    auto* open = toolButton(bar, "SpeedButton2", u"开启盘点&N"_s);
    auto* close = toolButton(bar, "SpeedButton3", u"关闭盘点&E"_s);
    family::forms::helpButton(this, bar, nullptr, {u"库存管理"_s, u"商品盘点"_s});
    auto* quit = toolButton(bar, "SpeedButton7", u"退出&Q"_s);
    v->addWidget(bar);
    m_commands = new ui::Commands(this);
    for (const auto& [b, right, handler] : {std::tuple{all, u"06b1f1k2z"_s, &Tsp_pdkqygb_frm::SpeedButton1Click},
                                            std::tuple{open, u"06b1f1k1z"_s, &Tsp_pdkqygb_frm::SpeedButton2Click},
                                            std::tuple{close, u"06b1f1k1z"_s, &Tsp_pdkqygb_frm::SpeedButton3Click}})
        m_commands->bind(b, m_commands->add(b->objectName(), b->text(), shell::rightCheck(right), this, handler));
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    v->addWidget(m_grid);
    ui::escapeCloses(m_grid);
    if (!ui::guarded(this, kFault, [this] {
            list(100);
            // Every title sorts the rows; the footer counts them.
            grid::SetupGridSorting(m_grid, {}, u"ado"_s, true);
            grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
        }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void Tsp_pdkqygb_frm::list(int limit) {
    m_limit = limit;
    const QString ckbh = m_grid->rowCount() > 0 && m_grid->dataSet()->current() >= 0
                             ? m_grid->dataSet()->text(m_grid->dataSet()->current(), m_grid->dataSet()->fieldIndex(u"ckbh"_s))
                             : QString();
    m_grid->setQuery(shell::businessDb(),
                     u"SELECT ckbh, ckmc, sfpd FROM sp_ckb ORDER BY ckmc"_s +
                         (limit > 0 ? u" LIMIT "_s + QString::number(limit) : QString()));
    family::forms::designColumns(m_grid, {{u"ckmc"_s, u"仓库名称"_s, 118}, {u"sfpd"_s, u"是否开启盘点"_s, 100}});
    if (!ckbh.isEmpty()) {
        const int at = m_grid->dataSet()->locate({u"ckbh"_s}, {ckbh});
        if (at >= 0) m_grid->dataSet()->moveTo(at);
    }
}

void Tsp_pdkqygb_frm::SpeedButton1Click() {
    if (m_commands->enter(u"SpeedButton1"_s)) ui::guarded(this, kFault, [this] { list(0); });
}

void Tsp_pdkqygb_frm::change(bool open) {
    ui::guarded(this, kFault, [this, open] {
        dataset::DataSet* d = m_grid->dataSet();
        if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有数据!"_s);
        const int row = d->current();
        const QString ckmc = d->text(row, d->fieldIndex(u"ckmc"_s));
        if (isOpenForStocktake(d->text(row, d->fieldIndex(u"sfpd"_s))) == open)
            return ui::information(this, ckmc + (open ? u"已经开启了盘点状态!"_s : u"已经是关闭盘点的状态了!"_s));
        if (!ui::question(this, open ? u"真的要开启盘点吗?"_s : u"真的要关闭盘点吗?"_s)) return;
        const family::Outcome o = setOpenForStocktake(shell::businessDb(), d->text(row, d->fieldIndex(u"ckbh"_s)), open);
        if (!o.ok()) ui::information(this, o.message);
        list(m_limit);
    });
}

void Tsp_pdkqygb_frm::SpeedButton2Click() {
    if (m_commands->enter(u"SpeedButton2"_s)) change(true);
}
void Tsp_pdkqygb_frm::SpeedButton3Click() {
    if (m_commands->enter(u"SpeedButton3"_s)) change(false);
}

// ---------------------------------------------------------------- cost method

Tsp_spcbjsfs_frm::Tsp_spcbjsfs_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spcbjsfs_frm"_s);
    setWindowTitle(u"商品成本计算方式"_s);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"商品成本计算方式"_s, this));
    m_method = new QComboBox(this);
    m_method->setObjectName(u"ComboBox1"_s);
    m_method->setEditable(true);
    m_method->setMaxVisibleItems(20);
    m_method->addItems(costMethods());
    v->addWidget(m_method);
    m_kinds = new QTableWidget(0, 2, this);
    m_kinds->setObjectName(u"DBGridEh1"_s);
    m_kinds->setHorizontalHeaderLabels({u"单据"_s, u"计算商品成本"_s});
    m_kinds->setColumnWidth(0, 124);
    m_kinds->setColumnWidth(1, 80);
    m_kinds->verticalHeader()->hide();
    v->addWidget(m_kinds, 1);
    // With the kinds hidden the caption and the box stay at the top.
    v->addStretch(0);
    connect(confirmButtons(this, v, {u"系统设置"_s}), &QToolButton::clicked, this, &Tsp_spcbjsfs_frm::SpeedButton1Click);
    // A fixed dialog: the grid takes what the box and the buttons leave.
    setFixedSize(std::max(286, ui::wholeTitleWidth(windowTitle())), 337);
    connect(m_method, &QComboBox::currentTextChanged, this, &Tsp_spcbjsfs_frm::ComboBox1Change);
    const bool loaded = ui::guarded(this, u"查询时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        const CostMethodSetting s = readCostMethod(shell::businessDb());
        for (const CostKind& k : s.kinds) {
            const int r = m_kinds->rowCount();
            m_kinds->insertRow(r);
            auto* name = new QTableWidgetItem(k.djmc);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            name->setData(Qt::UserRole, k.djh);
            m_kinds->setItem(r, 0, name);
            auto* tick = new QTableWidgetItem();
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            tick->setCheckState(k.ticked ? Qt::Checked : Qt::Unchecked);
            m_kinds->setItem(r, 1, tick);
        }
        m_method->setCurrentText(s.method);
    });
    if (!loaded) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    ComboBox1Change();
}

void Tsp_spcbjsfs_frm::ComboBox1Change() { m_kinds->setVisible(listsCostKinds(m_method->currentText())); }

void Tsp_spcbjsfs_frm::SpeedButton1Click() {
    CostMethodSetting s;
    s.method = m_method->currentText();
    for (int r = 0; r < m_kinds->rowCount(); ++r)
        s.kinds.push_back({m_kinds->item(r, 0)->data(Qt::UserRole).toString(), m_kinds->item(r, 0)->text(),
                           m_kinds->item(r, 1)->checkState() == Qt::Checked});
    family::Outcome o;
    if (!ui::guarded(this, u"保存数据时出现错误!"_s, [&] { o = saveCostMethod(shell::businessDb(), s); })) return;
    if (!o.ok()) {
        ui::information(this, o.message);
        m_method->setFocus();
        return;
    }
    ::gSpSz.spcbjsfs = s.method;
    ui::information(this, u"数据保存成功!"_s);
    accept();
}
