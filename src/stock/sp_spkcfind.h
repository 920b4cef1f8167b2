#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "stock/stock_views_ops.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace ld::stock {

// The stock search dialog: seven goods criteria and, unless the list has no
// warehouse, the warehouse name or a multi-choice filter text. "确定&Y" hands
// the filled criteria to its list, which replaces its rows; the dialog stays
// open and keeps its criteria while it lives. The chosen category's code is
// kept beside its shown name, which is read-only. UI thread only.
class StockSearchDialog : public QDialog {
    Q_OBJECT
public:
    using Runner = std::function<bool(const StockFilter&)>;
    StockSearchDialog(const QString& formName, bool withWarehouse, QWidget* parent = nullptr);
    // The list this dialog's searches replace.
    void setRunner(Runner run) { m_run = std::move(run); }
    StockFilter filter() const;
    QComboBox* warehouseBox() const { return ComboBox120; }
    const QString& categoryCode() const { return m_categoryCode; }

    void SpeedButton1Click();  // 确定&Y
    void SpeedButton4Click();  // the goods-category picker

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();

    Runner m_run;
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
