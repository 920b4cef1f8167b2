#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

#include "goods/goods_ops.h"
#include "goods/pickers/line_ops.h"
#include "goods/pickers/pickerforms.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QLabel;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace ld::grid {
class DataGrid;
}
namespace ld::ui {
class Commands;
}

// The goods picker: the one window through which an operator chooses goods.
// Calling protocol: the caller posts its lines, sets gSpSpbs.spxzms,
// gPickTarget, gPickEdit and gScanBarcode (gPickCkbh and gLszfc.ckmc where it
// has them), creates the picker into sp_spselect_frm unless it exists, sets
// PickOnce and calls exec(). Mode 0 leaves the pick in gSp (taken when
// gSp.xzcs is 2); every other mode has appended its rows to gPickTarget by the
// line protocol when exec() returns. Closing only hides the picker; the
// caller frees it when the caller closes. UI thread only.
class Tsp_spselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spselect_frm(QWidget* parent = nullptr);

    QString PickOnce = QStringLiteral("N");      // "Y": close after one pick
    QString BarcodesTaken = QStringLiteral("N");  // set by the barcode chooser

    ld::grid::DataGrid* grid() const { return m_grid; }
    // Replaces the list (a caller's own query of matching goods).
    void runList(const ld::goods::Statement& s);

    virtual void SpeedButton55Click();  // 选中&S
    void SpeedButton2Click();   // 添加&N
    void SpeedButton3Click();   // 修改&E
    void SpeedButton4Click();   // 删除&D
    void SpeedButton66Click();  // 最近&U
    void SpeedButton1Click();   // 全部&A
    void SpeedButton20Click();  // quick filter 查询&Y
    void SpeedButton5Click();   // 查询&F
    void SpeedButton82Click();  // 查看&V
    void TreeView1DblClick();
    void CheckBox1Click();

    ld::goods::GoodsPictures* pictures() const { return m_pictures; }
    // The goods code of the current list row, empty without rows.
    QString currentCode() const;

protected:
    // The copy picker shares the list, tree, searches, side tabs and
    // pictures, without maintenance, "连续选择", rights or modes.
    enum class Variant { Picker, Copy };
    Tsp_spselect_frm(QWidget* parent, Variant variant);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    ld::dataset::DataSet* currentRow() const;

private:
    void setUp();
    void applyRights();
    void openEntry(const QString& mode);
    void refreshTab();
    void layoutFailed();
    bool m_closing = false;
    bool pickBarcodes(const ld::goods::GoodsPick& g, const ld::goods::LineRules& r,
                      const ld::goods::LineSources& s);

    QTreeWidget* m_tree = nullptr;
    ld::grid::DataGrid* m_grid = nullptr;
    QCheckBox* m_continuous = nullptr;
    QTabWidget* m_tabs = nullptr;
    // Add, modify and delete, each checked in its handler (none in the copy variant).
    ld::ui::Commands* m_commands = nullptr;
    ld::goods::GoodsPictures* m_pictures = nullptr;
    Variant m_variant = Variant::Picker;
    ld::goods::Statement m_list;
    std::vector<ld::grid::DataGrid*> m_tabGrids;
    std::vector<QString> m_tabCodes;
    std::vector<ld::dataset::CustomColumn> m_custom;
};

extern QPointer<Tsp_spselect_frm> sp_spselect_frm;

// The barcode chooser of the label mode: the goods item's own barcode
// (ticked) and its extra barcodes; "确定&Y" appends one label line per ticked
// barcode to gPickTarget and tells the goods picker so.
class Tsp_txmselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_txmselect_frm(QWidget* parent = nullptr);
    void fill(const QString& own, const QStringList& extra);
    QStringList ticked() const;
    void setTicked(int row, bool on);

    ld::goods::GoodsPick goods;
    ld::goods::LineRules rules;
    ld::goods::LineSources sources;
    Tsp_spselect_frm* picker = nullptr;

    void SpeedButton1Click();  // 确定&Y
    void SpeedButton3Click();  // 全选
    void SpeedButton4Click();  // 全空
    void SpeedButton5Click();  // 反选

private:
    QTableWidget* m_list = nullptr;
    QLabel* m_count = nullptr;  // the record-count footer
};

extern QPointer<Tsp_txmselect_frm> sp_txmselect_frm;

namespace ld::goods {

// A scanned or typed barcode in an entry form: one matching goods item is
// appended at once; several open a fresh goods picker over just those (one
// pick) and free it afterwards. Answers how many goods matched (0: the caller
// says so). The caller has set the picker globals as for the goods button.
int pickByBarcode(QWidget* parent, const QString& barcode);

}  // namespace ld::goods
