#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "money/offset_ops.h"
#include "shell/mdichild.h"

class QRadioButton;
class QToolButton;

namespace ld::grid {
class DataGrid;
}

namespace ld::money {

class MoneyEntryForm;

// The advances of one offset kind, by default those not yet fully offset,
// with the offset lines of the current one below: 冲款 opens the entry form
// over an audited advance, 完成 marks it finished, 删除 removes its offsets,
// 查看 shows them. Every button checks its right again when pressed; UI
// thread only.
class OffsetListForm : public shell::MdiChild {
    Q_OBJECT
public:
    OffsetListForm(const OffsetKind& kind, QWidget* parent = nullptr);

    const OffsetKind& kind() const { return m_kind; }
    grid::DataGrid* headerGrid() const { return m_headers; }
    grid::DataGrid* lineGrid() const { return m_lines; }
    QString currentNumber() const;
    bool locate(const QString& djbh);

    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton10Click();  // 未完成
    void SpeedButton3Click();   // 冲款
    void SpeedButton33Click();  // 完成
    void SpeedButton4Click();   // 删除
    void SpeedButton82Click();  // 查看
    void SpeedButton12Click();  // 设置

    // Creates the entry form of a mode ("update", "look") on the current
    // advance; the caller shows and frees it.
    MoneyEntryForm* createEntry(const QString& mode);

private:
    void list(const QString& where);
    void reload();
    void loadLines();
    void openEntry(const QString& mode);
    QString currentText(const QString& field) const;

    const OffsetKind& m_kind;
    grid::DataGrid* m_headers = nullptr;
    grid::DataGrid* m_lines = nullptr;
    QString m_where;
    QString m_loadedNumber;
    QHash<QString, QToolButton*> m_buttons;
};

// What follows a save of the offsets: print or nothing.
class OffsetSettingsForm : public QDialog {
    Q_OBJECT
public:
    OffsetSettingsForm(const OffsetKind& kind, QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定

private:
    const OffsetKind& m_kind;
    QRadioButton* m_print = nullptr;
};

void registerOffsetActions();

}  // namespace ld::money

class Tsp_yfcyfgl_frm : public ld::money::OffsetListForm {
    Q_OBJECT
public:
    explicit Tsp_yfcyfgl_frm(QWidget* parent = nullptr);
};
class Tsp_yscysgl_frm : public ld::money::OffsetListForm {
    Q_OBJECT
public:
    explicit Tsp_yscysgl_frm(QWidget* parent = nullptr);
};
extern QPointer<Tsp_yfcyfgl_frm> sp_yfcyfgl_frm;
extern QPointer<Tsp_yscysgl_frm> sp_yscysgl_frm;
