// Numbers that are no numbers, handed to the operations themselves rather
// than typed into a grid: NaN, infinities, values beyond the largest
// quantity or amount, text with an exponent, a comma or a word, and a
// negative value where it is refused. Each one is refused by the stocktake
// save (or, for a negative count, by every audit), the advance offset save,
// the goods structure check and save, and the transfer save, naming the
// field, and nothing is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/money_routines.h"
#include "family/document_ops.h"
#include "money/offset_ops.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "stock/structure_ops.h"
#include "stock/transfer_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;

namespace {

const ld::family::Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;
const ld::stock::StocktakeDecimals kStocktakeDecimals{2, 2, 2};

enum class Fault { NotNumber, Range, Negative };

struct BadNumber {
    const char* name;
    QVariant value;  // a double, or text as an operator or a file might give it
    Fault fault;
    bool isText() const { return value.typeId() == QMetaType::QString; }
};

// The refusal the one number check gives for `field`.
QString refusal(const QString& field, Fault f) {
    return field + (f == Fault::NotNumber ? u"不是有效的数值,不能保存!"_s : u"超出了允许的范围,不能保存!"_s);
}

// Warehouses 01 总仓 (open for stocktaking) and 02 分仓; 10 of A in 总仓.
// Product P (a box) and its part A; an audited prepayment YF1 of 1000 and
// an audited receipt CJ1 of 600 from the same supplier.
class BadNumberWorld : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerMoneyRoutines();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('01', '总仓', 'Y'), ('02', '分仓', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spty) VALUES ('A', '螺丝', '个', 'N'), "
                  "('P', '套件', '箱', 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A', 10, 2, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) "
                  "VALUES ('YF1', ?, 'P01', '', '预付款', 1000, 'Y', 'N')"_s,
                  {QDate(2026, 3, 1)});
        c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                  "VALUES ('CJ1', ?, 'P01', '', 600, 0, 'N', 'Y', 'N', 0, '')"_s,
                  {QDate(2026, 3, 2)});
    }
    int count(const char* table) {
        return conn().scalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(table)).toInt();
    }
    double stockOfA() {
        return conn().scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A'"_s).toDouble();
    }
    ld::stock::StructureDraft structure() {
        return {.gzbh = u"T1"_s, .spbh = u"P"_s, .spdwmc = u"箱"_s, .slText = u"1"_s, .bz = {},
                .lines = {{0, u"A"_s, u"个"_s, 2, {}}}};
    }
    void expectNoStructure(const char* step) {
        EXPECT_EQ(count("sp_spgzb"), 0) << step;
        EXPECT_EQ(count("sp_spgzjlb"), 0) << step;
    }
};

// Every bad value, as a number or as text.
class BadNumbers : public BadNumberWorld, public ::testing::WithParamInterface<BadNumber> {};
// The bad values an operation taking numbers (not text) can be handed.
class BadAmounts : public BadNumberWorld, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadNumbers, AStocktakeCountIsRefusedAndNothingIsStored) {
    const BadNumber& b = GetParam();
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    QVariantMap line = ld::stock::stocktakeLineForGoods(conn(), u"01"_s, u"A"_s, u"2"_s, kStocktakeDecimals);
    line.insert(u"pdsl"_s, b.value);
    d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), line));
    const ld::family::SaveResult saved = ld::stock::saveStocktake(conn(), d, kOperator, kStocktakeDecimals);
    if (b.fault != Fault::Negative) {
        EXPECT_EQ(saved.message, refusal(u"商品编号A的盘点数量"_s, b.fault));
        EXPECT_TRUE(saved.djbh.isEmpty());
        EXPECT_EQ(count("sp_sppdb"), 0);
        EXPECT_EQ(count("sp_sppdjlb"), 0);
        EXPECT_DOUBLE_EQ(stockOfA(), 10);
        return;
    }
    // A negative count may be saved after the form's question; no audit takes it.
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    const QString negative = u"商品编号A的盘点数量不能小于0!"_s;
    EXPECT_EQ(ld::family::auditDocument(conn(), ld::stock::stocktakeKind(), saved.djbh, kOperator, kDecimals).message,
              negative)
        << "the framework's audit";
    EXPECT_EQ(ld::stock::auditStocktake(conn(), saved.djbh, kOperator, kDecimals, {}).message, negative);
    EXPECT_EQ(ld::stock::stocktakeAuditRefusal(conn(), saved.djbh), negative);
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM sp_sppdb WHERE djbh = ?"_s, {saved.djbh}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(stockOfA(), 10);
    EXPECT_EQ(count("sp_spkclslsb"), 0);
}

