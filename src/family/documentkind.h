#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <any>
#include <optional>
#include <utility>
#include <vector>

#include "database/money_routines.h"
#include "database/stock_routines.h"
#include "kit/dataset/numbers.h"

namespace ld::db {
class Connection;
}

namespace ld::family {

struct AuditOutcome;
struct LineDecimals;
struct Operator;

// How a grid column of a document form shows its values: numbers in one of
// the system's display formats, a date, a date with its time, or text. The
// format is also the column's declared type, whatever the rows hold.
enum class ColumnFormat { Text, Quantity, Price, Amount, General, Date, DateTime };

// One designed column of a document grid, addressed by field name.
struct FormColumn {
    QString field;
    QString title;
    int width = 80;
    ColumnFormat format = ColumnFormat::Text;
};

// One button of a kind's list before its menus: the command's name (which
// names what it does: "SpeedButton3" opens the current document for
// changing), its text and the button part of its right's code.
struct ListCommand {
    const char* name;   // "SpeedButton3"
    const char* text;   // "修改&E", an offset list's "冲款&E"
    const char* right;  // "k2"
};

// A header row colour of a list: rows whose `column` holds `value`.
struct ListRowColour {
    QString column;
    QString value;
    Qt::GlobalColor colour;
};

// How a kind's list differs from the document lists: its own buttons and the
// rights of its menus, the rows every listing holds to, the sums and colours
// of its documents and the list's questions the kind asks.
struct ListForm {
    // The bar's own buttons; empty: the document lists' ten.
    std::vector<ListCommand> commands = {};
    // The rights of the menus and settings by their buttons' codes.
    const char* printRight = "k8";
    const char* designRight = "k9";
    const char* exportRight = "l1";
    const char* pictureExportRight = "l2";  // lines of goods only
    const char* settingsRight = "l3";
    const char* columnsRight = "l4";
    // The condition every listing holds to, its values bound first; none: the
    // kind's number prefix, empty: every row of the header table.
    std::optional<QString> scope = std::nullopt;
    QVariantList scopeValues = {};
    // The list opens on the documents not finished in the kind's
    // `finishedColumn`, which 未完成 lists again.
    bool opensUnfinished = false;
    // A document returned to (from its entry form, or named by a reload)
    // stays in view: listed alone when the listing leaves it out.
    bool keepsReturnedInView = false;
    // The header amounts the "合计" footer sums; empty: the document lists'.
    QStringList headerSums = {};
    // The rows' colours; empty: by state (void red, audited blue).
    std::vector<ListRowColour> rowColours = {};
    // Asked before 修改 of a document whose `djlx` says the system wrote it.
    QString automaticModifyQuestion = {};
};

// The form-level data of a kind: the names, captions, labels, designed
// columns and messages its list, entry, settings, search and copy forms
// show. Captions built from the noun ("添加" + noun, noun + "打印") are not
// repeated here.
struct DocumentForms {
    QString entryForm;          // "sp_cgjhgladd_frm"
    QString settingsForm;       // "sp_cgjhglsz_frm"
    QString findForm;           // "sp_cgjhglfind_frm"
    QString copyPickerForm;     // "sp_cgjhglselect_cgjh_frm"
    QString copyFindForm;       // "sp_cgjhglselect_cgjhfind_frm": the copy picker's search
    QString copySection;        // "cgjhgl": VurED.ini section of the copy picker
    QString dateLabel;          // "进货日期"
    QString warehouseLabel;     // "入库仓库"
    QString dueDateLabel;       // "付款期限": the header's due date `fkqx`, empty when the kind has none
    QString plannedDateLabel = {};  // "计划到货日期": the header's planned date `jhdhrq`, a search criterion
    // The requesting department `bmbh`/`bmmc` of the header: its settings
    // item ("sqbm": required and default department) and search criterion.
    QString departmentItem = {};
    QString departmentLabel = {};   // "申请部门"
    // The goods category `spflbh`/`spflmc` the header keeps (a stocktake of
    // one category): the search's criterion, picked from the category tree.
    QString goodsCategoryLabel = {};  // "商品分类名称"
    QString partnerRole;        // "供应商": "供应商编号", "供应商名称", its messages
    QString partnerNumberBox;   // "Edit77": the partner's own number `wldwdh`, empty when the kind keeps none
    QString defaultPriceSource; // "2"
    // The source a settings row outside "1".."8" (a hand-edited row) stands
    // for: "7" prices such lines at 0; empty: the kind's default source.
    QString unknownPriceSource = {};
    // The noun of 上一笔/下一笔's "上一笔不是...!" when it is not the document noun ("销售出货").
    QString browseNoun = {};
    // The deposit asked with the document (`sxdj`, an order's 所需订金): its
    // box, empty when the kind asks none, and the message for a negative one
    // (empty: the above-total message covers it).
    QString depositBox = {};         // "Edit77"
    QString depositBelowZero = {};   // "所需订金不能小于零!"
    // The list's upper grid and the print's header take their columns from
    // the kind's header sections (headerReportColumns): `headerOrder` lists
    // their fields in the designed order where it is not the sections' own,
    // and `ownHeaderColumns` the kind's own title or width of a column where
    // the sections cannot say it from the descriptor.
    QStringList headerOrder = {};
    std::vector<FormColumn> ownHeaderColumns = {};
    std::vector<FormColumn> lineColumns;    // the list's lower grid and the copy picker
    std::vector<FormColumn> entryColumns;   // the entry form's lines grid
    // A kind of several line sets: each set's grid in a group box with this
    // caption ("出库商品", "入库商品"), which the save's messages name.
    QStringList lineCaptions = {};
    // A new document starts from a scope its hooks ask for (a stocktake's
    // warehouse and goods category): the add form waits locked for 开新单,
    // which stays usable and asks `unsavedNewQuestion` before it drops lines
    // not saved; the warehouse stays the scope's.
    bool startsFromScope = false;
    QString unsavedNewQuestion = {};
    // A document may be saved without lines (a money document of a typed total).
    bool linesOptional = false;
    // The rights button whose right prints from the entry form.
    const char* printRight = "k8";
    ListForm list = {};
    // The entry form edits only the lines of a stored, audited document (an
    // advance's offsets): its header stays as stored and is not checked
    // again, and the form has no 审核; its update mode is titled
    // `updateTitle` where one is given.
    bool linesOnly = false;
    QString updateTitle = {};
};

// The automatic money document a kind's audit may create for the money paid
// or received with the document (a payment for purchase documents, a receipt
// for sales documents), and removes again on un-audit and void.
struct MoneyDocumentKind {
    QString settingsKey;      // "cgjhgl_cw": row of sp_kdszb switching the feature
    // The money side: tables, numbering, noun and list, written through the
    // side's document kind (moneyDocumentKind).
    const database::MoneySide* side = nullptr;
    QString lx;               // "应付款"
    // Texts of the questions asked before un-audit and void remove the document.
    QString headAudited;      // "由于此单据自动生成了已审核的付款单"
    QString headUnaudited;    // "由于此单据自动生成了未审核的付款单"
    // Failure texts of writing and of removing the money document.
    QString saveFailure;      // "保存到付款单中时出现错误!"
    QString removeFailure;    // "处理付款单时出现错误!"

