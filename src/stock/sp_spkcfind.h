#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "stock/stock_views_ops.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace ld::family::reports {
class CustomCriteriaPanel;
}

namespace ld::stock {

// What a stock search dialog asks beside the seven goods criteria: the
// stock lists add the warehouse and the goods custom columns; the supplier's
// goods list asks neither.
enum class SearchScope { StockRows, SupplierGoods };

// The stock search dialog: seven goods criteria (the goods code with its
// "▼" goods picker) and, for stock rows, the warehouse name or a
// multi-choice filter text and the custom-column criteria panel, shown when a
// custom column exists. "确定&Y" hands the filled criteria to its list, which
// replaces its rows; the dialog stays open and keeps its criteria while it
// lives. The chosen category's code is kept beside its shown name, which is
// read-only. UI thread only.
class StockSearchDialog : public QDialog {
    Q_OBJECT
public:
    using Runner = std::function<bool(const StockFilter&)>;
    StockSearchDialog(const QString& formName, SearchScope scope, QWidget* parent = nullptr);
    // The list this dialog's searches replace.
    void setRunner(Runner run) { m_run = std::move(run); }
    // The criteria as typed; false when a custom-column value was refused
    // (the criteria frame has said why).
    bool filter(StockFilter& out) const;
    QComboBox* warehouseBox() const { return ComboBox120; }
    ld::family::reports::CustomCriteriaPanel* customPanel() const { return m_custom; }
    const QString& categoryCode() const { return m_categoryCode; }

    void SpeedButton1Click();  // 确定&Y
    void SpeedButton4Click();  // the goods-category picker
    void SpeedButton6Click();  // the goods picker
    void SpeedButton81Click(); // 多仓库: the warehouse multi-choice picker

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();

    Runner m_run;
    ld::family::reports::CustomCriteriaPanel* m_custom = nullptr;
    QString m_categoryCode;
    bool m_firstShow = true;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QComboBox* ComboBox22;
    QLineEdit* Edit1;
    QLineEdit* Edit32;
    QLineEdit* Edit30;
    QComboBox* ComboBox120 = nullptr;
};

}  // namespace ld::stock

// The four members: the two pages of the stock view, the stock picker and
// the supplier latest-purchase picker (no warehouse criterion).
class Tsp_spkc1_find_frm : public ld::stock::StockSearchDialog {
    Q_OBJECT
public:
    explicit Tsp_spkc1_find_frm(QWidget* parent = nullptr);
};
class Tsp_spkc2_find_frm : public ld::stock::StockSearchDialog {
    Q_OBJECT
public:
    explicit Tsp_spkc2_find_frm(QWidget* parent = nullptr);
};
class Tsp_spkcselect2_find_frm : public ld::stock::StockSearchDialog {
    Q_OBJECT
public:
    explicit Tsp_spkcselect2_find_frm(QWidget* parent = nullptr);
};
class Tsp_gysspzjjhjlselect_find_frm : public ld::stock::StockSearchDialog {
    Q_OBJECT
public:
    explicit Tsp_gysspzjjhjlselect_find_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_spkc1_find_frm> sp_spkc1_find_frm;
extern QPointer<Tsp_spkc2_find_frm> sp_spkc2_find_frm;
extern QPointer<Tsp_spkcselect2_find_frm> sp_spkcselect2_find_frm;
extern QPointer<Tsp_gysspzjjhjlselect_find_frm> sp_gysspzjjhjlselect_find_frm;
