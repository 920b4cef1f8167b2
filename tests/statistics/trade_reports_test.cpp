#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <set>

#include "family/reports/report_query.h"
#include "purchase/reports/receipt_reports.h"
#include "sales/reports/delivery_reports.h"
#include "statistics/reports/trade_reports.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;
namespace st = ld::statistics;

namespace {

// One document line as the fixture writes it.
struct Line {
    QString spbh;
    QString unit;
    double sl;
    double je;
    double cbj = NAN;  // NAN: no cost stored
};

struct Doc {
    QString djbh;
    QDate kdrq;
    QString customer;
    QString currency;
    double hsl;
    double cxyje;
    QString sfsh;
    QString sfzf;
    QString bmbh;
    QString bmmc;
    QString zrxm;
    QString kfyxm;
    std::vector<Line> lines;
};

// What each line is worth, worked out here without SQL: the side's sign by
// the number prefix, the currency's rate (1 when it has no rate row) and the
// unit's conversion to the stock unit (1 without a row).
const std::map<QString, double> kRates = {{u"人民币"_s, 1}, {u"美元"_s, 7}};
const std::map<std::pair<QString, QString>, double> kFactors = {{{u"A"_s, u"箱"_s}, 12}, {{u"B"_s, u"包"_s}, 2.5}};

double rateOf(const QString& currency) {
    auto it = kRates.find(currency);
    return it == kRates.end() ? 1 : it->second;
}
double factorOf(const Line& l) {
    auto it = kFactors.find({l.spbh, l.unit});
    return it == kFactors.end() ? 1 : it->second;
}
double signOf(const QString& djbh) {
    return djbh.startsWith(u"CT"_s) || djbh.startsWith(u"CH"_s) || djbh.startsWith(u"XT"_s) ? -1 : 1;
}

struct Expected {
    double sumsl = 0, sumwqsje = 0, sumyqsje = 0, sumcbje = 0;
    bool anyCost = false;
    bool operator==(const Expected&) const = default;
};

class TradeReports : public ld::test::DbTest {
protected:
    std::vector<Doc> purchases, sales;

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm) VALUES"
            u" ('A', '螺丝', 'M3', '个', '00010001', '五金', '690001'),"
            u" ('B', '螺母', 'M4', '个', '00010002', '紧固', '690002'),"
            u" ('C', '垫片', 'M5', '个', '00020001', '其它', '690003')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12), ('B', '包', 2, 5)"_s);
        conn().execute(
            u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dqbh, dqmc, hybh, hymc) VALUES"
            u" ('K1', '甲公司', '0001', '华东', '01', '制造'), ('K2', '乙公司', '0002', '华南', '02', '零售')"_s);
        const QDate m(2026, 3, 1);
        purchases = {
            {u"CJ2603050001"_s, m.addDays(4), u"K1"_s, u"人民币"_s, 13, 50, u"Y"_s, u"N"_s, {}, {}, {}, {},
             {{u"A"_s, u"箱"_s, 2, 240}, {u"B"_s, u"个"_s, 3, 30}}},
            {u"CT2603060001"_s, m.addDays(5), u"K1"_s, u"美元"_s, 0, 0, u"Y"_s, u"N"_s, {}, {}, {}, {},
             {{u"A"_s, u"个"_s, 5, 45}}},
            {u"CH2603070001"_s, m.addDays(6), u"K2"_s, u"人民币"_s, 17, 20, u"Y"_s, u"N"_s, {}, {}, {}, {},
             {{u"B"_s, u"包"_s, 4, 80}}},
            {u"CJ2603080001"_s, m.addDays(7), u"K2"_s, u"人民币"_s, 0, 0, u"Y"_s, u"Y"_s, {}, {}, {}, {},
             {{u"A"_s, u"个"_s, 100, 1000}}},  // void
            {u"CJ2603090001"_s, m.addDays(8), u"K2"_s, u"欧元"_s, 6, 0, u"N"_s, u"N"_s, {}, {}, {}, {},
             {{u"C"_s, u"个"_s, 10, 30}}},  // unaudited, a currency without a rate
            {u"CJ2604010001"_s, QDate(2026, 4, 1), u"K1"_s, u"人民币"_s, 0, 0, u"Y"_s, u"N"_s, {}, {}, {}, {},
             {{u"C"_s, u"个"_s, 1, 10}}},
        };
        sales = {
            {u"XC2603050001"_s, m.addDays(4), u"K1"_s, u"人民币"_s, 13, 100, u"Y"_s, u"N"_s, u"0001"_s, u"销售部"_s,
             u"张三"_s, u"李四"_s, {{u"A"_s, u"箱"_s, 1, 300, 20}, {u"B"_s, u"个"_s, 10, 100, 8}}},
            {u"XT2603060001"_s, m.addDays(5), u"K1"_s, u"美元"_s, 10, 0, u"Y"_s, u"N"_s, u"0001"_s, u"销售部"_s,
             u"张三"_s, u"李四"_s, {{u"A"_s, u"个"_s, 2, 10, 20}}},
            {u"XH2603070001"_s, m.addDays(6), u"K2"_s, u"人民币"_s, 0, 0, u"Y"_s, u"N"_s, u"0002"_s, u"销售部"_s,
             u"张三"_s, {}, {{u"B"_s, u"包"_s, 2, 40}}},  // no cost stored; same department name, other code
            {u"XC2603080001"_s, m.addDays(7), u"K2"_s, u"美元"_s, 0, 0, u"Y"_s, u"N"_s, {}, {}, u"王五"_s, {},
             {{u"C"_s, u"个"_s, 3, 9, 1}}},
            {u"XC2603090001"_s, m.addDays(8), u"K2"_s, u"人民币"_s, 0, 0, u"Y"_s, u"N"_s, u"0001"_s, u"销售部"_s,
             u"王五"_s, {}, {}},  // a document without lines
            {u"XC2603100001"_s, m.addDays(9), u"K1"_s, u"人民币"_s, 0, 0, u"Y"_s, u"Y"_s, u"0001"_s, u"销售部"_s,
             u"张三"_s, {}, {{u"A"_s, u"个"_s, 50, 500, 20}}},  // void
            {u"XC2603110001"_s, m.addDays(10), u"K1"_s, u"人民币"_s, 0, 0, u"N"_s, u"N"_s, u"0001"_s, u"销售部"_s,
             u"张三"_s, {}, {{u"A"_s, u"个"_s, 7, 70, 20}}},  // unaudited
        };
        write(u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, purchases);
        write(u"sp_xschb"_s, u"sp_xschjlb"_s, sales);
    }

    void write(const QString& header, const QString& lines, const std::vector<Doc>& docs) {
        const bool salesSide = header == u"sp_xschb"_s;
        for (const Doc& d : docs) {
            double ze = 0;
            for (const Line& l : d.lines) ze += l.je;
            auto h = conn().prepare(u"INSERT INTO "_s + header +
                                    u" (djbh, kdrq, wldwbh, wldwmc, ckmc, bbmc, hsl, cxyje, ze, sfsh, sfzf"_s +
                                    (salesSide ? u", bmbh, bmmc, zrxm, kfyxm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s
                                               : u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s));
            QVariantList v{d.djbh, QDateTime(d.kdrq, QTime(15, 30)), d.customer, d.customer + u"名"_s, u"总仓"_s,
                           d.currency, d.hsl, d.cxyje, ze, d.sfsh, d.sfzf};
            if (salesSide)
                v << (d.bmbh.isEmpty() ? QVariant() : QVariant(d.bmbh)) << d.bmmc << d.zrxm
                  << (d.kfyxm.isEmpty() ? QVariant() : QVariant(d.kfyxm));
            h.bindAll(v);
            h.exec();
            for (const Line& l : d.lines) {
                auto q = conn().prepare(u"INSERT INTO "_s + lines +
                                        u" (djbh, spbh, spmc, spdwmc, sl, dj, je"_s +
                                        (salesSide ? u", cbj) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s
                                                   : u") VALUES (?, ?, ?, ?, ?, ?, ?)"_s));
                QVariantList lv{d.djbh, l.spbh, l.spbh + u"名"_s, l.unit, l.sl, l.sl == 0 ? 0 : l.je / l.sl, l.je};
                if (salesSide) lv << (std::isnan(l.cbj) ? QVariant() : QVariant(l.cbj));
                q.bindAll(lv);
                q.exec();
            }
        }
    }

    // The totals of the audited, not void documents that `keep` keeps,
    // grouped by `key`.
    template <class Keep, class Key>
    std::map<QString, Expected> expect(const std::vector<Doc>& docs, Keep keep, Key key) const {
        std::map<QString, Expected> out;
        for (const Doc& d : docs) {
            if (d.sfsh != u"Y"_s || d.sfzf != u"N"_s || !keep(d)) continue;
            for (const Line& l : d.lines) {
                Expected& e = out[key(d, l)];
                const double s = signOf(d.djbh), q = s * l.sl * factorOf(l), amount = s * l.je * rateOf(d.currency);
                e.sumsl += q;
                e.sumwqsje += amount;
                e.sumyqsje += amount * 100 / (100 + d.hsl);
                if (!std::isnan(l.cbj)) {
                    e.sumcbje += q * l.cbj;
                    e.anyCost = true;
                }
            }
        }
        return out;
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s = {}) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    static ReportSearch march() {
        ReportSearch s;
        s.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
        return s;
    }
};

