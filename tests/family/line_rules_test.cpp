// A line set's rules settle a line: each number checked against its rule and
// rounded, then the derived values computed in order. Goods lines and
// stocktake lines, each case's expected values computed by hand.
#include "family/line_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stock/stocktake_kind.h"

using namespace Qt::StringLiterals;

namespace {

using ld::family::LineRules;

struct SettleCase {
    const char* name;
    const LineRules& (*rules)();
    QVariantMap line;
    QStringList changed;
    bool refill;
    QVariantMap expected;    // the values after settling, field by field
    const char* refusal;     // the refusal text; empty when the line settles
};

const LineRules& goods() {
    static const LineRules r = ld::family::goodsLineRules();
    return r;
}
const LineRules& stocktake() { return ld::stock::stocktakeKind().tables.lineRules; }

class SettleLine : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleLine, SettlesAsTheRulesSay) {
    const SettleCase& c = GetParam();
    // The rules compiled on the case's own columns: a number the line lacks
    // is left out, a factor it lacks counts 1.
    const ld::family::CompiledLineSet set = ld::family::compileLineSet({.table = {}, .columns = c.line.keys(),
                                                                        .rules = c.rules()});
    QVariantList row;
    for (const QString& column : set.columns) row << c.line.value(column);
    std::vector<int> changed;
    for (const QString& column : c.changed)
        if (set.at(column) >= 0) changed.push_back(set.at(column));
    QString message;
    const bool ok = ld::family::settleRow(row, set, {2, 3, 2}, changed, c.refill, message);
    QVariantMap line;
    for (qsizetype i = 0; i < set.columns.size(); ++i) line.insert(set.columns[i], row[i]);
    EXPECT_EQ(message, QString::fromUtf8(c.refusal));
    EXPECT_EQ(ok, QString::fromUtf8(c.refusal).isEmpty());
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
        ASSERT_TRUE(line.contains(it.key())) << it.key().toStdString();
        EXPECT_DOUBLE_EQ(line.value(it.key()).toDouble(), it.value().toDouble()) << it.key().toStdString();
        EXPECT_FALSE(std::signbit(line.value(it.key()).toDouble()) && it.value().toDouble() == 0) << it.key().toStdString();
    }
}

const double kBooked = 119.0 / 12;

// clang-format off
const SettleCase kCases[] = {
        SettleCase{"goods_amount_from_its_factors", goods,
                   {{u"sl"_s, 3}, {u"dj"_s, 2.5}, {u"zk"_s, 0.8}, {u"je"_s, QVariant()}}, {}, false,
                   {{u"je"_s, 6.0}}, ""},
        SettleCase{"goods_typed_amount_stands", goods,
                   {{u"sl"_s, 3}, {u"dj"_s, 2.5}, {u"zk"_s, 1}, {u"je"_s, 7}}, {}, false, {{u"je"_s, 7.0}}, ""},
        SettleCase{"goods_changed_price_computes_again", goods,
                   {{u"sl"_s, 3}, {u"dj"_s, 2.5}, {u"zk"_s, 1}, {u"je"_s, 7}}, {u"dj"_s}, false,
                   {{u"je"_s, 7.5}}, ""},
        SettleCase{"goods_new_goods_compute_again", goods,
                   {{u"sl"_s, 2}, {u"dj"_s, 4}, {u"zk"_s, 1}, {u"je"_s, 7}}, {}, true, {{u"je"_s, 8.0}}, ""},
        SettleCase{"goods_blank_discount_is_one", goods,
                   {{u"sl"_s, 2}, {u"dj"_s, 4}, {u"zk"_s, u""_s}, {u"je"_s, QVariant()}}, {}, false,
                   {{u"zk"_s, 1.0}, {u"je"_s, 8.0}}, ""},
        SettleCase{"stock_lines_without_discount", goods,
                   {{u"sl"_s, 2}, {u"dj"_s, 4}, {u"je"_s, QVariant()}}, {}, false, {{u"je"_s, 8.0}}, ""},
        SettleCase{"goods_rounded_to_their_formats", goods,
                   {{u"sl"_s, 1.234}, {u"dj"_s, 2.0006}, {u"zk"_s, 1}, {u"je"_s, QVariant()}}, {}, false,
                   {{u"sl"_s, 1.23}, {u"dj"_s, 2.001}, {u"je"_s, 2.46}}, ""},
        SettleCase{"goods_minus_zero_becomes_zero", goods,
                   {{u"sl"_s, -0.0}, {u"dj"_s, 4}, {u"zk"_s, 1}, {u"je"_s, QVariant()}}, {}, false,
                   {{u"sl"_s, 0.0}, {u"je"_s, 0.0}}, ""},
        SettleCase{"goods_price_below_zero", goods, {{u"sl"_s, 1}, {u"dj"_s, -1}}, {}, false, {},
                   "必须为不能小于零的小数类型的单价!"},
        SettleCase{"goods_discount_above_one", goods, {{u"sl"_s, 1}, {u"dj"_s, 1}, {u"zk"_s, 1.5}}, {}, false, {},
                   "必须为不能大于1的小数类型的折扣!"},
        SettleCase{"goods_quantity_no_number", goods, {{u"sl"_s, u"十"_s}, {u"dj"_s, 1}}, {}, false, {},
                   "您输入的不是小数类型的数量!"},
        SettleCase{"stocktake_count_below_the_book",
                   stocktake,
                   {{u"kcsl"_s, 10}, {u"pdsl"_s, 7}, {u"dj"_s, 2.5}, {u"qcsl"_s, 2}, {u"qcdj"_s, 1.5},
                    {u"rksl"_s, 8}, {u"cksl"_s, 0}, {u"kcdj"_s, 2}, {u"sysl"_s, QVariant()}, {u"kcje"_s, QVariant()},
                    {u"pdje"_s, QVariant()}, {u"syje"_s, QVariant()}, {u"qcje"_s, QVariant()},
                    {u"rkje"_s, QVariant()}, {u"ckje"_s, QVariant()}},
                   {},
                   false,
                   {{u"sysl"_s, -3.0}, {u"kcje"_s, 25.0}, {u"pdje"_s, 17.5}, {u"syje"_s, -7.5}, {u"qcje"_s, 3.0},
                    {u"rkje"_s, 20.0}, {u"ckje"_s, 0.0}},
                   ""},
        SettleCase{"stocktake_count_left_at_the_book_stays_whole",
                   stocktake,
                   {{u"kcsl"_s, kBooked}, {u"pdsl"_s, kBooked}, {u"dj"_s, 12}, {u"sysl"_s, 5}, {u"kcje"_s, 0},
                    {u"pdje"_s, 0}, {u"syje"_s, 0}},
                   {},
                   false,
                   {{u"kcsl"_s, kBooked}, {u"pdsl"_s, kBooked}, {u"sysl"_s, 0.0}, {u"kcje"_s, 119.0},
                    {u"pdje"_s, 119.0}, {u"syje"_s, 0.0}},
                   ""},
        SettleCase{"stocktake_typed_count_rounded_difference_not",
                   stocktake,
                   {{u"kcsl"_s, kBooked}, {u"pdsl"_s, 9.126}, {u"dj"_s, 12}, {u"sysl"_s, 0}, {u"kcje"_s, 0},
                    {u"pdje"_s, 0}, {u"syje"_s, 0}},
                   {},
                   false,
                   {{u"pdsl"_s, 9.13}, {u"sysl"_s, 9.13 - kBooked}, {u"kcje"_s, 119.0}, {u"pdje"_s, 109.56},
                    {u"syje"_s, -9.44}},
                   ""},
        SettleCase{"stocktake_negative_count_settles", stocktake,
                   {{u"kcsl"_s, 1}, {u"pdsl"_s, -1}, {u"dj"_s, 2}, {u"sysl"_s, 0}}, {}, false,
                   {{u"sysl"_s, -2.0}}, ""},
        SettleCase{"stocktake_book_figure_beyond_its_rule", stocktake,
                   {{u"kcsl"_s, 1}, {u"pdsl"_s, 1}, {u"dj"_s, 2}, {u"qcsl"_s, 2e12}, {u"qcje"_s, 0}}, {}, false,
                   {}, "期初数量太大了!"},
        SettleCase{"stocktake_amount_beyond_its_rule", stocktake,
                   {{u"kcsl"_s, 1e9}, {u"pdsl"_s, 1e9}, {u"dj"_s, 1e4}, {u"kcje"_s, 0}}, {}, false,
                   {}, "库存金额太大了!"},
};
// clang-format on

