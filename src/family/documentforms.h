#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "family/entrydialog.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/report_query.h"
#include "family/reports/sp_find_ck_select.h"
#include "family/document_ops.h"
#include "family/documentpicker.h"
#include "family/entry_ops.h"
#include "family/entry_settings.h"
#include "family/formsupport.h"
#include "family/headersections.h"
#include "family/kindforms.h"
#include "family/line_rules.h"
#include "family/linehost.h"
#include "family/linesetedit.h"
#include "family/linesource.h"
#include "family/partnersection.h"
#include "family/warehousesection.h"
#include "kit/report/reportpreview.h"
#include "kit/ui/formfill.h"
#include "shell/mdichild.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;
class QWidget;
class Tsp_sp01_frm;

namespace ld::dataset {
class DataSet;
struct CustomColumn;
}
namespace ld::ui {
class Commands;
}
namespace ld::grid {
class DataGrid;
class PickListDelegate;
class GridRows;
}

namespace ld::family::forms {
class DocumentLines;
}

namespace ld::family {

class DocumentCopyPicker;
class DocumentEntryForm;
class ListWindow;
class ListGrids;
class DocumentListForm;
struct UndoSteps;

// What a kind adds to the shared forms beyond its descriptor: header
// sections of its own, the items of the "其它信息" menus, the category
// picker, the print's texts, the list's steps it takes its own way, the save
// and the source of its lines. Behaviour of a header or of lines belongs to
// their section or source. The default adds nothing, so a kind described by
// data alone needs no hooks. Called on the UI thread by the list and the entry form.
class DocumentHooks {
public:
    virtual ~DocumentHooks() = default;
    // Header sections of the kind's own, after those its descriptor names;
    // made anew for every entry form, which owns them.
    virtual HeaderSections moreSections() { return {}; }
    // The "其它信息" menu of the grid of line set `set` (0 the first).
    virtual void fillOtherMenu(DocumentEntryForm&, QMenu*, int /*set*/) {}
    // The list picker of the kind's header category: the picked name, or a
    // null text when nothing was picked.
    virtual QString pickCategory(DocumentEntryForm&) { return {}; }
    // Adjusts the texts of report objects the list's print fills for the
    // document `header`; false (after the kind's own message) prints nothing.
    virtual bool printMemos(DocumentListForm&, const Row& /*header*/, QHash<QString, QString>& /*memos*/) {
        return true;
    }
    // A step of the list on its current document `djbh` that the kind takes
    // its own way (an advance's offsets: changing, finishing and removing
    // them): true when it went ahead (the step ran and the list shows the
    // document again; the entry form opens), false after the message,
    // nothing: the family's step.
    enum class ListStep { Modify, Look, Finish, Remove };
    virtual std::optional<bool> listStep(DocumentListForm&, ListStep, const QString& /*djbh*/) {
        return std::nullopt;
    }

    // Stores the checked draft; the family's save unless the kind derives
    // more at saving (a stocktake's figures, with every format's decimals).
    virtual SaveResult save(DocumentEntryForm&, const DocumentDraft& draft);

    // The source of line set `set`'s lines (1, 2, ... after the first) on a
    // new entry form, which owns it: the family's priced goods unless the
    // kind's lines come from elsewhere (book stock, documents written off).
    virtual std::unique_ptr<LineSource> lineSource(int set);
};

// What an entry form asks of the list that opened it: the documents it walks
// in look mode, the list reloaded and moved onto a saved document, and the
// audit and print of the form's own document.
class EntryOpener : public forms::DocumentPrinting {
public:
    virtual grid::DataGrid* headerGrid() const = 0;
    virtual QString currentNumber() const = 0;
    virtual bool locate(const QString& djbh) = 0;
    virtual void reload(const QString& djbh = {}) = 0;
    // The list's audit of the document `djbh`; true when it ran.
    virtual bool auditNumber(const QString& djbh, QWidget* parent) = 0;

protected:
    ~EntryOpener() = default;
};

// One salesperson (or the department) of the customer block: the box that
// shows the name, its caption, and the header columns of code and name.
struct SalesPerson {
    const char* box;
    const char* label;
    const char* code;
    const char* name;
};
const std::vector<SalesPerson>& salesPeople();

// The management list of one document kind: the newest documents of the
// kind above, the lines of the current one below, and every operation on
// documents (add, modify, look, delete, search, audit, un-audit, void,
// print, design, restore, export, settings, grid columns, help). Built from
// the kind's descriptor; UI thread only.
class DocumentListForm : public shell::MdiChild, public EntryOpener {
    Q_OBJECT
public:
    DocumentListForm(const DocumentKind& kind, std::shared_ptr<DocumentHooks> hooks, QWidget* parent = nullptr);
    // The list of a kind declared as data: its hooks, and the entry,
    // settings and search forms it creates, come from `forms`.
    explicit DocumentListForm(const KindForms& forms, QWidget* parent = nullptr);
    ~DocumentListForm() override;

