#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <map>

#include "family/reports/report_query.h"
#include "money/reports/settlement_reports.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

struct Line {
    QString spbh;
    double sl;
    double je;
};

struct Doc {
    QString djbh;
    QDate kdrq;
    QString partner;
    QString partnerName;
    QString currency;
    double ze;
    double yje;
    QString sfsh = u"Y"_s;
    QString sfzf = u"N"_s;
    QString jzfs = u"月结"_s;
    QDate fkqx = {};
    std::vector<Line> lines = {};
};

// Worked out here without SQL: returns and purchase exchanges count
// negative, a currency without a rate row counts at 1.
const std::map<QString, double> kRates = {{u"人民币"_s, 1}, {u"美元"_s, 7}};
double rateOf(const QString& currency) {
    const auto it = kRates.find(currency);
    return it == kRates.end() ? 1 : it->second;
}
double signOf(const QString& djbh) {
    return djbh.startsWith(u"CT"_s) || djbh.startsWith(u"CH"_s) || djbh.startsWith(u"XT"_s) ? -1 : 1;
}
// The goods custom columns: a text and a number per goods item.
const std::map<QString, std::pair<QString, double>> kCustom = {
    {u"A"_s, {u"it's red"_s, 2}}, {u"B"_s, {u"blue"_s, 3}}, {u"C"_s, {u"green"_s, 4}}};

// One expected statement row; NAN where the row holds no value.
struct Row {
    QString tempbh, djbh, wldwbh, spbh, zd0001;
    double ze = NAN, yje = NAN, wje = NAN, wqsze = NAN, wqsyje = NAN, wqswje = NAN, sl = NAN, je = NAN,
           zd0002 = NAN;
};