double num(const ReportRows& r, int row, const char* f) { return r.value(row, QString::fromLatin1(f)).toDouble(); }

// The signs come from the kinds' own descriptors: a purchase return and a
// purchase exchange send goods out, a sales exchange sends goods out like a
// delivery, a sales return brings them back.
TEST(TradeSources, SignsAndTypesComeFromTheKinds) {
    struct Case { QString prefix; QString type; int sign; };
    const std::vector<Case> purchase = {{u"CJ"_s, u"采购进货"_s, 1}, {u"CT"_s, u"采购退货"_s, -1}, {u"CH"_s, u"采购换货"_s, -1}};
    const std::vector<Case> sale = {{u"XC"_s, u"销售出货"_s, 1}, {u"XT"_s, u"销售退货"_s, -1}, {u"XH"_s, u"销售换货"_s, 1}};
    for (const auto& [sources, cases] : {std::pair{&ld::purchase::purchaseSources(), &purchase}, std::pair{&ld::sales::salesSources(), &sale}}) {
        ASSERT_EQ(sources->size(), cases->size());
        for (size_t i = 0; i < cases->size(); ++i) {
            EXPECT_EQ((*sources)[i].prefix, (*cases)[i].prefix);
            EXPECT_EQ((*sources)[i].type, (*cases)[i].type);
            EXPECT_EQ((*sources)[i].sign, (*cases)[i].sign) << (*cases)[i].prefix.toStdString();
        }
    }
}

