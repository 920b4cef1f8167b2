#pragma once

// What the goods pickers share on the form side: the custom-column
// definitions loaded at login in the dataset kit's form, the picker rules
// copied from the global picker parameters, the category tree and the
// small pieces of their tool rows.

#include <QDialog>
#include <vector>

#include "goods/goods_ops.h"
#include "goods/pickers/line_ops.h"

class QCheckBox;
class QHBoxLayout;
class QToolButton;
class QTreeWidget;

namespace ld::grid {
class DataGrid;
}

class Tsp_sp01_frm;

namespace ld::goods {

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

}  // namespace ld::goods
