#pragma once

#include <QString>
#include <vector>

#include "database/document_tables.h"
#include "family/documentkind.h"
#include "shell/menu_table.h"

namespace ld::family {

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

}  // namespace ld::family
