#include "stock/sp_spkc.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld::stock;

QPointer<Tsp_spkc_frm> sp_spkc_frm;

namespace {

const char* const kTitles[][2] = {{"spbh", "商品编号"}, {"ckmc", "仓库名称"},  {"spmc", "商品名称"},
                                  {"spgg", "商品规格"}, {"spflmc", "分类名称"}, {"spdwmc", "库存单位"},
                                  {"sumkcsl", "库存数量"}, {"spkcxx", "库存下限"}, {"spkcsx", "库存上限"},
                                  {"sptxm", "条码"},     {"spty", "停用"},       {"spms", "商品描述"}};

QStringList customCodes() {
    QStringList out;
    for (const auto& c : ld::shell::customColumns())
        if (c.zdjzbxs != u"Y"_s && ld::family::reports::isCustomColumnCode(c.zdbh)) out << c.zdbh;
    return out;
}

}  // namespace

Tsp_spkc_frm::Tsp_spkc_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_spkc_frm"_s);
    setWindowTitle(u"商品库存信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    const char* names[2][4] = {{"TabSheet1", "DBGridEh1", "ComboBox1", "SpeedButton1"},
                               {"TabSheet2", "DBGridEh4", "ComboBox2", "SpeedButton11"}};
    const QString captions[2] = {u"商品库存信息(全部仓库) "_s, u"商品库存信息(区分仓库) "_s};
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(names[i][0]));
        auto* bar = new QToolBar(sheet);
        auto* all = new QToolButton(bar);
        all->setObjectName(QString::fromLatin1(names[i][3]));
        all->setText(u"全部&A"_s);
        bar->addWidget(all);
        bar->addWidget(new QLabel(u"库存数量"_s, bar));
        auto* combo = new QComboBox(bar);
        combo->setObjectName(QString::fromLatin1(names[i][2]));
        combo->addItems(quantityFilterItems());
        bar->addWidget(combo);
        auto* g = new ld::grid::DataGrid(sheet);
        g->setObjectName(QString::fromLatin1(names[i][1]));
        auto* v = new QVBoxLayout(sheet);
        v->addWidget(bar);
        v->addWidget(g);
        PageControl1->addTab(sheet, captions[i]);
        (i == 0 ? DBGridEh1 : DBGridEh4) = g;
        (i == 0 ? ComboBox1 : ComboBox2) = combo;
        all->setVisible(gSpUser.czybh == u"00000"_s || ld::shell::operatorHasRight(u"06c2f1z"_s));
        connect(all, &QToolButton::clicked, this, [this, i] { listPage(i, {}); });
        connect(combo, &QComboBox::currentTextChanged, this, [this, i] { applyQuantityFilter(i); });
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_opened[i]) setupPage(i);
    });
    setupPage(0);
}

void Tsp_spkc_frm::setupPage(int index) {
    m_opened[index] = true;
    StockFilter first;
    first.limit = 100;
    listPage(index, first);
}

bool Tsp_spkc_frm::listPage(int index, const StockFilter& filter) {
    const ld::family::reports::Statement s = stockStatement(index == 0 ? StockList::GoodsTotals : StockList::PerWarehouse, filter,
                                       customCodes());
    if (!s.ok()) {
        ld::ui::information(this, s.message);
        return false;
    }
    ld::grid::DataGrid* g = page(index);
    return ld::ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s, [&] {
        g->setQuery(ld::shell::businessDb(), s.sql, s.values);
        for (const auto& t : kTitles) g->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
        g->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
        ld::grid::SetupGridFooters(g, u"记录数"_s, QString(), QString(), false);
        ld::grid::SetupGridFooters(g, u"合计"_s, u"sumkcsl"_s, gSpSz.slgs, false);
        ld::grid::ApplyGridLayout(ld::shell::businessDb(), index == 0 ? u"sp_spkc_frm"_s : u"sp_spkc2_frm"_s, g,
                                  false);
        applyQuantityFilter(index);
    });
}

// The quantity choice filters only the rows already fetched.
void Tsp_spkc_frm::applyQuantityFilter(int index) {
    ld::grid::DataGrid* g = page(index);
    const QString item = (index == 0 ? ComboBox1 : ComboBox2)->currentText();
    if (!g->dataSet()) return;
    const int field = g->dataSet()->fieldIndex(u"sumkcsl"_s);
    for (int r = 0; r < g->dataSet()->rowCount(); ++r)
        g->setRowHidden(r, field >= 0 && !passesQuantityFilter(item, g->dataSet()->value(r, field).toDouble()));
}

namespace ld::stock {

void registerActions() {
    shell::registerAction(u"kcgl_spkc"_s, [] {
        if (!sp_spkc_frm) sp_spkc_frm = new Tsp_spkc_frm;
        shell::showChild(sp_spkc_frm);
    });
}

}  // namespace ld::stock
