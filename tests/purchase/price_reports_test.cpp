#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/price_reports.h"
#include "purchase/reports/return_reports.h"
#include "purchase/return_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using namespace ld::family::reports;

namespace {

// One document line of the fixture, with its document's kind and state.
struct FixtureLine {
    const char* kind;  // "CJ", "CT", "CH"
    const char* state; // "audited", "unaudited", "void"
    const char* spbh;
    const char* unit;
    double sl, je;
    const char* bbmc;
    double hsl;
};

// Goods G in pieces and boxes of 12 and two currencies; H has a unit whose
// conversion divides by 0; returns, exchanges, unaudited and void receipts
// and a line of quantity 0 must not count.
const FixtureLine kLines[] = {
    {"CJ", "audited", "G", "个", 10, 100, "", 13},
    {"CJ", "audited", "G", "个", 30, 360, "", 0},
    {"CJ", "audited", "G", "箱", 2, 24, "美元", 17},
    {"CJ", "audited", "G", "个", 0, 50, "", 0},
    {"CJ", "unaudited", "G", "个", 1, 1000, "", 0},
    {"CJ", "void", "G", "个", 1, 1, "", 0},
    {"CT", "audited", "G", "个", 1, 5000, "", 0},
    {"CH", "audited", "G", "个", 1, 3, "", 0},
    {"CJ", "audited", "H", "坏", 5, 5000, "", 0},
    {"CJ", "audited", "H", "个", 5, 60, "", 0},
};

const std::map<QString, double> kRates{{u""_s, 1}, {u"美元"_s, 7}};
// Stock units per line unit; nullopt: the conversion divides by 0.
std::optional<double> factor(const QString& spbh, const QString& unit) {
    if (spbh == u"G"_s && unit == u"箱"_s) return 12;
    if (spbh == u"H"_s && unit == u"坏"_s) return std::nullopt;
    return 1;
}

class PriceReports : public ld::test::DbTest {
protected:
    std::vector<QString> numbers;  // per fixture line, its document

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('G', '齿轮', '个'), ('H', '轴', '个')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('G', '箱', 1, 12), ('H', '坏', 0, 3)"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('美元', 7)"_s);
        for (const FixtureLine& l : kLines) {
            const QString prefix = QString::fromLatin1(l.kind);
            const DocumentKind& k = prefix == u"CJ"_s   ? ld::purchase::purchaseReceiptKind()
                                    : prefix == u"CT"_s ? ld::purchase::purchaseReturnKind()
                                                        : ld::purchase::purchaseExchangeKind();
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1 + int(numbers.size()))}, {u"ckbh"_s, u"01"_s},
                        {u"ckmc"_s, u"总仓"_s}, {u"wldwbh"_s, u"S01"_s}, {u"bbmc"_s, QString::fromUtf8(l.bbmc)},
                        {u"hsl"_s, l.hsl}};
            d.lines = {ld::family::namedLine(k, {{u"spbh"_s, QString::fromLatin1(l.spbh)}, {u"spmc"_s, u"x"_s},
                         {u"spdwmc"_s, QString::fromUtf8(l.unit)}, {u"sl"_s, l.sl},
                         {u"dj"_s, l.sl == 0 ? 0.0 : l.je / l.sl}, {u"zk"_s, 0.9}, {u"je"_s, l.je}})};
            const SaveResult r = saveDocument(conn(), k, d, {u"00000"_s, u"管理员"_s}, 2);
            ASSERT_TRUE(r.ok()) << r.message.toStdString();
            // The reports read the flags only; the stock side is tested elsewhere.
            const QString state = QString::fromLatin1(l.state);
            conn().execute(u"UPDATE sp_cgjhb SET sfsh = ?, sfzf = ? WHERE djbh = ?"_s,
                           {state == u"unaudited"_s ? u"N"_s : u"Y"_s, state == u"void"_s ? u"Y"_s : u"N"_s, r.djbh});
            numbers.push_back(r.djbh);
        }
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s = {}) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_EQ(st.ret, 0) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    static bool counts(const FixtureLine& l) {
        return QLatin1String(l.kind) == "CJ"_L1 && QLatin1String(l.state) == "audited"_L1 && l.sl > 0;
    }
};

