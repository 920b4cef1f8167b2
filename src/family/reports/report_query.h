#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "family/reports/reportkind.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"

namespace ld::family::reports {

// One filled criterion of the goods custom-column frame. Number columns
// compare exactly with the typed number; columns with common values compare
// exactly with the text; other columns match the text anywhere inside.
struct CustomCriterion {
    QString zdbh;
    bool numeric = false;
    bool commonValues = false;
    QString value;
};

// What the operator typed into a search dialog, by criterion key. Empty
// texts and missing dates add no condition; texts are used as typed.
struct ReportSearch {
    QHash<QString, QString> texts;
    QHash<QString, QDate> dates;
    std::vector<CustomCriterion> custom;
};

// A statement ready to run, or the reason the search stopped (ret != 0 and
// the system's own text). Values are bound in order.
struct Statement {
    int ret = 0;
    QString message = {};
    QString sql = {};
    QVariantList values = {};
    bool ok() const { return ret == 0; }
};

// A piece of a WHERE clause with its values, or a refusal.
struct Condition {
    int ret = 0;
    QString message = {};
    QString sql = {};        // empty: no condition
    QVariantList values = {};
    bool ok() const { return ret == 0; }
};

// A goods custom column's code as the program makes it: "zd" and digits.
// Anything else never reaches a statement.
bool isCustomColumnCode(const QString& code);
// `alias`."zdNNNN" for a valid code, empty otherwise.
QString customColumnRef(const QString& alias, const QString& code);
// ",hh."zd0001",hh."zd0002"" for the valid codes, in order.
QString customSelectTail(const QStringList& codes, const QString& alias = QStringLiteral("hh"));

// The sign each document of `sources` counts with, over the header alias a:
// "(CASE WHEN a.djbh LIKE 'CT%' THEN -1 ... ELSE 1 END)", or "1" when no
// source counts negative. Program text only.
QString sourceSign(const std::vector<ReportSource>& sources);

// The multi-choice filter text of a search box on `column`: "/A/B/" is A or
// B, "\A\B\" neither A nor B, any other non-empty text an exact name. A text
// with a separator that does not begin and end with it is refused with
// `label` + "不规范!". Separators only give a condition no row meets.
Condition multiChoiceCondition(const QString& column, const QString& text, const QString& label,
                               bool ignoreCase = false);

// "(CASE WHEN a.djbh LIKE 'CT%' THEN -1 ... ELSE 1 END) * ": the sign each
// header row (a) counts with by its source; empty when every source counts
// positive. For statements a descriptor composes itself.
QString sourceSignFactor(const std::vector<ReportSource>& sources);

// Document numbers and the Y/N flags 审核 and 作废 are stored in upper case:
// their search boxes type upper case, and their criteria match the text
// upper-cased, so a number typed in lower case still finds its document.
bool typedInUpperCase(const QString& key);

// Adds the conditions of the kind's criteria, in the kind's order, then the
// custom-column criteria on `customAlias`. Stops at the first refusal.
// A source filter chooses among `sources`.
Condition criteriaCondition(const std::vector<Criterion>& criteria, const ReportSearch& search,
                            const QString& customAlias = QStringLiteral("hh"),
                            const std::vector<ReportSource>& sources = {});

// The report's statement for a search. Amounts are converted into the base
// currency by the rate `hl` of the document's currency (1 when missing), tax
// is taken out as × 100 ÷ (100 + hsl), quantities are converted into the
// goods' stock unit through the goods' unit conversion row; a conversion
// with a divisor of 0 gives an empty stock quantity instead of failing.
// Averages are 0 where the quantity is 0 or empty. `customColumns` are the
// goods custom columns shown in documents.
Statement reportStatement(const ReportKind& kind, const ReportSearch& search, const QStringList& customColumns);
// The statement a report opens with: the same shape, no rows.
Statement emptyReportStatement(const ReportKind& kind, const QStringList& customColumns);
// What a report shows when it opens: its first `openingLimit` rows without
// criteria where it has such a limit, else the empty statement; written for
// `backend` where the kind's first page is.
Statement openingStatement(const ReportKind& kind, const QStringList& customColumns, db::Backend backend);

// Rows of a statement held in memory: for footers, printing and tests.
struct ReportRows {
    QStringList fields;
    std::vector<QVariantList> rows;
    int fieldIndex(const QString& name) const;
    QVariant value(int row, const QString& field) const;
};
ReportRows runStatement(db::Connection& c, const Statement& s);

// The footer sums of the kind's columns over the rows: Sum adds every row,
// SumOncePerDocument adds each document's value once (by `djbh`).
QHash<QString, double> footerTotals(const ReportKind& kind, const ReportRows& rows);
// The same over the rows a grid holds, read where they are (no copy).
QHash<QString, double> footerTotals(const ReportKind& kind, const dataset::DataSet& rows);

// The first and the last day of the month of `day`.
QDate firstOfMonth(const QDate& day);
QDate lastOfMonth(const QDate& day);

}  // namespace ld::family::reports
