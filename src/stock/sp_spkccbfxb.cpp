#include "stock/sp_spkccbfxb.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"
#include "shell/session.h"
#include "stock/stock_cost.h"
#include "stock/stock_forms_common.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

QPointer<Tsp_spkccbfxb_frm> sp_spkccbfxb_frm;

Tsp_spkccbfxb_frm::Tsp_spkccbfxb_frm(QWidget* parent) : ReportForm(ld::stock::stockCostAnalysisReport(), parent) {
    auto* left = new QWidget(this);
    left->setObjectName(u"Panel1"_s);
    left->setFixedWidth(185);
    auto* v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    m_warehouses = new QTreeWidget(left);
    m_warehouses->setObjectName(u"TreeView2"_s);
    m_warehouses->setHeaderHidden(true);
    m_warehouses->setFixedHeight(217);
    m_categories = new QTreeWidget(left);
    m_categories->setObjectName(u"TreeView1"_s);
    m_categories->setHeaderHidden(true);
    v->addWidget(m_warehouses);
    v->addWidget(m_categories, 1);
    addLeftPanel(left);
    for (QTreeWidget* t : {m_warehouses, m_categories})
        connect(t, &QTreeWidget::itemDoubleClicked, this, &Tsp_spkccbfxb_frm::TreeView1DblClick);
    ld::ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s, [this] {
        ld::stock::fillCategoryTree(ld::shell::businessDb(), m_categories);
        ld::stock::fillWarehouseTree(ld::shell::businessDb(), m_warehouses);
    });
}

// Both trees' current nodes count, whichever was double-clicked.
void Tsp_spkccbfxb_frm::TreeView1DblClick() {
    ReportSearch search;
    const QString code = ld::stock::categoryOf(m_categories);
    if (!code.isEmpty() && code != u"0000"_s) search.texts.insert(u"spflbh"_s, code);
    search.texts.insert(u"ckmc"_s, ld::stock::warehouseOf(m_warehouses));
    runSearch(search);
}
