#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ld::family {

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
    QString partnerRole;        // "供应商": "供应商编号", "供应商名称", its messages
    QString defaultPriceSource; // "2"
    std::vector<FormColumn> headerColumns;  // the list's upper grid
    std::vector<FormColumn> lineColumns;    // the list's lower grid and the copy picker
    std::vector<FormColumn> entryColumns;   // the entry form's lines grid
};

// The automatic money document a kind's audit may create for the money paid
// or received with the document (a payment for purchase documents, a receipt
// for sales documents), and removes again on un-audit and void.
struct MoneyDocumentKind {
    QString settingsKey;      // "cgjhgl_cw": row of sp_kdszb switching the feature
    QString headerTable;      // "sp_fkdb"
    QString lineTable;        // "sp_fkdjlb"
    QString prefix;           // "YF", also the sequence key
    QString sequenceName;     // "付款单"
    QString lx;               // "应付款"
    QString noun;             // "付款单", used in the questions
    // Texts of the questions asked before un-audit and void remove the document.
    QString headAudited;      // "由于此单据自动生成了已审核的付款单"
    QString headUnaudited;    // "由于此单据自动生成了未审核的付款单"
    // Failure texts of writing and of removing the money document.
    QString saveFailure;      // "保存到付款单中时出现错误!"
    QString removeFailure;    // "处理付款单时出现错误!"
};

// Everything that tells one document kind from another. The management list,
// the entry form, the save, the audit and the reports of every kind are the
// same code driven by one of these; a kind adds behaviour only through the
// hooks its forms offer.
struct DocumentKind {
    // Identity and numbering.
    QString code;              // "cgjh"; procedures are code + "_sh", "_fs", "_zf"
    QString noun;              // "采购进货"
    QString documentNoun;      // "采购进货单"
    QString prefix;            // "CJ"
    QString sequenceName;      // "采购进货"

    // Tables and the columns a save writes from the entry form.
    QString headerTable;       // "sp_cgjhb"
    QString lineTable;         // "sp_cgjhjlb"
    QStringList headerColumns; // written by every save besides the number, stamps and flags
    QStringList lineColumns;   // written for every line besides djbh
    bool hasWarehouse = true;  // header has ckbh/ckmc
    bool hasMoney = false;     // header has zffs, zhmc, cxyje, cwdh, yje, sfcw

    // Stock and procedures.
    bool hasProcedures = true; // requisitions and quotations only set flags
    int stockSign = 1;         // +1 stock rises on audit, -1 it falls, 0 no stock
    QString confirmAudit;
    QString confirmUnaudit;
    QString confirmVoid;

    std::optional<MoneyDocumentKind> money;

    // Forms, captions and keys.
    QString listForm;          // "sp_cgjhgl_frm": layout key and report key
    QString listCaption;       // "采购进货管理"
    QString action;            // "cggl_cgjhgl"
    QString settingsPrefix;    // "cgjhgl_"
    QString rightsStem;        // "04a3f1": + "k1z" ...
    QString helpChapter;       // "采购管理\\采购进货\\"

    DocumentForms forms = {};

    QString procedure(const char* suffix) const { return code + QString::fromLatin1(suffix); }
    QString right(const char* button) const { return rightsStem + QString::fromLatin1(button) + QStringLiteral("z"); }
};

}  // namespace ld::family
