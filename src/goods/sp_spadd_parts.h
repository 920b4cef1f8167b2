#pragma once

// What the goods entry form's files share: the list pages' grids, buttons
// and refusals, the partner pages' boxes, and the small widget helpers the
// form is built with.

#include <QString>
#include <QStringList>

#include "goods/goodsgrids.h"

class QLabel;
class QTableWidget;
class QToolButton;
class QWidget;

namespace ld::goods::entryform {

inline const QString kLoadFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// Per list page: its grid, the first of its five buttons (add, change,
// delete, store, cancel), the words of its "not stored" refusal and its tab.
struct PageSpec {
    const char* grid;
    int firstButton;
    const char* pending;
    const char* sheet;
};
const PageSpec kPages[4] = {
    {"DBGridEh5", 20, "客户--商品关联没有保存!", "TabSheet2"},
    {"DBGridEh3", 30, "供应商--商品关联没有保存!", "TabSheet4"},
    {"DBGridEh20", 40, "多条码没有保存!", "TabSheet8"},
    {"DBGridEh23", 50, "多单位没有保存!", "TabSheet23"},
};
// The boxes of the two partner pages: code, name, price, unit, part number, memo.
struct PartnerBoxes {
    const char *code, *name, *price, *unit, *part, *memo, *partnerButton, *unitButton;
};
const PartnerBoxes kPartnerBoxes[2] = {
    {"Edit13", "Edit14", "Edit81", "ComboBox71", "Edit82", "Memo3", "SpeedButton25", "SpeedButton71"},
    {"Edit10", "Edit11", "Edit91", "ComboBox81", "Edit92", "Memo2", "SpeedButton35", "SpeedButton81"},
};

QToolButton* button(QWidget* parent, const char* name, const QString& text);
QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles);
void setRow(QTableWidget* t, int row, const QStringList& cells);
QLabel* boxLabel(QWidget* parent, const QString& text, bool required);
bool isWebAddress(const QString& text);
// The side tab of the goods list that shows the same rows: its columns,
// titles, widths and saved layout serve the entry form's grid too.
const goods::SideTab& sideTabOf(const char* grid);

}  // namespace ld::goods::entryform
