#include "stock/sp_kcbj.h"
#include "stock/sp_spkccbfxb.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "stock/stock_alarm.h"
#include "stock/stock_forms_common.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

QPointer<Tsp_kcbj_frm> sp_kcbj_frm;

namespace {
const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
}  // namespace

Tsp_kcbj_frm::Tsp_kcbj_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_kcbj_frm"_s);
    setWindowTitle(u"库存报警信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setDocumentMode(true);
    const ReportKind* kinds[] = {&ld::stock::stockBelowLowerLimitReport(), &ld::stock::stockAboveUpperLimitReport()};
    const char* sheets[] = {"TabSheet1", "TabSheet2"};
    const char* trees[] = {"TreeView1", "TreeView2"};
    for (int i = 0; i < 2; ++i) {
        auto* page = new ReportForm(*kinds[i], PageControl1);
        page->setObjectName(QString::fromLatin1(sheets[i]));
        auto* tree = new QTreeWidget(page);
        tree->setObjectName(QString::fromLatin1(trees[i]));
        tree->setHeaderHidden(true);
        tree->setFixedWidth(185);
        page->addLeftPanel(tree);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, i] { listCategory(i); });
        PageControl1->addTab(page, u"     "_s + kinds[i]->caption + u"     "_s);
        m_pages[i] = page;
        m_trees[i] = tree;
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(PageControl1);
    // A window whose pages already failed has told the operator once and is closing.
    if (openingAbandoned()) return;
    if (!ld::ui::guarded(this, kFault, [this] {
            for (QTreeWidget* t : m_trees) ld::stock::fillCategoryTree(ld::shell::businessDb(), t);
        }))
        abandonOpening();
}

void Tsp_kcbj_frm::listCategory(int index) {
    // The root ("0000") lists every goods item; a node its whole branch.
    const QString code = ld::stock::categoryOf(m_trees[index]);
    ReportSearch search;
    if (code != u"0000"_s) search.texts.insert(u"spflbh"_s, code);
    m_pages[index]->runSearch(search);
}

namespace ld::stock {

void registerAlarmActions() {
    shell::registerAction(u"kcgl_kcbj"_s, [] { shell::openSingle(sp_kcbj_frm); });
    shell::registerAction(u"kcgl_spkccbfxb"_s, [] { shell::openSingle(sp_spkccbfxb_frm); });
}

}  // namespace ld::stock