class Statements : public ld::test::DbTest {
protected:
    // Saved in this order: the ids tell documents of one day apart.
    std::vector<Doc> purchases, sales;
    const QStringList custom{u"zd0001"_s, u"zd0002"_s};

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个'),"
                       u" ('C', '垫片', '个')"_s);
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, u"TEXT"_s));
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
        for (const auto& [spbh, values] : kCustom)
            conn().execute(u"UPDATE sp_spb SET zd0001 = ?, zd0002 = ? WHERE spbh = ?"_s,
                           {values.first, values.second, spbh});
        const QDate m(2026, 3, 1);
        purchases = {
            // Saved before the receipt of the same day: it comes first.
            {u"CT0001"_s, m.addDays(4), u"S1"_s, u"甲公司"_s, u"美元"_s, 100, 30, u"Y"_s, u"N"_s, u"月结"_s,
             m.addDays(30), {{u"A"_s, 5, 100}}},
            {u"CJ0001"_s, m.addDays(4), u"S1"_s, u"甲公司"_s, u"人民币"_s, 270, 100, u"Y"_s, u"N"_s, u"现结"_s,
             m.addDays(10), {{u"A"_s, 2, 240}, {u"B"_s, 3, 30}}},
            {u"CH0001"_s, m.addDays(3), u"S2"_s, u"乙公司"_s, u"欧元"_s, 80, 0, u"Y"_s, u"N"_s, u"月结"_s, {},
             {{u"B"_s, 4, 80}}},
            // Earlier than both of S1's above although saved after them; no lines.
            {u"CJ0002"_s, m, u"S1"_s, u"甲公司"_s, u"人民币"_s, 50, 50},
            {u"CJ0003"_s, m.addDays(5), u"S2"_s, u"乙公司"_s, u"人民币"_s, 900, 0, u"Y"_s, u"Y"_s, u"月结"_s, {},
             {{u"A"_s, 9, 900}}},  // void
            {u"CJ0004"_s, m.addDays(5), u"S1"_s, u"甲公司"_s, u"人民币"_s, 700, 0, u"N"_s, u"N"_s, u"月结"_s, {},
             {{u"A"_s, 7, 700}}},  // not audited
            {u"CJ0005"_s, m.addDays(6), u"S10"_s, u"奥'布莱恩"_s, u"人民币"_s, 10, 0, u"Y"_s, u"N"_s, u"月结"_s, {},
             {{u"C"_s, 1, 10}}},
        };
        sales = {
            {u"XC0001"_s, m.addDays(4), u"K1"_s, u"丙公司"_s, u"人民币"_s, 300, 100, u"Y"_s, u"N"_s, u"月结"_s, {},
             {{u"A"_s, 1, 300}}},
            {u"XT0001"_s, m.addDays(5), u"K1"_s, u"丙公司"_s, u"美元"_s, 20, 5, u"Y"_s, u"N"_s, u"月结"_s, {},
             {{u"A"_s, 2, 20}}},
            {u"XH0001"_s, m.addDays(4), u"K2"_s, u"丁公司"_s, u"人民币"_s, 40, 40, u"Y"_s, u"N"_s, u"月结"_s, {},
             {{u"B"_s, 2, 40}}},
            {u"XC0002"_s, m.addDays(4), u"K2"_s, u"丁公司"_s, u"人民币"_s, 60, 0, u"Y"_s, u"Y"_s, u"月结"_s, {},
             {{u"B"_s, 3, 60}}},  // void
            {u"XC0003"_s, m.addDays(4), u"K1"_s, u"丙公司"_s, u"人民币"_s, 60, 0, u"N"_s, u"N"_s, u"月结"_s, {},
             {{u"B"_s, 3, 60}}},  // not audited
        };
        write(u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, purchases);
        write(u"sp_xschb"_s, u"sp_xschjlb"_s, sales);
    }

    void write(const QString& header, const QString& lines, const std::vector<Doc>& docs) {
        for (const Doc& d : docs) {
            conn().execute(u"INSERT INTO "_s + header +
                               u" (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, sfsh, sfzf, jzfs, fkqx, hsl)"
                               u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 13)"_s,
                           {d.djbh, QDateTime(d.kdrq, QTime(9, 0)), d.partner, d.partnerName, d.currency, d.ze, d.yje,
                            d.sfsh, d.sfzf, d.jzfs,
                            d.fkqx.isValid() ? QVariant(QDateTime(d.fkqx, QTime(0, 0))) : QVariant()});
            for (const Line& l : d.lines)
                conn().execute(u"INSERT INTO "_s + lines +
                                   u" (djbh, spbh, spmc, spdwmc, sl, dj, je, bz) VALUES (?, ?, ?, '个', ?, ?, ?, ?)"_s,
                               {d.djbh, l.spbh, l.spbh + u"名"_s, l.sl, l.je / l.sl, l.je, d.djbh + u"行"_s});
        }
    }

    // The statement as the rules say, from the fixture alone.
    static std::vector<Row> expected(std::vector<Doc> docs, const std::function<bool(const Doc&)>& chosen) {
        std::vector<std::pair<int, Doc>> kept;
        for (int i = 0; i < int(docs.size()); ++i)
            if (docs[i].sfsh == u"Y"_s && docs[i].sfzf == u"N"_s && chosen(docs[i])) kept.push_back({i, docs[i]});
        std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
            return std::tie(x.second.partner, x.second.kdrq, x.first) < std::tie(y.second.partner, y.second.kdrq, y.first);
        });
        std::vector<Row> out;
        for (const auto& [i, d] : kept) {
            const double s = signOf(d.djbh), rate = rateOf(d.currency);
            out.push_back({.tempbh = d.partner, .djbh = d.djbh, .wldwbh = d.partner,
                           .ze = s * d.ze, .yje = s * d.yje, .wje = s * (d.ze - d.yje), .wqsze = s * d.ze * rate,
                           .wqsyje = s * d.yje * rate, .wqswje = s * (d.ze - d.yje) * rate});
            if (d.lines.empty()) out.push_back({.tempbh = d.partner});
            for (const Line& l : d.lines)
                out.push_back({.tempbh = d.partner, .spbh = l.spbh, .zd0001 = kCustom.at(l.spbh).first,
                               .sl = s * l.sl, .je = s * l.je, .zd0002 = kCustom.at(l.spbh).second});
        }
        return out;
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s) {
        const Statement st = reportStatement(k, s, custom);
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    static void expectNumber(const ReportRows& rows, int r, const char* field, double want) {
        const QVariant v = rows.value(r, QString::fromLatin1(field));
        if (std::isnan(want)) {
            EXPECT_TRUE(v.isNull()) << field << " holds " << v.toString().toStdString();
        } else {
            EXPECT_FALSE(v.isNull()) << field;
            EXPECT_NEAR(v.toDouble(), want, 1e-9) << field;
        }
    }

    static void expectRows(const ReportRows& rows, const std::vector<Row>& want) {
        ASSERT_EQ(rows.rows.size(), want.size());
        for (int r = 0; r < int(want.size()); ++r) {
            SCOPED_TRACE(r);
            const Row& w = want[size_t(r)];
            EXPECT_EQ(rows.value(r, u"tempbh"_s).toString(), w.tempbh);
            EXPECT_EQ(rows.value(r, u"djbh"_s).toString(), w.djbh);
            EXPECT_EQ(rows.value(r, u"wldwbh"_s).toString(), w.wldwbh);
            EXPECT_EQ(rows.value(r, u"spbh"_s).toString(), w.spbh);
            EXPECT_EQ(rows.value(r, u"zd0001"_s).toString(), w.zd0001);
            expectNumber(rows, r, "ze", w.ze);
            expectNumber(rows, r, "yje", w.yje);
            expectNumber(rows, r, "wje", w.wje);
            expectNumber(rows, r, "wqsze", w.wqsze);
            expectNumber(rows, r, "wqsyje", w.wqsyje);
            expectNumber(rows, r, "wqswje", w.wqswje);
            expectNumber(rows, r, "sl", w.sl);
            expectNumber(rows, r, "je", w.je);
            expectNumber(rows, r, "zd0002", w.zd0002);
        }
    }

    // The footers count every row and sum line quantities and amounts and
    // header amounts, each once.
    static void expectFooters(const ReportKind& k, const ReportRows& rows, const std::vector<Row>& want) {
        const auto totals = footerTotals(k, rows);
        std::map<QString, double> sums;
        for (const char* f : {"ze", "yje", "wje", "wqsze", "wqsyje", "wqswje", "sl", "je"}) sums[QString::fromLatin1(f)] = 0;
        for (const Row& w : want) {
            const std::pair<const char*, double> values[] = {{"ze", w.ze},         {"yje", w.yje},
                                                             {"wje", w.wje},       {"wqsze", w.wqsze},
                                                             {"wqsyje", w.wqsyje}, {"wqswje", w.wqswje},
                                                             {"sl", w.sl},         {"je", w.je}};
            for (const auto& [f, v] : values) sums[QString::fromLatin1(f)] += std::isnan(v) ? 0 : v;
        }
        EXPECT_EQ(totals.size(), int(sums.size()));
        for (const auto& [f, v] : sums) EXPECT_NEAR(totals.value(f), v, 1e-9) << f.toStdString();
    }
};

