#pragma once

#include "database/numbering.h"

// Staff and trading partners: their code numbering, saves, deletes with the
// usage rule, searches, and the imports from workbook rows.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "kit/office/workbook.h"
#include "masterdata/masterdata_ops.h"

namespace ld::masterdata {

// The code numbering of staff or partners, kept in one sp_szb row: gjz
// "rybh" / "wldwbh", sz 1 = automatic codes (0 = typed), mc = prefix + "," +
// serial digits. Without a row codes are automatic, no prefix, five digits.
enum class CodeKind { Staff, Partner, Structure };
using CodeNumbering = database::CodeNumbering;
QString numberingKey(CodeKind k);  // the sp_szb key
CodeNumbering readNumbering(db::Connection& c, CodeKind k);
void saveNumbering(db::Connection& c, CodeKind k, const CodeNumbering& n);
// What the numbering settings form saves: the automatic switch, a prefix of
// at most nine letters or digits and serial digits from 1 to 9, checked in
// that order. `focus` names the box a refusal concerns ("Edit1" prefix,
// "Edit2" digits); `saved` is what was written.
struct NumberingOutcome {
    int ret = 0;
    QString message;
    QString focus;
    CodeNumbering saved;
};
NumberingOutcome saveNumberingTexts(db::Connection& c, CodeKind k, bool automatic, const QString& prefix,
                                    const QString& digits);
// The next automatic code, drawn inside the caller's transaction (sequence
// "RYBH" "人员编号" / "WLDWBH" "往来单位编号" of sp_lsh); empty on failure.
QString drawCode(db::Connection& c, CodeKind k, const CodeNumbering& n);

// A row as column → text; only the kind's columns are written.
using Fields = QHash<QString, QString>;

const QStringList& staffColumns();    // the sp_ryb columns an entry form writes
const QStringList& partnerColumns();  // the sp_wldwb columns an entry form writes

struct Contact {
    qint64 id = 0;  // 0 = new
    QString xm, bm, lxdh, shouji;
};

// Adds (originalCode empty) or changes a staff row. An empty code on adding
// is drawn automatically when numbering is automatic. Codes never change.
Outcome saveStaff(db::Connection& c, Fields row, const QString& originalCode, const CodeNumbering& n);
Outcome deleteStaff(db::Connection& c, const QString& rybh);

// Adds or changes a partner with its contacts in one transaction: contacts
// not in the list are removed, those with an id changed, the rest added.
Outcome savePartner(db::Connection& c, Fields row, const QList<Contact>& contacts,
                    const QString& originalCode, const CodeNumbering& n);
Outcome deletePartner(db::Connection& c, const QString& wldwbh);
QList<Contact> partnerContacts(db::Connection& c, const QString& wldwbh);

const std::vector<Reference>& staffUses();
const std::vector<Reference>& partnerUses();

// Searches: code or name containing the text, ignoring letter case.
Statement staffSearch(const db::SqlDialect& d, const QString& text, const QString& departmentCode);
Statement partnerSearch(const db::SqlDialect& d, const QString& text, const QString& categoryCode);

// ---- imports ----

// The fixed column layout of each workbook: the first row holds these titles.
const QStringList& staffImportLayout();
const QStringList& partnerImportLayout();

struct ImportProblem {
    int row = 0;  // 1-based row of the sheet
    QString message;
};

struct ImportResult {
    int ret = 0;      // 0 = everything imported
    QString message;  // the first problem, naming its row
    int imported = 0;
    QList<ImportProblem> problems;  // every problem found by the check
};

// The layout's columns of each row of the sheet are read; the titles are
// checked before any row.
// Checks every row (layout, required cells, numbers, duplicates in the sheet
// and in the database, dictionary values) without writing anything.
ImportResult checkStaffImport(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n);
ImportResult checkPartnerImport(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n);
// Checks, then writes every row in one transaction: either all rows are
// imported or none, and the message names the first bad row.
ImportResult importStaff(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n);
ImportResult importPartners(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n);

}  // namespace ld::masterdata
