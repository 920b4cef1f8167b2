#pragma once

#include <QString>

namespace ld::report {

// An amount in Chinese capital numerals for printed documents ("YMemo88"):
// 1234.5 gives "壹仟贰佰叁拾肆元伍角". Zero gives "零元", a negative amount gets
// "负" in front. Amounts are rounded to cents first. Amounts of a million
// million or more have no unit left and give an empty text.
QString AmountInCapitals(double amount);

}  // namespace ld::report
