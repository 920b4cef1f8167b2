#pragma once

#include <QStringList>
#include <vector>

#include "family/documentkind.h"
#include "family/reports/reportkind.h"

namespace ld::stock {

// What the reports of the stock documents of one warehouse share: a column,
// and the names, keys and rights of a kind's report.
family::reports::ReportColumn reportColumn(const QString& field, const QString& title, int width = 80,
                                           family::reports::Format format = family::reports::Format::Text,
                                           family::reports::Footer footer = family::reports::Footer::None);
// The names, keys and rights of a kind's report: form "sp_" + code + suffix +
// "_frm", action "kcgl_" + code + suffix + "b", the rights of the kind's
// group with `stemTail` ("2" detail, "3" summary) in place of the list's.
family::reports::ReportKind stockReportBase(const family::DocumentKind& k, const QString& suffix,
                                            const QString& title, const char* stemTail);

}  // namespace ld::stock
