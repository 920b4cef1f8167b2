#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

#include "family/documentkind.h"
#include "family/line_rules.h"
#include "kit/dataset/numbers.h"

namespace ld::family {

// The one check every number an operation is handed passes before it is
// stored or applied: a document's line and header numbers, a stocktake's
// counts, an advance's offset amounts, a goods structure's quantities. Text
// is read as the operator types numbers (no exponent, no grouping, no "nan"
// or "inf"); a number must be finite. Either must lie within the rule's
// range, and comes back rounded to the rule's decimals. `name` names the
// field in the refusal, as the operator knows it ("商品编号A的数量").

struct CheckedValue {
    QVariant value;   // the rounded number; null when the value was empty
    QString refusal;  // why the value may not be stored; empty when it may
    bool ok() const { return refusal.isEmpty(); }
};

// name + "不是有效的数值,不能保存!" for what is no finite plain number,
// name + "超出了允许的范围,不能保存!" for one outside the rule. A null value
// or blank text is empty: no refusal, a null value.
CheckedValue checkValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name);

// The same inside an operation: a refusal is thrown (`Refusal`).
QVariant checkedValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name);

// What the save holds a number of a line or a header to: the rule's saved
// range, an amount rounded to `amountDecimals` and anything else kept as given.
dataset::NumberRule savedRule(const LineNumberRule& n, int amountDecimals);

// The same for a number column: an empty value stays as it was given
// (null), blank text becomes null.
QVariant checkedNumber(const QVariant& v, const LineNumberRule& n, int amountDecimals, const QString& name);

// Every number of the set's rules in a line's row, checked once by position
// and replaced by its rounded value; a refusal names the line
// (CompiledLineSet::lineName) and the column's title.
void checkLineNumbers(QVariantList& row, const CompiledLineSet& set, int amountDecimals);

// A line whose derived numbers are always computed, never typed (a
// write-off or an offset line), as it is stored: every number the line is
// given checked once by its saved rule and rounded (an empty one 0), the
// plain numbers held to their range, then each derived number computed from
// the rounded ones and held to its rule the same way. The refusal names the
// line (CompiledLineSet::lineName) and the column's title; empty when the
// line may be stored.
QString settleStoredLine(QVariantList& row, const CompiledLineSet& set, int amountDecimals);

}  // namespace ld::family