    // The entry form's money section: its caption, the amount's label, the
    // hints for audited and unaudited money documents, and the check texts.
    QString sectionCaption;   // "付款管理"
    QString amountLabel;      // "付款金额"
    QString hintAudited;      // "提示:审核采购进货时,将会自动在付款单管理中生成一笔对应已审核的付款单!"
    QString hintUnaudited;
    QString unknownMethod;    // "没有这个支付方式,请从下拉框中选择!"
    QString notNumber;        // "您输入的不是小数类型的付款金额!"
    QString aboveTotal;       // "付款金额不正常,付款金额应为不大于单据总额的正数或零!"
    QString belowTotal;       // "付款金额不正常,付款金额应为不小于单据总额的负数或零!"
    QString belowZero = {};   // set when the amount may never be negative, even for a negative total
    // A deposit (an order's advance): the money document is a header only,
    // of `lx` "预付款", naming the document in `dddh` and `yddh`; the document
    // keeps the deposit paid in `cwyje` instead of a settled amount `yje`/`sfcw`.
    // While lines offset the advance against open documents, un-audit and
    // void are refused with the side's `offsetRefusal`.
    bool deposit = false;
    // A document going the other way (a purchase return pays money back):
    // the money document's total and its line carry the amounts negated,
    // while the document's own `yje` still counts the amount received.
    bool negated = false;

