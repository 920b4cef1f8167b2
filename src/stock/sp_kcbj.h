#pragma once

#include <QPointer>

#include "shell/mdichild.h"

class QTabWidget;
class QTreeWidget;
namespace ld::family::reports {
class ReportForm;
}

// The stock alarm window: page 1 the goods whose total stock lies below their
// lower limit, page 2 those above their upper limit. Each page is the report
// layer's screen for its descriptor (tool bar, search dialog, grid with
// footers, print, export, grid columns, goods-information frame) with the
// goods-category tree on its left; a double click on a node lists that
// category and every category below it, on the root every goods item. A page
// runs its first statement when first shown. UI thread only.
class Tsp_kcbj_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_kcbj_frm(QWidget* parent = nullptr);
    ld::family::reports::ReportForm* page(int index) const { return m_pages[index]; }
    QTreeWidget* tree(int index) const { return m_trees[index]; }
    // Lists the page's goods of the category at the tree's current node.
    void TreeView1DblClick() { listCategory(0); }
    void TreeView2DblClick() { listCategory(1); }

private:
    void listCategory(int index);

    QTabWidget* PageControl1;
    ld::family::reports::ReportForm* m_pages[2] = {};
    QTreeWidget* m_trees[2] = {};
};

extern QPointer<Tsp_kcbj_frm> sp_kcbj_frm;

namespace ld::stock {
// Registers kcgl_kcbj and kcgl_spkccbfxb.
void registerAlarmActions();
}  // namespace ld::stock