    const DocumentKind& kind() const { return m_kind; }
    const std::shared_ptr<DocumentHooks>& hooks() const { return m_hooks; }
    grid::DataGrid* headerGrid() const override;
    grid::DataGrid* lineGrid() const;
    // The lower grid of line set `set`, nullptr beyond the kind's sets.
    grid::DataGrid* linesOf(size_t set) const;
    // The goods-information frame beside the grids; it follows the clicked line.
    Tsp_sp01_frm* goodsInfo() const;
    // The current document's number, empty when the list is empty.
    QString currentNumber() const override;
    // Moves onto the document with this number when the list shows it.
    bool locate(const QString& djbh) override;
    // Reruns the header statement, staying on `djbh` when given.
    void reload(const QString& djbh = {}) override;
    // Shows the rows of a search: the list's statement with its condition.
    void showSearch(const QString& condition, const QVariantList& values);
    // Shows the documents a report-style search selects (the kind's
    // `listSearch`), newest first; false after the message.
    bool showSearch(const reports::ReportSearch& search);
    // The current document's header text of `field`, as listed.
    QString currentText(const QString& field) const;
    // Loads the current document's lines unless they are loaded already (or `again`).
    void LoadDetailLines(bool again = false);
    // Creates the entry form in a mode, set up as the buttons open it; the
    // caller shows it. Nullptr when a check refused (with its message shown).
    DocumentEntryForm* createEntry(const QString& mode);
    // Re-reads the discount setting and hides or shows the discount columns.
    void applyDiscountColumns();
    report::ReportPreview* lastPreview() const { return m_preview; }
    // The list's audit of the document `djbh`, whichever row the list shows:
    // the audit right, the refusals, the questions about negative lines and
    // stock, the audit, then the list reloaded. True when the audit ran.
    bool auditNumber(const QString& djbh, QWidget* parent) override;

    void SpeedButton66Click();  // 最近
    void SpeedButton1Click();   // 全部
    void SpeedButton2Click();   // 添加
    void SpeedButton3Click();   // 修改
    void SpeedButton4Click();   // 删除
    void SpeedButton5Click();   // 查询
    void SpeedButton82Click();  // 查看
    void SpeedButton60Click();  // 审核
    void SpeedButton7Click();   // 反审
    void SpeedButton8Click();   // 作废
    void SpeedButton10Click();  // 未完成
    void SpeedButton33Click();  // 完成
    void N60Click();            // print
    void N61Click();            // design
    void N611Click();           // restore
    void N62Click();            // export the headers
    void N63Click();            // export the lines
    void N64Click();            // export the lines with pictures
    void N631Click();           // export the second line set's lines
    void N641Click();           // the same with pictures
    void SpeedButton12Click();  // settings
    void N7Click();             // header grid columns
    void N9Click();             // line grid columns
    void N1Click();             // the second line set's grid columns
    void DBGridEh2CellClick();  // the goods frame shows the clicked line's goods

    // What the settings, search and entry forms create: the kind's own
    // classes where its forms name them, else the generic forms; each is
    // found by its form name while it lives.
    virtual QDialog* createSettingsForm();
    virtual QDialog* createFindForm();
    virtual DocumentEntryForm* newEntryForm();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ui::Commands* commands() const;
    // The list's checks before an entry form opens in a mode; false after the message.
    bool entryAllowed(const QString& mode);
    void openEntry(const QString& mode);
    bool currentState(QString* sfsh, QString* sfzf, const QString& emptyMessage);
    bool negativeStockOk(const QString& djbh, database::StockOperation op);
    bool mayPrint() const override;
    QString printedNumber() const override { return currentNumber(); }
    bool listAlone(const QString& djbh) override;
    void printCurrent(const QString& djbh, QWidget* parent) override;
    // The lines grid of a kind's second line set, nullptr for a kind of one.
    grid::DataGrid* secondLines() const;
    void finishOperation(const Outcome& o, const QString& djbh);
    // The listing's statement: the kind's scope, `condition` (" AND ..."),
    // newest first, at most `limit` rows (0: all), with the scope's values.
    void list(const QString& condition, const QVariantList& values, int limit);
    void undo(const UndoSteps& steps);
    report::ReportTemplate documentTemplate(const forms::DocumentLines& lines) const;
    // The grids of the document's line sets as a print reads them.
    std::unique_ptr<forms::DocumentLines> printedLines() const;
    report::Variables documentVariables(const QString& djbh) const;
    // The print of a kind printing its document above its lines (`KindList::aboveLines`).
    void printAboveLines(QWidget* parent);
    report::ReportTemplate aboveLinesTemplate() const;
    // The current document's header values as the list shows them.
    report::Variables listedHeader() const;

