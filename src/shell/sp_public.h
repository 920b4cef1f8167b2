#pragma once

// The shared routines of the session that need widgets or the global records:
// the stock unit cost with its message, the code tree of the tree
// dictionaries, and the report routines that read the operator and company
// (the report context, the company memo, the designer and its save).

#include <QList>
#include <QPair>
#include <QString>

#include "kit/report/layout.h"
#include "kit/report/reportactions.h"
#include "kit/report/reporttemplate.h"

class QTreeWidget;
class QWidget;

namespace ld::report {
class ReportDesigner;
}

namespace ld::shell {

// The stock unit cost of goods `spbh` in the warehouse named `ckmc`, as text,
// on the business connection. Never throws: a refusal shows
// "执行语句时出现错误,无返回值!", a fault its own text, and both answer "N".
QString GetStockUnitCost(const QString& ckmc, const QString& spbh, QWidget* parent = nullptr);

// The root code of every code tree.
inline const QString kCodeTreeRoot = QStringLiteral("0000");
// Fills `tree` with the root `rootCaption` (code "0000") and one node per
// (code, name) row, each under the node whose code is its own less the last
// four characters; a row whose parent is missing hangs under the root. Rows
// may come in any order and any number. Each item keeps its code as
// Qt::UserRole data.
void BuildCodeTree(const QString& rootCaption, QTreeWidget* tree, const QList<QPair<QString, QString>>& rows);

// Everything a print, design or restore item hands to kit/report: the
// business connection, the report key and caption, the operator and company
// from the global records.
report::ReportContext reportContext(const QString& key, const QString& caption);

// Puts the company name into "YMemo100" when the template has that object.
void SetReportCompanyName(report::ReportTemplate& t);

// Opens the report designer frDesigner1 for a form: gReportKey and
// gReportCaption hold `key` and `caption` while it is open and are emptied
// when it closes, or at once when it fails to open. Saving in it opens the
// report-save dialog while gReportKey is set (frDesigner1SaveReport). The
// designer is application modal, so one form designs at a time. The rows must
// outlive the designer. Answers nullptr when the stored template cannot be read.
report::ReportDesigner* designReport(QWidget* parent, const QString& key, const QString& caption,
                                     const report::ReportTemplate& fallback, const report::RowSource* rows = nullptr,
                                     const report::Variables& variables = {});
// The designer now open, or nullptr.
report::ReportDesigner* frDesigner1();
// The designer's save: the report-save dialog for gReportKey; nothing while it is empty.
void frDesigner1SaveReport(QWidget* designer, const report::ReportTemplate& designed);

}  // namespace ld::shell
