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
    void SpeedButton1Click();  // 确定&Y of the numbering page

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

// The definition editor, in mode "add" or "update".
class Tsp_spszadd_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spszadd_frm(QWidget* parent = nullptr);
    QString Mode = QStringLiteral("add");
    void load(const ld::goods::ColumnDefinition& d);
    void SpeedButton1Click();
    bool saved() const { return m_saved; }

private:
    ld::goods::ColumnDefinition m_def;
    bool m_saved = false;
};
