#pragma once

// What the goods pickers share on the form side: the custom-column
// definitions loaded at login in the dataset kit's form, the picker rules
// copied from the global picker parameters, the category tree and the
// small pieces of their tool rows.

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <array>
#include <optional>
#include <vector>

#include "goods/goods_ops.h"
#include "goods/pickers/line_ops.h"
#include "goods/pickers/pickers_ops.h"
#include "masterdata/pickerbase.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace ld::grid {
class DataGrid;
}
namespace ld::picture {
class PictureSlot;
}

class Tsp_sp01_frm;
class Tsp_sp_zdyl_find_frm;

namespace ld::goods {

class WebAddressPages;

// The goods custom columns loaded at login.
std::vector<dataset::CustomColumn> loginCustomColumns();
// Tsp_spbs, Tlszfc, gPickEdit, gScanBarcode, gPickCkbh and the display formats.
LineRules rulesFromGlobals();
dataset::NumberFormats formatsFromGlobals();

// Fills a tree with the goods categories under the root "商品分类信息" (code
// "0000"), expanded, the root selected. Codes are kept in Qt::UserRole.
void buildCategoryTree(QTreeWidget* tree, db::Connection& c);
QString currentCategory(const QTreeWidget* tree);

// Adds a tool button with its objectName and caption to a row.
QToolButton* addToolButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& caption);

// Loads picture `number` (1..19) of a goods item into a slot by the picture
// store `wz`: 1 downloads the web address (`address` when known, else the stored one),
// 0 reads the blob, any other value the file under `lj`. Decoding runs off the
// UI thread and lands only while the slot still holds its ticket.
void loadGoodsPicture(picture::PictureSlot* slot, db::Connection& c, int wz, const QString& lj, const QString& code,
                      int number, const std::optional<QString>& address = std::nullopt);
// Shows picture bytes already read from the database store (wz 0).
void showGoodsPictureBlob(picture::PictureSlot* slot, const QByteArray& blob);
// Loads pictures first..first+5 of a goods item into six slots: from the
// database store with one statement, otherwise one by one as loadGoodsPicture.
void loadGoodsPicturePage(const std::vector<picture::PictureSlot*>& places, db::Connection& c, int wz,
                          const QString& lj, const QString& code, int first,
                          const std::function<std::optional<QString>(int number)>& address = {});
// Empties a slot; a picture still on its way is dropped.
void clearPictureSlot(picture::PictureSlot* slot);

// The goods pictures of a goods list: the large picture pane "Panel11"
// (picture 01 in "Image11") and the side tab "高清图" with three pages of six
// (pictures 02..19 in "Image12".."Image29") and the web-address pages of the
// goods list after them. Each place reads only for a goods
// item it does not hold yet, and the pages only while the tab is showing.
// A click shows a picture enlarged under "code-NN". UI thread.
class GoodsPictures : public QObject {
public:
    GoodsPictures(QWidget* owner, QTabWidget* sideTabs);
    QWidget* pane() const { return m_pane; }  // Panel11, placed by the owner
    QWidget* tab() const { return m_tab; }    // TabSheet3
    picture::PictureSlot* slot(int number) const { return m_slots[number - 1]; }
    // Shows the pictures of `code` (empty: clears them).
    void show(const QString& code);
    // Pictures off: the pane and the tab are hidden and nothing is read.
    void setEnabled(bool on);

private:
    QWidget* m_pane = nullptr;
    QWidget* m_tab = nullptr;
    QTabWidget* m_sideTabs = nullptr;
    QTabWidget* m_pages = nullptr;
    std::vector<picture::PictureSlot*> m_slots;
    QString m_code, m_paneCode;
    std::array<QString, 3> m_pageCodes;
    WebAddressPages* m_addresses = nullptr;  // TabSheet11..TabSheet13
    bool m_on = true;
};

// A tool-row button: objectName and caption.
struct ButtonSpec {
    const char* name;
    const char* caption;
};

