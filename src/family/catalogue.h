#pragma once

#include <QString>
#include <vector>

#include "database/document_tables.h"
#include "family/documentkind.h"
#include "shell/menu_table.h"

namespace ld::family {

namespace reports {
struct ReportKind;
}

// The catalogue of document kinds: every kind's descriptor, registered once
// as the program starts, below any form, so plain code and the tests of plain
// code see the same kinds the program's windows do. Each area's plain code
// offers its kinds; the composition root registers them all, in the order the
// clearing items list them. Registering a kind also hands the database side
// what it derives from the descriptor: the kind's tables (the "in use" checks
// and the data clearing) and its facts (its clearing item and which money side
// settles it); the shell receives its menu row. The catalogue is safe from
// any thread; the kinds are registered at start-up, before any menu is built.
// Descriptors live as long as the program.
void registerKind(const DocumentKind& k);
void registerKinds(const std::vector<const DocumentKind*>& kinds);
// The registered kinds, in registration order. A second kind of a prefix
// registered replaces the first in its place.
std::vector<const DocumentKind*> registeredDocumentKinds();
// The registered kind whose number prefix begins `djbh` (the longest, should
// one prefix begin another), or none.
const DocumentKind* kindOfNumber(const QString& djbh);

// What the database side receives of a kind: its header and every line set
// (an advance's offset lines too), and its facts.
database::DocumentTables kindTables(const DocumentKind& k);
database::KindFacts kindFacts(const DocumentKind& k);
// The main menu's row of the kind's list: its action, list caption, the menu
// its help chapter names, its list right and its list form.
shell::MenuEntry kindMenuEntry(const DocumentKind& k);

// The catalogue of report kinds: every report screen that has a menu action
// (a detail, summary, day or month report, a ranking, an analysis), its
// descriptor registered once at start-up like the document kinds. Registering
// one hands the shell its menu row and the database side its rights node and
// buttons; neither keeps a list of reports. A second report of an action
// registered replaces the first in its place.
void registerReportKind(const reports::ReportKind& r);
void registerReportKinds(const std::vector<const reports::ReportKind*>& kinds);
// The registered report kinds, in registration order.
std::vector<const reports::ReportKind*> registeredReportKinds();
// The main menu's row of a report: its action, caption, the menu its help
// chapter names, its right and its form.
shell::MenuEntry reportMenuEntry(const reports::ReportKind& r);
// The report's rights node: 查询, 打印, 设计, its exports (with and without
// pictures where its rows name goods), the buttons it adds, then 网格列.
database::ReportFacts reportFacts(const reports::ReportKind& r);

}  // namespace ld::family
