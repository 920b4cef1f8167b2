#include <gtest/gtest.h>

#include "goods/links_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::goods;

namespace {

class LinkChecks : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('K1', '甲公司', 'N'), ('K2', '乙公司', 'Y')"_s);
    }
    const QStringList units{u"个"_s, u"箱"_s, u"Box"_s};
};

struct LinkCase {
    const char* name;
    const char* partner;
    const char* price;
    const char* unit;
    const char* message;  // empty: stored
    const char* focus;
};
class PartnerLinkRefusals : public LinkChecks, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PartnerLinkRefusals, CheckInOrder) {
    const LinkCase& c = GetParam();
    LinkEntry e{QString::fromUtf8(c.partner), QString::fromUtf8(c.price), QString::fromUtf8(c.unit), {}, {}};
    const LinkOutcome o = checkPartnerLink(conn(), LinkSide::Customer, e, units, {}, -1, u"0.##"_s);
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    EXPECT_EQ(o.focus, QString::fromLatin1(c.focus));
    EXPECT_EQ(o.ret != 0, *c.message != 0);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, PartnerLinkRefusals,
    ::testing::Values(LinkCase{"empty_code", "", "1", "个", "客户编号不能为空!", "Edit13"},
                      LinkCase{"unknown_partner", "K9", "1", "个", "客户信息中没有这个客户编号!", "Edit13"},
                      LinkCase{"stopped_partner", "K2", "1", "个", "这个客户编号已经被停用,不能再用!", "Edit13"},
                      LinkCase{"price_not_decimal", "K1", "1a", "个", "您输入的不是小数类型的单价!", "Edit81"},
                      LinkCase{"price_below_zero", "K1", "-1", "个", "单价不能小于零!", "Edit81"},
                      LinkCase{"unit_empty", "K1", "1", "", "交易单位不能为空!", "ComboBox71"},
                      LinkCase{"unit_not_listed", "K1", "1", "桶", "没有这个交易单位,请从下拉框中选择!", "ComboBox71"},
                      LinkCase{"unit_other_case", "K1", "1", "box", "", ""},
                      LinkCase{"stored", "K1", "2.345", "箱", "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(LinkChecks, EmptyPriceBecomesZeroAndNameIsTaken) {
    LinkEntry e{u"K1"_s, u""_s, u"个"_s, u"P-1"_s, u"备"_s};
    const LinkOutcome o = checkPartnerLink(conn(), LinkSide::Supplier, e, units, {}, -1, u"0.00"_s);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(e.price, u"0"_s);
    EXPECT_EQ(o.row.partnerName, u"甲公司"_s);
    EXPECT_EQ(o.row.spdj, 0.0);
    EXPECT_EQ(o.row.partNumber, u"P-1"_s);
    EXPECT_TRUE(o.duplicateQuestion.isEmpty());
}

TEST_F(LinkChecks, SupplierWordsAndPriceFormat) {
    LinkEntry e{u""_s, u""_s, u"个"_s, {}, {}};
    EXPECT_EQ(checkPartnerLink(conn(), LinkSide::Supplier, e, units, {}, -1, u"0.##"_s).message,
              u"供应商编号不能为空!"_s);
    e = {u"K1"_s, u"2.345"_s, u"个"_s, {}, {}};
    const LinkOutcome o = checkPartnerLink(conn(), LinkSide::Supplier, e, units, {}, -1, u"0.##"_s);
    EXPECT_EQ(e.price, u"2.35"_s);
    EXPECT_DOUBLE_EQ(o.row.spdj, 2.35);
}

TEST_F(LinkChecks, DuplicatePartnerAsksExceptForTheRowChanged) {
    const std::vector<PartnerLink> rows{{.id = 7, .partner = u"k1"_s}};
    LinkEntry e{u"K1"_s, u"1"_s, u"个"_s, {}, {}};
    LinkOutcome adding = checkPartnerLink(conn(), LinkSide::Customer, e, units, rows, -1, u"0.##"_s);
    EXPECT_EQ(adding.duplicateQuestion, u"此客户已经与这个商品关联过了,是否还要关联?"_s);
    LinkOutcome changing = checkPartnerLink(conn(), LinkSide::Customer, e, units, rows, 0, u"0.##"_s);
    EXPECT_TRUE(changing.duplicateQuestion.isEmpty());
    EXPECT_EQ(changing.row.id, 7) << "a changed row keeps its id";
}

TEST(BarcodeChecks, AddingSkipsDuplicatesIgnoringCaseAndBlankLines) {
    const std::vector<ExtraBarcode> rows{{1, u"b2"_s}};
    const BarcodesOutcome o = checkNewBarcodes(u"A1\n  a1  \n\nB2\n"_s, rows);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.cleaned, u"A1\na1\nB2"_s);
    EXPECT_EQ(o.added, QStringList{u"A1"_s});
    EXPECT_EQ(o.skipped, (QStringList{u"此条码a1已经与这个商品关联过了,将跳过!"_s,
                                      u"此条码B2已经与这个商品关联过了,将跳过!"_s}));
    EXPECT_EQ(checkNewBarcodes(u" \n\n"_s, rows).message, u"条码不能为空!"_s);
}

TEST(BarcodeChecks, ChangingComparesOtherRowsOnly) {
    const std::vector<ExtraBarcode> rows{{1, u"X1"_s}, {2, u"Y1"_s}};
    EXPECT_EQ(checkBarcode(u""_s, rows, 0).message, u"条码不能为空!"_s);
    EXPECT_EQ(checkBarcode(u"y1"_s, rows, 0).message, u"此条码y1已经与这个商品关联过了!"_s);
    EXPECT_EQ(checkBarcode(u"x1"_s, rows, 0).ret, 0);
}

struct UnitCase {
    const char* name;
    const char* one;
    const char* unit;
    const char* two;
    const char* message;
    const char* focus;
};
class UnitRefusals : public ::testing::TestWithParam<UnitCase> {};
TEST_P(UnitRefusals, CheckInOrder) {
    const UnitCase& c = GetParam();
    const std::vector<ExtraUnit> rows{{.id = 3, .dwmc = u"Box"_s, .snone = 1, .sntwo = 12}};
    UnitEntry e{QString::fromUtf8(c.one), QString::fromUtf8(c.unit), QString::fromUtf8(c.two)};
    const UnitOutcome o = checkExtraUnit(e, {u"个"_s, u"箱"_s, u"Box"_s}, u"个"_s, rows, -1, u"0.##"_s);
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    EXPECT_EQ(o.focus, QString::fromLatin1(c.focus));
}
INSTANTIATE_TEST_SUITE_P(
    Rows, UnitRefusals,
    ::testing::Values(UnitCase{"one_empty", "", "箱", "1", "数量1不能为空!", "Edit94"},
                      UnitCase{"one_text", "x", "箱", "1", "您输入的不是小数类型的数量1!", "Edit94"},
                      UnitCase{"one_zero", "0", "箱", "1", "数量1必须大于零!", "Edit94"},
                      UnitCase{"unit_empty", "1", "", "1", "单位不能为空!", "ComboBox95"},
                      UnitCase{"unit_unknown", "1", "桶", "1", "没有这个单位,请从下拉框中选择!", "ComboBox95"},
                      UnitCase{"stock_unit", "1", "个", "1", "这个单位是商品的库存单位,没有必要再添加!", "ComboBox95"},
                      UnitCase{"two_empty", "1", "箱", "", "数量2不能为空!", "Edit96"},
                      UnitCase{"two_negative", "1", "箱", "-2", "数量2必须大于零!", "Edit96"},
                      UnitCase{"duplicate_other_case", "1", "BOX", "6", "此单位已经与这个商品关联过了!", "ComboBox95"},
                      UnitCase{"stored", "1", "箱", "24", "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(UnitChecks, QuantitiesTakeTheQuantityFormat) {
    UnitEntry e{u"2.005"_s, u"箱"_s, u"24"_s};
    const UnitOutcome o = checkExtraUnit(e, {u"个"_s, u"箱"_s}, u"个"_s, {}, -1, u"0.00"_s);
    ASSERT_EQ(o.ret, 0);
    EXPECT_EQ(e.snone, u"2.01"_s);
    EXPECT_EQ(e.sntwo, u"24.00"_s);
    EXPECT_DOUBLE_EQ(o.row.snone, 2.01);
    EXPECT_DOUBLE_EQ(o.row.sntwo, 24.0);
}

}  // namespace
