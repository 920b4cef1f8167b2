// The reports of deliveries, sales returns and exchanges, requisitions and
// orders, and the purchase plan analysis, against totals worked out here
// from the fixture, independently of the statements: two currencies (and one
// missing from the table), tax, unit conversions (one dividing by zero), a
// void and an unaudited document, partly, fully and over-executed lines and
// a document without lines.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "family/reports/report_query.h"
#include "purchase/reports/order_reports.h"
#include "sales/reports/delivery_reports.h"
#include "sales/reports/order_reports.h"
#include "sales/reports/return_reports.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

enum class State { Audited, Unaudited, Void };

struct Line {
    QString spbh;
    QString unit;
    double sl;
    double je;
    double factor;    // stock units per line unit; NAN where the conversion divides by 0
    double executed;  // ordered, received or returned so far
};

struct Doc {
    QString serial;
    QDate kdrq;
    QString bbmc;
    double rate;  // 1 for a currency missing from the table
    double hsl;
    double money;  // the document-level amount repeated on each of its lines
    State state;
    QString warehouse;
    QString department;
    bool finished;
    std::vector<Line> lines;
};

const std::vector<Doc>& docs() {
    static const std::vector<Doc> d = {
        {u"01"_s,
         {2026, 3, 5},
         u"人民币"_s,
         1,
         13,
         50,
         State::Audited,
         u"总仓"_s,
         u"0001"_s,
         false,
         {{u"A"_s, u"箱"_s, 2, 200, 12, 1}, {u"B"_s, u"个"_s, 3, 30, 1, 0}}},
        {u"02"_s,
         {2026, 3, 20},
         u"美元"_s,
         7,
         0,
         20,
         State::Audited,
         u"分仓"_s,
         u"0002"_s,
         true,
         {{u"A"_s, u"个"_s, 5, 45, 1, 7}, {u"B"_s, u"包"_s, 4, 80, 2.5, 4}, {u"B"_s, u"个"_s, 0, 0, 1, 0}}},
        {u"03"_s,
         {2026, 3, 10},
         u"人民币"_s,
         1,
         17,
         30,
         State::Void,
         u"总仓"_s,
         u"0001"_s,
         false,
         {{u"A"_s, u"箱"_s, 1, 120, 12, 0}}},
        {u"04"_s,
         {2026, 3, 12},
         u"欧元"_s,
         1,
         6,
         0,
         State::Unaudited,
         u"总仓"_s,
         u"01"_s,
         false,
         {{u"B"_s, u"个"_s, 10, 30, 1, 2}}},
        {u"05"_s,
         {2026, 4, 2},
         u"人民币"_s,
         1,
         13,
         0,
         State::Audited,
         u"分仓"_s,
         u"0001"_s,
         false,
         {{u"C"_s, u"盒"_s, 3, 12, NAN, 0}, {u"A"_s, u"个"_s, 1, 10, 1, 1}}},
        {u"06"_s, {2026, 3, 25}, u"人民币"_s, 1, 0, 15, State::Audited, u"总仓"_s, u"0002"_s, false, {}},
    };
    return d;
}

// One document family as the fixture writes it and the reports read it.
struct Family {
    const char* name;
    QString header, line, prefix;
    QString executed;         // the line's executed column
    QStringList moneyFields;  // document-level amounts
    QStringList extraHeader;  // family columns besides the common ones
    const ReportKind* detail;
    const ReportKind* summary;
    const ReportKind* execution;
    const ReportKind* day;
    const ReportKind* month;
};

