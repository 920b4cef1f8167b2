#include "kit/dataset/routines.h"

#include <gtest/gtest.h>

#include "kit/dataset/dataset.h"

using namespace Qt::StringLiterals;
using namespace ld::dataset;

namespace {

struct FormatCase {
    const char* name;
    double value;
    const char* format;
    const char* expected;
};
class NumberFormatting : public ::testing::TestWithParam<FormatCase> {};
TEST_P(NumberFormatting, WritesTheFormat) {
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
}
INSTANTIATE_TEST_SUITE_P(Rows, NumberFormatting,
                         ::testing::Values(FormatCase{"optional_places_dropped", 2.5, "0.##", "2.5"},
                                           FormatCase{"whole_number_without_dot", 3.0, "0.##", "3"},
                                           FormatCase{"half_rounds_up", 1.005, "0.##", "1.01"},
                                           FormatCase{"negative_half_rounds_away_from_zero", -2.345, "0.##",
                                                      "-2.35"},
                                           FormatCase{"zero_decimals", 2.5, "0.", "3"},
                                           FormatCase{"fixed_places", 2.5, "0.00", "2.50"},
                                           FormatCase{"general_six", 0.1234567, "0.######", "0.123457"},
                                           FormatCase{"tiny_negative_is_zero", -0.001, "0.##", "0"},
                                           FormatCase{"grouping", 1234567.891, "#,##0.00", "1,234,567.89"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Rounding, HalfAwayFromZeroAndFormatsFromDecimals) {
    EXPECT_DOUBLE_EQ(roundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundTo(-0.5, 0), -1.0);
    EXPECT_DOUBLE_EQ(roundTo(1.23456, 4), 1.2346);
    EXPECT_EQ(decimalsFormat(3), u"0.###"_s);
    EXPECT_EQ(decimalsFormat(0), u"0."_s);
    EXPECT_EQ(formatDecimals(u"0.###"_s), 3);
    // Formatting and reading back rounds like roundTo.
    EXPECT_DOUBLE_EQ(formatNumber(8.125, decimalsFormat(2)).toDouble(), roundTo(8.125, 2));
}

class Lines : public ::testing::Test {
protected:
    void SetUp() override {
        d.addField(u"spbh"_s, FieldType::Text);
        d.addField(u"sl"_s, FieldType::Float);
        d.addField(u"dj"_s, FieldType::Float);
        d.appendRow({u"abc-1"_s, 5, 1.5});
        d.appendRow({u"XYZ"_s, 0, 2});
        d.appendRow({u"mn"_s, -2, 3});
    }
    DataSet d;
};

TEST_F(Lines, SetNumberFormatByKindAndMissingField) {
    const NumberFormats f{u"0.###"_s, u"0.00"_s, u"0.##"_s, u"0.######"_s};
    EXPECT_TRUE(SetNumberFormat(d, u"dj"_s, u"dj"_s, f));
    EXPECT_EQ(d.displayText(0, 2), u"1.50"_s);
    // A missing field answers false; the present ones are still formatted.
    EXPECT_FALSE(SetNumberFormat(d, u"sl"_s, u"sl, nosuch"_s, f));
    EXPECT_EQ(d.field(1).displayFormat, u"0.###"_s);
    EXPECT_FALSE(SetNumberFormat(d, u"xx"_s, u"sl"_s, f));
}

TEST_F(Lines, DataSetHasTextStandsOnMatchOrReturns) {
    d.moveTo(2);
    EXPECT_TRUE(DataSetHasText(d, u"spbh"_s, u"xyz"_s));
    EXPECT_EQ(d.current(), 1);
    d.moveTo(2);
    EXPECT_FALSE(DataSetHasText(d, u"spbh"_s, u"nothing"_s));
    EXPECT_EQ(d.current(), 2);
    EXPECT_THROW(DataSetHasText(d, u"none"_s, u"x"_s), std::invalid_argument);
}

TEST_F(Lines, ClientHasValueBelowRestoresRow) {
    d.moveTo(1);
    EXPECT_TRUE(ClientHasValueBelow(d, u"sl"_s, u"0"_s));
    EXPECT_EQ(d.current(), 1);
    EXPECT_FALSE(ClientHasValueBelow(d, u"sl"_s, u"-2"_s));
    EXPECT_EQ(d.current(), 1);
}

TEST_F(Lines, KeepFirstRows) {
    KeepFirstRows(5, d);
    EXPECT_EQ(d.rowCount(), 3);
    KeepFirstRows(1, d);
    ASSERT_EQ(d.rowCount(), 1);
    EXPECT_EQ(d.text(0, 0), u"abc-1"_s);
    KeepFirstRows(0, d);
    EXPECT_TRUE(d.isEmpty());
}

TEST_F(Lines, CustomColumnsAddedAndCopied) {
    const std::vector<CustomColumn> cols{{u"zd01"_s, u"颜色"_s, u"NVARCHAR"_s, 20, 80, u"N"_s},
                                         {u"zd02"_s, u"重量"_s, u"float"_s, 0, 60, u"N"_s},
                                         {u"zd03"_s, u"内部"_s, u"nvarchar"_s, 10, 60, u"Y"_s}};
    DataSet second;
    AddCustomFields(d, cols, u"N"_s, u"N"_s, &second, u"0.######"_s);
    EXPECT_TRUE(d.hasField(u"zd01"_s));
    EXPECT_FALSE(d.hasField(u"zd03"_s));  // picker-only left out with flag "N"
    EXPECT_TRUE(second.hasField(u"zd02"_s));
    EXPECT_EQ(d.field(d.fieldIndex(u"zd02"_s)).type, FieldType::Float);
    EXPECT_FALSE(d.field(d.fieldIndex(u"zd01"_s)).inUpdate);
    EXPECT_EQ(d.field(d.fieldIndex(u"zd02"_s)).displayFormat, u"0.######"_s);

    DataSet all;
    AddCustomFields(all, cols, u"Y"_s, u"Y"_s, nullptr, u"0.##"_s);
    EXPECT_TRUE(all.hasField(u"zd03"_s));
    EXPECT_TRUE(all.field(0).inUpdate);
    all.appendRow({u"红"_s, 1.25, u"x"_s});
    all.moveTo(0);

    d.moveTo(1);
    EXPECT_THROW(CopyCustomColumnValues(all, d, u"N"_s, cols), std::logic_error);
    d.edit();
    CopyCustomColumnValues(all, d, u"N"_s, cols);
    ASSERT_TRUE(d.post());
    EXPECT_EQ(d.text(1, d.fieldIndex(u"zd01"_s)), u"红"_s);
    EXPECT_DOUBLE_EQ(d.number(1, d.fieldIndex(u"zd02"_s)), 1.25);
    d.edit();
    EXPECT_THROW(CopyCustomColumnValues(all, d, u"Y"_s, cols),
                 std::invalid_argument);  // zd03 missing in target
}

}  // namespace