// The line pickers that list goods for one purpose (a supplier's linked
// goods, goods short of stock): buttons and "连续选择" on top, the category
// tree, the list and the goods-information frame. A pick appends the current
// row to gPickTarget through the line protocol; "连续选择" lives in
// "VurED.ini" under the picker's own section. Closing only hides the picker.
class LinePicker : public QDialog {
    Q_OBJECT
public:
    QCheckBox* continuous() const { return m_continuous; }
    grid::DataGrid* grid() const { return m_grid; }
    Tsp_sp01_frm* info() const { return m_info; }
    // Appends the current row as `mode` (kPickPriced or kPickStock; any other
    // mode appends nothing), with the link's price and trading unit when given
    // and, when `quantityField` is given, the row's own quantity from it.
    void pickCurrent(int mode, bool linked, const QString& quantityField = {});
    // Appends every row from the first as `pickCurrent` does, skipping stopped
    // goods; stops at the first failure with "添加商品编号" + code + "时出现错误!",
    // keeping the lines appended before it.
    void pickAll(int mode, const QString& quantityField = {});

protected:
    // With a `pageCaption` the picker sits on the one page "TabSheet1" of "PageControl1".
    LinePicker(QWidget* parent, const QString& section, std::initializer_list<ButtonSpec> buttons,
               const QString& pageCaption = {});
    // Reopens the list with a statement; failures show `failure`.
    bool runList(const Statement& s, const QString& failure);
    // The keys and buttons every line picker has: 全部 "SpeedButton1", 选中
    // "SpeedButton55" (also a double click and Enter in the list), 查询
    // "SpeedButton2", 退出 "SpeedButton6", a double click in the category
    // tree; then the tree is read. False after "出现错误,..." when it cannot
    // be read: the picker closes itself.
    bool wireList(std::function<void()> all, std::function<void()> pick, std::function<void()> search,
                  std::function<void()> category);
    // The list's designed columns in order; the custom columns follow them.
    // Every other field of the statement stays hidden.
    void setDesignedColumns(std::vector<masterdata::GridColumn> columns) { m_designed = std::move(columns); }
    void showEvent(QShowEvent* e) override;
    QToolButton* button(const char* name) const;
    QHBoxLayout* topRow() const { return m_top; }
    QTreeWidget* tree() const { return m_tree; }
    std::vector<dataset::CustomColumn> m_custom;  // shown in documents

private:
    // Appends the data set's current row; the caller has checked it.
    AppendOutcome appendRow(int mode, bool linked, const QString& quantityField);
    QString m_section;
    std::vector<masterdata::GridColumn> m_designed;
    QHBoxLayout* m_top = nullptr;
    QTreeWidget* m_tree = nullptr;
    grid::DataGrid* m_grid = nullptr;
    QCheckBox* m_continuous = nullptr;
    Tsp_sp01_frm* m_info = nullptr;
};

// What the search dialogs of the line pickers collect.
struct LineCriteria {
    QString exactSpbh, spmc, flbh, unit, spgg, txm, lh, spms;  // lh: the partner's part number
    QString mrgysbh, mrgysmc;  // the goods' default supplier: code, name contained
    std::vector<CriterionRow> custom;
};

// The search dialog of a line picker ("查询"): goods code with the goods
// picker's "▼", name, category with the category picker's "▼", unit, and the
// boxes the picker adds. "确定&Y" hands the criteria to `Search` and stays
// open. Closing frees the goods and category pickers it created.
class LineFindDialog : public QDialog {
    Q_OBJECT
public:
    std::function<void(const LineCriteria&)> Search;
    void SpeedButton1Click();  // 确定&Y
    void SpeedButton4Click();  // "▼" of 分类名称
    void SpeedButton6Click();  // "▼" of 商品编号
    void SpeedButton7Click();  // "▼" of 默认供应商编号

protected:
    // `unitLabel` names the unit box; a `partNumberLabel` adds the part-number box;
    // `criteria` adds the custom-column criteria frame; `defaultSupplier` adds
    // the boxes of the goods' default supplier, code (with the partner
    // picker's "▼") and name.
    LineFindDialog(QWidget* parent, const QString& unitLabel, const QString& partNumberLabel, bool criteria,
                   bool defaultSupplier = false);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLineEdit* box(const char* name) const;
    QString m_category;
    bool m_firstShow = true;
    bool m_ownsGoodsPicker = false;
    bool m_ownsCategoryPicker = false;
    QWidget* m_panel = nullptr;
    ::Tsp_sp_zdyl_find_frm* m_frame = nullptr;
};

}  // namespace ld::goods
