#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "shell/mdichild.h"

#include "family/documentkind.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace ld::dataset {
class DataSet;
}
namespace ld::grid {
class DataGrid;
class PickListDelegate;
}

// The goods structure list ("商品构造表"): the newest structures above, the
// current one's components below, a quick search on code, product code and
// name; add, modify, look, delete and the numbering settings. UI thread only.
class Tsp_spgz_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_spgz_frm(QWidget* parent = nullptr);
    ld::grid::DataGrid* headerGrid() const { return m_headers; }
    ld::grid::DataGrid* lineGrid() const { return m_lines; }
    QString currentCode() const;
    void reload(const QString& gzbh = {});
    void SpeedButton1Click();   // 全部
    void SpeedButton2Click();   // 添加
    void SpeedButton3Click();   // 修改
    void SpeedButton4Click();   // 删除
    void SpeedButton82Click();  // 查看
    void SpeedButton12Click();  // 设置: the numbering of structure codes
    void SpeedButton20Click();  // quick search
    void loadComponents();

private:
    void openEntry(const QString& mode);
    ld::grid::DataGrid* m_headers;
    ld::grid::DataGrid* m_lines;
    QLineEdit* m_code;
    QLineEdit* m_spbh;
    QLineEdit* m_spmc;
};

// The entry form of one goods structure in the modes "add", "update" and
// "look": the product, its yield quantity and unit, the components typed by
// code. The save checks and writes through the structure operations; a new
// structure takes its code from the sequence or as typed.
class Tsp_spgzadd_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_spgzadd_frm(const QString& mode, const QString& gzbh, QWidget* parent = nullptr);
    ~Tsp_spgzadd_frm() override;
    ld::dataset::DataSet* lines() const { return m_data.get(); }
    QString code() const;
    bool saved() const { return m_saved; }
    void Edit21Exit();          // the product's names follow its code
    void SpeedButton7Click();   // 增行 by the code in Edit5
    void SpeedButton10Click();  // 删行
    void SpeedButton2Click();   // 保存

private:
    void clear();
    void load(const QString& gzbh);
    QString m_mode;
    std::unique_ptr<ld::dataset::DataSet> m_data;
    ld::grid::DataGrid* m_grid;
    ld::grid::PickListDelegate* m_units;
    QComboBox* m_unit;
    QToolButton* m_save;
    bool m_saved = false;
};

namespace ld::stock {
// The designed columns of the structure grids (list and picker): the
// structures above, their components below.
std::vector<family::FormColumn> structureHeaderColumns();
const std::vector<family::FormColumn>& structureComponentColumns();
// The quick search of the structure list and picker, added to `row` of
// `parent`: 构造编号%, 商品编号%, 商品名称% and 查询&Y; Enter in a box searches too.
struct StructureSearchBoxes {
    QLineEdit* code;
    QLineEdit* spbh;
    QLineEdit* spmc;
};
StructureSearchBoxes addStructureSearch(QWidget* parent, QHBoxLayout* row, const std::function<void()>& search);
// Registers kcgl_spgzb.
void registerStructureActions();
}  // namespace ld::stock