TEST_P(BadAmounts, AnOffsetAmountIsRefusedAndNothingIsStored) {
    const BadNumber& b = GetParam();
    const ld::money::OffsetKind& k = ld::money::prepaymentOffsetKind();
    const ld::money::SettledLookup found = ld::money::lookupSettledDocument(conn(), *k.money, u"CJ1"_s, {}, true, kDecimals);
    ASSERT_TRUE(found.ok()) << found.message.toStdString();
    ld::family::LineDraft line = found.line;
    line.values[ld::family::WriteOffColumn::bckje] = b.value.toDouble();
    const ld::money::Outcome o = ld::family::editStoredLines(
        conn(), k.document(), {.djbh = u"YF1"_s, .set = ld::money::kOffsetLineSet, .basis = {}, .lines = {line}},
        kOperator, kDecimals);
    EXPECT_EQ(o.message, b.fault == Fault::Negative ? u"本次冲款金额不能小于零!"_s
                                                    : refusal(u"采购单据CJ1的本次冲款金额"_s, b.fault));
    EXPECT_EQ(count("sp_fkdjl02b"), 0);
    auto q = conn().exec(u"SELECT yje, sfcw FROM sp_cgjhb WHERE djbh = 'CJ1'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"yje"_s).toDouble(), 0.0);
    EXPECT_EQ(q.text(u"sfcw"_s), u"N"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COALESCE(ycje, 0) FROM sp_fkdb WHERE djbh = 'YF1'"_s).toDouble(), 0.0);
}

TEST_P(BadNumbers, AStructureQuantityIsRefusedAndNothingIsStored) {
    const BadNumber& b = GetParam();
    const ld::database::CodeNumbering typed{.automatic = false};
    const QStringList units{u"个"_s, u"箱"_s};
    if (b.isText()) {
        // Text reaches the structure as its yield quantity.
        ld::stock::StructureDraft d = structure();
        d.slText = b.value.toString();
        EXPECT_EQ(ld::stock::checkStructure(conn(), d, typed, units, kDecimals).message, u"您输入的不是小数类型的数量!"_s);
        expectNoStructure("text yield");
        return;
    }
    const double v = b.value.toDouble();
    const QString lineRefusal = b.fault == Fault::Negative ? u"必须为不能小于零的小数类型的数量!"_s
                                                           : refusal(u"商品编号A的数量"_s, b.fault);
    ld::stock::StructureDraft d = structure();
    d.lines[0].sl = v;
    EXPECT_EQ(ld::stock::checkStructure(conn(), d, typed, units, kDecimals).message, lineRefusal);
    // The save refuses as well when a caller skips the check.
    EXPECT_EQ(ld::stock::saveStructure(conn(), d, typed, 1, u"00000"_s, u"系统管理员"_s, kDecimals).message, lineRefusal);
    expectNoStructure("line quantity");
    // The yield quantity the save is handed.
    const QString yieldRefusal = b.fault == Fault::Negative ? u"数量要大于零!"_s : refusal(u"数量"_s, b.fault);
    EXPECT_EQ(ld::stock::saveStructure(conn(), structure(), typed, v, u"00000"_s, u"系统管理员"_s, kDecimals).message,
              yieldRefusal);
    expectNoStructure("yield quantity");
    // A pick of a stored structure for such a count gives no quantities.
    ASSERT_TRUE(ld::stock::saveStructure(conn(), structure(), typed, 1, u"00000"_s, u"系统管理员"_s, kDecimals).ok());
    const ld::stock::StructurePick pick = ld::stock::pickStructure(conn(), u"T1"_s, v, kDecimals);
    EXPECT_EQ(pick.message, b.fault == Fault::Negative ? u"商品数量不能小于零!"_s : u"您输入的不是小数类型的商品数量!"_s);
    EXPECT_TRUE(pick.components.empty());
}

TEST_P(BadNumbers, ATransferLineIsRefusedAndNothingIsStored) {
    const BadNumber& b = GetParam();
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 10)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                {u"rkckbh"_s, u"02"_s}, {u"rkckmc"_s, u"分仓"_s}};
    d.lines.push_back(ld::family::namedLine(ld::stock::transferKind(), {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, b.value},
                        {u"dj"_s, 1.0}, {u"je"_s, 0.0}}));
    const ld::family::SaveResult r = ld::family::saveDocument(conn(), ld::stock::transferKind(), d, kOperator, kDecimals);
    EXPECT_EQ(r.message, b.fault == Fault::Negative ? u"商品编号A的数量不能小于零!"_s
                                                    : refusal(u"商品编号A的数量"_s, b.fault));
    EXPECT_TRUE(r.djbh.isEmpty());
    EXPECT_EQ(count("sp_spdbb"), 0);
    EXPECT_EQ(count("sp_spdbjlb"), 0);
    EXPECT_DOUBLE_EQ(stockOfA(), 10);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