TEST_F(Statements, RowsAndFootersFollowTheDocumentsOfEachSide) {
    struct Side {
        const char* name;
        const ReportKind& kind;
        const std::vector<Doc>& docs;
    };
    for (const Side& side : {Side{"supplier", ld::money::supplierStatement(), purchases},
                             Side{"customer", ld::money::customerStatement(), sales}}) {
        SCOPED_TRACE(side.name);
        const ReportRows rows = run(side.kind, {});
        const std::vector<Row> want = expected(side.docs, [](const Doc&) { return true; });
        expectRows(rows, want);
        expectFooters(side.kind, rows, want);
    }
}

// The return's values as the rules state them, and its place among S1's
// documents: by date, then in saving order, each header above its lines.
TEST_F(Statements, AReturnInAForeignCurrencyCountsNegativeAtItsRate) {
    const ReportRows rows = run(ld::money::supplierStatement(), {});
    const QStringList order{u"CJ0002"_s, {}, u"CT0001"_s, {}, u"CJ0001"_s, {}, {}, u"CJ0005"_s, {}, u"CH0001"_s, {}};
    ASSERT_EQ(int(rows.rows.size()), order.size());
    for (int r = 0; r < order.size(); ++r) EXPECT_EQ(rows.value(r, u"djbh"_s).toString(), order[r]) << r;
    const std::pair<const char*, double> header[] = {{"ze", -100},    {"yje", -30},     {"wje", -70},
                                                     {"wqsze", -700}, {"wqsyje", -210}, {"wqswje", -490}};
    for (const auto& [f, v] : header) EXPECT_DOUBLE_EQ(rows.value(2, QString::fromLatin1(f)).toDouble(), v) << f;
    EXPECT_DOUBLE_EQ(rows.value(3, u"sl"_s).toDouble(), -5);
    EXPECT_DOUBLE_EQ(rows.value(3, u"je"_s).toDouble(), -100);
    EXPECT_DOUBLE_EQ(rows.value(3, u"dj"_s).toDouble(), 20) << "prices keep their sign";
    EXPECT_EQ(rows.value(3, u"bz"_s).toString(), u"CT0001行"_s) << "a line row's remark is the line's";
    // The document without lines: its header, then a row holding only the partner.
    EXPECT_EQ(rows.value(1, u"tempbh"_s).toString(), u"S1"_s);
    for (const char* f : {"djbh", "spbh", "sl", "je", "kdrq", "wldwmc", "ze", "zd0001"})
        EXPECT_TRUE(rows.value(1, QString::fromLatin1(f)).isNull() ||
                    rows.value(1, QString::fromLatin1(f)).toString().isEmpty())
            << f;
    // Header rows carry no goods, line rows no header values.
    EXPECT_TRUE(rows.value(2, u"spbh"_s).isNull());
    EXPECT_TRUE(rows.value(3, u"wldwmc"_s).isNull());
    EXPECT_EQ(rows.value(2, u"wldwmc"_s).toString(), u"甲公司"_s);
}