    // The money document as the settings and hints name it.
    QString described() const { return negated ? QStringLiteral("总额为负的") + side->noun : side->noun; }
};

// A dictionary the header names one entry of (the in-stock category `rklb`
// of `sp_rklbb`): a list box beside the warehouse, required by its settings
// row (the item is the column), checked against the list at saving and
// searched as a name or a multi-choice list.
struct HeaderCategory {
    QString column;  // "rklb": header column, settings item and search key
    QString table;   // "sp_rklbb"; empty: the fixed `names`
    QString label;   // "入库类别"
    // The number its boxes are named by: "ComboBox13" with "Label13", its
    // picker "SpeedButton13" and the settings' tick "CheckBox13".
    QString number = QStringLiteral("13");
    QStringList names = {};  // the list of a box without a table ("预付款", "应付款", "其它付款")
};

// How the entry form takes one number of a line: the format whose decimals
// it is rounded to (General: kept as it is), its range and the refusals of a
// text that is no number and of a value below and above the range.
struct LineNumberRule {
    QString column;
    ColumnFormat format = ColumnFormat::Quantity;
    double min = -dataset::NumberRule::kLargest;
    double max = dataset::NumberRule::kLargest;
    QString notNumber = {};
    QString below = {};
    QString above = {};
    // A blank value takes this one (a discount of 1); otherwise it counts 0.
    std::optional<double> blank = {};
    // A value equal to this column's stays unrounded: a count left at the
    // book stock, which may hold more decimals than the format shows.
    QString keptEqualTo = {};
    // What the save holds a stored value to, whoever wrote the line: the name
    // its refusals give the column ("数量"), the range it may be stored in
    // (wider than what the form takes where a line may keep what the form
    // refuses, a price below zero), and a value below zero that may be saved
    // but never audited (a stocktake's count: every audit of the kind refuses
    // the document naming the line's goods). The save keeps a quantity or a
    // price as given and rounds an amount to the amount decimals.
    QString title = {};
    double savedMin = -dataset::NumberRule::kLargest;
    double savedMax = dataset::NumberRule::kLargest;
    bool refusedBelowZeroAtAudit = false;
};

// A line value computed from others: the product of `factors`, less the
// column `less` when one is named; rounded by the column's number rule. A
// factor the line lacks counts 1 (a line without a discount).
struct DerivedColumn {
    QString column;
    QStringList factors;
    QString less = {};
    // A value the operator typed stands until one of its factors changes, the
    // line takes other goods or it has none (a goods line's amount).
    bool typedStands = false;
};

// A question the save asks before storing lines whose `column` is zero
// (`zero`) or below zero; after it the grid stands on the first such line.
struct LineQuestion {
    QString column;
    bool zero = false;
    QString text;
};

// How a goods row fills a line: the price, quantity and discount of the
// settings (goods trading and stock documents), or the warehouse's book stock
// with the count preset to it (a stocktake), which the kind's hooks read.
// `Documents`: the lines name other documents instead of goods (a money
// document's write-off lines), each made from the document whose number is
// its `keyColumn`, which the kind's hooks look up, pick and check.
enum class GoodsFill { Priced, BookStock, Documents };

// What a line set states of its own lines, so the entry form's grid and the
// save's checks need no column names of their own: which columns the
// operator edits, how each number is checked and rounded, what is derived,
// what the footers sum, the columns the questions and the header's total
// read, and how a goods row fills a line.
struct LineRules {
    QStringList editable;
    std::vector<LineNumberRule> numbers;
    std::vector<DerivedColumn> derived;
    QStringList quantitySums;
    QStringList amountSums;
    // The quantity whose zero and negative values the save and the audit ask
    // about, and the amount whose negative values they ask about and whose
    // sum is the lines' total.
    QString quantityColumn = QStringLiteral("sl");
    QString amountColumn = QStringLiteral("je");
    // The save's questions; none: the goods questions the kind's meaning of
    // a negative quantity and amount gives.
    std::vector<LineQuestion> questions = {};
    GoodsFill fill = GoodsFill::Priced;
    // The save refuses a line without a unit; a goods item may stand on one
    // line only ("网格中存在商品编号...重复"), and 增行 refuses it again.
    bool unitRequired = true;
    bool uniqueGoods = false;
    // Lines made from documents: the number column, and the caption of the
    // box it is typed into beside 增行 and of the lines' picker ("采购单据").
    QString keyColumn = QStringLiteral("spbh");
    QString keyLabel = {};