std::vector<Family> families() {
    return {
        {"deliveries",
         u"sp_xschb"_s,
         u"sp_xschjlb"_s,
         u"XC"_s,
         u"thsl"_s,
         {u"cxyje"_s},
         {u"ckmc"_s, u"cxyje"_s},
         &ld::sales::deliveryDetailReport(),
         &ld::sales::deliverySummaryReport(),
         &ld::sales::deliveryExecutionReport(),
         &ld::sales::deliveryDayReport(),
         &ld::sales::deliveryMonthReport()},
        {"requisitions",
         u"sp_cgsqb"_s,
         u"sp_cgsqjlb"_s,
         u"CS"_s,
         u"ddsl"_s,
         {},
         {u"bmbh"_s, u"jhdhrq"_s},
         &ld::purchase::requisitionDetailReport(),
         &ld::purchase::requisitionSummaryReport(),
         &ld::purchase::requisitionExecutionReport(),
         nullptr,
         nullptr},
        {"orders",
         u"sp_cgddb"_s,
         u"sp_cgddjlb"_s,
         u"CD"_s,
         u"jhsl"_s,
         {u"cxyje"_s, u"sxdj"_s},
         {u"cxyje"_s, u"sxdj"_s, u"jhdhrq"_s, u"fkqx"_s},
         &ld::purchase::orderDetailReport(),
         &ld::purchase::orderSummaryReport(),
         &ld::purchase::orderExecutionReport(),
         &ld::purchase::orderDayReport(),
         &ld::purchase::orderMonthReport()},
        {"sales_orders", u"sp_xsddb"_s, u"sp_xsddjlb"_s, u"XD"_s, u"chsl"_s, {u"cxyje"_s, u"sxdj"_s},
         {u"cxyje"_s, u"sxdj"_s, u"fkqx"_s}, &ld::sales::salesOrderDetailReport(),
         &ld::sales::salesOrderSummaryReport(), &ld::sales::salesOrderExecutionReport(),
         &ld::sales::salesOrderDayReport(), &ld::sales::salesOrderMonthReport()},
        {"quotations", u"sp_xsbjb"_s, u"sp_xsbjjlb"_s, u"XB"_s, u"ddsl"_s, {}, {},
         &ld::sales::quotationDetailReport(), &ld::sales::quotationSummaryReport(), nullptr, nullptr, nullptr},
        // Returns and exchanges share the delivery tables with the deliveries
        // under their own prefixes: a row of one kind leaking into another's
        // report puts that report's totals out.
        {"sales_returns", u"sp_xschb"_s, u"sp_xschjlb"_s, u"XT"_s, u"thsl"_s, {u"cxyje"_s}, {u"ckmc"_s, u"cxyje"_s},
         &ld::sales::salesReturnDetailReport(), &ld::sales::salesReturnSummaryReport(), nullptr, nullptr, nullptr},
        {"sales_exchanges", u"sp_xschb"_s, u"sp_xschjlb"_s, u"XH"_s, u"hhsl"_s, {u"cxyje"_s}, {u"ckmc"_s, u"cxyje"_s},
         &ld::sales::salesExchangeDetailReport(), &ld::sales::salesExchangeSummaryReport(), nullptr, nullptr,
         nullptr},
    };
}

const QDate kMarch1{2026, 3, 1};
const QDate kMarch31{2026, 3, 31};