TEST_F(Statements, CriteriaChooseDocuments) {
    struct Case {
        const char* name;
        bool purchase;
        std::map<QString, QString> texts;
        std::map<QString, QDate> dates;
        std::function<bool(const Doc&)> chosen;
        const char* refusal = nullptr;
    };
    const QDate day5(2026, 3, 5);
    const std::vector<Case> cases = {
        {"only_returns", true, {{u"djlx"_s, u"/采购退货/"_s}}, {},
         [](const Doc& d) { return d.djbh.startsWith(u"CT"_s); }},
        {"not_receipts", true, {{u"djlx"_s, u"\\采购进货\\"_s}}, {},
         [](const Doc& d) { return !d.djbh.startsWith(u"CJ"_s); }},
        {"one_kind_typed", true, {{u"djlx"_s, u"采购换货"_s}}, {},
         [](const Doc& d) { return d.djbh.startsWith(u"CH"_s); }},
        {"part_of_a_name", true, {{u"djlx"_s, u"采购"_s}}, {}, [](const Doc&) { return true; }},
        {"malformed_kinds", true, {{u"djlx"_s, u"/采购退货"_s}}, {}, nullptr, "采购单据不规范!"},
        {"sales_returns_and_exchanges", false, {{u"djlx"_s, u"/销售退货/销售换货/"_s}}, {},
         [](const Doc& d) { return !d.djbh.startsWith(u"XC"_s); }},
        {"malformed_sales_kinds", false, {{u"djlx"_s, u"销售出货\\"_s}}, {}, nullptr, "销售单据不规范!"},
        {"partner_code_exactly", true, {{u"wldwbh"_s, u"S1"_s}}, {},
         [](const Doc& d) { return d.partner == u"S1"_s; }},
        {"partner_name_with_quote", true, {{u"wldwmc"_s, u"奥'布"_s}}, {},
         [](const Doc& d) { return d.partner == u"S10"_s; }},
        {"settlement", true, {{u"jzfs"_s, u"现结"_s}}, {}, [](const Doc& d) { return d.jzfs == u"现结"_s; }},
        {"one_day", true, {}, {{u"kdrq_from"_s, day5}, {u"kdrq_to"_s, day5}},
         [&](const Doc& d) { return d.kdrq == day5; }},
        {"due_dates", true, {}, {{u"fkqx_from"_s, QDate(2026, 3, 11)}, {u"fkqx_to"_s, QDate(2026, 3, 31)}},
         [](const Doc& d) { return d.fkqx.isValid() && d.fkqx >= QDate(2026, 3, 11) && d.fkqx <= QDate(2026, 3, 31); }},
        {"nothing_matches", true, {{u"wldwbh"_s, u"S9"_s}}, {}, [](const Doc&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportKind& k = c.purchase ? ld::money::supplierStatement() : ld::money::customerStatement();
        ReportSearch s;
        for (const auto& [key, v] : c.texts) s.texts.insert(key, v);
        for (const auto& [key, v] : c.dates) s.dates.insert(key, v);
        const Statement st = reportStatement(k, s, custom);
        if (c.refusal) {
            EXPECT_FALSE(st.ok());
            EXPECT_EQ(st.message, QString::fromUtf8(c.refusal));
            continue;
        }
        ASSERT_TRUE(st.ok()) << st.message.toStdString();
        const ReportRows rows = runStatement(conn(), st);
        const std::vector<Row> want = expected(c.purchase ? purchases : sales, c.chosen);
        expectRows(rows, want);
        expectFooters(k, rows, want);
    }
}

// The statement a window opens with has every column and no row.
TEST_F(Statements, OpeningStatementHasTheColumnsAndNoRows) {
    for (const ReportKind* k : {&ld::money::supplierStatement(), &ld::money::customerStatement()}) {
        SCOPED_TRACE(k->caption.toStdString());
        const ReportRows rows = runStatement(conn(), emptyReportStatement(*k, custom));
        EXPECT_TRUE(rows.rows.empty());
        for (const ReportColumn& c : k->columns) EXPECT_GE(rows.fieldIndex(c.field), 0) << c.field.toStdString();
        for (const char* f : {"tempbh", "zd0001", "zd0002"}) EXPECT_GE(rows.fieldIndex(QString::fromLatin1(f)), 0) << f;
    }
    EXPECT_GE(runStatement(conn(), emptyReportStatement(ld::money::customerStatement(), custom)).fieldIndex(u"ywyxm"_s),
              0);
}

}  // namespace
