#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/receipt_reports.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using namespace ld::family::reports;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

enum class State { Audited, Unaudited, Void };

// One receipt line as the fixture writes it, with what it is worth in stock
// units and base currency worked out here by hand, independently of SQL.
struct FixtureLine {
    QString spbh;
    QString unit;
    double sl;
    double je;
    double factor;  // stock units per line unit; NAN where the conversion divides by 0
};

struct FixtureReceipt {
    QDate kdrq;
    QString bbmc;
    double rate;    // the currency's rate; 1 for a currency missing from the table
    double hsl;
    double cxyje;
    State state;
    QString warehouse;
    std::vector<FixtureLine> lines;
    QString djbh = {};
};

class ReceiptReports : public ld::test::DbTest {
protected:
    std::vector<FixtureReceipt> receipts;

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm) VALUES"
            u" ('A', '螺丝', 'M3', '个', '00010001', '五金', '690001'),"
            u" ('B', '螺母', 'M4', '个', '00010002', '紧固', '690002'),"
            u" ('C', '垫片', 'M5', '个', '00020001', '其它', '690003')"_s);
        conn().execute(
            u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES"
            u" ('A', '箱', 1, 12), ('B', '包', 2, 5), ('C', '盒', 0, 10)"_s);
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, u"TEXT"_s));
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
        conn().execute(u"UPDATE sp_spb SET zd0001 = 'it''s red', zd0002 = 2 WHERE spbh = 'A'"_s);
        conn().execute(u"UPDATE sp_spb SET zd0001 = 'blue', zd0002 = 3 WHERE spbh IN ('B', 'C')"_s);

        receipts = {
            {{2026, 3, 5}, u"人民币"_s, 1, 13, 50, State::Audited, u"总仓"_s,
             {{u"A"_s, u"箱"_s, 2, 200, 12}, {u"B"_s, u"个"_s, 3, 30, 1}}},
            {{2026, 3, 20}, u"美元"_s, 7, 0, 20, State::Audited, u"分仓"_s,
             {{u"A"_s, u"个"_s, 5, 45, 1}, {u"B"_s, u"包"_s, 4, 80, 2.5}, {u"B"_s, u"个"_s, 0, 0, 1}}},
            {{2026, 3, 10}, u"人民币"_s, 1, 17, 0, State::Void, u"总仓"_s, {{u"A"_s, u"箱"_s, 1, 120, 12}}},
            {{2026, 3, 12}, u"欧元"_s, 1, 6, 0, State::Unaudited, u"总仓"_s, {{u"B"_s, u"个"_s, 10, 30, 1}}},
            {{2026, 4, 2}, u"人民币"_s, 1, 13, 0, State::Audited, u"分仓"_s,
             {{u"C"_s, u"盒"_s, 3, 12, NAN}, {u"A"_s, u"个"_s, 1, 10, 1}}},
        };
        const DocumentKind& kind = ld::purchase::purchaseReceiptKind();
        for (FixtureReceipt& r : receipts) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, r.kdrq},       {u"wldwbh"_s, u"S01"_s},    {u"wldwmc"_s, u"供应商甲"_s},
                        {u"ckbh"_s, r.warehouse == u"总仓"_s ? u"01"_s : u"02"_s}, {u"ckmc"_s, r.warehouse},
                        {u"bbmc"_s, r.bbmc},        {u"hsl"_s, r.hsl},          {u"cxyje"_s, r.cxyje},
                        {u"zffs"_s, u"现金"_s},     {u"fkqx"_s, r.kdrq.addDays(30)}};
            for (const FixtureLine& l : r.lines)
                d.lines.push_back(ld::family::namedLine(kind, {{u"spbh"_s, l.spbh},
                                    {u"spmc"_s, u"旧名"_s + l.spbh},
                                    {u"spdwmc"_s, l.unit},
                                    {u"sl"_s, l.sl},
                                    {u"dj"_s, l.sl == 0 ? 5.0 : l.je / l.sl},
                                    {u"je"_s, l.je},
                                    {u"zk"_s, 1.0}}));
            const SaveResult s = saveDocument(conn(), kind, d, kOperator, 2);
            ASSERT_TRUE(s.ok()) << s.message.toStdString();
            r.djbh = s.djbh;
            if (r.state != State::Unaudited) {
                ASSERT_TRUE(auditDocument(conn(), kind, r.djbh, kOperator, 2).ok());
            }
            if (r.state == State::Void) {
                ASSERT_TRUE(voidDocument(conn(), kind, r.djbh, kOperator, 2).ok());
            }
        }
        // A purchase return shares the tables under its own prefix.
        conn().execute(
            u"INSERT INTO sp_cgjhb (djbh, kdrq, bbmc, hsl, ckmc, sfsh, sfzf, cxyje) VALUES"
            u" ('CT2603150001', ?, '人民币', 13, '总仓', 'Y', 'N', 0)"_s,
            {QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
        conn().execute(
            u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) VALUES"
            u" ('CT2603150001', 'A', '螺丝', '个', 1, 9, 9)"_s);
    }

    // The receipts a search keeps, by their state and date.
    std::vector<const FixtureReceipt*> chosen(bool auditedOnly, bool includeVoid, QDate from, QDate to) const {
        std::vector<const FixtureReceipt*> out;
        for (const FixtureReceipt& r : receipts) {
            if (auditedOnly && r.state == State::Unaudited) continue;
            if (!includeVoid && r.state == State::Void) continue;
            if (auditedOnly && r.state == State::Void) continue;
            if (from.isValid() && (r.kdrq < from || r.kdrq > to)) continue;
            out.push_back(&r);
        }
        return out;
    }

    struct Totals {
        double sumsl = 0, sumwqsje = 0, sumyqsje = 0, cxyje = 0;
        int lines = 0;
    };
    static Totals expected(const std::vector<const FixtureReceipt*>& rs, const QString& spbh = {}) {
        Totals t;
        for (const FixtureReceipt* r : rs) {
            t.cxyje += r->cxyje;
            for (const FixtureLine& l : r->lines) {
                if (!spbh.isEmpty() && l.spbh != spbh) continue;
                ++t.lines;
                if (!std::isnan(l.factor)) t.sumsl += l.sl * l.factor;
                t.sumwqsje += l.je * r->rate;
                t.sumyqsje += l.je * r->rate * 100 / (100 + r->hsl);
            }
        }
        return t;
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s, const QStringList& custom = {u"zd0001"_s, u"zd0002"_s}) {
        const Statement st = reportStatement(k, s, custom);
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    static ReportSearch defaults(QDate from, QDate to) {
        ReportSearch s;
        s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}};
        s.dates = {{u"kdrq_from"_s, from}, {u"kdrq_to"_s, to}};
        return s;
    }
};

