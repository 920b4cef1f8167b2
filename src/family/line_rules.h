#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "family/documentkind.h"

namespace ld::family {

// The decimals of the system's quantity, price and amount formats.
struct LineDecimals {
    int quantity = 2;
    int price = 2;
    int amount = 2;
};

// The decimals a number of that format is rounded to; -1 (not rounded) for
// General and the formats that are no numbers.
int decimalsOf(ColumnFormat format, const LineDecimals& d);

// Takes a line as its set's rules say: every number the line holds checked
// against its rule and rounded (blank ones as the rule says), then every
// derived value computed in the rules' order and rounded. A derived value a
// typed value stands for is computed only when it is blank, `refill` is set
// (the line took other goods) or one of its factors is in `changed`. False,
// with the rule's refusal text, for a number out of its rule; the line is
// then left part settled. A value equal to the one the line holds is not
// written again.
bool settleLine(QVariantMap& line, const LineRules& rules, const LineDecimals& d, const QStringList& changed,
                bool refill, QString& message);

}  // namespace ld::family
