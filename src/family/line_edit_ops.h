#pragma once

#include <QString>
#include <QVariantMap>
#include <vector>

#include "family/document_ops.h"

namespace ld::family {

// An edit of one stored line set of a stored document (an audited advance's
// offsets): the lines as the caller loaded them, the basis it changed, and
// the lines to store; a line kept from the basis carries its id, a new one
// id 0. Each line is a row in the set's column order.
struct LineEdit {
    QString djbh;
    size_t set = 0;  // in the kind's `storedLineSets`
    std::vector<LineDraft> basis;
    std::vector<LineDraft> lines;
};

// The stored lines of set `set` of document `djbh`, in saving order: numbers
// as numbers, the date as a date, the rest as text.
std::vector<LineDraft> readStoredLines(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set);

// The checks of the lines before anything is written, in the order the
// operator meets them: a line without its document, then line by line one
// without a date or naming a document met before (letter case ignored),
// then line by line an amount that may not be stored ("采购单据CJ1的" + the
// column's title), then the amounts' total against the header's total
// `headerTotal` (each on that total's side of zero, never beyond it).
// Empty: the lines may go.
QString storedLinesRefusal(const DocumentKind& k, size_t set, const std::vector<LineDraft>& lines,
                           double headerTotal, int amountDecimals);

// Why the lines of stored set `set` of document `djbh` may not be edited as
// the document stands: `missing` when there is no document, then the set's
// type refusal, "此单据还没有审核!" and "此单据已经作废!"; empty
// when they may. Inside a transaction the header stays locked.
QString storedEditRefusal(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set,
                          const QString& missing);

// Replaces the lines of a stored set of a stored document in one
// transaction. It locks, in the one order, the documents that the stored,
// loaded and new lines settle, then the document's header; checks the
// header (found, of the set's type, audited, not void) and that its stored
// lines are still those the caller loaded; checks the lines
// (storedLinesRefusal) and every line's document by the one rule of what may
// settle a document (refused, by name, when gone, of another partner,
// un-audited or voided meanwhile). Then the kind's settlement effect moves
// the difference: what a removed or changed line settled is taken back and
// what a changed or new line settles applied, in one statement. The changed
// lines are written (removed ones deleted, changed ones updated, new ones
// inserted) and the header keeps the lines' total, whether it reaches its
// own and who changed them; a header without a partner takes the partner the
// lines were held to, with its details.
Outcome editStoredLines(db::Connection& c, const DocumentKind& k, const LineEdit& edit, const Operator& op,
                        int amountDecimals);

// Removes every line of a stored set of an audited document in one
// transaction, locked as an edit: what the lines settled is taken back, the
// header's total of them set to 0 and stamped.
Outcome removeStoredLines(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set,
                          const Operator& op, int amountDecimals);

}  // namespace ld::family