TEST_F(TradeReports, SummariesEqualTheLinesWorkedOutByHand) {
    ReportSearch s = march();
    s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}};
    for (const auto& [kind, docs] : {std::pair{&st::purchaseSummaryReport(), &purchases},
                                     std::pair{&st::salesSummaryReport(), &sales}}) {
        SCOPED_TRACE(kind->caption.toStdString());
        const auto want = expect(*docs, [](const Doc& d) { return d.kdrq.month() == 3; },
                                 [](const Doc&, const Line& l) { return l.spbh; });
        const ReportRows r = run(*kind, s);
        // A document without lines adds a row without goods, first on both servers.
        const int first = r.rows.size() > want.size() ? 1 : 0;
        if (first) {
            EXPECT_TRUE(r.value(0, u"spbh"_s).isNull());
        }
        ASSERT_EQ(r.rows.size() - first, want.size());
        int row = first;
        Expected total;
        for (const auto& [spbh, e] : want) {
            EXPECT_EQ(r.value(row, u"spbh"_s).toString(), spbh);
            EXPECT_NEAR(num(r, row, "sumsl"), e.sumsl, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(num(r, row, "sumwqsje"), e.sumwqsje, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(num(r, row, "sumyqsje"), e.sumyqsje, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(num(r, row, "avgwqsdj"), e.sumsl == 0 ? 0 : e.sumwqsje / e.sumsl, 1e-9);
            total.sumsl += e.sumsl;
            total.sumwqsje += e.sumwqsje;
            ++row;
        }
        const auto footers = footerTotals(*kind, r);
        EXPECT_NEAR(footers.value(u"sumsl"_s), total.sumsl, 1e-9);
        EXPECT_NEAR(footers.value(u"sumwqsje"_s), total.sumwqsje, 1e-9);
    }
}

TEST_F(TradeReports, DayAndMonthReportsCountOnlyTheirPeriodAndNeverVoid) {
    struct Case { const ReportKind* kind; const std::vector<Doc>* docs; QDate from, to; QString sfsh; };
    const std::vector<Case> cases = {
        {&st::purchaseMonthReport(), &purchases, {2026, 3, 1}, {2026, 3, 31}, u"Y"_s},
        {&st::purchaseDayReport(), &purchases, {2026, 3, 6}, {2026, 3, 6}, u"Y"_s},
        {&st::salesMonthReport(), &sales, {2026, 3, 1}, {2026, 3, 31}, u"Y"_s},
        {&st::salesDayReport(), &sales, {2026, 3, 7}, {2026, 3, 7}, u"Y"_s},
        // An empty 审核 counts the unaudited documents too, the void ones never.
        {&st::salesMonthReport(), &sales, {2026, 3, 1}, {2026, 3, 31}, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->caption.toStdString() + " " + c.from.toString(Qt::ISODate).toStdString());
        ReportSearch s;
        s.texts = {{u"sfsh"_s, c.sfsh}};
        s.dates = {{u"kdrq_from"_s, c.from}, {u"kdrq_to"_s, c.to}};
        std::vector<Doc> chosen;
        for (Doc d : *c.docs) {
            if (d.kdrq < c.from || d.kdrq > c.to || d.sfzf == u"Y"_s) continue;
            if (c.sfsh.isEmpty()) d.sfsh = u"Y"_s;
            chosen.push_back(d);
        }
        const auto want = expect(chosen, [](const Doc&) { return true; }, [](const Doc&, const Line& l) { return l.spbh; });
        const ReportRows r = run(*c.kind, s);
        std::map<QString, Expected> got;
        for (int i = 0; i < int(r.rows.size()); ++i) {
            if (r.value(i, u"spbh"_s).isNull()) continue;
            got[r.value(i, u"spbh"_s).toString()] = {num(r, i, "sumsl"), num(r, i, "sumwqsje"), num(r, i, "sumyqsje")};
        }
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [spbh, e] : want) {
            EXPECT_NEAR(got[spbh].sumsl, e.sumsl, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(got[spbh].sumwqsje, e.sumwqsje, 1e-9) << spbh.toStdString();
            EXPECT_NEAR(got[spbh].sumyqsje, e.sumyqsje, 1e-9) << spbh.toStdString();
        }
    }
}

// The detail shows each line signed, its document total signed, and sums the
// amount paid with a document once, however many lines it has.
TEST_F(TradeReports, DetailSignsEachLineAndSumsDocumentAmountsOnce) {
    ReportSearch s = march();
    s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}};
    const ReportRows r = run(st::purchaseDetailReport(), s);
    std::vector<std::pair<const Doc*, const Line*>> want;
    double paid = 0;
    for (const Doc& d : purchases) {
        if (d.sfsh != u"Y"_s || d.sfzf != u"N"_s || d.kdrq.month() != 3) continue;
        paid += d.cxyje;
        for (const Line& l : d.lines) want.push_back({&d, &l});
    }
    // By document number, each document's lines as entered.
    std::stable_sort(want.begin(), want.end(), [](const auto& x, const auto& y) { return x.first->djbh < y.first->djbh; });
    ASSERT_EQ(r.rows.size(), want.size());
    for (int i = 0; i < int(want.size()); ++i) {
        const auto& [d, l] = want[size_t(i)];
        const double sign = signOf(d->djbh);
        EXPECT_EQ(r.value(i, u"djbh"_s).toString(), d->djbh);
        EXPECT_EQ(r.value(i, u"djlx"_s).toString(), d->djbh.startsWith(u"CJ"_s)   ? u"采购进货"_s
                                                    : d->djbh.startsWith(u"CT"_s) ? u"采购退货"_s
                                                                                   : u"采购换货"_s);
        EXPECT_DOUBLE_EQ(num(r, i, "sl"), sign * l->sl);
        EXPECT_DOUBLE_EQ(num(r, i, "je"), sign * l->je);
        EXPECT_GT(num(r, i, "avgwqsdj"), 0) << "averages of returned lines stay positive";
        EXPECT_NEAR(num(r, i, "sumsl"), sign * l->sl * factorOf(*l), 1e-9);
    }
    const auto footers = footerTotals(st::purchaseDetailReport(), r);
    EXPECT_DOUBLE_EQ(footers.value(u"cxyje"_s), paid);
}

