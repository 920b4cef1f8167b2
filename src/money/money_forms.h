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
struct ListStep;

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

// What the payment, receipt and offset lists share beyond the family's list
// window: the documents above with their money lines below, the print and
// design of the current document above its lines (N60, N61, and printNumber
// for an entry form), the lines' export, the settings, the grid columns, help
// and exit. UI thread only.
class MoneyList : public shell::MdiChild, public family::EntryOpener {
    Q_OBJECT
public:
    grid::DataGrid* headerGrid() const override;
    grid::DataGrid* lineGrid() const;
    QString currentNumber() const override;
    // The list's current row as one column's text.
    QString currentText(const QString& field) const;
    bool locate(const QString& djbh) override;
    report::ReportPreview* lastPreview() const { return m_preview; }
    void N60Click();  // print the current document
    void N61Click();  // design its template
    virtual void SpeedButton12Click() = 0;  // 设置

protected:
    // The rights of the list's menus and of its settings, by their buttons' codes.
    struct MenuRights {
        const char* print;
        const char* design;
        const char* exports;
        const char* settings;
        const char* columns;
    };
    template <class Kind>
    MoneyList(const Kind& kind, QWidget* parent)
        : MoneyList(kind.listForm, kind.listCaption, kind.noun, kind.helpChapter, kind.rightsStem, parent) {}
    MoneyList(const QString& listForm, const QString& caption, const QString& noun, const QString& helpChapter,
              const QString& rightsStem, QWidget* parent);
    ~MoneyList() override;
    // The menus, 设置, 帮助 and 退出 after the list's own buttons.
    void finishBar(const MenuRights& rights);
    QString right(const char* button) const;
    virtual ListPrint printSpec() const = 0;
    family::ListWindow* window() const { return m_window; }
    family::ListGrids* grids() const;

private:
    bool mayPrint() const override;
    QString printedNumber() const override { return currentNumber(); }
    void printCurrent(const QString& djbh, QWidget* parent) override;

    QString m_listForm, m_caption, m_noun, m_helpChapter, m_rightsStem;
    family::ListWindow* m_window = nullptr;
    QPointer<report::ReportPreview> m_preview;
    std::unique_ptr<grid::GridRows> m_designRows;  // the designer's sample rows while it is open
};

// The management list of payments or receipts: the newest documents above,
// the write-off lines of the current one below, and add, modify, delete,
// look, audit, un-audit and void. One class serves both sides through its
// descriptor; UI thread only.
class MoneyListForm : public MoneyList {
    Q_OBJECT
public:
    MoneyListForm(const MoneyKind& kind, QWidget* parent = nullptr);
    // Shows the documents the criteria select, newest first, all of them.
    bool showSearch(const family::reports::ReportSearch& search);

    const MoneyKind& kind() const { return m_kind; }
    bool showDocument(const QString& djbh);
    void reload(const QString& djbh = {}) override;
    // The list's audit of the document, as 审核 on its row; true when it ran.
    bool auditNumber(const QString& djbh, QWidget* parent) override;

    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton2Click();   // 添加
    void SpeedButton3Click();   // 修改
    void SpeedButton4Click();   // 删除
    void SpeedButton5Click();   // 查询
    void SpeedButton82Click();  // 查看
    void SpeedButton60Click();  // 审核
    void SpeedButton12Click() override;  // 设置
    void SpeedButton7Click();   // 反审
    void SpeedButton8Click();   // 作废

    // The template a print starts from when none is stored (listPrintTemplate).
    report::ReportTemplate printTemplate() const;

    // Creates the entry form of a mode on the current row; the caller shows it.
    family::DocumentEntryForm* createEntry(const QString& mode);

private:
    void runStep(const ListStep& step);
    void openEntry(const QString& mode);
    ListPrint printSpec() const override;
    bool listAlone(const QString& djbh) override;

    const MoneyKind& m_kind;
};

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

class Tsp_fkdgl_frm : public ld::money::MoneyListForm {
    Q_OBJECT
public:
    explicit Tsp_fkdgl_frm(QWidget* parent = nullptr);
};
class Tsp_skdgl_frm : public ld::money::MoneyListForm {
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
