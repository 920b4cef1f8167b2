#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "goods/pickers/pickers_ops.h"

class QTableWidget;
class QWidget;

// The custom-column criteria frame embedded by the search dialogs that filter
// by goods ("sp_sp_zdyl_find_frm1" in "Panel_zdyl"): one row per custom
// column, the value typed or picked from its common values. RowValid is "N"
// while a row is tested and after it failed, "Y" after it passed.
class Tsp_sp_zdyl_find_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_sp_zdyl_find_frm(QWidget* parent = nullptr);
    void setRows(std::vector<ld::goods::CriterionRow> rows);
    // The rows with the values as typed.
    std::vector<ld::goods::CriterionRow> rows() const;
    int rowCount() const { return int(m_rows.size()); }
    void setValue(int row, const QString& value);
    // Tests every filled row; the first failure shows its message.
    bool postRows();
    QString RowValid;

private:
    QTableWidget* m_grid = nullptr;
    std::vector<ld::goods::CriterionRow> m_rows;
};

// The criteria frame's rows from the login definitions.
std::vector<ld::goods::CriterionRow> loginCriterionRows(bool fromPicker);

// The detailed goods search: builds one statement over sp_spb from the
// criteria and hands it to the opener's list (TargetQuery), which reopens; the
// dialog stays open for the next search.
class Tsp_spfind_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spfind_frm(QWidget* parent = nullptr);
    std::function<void(const ld::goods::Statement&)> TargetQuery;
    QString FromPicker;
    Tsp_sp_zdyl_find_frm* criteriaFrame() const { return m_frame; }
    void SpeedButton1Click();  // 确定&Y
    void SpeedButton4Click();  // "▼" of 分类名称: the category picker
    void SpeedButton3Click();  // "▼" of 客户编号
    void SpeedButton7Click();  // "▼" of 供应商编号
    void SpeedButton5Click();  // "▼" of 创建人编号
    void SpeedButton6Click();  // "▼" of 修改人编号

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void pickPartner(const char* box);
    void pickStaff(const char* box);
    QString m_category;  // the chosen category code shown as its name in Edit23
    Tsp_sp_zdyl_find_frm* m_frame = nullptr;
    QWidget* m_panel = nullptr;
    bool m_firstShow = true;
};

extern QPointer<Tsp_spfind_frm> sp_spfind_frm;