// The price analysis against the same rules computed here line by line.
TEST_F(PriceReports, AnalysisEqualsAnIndependentComputation) {
    struct Expected { double max = -1e300, min = 1e300, amount = 0, quantity = 0, latest = 0; size_t latestLine = 0; };
    std::map<QString, Expected> expected;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        const FixtureLine& l = kLines[i];
        if (!counts(l)) continue;
        const std::optional<double> f = factor(QString::fromLatin1(l.spbh), QString::fromUtf8(l.unit));
        Expected& e = expected[QString::fromLatin1(l.spbh)];
        e.latestLine = i;  // lines are saved in fixture order, so later lines have greater ids
        if (!f) {
            e.latest = std::nan("");
            continue;
        }
        const double q = l.sl * *f;
        const double base = l.je * kRates.at(QString::fromUtf8(l.bbmc));
        const double p = base / q;
        e.max = std::max(e.max, p);
        e.min = std::min(e.min, p);
        e.amount += base;
        e.quantity += q;
        e.latest = p;
    }
    const ReportRows rows = run(ld::purchase::purchasePriceAnalysis());
    ASSERT_EQ(rows.rows.size(), expected.size());
    int row = 0;
    for (const auto& [spbh, e] : expected) {
        SCOPED_TRACE(spbh.toStdString());
        EXPECT_EQ(rows.value(row, u"spbh"_s).toString(), spbh);
        EXPECT_NEAR(rows.value(row, u"wmaxdj"_s).toDouble(), e.max, 1e-9);
        EXPECT_NEAR(rows.value(row, u"wmindj"_s).toDouble(), e.min, 1e-9);
        EXPECT_NEAR(rows.value(row, u"wavgdj"_s).toDouble(), e.amount / e.quantity, 1e-9);
        if (std::isnan(e.latest)) {
            EXPECT_TRUE(rows.value(row, u"avgwqszjdj"_s).isNull());
        } else {
            EXPECT_NEAR(rows.value(row, u"avgwqszjdj"_s).toDouble(), e.latest, 1e-9);
        }
        EXPECT_DOUBLE_EQ(rows.value(row, u"zk"_s).toDouble(), 0.9);
        EXPECT_EQ(ld::db::toDateTime(rows.value(row, u"zjkdrq"_s)).date(), QDate(2026, 3, 1 + int(e.latestLine)));
        ++row;
    }
    // G: 10 for 100 and 30 for 360 in pieces, 2 boxes of 12 for 24 dollars at 7.
    EXPECT_NEAR(rows.value(0, u"wmaxdj"_s).toDouble(), 12, 1e-9);
    EXPECT_NEAR(rows.value(0, u"wmindj"_s).toDouble(), 7, 1e-9);

    // Narrowing the dates moves the latest price to the latest line in range.
    ReportSearch first2;
    first2.dates.insert(u"kdrq_from"_s, QDate(2026, 3, 1));
    first2.dates.insert(u"kdrq_to"_s, QDate(2026, 3, 2));
    const ReportRows narrowed = run(ld::purchase::purchasePriceAnalysis(), first2);
    ASSERT_EQ(narrowed.rows.size(), 1u);
    EXPECT_NEAR(narrowed.value(0, u"avgwqszjdj"_s).toDouble(), 12, 1e-9);
    EXPECT_NEAR(narrowed.value(0, u"wavgdj"_s).toDouble(), 460.0 / 40.0, 1e-9);
}

// The history lists every counted line, goods by goods, the last entered first.
TEST_F(PriceReports, HistoryListsCountedLinesNewestFirst) {
    std::vector<size_t> expected;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        if (counts(kLines[i])) expected.push_back(i);
    }
    std::stable_sort(expected.begin(), expected.end(), [](size_t a, size_t b) {
        const int byGoods = qstrcmp(kLines[a].spbh, kLines[b].spbh);
        return byGoods != 0 ? byGoods < 0 : a > b;
    });
    const ReportRows rows = run(ld::purchase::goodsPriceHistory());
    ASSERT_EQ(rows.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        const FixtureLine& l = kLines[expected[r]];
        SCOPED_TRACE(expected[r]);
        const int row = int(r);
        const double base = l.je * kRates.at(QString::fromUtf8(l.bbmc));
        EXPECT_EQ(rows.value(row, u"djbh"_s).toString(), numbers[expected[r]]);
        EXPECT_DOUBLE_EQ(rows.value(row, u"sl"_s).toDouble(), l.sl);
        EXPECT_NEAR(rows.value(row, u"sumwqsje"_s).toDouble(), base, 1e-9);
        EXPECT_NEAR(rows.value(row, u"avgwqsdj"_s).toDouble(), base / l.sl, 1e-9);
        EXPECT_NEAR(rows.value(row, u"sumyqsje"_s).toDouble(), base * 100 / (100 + l.hsl), 1e-9);
        const std::optional<double> f = factor(QString::fromLatin1(l.spbh), QString::fromUtf8(l.unit));
        if (f) {
            EXPECT_NEAR(rows.value(row, u"sumsl"_s).toDouble(), l.sl * *f, 1e-9);
        } else {
            EXPECT_TRUE(rows.value(row, u"sumsl"_s).isNull()) << "a zero divisor never divides";
        }
    }
}

// The return and exchange reports each count their own prefix only.
TEST_F(PriceReports, ReturnAndExchangeReportsKeepToTheirPrefix) {
    ReportSearch all;
    for (const auto& [report, prefix, sl] :
         {std::tuple{&ld::purchase::returnDetailReport(), "CT", 1.0}, std::tuple{&ld::purchase::exchangeDetailReport(), "CH", 1.0},
          std::tuple{&ld::purchase::returnSummaryReport(), "CT", 1.0}, std::tuple{&ld::purchase::exchangeSummaryReport(), "CH", 1.0}}) {
        const ReportRows rows = run(*report, all);
        ASSERT_EQ(rows.rows.size(), 1u) << report->caption.toStdString();
        EXPECT_DOUBLE_EQ(rows.value(0, u"sumsl"_s).toDouble(), sl);
        if (report->shape == Shape::Lines) {
            EXPECT_TRUE(rows.value(0, u"djbh"_s).toString().startsWith(QLatin1String(prefix)));
        }
    }
    EXPECT_EQ(ld::purchase::returnDetailReport().column(u"kdrq"_s)->title, u"退货日期"_s);
    EXPECT_EQ(ld::purchase::exchangeDetailReport().column(u"cxyje"_s)->title, u"收款金额"_s);
    EXPECT_EQ(ld::purchase::returnDetailReport().discountKey, u"cgthgl_zk"_s);
    EXPECT_EQ(ld::purchase::purchasePriceAnalysis().right(1), u"04a8f1z"_s);
}

}  // namespace