TEST_F(TradeReports, RankingsOrderByTheirMeasureWithoutLinesLast) {
    const auto byGoods = expect(sales, [](const Doc&) { return true; }, [](const Doc&, const Line& l) { return l.spbh; });
    struct Case { const ReportKind* kind; const char* measure; };
    for (const Case& c : {Case{&st::goodsQuantityRanking(), "sumsl"}, Case{&st::goodsAmountRanking(), "sumwqsje"},
                          Case{&st::goodsProfitRanking(), "xsmlwqs"}}) {
        SCOPED_TRACE(c.kind->caption.toStdString());
        const ReportRows r = run(*c.kind, march());
        ASSERT_EQ(r.rows.size(), byGoods.size() + 1) << "the document without lines is a row of its own";
        for (int i = 0; i + 1 < int(r.rows.size()); ++i) {
            const QString spbh = r.value(i, u"spbh"_s).toString();
            ASSERT_TRUE(byGoods.count(spbh)) << spbh.toStdString();
            const Expected& e = byGoods.at(spbh);
            EXPECT_NEAR(num(r, i, "sumsl"), e.sumsl, 1e-9);
            EXPECT_NEAR(num(r, i, "sumwqsje"), e.sumwqsje, 1e-9);
            if (c.kind->cost) {
                EXPECT_EQ(r.value(i, u"sumcbje"_s).isNull(), !e.anyCost) << spbh.toStdString();
                EXPECT_NEAR(num(r, i, "xsmlwqs"), e.sumwqsje - e.sumcbje, 1e-9);
                EXPECT_NEAR(num(r, i, "xsmlyqs"), e.sumyqsje - e.sumcbje, 1e-9);
            }
            if (i > 0) {
                EXPECT_GE(num(r, i - 1, c.measure), num(r, i, c.measure));
            }
        }
        // The row without goods: last where its measure is empty, and as
        // profit 0 below every goods item of this fixture.
        EXPECT_TRUE(r.value(int(r.rows.size()) - 1, u"spbh"_s).isNull());
    }
}

