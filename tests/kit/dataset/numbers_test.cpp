#include "kit/dataset/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace ld::dataset;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A price-like rule: 0 to a million, two decimals.
const NumberRule kRule{.min = 0, .max = 1e6, .decimals = 2};

struct ValueCase {
    const char* name;
    double value;
    NumberFault fault;
    double expected;
};
class CheckedValues : public ::testing::TestWithParam<ValueCase> {};
TEST_P(CheckedValues, AreFiniteWithinTheRuleAndRounded) {
    const ValueCase& c = GetParam();
    const CheckedNumber n = checkNumber(c.value, kRule);
    EXPECT_EQ(n.fault, c.fault);
    EXPECT_EQ(n.value, c.expected);
    if (n.ok()) {
        EXPECT_FALSE(std::signbit(n.value)) << "never −0";
    }
}
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckedValues,
    ::testing::Values(ValueCase{"nan", kNaN, NumberFault::NotNumber, 0},
                      ValueCase{"plus_infinity", kInf, NumberFault::NotNumber, 0},
                      ValueCase{"minus_infinity", -kInf, NumberFault::NotNumber, 0},
                      ValueCase{"huge", 1e300, NumberFault::AboveMax, 0},
                      ValueCase{"minus_huge", -1e300, NumberFault::BelowMin, 0},
                      ValueCase{"minus_zero", -0.0, NumberFault::None, 0},
                      ValueCase{"tiny_negative_rounds_to_zero", -0.001, NumberFault::None, 0},
                      ValueCase{"half_away_from_zero", 10.555, NumberFault::None, 10.56},
                      ValueCase{"below_the_rule", -1, NumberFault::BelowMin, 0},
                      ValueCase{"above_the_rule_after_rounding", 1e6 + 0.004, NumberFault::None, 1e6},
                      ValueCase{"above_the_rule", 1e6 + 0.01, NumberFault::AboveMax, 0}),
    [](const auto& i) { return std::string(i.param.name); });

struct TextCase {
    const char* name;
    const char* text;
    NumberFault fault;
    double expected;
};
class TypedNumbers : public ::testing::TestWithParam<TextCase> {};
TEST_P(TypedNumbers, AreReadOnlyAsPlainDecimals) {
    const TextCase& c = GetParam();
    const CheckedNumber n = parseNumber(QString::fromUtf8(c.text), kRule);
    EXPECT_EQ(n.fault, c.fault);
    EXPECT_EQ(n.value, c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, TypedNumbers,
    ::testing::Values(TextCase{"empty", "", NumberFault::Empty, 0},
                      TextCase{"blank", "   ", NumberFault::Empty, 0},
                      TextCase{"nan", "nan", NumberFault::NotNumber, 0},
                      TextCase{"infinity", "inf", NumberFault::NotNumber, 0},
                      TextCase{"exponent", "1e5", NumberFault::NotNumber, 0},
                      TextCase{"decimal_comma", "1,5", NumberFault::NotNumber, 0},
                      TextCase{"huge_digits", "1000000000000000000000", NumberFault::AboveMax, 0},
                      TextCase{"minus_zero", "-0", NumberFault::None, 0},
                      TextCase{"plain", " 1.2345 ", NumberFault::None, 1.23},
                      TextCase{"leading_dot", ".5", NumberFault::None, 0.5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Numbers, UnroundedRulesKeepTheValueAndStorableMeansFiniteAndBounded) {
    EXPECT_EQ(checkNumber(1.2345, {.decimals = -1}).value, 1.2345);
    EXPECT_TRUE(isStorable(NumberRule::kLargest));
    EXPECT_FALSE(isStorable(kNaN));
    EXPECT_FALSE(isStorable(-kInf));
    EXPECT_FALSE(isStorable(1e300));
}

}  // namespace
