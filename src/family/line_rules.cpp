#include "family/line_rules.h"

#include <cmath>
#include <optional>

#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::family {

LineRules goodsLineRules() {
    constexpr double kLargest = dataset::NumberRule::kLargest;
    return {
        .editable = {u"spbh"_s, u"sl"_s, u"dj"_s, u"zk"_s, u"spdwmc"_s, u"bz"_s},
        .numbers = {{.column = u"sl"_s,
                     .format = ColumnFormat::Quantity,
                     .notNumber = u"您输入的不是小数类型的数量!"_s,
                     .below = u"输入的数量太小了!"_s,
                     .above = u"输入的数量太大了!"_s},
                    {.column = u"dj"_s,
                     .format = ColumnFormat::Price,
                     .min = 0,
                     .notNumber = u"您输入的不是小数类型的单价!"_s,
                     .below = u"必须为不能小于零的小数类型的单价!"_s,
                     .above = u"输入的单价太大了!"_s},
                    {.column = u"zk"_s,
                     .format = ColumnFormat::General,
                     .min = 0,
                     .max = 1,
                     .notNumber = u"您输入的不是小数类型的折扣!"_s,
                     .below = u"必须为不能小于零的小数类型的折扣!"_s,
                     .above = u"必须为不能大于1的小数类型的折扣!"_s,
                     .blank = 1.0},
                    {.column = u"je"_s,
                     .format = ColumnFormat::Amount,
                     .min = -kLargest,
                     .notNumber = u"您输入的不是小数类型的金额!"_s,
                     .below = u"输入的金额太小了!"_s,
                     .above = u"输入的金额太大了!"_s}},
        .derived = {{.column = u"je"_s, .factors = {u"sl"_s, u"dj"_s, u"zk"_s}, .typedStands = true}},
        .quantitySums = {u"sl"_s},
        .amountSums = {u"je"_s},
    };
}

const LineNumberRule* LineRules::numberRule(const QString& column) const {
    for (const LineNumberRule& n : numbers)
        if (n.column == column) return &n;
    return nullptr;
}

bool LineRules::isNumber(const QString& column) const {
    if (numberRule(column)) return true;
    for (const DerivedColumn& c : derived)
        if (c.column == column) return true;
    return false;
}

int decimalsOf(ColumnFormat format, const LineDecimals& d) {
    switch (format) {
    case ColumnFormat::Quantity: return d.quantity;
    case ColumnFormat::Price: return d.price;
    case ColumnFormat::Amount: return d.amount;
    default: return -1;
    }
}

namespace {

bool isBlank(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

// Writes `value` unless the line holds that very number already, so a line
// settled before is not copied when settled again.
void put(QVariantMap& line, const QString& column, double value) {
    if (value == 0) value = 0.0;  // no negative zero
    const auto at = std::as_const(line).find(column);
    if (at != line.cend() && at.value().metaType() == QMetaType::fromType<double>() && at.value().toDouble() == value &&
        std::signbit(at.value().toDouble()) == std::signbit(value))
        return;
    line.insert(column, value);
}

// Checks and rounds one number in place; false with the rule's refusal.
bool settleNumber(QVariantMap& line, const LineNumberRule& rule, const LineDecimals& d, QString& message) {
    const QVariant v = line.value(rule.column);
    std::optional<double> read;
    if (isBlank(v)) {
        read = rule.blank.value_or(0.0);
    } else if (v.typeId() == QMetaType::QString) {
        read = dataset::readDecimal(v.toString().trimmed());  // as the operator types numbers
    } else {
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (ok) read = number;
    }
    if (!read || !std::isfinite(*read)) {
        message = rule.notNumber;
        return false;
    }
    const double x = *read;
    if (x < rule.min) {
        message = rule.below;
        return false;
    }
    if (x > rule.max) {
        message = rule.above;
        return false;
    }
    const bool kept = !rule.keptEqualTo.isEmpty() && line.contains(rule.keptEqualTo) &&
                      !isBlank(line.value(rule.keptEqualTo)) && line.value(rule.keptEqualTo).toDouble() == x;
    const int decimals = decimalsOf(rule.format, d);
    put(line, rule.column, kept || decimals < 0 ? x : dataset::roundTo(x, decimals));
    return true;
}

bool isDerived(const LineRules& rules, const QString& column) {
    for (const DerivedColumn& c : rules.derived)
        if (c.column == column) return true;
    return false;
}

}  // namespace

bool settleLine(QVariantMap& line, const LineRules& rules, const LineDecimals& d, const QStringList& changed,
                bool refill, QString& message) {
    for (const LineNumberRule& n : rules.numbers) {
        if (!line.contains(n.column) || isDerived(rules, n.column)) continue;
        if (!settleNumber(line, n, d, message)) return false;
    }
    for (const DerivedColumn& c : rules.derived) {
        if (!line.contains(c.column)) continue;
        bool compute = !c.typedStands || refill || isBlank(line.value(c.column));
        for (const QString& f : c.factors) compute = compute || changed.contains(f);
        if (!c.less.isEmpty()) compute = compute || changed.contains(c.less);
        if (compute) {
            double x = 1;
            for (const QString& f : c.factors)
                if (line.contains(f)) x *= line.value(f).toDouble();
            if (!c.less.isEmpty()) x -= line.value(c.less).toDouble();
            put(line, c.column, x);
        }
        if (const LineNumberRule* n = rules.numberRule(c.column); n && !settleNumber(line, *n, d, message)) return false;
    }
    return true;
}

}  // namespace ld::family
