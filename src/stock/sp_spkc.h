#pragma once

#include <QPointer>

#include "shell/mdichild.h"
#include "stock/stock_views_ops.h"

class QComboBox;
class QTabWidget;
namespace ld::grid {
class DataGrid;
}

// The stock information view: page 1 the stock of each goods item over all
// warehouses, page 2 one row per warehouse and goods item. Each page fetches
// its first 100 rows when first shown; "全部&A" lists every row.
class Tsp_spkc_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_spkc_frm(QWidget* parent = nullptr);
    ld::grid::DataGrid* page(int index) const { return index == 0 ? DBGridEh1 : DBGridEh4; }
    // Lists a page's rows through the stock statements; false after a message.
    bool listPage(int index, const ld::stock::StockFilter& filter);
    void SpeedButton1Click() { listPage(0, {}); }
    void SpeedButton11Click() { listPage(1, {}); }

private:
    void setupPage(int index);
    void applyQuantityFilter(int index);

    QTabWidget* PageControl1;
    ld::grid::DataGrid* DBGridEh1;
    ld::grid::DataGrid* DBGridEh4;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    bool m_opened[2] = {false, false};
};

extern QPointer<Tsp_spkc_frm> sp_spkc_frm;

namespace ld::stock {
// Registers kcgl_spkc.
void registerActions();
}  // namespace ld::stock