TEST_F(TradeReports, CustomerDepartmentAndSalespersonTotals) {
    const auto byCustomer = expect(sales, [](const Doc&) { return true; }, [](const Doc& d, const Line&) { return d.customer; });
    ReportRows r = run(st::customerSalesSummary(), march());
    ASSERT_EQ(r.rows.size(), byCustomer.size());
    int row = 0;
    for (const auto& [code, e] : byCustomer) {
        EXPECT_EQ(r.value(row, u"wldwbh"_s).toString(), code);
        EXPECT_EQ(r.value(row, u"dqmc"_s).toString(), code == u"K1"_s ? u"华东"_s : u"华南"_s);
        EXPECT_NEAR(num(r, row, "sumwqsje"), e.sumwqsje, 1e-9);
        EXPECT_NEAR(num(r, row, "sumcbje"), e.sumcbje, 1e-9);
        EXPECT_NEAR(num(r, row, "xsmlyqs"), e.sumyqsje - e.sumcbje, 1e-9);
        ++row;
    }

    // Two departments of one name stay apart; the documents without one come first.
    const auto byDepartment =
        expect(sales, [](const Doc&) { return true; }, [](const Doc& d, const Line&) { return d.bmbh; });
    r = run(st::departmentSummary(), march());
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_TRUE(r.value(0, u"bmmc"_s).toString().isEmpty());
    EXPECT_NEAR(num(r, 0, "sumwqsje"), byDepartment.at(QString()).sumwqsje, 1e-9);
    EXPECT_EQ(r.value(1, u"bmmc"_s).toString(), u"销售部"_s);
    EXPECT_EQ(r.value(2, u"bmmc"_s).toString(), u"销售部"_s);
    EXPECT_NEAR(num(r, 1, "sumwqsje"), byDepartment.at(u"0001"_s).sumwqsje, 1e-9);
    EXPECT_NEAR(num(r, 2, "sumyqsje"), byDepartment.at(u"0002"_s).sumyqsje, 1e-9);
    // The rows follow the departments' names, then their codes: renamed, the
    // second department comes before the first.
    conn().execute(u"UPDATE sp_xschb SET bmmc = '采购部' WHERE bmbh = '0002'"_s);
    r = run(st::departmentSummary(), march());
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_TRUE(r.value(0, u"bmmc"_s).toString().isEmpty());
    EXPECT_EQ(r.value(1, u"bmmc"_s).toString(), u"采购部"_s);
    EXPECT_NEAR(num(r, 1, "sumwqsje"), byDepartment.at(u"0002"_s).sumwqsje, 1e-9);
    EXPECT_EQ(r.value(2, u"bmmc"_s).toString(), u"销售部"_s);
    EXPECT_NEAR(num(r, 2, "sumwqsje"), byDepartment.at(u"0001"_s).sumwqsje, 1e-9);

    const auto byPeople = expect(sales, [](const Doc&) { return true; },
                                 [](const Doc& d, const Line&) { return d.zrxm + u'|' + d.kfyxm; });
    r = run(st::salespersonSummary(), march());
    ASSERT_EQ(r.rows.size(), 3u) << "张三|李四, 张三|(none) and 王五|(none)";
    double total = 0;
    for (int i = 0; i < int(r.rows.size()); ++i) {
        const QString key = r.value(i, u"zrxm"_s).toString() + u'|' + r.value(i, u"kfyxm"_s).toString();
        total += num(r, i, "sumwqsje");
        ASSERT_TRUE(byPeople.count(key) || key == u"王五|"_s) << key.toStdString();
        if (byPeople.count(key)) {
            EXPECT_NEAR(num(r, i, "sumwqsje"), byPeople.at(key).sumwqsje, 1e-9) << key.toStdString();
        }
    }
    double want = 0;
    for (const auto& [k, e] : byPeople) want += e.sumwqsje;
    EXPECT_NEAR(total, want, 1e-9);
}

