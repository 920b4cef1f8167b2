#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

class QTreeWidget;

// The stock cost analysis window: the report layer's screen for its
// descriptor, with the warehouse tree above the goods-category tree on its
// left. A double click on either tree lists the stock of the warehouse and
// the category branch both trees stand on (a root lifts its condition). It
// opens with its first 100 rows. UI thread only.
class Tsp_spkccbfxb_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_spkccbfxb_frm(QWidget* parent = nullptr);
    QTreeWidget* warehouses() const { return m_warehouses; }
    QTreeWidget* categories() const { return m_categories; }
    void TreeView1DblClick();

private:
    QTreeWidget* m_warehouses;
    QTreeWidget* m_categories;
};

extern QPointer<Tsp_spkccbfxb_frm> sp_spkccbfxb_frm;