const QDate kMarch1{2026, 3, 1};
const QDate kMarch31{2026, 3, 31};

TEST_F(ReceiptReports, OpeningStatementsGiveNoRowsButEveryColumn) {
    for (const ReportKind* k :
         {&ld::purchase::receiptDetailReport(), &ld::purchase::receiptSummaryReport(),
          &ld::purchase::receiptDayReport(), &ld::purchase::receiptMonthReport(),
          &ld::purchase::receiptExecutionReport()}) {
        const ReportRows rows = runStatement(conn(), emptyReportStatement(*k, {u"zd0001"_s}));
        EXPECT_TRUE(rows.rows.empty()) << k->formName.toStdString();
        for (const ReportColumn& c : k->columns)
            EXPECT_GE(rows.fieldIndex(c.field), 0) << k->formName.toStdString() << " lacks " << c.field.toStdString();
        EXPECT_GE(rows.fieldIndex(u"zd0001"_s), 0);
    }
}

TEST_F(ReceiptReports, DetailTotalsEqualTheLinesInStockUnitsAndBaseCurrency) {
    const ReportKind& k = ld::purchase::receiptDetailReport();
    struct Case {
        const char* name;
        ReportSearch search;
        std::vector<const FixtureReceipt*> expected;
    };
    const std::vector<Case> cases = {
        {"defaults_audited_not_void_this_month", defaults(kMarch1, kMarch31), chosen(true, false, kMarch1, kMarch31)},
        {"every_state_every_date", ReportSearch{}, chosen(false, true, {}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportRows rows = run(k, c.search);
        const Totals t = expected(c.expected);
        ASSERT_EQ(int(rows.rows.size()), t.lines);
        const auto f = footerTotals(k, rows);
        EXPECT_NEAR(f.value(u"sumsl"_s), t.sumsl, 1e-9);
        EXPECT_NEAR(f.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
        EXPECT_NEAR(f.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
        EXPECT_NEAR(f.value(u"cxyje"_s), t.cxyje, 1e-9) << "paid amounts count once per receipt";
        // The report window sums the rows its grid holds, without copying them.
        ld::dataset::DataSet grid;
        {
            auto q = conn().exec(reportStatement(k, c.search, {u"zd0001"_s, u"zd0002"_s}).sql,
                                 reportStatement(k, c.search, {u"zd0001"_s, u"zd0002"_s}).values);
            grid.fillFrom(q);
        }
        const auto fromGrid = footerTotals(k, grid);
        ASSERT_EQ(fromGrid.keys().size(), f.keys().size());
        for (auto it = f.cbegin(); it != f.cend(); ++it)
            EXPECT_NEAR(fromGrid.value(it.key()), it.value(), 1e-9) << it.key().toStdString();
        for (size_t i = 0; i < rows.rows.size(); ++i)
            EXPECT_TRUE(rows.value(int(i), u"djbh"_s).toString().startsWith(u"CJ"_s)) << "returns never appear";
    }
}

TEST_F(ReceiptReports, DetailRowsConvertEachLine) {
    const ReportRows rows = run(ld::purchase::receiptDetailReport(), ReportSearch{});
    auto rowOf = [&](const QString& djbh, const QString& unit, double sl) {
        for (int i = 0; i < int(rows.rows.size()); ++i)
            if (rows.value(i, u"djbh"_s).toString() == djbh && rows.value(i, u"spdwmc"_s).toString() == unit &&
                rows.value(i, u"sl"_s).toDouble() == sl)
                return i;
        return -1;
    };
    const int boxes = rowOf(receipts[0].djbh, u"箱"_s, 2);
    ASSERT_GE(boxes, 0);
    EXPECT_DOUBLE_EQ(rows.value(boxes, u"sumsl"_s).toDouble(), 24);
    EXPECT_EQ(rows.value(boxes, u"kcdwmc"_s).toString(), u"个"_s);
    EXPECT_NEAR(rows.value(boxes, u"avgyqsdj"_s).toDouble(), 100 * 100 / 113.0, 1e-9);

    const int dollars = rowOf(receipts[1].djbh, u"包"_s, 4);
    ASSERT_GE(dollars, 0);
    EXPECT_DOUBLE_EQ(rows.value(dollars, u"sumsl"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(dollars, u"sumwqsje"_s).toDouble(), 560);
    EXPECT_DOUBLE_EQ(rows.value(dollars, u"avgwqsdj"_s).toDouble(), 140);

    const int zero = rowOf(receipts[1].djbh, u"个"_s, 0);
    ASSERT_GE(zero, 0);
    EXPECT_DOUBLE_EQ(rows.value(zero, u"avgwqsdj"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(zero, u"avgyqsdj"_s).toDouble(), 0);

    const int broken = rowOf(receipts[4].djbh, u"盒"_s, 3);
    ASSERT_GE(broken, 0);
    EXPECT_TRUE(rows.value(broken, u"sumsl"_s).isNull()) << "a zero divisor leaves the stock quantity empty";
    EXPECT_DOUBLE_EQ(rows.value(broken, u"sumwqsje"_s).toDouble(), 12);

    const int euro = rowOf(receipts[3].djbh, u"个"_s, 10);
    ASSERT_GE(euro, 0);
    EXPECT_DOUBLE_EQ(rows.value(euro, u"sumwqsje"_s).toDouble(), 30) << "a missing currency converts at 1";
}

// A unit entered twice for a goods item, or in another letter case, neither
// doubles a line nor changes its conversion: the first row entered holds.
TEST_F(ReceiptReports, TheFirstConversionRowOfAUnitHoldsWhateverItsLetterCase) {
    conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES"
                   u" ('A', '箱', 1, 99), ('B', 'PCS', 1, 3), ('B', 'pcs', 1, 7)"_s);
    conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, bbmc, hsl, ckmc, sfsh, sfzf, cxyje) VALUES"
                   u" ('CJ2605010001', ?, '人民币', 0, '总仓', 'Y', 'N', 0)"_s,
                   {QDateTime(QDate(2026, 5, 1), QTime(0, 0))});
    conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) VALUES"
                   u" ('CJ2605010001', 'B', '螺母', 'Pcs', 2, 10, 20)"_s);

    const ReportKind& detail = ld::purchase::receiptDetailReport();
    const ReportRows march = run(detail, defaults(kMarch1, kMarch31));
    const Totals t = expected(chosen(true, false, kMarch1, kMarch31));
    ASSERT_EQ(int(march.rows.size()), t.lines);
    EXPECT_NEAR(footerTotals(detail, march).value(u"sumsl"_s), t.sumsl, 1e-9) << "boxes still hold 12";

    const ReportSearch may = defaults({2026, 5, 1}, {2026, 5, 31});
    const ReportRows rows = run(detail, may);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows.value(0, u"sumsl"_s).toDouble(), 6);
    const ReportRows summary = run(ld::purchase::receiptSummaryReport(), may);
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(summary.value(0, u"sumsl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(summary.value(0, u"avgwqsdj"_s).toDouble(), 20.0 / 6);
}

TEST_F(ReceiptReports, SummaryMatchesTheDetailAndPricesPerStockUnit) {
    const ReportKind& k = ld::purchase::receiptSummaryReport();
    const ReportRows rows = run(k, defaults(kMarch1, kMarch31));
    const auto set = chosen(true, false, kMarch1, kMarch31);
    ASSERT_EQ(rows.rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QString spbh = rows.value(i, u"spbh"_s).toString();
        const Totals t = expected(set, spbh);
        EXPECT_NEAR(rows.value(i, u"sumsl"_s).toDouble(), t.sumsl, 1e-9) << spbh.toStdString();
        EXPECT_NEAR(rows.value(i, u"sumwqsje"_s).toDouble(), t.sumwqsje, 1e-9);
        EXPECT_NEAR(rows.value(i, u"avgwqsdj"_s).toDouble(), t.sumwqsje / t.sumsl, 1e-9);
        EXPECT_NEAR(rows.value(i, u"avgyqsdj"_s).toDouble(), t.sumyqsje / t.sumsl, 1e-9);
        EXPECT_EQ(rows.value(i, u"spmc"_s).toString(), spbh == u"A"_s ? u"螺丝"_s : u"螺母"_s)
            << "names come from the goods master";
    }
    const auto detail = footerTotals(ld::purchase::receiptDetailReport(),
                                     run(ld::purchase::receiptDetailReport(), defaults(kMarch1, kMarch31)));
    const auto summary = footerTotals(k, rows);
    for (const char* f : {"sumsl", "sumwqsje", "sumyqsje"})
        EXPECT_NEAR(summary.value(QString::fromLatin1(f)), detail.value(QString::fromLatin1(f)), 1e-9) << f;
}

TEST_F(ReceiptReports, SummaryLeavesAnUnconvertibleGoodsItemWithoutStockQuantity) {
    ReportSearch april;
    april.dates = {{u"kdrq_from"_s, QDate(2026, 4, 1)}, {u"kdrq_to"_s, QDate(2026, 4, 30)}};
    const ReportRows rows = run(ld::purchase::receiptSummaryReport(), april);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"sumsl"_s).toDouble(), 1);
    EXPECT_EQ(rows.value(1, u"spbh"_s).toString(), u"C"_s);
    EXPECT_TRUE(rows.value(1, u"sumsl"_s).isNull());
    EXPECT_DOUBLE_EQ(rows.value(1, u"avgwqsdj"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"sumwqsje"_s).toDouble(), 12);
}

