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

// The list of one offset kind's advances: the document list built from the
// offset's list kind, by default the advances not yet fully offset, with the
// offset lines of the current one below. 冲款 opens the entry form over an
// audited advance, 完成 marks it finished, 删除 removes its offsets, 查看
// shows them; search, print, export and grid columns as in the other lists.
const family::KindForms& offsetListForms(const OffsetKind& kind);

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

class Tsp_yfcyfgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_yfcyfgl_frm(QWidget* parent = nullptr);
};
class Tsp_yscysgl_frm : public ld::family::DocumentListForm {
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
