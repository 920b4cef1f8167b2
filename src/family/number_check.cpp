#include "family/number_check.h"

#include <cmath>

#include "family/operation.h"

using namespace Qt::StringLiterals;

namespace ld::family {

CheckedValue checkValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name) {
    const dataset::CheckedNumber c = dataset::checkValue(v, rule);
    switch (c.fault) {
    case dataset::NumberFault::None:
        return {.value = c.value};
    case dataset::NumberFault::Empty:
        return {};
    case dataset::NumberFault::NotNumber:
        return {.refusal = name + u"不是有效的数值,不能保存!"_s};
    case dataset::NumberFault::BelowMin:
    case dataset::NumberFault::AboveMax:
        break;
    }
    return {.refusal = name + u"超出了允许的范围,不能保存!"_s};
}

QVariant checkedValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name) {
    CheckedValue c = checkValue(v, rule, name);
    if (!c.ok()) throw Refusal{c.refusal};
    return c.value;
}

dataset::NumberRule savedRule(const LineNumberRule& n, int amountDecimals) {
    return {.min = n.savedMin, .max = n.savedMax, .decimals = n.format == ColumnFormat::Amount ? amountDecimals : -1};
}

QVariant checkedNumber(const QVariant& v, const LineNumberRule& n, int amountDecimals, const QString& name) {
    if (!v.isValid() || v.isNull()) return v;
    return checkedValue(v, savedRule(n, amountDecimals), name);
}

void checkLineNumbers(QVariantList& row, const CompiledLineSet& set, int amountDecimals) {
    // A row of another length was made for another set: its values would
    // land under the wrong columns.
    if (row.size() != set.columns.size()) throw db::DbError(u"明细的列数不对: "_s + set.table);
    for (const CompiledLineSet::Number& n : set.numbers) {
        QVariant& v = row[n.at];
        if (!v.isValid() || v.isNull()) continue;
        const dataset::NumberRule rule = savedRule(n.rule, amountDecimals);
        const dataset::CheckedNumber c = dataset::checkValue(v, rule);
        if (c.ok()) {
            if (v.metaType() != QMetaType::fromType<double>() || v.toDouble() != c.value) v = c.value;
            continue;
        }
        // The name of the line is written only into a refusal.
        const QVariant key = set.keyAt >= 0 ? row[set.keyAt] : QVariant();
        v = checkedValue(v, rule, set.lineName(key) + n.rule.title);
    }
    for (const CompiledLineSet::Number& n : set.plainNumbers) {
        QVariant& v = row[n.at];
        if (!v.isValid() || v.isNull()) continue;
        const QVariant key = set.keyAt >= 0 ? row[set.keyAt] : QVariant();
        const QVariant checked =
            checkedValue(v, savedRule(n.rule, amountDecimals), set.lineName(key) + n.rule.title);
        // Kept as given: a number stays of its own type (an id stays whole).
        if (v.typeId() == QMetaType::QString) v = checked;
    }
}

QString settleStoredLine(QVariantList& row, const CompiledLineSet& set, int amountDecimals) {
    // The name of the line is written only into a refusal.
    const auto refusal = [&](const CompiledLineSet::Number& n, const QVariant& v) {
        const QVariant key = set.keyAt >= 0 ? row[set.keyAt] : QVariant();
        return checkValue(v, savedRule(n.rule, amountDecimals), set.lineName(key) + n.rule.title).refusal;
    };
    for (const CompiledLineSet::Number& n : set.numbers) {
        if (n.derived) continue;
        QVariant& v = row[n.at];
        const dataset::CheckedNumber c = dataset::checkValue(v, savedRule(n.rule, amountDecimals));
        if (c.fault == dataset::NumberFault::Empty) {
            v = 0.0;
        } else if (!c.ok()) {
            return refusal(n, v);
        } else if (v.metaType() != QMetaType::fromType<double>() || v.toDouble() != c.value ||
                   std::signbit(v.toDouble())) {
            v = c.value;
        }
    }
    for (const CompiledLineSet::Number& n : set.plainNumbers) {
        const dataset::CheckedNumber c = dataset::checkValue(row[n.at], savedRule(n.rule, amountDecimals));
        if (!c.ok() && c.fault != dataset::NumberFault::Empty) return refusal(n, row[n.at]);
    }
    for (const CompiledLineSet::Derived& d : set.derived) {
        const double x = derivedValue(row, d);
        if (d.number < 0) {
            row[d.at] = x;
            continue;
        }
        const CompiledLineSet::Number& n = set.numbers[size_t(d.number)];
        const dataset::CheckedNumber c = dataset::checkNumber(x, savedRule(n.rule, amountDecimals));
        if (!c.ok()) return refusal(n, x);
        row[d.at] = c.value;
    }
    return {};
}

}  // namespace ld::family
