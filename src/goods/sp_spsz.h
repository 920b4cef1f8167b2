#pragma once

#include <QDialog>
#include <QPointer>

#include "goods/columns_ops.h"
#include "kit/dataset/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace ld::grid {
class DataGrid;
}

// The goods settings: the custom column definitions (added, changed and
// deleted together with their real columns) and the goods code numbering.
// A change of the columns restarts the program when the dialog closes, so
// that every form loads the new columns. UI thread only.
class Tsp_spsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spsz_frm(QWidget* parent = nullptr);
    ~Tsp_spsz_frm() override;
    // Loads the numbering and the definitions; false after a failure (shown).
    bool prepare();

    QString ColumnsChanged = QStringLiteral("N");

    void SpeedButton3Click();  // 全部&A
    void SpeedButton4Click();  // 添加&N
    void SpeedButton5Click();  // 修改&E
    void SpeedButton6Click();  // 删除&D
    void SpeedButton7Click();  // 查询&F
    void SpeedButton82Click(); // 查看&V
    void SpeedButton1Click();  // 确定&Y of the numbering page
    void SpeedButton_wglClick();  // 网格列&T
    // Shows the definitions the search dialog's criteria select.
    void runSearch(const ld::goods::ColumnCriteria& criteria);

    const std::vector<ld::goods::ColumnDefinition>& definitions() const { return m_defs; }

protected:
    void done(int r) override;

private:
    void fill();
    // The definition under the grid's cursor (the grid may be sorted), or -1.
    int currentDefinition() const;
    ld::dataset::DataSet m_data;  // the grid's rows, one per definition
    ld::grid::DataGrid* m_grid = nullptr;
    QCheckBox* m_auto = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_digits = nullptr;
    std::vector<ld::goods::ColumnDefinition> m_defs;
};

// The definition search "查询自定义列": created at the first search and kept
// while the settings dialog is open; each 确定&Y reruns the opener's list
// and the dialog stays open.
class Tsp_spszfind_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spszfind_frm(Tsp_spsz_frm* opener);
    void SpeedButton1Click();  // 确定&Y
    ld::goods::ColumnCriteria criteria() const;

private:
    Tsp_spsz_frm* m_opener;
};

// The definition editor, in mode "add", "update" or "look". The opener sets
// Mode and, for update and look, Definitions (its list) with Current on the
// row to show, then calls prepare() and shows it modally. Update mode with
// 继续修改下一笔 and look mode walk Definitions. UI thread only.
class Tsp_spszadd_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spszadd_frm(QWidget* parent = nullptr);
    QString Mode = QStringLiteral("add");
    std::vector<ld::goods::ColumnDefinition> Definitions;
    int Current = -1;

    // Sets caption and buttons for Mode and fills the boxes.
    void prepare();
    void SpeedButton1Click();   // 确定&Y
    void SpeedButton57Click();  // 上一笔&F
    void SpeedButton58Click();  // 下一笔&N
    // True once a definition was saved while the editor was open.
    bool saved() const { return m_saved; }

private:
    void load(const ld::goods::ColumnDefinition& d);
    // After a saved add: only the code goes when 保存后保留数据 is ticked.
    void clearForNext();
    void updateMoves();
    ld::goods::ColumnDefinition m_def;
    bool m_saved = false;
};
