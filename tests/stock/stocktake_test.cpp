// The stocktake as its operations run it: the audit moves stock by the
// recorded differences and un-audit and void take them back, stale counts
// are returned to be asked about and re-checked inside the audit's
// transaction, a negative count is refused, the stock cost never changes,
// a failure at any statement leaves nothing behind, and the warehouse flag
// and the cost method are stored as the forms ask.
#include <gtest/gtest.h>

#include <optional>

#include "family/document_ops.h"
#include "kit/dataset/numbers.h"
#include "stock/otherstock_kind.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using namespace ld::stock;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
const StocktakeDecimals kDecimals{2, 2, 2};

// Warehouse 总仓 (open for stocktaking) holds 10 of A at 2.5 and 4 of B at 1.
class Stocktake : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('01', '总仓', 'Y'), ('02', '分仓', 'N')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spcbj, spjj) VALUES "
                       "('A', '螺丝', '个', '00010001', '五金', 3, 2), ('B', '螺母', '个', '0002', '杂项', 1, 1.5)"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                       "('01', 'A', 10, 2.5, 6, 2, 8, 4), ('01', 'B', 4, 1, 0, 0, 4, 0)"_s);
    }

    // A stocktake of 总仓 loaded now, with the counts given per goods item.
    QString saveCounted(const QHash<QString, double>& counts) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        for (QVariantMap l : loadBookStock(conn(), u"01"_s, {}, u"8"_s, u"移动平均法"_s, kDecimals).lines()) {
            const QString spbh = l.value(u"spbh"_s).toString();
            if (!counts.contains(spbh)) continue;
            l.insert(u"pdsl"_s, counts.value(spbh));
            d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
        }
        const SaveResult r = saveStocktake(conn(), d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    void receive(const QString& spbh, double sl) {
        const DocumentKind& in = otherStockInKind();
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        d.lines.push_back(ld::family::namedLine(in, {{u"spbh"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl}, {u"dj"_s, 9.0},
                               {u"je"_s, sl * 9.0}}));
        const SaveResult r = saveDocument(conn(), in, d, kOperator, 2);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        ASSERT_TRUE(auditDocument(conn(), in, r.djbh, kOperator, 2).ok());
    }
    double stock(const QString& spbh) {
        return conn().scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"_s, {spbh}).toDouble();
    }
    double cost(const QString& spbh) {
        return conn().scalar(u"SELECT kcdj FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"_s, {spbh}).toDouble();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    QString audited(const QString& djbh) {
        return conn().scalar(u"SELECT sfsh FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toString();
    }
    StocktakeAudit audit(const QString& djbh, const std::vector<StaleCount>& accepted = {}) {
        return auditStocktake(conn(), djbh, kOperator, 2, accepted);
    }
};

void expectStale(const std::vector<StaleCount>& got, const std::vector<StaleCount>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].spbh, want[i].spbh) << i;
        EXPECT_DOUBLE_EQ(got[i].kcsl, want[i].kcsl) << i;
        EXPECT_DOUBLE_EQ(got[i].now, want[i].now) << i;
        EXPECT_DOUBLE_EQ(got[i].pdsl, want[i].pdsl) << i;
    }
}