const BadNumber kNumbers[] = {{"nan", std::numeric_limits<double>::quiet_NaN(), Fault::NotNumber},
                              {"infinity", kInf, Fault::NotNumber},
                              {"minus_infinity", -kInf, Fault::NotNumber},
                              {"1e300", 1e300, Fault::Range},
                              {"1e13", 1e13, Fault::Range},
                              {"negative", -1.0, Fault::Negative}};
const BadNumber kTexts[] = {{"text_1e5", u"1e5"_s, Fault::NotNumber},
                            {"text_1_comma_5", u"1,5"_s, Fault::NotNumber},
                            {"text_nan", u"nan"_s, Fault::NotNumber},
                            {"text_inf", u"inf"_s, Fault::NotNumber}};

const auto caseName = [](const auto& i) { return std::string(i.param.name); };
INSTANTIATE_TEST_SUITE_P(Numbers, BadNumbers, ::testing::ValuesIn(kNumbers), caseName);
INSTANTIATE_TEST_SUITE_P(Texts, BadNumbers, ::testing::ValuesIn(kTexts), caseName);
INSTANTIATE_TEST_SUITE_P(Numbers, BadAmounts, ::testing::ValuesIn(kNumbers), caseName);

// The routine that takes an advance's offsets back refuses an amount stored
// by an earlier program that is no storable number, so the document's settled
// amount never turns into one.
TEST_F(BadNumberWorld, TheTakeBackRefusesAStoredAmountThatIsNoNumber) {
    for (const double stored : {kInf, 1e300}) {
        SCOPED_TRACE(stored);
        conn().execute(u"DELETE FROM sp_fkdjl02b"_s);
        conn().execute(u"INSERT INTO sp_fkdjl02b (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) "
                       "VALUES ('YF1', 'CJ1', ?, 600, 0, 600, ?, 0, '')"_s,
                       {QDate(2026, 3, 2), stored});
        const ld::money::Outcome o = ld::family::removeStoredLines(conn(), ld::money::prepaymentOffsetKind().document(),
                                                                   u"YF1"_s, ld::money::kOffsetLineSet, kOperator,
                                                                   kDecimals);
        EXPECT_EQ(o.message, u"采购单据CJ1的本次冲款金额不是有效的数值!"_s);
        EXPECT_EQ(conn().scalar(u"SELECT yje FROM sp_cgjhb WHERE djbh = 'CJ1'"_s).toDouble(), 0.0);
        EXPECT_EQ(count("sp_fkdjl02b"), 1) << "nothing was removed";
    }
}

}  // namespace
