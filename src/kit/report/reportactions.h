#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "kit/report/layout.h"
#include "kit/report/reporttemplate.h"

class QWidget;

namespace ld::db {
class Connection;
}

namespace ld::report {

class ReportPreview;
class ReportDesigner;

// What a list or report form hands to its print, design and restore items.
// The shell fills the operator and company from its globals; kit code never
// reads them itself.
struct ReportContext {
    db::Connection* conn = nullptr;
    QString key;       // the report key: the form's name
    QString caption;   // the form's caption, stored as bbmc
    QString czybh;     // operator code and name, stamped on saved templates
    QString czyxm;
    QString gsmc;      // company name for "YMemo100"
    QString lxdh;      // company phone for "YMemo38"
    QString gscz;      // company fax for "YMemo62"
    // Whether the print fills "YMemo38" and "YMemo62"; a print that does not
    // leaves them as the template has them.
    bool companyContact = true;
};

// Print: the stored template for the key (or `fallback`, the form's default
// template, when none is stored), company name, phone and fax (when the
// context asks for them) and operator name into their memo objects, the
// caller's memos (e.g. "YMemo88"), the `hidden` objects left out, laid out
// over the rows and shown in a preview. A failing load shows the routine's
// message and then "出现错误,可能是数据库连接中断引起的!", and answers nullptr.
ReportPreview* printReport(QWidget* parent, const ReportContext& ctx, const ReportTemplate& fallback,
                           const RowSource& rows, const Variables& variables = {},
                           const QHash<QString, QString>& memos = {}, const QStringList& hidden = {});

// Design: opens the designer on the stored template (or `fallback`) with the
// rows as live preview; its save opens the report-save dialog for the key.
// The rows must outlive the designer window.
ReportDesigner* designReport(QWidget* parent, const ReportContext& ctx, const ReportTemplate& fallback,
                             const RowSource* rows = nullptr, const Variables& variables = {});

// Restore: asks first; on yes restores the initial template and says
// "恢复初始报表成功!" whenever the statement ran, also when no designed
// template was stored. Answers true when the operator agreed and nothing failed.
bool restoreReport(QWidget* parent, const ReportContext& ctx);

}  // namespace ld::report