TEST_F(Stocktake, LoadedLinesCarryTheBookFiguresPricedByTheSource) {
    const std::vector<QVariantMap> lines = loadBookStock(conn(), u"01"_s, {}, u"1"_s, {}, kDecimals).lines();
    ASSERT_EQ(lines.size(), 2u);
    const QVariantMap& a = lines[0];
    EXPECT_EQ(a.value(u"spbh"_s).toString(), u"A"_s);
    EXPECT_EQ(a.value(u"spmc"_s).toString(), u"螺丝"_s);
    const QHash<QString, double> want{{u"kcsl"_s, 10}, {u"pdsl"_s, 10}, {u"sysl"_s, 0},  {u"dj"_s, 3},
                                      {u"kcje"_s, 30}, {u"pdje"_s, 30}, {u"syje"_s, 0},  {u"qcsl"_s, 6},
                                      {u"qcdj"_s, 2},  {u"qcje"_s, 12}, {u"rksl"_s, 8},  {u"rkje"_s, 24},
                                      {u"cksl"_s, 4},  {u"ckje"_s, 12}, {u"kcdj"_s, 2.5}};
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        EXPECT_DOUBLE_EQ(a.value(it.key()).toDouble(), it.value()) << it.key().toStdString();

    // Source 8 follows the cost method; a category loads its own goods and those below it.
    EXPECT_DOUBLE_EQ(loadBookStock(conn(), u"01"_s, {}, u"8"_s, u"移动平均法"_s, kDecimals).line(0).value(u"dj"_s).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(loadBookStock(conn(), u"01"_s, {}, u"8"_s, u"商品成本价"_s, kDecimals).line(0).value(u"dj"_s).toDouble(), 3);
    const auto category = loadBookStock(conn(), u"01"_s, u"0001"_s, u"7"_s, {}, kDecimals).lines();
    ASSERT_EQ(category.size(), 1u);
    EXPECT_EQ(category[0].value(u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(category[0].value(u"dj"_s).toDouble(), 0);
}

TEST_F(Stocktake, ACountedLineDerivesItsDifferenceAndAmounts) {
    QVariantList l = ld::family::namedLine(ld::stock::stocktakeKind(),
                                           {{u"kcsl"_s, 10}, {u"pdsl"_s, u"7"_s}, {u"dj"_s, 2.5}}).values;
    deriveStocktakeLine(l, kDecimals);
    const auto at = [](const QString& column) { return stocktakeLineColumns().indexOf(column); };
    EXPECT_DOUBLE_EQ(l.value(at(u"sysl"_s)).toDouble(), -3);
    EXPECT_DOUBLE_EQ(l.value(at(u"pdje"_s)).toDouble(), 17.5);
    EXPECT_DOUBLE_EQ(l.value(at(u"syje"_s)).toDouble(), -7.5);
    // A hand-added line of goods without a stock row starts at 0, at the stock cost for source 8.
    const QVariantMap b = stocktakeLineForGoods(conn(), u"02"_s, u"B"_s, u"8"_s, kDecimals);
    EXPECT_DOUBLE_EQ(b.value(u"kcsl"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(b.value(u"dj"_s).toDouble(), 0);
    EXPECT_TRUE(stocktakeLineForGoods(conn(), u"01"_s, u"ZZ"_s, u"2"_s, kDecimals).isEmpty());
}

// The cases that decide what the audit does with counts taken before other
// documents moved the stock.
struct CountCase {
    const char* name;
    double receivedBetween;  // audited between loading and audit; 0: none
    bool secondStocktake;    // another count of A (to 9), audited first
    bool answerYes;
    double stockBeforeAudit;
    std::vector<double> question;  // book at loading / now / counted; empty: no question
    double stockAfter;
};

class Counts : public Stocktake, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counts, TheAuditMovesByTheDifferenceAndAsksWhenTheCountIsStale) {
    const CountCase& c = GetParam();
    const QString djbh = saveCounted({{u"A"_s, 7}, {u"B"_s, 4}});
    if (c.secondStocktake) {
        const QString first = saveCounted({{u"A"_s, 9}});
        ASSERT_TRUE(audit(first).ok());
    }
    if (c.receivedBetween != 0) receive(u"A"_s, c.receivedBetween);
    ASSERT_DOUBLE_EQ(stock(u"A"_s), c.stockBeforeAudit);

    std::vector<StaleCount> accepted;
    if (!c.question.empty()) {
        const std::vector<StaleCount> stale = staleCounts(conn(), djbh);
        const std::vector<StaleCount> want{{u"A"_s, u"螺丝"_s, c.question[0], c.question[1], c.question[2]}};
        expectStale(stale, want);
        const StocktakeAudit asked = audit(djbh);
        EXPECT_TRUE(asked.needsAnswer());
        expectStale(asked.stale, want);
        EXPECT_EQ(audited(djbh), u"N"_s);
        EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockBeforeAudit) << "asking changes nothing";
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ?"_s, {djbh}), 0);
        if (!c.answerYes) return;
        accepted = asked.stale;
    }
    const StocktakeAudit r = audit(djbh, accepted);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(audited(djbh), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockAfter);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 4);
    // B was counted as booked: it moves nothing and writes no ledger row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ? AND spbh = 'B'"_s, {djbh}), 0);
    auto q = conn().exec(u"SELECT ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj, djlx FROM sp_spkclslsb WHERE djbh = ? AND spbh = 'A'"_s,
                         {djbh});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"ykcsl"_s), c.stockAfter + 3);
    EXPECT_DOUBLE_EQ(q.number(u"cksl"_s), 3);
    EXPECT_DOUBLE_EQ(q.number(u"rksl"_s), 0);
    EXPECT_DOUBLE_EQ(q.number(u"hkcsl"_s), c.stockAfter);
    EXPECT_DOUBLE_EQ(q.number(u"ykcdj"_s), q.number(u"hkcdj"_s)) << "a stocktake never changes the stock cost";
    EXPECT_EQ(q.text(u"djlx"_s), u"商品盘点"_s);

    ASSERT_TRUE(unauditDocument(conn(), stocktakeKind(), djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockAfter + 3);
    ASSERT_TRUE(audit(djbh, staleCounts(conn(), djbh)).ok());
    ASSERT_TRUE(voidDocument(conn(), stocktakeKind(), djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockAfter + 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Counts,
    ::testing::Values(CountCase{"counted_7_of_10", 0, false, true, 10, {}, 7},
                      CountCase{"receipt_between_yes_keeps_it", 5, false, true, 15, {10, 15, 7}, 12},
                      CountCase{"receipt_between_no_changes_nothing", 5, false, false, 15, {10, 15, 7}, 15},
                      CountCase{"second_stocktake_audited_first_is_asked", 0, true, true, 9, {10, 9, 7}, 6}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Stocktake, AnAnswerToAnEarlierListIsAskedAgainWhenTheStockMovedAgain) {
    const QString djbh = saveCounted({{u"A"_s, 7}});
    receive(u"A"_s, 5);
    const std::vector<StaleCount> seen = staleCounts(conn(), djbh);
    receive(u"A"_s, 1);  // another PC, between the question and the answer
    const StocktakeAudit r = audit(djbh, seen);
    ASSERT_TRUE(r.needsAnswer());
    expectStale(r.stale, {{u"A"_s, u"螺丝"_s, 10, 16, 7}});
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 16);
    ASSERT_TRUE(audit(djbh, r.stale).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 13);
}

// The stale counts as the comparison gives them against the same lines
// compared through a join of the lines with every stock row of their goods:
// a moved row, an unmoved one, lines whose goods have no stock row (one
// booked at 0, one booked above it), a line without goods and a goods item
// counted twice, in line order.
TEST_F(Stocktake, StaleCountsAreThoseOfAJoinOfTheLinesWithTheirStockRows) {
    const QString djbh = saveCounted({{u"A"_s, 7}, {u"B"_s, 4}});
    conn().execute(u"INSERT INTO sp_sppdjlb (djbh, spbh, spmc, kcsl, pdsl, sysl) VALUES (?, 'C', '垫片', 0, 2, 2),"
                   u" (?, 'D', '弹簧', 5, 5, 0), (?, NULL, '', 3, 3, 0), (?, 'A', '螺丝', 10, 10, 0)"_s,
                   {djbh, djbh, djbh, djbh});
    receive(u"A"_s, 5);
    std::vector<StaleCount> joined;
    auto q = conn().exec(u"SELECT l.spbh, l.spmc, l.kcsl, l.pdsl, COALESCE(s.kcsl, 0) AS now FROM sp_sppdjlb l"
                         u" JOIN sp_sppdb h ON h.djbh = l.djbh LEFT JOIN sp_spkcb s ON s.ckbh = h.ckbh AND"
                         u" s.spbh = l.spbh WHERE l.djbh = ? ORDER BY l.id"_s,
                         {djbh});
    while (q.next()) {
        const StaleCount s{q.text(u"spbh"_s), q.text(u"spmc"_s), q.number(u"kcsl"_s), q.number(u"now"_s),
                           q.number(u"pdsl"_s)};
        if (!s.spbh.isEmpty() && ld::dataset::roundTo(s.now - s.kcsl, 9) != 0) joined.push_back(s);
    }
    ASSERT_EQ(joined.size(), 3u) << "A twice and D";
    expectStale(staleCounts(conn(), djbh), joined);
    const StocktakeAudit asked = audit(djbh);
    ASSERT_TRUE(asked.needsAnswer());
    expectStale(asked.stale, joined);
}

TEST_F(Stocktake, ANegativeCountIsRefusedByTheAuditNamingItsGoods) {
    const QString djbh = saveCounted({{u"A"_s, 7}, {u"B"_s, -1}});
    const StocktakeAudit r = audit(djbh);
    EXPECT_EQ(r.message, u"商品编号B的盘点数量不能小于0!"_s);
    EXPECT_FALSE(r.needsAnswer());
    EXPECT_EQ(audited(djbh), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
}

// What the audit refuses in the lines as they stand, read once beside the
// stale counts: a count below zero before any question about stale counts,
// and a difference no save would write (written by another program) after
// that question but before any stock moves; a count below zero first of the two.
struct LineRefusalCase {
    const char* name;
    double countOfB;       // B is booked at 4
    double differenceOfA;  // A is counted 7 of 10; stored as this difference
    bool asksFirst;        // the stale count of A is asked about before the refusal
    const char* refusal;
};

class LineRefusals : public Stocktake, public ::testing::WithParamInterface<LineRefusalCase> {};

TEST_P(LineRefusals, TheAuditRefusesTheLinesBeforeItMovesStock) {
    const LineRefusalCase& c = GetParam();
    const QString djbh = saveCounted({{u"A"_s, 7}, {u"B"_s, c.countOfB}});
    conn().execute(u"UPDATE sp_sppdjlb SET sysl = ? WHERE djbh = ? AND spbh = 'A'"_s, {c.differenceOfA, djbh});
    receive(u"A"_s, 5);  // A's count is stale as well
    const StocktakeAudit asked = audit(djbh);
    EXPECT_EQ(asked.needsAnswer(), c.asksFirst);
    if (!c.asksFirst) {
        EXPECT_EQ(asked.message, QString::fromUtf8(c.refusal));
    }
    const StocktakeAudit r = audit(djbh, staleCounts(conn(), djbh));
    EXPECT_EQ(r.message, QString::fromUtf8(c.refusal));
    EXPECT_FALSE(r.needsAnswer());
    EXPECT_EQ(audited(djbh), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 15);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 4);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ?"_s, {djbh}), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRefusals,
    ::testing::Values(LineRefusalCase{"negative_count", -1, -3, false, "商品编号B的盘点数量不能小于0!"},
                      LineRefusalCase{"difference_no_number", 4, 1e300, true, "商品编号A的数量不是有效的数值,不能审核!"},
                      LineRefusalCase{"negative_count_first", -1, 1e300, false, "商品编号B的盘点数量不能小于0!"}),
    [](const auto& i) { return std::string(i.param.name); });

// Goods C kept in boxes (箱) and moved in pieces, 12 to the box: 119 pieces
// received make a stock of 119/12 boxes, more decimals than the quantity
// format shows. A count taken of it ends exactly at the count, asks nothing
// when nothing moved, and the next stocktake loads the same figure.
struct SecondUnitCase {
    const char* name;
    std::optional<double> counted;  // none: the count left as loaded
};

class SecondUnitCounts : public Stocktake, public ::testing::WithParamInterface<SecondUnitCase> {
protected:
    void SetUp() override {
        Stocktake::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spcbj, spjj) "
                       "VALUES ('C', '垫片', '箱', '0002', '杂项', 12, 12)"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('C', '个', 12, 1)"_s);
    }
    // A stocktake of C alone, loaded now; the count as given or left as loaded.
    QString countC(std::optional<double> counted, double* loaded) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        for (QVariantMap l : loadBookStock(conn(), u"01"_s, {}, u"8"_s, u"移动平均法"_s, kDecimals).lines()) {
            if (l.value(u"spbh"_s).toString() != u"C"_s) continue;
            *loaded = l.value(u"kcsl"_s).toDouble();
            if (counted) l.insert(u"pdsl"_s, *counted);
            d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
        }
        const SaveResult r = saveStocktake(conn(), d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
};

TEST_P(SecondUnitCounts, TheAuditEndsExactlyAtTheCountAndAsksNothing) {
    const SecondUnitCase& c = GetParam();
    receive(u"C"_s, 119);
    const double booked = stock(u"C"_s);
    ASSERT_NE(ld::dataset::roundTo(booked, kDecimals.quantity), booked) << "the stock has more decimals than shown";

    double loaded = 0;
    const QString djbh = countC(c.counted, &loaded);
    EXPECT_EQ(loaded, booked) << "the book stock is loaded as the stock table holds it";
    const double pdsl = conn().scalar(u"SELECT pdsl FROM sp_sppdjlb WHERE djbh = ?"_s, {djbh}).toDouble();
    EXPECT_EQ(pdsl, c.counted.value_or(booked));
    EXPECT_TRUE(staleCounts(conn(), djbh).empty());
    const StocktakeAudit r = audit(djbh);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_FALSE(r.needsAnswer());
    EXPECT_EQ(stock(u"C"_s), pdsl) << "the stock ends exactly at the count";
    // A count left as loaded moves nothing and writes no ledger row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ?"_s, {djbh}), c.counted ? 1 : 0);

    double again = 0;
    const QString next = countC(std::nullopt, &again);
    EXPECT_EQ(again, pdsl) << "the next stocktake loads the counted figure";
    EXPECT_TRUE(staleCounts(conn(), next).empty());
    const StocktakeAudit second = audit(next);
    ASSERT_TRUE(second.ok()) << second.message.toStdString();
    EXPECT_FALSE(second.needsAnswer());
    EXPECT_EQ(stock(u"C"_s), pdsl);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondUnitCounts,
                         ::testing::Values(SecondUnitCase{"left_as_loaded", std::nullopt},
                                           SecondUnitCase{"counted_9_boxes", 9.0},
                                           SecondUnitCase{"counted_as_shown", 9.92}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Stocktake, SurplusEntersAndLossLeavesAtTheCurrentCostUnderAnyMethod) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
    conn().execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', 'sppd', '商品盘点', 'Y', 99)"_s);
    const QString djbh = saveCounted({{u"A"_s, 15}, {u"B"_s, 1}});
    ASSERT_TRUE(audit(djbh).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 15);
    EXPECT_DOUBLE_EQ(cost(u"A"_s), 2.5);
    EXPECT_DOUBLE_EQ(cost(u"B"_s), 1);
    ASSERT_TRUE(unauditDocument(conn(), stocktakeKind(), djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(cost(u"A"_s), 2.5);
}

TEST_F(Stocktake, TheSavedTotalIsTheCountedAmountAndTheDifferenceIsRecomputed) {
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    QVariantMap l = stocktakeLineForGoods(conn(), u"01"_s, u"A"_s, u"2"_s, kDecimals);
    l.insert(u"pdsl"_s, 7);
    l.insert(u"sysl"_s, 99);  // a stale difference from the form never reaches the table
    d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
    const SaveResult r = saveStocktake(conn(), d, kOperator, kDecimals);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.djbh.startsWith(u"KF"_s));
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM sp_sppdb WHERE djbh = ?"_s, {r.djbh}).toDouble(), 14);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sysl FROM sp_sppdjlb WHERE djbh = ?"_s, {r.djbh}).toDouble(), -3);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10) << "saving never moves stock";
}

TEST_F(Stocktake, AFailureAtAnyStatementLeavesNothingBehind) {
    const auto snapshot = [this] {
        QStringList rows;
        for (const char* sql : {"SELECT ckbh || '|' || spbh || '|' || kcsl || '|' || kcdj || '|' || rksl || '|' || cksl "
                                "FROM sp_spkcb ORDER BY ckbh, spbh",
                                "SELECT djbh || '|' || sfsh || '|' || sfzf || '|' || ze FROM sp_sppdb ORDER BY djbh",
                                "SELECT djbh || '|' || spbh || '|' || pdsl || '|' || sysl FROM sp_sppdjlb ORDER BY id",
                                "SELECT djbh || '|' || spbh || '|' || cksl || '|' || rksl FROM sp_spkclslsb ORDER BY id",
                                "SELECT djbh || '|' || spbh || '|' || sl FROM sp_kcczjlb ORDER BY id"}) {
            auto q = conn().exec(QString::fromLatin1(sql));
            while (q.next()) rows << q.value(0).toString();
        }
        return rows;
    };
    receive(u"B"_s, 2);
    QString djbh;
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    for (const char* spbh : {"A", "B"}) {
        QVariantMap l = stocktakeLineForGoods(conn(), u"01"_s, QString::fromLatin1(spbh), u"2"_s, kDecimals);
        l.insert(u"pdsl"_s, 3);
        d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
    }
    ld::test::expectEveryStatementAtomic<Outcome>(
        conn(), snapshot,
        {{"save",
          [&]() -> Outcome {
              const SaveResult r = saveStocktake(conn(), d, kOperator, kDecimals);
              if (r.ok()) djbh = r.djbh;
              return r;
          }},
         {"audit", [&]() -> Outcome { return audit(djbh); }},
         {"unaudit", [&]() -> Outcome { return unauditDocument(conn(), stocktakeKind(), djbh, kOperator, 2); }},
         {"audit_again", [&]() -> Outcome { return audit(djbh); }},
         {"void", [&]() -> Outcome { return voidDocument(conn(), stocktakeKind(), djbh, kOperator, 2); }}});
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
}

TEST_F(Stocktake, TheWarehouseFlagIsReadWithoutLetterCase) {
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('03', '小仓', 'y'), ('04', '空仓', NULL)"_s);
    EXPECT_TRUE(checkStocktakeWarehouse(conn(), u"小仓"_s).ok());
    EXPECT_EQ(checkStocktakeWarehouse(conn(), u"小仓"_s).ckbh, u"03"_s);
    EXPECT_EQ(checkStocktakeWarehouse(conn(), u"分仓"_s).message,
              u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s);
    EXPECT_EQ(checkStocktakeWarehouse(conn(), u"无此仓"_s).message, u"盘点仓库不存在!"_s);
    EXPECT_EQ(checkStocktakeWarehouse(conn(), {}).message, u"盘点仓库不能为空!"_s);

    EXPECT_EQ(setOpenForStocktake(conn(), u"03"_s, true).message, u"小仓已经开启了盘点状态!"_s);
    EXPECT_EQ(setOpenForStocktake(conn(), u"04"_s, false).message, u"空仓已经是关闭盘点的状态了!"_s);
    ASSERT_TRUE(setOpenForStocktake(conn(), u"04"_s, true).ok());
    EXPECT_EQ(conn().scalar(u"SELECT sfpd FROM sp_ckb WHERE ckbh = '04'"_s).toString(), u"Y"_s);
    ASSERT_TRUE(setOpenForStocktake(conn(), u"03"_s, false).ok());
    EXPECT_EQ(conn().scalar(u"SELECT sfpd FROM sp_ckb WHERE ckbh = '03'"_s).toString(), u"N"_s);
}

TEST_F(Stocktake, TheCostMethodIsStoredWithItsTicksAndAnEmptyOneIsRefused) {
    CostMethodSetting s = readCostMethod(conn());
    EXPECT_EQ(s.method, u"商品成本价"_s);
    ASSERT_FALSE(s.kinds.empty());
    EXPECT_EQ(s.kinds[0].djh, u"cgjh"_s);
    EXPECT_TRUE(s.kinds[0].ticked);

    for (const QString& bad : {QString(), u"abc"_s}) {
        s.method = bad;
        EXPECT_EQ(saveCostMethod(conn(), s).message, u"没有这个商品成本计算方式,请从下拉框中选择!"_s);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_szb WHERE gjz = 'spcbjsfs'"_s), 0);
    }
    s.method = u"移动平均法"_s;
    for (CostKind& k : s.kinds) k.ticked = k.djh == u"sprk"_s;
    ASSERT_TRUE(saveCostMethod(conn(), s).ok());
    CostMethodSetting back = readCostMethod(conn());
    EXPECT_EQ(back.method, u"移动平均法"_s);
    for (const CostKind& k : back.kinds) EXPECT_EQ(k.ticked, k.djh == u"sprk"_s) << k.djh.toStdString();

    // A fixed method keeps the ticks as stored; the default method stores no row.
    s.method = u"商品进价"_s;
    for (CostKind& k : s.kinds) k.ticked = true;
    ASSERT_TRUE(saveCostMethod(conn(), s).ok());
    EXPECT_EQ(conn().scalar(u"SELECT mc FROM sp_szb WHERE gjz = 'spcbjsfs'"_s).toString(), u"商品进价"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spcbjsfsb WHERE bs = 'Y'"_s), 1);
    s.method = u"商品成本价"_s;
    ASSERT_TRUE(saveCostMethod(conn(), s).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_szb WHERE gjz = 'spcbjsfs'"_s), 0);
}

}  // namespace

#include "family/reports/report_query.h"
#include "stock/stocktake_reports.h"

namespace {

using ld::family::reports::ReportSearch;

// Two stocktakes of 总仓 (A 10 → 7 and B 4 → 4 audited; A 10 → 12 only
// saved): the reports' rows and footers against sums worked out by hand
// from the book stock (A 10 at 2.5, B 4 at 1).
TEST_F(Stocktake, ReportsTotalWhatTheCountsGive) {
    const QString first = saveCounted({{u"A"_s, 7}, {u"B"_s, 4}});
    const QString second = saveCounted({{u"A"_s, 12}});
    ASSERT_TRUE(audit(first).ok());

    ReportSearch audited;
    audited.texts.insert(u"sfsh"_s, u"Y"_s);
    const auto& detail = stocktakeDetailReport();
    const auto rows = ld::family::reports::runStatement(conn(), reportStatement(detail, audited, {}));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.value(0, u"djbh"_s).toString(), first);
    EXPECT_EQ(rows.value(0, u"ckmc"_s).toString(), u"总仓"_s);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"sysl"_s).toDouble(), -3);
    EXPECT_DOUBLE_EQ(rows.value(0, u"kcdj"_s).toDouble(), 2.5);
    const QHash<QString, double> totals = footerTotals(detail, rows);
    const QHash<QString, double> want{{u"kcsl"_s, 14},   {u"pdsl"_s, 11}, {u"sysl"_s, -3},   {u"kcje"_s, 29},
                                      {u"pdje"_s, 21.5}, {u"syje"_s, -7.5}, {u"qcsl"_s, 6},  {u"rksl"_s, 12},
                                      {u"cksl"_s, 4},    {u"qcje"_s, 12},   {u"rkje"_s, 24}, {u"ckje"_s, 10}};
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        EXPECT_NEAR(totals.value(it.key()), it.value(), 1e-9) << it.key().toStdString();
    EXPECT_FALSE(totals.contains(u"ze"_s)) << "the document total is not summed per line";

    // The summary adds every chosen stocktake per goods item.
    const auto& summary = stocktakeSummaryReport();
    const auto sums = ld::family::reports::runStatement(conn(), reportStatement(summary, ReportSearch{}, {}));
    ASSERT_EQ(sums.rows.size(), 2u);
    EXPECT_EQ(sums.value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_EQ(sums.value(0, u"spmc"_s).toString(), u"螺丝"_s);
    EXPECT_DOUBLE_EQ(sums.value(0, u"sumkcsl"_s).toDouble(), 20);
    EXPECT_DOUBLE_EQ(sums.value(0, u"sumpdsl"_s).toDouble(), 19);
    EXPECT_DOUBLE_EQ(sums.value(0, u"sumsysl"_s).toDouble(), -1);
    EXPECT_DOUBLE_EQ(sums.value(0, u"sumpdje"_s).toDouble(), 47.5);
    EXPECT_DOUBLE_EQ(sums.value(1, u"sumkcje"_s).toDouble(), 4);
    EXPECT_NEAR(footerTotals(summary, sums).value(u"sumsyje"_s), -2.5, 1e-9);

    // The stocktake's own category narrows by prefix; a whole-warehouse count has none.
    ReportSearch byCategory;
    byCategory.texts.insert(u"pdspflbh"_s, u"0001"_s);
    EXPECT_TRUE(ld::family::reports::runStatement(conn(), reportStatement(detail, byCategory, {})).rows.empty());
    ReportSearch byNumber;
    byNumber.texts.insert(u"djbh"_s, second);
    EXPECT_EQ(ld::family::reports::runStatement(conn(), reportStatement(summary, byNumber, {})).rows.size(), 1u);
}

// A stocktake saved without lines (an empty warehouse counted) is listed by
// the detail report with its header and no goods, and the summary gives it
// a row of its own with nothing counted.
TEST_F(Stocktake, ReportsListAStocktakeWithoutLines) {
    const QString counted = saveCounted({{u"A"_s, 7}});
    conn().execute(u"INSERT INTO sp_sppdb (djbh, kdrq, ckbh, ckmc, ze, sfsh, sfzf) VALUES ('KF2603019999', ?, '01', "
                   u"'总仓', 0, 'N', 'N')"_s,
                   {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    const auto rows =
        ld::family::reports::runStatement(conn(), reportStatement(stocktakeDetailReport(), ReportSearch{}, {}));
    ASSERT_EQ(rows.rows.size(), 2u);
    const int empty = rows.value(0, u"djbh"_s).toString() == u"KF2603019999"_s ? 0 : 1;
    EXPECT_EQ(rows.value(empty, u"djbh"_s).toString(), u"KF2603019999"_s);
    EXPECT_EQ(rows.value(empty, u"ckmc"_s).toString(), u"总仓"_s);
    EXPECT_TRUE(rows.value(empty, u"spbh"_s).toString().isEmpty());
    EXPECT_EQ(rows.value(1 - empty, u"djbh"_s).toString(), counted);
    EXPECT_EQ(rows.value(1 - empty, u"spbh"_s).toString(), u"A"_s);

    const auto sums =
        ld::family::reports::runStatement(conn(), reportStatement(stocktakeSummaryReport(), ReportSearch{}, {}));
    ASSERT_EQ(sums.rows.size(), 2u);
    const int none = sums.value(0, u"spbh"_s).toString().isEmpty() ? 0 : 1;
    EXPECT_TRUE(sums.value(none, u"spbh"_s).toString().isEmpty());
    EXPECT_DOUBLE_EQ(sums.value(none, u"sumpdsl"_s).toDouble(), 0);
    EXPECT_EQ(sums.value(1 - none, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(sums.value(1 - none, u"sumpdsl"_s).toDouble(), 7);
}

}  // namespace
