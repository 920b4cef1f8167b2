#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "shell/mdichild.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace ld::ui {
class Commands;
}
namespace ld::grid {
class DataGrid;
}

// The scope of a new stocktake: a warehouse open for stocktaking, whole or
// one goods category of it. Kept by its entry form between two new
// documents, so it shows the last choice again.
class Tsp_ckandspflselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_ckandspflselect_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定
    void SpeedButton3Click();  // the category picker
    bool picked() const { return m_picked; }
    QString ckbh, ckmc, spflbh, spflmc;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showCategory();
    QRadioButton* m_whole;
    QRadioButton* m_category;
    QComboBox* m_warehouse;
    QLineEdit* m_categoryBox;
    QWidget* m_categoryRow;
    QString m_categoryCode;
    bool m_picked = false;
};

// 盘点开启与关闭: the warehouses with their stocktake flag, opened and
// closed for stocktaking one at a time.
class Tsp_pdkqygb_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_pdkqygb_frm(QWidget* parent = nullptr);
    ld::grid::DataGrid* grid() const { return m_grid; }
    void SpeedButton1Click();  // 全部
    void SpeedButton2Click();  // 开启盘点
    void SpeedButton3Click();  // 关闭盘点

private:
    void list(int limit);  // the warehouses by name, at most `limit` (0: all)
    void change(bool open);
    ld::ui::Commands* m_commands = nullptr;  // each handler starts with its check
    ld::grid::DataGrid* m_grid;
    int m_limit = 100;
};

// 商品成本计算方式: the stock cost method and, for the two methods whose
// cost the audits keep, the kinds whose incoming lines take part.
class Tsp_spcbjsfs_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spcbjsfs_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定
    void ComboBox1Change();

private:
    QComboBox* m_method;
    QTableWidget* m_kinds;
};

extern QPointer<Tsp_pdkqygb_frm> sp_pdkqygb_frm;