    const DocumentKind& m_kind;
    const KindForms* m_forms = nullptr;
    std::shared_ptr<DocumentHooks> m_hooks;
    // The tool bar, its guarded commands (each handler starts with its check) and the grids.
    ListWindow* m_window = nullptr;
    bool m_discountShown = true;
    QPointer<report::ReportPreview> m_preview;
    std::unique_ptr<forms::DocumentLines> m_designRows;  // the open designer's sample rows
};


// The entry form of one document kind in the modes "add", "update" and
// "look": header boxes with look-ups and pickers, the lines grid with entry
// by code and barcode, save, audit and print through the list, previous and
// next in look mode. The opener sets Mode, HeaderQuery (its list) and, in
// look mode, LinesQuery before showing it.
class DocumentEntryForm : public EntryDialog, public LineHost {
    Q_OBJECT

public:
    DocumentEntryForm(const DocumentKind& kind, std::shared_ptr<DocumentHooks> hooks, QWidget* parent = nullptr);
    ~DocumentEntryForm() override;

    QString Mode = QStringLiteral("add");
    EntryOpener* HeaderQuery = nullptr;
    grid::DataGrid* LinesQuery = nullptr;
    // Look mode opened from a picker rather than a list: the picker's grid of
    // documents, whose current row is shown and which 上一笔/下一笔 walk.
    grid::DataGrid* LookHeaders = nullptr;

    const DocumentKind& kind() const { return m_kind; }
    const EntryConfig& config() const override { return m_config; }
    dataset::DataSet* lines() const { return lines(0); }
    grid::DataGrid* lineGrid() const { return lineGrid(0); }
    // The lines and grid of line set `set` (0 is lines() and lineGrid()).
    dataset::DataSet* lines(int set) const { return m_sets.at(size_t(set))->data(); }
    grid::DataGrid* lineGrid(int set) const { return m_sets.at(size_t(set))->grid(); }
    // The editor of line set `set`'s lines.
    LineSetEditor& lineSet(int set) const { return *m_sets.at(size_t(set)); }
    // The name in the warehouse box of warehouse role `role`, and of the role
    // the kind's legs move line set `set` in.
    QString warehouseNameOf(int role) const;
    QString setWarehouseName(int set) const override;
    // Appends a line to line set `set` as appendLine does; several lines at
    // once go in all or none: a refused one takes back those appended before.
    bool appendLineTo(int set, const QVariantMap& values, const dataset::DataSet* customSource = nullptr);
    bool appendLinesTo(const std::vector<std::pair<int, QVariantMap>>& lines);
    // The values a line of set `set` takes from a goods row, priced by the
    // settings' price source in the set's warehouse; nothing, after the
    // message of the failed stock cost, when no price.
    std::optional<QVariantMap> goodsLineValuesFor(int set, const Row& goods);
    QString number() const override;
    QString partnerCode() const;
    QString partnerDiscount() const override;
    // The partner's discount box the line pickers read; none without a partner block.
    QLineEdit* partnerDiscountBox() const override;
    QString warehouseCode() const override;
    // Fills the partner boxes from the partner table (the copy picker uses it
    // for a form that has none yet).
    void setPartner(const QString& wldwbh);
    // Takes a copied document's contact (by id, when the partner has it), tax
    // rate, settlement method and currency.
    void takeHeaderTerms(qint64 contactId, const QString& hsl, const QString& jzfs, const QString& bbmc);
    // Appends one line for a goods row with the price, discount and quantity
    // of the settings; false when the before-post refused (the row is gone).
    bool appendGoods(const Row& goods);
    // Appends a line carrying the given values as they are; the goods custom
    // values come from `customSource`'s current row when given.
    bool appendLine(const QVariantMap& values, const dataset::DataSet* customSource = nullptr);
    // Posts a line being edited before a picker opens; false after the message.
    bool postPendingLine() override;
    // The warehouse name of the header box (pickers list its stock).
    QString warehouseName() const;
    // The box of the header's warehouse role `role` ("ComboBox120" the first).
    static QString warehouseBoxName(size_t role);
    // The caption of warehouse role `role`: its own label, else the kind's.
    QString warehouseLabel(size_t role) const;
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    const std::vector<dataset::CustomColumn>& customColumns() const override { return *m_custom; }
    bool customColumnsRead() const override { return m_customRead; }
    bool saved() const { return m_saved; }
    const HeaderSections& headerSections() const override { return m_sections; }
    // The document the form shows, empty before its first save.
    const QString& documentNumber() const { return m_djbh; }
    // 保存 follows the lines: enabled while every set has some (or lines are
    // optional) and the document is not saved; the hooks hear of each change.
    void updateSaveEnabled() override;
    // The rest of what the line editors ask of the form.
    QWidget* hostWidget() override { return this; }
    LineSet lineSetAt(int set) const override { return m_kind.lineSets().at(size_t(set)); }
    QString linesLayout(int set) const override;
    void fillOtherMenu(QMenu* menu, int set) override { m_hooks->fillOtherMenu(*this, menu, set); }
    bool linesClosed() const override { return m_saved; }
    bool nonNegativeLines() const override;
    // The goods frame shows `spbh`, looked up once however often a line changes.
    void showGoods(const QString& spbh) override;
    // A line started in the grid of set `set` that nothing was typed into yet.
    bool isFreshLine(int set = 0) const;
    // Starts a line in the grid of a set whose lines are typed into it, at
    // the end or before the current line, its number cell open for typing.
    void newGridLine(int set, bool atEnd);
    void setHeaderEnabled(bool enabled);
    // 审核 and 打印 as commands under the kind's rights.
    ui::Commands* commands() const { return m_commands; }
    // The hidden code of a salesperson or the department ("zrbh", ..., "bmbh").
    QString salesCode(const QString& column) const;

