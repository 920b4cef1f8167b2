#include "goods/sp_sp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/actions.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spdr.h"
#include "goods/sp_spsz.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/picture/picturestore.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_sp_frm> sp_sp_frm;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

struct ToolButton {
    const char* name;
    const char* caption;
    const char* right;  // empty: always shown
};
const ToolButton kButtons[] = {
    {"SpeedButton66", "最近&U", "03a3f1k4z"}, {"SpeedButton1", "全部&A", "03a3f1k4z"},
    {"SpeedButton25", "导入&R", "03a3f1k1z"}, {"SpeedButton2", "添加&N", "03a3f1k1z"},
    {"SpeedButton3", "修改&E", "03a3f1k2z"},  {"SpeedButton4", "删除&D", "03a3f1k3z"},
    {"SpeedButton5", "查询&F", "03a3f1k4z"},  {"SpeedButton82", "查看&V", "03a3f1k4z"},
    {"SpeedButton6", "打印&P", "03a3f1k5z"},  {"SpeedButton78", "导出&C", "03a3f1k7z"},
    {"SpeedButton12", "设置&H", "03a3f1k9z"}, {"SpeedButton_wgl", "网格列&T", "03a3f1l1z"},
    {"SpeedButton_help", "帮助&K", ""},       {"SpeedButton7", "退出&Q", ""},
};

// The side tabs that list rows: page, grid, statement with the goods code bound.
struct ListTab {
    const char* page;
    const char* caption;
    const char* grid;
    const char* sql;
};
const ListTab kTabs[] = {
    {"TabSheet5", "库存信息", "DBGridEh9",
     "SELECT a.ckmc, b.kcsl AS sumkcsl FROM sp_ckb a INNER JOIN sp_spkcb b ON a.ckbh = b.ckbh WHERE b.spbh = ? "
     "ORDER BY b.kcsl DESC"},
    {"TabSheet2", "客户--商品关联", "DBGridEh5",
     "SELECT a.*, b.wldwmc AS khmc FROM sp_sp_khb a LEFT JOIN sp_wldwb b ON a.khbh = b.wldwbh WHERE a.spbh = ? "
     "ORDER BY a.khbh"},
    {"TabSheet4", "供应商--商品关联", "DBGridEh3",
     "SELECT a.*, b.wldwmc AS gysmc FROM sp_sp_gysb a LEFT JOIN sp_wldwb b ON a.gysbh = b.wldwbh WHERE a.spbh = ? "
     "ORDER BY a.gysbh"},
    {"TabSheet1", "多条码", "DBGridEh20", "SELECT * FROM sp_sp_txmb WHERE spbh = ? ORDER BY sptxm"},
    {"TabSheet23", "多单位", "DBGridEh23", "SELECT * FROM sp_sp_dwb WHERE spbh = ? ORDER BY dwmc"},
};

}  // namespace

Tsp_sp_frm::Tsp_sp_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_sp_frm"_s);
    setWindowTitle(u"商品信息"_s);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    for (const ToolButton& b : kButtons) {
        auto* t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setText(QString::fromUtf8(b.caption));
        bar->addWidget(t);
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
    for (const ListTab& t : kTabs) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QString::fromLatin1(t.page));
        auto* g = new grid::DataGrid(page);
        g->setObjectName(QString::fromLatin1(t.grid));
        g->setReadOnly(true);
        (new QVBoxLayout(page))->addWidget(g);
        m_tabs->addTab(page, QString::fromUtf8(t.caption));
        m_tabGrids.push_back(g);
        m_tabCodes.emplace_back();
    }
    m_picture = new picture::PictureSlot(lower);
    m_picture->setObjectName(u"Panel11"_s);
    m_picture->setFixedSize(234, 232);
    m_picture->setVisible(gSpSz.sptp != 0);
    lowerLayout->addWidget(m_tabs, 1);
    lowerLayout->addWidget(m_picture);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    const auto on = [this](const char* name, void (Tsp_sp_frm::*slot)()) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, slot);
    };
    on("SpeedButton66", &Tsp_sp_frm::SpeedButton66Click);
    on("SpeedButton1", &Tsp_sp_frm::SpeedButton1Click);
    on("SpeedButton2", &Tsp_sp_frm::SpeedButton2Click);
    on("SpeedButton3", &Tsp_sp_frm::SpeedButton3Click);
    on("SpeedButton4", &Tsp_sp_frm::SpeedButton4Click);
    on("SpeedButton82", &Tsp_sp_frm::SpeedButton82Click);
    on("SpeedButton20", &Tsp_sp_frm::SpeedButton20Click);
    on("SpeedButton25", &Tsp_sp_frm::SpeedButton25Click);
    on("SpeedButton12", &Tsp_sp_frm::SpeedButton12Click);
    connect(findChild<QToolButton*>(u"SpeedButton7"_s), &QToolButton::clicked, this, &QWidget::close);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &Tsp_sp_frm::TreeView1DblClick);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (findChild<QToolButton*>(u"SpeedButton82"_s)->isVisible()) SpeedButton82Click();
    });
    connect(m_grid, &QAbstractItemView::clicked, this, &Tsp_sp_frm::ShowDefaultPicture);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tsp_sp_frm::RefreshListTabs);
    connect(m_picture, &picture::PictureSlot::clicked, this, [this] {
        if (m_picture->hasPicture()) picture::ShowLargePicture(m_picture, currentCode() + u"-01"_s);
    });

    applyRights();
    const bool ok = ui::guarded(this, kFailed, [this] {
        runList(goods::recentGoods());
        buildTree();
    });
    if (!ok) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void Tsp_sp_frm::applyRights() {
    for (const ToolButton& b : kButtons) {
        if (*b.right == 0) continue;
        auto* t = findChild<QToolButton*>(QString::fromLatin1(b.name));
        bool shown = shell::operatorHasRight(QString::fromLatin1(b.right));
        if (QByteArray(b.name) == "SpeedButton6") shown = shown || shell::operatorHasRight(u"03a3f1k6z"_s);
        if (QByteArray(b.name) == "SpeedButton78") shown = shown || shell::operatorHasRight(u"03a3f1k8z"_s);
        t->setVisible(shown);
    }
}

