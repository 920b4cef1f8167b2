#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

#include "family/documentforms.h"
#include "family/documentpicker.h"
#include "family/listwindow.h"
#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reporttemplate.h"
#include "kit/ui/formfill.h"
#include "money/money_ops.h"
#include "shell/mdichild.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ld::dataset {
class DataSet;
}
namespace ld::grid {
class DataGrid;
class GridRows;
}

namespace ld::money {

struct OffsetKind;

// The management list of payments or receipts: the document list built from
// the side's kind (whose questions and print are the side's), with the side's
// list search and its entry form.
const family::KindForms& moneyListForms(const MoneyKind& kind);

// The entry form of one payment or receipt in the modes "add", "update" and
// "look": the family's entry form over the side's document kind with the
// money hooks, which add the money header section and the write-off lines,
// each made from the settled document it names. Over an offset kind it edits
// the offset lines of an audited advance instead ("update", "look"): the
// advance's boxes stay read-only and 保存 saves the offsets. The list sets
// Mode and HeaderQuery; the caller owns the form.
family::DocumentEntryForm* newMoneyEntryForm(const MoneyKind& kind, const OffsetKind* offset, QWidget* parent);

// The settled documents a payment or receipt may write off, on four tabs:
// every kind (amounts in the line's sign) and each kind alone. Picks append
// write-off lines to the entry form; 完成 marks a document settled without
// money (under the list's audit right); 查询 narrows the current tab with the
// settled kind's search; 查看 shows a document in its own entry form. A new
// picker for every opening.
class SettledDocumentPicker : public family::DocumentPicker {
    Q_OBJECT
public:
    // How picks reach the entry form's lines: each appends a line, or a pick
    // replaces the current line and closes the picker.
    enum class Mode { Append = 1, Replace = 100 };
    SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::LineSetEditor& lines,
                          Mode mode = Mode::Append);
    // The same on the first line set of an entry form.
    SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::DocumentEntryForm* entry,
                          Mode mode = Mode::Append);
    void setTab(int index);
    // Shows on the current tab the documents of a search condition (" AND ...").
    void showSearch(const QString& condition, const QVariantList& values) override;
    void SpeedButton66Click() override;
    void SpeedButton1Click() override;
    void SpeedButton10Click() override;
    void SpeedButton55Click() override;
    void SpeedButton2Click() override;
    void SpeedButton5Click() override;

protected:
    // The current tab's grids.
    family::ListGrids& listed() const override;

private:
    // A search's clauses ("a = ? AND b = ?", empty for none) and their values.
    struct Search {
        QString clauses;
        QVariantList values;
    };
    void list(PickerList which, const std::optional<Search>& search = std::nullopt);
    // The line for settled document `djbh` written into the entry form as
    // the mode says; false when it is gone or the line was refused.
    bool take(const QString& djbh);
    // After a pick: closes unless picking goes on.
    void closeAfterPick();
    // The checks of one pick; the message of a refusal, empty when it may go.
    QString refusal(int row, bool all) const;

    const MoneyKind& m_kind;
    QString m_partner;
    family::LineSetEditor& m_lines;
    Mode m_mode;
    QTabWidget* m_tabs = nullptr;
    std::vector<family::ListGrids*> m_pages;
};

// The orders an advance may pay the deposit of: the side's order kind
// picked by number into the entry form's order box.
class DepositOrderPicker : public family::DocumentNumberPicker {
    Q_OBJECT
public:
    DepositOrderPicker(const MoneyKind& kind, const QString& partner, QLineEdit* target, QWidget* parent);
};

void registerMoneyActions();

}  // namespace ld::money

class Tsp_fkdgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_fkdgl_frm(QWidget* parent = nullptr);
};
class Tsp_skdgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_skdgl_frm(QWidget* parent = nullptr);
};
extern QPointer<Tsp_fkdgl_frm> sp_fkdgl_frm;
extern QPointer<Tsp_skdgl_frm> sp_skdgl_frm;

// The detail and summary reports of both sides.
class Tsp_fkdmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_fkdmx_frm(QWidget* parent = nullptr);
};
class Tsp_skdmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_skdmx_frm(QWidget* parent = nullptr);
};
class Tsp_fkdhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_fkdhz_frm(QWidget* parent = nullptr);
};
class Tsp_skdhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_skdhz_frm(QWidget* parent = nullptr);
};
extern QPointer<Tsp_fkdmx_frm> sp_fkdmx_frm;
extern QPointer<Tsp_skdmx_frm> sp_skdmx_frm;
extern QPointer<Tsp_fkdhz_frm> sp_fkdhz_frm;
extern QPointer<Tsp_skdhz_frm> sp_skdhz_frm;
