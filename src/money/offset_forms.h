#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>

#include "family/formsupport.h"
#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "money/money_forms.h"
#include "money/offset_ops.h"
#include "shell/mdichild.h"

class QRadioButton;
class QToolButton;

namespace ld::grid {
class DataGrid;
}

namespace ld::money {


// The columns of an offset list's advances and of their offset lines, which
// the entry form shows too.
std::vector<family::FormColumn> advanceColumns(const OffsetKind& k);
std::vector<family::FormColumn> offsetLineColumns(const OffsetKind& k);

// The advances of one offset kind, by default those not yet fully offset,
// with the offset lines of the current one below: 冲款 opens the entry form
// over an audited advance, 完成 marks it finished, 删除 removes its offsets,
// 查看 shows them; search, print, export and grid columns as in the other
// lists. Every button checks its right again when pressed; UI thread only.
class OffsetListForm : public MoneyList {
    Q_OBJECT
public:
    OffsetListForm(const OffsetKind& kind, QWidget* parent = nullptr);

    const OffsetKind& kind() const { return m_kind; }
    // Lists the advances anew on the advance; when the listing leaves it
    // out, lists it alone.
    bool showDocument(const QString& djbh);
    // Lists the advances the criteria of the search dialog select, newest first.
    bool showSearch(const family::reports::ReportSearch& search);
    void reload(const QString& djbh = {}) override;
    // Offsets are never audited.
    bool auditNumber(const QString&, QWidget*) override { return false; }

    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton10Click();  // 未完成
    void SpeedButton3Click();   // 冲款
    void SpeedButton33Click();  // 完成
    void SpeedButton4Click();   // 删除
    void SpeedButton5Click();   // 查询
    void SpeedButton82Click();  // 查看
    void SpeedButton12Click() override;  // 设置

    // Creates the entry form of a mode ("update", "look") on the current
    // advance; the caller shows and frees it.
    family::DocumentEntryForm* createEntry(const QString& mode);

private:
    void list(const QString& where, const QVariantList& values = {});
    void openEntry(const QString& mode);
    ListPrint printSpec() const override;
    bool listAlone(const QString& djbh) override;

    const OffsetKind& m_kind;
    const std::vector<family::FormColumn> m_advanceColumns;
    const std::vector<family::FormColumn> m_lineColumns;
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

// Registers the offset lists and the offset detail and summary reports of both kinds.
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

// The offset detail and summary reports: each is the generic report window
// configured by its descriptor.
LD_REPORT_FORM(Tsp_yfcyfmx_frm, sp_yfcyfmx_frm)
LD_REPORT_FORM(Tsp_yfcyfhz_frm, sp_yfcyfhz_frm)
LD_REPORT_FORM(Tsp_yscysmx_frm, sp_yscysmx_frm)
LD_REPORT_FORM(Tsp_yscyshz_frm, sp_yscyshz_frm)
