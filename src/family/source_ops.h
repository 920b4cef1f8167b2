#pragma once

#include <QString>
#include <QVariantMap>

#include "family/documentkind.h"
#include "family/entry_ops.h"

namespace ld::family {

// The plain code behind the source-drawing picker: which documents of a
// source kind are offered, their lines with the outstanding quantity, and
// the line a drawn source line becomes in the document being entered.

// The decimals of the system's quantity, price and amount formats.
struct Decimals {
    int quantity = 2;
    int price = 2;
    int amount = 2;
};

// The picker's header statements: the newest `limit` (0: all) documents of
// the kind, newest first; `open` keeps the audited, unvoided ones not yet
// finished (`finishedColumn`) for the drawing kind.
QString sourceHeaderSql(const DocumentKind& source, bool open, int limit);
// The lines of one source document in saving order with `hssl`, their
// outstanding quantity (`sl` less the executed column, NULL counting 0), and
// the goods custom columns of `customSelect`. One bound value: the number.
QString sourceLineSql(const DocumentKind& source, const QString& customSelect);

// True when a line has nothing left to draw (`hssl` not above 0 at the
// quantity decimals).
bool lineCompleted(const Row& sourceLine, int quantityDecimals);

// The line a source line becomes: the goods, unit, price, discount and remark
// copied, the link `yddh` (the source number) and `ydid` (the source line),
// and the quantity: the outstanding quantity with the amount recomputed when
// part was executed, the source's own quantity and amount when nothing or
// more than ordered was executed, 0 when the executed quantity passed it.
QVariantMap drawnLine(const Row& sourceLine, const QString& sourceNumber, const Decimals& d);

}  // namespace ld::family