    const LineNumberRule* numberRule(const QString& column) const;
    // Every column the lines keep as a number.
    bool isNumber(const QString& column) const;
};

// The rules of goods lines: quantity, price, discount (where the set keeps
// one) and the amount `je` = `sl` × `dj` × `zk`, which a typed amount stands for.
LineRules goodsLineRules();

// What the line-editing operation (editStoredLines) holds a stored line set
// and its document to, and what it keeps on the document's header: the lines
// of an audited advance offsetting it against open documents. The document
// must be found, of `type` in `typeColumn`, audited and not void; the lines
// name their document in the set's key column, need the date in
// `dateColumn`, and their amounts (the set's amount column) may sum to the
// header's total `ze` at most, on its side of zero. The header keeps their
// total in `totalColumn`, "Y" in `doneColumn` once it reaches `ze`, and who
// changed them last and when in `stampColumns` (code, name, time).
// Removing them all needs the document audited and lines to remove.
struct StoredLineEdit {
    QString typeColumn = QStringLiteral("lx");
    QString type;              // "预付款"
    QString typeRefusal;       // "此单据的付款类型不是预付款!"
    QString noun;              // "预付冲应付": "保存" + noun + "记录时出现错误!"
    QString staleRefusal;      // the stored lines are no longer those the caller loaded
    QString nothingToRemove;   // "此单据没有冲款,不用删除!"
    QString dateColumn = QStringLiteral("rq");
    QString dateTitle;         // "进货日期"
    QString headerTotalTitle;  // "预付款总额": what the amounts may not go beyond
    QString totalColumn = QStringLiteral("ycje");
    QString doneColumn = QStringLiteral("sfone");
    QStringList stampColumns = {QStringLiteral("ckrbh"), QStringLiteral("ckrxm"), QStringLiteral("ckrq")};
    // The partner's details a header without a partner takes from the
    // partner list with the partner its lines were held to.
    QStringList partnerDetails = {QStringLiteral("wldwmc"), QStringLiteral("dz"), QStringLiteral("yb"),
                                  QStringLiteral("shouji"), QStringLiteral("zk"), QStringLiteral("dh"),
                                  QStringLiteral("cz")};
};

// One line table of a document, the columns a save writes for each of its
// lines besides djbh, the rules its lines follow and the designed columns
// its grids show: the entry form's lines grid, and the list's lower grid,
// whose columns its print and export take. A set that names no columns of
// its own shows the kind's (`forms.entryColumns`, `forms.lineColumns`);
// `DocumentKind::lineSets()` hands every set out with its columns filled in.
struct LineSet {
    QString table;        // "sp_zzycxjl02b"
    QStringList columns;
    LineRules rules = goodsLineRules();
    std::vector<FormColumn> entryColumns = {};
    std::vector<FormColumn> listColumns = {};
    // Set on the kind's stored line sets: how the line-editing operation edits them.
    std::optional<StoredLineEdit> edit = {};
};

// A warehouse the header names: its code and name columns, the label of its
// box, its entry settings item (required and default warehouse).
struct WarehouseRole {
    QString codeColumn = QStringLiteral("ckbh");  // "rkckbh"
    QString nameColumn = QStringLiteral("ckmc");  // "rkckmc"
    QString label = {};                           // "入库仓库"
    QString settingsItem = QStringLiteral("ckmc");
};

// One stock movement of the audit, in the kind's own terms: the lines of line
// set `lineSet` add to (`sign` +1) or take from (-1) the stock of warehouse
// role `warehouse` by their `quantityColumn`, with the cost rule of `cost`
// (`costLeg`: the index of the leg whose stock cost values this one).
// `skipsZero`: a line whose quantity is zero moves nothing and writes no
// ledger row (a stocktake's unchanged counts). `rowsLockedFirst`: the kind's
// own audit creates and locks the stock rows the leg moves before the stock
// routine runs, which then does not do it again.
struct MovementLeg {
    int lineSet = 0;
    int warehouse = 0;
    int sign = 1;
    QString quantityColumn = QStringLiteral("sl");
    database::LegCost cost = database::LegCost::FromLine;
    int costLeg = -1;
    bool skipsZero = false;
    bool rowsLockedFirst = false;
};

// Who a kind is: its code, its names and the sequence and prefix its
// document numbers come from.
struct KindIdentity {
    QString code;              // "cgjh"; procedures are code + "_sh", "_fs", "_zf"
    QString noun;              // "采购进货"
    QString documentNoun;      // "采购进货单"
    QString prefix;            // "CJ"
    QString sequenceName;      // "采购进货"
};

// The tables a save writes, the columns it writes from the entry form and
// the rules of their lines.
struct KindTables {
    QString headerTable;       // "sp_cgjhb"
    QString lineTable;         // "sp_cgjhjlb"
    QStringList headerColumns; // written by every save besides the number, stamps and flags
    QStringList lineColumns;   // written for every line besides djbh
    LineRules lineRules = goodsLineRules();  // the rules of `lineTable`'s lines
    // Line tables beside `lineTable` (an assembly's products), in their order.
    std::vector<LineSet> moreLineSets = {};
    // Line sets edited on the stored document by the line-editing operation
    // alone, never by its save, delete or entry form (an advance's offsets,
    // each with its `edit`). A kind's settlement effect moves what their lines
    // settle as they change.
    std::vector<LineSet> storedLineSets = {};
    bool hasTotal = true;      // header keeps the lines' total amount `ze`
    // The line column whose amounts the header's total `ze` sums.
    QString totalColumn = QStringLiteral("je");
    // Header values a new document starts with besides its flags, which a
    // save of a stored document leaves as they are.
    QVariantMap newHeaderValues = {};
};

// What the header's sections build from (the forms' header sections list
// them in order): the partner block while `hasPartner` (partner code and
// name, its address boxes, contact, tax rate, settlement method and
// currency; the salespersons join it with `salespersons`), the department
// when `forms.departmentItem` names its settings item, the warehouse roles,
// the category, the partner number, deposit and dates named in `forms`, the
// money section with the finance's money document and `hasMoney`.
struct KindHeader {
    bool hasWarehouse = true;  // header has ckbh/ckmc
    // The header's warehouses, out first and in second for a kind with two;
    // empty: `ckbh`/`ckmc` labelled `forms.warehouseLabel` when `hasWarehouse`.
    std::vector<WarehouseRole> warehouseRoles = {};
    // Two warehouses that must differ are compared by their codes as the
    // warehouse list spells them: the save and the audit hold every role's
    // code to the list, whatever the kind.
    bool warehousesMayBeEqual = true;
    bool hasPartner = true;
    // The customer block of sales kinds: four salespersons and the
    // department, copied from the customer; their boxes are hidden and the
    // list columns dropped while sales performance is off.
    bool salespersons = false;
    // The header's dictionary entry (other stock-in and stock-out); none by default.
    std::optional<HeaderCategory> category = {};
    // More list boxes of the header whose entry settings the settings form
    // offers as the category's (a required tick, a default held to its list):
    // a money document's payment method, account and type. Their boxes on the
    // entry form are the kind's hooks' own section's.
    std::vector<HeaderCategory> choices = {};
    // Names typed into the header's list boxes (warehouse, category,
    // settlement method, currency) match their lists without letter case at
    // saving, in the entry form and the settings, and are stored as the lists
    // spell them; the searches compare warehouse and category names alike.
    bool listsIgnoreCase = false;
};

// How the audit moves stock. The legs are the one place that says it: the
// stock routine, the negative-stock preview and the questions about negative
// lines follow them. A kind of one line set and one warehouse says it by
// `stockSign` alone; any other lists its `legs` (and leaves `stockSign` 0).
struct KindStock {
    bool hasProcedures = true; // requisitions and quotations only set flags
    int stockSign = 1;         // +1 stock rises on audit, -1 it falls, 0 no stock
    std::vector<MovementLeg> legs = {};
    QString ledgerType = {};   // `djlx` of the stock ledger; empty: the noun
    // When the lists warn of negative stock before an operation: as the
    // system's setting says, always (transfers, assemblies) or never (a stocktake).
    enum class NegativeStockCheck { BySetting, Always, Never };
    NegativeStockCheck negativeStockCheck = NegativeStockCheck::BySetting;
    QString lineCostColumn = {};  // the audit writes each line's stock unit cost here ("cbj")
    // Where the stock cost calculation's settings list the kind: its place
    // among the kinds offered (from 1; 0: not offered), and whether a new
    // account set counts the kind's documents in the cost.
    struct CostCalculation {
        int place = 0;
        bool byDefault = false;
    };
    CostCalculation costCalculation = {};
    // The kind's own audit where its stock needs the operator's word before
    // it moves (a stocktake's counts the stock moved away from since they
    // were loaded): it audits or refuses as the documents' audit does, or,
    // having changed nothing, answers with a question and what a Yes accepts
    // (`accepted` of the next run; empty on the first). None: the documents'
    // audit (auditDocument).
    using OwnAudit = AuditOutcome (*)(db::Connection&, const QString& djbh, const Operator&, const LineDecimals&,
                                      const std::any& accepted);
    OwnAudit audit = nullptr;
};

// What the operations ask before they act, and what a line's sign may be.
struct KindQuestions {
    QString confirmAudit;
    QString confirmUnaudit;
    QString confirmVoid;
    // What a negative line amount means in the save's and the audit's
    // questions: "收款" or "付款"; empty where no money changes hands, and
    // nothing is asked.
    QString negativeAmountAtSave = QStringLiteral("收款");
    QString negativeAmountAtAudit = QStringLiteral("收款");
    // A line's sign is its direction (a stock adjustment raises stock by its
    // positive lines and lowers it by its negative ones): neither the save nor
    // the audit asks about negative quantities.
    bool signedLines = false;
    // Every line quantity and amount must be zero or more: the kind's
    // direction comes from the kind, never from a sign (returns, exchanges).
    bool nonNegativeLines = false;
    // The confirmations of a document without lines, where the three above
    // name what the lines change (a money document's: the settled documents'
    // paid amount). Audit, un-audit and void then read the document's lines
    // before anything else, so a document whose lines cannot be read is
    // neither asked about nor changed.
    struct Confirmations {
        QString audit;
        QString unaudit;
        QString voiding;
    };
    std::optional<Confirmations> withoutLines = {};
};

// The money a kind's documents carry or settle.
struct KindFinance {
    bool hasMoney = false;     // header has zffs, zhmc, cxyje, cwdh and yje, sfcw (a deposit: cwyje)
    std::optional<MoneyDocumentKind> money = {};
    // The settlement effect of a money kind, the side it belongs to: what its
    // audit does to other documents' headers instead of moving stock. Its
    // write-off lines (`dh` the settled document, `bckje` the amount) move
    // `yje` and `sfcw` of the documents they name through the side's
    // write-off routine and the one rule of what may settle a document; an
    // advance's total moves the deposit `cwyje` of the order its `dddh`
    // names. Un-audit and void take both back, are refused while the advance
    // is offset against documents, and clear the record of the document whose
    // audit wrote this one automatically (`yddh`). Every header the step
    // changes is locked first, in the one order: the documents' headers
    // ascending, then the money headers ascending.
    const database::MoneySide* settlement = nullptr;
};

// How documents draw their lines from other documents: the source lines a
// kind's audit executes, and the columns by which others draw from its own.
struct KindDrawing {
    QString sourceLineTable = {};       // lines whose executed quantity follows `ydid` ("sp_cgddjlb")
    QString sourceQuantityColumn = {};  // that executed quantity ("jhsl")
    // The column of this kind's lines that documents drawn from them raise on
    // audit ("ddsl" of requisition lines, "jhsl" of order lines); the source
    // pickers list `sl` minus it as the outstanding quantity.
    QString executedColumn = {};
    QString executedTitle = {};  // "已订数量"
    // The header flag 完成 sets and the source pickers test. A kind drawn by
    // several others keeps one flag per drawing kind ("sftwo" for the
    // receipts exchanges draw from); the pickers see it through a copy of the
    // kind with its executed column and flag set for the drawing kind.
    QString finishedColumn = QStringLiteral("sfone");
};

// A document printed above its lines: the header fields printed, the objects
// of the lines' column titles by field and of their "合计" label (named so a
// designed template keeps them; a document without lines leaves them and its
// lines' totals off the paper) and the header's amount the capitals spell
// when there are no lines (else the lines' total of their amount column).
struct AboveLinesPrint {
    QStringList headerFields;
    std::vector<std::pair<QString, QString>> titleObjects;  // (line field, object)
    QString totalsTitleObject;
    QString headerAmount = QStringLiteral("ze");
};

// The kind's list: its form and caption, the menu action, the keys of its
// settings, rights and help, its rights buttons and its print.
struct KindList {
    QString listForm;          // "sp_cgjhgl_frm": layout key and report key
    QString listCaption;       // "采购进货管理"
    QString action;            // "cggl_cgjhgl"
    QString settingsPrefix;    // "cgjhgl_"
    QString rightsStem;        // "04a3f1": + "k1z" ...
    QString helpChapter;       // "采购管理\\采购进货\\"
    // The buttons of the kind's list that carry rights under its list's
    // node, as the right's button part and caption ({"k1", "添加"}); empty:
    // the document lists' thirteen.
    std::vector<std::pair<QString, QString>> listButtons = {};
    // The print puts the company telephone into "YMemo38" and its fax into
    // "YMemo62" (deliveries, exchanges, quotations, purchase orders).
    bool printsCompanyContact = false;
    // The print of the current document above its one set of lines (a money
    // document above its write-off lines), instead of the documents' print
    // of every line set under the header's printed fields.
    std::optional<AboveLinesPrint> aboveLines = {};
};

// Everything that tells one document kind from another, grouped by what
// reads it. The management list, the entry form, the save, the audit and the
// reports of every kind are the same code driven by one of these; a kind adds
// behaviour only through the hooks its forms offer.
struct DocumentKind {
    KindIdentity identity = {};
    KindTables tables = {};
    KindHeader header = {};
    KindStock stock = {};
    KindQuestions questions = {};
    KindFinance finance = {};
    KindDrawing drawing = {};
    KindList list = {};
    DocumentForms forms = {};

