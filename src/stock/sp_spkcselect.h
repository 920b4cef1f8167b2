#pragma once

#include <QDialog>
#include <QPointer>

#include "kit/dataset/routines.h"
#include "shell/globals.h"
#include "stock/sp_spkcfind.h"
#include "stock/stock_views_ops.h"

class QCheckBox;
class QTreeWidget;
class Tsp_sp01_frm;
namespace ld::grid {
class DataGrid;
}

namespace ld::stock {

// The frame the stock picker and the supplier latest-purchase picker share:
// buttons "全部&A", "选中&S", "查询&F", "退出&Q" and "连续选择" (kept per
// picker in the data folder's picker settings), the goods-category tree and
// the list with the goods-information frame beside it. A pick appends to the opener's lines dataset (gPickTarget)
// through the goods line protocol; closing only hides the picker, its opener
// frees it. UI thread only.
class LinePicker : public QDialog {
    Q_OBJECT
public:
    LinePicker(const QString& formName, const QString& caption, const QString& gridName, const QString& keepSection,
               QWidget* parent);
    ld::grid::DataGrid* list() const { return m_grid; }
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    // Lists the rows of a filter; false after a message.
    virtual bool listRows(const StockFilter& filter) = 0;

    void SpeedButton1Click();  // 全部&A
    void TreeView1DblClick();
    virtual void SpeedButton2Click() = 0;   // 查询&F
    virtual void SpeedButton55Click() = 0;  // 选中&S

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes unless "连续选择" is ticked.
    void afterPick();
    bool showRows(const family::reports::Statement& s, const QString& faultMessage);
    // The opener's custom columns the list and the lines both carry.
    std::vector<dataset::CustomColumn> sharedCustomColumns() const;

    ld::grid::DataGrid* m_grid;
    Tsp_sp01_frm* m_goodsInfo;
    QTreeWidget* TreeView1;
    QCheckBox* CheckBox1;
};

}  // namespace ld::stock

// The stock picker, caption "商品库存信息": the stock rows of the opener's
// warehouse (gLszfc.ckmc; every warehouse when empty). Modes (gSpSpbs.qtxzms):
// 1 lines with discount, 2 without, 4 stocktake lines with book stock; any
// other mode appends nothing.
class Tsp_spkcselect_frm : public ld::stock::LinePicker {
    Q_OBJECT
public:
    explicit Tsp_spkcselect_frm(QWidget* parent = nullptr);
    bool listRows(const ld::stock::StockFilter& filter) override;
    void SpeedButton2Click() override;
    void SpeedButton55Click() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

namespace ld::stock {

// What tells one latest-price picker from another: its names, the documents
// it reads, and the partner code and mode its opener sets in gGlBs.
struct LatestLineKind {
    QString formName;      // "sp_gysspzjjhjlselect_frm"
    QString caption;       // "供应商--商品最近进货记录"
    QString section;       // "gysspzjjhjl": picker state section
    LatestLineSource source;
    QString Tgl_bs::*partner;
    int Tgl_bs::*mode;
    bool refusesStoppedGoods = false;  // "此商品信息已停用!" on picking a stopped item
    QString dateTitle = QStringLiteral("最近进货日期");  // title of the latest line's date `zjkdrq`
};

// A latest-price picker: per goods item the latest line traded with the
// opener's partner; a pick appends at that line's price and discount. The
// list is fetched at creation and again by reloadForPartner when the opener's
// partner changed. Its search dialog lives until the picker closes.
class LatestLinePicker : public LinePicker {
    Q_OBJECT
public:
    LatestLinePicker(const LatestLineKind& kind, QWidget* parent);
    bool listRows(const StockFilter& filter) override;
    // The start list for the partner now in gGlBs.
    bool reloadForPartner();
    // The opener hides its discount column: so does the picker, and picks get discount 1.
    void hideDiscount();
    void SpeedButton2Click() override;
    void SpeedButton55Click() override;
    StockSearchDialog* findForm() const { return m_find; }

protected:
    void closeEvent(QCloseEvent* e) override;
    virtual StockSearchDialog* createFindForm() = 0;

private:
    void designColumns();
    const LatestLineKind& m_kind;
    QPointer<StockSearchDialog> m_find;
    bool m_discountHidden = false;
};

}  // namespace ld::stock

// The supplier latest-purchase picker, caption "供应商--商品最近进货记录":
// the latest receipt lines of supplier gGlBs.gysbh_zj.
class Tsp_gysspzjjhjlselect_frm : public ld::stock::LatestLinePicker {
    Q_OBJECT
public:
    explicit Tsp_gysspzjjhjlselect_frm(QWidget* parent = nullptr);
    bool reloadForSupplier() { return reloadForPartner(); }

protected:
    ld::stock::StockSearchDialog* createFindForm() override;
};

extern QPointer<Tsp_spkcselect_frm> sp_spkcselect_frm;
extern QPointer<Tsp_gysspzjjhjlselect_frm> sp_gysspzjjhjlselect_frm;