TEST_F(ReceiptReports, DayAndMonthReportsCountReceiptsOfTheirPeriodNeverVoid) {
    struct Case {
        const char* name;
        const ReportKind* kind;
        QDate from, to;
        const char* sfsh;
        std::vector<const FixtureReceipt*> expected;
    };
    const std::vector<Case> cases = {
        {"day", &ld::purchase::receiptDayReport(), {2026, 3, 5}, {2026, 3, 5}, "Y", {&receipts[0]}},
        {"day_without_receipts", &ld::purchase::receiptDayReport(), {2026, 3, 6}, {2026, 3, 6}, "Y", {}},
        {"month_audited", &ld::purchase::receiptMonthReport(), kMarch1, kMarch31, "Y", {&receipts[0], &receipts[1]}},
        {"month_any_audit_state", &ld::purchase::receiptMonthReport(), kMarch1, kMarch31, "",
         {&receipts[0], &receipts[1], &receipts[3]}},
        {"month_unaudited", &ld::purchase::receiptMonthReport(), kMarch1, kMarch31, "N", {&receipts[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSearch s;
        s.texts = {{u"sfsh"_s, QString::fromLatin1(c.sfsh)}};
        s.dates = {{u"kdrq_from"_s, c.from}, {u"kdrq_to"_s, c.to}};
        const ReportRows rows = run(*c.kind, s);
        const auto f = footerTotals(*c.kind, rows);
        const Totals t = expected(c.expected);
        EXPECT_NEAR(f.value(u"sumsl"_s), t.sumsl, 1e-9);
        EXPECT_NEAR(f.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
        EXPECT_NEAR(f.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
    }
}

TEST_F(ReceiptReports, WarehouseFiltersChooseTheReceivingWarehouse) {
    ReportSearch s;
    s.texts = {{u"ckmc"_s, u"\\分仓\\"_s}};
    const ReportRows rows = run(ld::purchase::receiptMonthReport(), s);
    const Totals t = expected({&receipts[0], &receipts[3]});
    EXPECT_NEAR(footerTotals(ld::purchase::receiptMonthReport(), rows).value(u"sumwqsje"_s), t.sumwqsje, 1e-9);

    s.texts = {{u"ckmc"_s, u"分仓/"_s}};
    EXPECT_EQ(reportStatement(ld::purchase::receiptMonthReport(), s, {}).message, u"入库仓库不规范!"_s);
}

TEST_F(ReceiptReports, CustomColumnCriteriaAreBoundValues) {
    const ReportKind& k = ld::purchase::receiptSummaryReport();
    ReportSearch s;
    s.custom = {{.zdbh = u"zd0001"_s, .value = u"it's"_s}};
    ReportRows rows = run(k, s);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_EQ(rows.value(0, u"zd0001"_s).toString(), u"it's red"_s);

    s.custom = {{.zdbh = u"zd0002"_s, .numeric = true, .value = u"3"_s}};
    rows = run(k, s);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"B"_s);

    s.custom = {{.zdbh = u"zd0001"_s, .commonValues = true, .value = u"blue') OR ('1'='1"_s}};
    EXPECT_TRUE(run(k, s).rows.empty());
}

TEST_F(ReceiptReports, GoodsCriteriaLookAtTheLinesInTheDetailAndTheMasterInTheSummary) {
    conn().execute(u"UPDATE sp_spb SET spmc = '新名' WHERE spbh = 'A'"_s);
    ReportSearch s;
    s.texts = {{u"spmc"_s, u"新名"_s}};
    EXPECT_TRUE(run(ld::purchase::receiptDetailReport(), s).rows.empty());
    EXPECT_EQ(run(ld::purchase::receiptSummaryReport(), s).rows.size(), 1u);
    s.texts = {{u"spflbh"_s, u"0001"_s}};
    EXPECT_EQ(run(ld::purchase::receiptSummaryReport(), s).rows.size(), 2u) << "a category takes its sub-categories";
}

TEST_F(ReceiptReports, ExecutionDetailShowsReturnedAndExchangedQuantities) {
    conn().execute(u"UPDATE sp_cgjhjlb SET thsl = 1, hhsl = NULL WHERE djbh = ? AND spdwmc = '箱'"_s,
                   {receipts[0].djbh});
    const ReportKind& k = ld::purchase::receiptExecutionReport();
    ReportSearch s;
    s.texts = {{u"djbh"_s, receipts[0].djbh}};
    const ReportRows rows = run(k, s);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows.value(0, u"thsl"_s).toDouble(), 1);
    EXPECT_FALSE(rows.value(0, u"hhsl"_s).isNull());
    EXPECT_DOUBLE_EQ(rows.value(0, u"sl"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(footerTotals(k, rows).value(u"thsl"_s), 1);
}

// A later kind's report is a descriptor, not a copy: the purchase return's
// detail report is the receipt's with its own prefix, form and rights.
TEST_F(ReceiptReports, ASecondDescriptorReusesTheStatements) {
    ReportKind returns = ld::purchase::receiptDetailReport();
    returns.formName = u"sp_cgthmx_frm"_s;
    returns.caption = u"采购退货明细表"_s;
    returns.prefix = u"CT"_s;
    returns.rightsStem = u"04a4f4"_s;
    const ReportRows rows = run(returns, ReportSearch{});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, u"djbh"_s).toString(), u"CT2603150001"_s);
    EXPECT_NEAR(rows.value(0, u"sumyqsje"_s).toDouble(), 9 * 100 / 113.0, 1e-9);
    EXPECT_EQ(returns.right(1), u"04a4f4k1z"_s);
}

}  // namespace