class DocumentReports : public ld::test::DbTest, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spflmc) VALUES ('A', '螺丝', '个', '0001', "
            u"'五金'),"
            u" ('B', '螺母', '个', '0002', '紧固'), ('C', '垫片', '个', '0003', '其它')"_s);
        conn().execute(
            u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12), ('B', '包', 2, 5),"
            u" ('C', '盒', 0, 10)"_s);
        for (const Family& f : families()) write(f);
    }

    void write(const Family& f) {
        for (const Doc& d : docs()) {
            QStringList cols = {u"djbh"_s, u"kdrq"_s, u"wldwbh"_s, u"bbmc"_s,
                                u"hsl"_s,  u"sfsh"_s, u"sfzf"_s,   u"sfone"_s};
            QVariantList values = {number(f, d),
                                   QDateTime(d.kdrq, QTime(9, 30)),
                                   u"P01"_s,
                                   d.bbmc,
                                   d.hsl,
                                   d.state == State::Unaudited ? u"N"_s : u"Y"_s,
                                   d.state == State::Void ? u"Y"_s : u"N"_s,
                                   d.finished ? u"Y"_s : u"N"_s};
            for (const QString& c : f.extraHeader) {
                cols << c;
                if (c == u"ckmc"_s)
                    values << d.warehouse;
                else if (c == u"bmbh"_s)
                    values << d.department;
                else if (c == u"cxyje"_s)
                    values << d.money;
                else if (c == u"sxdj"_s)
                    values << d.money * 2;
                else
                    values << QDateTime(d.kdrq.addDays(10), QTime(0, 0));
            }
            conn().execute(u"INSERT INTO "_s + f.header + u" ("_s + cols.join(u", "_s) + u") VALUES (?"_s +
                               u", ?"_s.repeated(int(cols.size()) - 1) + u")"_s,
                           values);
            for (const Line& l : d.lines)
                conn().execute(u"INSERT INTO "_s + f.line + u" (djbh, spbh, spmc, spdwmc, sl, dj, je, "_s +
                                   f.executed + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                               {number(f, d), l.spbh, u"旧名"_s + l.spbh, l.unit, l.sl,
                                l.sl == 0 ? 5.0 : l.je / l.sl, l.je, l.executed});
        }
    }

    static QString number(const Family& f, const Doc& d) {
        return f.prefix + d.kdrq.toString(u"yyMMdd"_s) + u"00"_s + d.serial;
    }

    static std::vector<const Doc*> chosen(bool auditedOnly, bool includeVoid, QDate from, QDate to) {
        std::vector<const Doc*> out;
        for (const Doc& d : docs()) {
            if (auditedOnly && d.state != State::Audited) continue;
            if (!includeVoid && d.state == State::Void) continue;
            if (from.isValid() && (d.kdrq < from || d.kdrq > to)) continue;
            out.push_back(&d);
        }
        return out;
    }

    struct Totals {
        double sumsl = 0, sumwqsje = 0, sumyqsje = 0, money = 0, executed = 0, outstanding = 0;
        int rows = 0;
    };
    static Totals expected(const std::vector<const Doc*>& ds, const QString& spbh = {}) {
        Totals t;
        for (const Doc* d : ds) {
            t.money += d->money;
            if (d->lines.empty() && spbh.isEmpty()) ++t.rows;
            for (const Line& l : d->lines) {
                if (!spbh.isEmpty() && l.spbh != spbh) continue;
                ++t.rows;
                if (!std::isnan(l.factor)) t.sumsl += l.sl * l.factor;
                t.sumwqsje += l.je * d->rate;
                t.sumyqsje += l.je * d->rate * 100 / (100 + d->hsl);
                t.executed += l.executed;
                t.outstanding += l.sl - l.executed;
            }
        }
        return t;
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    static ReportSearch defaults() {
        ReportSearch s;
        s.texts = {{u"sfsh"_s, u"Y"_s}, {u"sfzf"_s, u"N"_s}};
        s.dates = {{u"kdrq_from"_s, kMarch1}, {u"kdrq_to"_s, kMarch31}};
        return s;
    }
};

TEST_P(DocumentReports, OpeningStatementsGiveNoRowsButEveryColumn) {
    const Family& f = GetParam();
    for (const ReportKind* k : {f.detail, f.summary, f.execution, f.day, f.month}) {
        if (!k) continue;
        SCOPED_TRACE(k->formName.toStdString());
        const ReportRows rows = runStatement(conn(), emptyReportStatement(*k, {}));
        EXPECT_TRUE(rows.rows.empty());
        for (const ReportColumn& c : k->columns)
            EXPECT_GE(rows.fieldIndex(c.field), 0) << c.field.toStdString();
    }
}