    void ApplyEntrySettings();
    void ClearEntryForm();
    // Shows the stored document `djbh`; false after the message when it is gone.
    bool LoadDocument(const QString& djbh);
    void SpeedButton1Click();   // 开新单
    void SpeedButton2Click();   // 保存
    void SpeedButton60Click();  // 审核
    void SpeedButton9Click();   // 打印
    void SpeedButton57Click();  // 上一笔
    void SpeedButton58Click();  // 下一笔
    void SpeedButton7Click();   // 增行
    void SpeedButton8Click();   // 商品信息: the goods picker
    void SpeedButton10Click();  // 删行
    void SpeedButton_delallClick();
    // The goods-code cell's button: the goods picker replaces the current line.
    void DBGridEh1Columns0EditButtonClick();
    void Edit1Exit();
    void Edit3Exit();
    void ComboBox51Change();

    // Box helpers the hooks use.
    QComboBox* listCombo(const QString& name, const QString& table, const QString& column);
    QToolButton* addPickerButton(QWidget* box, const QString& name, const std::function<void()>& pick);
    // A "▼" picker for a list combo: `pick` answers the picked text, null when none.
    QToolButton* addListPicker(QComboBox* box, const QString& name, const std::function<QString()>& pick);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // While 保存 is enabled the document on screen differs from the stored
    // one. A document may be saved without lines, so 保存 can be enabled
    // from the start.
    bool unsaved() const override;

private:
    void buildHeader(QGridLayout* g);
    QLabel* headerLabel(QGridLayout* g, const QString& text, int row, int column);
    QLineEdit* headerEdit(QGridLayout* g, const char* name, int row, int column, bool readOnly);
    void setState();
    // A kind starting from a scope: the add form before 开新单 chose one.
    void lockUntilScope();
    void newFromScope();
    void setInputsEnabled(bool enabled);
    bool checkAndBuild(DocumentDraft& draft);
    void refillCombo(QComboBox* box);
    void neighbour(int step);
    // The lines grids as the showing sets them up.
    std::vector<forms::LinesGridSetup> linesGridSetup() const;
    // The list's rows 上一笔 and 下一笔 walk: the list's header grid, or the look rows.
    grid::DataGrid* lookRows() const;
    // 上一笔 off on the first row, 下一笔 off on the last.
    void updateLookButtons();
    // What leaving the handler box fills in, for callers that handle its
    // faults themselves.
    void showHandlerName();
    // Each header section's check of the save's stage, in the sections' order.
    bool checkSections(SaveStage stage, SaveCheck& check);
    std::vector<ui::FillStep> listSteps();

