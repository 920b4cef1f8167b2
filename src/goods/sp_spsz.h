#pragma once

#include <QDialog>
#include <QPointer>

#include "goods/columns_ops.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

// The goods settings: the custom column definitions (added, changed and
// deleted together with their real columns) and the goods code numbering.
// A change of the columns restarts the program when the dialog closes, so
// that every form loads the new columns. UI thread only.
class Tsp_spsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spsz_frm(QWidget* parent = nullptr);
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
    // Shows the definitions the search dialog's criteria select.
    void runSearch(const ld::goods::ColumnCriteria& criteria);

    const std::vector<ld::goods::ColumnDefinition>& definitions() const { return m_defs; }

protected:
    void done(int r) override;

private:
    void fill();
    QTableWidget* m_grid = nullptr;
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

// The definition editor, in mode "add", "update" or "look"; look mode walks
// Definitions with 上一笔&F and 下一笔&N.
class Tsp_spszadd_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spszadd_frm(QWidget* parent = nullptr);
    QString Mode = QStringLiteral("add");
    void load(const ld::goods::ColumnDefinition& d);
    // Look mode: shows Definitions[Current] read-only with the moves.
    void look(const std::vector<ld::goods::ColumnDefinition>& definitions, int current);
    void SpeedButton1Click();
    void SpeedButton57Click();  // 上一笔&F
    void SpeedButton58Click();  // 下一笔&N
    bool saved() const { return m_saved; }

private:
    void updateMoves();
    ld::goods::ColumnDefinition m_def;
    std::vector<ld::goods::ColumnDefinition> m_looked;
    int m_current = -1;
    bool m_saved = false;
};