TEST_P(DocumentReports, DetailTotalsCountEachDocumentAmountOnce) {
    const Family& f = GetParam();
    struct Case {
        const char* name;
        ReportSearch search;
        std::vector<const Doc*> expected;
    };
    for (const Case& c :
         {Case{"defaults_audited_not_void_this_month", defaults(), chosen(true, false, kMarch1, kMarch31)},
          Case{"every_state_every_date", ReportSearch{}, chosen(false, true, {}, {})}}) {
        SCOPED_TRACE(c.name);
        for (const ReportKind* k : {f.detail, f.execution}) {
            if (!k) continue;
            SCOPED_TRACE(k->formName.toStdString());
            const ReportRows rows = run(*k, c.search);
            const Totals t = expected(c.expected);
            ASSERT_EQ(int(rows.rows.size()), t.rows) << "a document without lines is one row";
            const auto sums = footerTotals(*k, rows);
            EXPECT_NEAR(
                sums.value(u"sl"_s),
                [&] {
                    double s = 0;
                    for (const Doc* d : c.expected)
                        for (const Line& l : d->lines) s += l.sl;
                    return s;
                }(),
                1e-9);
            EXPECT_NEAR(sums.value(u"sumsl"_s), t.sumsl, 1e-9);
            EXPECT_NEAR(sums.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
            EXPECT_NEAR(sums.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
            for (const QString& m : f.moneyFields)
                EXPECT_NEAR(sums.value(m), m == u"sxdj"_s ? 2 * t.money : t.money, 1e-9)
                    << m.toStdString() << " counts once per document";
            for (int i = 0; i < int(rows.rows.size()); ++i)
                EXPECT_TRUE(rows.value(i, u"djbh"_s).toString().startsWith(f.prefix));
        }
    }
}

TEST_P(DocumentReports, ExecutionShowsExecutedAndOutstandingQuantities) {
    const Family& f = GetParam();
    if (!f.execution) GTEST_SKIP() << "quotations, returns and exchanges have no execution report";
    const ReportKind& k = *f.execution;
    const ReportRows rows = run(k, ReportSearch{});
    const Totals t = expected(chosen(false, true, {}, {}));
    const auto sums = footerTotals(k, rows);
    EXPECT_NEAR(sums.value(f.executed), t.executed, 1e-9);
    // Row by row: the over-executed line of document 02 stays negative.
    const Doc& second = docs()[1];
    const QString djbh = number(f, second);
    int seen = 0;
    for (int i = 0; i < int(rows.rows.size()); ++i) {
        if (rows.value(i, u"djbh"_s).toString() != djbh) continue;
        const Line& l = second.lines[size_t(seen++)];
        SCOPED_TRACE(l.spbh.toStdString() + " " + l.unit.toStdString());
        EXPECT_EQ(rows.value(i, u"spdwmc"_s).toString(), l.unit);
        EXPECT_DOUBLE_EQ(rows.value(i, f.executed).toDouble(), l.executed);
        if (k.executedField.isEmpty()) continue;
        EXPECT_DOUBLE_EQ(rows.value(i, u"hssl"_s).toDouble(), l.sl - l.executed);
        EXPECT_EQ(rows.value(i, u"sfone"_s).toString(), u"Y"_s);
    }
    EXPECT_EQ(seen, 3);
    if (k.executedField.isEmpty()) return;
    EXPECT_NEAR(sums.value(u"hssl"_s), t.outstanding, 1e-9);

    // 已完成 lists every line of the finished documents, 未完成 the others.
    ReportSearch finished;
    finished.texts = {{u"sfone"_s, u"Y"_s}};
    EXPECT_EQ(int(run(k, finished).rows.size()), int(second.lines.size()));
    finished.texts = {{u"sfone"_s, u"N"_s}};
    EXPECT_EQ(int(run(k, finished).rows.size()), t.rows - int(second.lines.size()));
}

TEST_P(DocumentReports, SummaryTotalsPerGoodsItemInStockUnits) {
    const Family& f = GetParam();
    const ReportKind& k = *f.summary;
    const auto set = chosen(true, false, kMarch1, kMarch31);
    const ReportRows rows = run(k, defaults());
    // A, B, and the empty code of document 06, which has no lines.
    ASSERT_EQ(rows.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QString spbh = rows.value(i, u"spbh"_s).toString();
        SCOPED_TRACE(spbh.toStdString());
        if (spbh.isEmpty()) {
            EXPECT_DOUBLE_EQ(rows.value(i, u"sumwqsje"_s).toDouble(), 0);
            EXPECT_TRUE(rows.value(i, u"sumsl"_s).isNull());
            continue;
        }
        const Totals t = expected(set, spbh);
        EXPECT_NEAR(rows.value(i, u"sumsl"_s).toDouble(), t.sumsl, 1e-9);
        EXPECT_NEAR(rows.value(i, u"sumwqsje"_s).toDouble(), t.sumwqsje, 1e-9);
        EXPECT_NEAR(rows.value(i, u"sumyqsje"_s).toDouble(), t.sumyqsje, 1e-9);
        EXPECT_NEAR(rows.value(i, u"avgyqsdj"_s).toDouble(), t.sumyqsje / t.sumsl, 1e-9);
        EXPECT_EQ(rows.value(i, u"spmc"_s).toString(), spbh == u"A"_s ? u"螺丝"_s : u"螺母"_s);
    }
    // April: the goods item whose conversion divides by zero has no stock quantity.
    ReportSearch april;
    april.dates = {{u"kdrq_from"_s, QDate(2026, 4, 1)}, {u"kdrq_to"_s, QDate(2026, 4, 30)}};
    const ReportRows a = run(k, april);
    ASSERT_EQ(a.rows.size(), 2u);
    EXPECT_EQ(a.value(1, u"spbh"_s).toString(), u"C"_s);
    EXPECT_TRUE(a.value(1, u"sumsl"_s).isNull());
    EXPECT_DOUBLE_EQ(a.value(1, u"sumwqsje"_s).toDouble(), 12);
    // The goods master's name, not the copy on the line.
    ReportSearch byName;
    byName.texts = {{u"spmc"_s, u"旧名"_s}};
    EXPECT_TRUE(run(k, byName).rows.empty());
    EXPECT_FALSE(run(*f.detail, byName).rows.empty());
}

TEST_P(DocumentReports, DayAndMonthNeverCountVoidDocuments) {
    const Family& f = GetParam();
    if (!f.day) GTEST_SKIP() << "requisitions, quotations, returns and exchanges have no day or month report";
    struct Case {
        const char* name;
        const ReportKind* kind;
        QDate from, to;
        const char* sfsh;
        std::vector<const Doc*> expected;
    };
    const auto& d = docs();
    for (const Case& c :
         {Case{"day", f.day, {2026, 3, 5}, {2026, 3, 5}, "Y", {&d[0]}},
          Case{"day_of_the_void_document", f.day, {2026, 3, 10}, {2026, 3, 10}, "", {}},
          Case{"month_audited", f.month, kMarch1, kMarch31, "Y", {&d[0], &d[1], &d[5]}},
          Case{"month_any_audit_state", f.month, kMarch1, kMarch31, "", {&d[0], &d[1], &d[3], &d[5]}}}) {
        SCOPED_TRACE(c.name);
        ReportSearch s;
        s.texts = {{u"sfsh"_s, QString::fromLatin1(c.sfsh)}};
        s.dates = {{u"kdrq_from"_s, c.from}, {u"kdrq_to"_s, c.to}};
        const auto sums = footerTotals(*c.kind, run(*c.kind, s));
        const Totals t = expected(c.expected);
        EXPECT_NEAR(sums.value(u"sumsl"_s), t.sumsl, 1e-9);
        EXPECT_NEAR(sums.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
        EXPECT_NEAR(sums.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DocumentReports, ::testing::ValuesIn(families()),
                         [](const auto& i) { return std::string(i.param.name); });

class FamilyCriteria : public DocumentReports {};

TEST_F(FamilyCriteria, RequisitionDepartmentTakesItsSubDepartments) {
    const ReportKind& k = ld::purchase::requisitionDetailReport();
    struct Case {
        const char* department;
        std::set<QString> serials;
    };
    for (const Case& c : {Case{"00", {u"01"_s, u"02"_s, u"03"_s, u"05"_s, u"06"_s}},
                          Case{"0001", {u"01"_s, u"03"_s, u"05"_s}}, Case{"01", {u"04"_s}}}) {
        SCOPED_TRACE(c.department);
        ReportSearch s;
        s.texts = {{u"bmbh"_s, QString::fromLatin1(c.department)}};
        std::set<QString> serials;
        const ReportRows rows = run(k, s);
        for (int i = 0; i < int(rows.rows.size()); ++i)
            serials.insert(rows.value(i, u"djbh"_s).toString().right(2));
        EXPECT_EQ(serials, c.serials);
    }
}

TEST_F(FamilyCriteria, DeliveryWarehouseTextIsCheckedAndBound) {
    ReportSearch s;
    s.texts = {{u"ckmc"_s, u"\\分仓\\"_s}};
    const ReportKind& month = ld::sales::deliveryMonthReport();
    s.dates = {{u"kdrq_from"_s, kMarch1}, {u"kdrq_to"_s, kMarch31}};
    const auto& d = docs();
    EXPECT_NEAR(footerTotals(month, run(month, s)).value(u"sumwqsje"_s),
                expected({&d[0], &d[3], &d[5]}).sumwqsje, 1e-9);
    s.texts = {{u"ckmc"_s, u"分仓/"_s}};
    EXPECT_EQ(reportStatement(month, s, {}).message, u"出库仓库不规范!"_s);
}

TEST_F(FamilyCriteria, SalesReturnsAndExchangesUseTheirOwnWords) {
    struct Case {
        const char* name;
        const ReportKind* detail;
        const ReportKind* summary;
        QString date, warehouse, due, paid, discountKey, right;
    };
    for (const Case& c : {Case{"returns", &ld::sales::salesReturnDetailReport(),
                               &ld::sales::salesReturnSummaryReport(), u"退货日期"_s, u"入库仓库"_s,
                               u"付款期限"_s, u"付款金额"_s, u"xsthgl_zk"_s, u"05a4f2k1z"_s},
                          Case{"exchanges", &ld::sales::salesExchangeDetailReport(),
                               &ld::sales::salesExchangeSummaryReport(), u"换货日期"_s, u"出库仓库"_s,
                               u"收款期限"_s, u"收款金额"_s, u"xshhgl_zk"_s, u"05a5f2k1z"_s}}) {
        SCOPED_TRACE(c.name);
        const ReportKind& k = *c.detail;
        EXPECT_EQ(k.column(u"kdrq"_s)->title, c.date);
        EXPECT_EQ(k.column(u"ckmc"_s)->title, c.warehouse);
        EXPECT_EQ(k.column(u"fkqx"_s)->title, c.due);
        EXPECT_EQ(k.column(u"cxyje"_s)->title, c.paid);
        EXPECT_EQ(k.discountKey, c.discountKey);
        EXPECT_EQ(k.right(1), c.right);
        // The warehouse box of both reports is checked with the kind's own word.
        for (const ReportKind* r : {c.detail, c.summary}) {
            ReportSearch s;
            s.texts = {{u"ckmc"_s, u"分仓/"_s}};
            EXPECT_EQ(reportStatement(*r, s, {}).message, c.warehouse + u"不规范!"_s);
            // Document 02 is the only one kept in 分仓 in March; its lines only.
            s.texts = {{u"ckmc"_s, u"/分仓/"_s}};
            s.dates = {{u"kdrq_from"_s, kMarch1}, {u"kdrq_to"_s, kMarch31}};
            EXPECT_NEAR(footerTotals(*r, run(*r, s)).value(u"sumwqsje"_s), expected({&docs()[1]}).sumwqsje, 1e-9);
        }
    }
}

TEST_F(FamilyCriteria, OrderDeadlineAndPlannedArrivalIncludeTheirLastDay) {
    // Deadlines and planned arrivals are ten days after each document date.
    const ReportKind& k = ld::purchase::orderDetailReport();
    for (const char* from : {"fkqx", "jhdhrq"}) {
        SCOPED_TRACE(from);
        ReportSearch s;
        s.dates = {{QString::fromLatin1(from) + u"_from"_s, QDate(2026, 3, 15)},
                   {QString::fromLatin1(from) + u"_to"_s, QDate(2026, 3, 22)}};
        const ReportRows rows = run(k, s);
        std::set<QString> serials;
        for (int i = 0; i < int(rows.rows.size()); ++i)
            serials.insert(rows.value(i, u"djbh"_s).toString().right(2));
        EXPECT_EQ(serials, (std::set<QString>{u"01"_s, u"03"_s, u"04"_s}))
            << "the 15th and the 22nd both count";
    }
}

class PlanAnalysis : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spdwmc, sphlkcl, spty, mrgysbh, mrgysmc, sptxm) VALUES"
            u" ('P1', '甲', '个', 10, 'N', 'S1', '供应商一', '111'), ('P2', '乙', '个', 10, 'N', 'S1', "
            u"'供应商一', '222'),"
            u" ('P3', '丙', '个', 5, 'N', 'S2', '供应商二', '333'), ('P4', '丁', '个', 0, 'N', 'S2', "
            u"'供应商二', '444'),"
            u" ('P5', '戊', '个', 4, 'Y', 'S2', '供应商二', '555'), ('P6', '己', '个', -1, 'N', 'S2', '供应商二', '666')"_s);
        conn().execute(
            u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', 'P1', 3), ('02', 'P1', 4), ('01', 'P2', "
            u"10),"
            u" ('01', 'P4', -5), ('01', 'P5', -2)"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('P3', 'X999')"_s);
    }
    ReportRows run(const ReportSearch& s) {
        const Statement st = reportStatement(ld::purchase::purchasePlanAnalysisReport(), s, {});
        EXPECT_TRUE(st.ok());
        return runStatement(conn(), st);
    }
};

TEST_F(PlanAnalysis, ListsGoodsBelowTheirLevelWithTheQuantityToBuy) {
    const ReportRows rows = run(ReportSearch{});
    struct Expected {
        const char* spbh;
        double sumkcsl, cysl;
        const char* spty;
    };
    const std::vector<Expected> want = {{"P1", 7, 3, "N"}, {"P3", 0, 5, "N"}, {"P5", -2, 6, "Y"}};
    ASSERT_EQ(rows.rows.size(), want.size());
    for (int i = 0; i < int(want.size()); ++i) {
        SCOPED_TRACE(want[size_t(i)].spbh);
        EXPECT_EQ(rows.value(i, u"spbh"_s).toString(), QString::fromLatin1(want[size_t(i)].spbh));
        EXPECT_DOUBLE_EQ(rows.value(i, u"sumkcsl"_s).toDouble(), want[size_t(i)].sumkcsl);
        EXPECT_DOUBLE_EQ(rows.value(i, u"cysl"_s).toDouble(), want[size_t(i)].cysl);
        EXPECT_EQ(rows.value(i, u"spty"_s).toString(), QString::fromLatin1(want[size_t(i)].spty));
    }
    EXPECT_DOUBLE_EQ(footerTotals(ld::purchase::purchasePlanAnalysisReport(), rows).value(u"cysl"_s), 14);

    struct Search {
        const char* key;
        const char* text;
        std::vector<QString> found;
    };
    for (const Search& c : {Search{"sptxm", "X99", {u"P3"_s}}, Search{"sptxm", "11", {u"P1"_s}},
                            Search{"wldwbh", "S2", {u"P3"_s, u"P5"_s}}, Search{"wldwmc", "一", {u"P1"_s}}}) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        ReportSearch s;
        s.texts = {{QString::fromLatin1(c.key), QString::fromUtf8(c.text)}};
        const ReportRows r = run(s);
        std::vector<QString> found;
        for (int i = 0; i < int(r.rows.size()); ++i) found.push_back(r.value(i, u"spbh"_s).toString());
        EXPECT_EQ(found, c.found);
    }
}

// The opening's first rows and the whole list are built differently; they
// must agree value by value, a custom goods column included, and a search on
// that column must bind its value once.
TEST_F(PlanAnalysis, FirstRowsAndWholeListAgreeValueByValue) {
    conn().execute(u"ALTER TABLE sp_spb ADD COLUMN zd0001 VARCHAR(40)"_s);
    conn().execute(u"UPDATE sp_spb SET zd0001 = CASE WHEN spbh IN ('P1', 'P5') THEN '红' ELSE '蓝' END"_s);
    const ReportKind& k = ld::purchase::purchasePlanAnalysisReport();
    const QStringList custom{u"zd0001"_s};
    const ReportRows first = runStatement(conn(), openingStatement(k, custom, conn().backend()));
    const Statement whole = reportStatement(k, ReportSearch{}, custom);
    ASSERT_TRUE(whole.ok());
    const ReportRows all = runStatement(conn(), whole);
    ASSERT_EQ(all.rows.size(), 3u);
    ASSERT_EQ(first.rows.size(), all.rows.size());
    for (const QString& f : {u"spbh"_s, u"spmc"_s, u"sphlkcl"_s, u"sumkcsl"_s, u"cysl"_s, u"mrgysbh"_s, u"spty"_s,
                             u"zd0001"_s}) {
        ASSERT_GE(all.fieldIndex(f), 0) << qPrintable(f);
        for (int i = 0; i < int(all.rows.size()); ++i) {
            SCOPED_TRACE(qPrintable(f + u' ' + QString::number(i)));
            const QVariant a = first.value(i, f);
            const QVariant b = all.value(i, f);
            if (f == u"sphlkcl"_s || f == u"sumkcsl"_s || f == u"cysl"_s)
                EXPECT_DOUBLE_EQ(a.toDouble(), b.toDouble());
            else
                EXPECT_EQ(a.toString(), b.toString());
        }
    }
    EXPECT_EQ(all.value(2, u"zd0001"_s).toString(), u"红"_s);

    ReportSearch s;
    s.texts = {{u"wldwbh"_s, u"S2"_s}};
    s.custom = {{.zdbh = u"zd0001"_s, .commonValues = true, .value = u"红"_s}};
    const Statement st = reportStatement(k, s, custom);
    ASSERT_TRUE(st.ok());
    const ReportRows found = runStatement(conn(), st);
    ASSERT_EQ(found.rows.size(), 1u);
    EXPECT_EQ(found.value(0, u"spbh"_s).toString(), u"P5"_s);
    EXPECT_DOUBLE_EQ(found.value(0, u"sumkcsl"_s).toDouble(), -2);
    EXPECT_DOUBLE_EQ(found.value(0, u"cysl"_s).toDouble(), 6);
}

TEST_F(PlanAnalysis, OpensWithTheFirstHundredGoodsAndAllListsEvery) {
    QStringList values;
    for (int i = 0; i < 100; ++i) values << u"('Q%1', '批量', '个', 1)"_s.arg(i, 3, 10, QChar(u'0'));
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, sphlkcl) VALUES "_s + values.join(u", "_s));
    const ReportKind& k = ld::purchase::purchasePlanAnalysisReport();
    const ReportRows first = runStatement(conn(), openingStatement(k, {}, conn().backend()));
    ASSERT_EQ(first.rows.size(), 100u);
    EXPECT_EQ(first.value(0, u"spbh"_s).toString(), u"P1"_s) << "lowest codes first";
    EXPECT_EQ(first.value(99, u"spbh"_s).toString(), u"Q096"_s);
    EXPECT_EQ(run(ReportSearch{}).rows.size(), 103u);
    EXPECT_TRUE(runStatement(conn(), emptyReportStatement(k, {})).rows.empty());
    EXPECT_EQ(k.right(1), u"04a7f1z"_s);
    EXPECT_EQ(k.right(6), u"04a7f6z"_s);
}

}  // namespace
