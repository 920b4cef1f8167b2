#include "kit/dataset/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ld::dataset {

double roundTo(double value, int decimals) {
    // The powers of ten a format can ask for, each exact in a double; every
    // figure of every line passes through here.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double p = kPowers[std::clamp(decimals, 0, 15)];
    double s = value * p;
    // A decimal like 1.005 is stored a hair below itself; nudging by a few
    // units of the last place rounds it the way the operator reads it.
    s += std::copysign(std::abs(s) * 4 * DBL_EPSILON, s);
    return std::round(s) / p;  // std::round rounds halves away from zero
}

std::optional<double> readDecimal(const QString& text) {
    static const QRegularExpression pattern(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"_s);
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

CheckedNumber checkNumber(double value, const NumberRule& rule) {
    if (!std::isfinite(value)) return {.fault = NumberFault::NotNumber};
    // Beyond the largest magnitude rounding itself would lose digits.
    if (value < -NumberRule::kLargest) return {.fault = NumberFault::BelowMin};
    if (value > NumberRule::kLargest) return {.fault = NumberFault::AboveMax};
    double r = rule.decimals < 0 ? value : roundTo(value, rule.decimals);
    if (r == 0) r = 0;  // −0 becomes 0
    if (r < rule.min) return {.fault = NumberFault::BelowMin};
    if (r > rule.max) return {.fault = NumberFault::AboveMax};
    return {.value = r};
}

CheckedNumber parseNumber(const QString& text, const NumberRule& rule) {
    if (text.trimmed().isEmpty()) return {.fault = NumberFault::Empty};
    const std::optional<double> v = readDecimal(text);
    if (!v) return {.fault = NumberFault::NotNumber};
    return checkNumber(*v, rule);
}

CheckedNumber checkValue(const QVariant& value, const NumberRule& rule) {
    if (!value.isValid() || value.isNull()) return {.fault = NumberFault::Empty};
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return parseNumber(value.toString(), rule);
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok) return {.fault = NumberFault::NotNumber};
    return checkNumber(v, rule);
}

}  // namespace ld::dataset