void Tsp_sp_frm::runList(const goods::Statement& s) {
    db::Connection& c = shell::businessDb();
    const bool first = m_grid->fields().isEmpty();
    m_list = s;
    m_grid->setQuery(c, s.sql, s.values);
    if (first) {
        for (const QString& f : m_grid->fields()) {
            const QString caption = goods::goodsCaption(f);
            if (!caption.isEmpty()) m_grid->setColumnTitle(f, caption);
        }
        for (const char* hidden : {"id", "spflbh", "cj_rbh", "xg_rbh"}) m_grid->setFieldShown(QString::fromLatin1(hidden), false);
        for (const shell::CustomColumn& col : shell::customColumns()) {
            if (!goods::isCustomColumnCode(col.zdbh) || m_grid->columnOf(col.zdbh) < 0) continue;
            m_grid->setColumnTitle(col.zdbh, col.zdmc);
            m_grid->setFieldWidth(col.zdbh, col.xskd.toInt());
        }
        if (dataset::DataSet* data = m_grid->dataSet()) {
            const dataset::NumberFormats formats{gSpSz.slgs, gSpSz.djgs, gSpSz.jegs, gSpSz.tygs};
            dataset::SetNumberFormat(*data, u"sl"_s, u"spkcxx,spkcsx,sphlkcl"_s, formats);
            dataset::SetNumberFormat(*data, u"dj"_s, u"spcbj,spjj,spbj,spzdbj,sppfj,spsj"_s, formats);
            dataset::SetNumberFormat(*data, u"common"_s, u"spzk"_s, formats);
        }
        m_grid->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
        grid::ApplyGridLayout(c, u"sp_sp_frm"_s, m_grid, false);
        grid::SetupGridSorting(m_grid, {}, u"ado"_s, true);
        grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            m_pictureCode.clear();
            m_picture->clearPicture();
            RefreshListTabs();
        });
    }
    for (QString& code : m_tabCodes) code.clear();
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

void Tsp_sp_frm::SpeedButton66Click() { ui::guarded(this, kFailed, [this] { runList(goods::recentGoods()); }); }
void Tsp_sp_frm::SpeedButton1Click() { ui::guarded(this, kFailed, [this] { runList(goods::allGoods()); }); }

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
    form.exec();
    const bool changed = !form.savedCodes().isEmpty();
    sp_spadd_frm = nullptr;
    if (changed) ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton2Click() { openEntry(u"add"_s); }

void Tsp_sp_frm::SpeedButton3Click() {
    if (currentCode().isEmpty()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    openEntry(u"update"_s);
}

void Tsp_sp_frm::SpeedButton82Click() {
    if (currentCode().isEmpty()) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    openEntry(u"look"_s);
}

void Tsp_sp_frm::SpeedButton4Click() {
    const QString code = currentCode();
    if (code.isEmpty()) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    goods::Outcome o;
    ui::guarded(this, u"删除数据时出现错误!"_s,
                [&] { o = goods::deleteGoods(shell::businessDb(), code, gSpSz.lj); });
    if (o.ret != 0) {
        ui::information(this, o.message);
        return;
    }
    ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton25Click() {
    Tsp_spdr_frm form(this);
    form.exec();
    if (form.importedCount() > 0) ui::guarded(this, kFailed, [this] { reload(); });
}

void Tsp_sp_frm::SpeedButton12Click() {
    Tsp_spsz_frm form(this);
    if (!form.prepare()) return;
    form.exec();
}

void Tsp_sp_frm::RefreshListTabs() {
    const int page = m_tabs->currentIndex();
    if (page < 0 || page >= int(m_tabGrids.size())) return;
    const QString code = currentCode();
    if (m_tabCodes[page] == code && m_tabGrids[page]->rowCount() >= 0 && !m_tabGrids[page]->fields().isEmpty()) return;
    // A failure on one page is not shown; the next refresh tries again.
    try {
        m_tabGrids[page]->setQuery(shell::businessDb(), QString::fromLatin1(kTabs[page].sql), {code});
        m_tabCodes[page] = code;
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_tabCodes[page].clear();
    }
}

void Tsp_sp_frm::ShowDefaultPicture() {
    if (gSpSz.sptp == 0) return;
    const QString code = currentCode();
    if (code == m_pictureCode) return;
    m_pictureCode = code;
    m_picture->clearPicture();
    if (code.isEmpty()) return;
    try {
        if (gSpSz.wz == 0) {
            const QByteArray jpeg = picture::loadPictureBlob(shell::businessDb(), code, 1);
            if (!jpeg.isEmpty()) m_picture->setPicture(picture::decodeJpeg(jpeg));
        } else if (gSpSz.wz == 1) {
            picture::Ttpthread::start(m_picture, picture::loadPictureAddress(shell::businessDb(), code, 1));
        } else {
            const QString file = goods::pictureFile(gSpSz.lj, code, 1);
            if (!file.isEmpty()) picture::LoadPictureFile(m_picture, file);
        }
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_pictureCode.clear();
    }
}

namespace ld::goods {

void registerActions() {
    shell::registerAction(u"jcxx_spxx"_s, [] {
        if (!sp_sp_frm) sp_sp_frm = new Tsp_sp_frm;
        shell::showChild(sp_sp_frm);
    });
}

}  // namespace ld::goods
