#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace ld::dataset {

// Every number that enters the database passes through here: it must be
// finite, lie within the range its column allows, and is rounded half away
// from zero to its format's decimals, never stored as −0. Forms read what the
// operator typed with `parseNumber`; operations check what they are handed
// with `checkNumber`, so no caller can store NaN, an infinity or a value so
// large that adding it to stock and taking it back loses the stock.

// Rounding the system uses everywhere: half away from zero to `decimals`.
double roundTo(double value, int decimals);

// Reads a decimal number typed by the operator: blanks trimmed, "." as the
// decimal point, an optional sign, no exponent, no grouping. Empty text and
// anything else give nothing.
std::optional<double> readDecimal(const QString& text);

// What a column accepts: the inclusive range and the decimals stored
// (negative: stored as given, unrounded).
struct NumberRule {
    double min = -kLargest;
    double max = kLargest;
    int decimals = 2;
    // The largest magnitude any quantity, price or amount may have: far above
    // real trade, far below the point where a double stops holding cents.
    static constexpr double kLargest = 1e12;
};

// True for a finite value within the largest magnitude: what an operation
// may add to stock or store without rounding it.
inline bool isStorable(double value) {
    return value >= -NumberRule::kLargest && value <= NumberRule::kLargest;  // false for NaN
}

enum class NumberFault { None, Empty, NotNumber, BelowMin, AboveMax };

struct CheckedNumber {
    double value = 0;  // rounded; 0 when a fault was found
    NumberFault fault = NumberFault::None;
    bool ok() const { return fault == NumberFault::None; }
};

// Checks and rounds a value: NaN and infinities are NotNumber, values outside
// the rule BelowMin or AboveMax (tested after rounding).
CheckedNumber checkNumber(double value, const NumberRule& rule);
// Reads the operator's text by `readDecimal`, then checks it; blank text is Empty.
CheckedNumber parseNumber(const QString& text, const NumberRule& rule);
// Checks a value an operation was handed, whatever it holds: text is read as
// the operator's (`parseNumber`), a number is checked as it is, and a null
// value, blank text or anything that is neither is Empty or NotNumber.
CheckedNumber checkValue(const QVariant& value, const NumberRule& rule);

}  // namespace ld::dataset