    const DocumentKind& m_kind;
    std::shared_ptr<DocumentHooks> m_hooks;
    EntryConfig m_config;
    std::unique_ptr<std::vector<dataset::CustomColumn>> m_custom;
    bool m_customRead = true;
    Tsp_sp01_frm* m_goodsInfo = nullptr;
    // One editor of lines per line set, each with its source.
    std::vector<std::unique_ptr<LineSetEditor>> m_sets;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QComboBox*, QPair<QString, QString>> m_comboSources;
    std::vector<QLabel*> m_handlerCaptions;  // red while the settings require a handler
    // The header's sections in their order; the warehouses and the partner
    // block among them, where the kind has them, answer the form's questions.
    HeaderSections m_sections;
    WarehouseSection* m_warehouses = nullptr;
    PartnerSection* m_partner = nullptr;
    QDateEdit* m_date = nullptr;
    QWidget* m_headerPanel = nullptr;
    QWidget* m_headerScroll = nullptr;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_lookBar = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_audit = nullptr;
    QToolButton* m_print = nullptr;
    // 审核 and 打印 as commands under the kind's rights, each checked in its handler.
    ui::Commands* m_commands = nullptr;
    QString m_djbh;
    bool m_saved = false;
    bool m_shown = false;
    QString m_shownGoods;  // the goods the frame shows for the current line
    bool m_goodsShown = false;
};

// The entry settings of a kind: required header boxes, defaults, the price
// source, the default quantity, the discount rule, the automatic money
// document, the cursor and what follows a save. A row of sp_kdszb exists
// only while its item differs from the built-in default.
class DocumentSettingsForm : public QDialog {
    Q_OBJECT
public:
    DocumentSettingsForm(const DocumentKind& kind, QWidget* parent = nullptr);
    void FormShow();
    void SpeedButton1Click();  // 确定
    DocumentListForm* List = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void refreshGroups();
    bool lookupStaff(bool check);
    // The lines name goods: the price source and the cursor's box mean something.
    bool takesGoods() const { return m_kind.tables.lineColumns.contains(QStringLiteral("spbh")); }
    const DocumentKind& m_kind;
    // The handler's, quantity's and rules' boxes are the form's own; the
    // header's belong to its sections.
    QHash<QString, QCheckBox*> m_ticks;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QRadioButton*> m_radios;
    QGroupBox* m_discountGroup = nullptr;
    HeaderSections m_sections;
    std::unique_ptr<PartnerSection> m_hiddenPartner;
    bool m_loaded = false;
};

// The list search: header criteria of the kind, always within its prefix;
// "确定&Y" reruns the list and the dialog stays for the next search.
class DocumentFindForm : public QDialog {
    Q_OBJECT
public:
    // A source picker's search also asks for the 执行情况 (全部, 已完成, 未完成).
    enum class Execution { Hidden, Shown };
    DocumentFindForm(const DocumentKind& kind, QWidget* parent = nullptr, Execution execution = Execution::Hidden);
    // A group of three radio buttons (全部, done, open) on one header flag:
    // the source pickers' 执行情况 on the finished flag, the money pickers'
    // 付款状态 on the settled flag `sfcw`.
    struct StateGroup {
        QString title;     // "执行情况"
        QString column;    // "sfone"
        QString doneText;  // "已完成"
        QString openText;  // "未完成"
    };
    DocumentFindForm(const DocumentKind& kind, QWidget* parent, const StateGroup& state);
    DocumentListForm* Target = nullptr;
    // Set instead of Target when the dialog searches for a picker.
    DocumentPicker* PickerTarget = nullptr;
    // Set instead of both when another form shows the rows: it gets the
    // condition (" AND ...") and its values of every search.
    std::function<void(const QString& condition, const QVariantList& values)> SearchTarget;
    void SpeedButton1Click();
    // The condition (" AND ...") and its values for the boxes as filled.
    bool condition(QString* sql, QVariantList* values);
    // Puts a partner code into the partner's box, where the kind has a partner.
    void setPartner(const QString& wldwbh);

protected:
    void showEvent(QShowEvent* e) override;

private:
    DocumentFindForm(const DocumentKind& kind, QWidget* parent, const std::optional<StateGroup>& state);
    const DocumentKind& m_kind;
    // The number, remark, handler, flags and date boxes are the dialog's own;
    // the header's belong to its sections.
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QComboBox*> m_combos;
    SearchDates m_dates;
    std::vector<SearchDates> m_ranges;  // every range, the sections' included
    HeaderSections m_sections;
    std::vector<QRadioButton*> m_execution;
    QString m_stateColumn;
    bool m_firstShow = true;
};

// The audit of one document as the operator starts it, from the kind's list
// or from a picker listing it: refuses a missing or audited document and
// lines every audit of the kind refuses, asks about negative quantities and
// amounts of its stored lines, warns of stock going below zero, asks the
// kind's confirmation (of a document with or without lines), then audits as
// the kind does (auditOrAsk) and shows a refusal of the operation; a question
// the audit answers with is asked, and a Yes runs it again with what it asked
// accepted. Returns whether the audit ran. Throws
// db::DbError; the caller's handler wrapper shows it.
bool auditWithQuestions(QWidget* parent, const DocumentKind& kind, const QString& djbh);

// The negative-stock warning before an audit, un-audit or void of a saved
// document, as the kind's legs would move its stock: false when the operator stops.
bool negativeStockOk(QWidget* parent, const DocumentKind& kind, const QString& djbh, database::StockOperation op);

// 审核 from a picker listing documents of `kind`, as the kind's own list
// audits them: its audit right (checked here, whoever shows the button), then
// auditWithQuestions on the current document of `list`, whose rows are read
// again once the audit ran.
void auditFromPicker(QWidget* parent, const DocumentKind& kind, ListGrids& list);

// 完成 from a picker listing documents of `kind`: the current document of
// `list`, read again, must be audited, not void and not yet finished in the
// kind's flag `finishedColumn`; after the question the flag is set in one
// transaction and shows on the row at once. `fault` is the message of any
// other failure.
void finishFromPicker(QWidget* parent, const DocumentKind& kind, ListGrids& list, const QString& fault);

// 查看 from a picker: `form` (taken over and freed here) shows the current
// document of `headers` read-only, modally, and 上一笔/下一笔 walk its rows.
void showLookForm(DocumentEntryForm* form, grid::DataGrid* headers);

// Takes lines of earlier documents of a kind into an entry form: the
// documents above, the current one's lines below; "选中&S" takes the current
// line, "选中全部&C" every line. A form without a partner takes the listed
// document's. As a copy picker the lines come without a source link. As a
// source picker (Draw) it lists the audited, unvoided, unfinished documents,
// each line with its executed and outstanding (`hssl`) quantity, draws the
// outstanding quantity with the link `yddh`/`ydid`, skips or refuses
// completed lines while "省略已完成" is ticked, and offers 未完成, 审核 and
// 完成 of the listed kind (both under its audit right).
class DocumentCopyPicker : public DocumentPicker {
    Q_OBJECT
public:
    enum class Role { Copy, Draw };
    DocumentCopyPicker(const DocumentKind& kind, DocumentEntryForm* target, QWidget* parent = nullptr,
                       Role role = Role::Copy);
    grid::DataGrid* headerGrid() const { return grid(); }
    Tsp_sp01_frm* goodsInfo() const;
    void loadLines();
    // Shows the documents of a search: the kind's statement with its condition.
    void showSearch(const QString& condition, const QVariantList& values) override;
    void SpeedButton66Click() override;
    void SpeedButton1Click() override;
    void SpeedButton55Click() override;
    void SpeedButton2Click() override;
    void SpeedButton5Click() override;
    void SpeedButton10Click() override;  // (source picker)
    // Each showing after the first starts again from the documents the
    // picker opens with: the newest (copy) or the open ones (source).
    void showAgain();
    // 查看 (source picker): in the listed kind's own entry form (newLookForm).
    void SpeedButton82Click() override;
    // The picker's own search dialog; a kind's class may return its named one.
    virtual DocumentFindForm* createFindForm();
    // The name of the search dialog the default one gets (a source picker's
    // own), instead of the kind's copy-search name.
    void setFindFormName(const QString& name) { m_findName = name; }
    DocumentFindForm* findForm() const;
    // The listed kind's entry form that 查看 opens in look mode; none by default.
    virtual DocumentEntryForm* newLookForm() { return nullptr; }

private:
    bool copy(const std::vector<int>& rows, bool single);
    void showHeaders(const QString& sql, const QVariantList& values);
    QString currentHeaderText(const char* field) const;
    const DocumentKind& m_kind;
    Role m_role;
    DocumentEntryForm* m_target;
    QString m_findName;
};

}  // namespace ld::family

