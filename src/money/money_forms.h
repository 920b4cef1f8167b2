#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

#include "family/documentforms.h"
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

// The print of a list's current document above its lines: the template key
// and caption (the list's), the printed title, the header's columns and the
// lines' columns, and the two grids holding them.
struct ListPrint {
    QString key;
    QString caption;
    QString title;
    const std::vector<family::FormColumn>& headerColumns;
    const std::vector<family::FormColumn>& lineColumns;
    grid::DataGrid* headers;
    grid::DataGrid* lines;
};
// The template a print starts from when none is stored: the header, the
// lines with their titles in "YMemo500" to "YMemo507", the "合计" label in
// "YMemo508" and the amount in capitals in "YMemo88".
report::ReportTemplate listPrintTemplate(const ListPrint& p);
// Prints with the lines the grid holds. With lines the amount in capitals is
// their total of `bckje`; without lines it is the header's total and the
// lines' titles and totals stay off the paper.
report::ReportPreview* printListDocument(QWidget* parent, const ListPrint& p);
// Opens the designer with the lines as its sample rows, kept in `rows` while it is open.
void designListDocument(QWidget* parent, const ListPrint& p, std::unique_ptr<grid::GridRows>& rows);

// The print of the payment, receipt and offset lists: the current document
// above its lines (printListDocument) in print and design, the designer's
// sample rows kept while it is open. The hooks of one list; UI thread only.
class ListPrintHooks : public family::DocumentHooks {
public:
    bool printDocument(family::DocumentListForm& list, QWidget* parent,
                       QPointer<report::ReportPreview>& preview) override;
    bool designDocument(family::DocumentListForm& list) override;

protected:
    virtual ListPrint printSpec(family::DocumentListForm& list) const = 0;

private:
    std::unique_ptr<grid::GridRows> m_designRows;
};
// The print of `list`'s current document under `title`, its header and lines
// in these columns (which outlive the print).
ListPrint moneyListPrint(family::DocumentListForm& list, const QString& title,
                         const std::vector<family::FormColumn>& headerColumns,
                         const std::vector<family::FormColumn>& lineColumns);

// The management list of payments or receipts: the document list built from
// the side's kind, with the side's list search, its entry form and the money
// steps' questions and print as its hooks.
const family::KindForms& moneyListForms(const MoneyKind& kind);

// The entry form of one payment or receipt in the modes "add", "update" and
// "look": the family's entry form over the side's document kind with the
// money hooks, which add the money header section and the write-off lines,
// each made from the settled document it names. Over an offset kind it edits
// the offset lines of an audited advance instead ("update", "look"): the
// advance's boxes stay read-only and 保存 saves the offsets. The list sets
// Mode and HeaderQuery; the caller owns the form.
family::DocumentEntryForm* newMoneyEntryForm(const MoneyKind& kind, const OffsetKind* offset, QWidget* parent);
// Appends and posts a made line; false after the refusal was shown.
bool appendWriteOff(family::DocumentEntryForm& f, const WriteOffLine& line);
// Writes a made line over the current one: the line being typed, else the
// current line with its own values cleared first, else (no lines) a new one;
// posts it. False after the refusal was shown.
bool replaceWriteOff(family::DocumentEntryForm& f, const WriteOffLine& line);

// The settled documents a payment or receipt may write off, on four tabs:
// every kind (amounts in the line's sign) and each kind alone. Picks append
// write-off lines to the entry form; 完成 marks a document settled without
// money (under the list's audit right); 查询 narrows the current tab with the
// settled kind's search; 查看 shows a document in its own entry form. A new
// picker for every opening.
class SettledDocumentPicker : public QDialog {
    Q_OBJECT
public:
    // How picks reach the entry form's lines: each appends a line, or a pick
    // replaces the current line and closes the picker.
    enum class Mode { Append = 1, Replace = 100 };
    SettledDocumentPicker(const MoneyKind& kind, const QString& partner, family::DocumentEntryForm* entry,
                          Mode mode = Mode::Append);
    grid::DataGrid* grid() const;      // the header grid of the current tab
    grid::DataGrid* lineGrid() const;  // the lines of its current document
    void setTab(int index);
    // Shows on the current tab the documents of a search condition (" AND ...").
    void showSearch(const QString& condition, const QVariantList& values);
    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton10Click();  // 未完成
    void SpeedButton55Click();  // 选中
    void SpeedButton2Click();   // 选中全部
    void SpeedButton5Click();   // 查询
    void SpeedButton12Click();  // 完成
    void SpeedButton82Click();  // 查看

protected:
    void done(int r) override;

private:
    // A search's clauses ("a = ? AND b = ?", empty for none) and their values.
    struct Search {
        QString clauses;
        QVariantList values;
    };
    void list(PickerList which, const std::optional<Search>& search = std::nullopt);
    // After a pick: closes unless picking goes on.
    void closeAfterPick();
    // The checks of one pick; the message of a refusal, empty when it may go.
    QString refusal(int row, bool all) const;

    const MoneyKind& m_kind;
    QString m_partner;
    family::DocumentEntryForm* m_entry;
    Mode m_mode;
    bool m_closeAfterPick;
    // The buttons (完成 a command, checked in its handler) and the pages' grids.
    family::ListWindow* m_window = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<family::ListGrids*> m_pages;
    QCheckBox* m_continue = nullptr;
    QCheckBox* m_skipSettled = nullptr;
};

// The orders an advance may pay the deposit of: first the audited, unvoided
// orders of the partner; a pick writes the number into the entry form's
// order box. 审核 audits an order as the order list does (under its right),
// 查看 shows it in the order's entry form, 查询 is the order list's search.
class DepositOrderPicker : public QDialog {
    Q_OBJECT
public:
    DepositOrderPicker(const MoneyKind& kind, const QString& partner, QLineEdit* target, QWidget* parent);
    grid::DataGrid* grid() const;
    grid::DataGrid* lineGrid() const;
    // Shows the orders of a search condition (" AND ..."), every state.
    void showSearch(const QString& condition, const QVariantList& values);
    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton55Click();  // 选中
    void SpeedButton5Click();   // 查询
    void SpeedButton60Click();  // 审核
    void SpeedButton82Click();  // 查看

protected:
    void done(int r) override;

private:
    // The partner's orders (every partner's without one) in the order given.
    void showOrders(const QString& where, const QString& order);

    const MoneyKind& m_kind;
    QString m_partner;
    QLineEdit* m_target;
    // The buttons (审核 a command, checked in its handler) and the grids.
    family::ListWindow* m_window = nullptr;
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