// A criterion on the goods master or on the customer keeps the groups of the
// lines it names, with their whole totals, in rankings and summaries alike.
TEST_F(TradeReports, TotalsSearchTheGoodsMasterAndTheCustomer) {
    const auto byGoods = expect(sales, [](const Doc&) { return true; }, [](const Doc&, const Line& l) { return l.spbh; });
    const auto byCustomer =
        expect(sales, [](const Doc&) { return true; }, [](const Doc& d, const Line&) { return d.customer; });
    struct Case { const ReportKind* kind; const char* key; const char* value; std::set<QString> codes; };
    const std::vector<Case> cases = {
        {&st::goodsAmountRanking(), "spflbh", "0001", {u"A"_s, u"B"_s}},
        {&st::goodsProfitRanking(), "spflbh", "00010002", {u"B"_s}},
        {&st::goodsSalesSummary(), "spmc", "螺", {u"A"_s, u"B"_s}},
        {&st::customerAmountRanking(), "dqbh", "0001", {u"K1"_s}},
        {&st::customerProfitRanking(), "hybh", "02", {u"K2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->caption.toStdString() + " " + c.key);
        ReportSearch s = march();
        s.texts = {{QString::fromLatin1(c.key), QString::fromUtf8(c.value)}};
        const ReportRows r = run(*c.kind, s);
        const bool goods = c.kind->goods;
        std::set<QString> seen;
        for (int i = 0; i < int(r.rows.size()); ++i) {
            const QString code = r.value(i, goods ? u"spbh"_s : u"wldwbh"_s).toString();
            seen.insert(code);
            const Expected& e = (goods ? byGoods : byCustomer).at(code);
            EXPECT_NEAR(num(r, i, "sumwqsje"), e.sumwqsje, 1e-9) << code.toStdString();
            EXPECT_NEAR(num(r, i, "sumyqsje"), e.sumyqsje, 1e-9) << code.toStdString();
        }
        EXPECT_EQ(seen, c.codes);
    }
}

// A totals statement names its columns, so the connection keeps it prepared
// for the report's next search instead of preparing and planning it anew.
TEST_F(TradeReports, TotalsStatementsAreKeptPrepared) {
    for (const ReportKind* k : st::tradeReports()) {
        if (k->shape != Shape::GroupTotals) continue;
        SCOPED_TRACE(k->caption.toStdString());
        const int before = conn().keptStatements();
        run(*k, march());
        EXPECT_EQ(conn().keptStatements(), before + 1);
    }
}

TEST_F(TradeReports, TheSalesDocumentFilterChoosesSources) {
    struct Case { const char* text; std::vector<const char*> prefixes; const char* refusal; };
    const std::vector<Case> cases = {
        {"/销售退货/", {"XT"}, nullptr},
        {"\\销售退货\\", {"XC", "XH"}, nullptr},
        {"销售出货", {"XC"}, nullptr},
        {"出货", {"XC", "XT", "XH"}, nullptr},
        {"/销售出货/销售换货/", {"XC", "XH"}, nullptr},
        {"/销售出货", {}, "销售单据不规范!"},
        // A list naming no kind of the pair chooses nothing; excluding all three leaves none.
        {"/出货/", {"XC", "XT", "XH"}, nullptr},
        {"\\销售出货\\销售退货\\销售换货\\", {}, nullptr},
        {"/销售出货\\", {}, "销售单据不规范!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReportSearch s = march();
        s.texts = {{u"djlx"_s, QString::fromUtf8(c.text)}};
        const Statement stmt = reportStatement(st::goodsSalesDetail(), s, {});
        if (c.refusal) {
            EXPECT_EQ(stmt.message, QString::fromUtf8(c.refusal));
            continue;
        }
        ASSERT_TRUE(stmt.ok());
        const ReportRows r = runStatement(conn(), stmt);
        std::set<QString> seen;
        for (int i = 0; i < int(r.rows.size()); ++i) seen.insert(r.value(i, u"djbh"_s).toString().left(2));
        std::set<QString> want;
        for (const char* p : c.prefixes) want.insert(QString::fromLatin1(p));
        EXPECT_EQ(seen, want);
    }
}

TEST_F(TradeReports, SalesDetailCostsAndProfitsPerLine) {
    const ReportRows r = run(st::customerSalesDetail(), march());
    double cost = 0, profit = 0;
    int lines = 0;
    for (const Doc& d : sales) {
        if (d.sfsh != u"Y"_s || d.sfzf != u"N"_s) continue;
        for (const Line& l : d.lines) {
            ++lines;
            const double q = signOf(d.djbh) * l.sl * factorOf(l);
            const double c = std::isnan(l.cbj) ? 0 : q * l.cbj;
            cost += c;
            profit += signOf(d.djbh) * l.je * rateOf(d.currency) - c;
        }
        if (d.lines.empty()) ++lines;
    }
    ASSERT_EQ(int(r.rows.size()), lines);
    for (int i = 1; i < int(r.rows.size()); ++i)
        EXPECT_LE(r.value(i - 1, u"wldwbh"_s).toString(), r.value(i, u"wldwbh"_s).toString());
    const auto footers = footerTotals(st::customerSalesDetail(), r);
    EXPECT_NEAR(footers.value(u"sumcbje"_s), cost, 1e-9);
    EXPECT_NEAR(footers.value(u"xsmlwqs"_s), profit, 1e-9);
}

// A salesperson is found in any of the four roles; code and name together
// must meet in one role. The department criterion takes the departments below.
TEST_F(TradeReports, PerformanceDetailFindsSalespersonsInAnyRole) {
    conn().execute(u"UPDATE sp_xschb SET zrbh = 'P1' WHERE zrxm = '张三'"_s);
    conn().execute(u"UPDATE sp_xschb SET kfybh = 'P2' WHERE kfyxm = '李四'"_s);
    struct Case { const char* code; const char* name; std::set<QString> documents; };
    const std::vector<Case> cases = {
        {"", "李四", {u"XC2603050001"_s, u"XT2603060001"_s}},
        {"P1", "", {u"XC2603050001"_s, u"XT2603060001"_s, u"XH2603070001"_s}},
        {"P2", "李四", {u"XC2603050001"_s, u"XT2603060001"_s}},
        {"P1", "李四", {}},  // the code and the name hold different roles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        ReportSearch s = march();
        s.texts = {{u"ywybh"_s, QString::fromUtf8(c.code)}, {u"ywyxm"_s, QString::fromUtf8(c.name)}};
        const ReportRows r = run(st::salespersonDetail(), s);
        std::set<QString> seen;
        for (int i = 0; i < int(r.rows.size()); ++i) seen.insert(r.value(i, u"djbh"_s).toString());
        EXPECT_EQ(seen, c.documents);
    }
    ReportSearch s = march();
    s.texts = {{u"bmbh"_s, u"000"_s}};
    const ReportRows r = run(st::departmentDetail(), s);
    std::set<QString> seen;
    for (int i = 0; i < int(r.rows.size()); ++i) seen.insert(r.value(i, u"djbh"_s).toString());
    EXPECT_EQ(seen, (std::set<QString>{u"XC2603050001"_s, u"XT2603060001"_s, u"XH2603070001"_s, u"XC2603090001"_s}));
}

}  // namespace