    using NegativeStockCheck = KindStock::NegativeStockCheck;

    QString procedure(const char* suffix) const { return identity.code + QString::fromLatin1(suffix); }
    QString ledgerTypeName() const { return stock.ledgerType.isEmpty() ? identity.noun : stock.ledgerType; }
    // Every line set, `lineTable` first, each with its designed columns.
    std::vector<LineSet> lineSets() const;
    std::vector<WarehouseRole> warehouses() const;
    // The legs the audit makes: `stock.legs`, or the one leg `stock.stockSign` says.
    std::vector<MovementLeg> movementLegs() const;
    // +1 when every leg adds stock, -1 when every leg takes it, 0 without
    // legs or when they go both ways (a transfer).
    int movementSign() const;
    // What a negative quantity means: goods leave for a kind whose stock
    // rises on audit and come in for one whose stock falls.
    QString negativeQuantityMeaning() const {
        return movementSign() < 0 ? QStringLiteral("商品入库") : QStringLiteral("商品出库");
    }
    // What a save says of a document naming one warehouse twice when the
    // kind's two warehouses must differ.
    QString sameWarehousesMessage() const;
    QString categoryColumn() const { return header.category ? header.category->column : QString(); }
    // Lines and partner carry a discount when the lines store one.
    bool hasDiscount() const { return tables.lineColumns.contains(QStringLiteral("zk")); }
    QString right(const char* button) const {
        return list.rightsStem + QString::fromLatin1(button) + QStringLiteral("z");
    }
};

// The document kind of a money side (payments, receipts): a header with the
// partner and the money's details, write-off lines and the side as its
// settlement effect; no stock, no warehouse, the total `ze` written by the
// save as given. The money forms add their names and keys; the automatic
// money documents of the trading kinds are written through it.
DocumentKind moneyDocumentKind(const database::MoneySide& side);
// The rules of a money side's write-off lines: each made from the settled
// document it names in `dh`, the amount written off `bckje` and the remark
// typed, every amount in the amount format and summed in the footers, the
// amount left `hsje` = `wje` − `bckje`. The form takes any finite amount;
// the save holds each to what may be stored, naming the line.
LineRules writeOffLineRules(const database::MoneySide& side);
// Where a write-off line keeps each value in its row: the settled document's
// number and date, its total, paid and open amounts (in the line's sign),
// the amount written off, the amount left and the remark. The money kinds'
// line sets, stored ones included, write these columns in this order
// (writeOffLineColumns).
struct WriteOffColumn {
    static constexpr int dh = 0, rq = 1, ze = 2, yje = 3, wje = 4, bckje = 5, hsje = 6, bz = 7;
};
QStringList writeOffLineColumns();

// Makes the kind's header and line tables known below the family, where the
// "in use" checks of master data and the data clearing read them. Every
// kind of the catalogue registers them (registerKind); this alone serves a
// kind that is no part of it.
void registerKindTables(const DocumentKind& k);

// True when `header` names the same warehouse in both roles of a kind whose
// two warehouses must differ.
bool sameWarehouses(const DocumentKind& k, const QVariantMap& header);

// The goods lines of the kinds that trade goods (receipts, deliveries, their
// returns and exchanges): the columns a save writes, and the designed columns
// of the list's lower grid and of the entry form's lines grid.
QStringList goodsLineColumns();
std::vector<FormColumn> goodsListLineColumns();
std::vector<FormColumn> goodsEntryLineColumns();
// The same for the stock documents' lines, which have no discount and no
// source document.
QStringList stockLineColumns();
std::vector<FormColumn> stockListLineColumns();
std::vector<FormColumn> stockEntryLineColumns();
// The questions before the audit, un-audit and void of the stock documents
// whose operations move stock and nothing else (transfers, stocktakes,
// assemblies): the stock "将会相应的调整".
QString stockAuditQuestion();
QString stockUnauditQuestion();
QString stockVoidQuestion();
// The questions of a kind that moves goods and no money: the stock wording of
// audit, un-audit and void, nothing asked about negative amounts;
// `nonNegativeLines` as the kind's questions say it.
KindQuestions stockQuestions(bool nonNegativeLines = false);
// The columns a stock document list shows after the kind's own: flags,
// auditor, voider, handler, operator, the three stamps and the remark.
std::vector<FormColumn> stockStampColumns();

}  // namespace ld::family