const auto caseName = [](const auto& i) { return std::string(i.param.name); };

INSTANTIATE_TEST_SUITE_P(Cases, SettleLine, ::testing::ValuesIn(kCases), caseName);

// A line whose numbers are plain numbers already (a book stock line as it is
// loaded) settled on those numbers: the same figures, to the bit, and the
// same refusals as settling its row.
class SettleNumbers : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleNumbers, SettlesAsTheRowDoes) {
    const SettleCase& c = GetParam();
    const ld::family::CompiledLineSet set =
        ld::family::compileLineSet({.table = {}, .columns = c.line.keys(), .rules = c.rules()});
    QVariantList row;
    std::vector<double> numbers;
    for (const QString& column : set.columns) {
        row << c.line.value(column);
        numbers.push_back(c.line.value(column).toDouble());
    }
    QString rowMessage, message;
    const bool rowOk = ld::family::settleRow(row, set, {2, 3, 2}, {}, false, rowMessage);
    const bool ok = ld::family::settleNumbers(numbers, set, {2, 3, 2}, message);
    EXPECT_EQ(message, QString::fromUtf8(c.refusal));
    EXPECT_EQ(message, rowMessage);
    ASSERT_EQ(ok, rowOk);
    if (!ok) return;
    for (const ld::family::CompiledLineSet::Number& n : set.numbers) {
        const double want = row[n.at].toDouble();
        EXPECT_EQ(numbers[size_t(n.at)], want) << set.columns[n.at].toStdString();
        EXPECT_EQ(std::signbit(numbers[size_t(n.at)]), std::signbit(want)) << set.columns[n.at].toStdString();
    }
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
        EXPECT_DOUBLE_EQ(numbers[size_t(set.at(it.key()))], it.value().toDouble()) << it.key().toStdString();
}

// The cases whose lines hold numbers only, as a book stock line does; the
// derived values a rule computes in any case may be held as 0.
bool plainNumbers(const SettleCase& c) {
    if (!c.changed.isEmpty() || c.refill) return false;
    for (auto it = c.line.cbegin(); it != c.line.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString) return false;
        const bool standing = std::any_of(
            c.rules().derived.begin(), c.rules().derived.end(),
            [&](const ld::family::DerivedColumn& d) { return d.column == it.key() && d.typedStands; });
        if (standing) return false;  // a blank typed value is computed, a number stands
    }
    return true;
}

std::vector<SettleCase> plainNumberCases() {
    std::vector<SettleCase> out;
    for (const SettleCase& c : kCases)
        if (plainNumbers(c)) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettleNumbers, ::testing::ValuesIn(plainNumberCases()), caseName);

}  // namespace
