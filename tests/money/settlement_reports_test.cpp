#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "family/reports/report_query.h"
#include "money/reports/settlement_reports.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The rates the fixture keeps: 美元 has one, 欧元 none (it counts 1).
double rateOf(const QString& bbmc) { return bbmc == u"美元"_s ? 7.0 : 1.0; }

// One settled document as the fixture writes it; what the reports make of it
// is worked out here by hand.
struct Doc {
    const char* number;  // the suffix after the side's prefix: "J1" is CJ1 / XC1 ...
    const char* partner;
    QDate kdrq;
    const char* bbmc;
    double ze, yje, cxyje;
    const char* sfcw;
    const char* sfsh = "Y";
    const char* sfzf = "N";
};

// A side's tables, prefixes and the kinds this test itself knows to count negative.
struct Side {
    const char* name;
    const ReportKind& (*list)();
    const ReportKind& (*analysis)();
    const ReportKind& (*deposits)();
    const char* documents;
    const char* orders;
    const char* receipt;   // CJ / XC
    const char* ret;       // CT / XT
    const char* exchange;  // CH / XH
    const char* order;     // CD / XD
    std::vector<QString> negative;
    QStringList kindNames;  // receipt, return, exchange
    const char* kindLabel;
};

const Side kPurchase{"purchase", &ld::money::payablesList, &ld::money::paymentAnalysis,
                     &ld::money::purchaseOrderDepositAnalysis, "sp_cgjhb", "sp_cgddb", "CJ", "CT", "CH", "CD",
                     {u"CT"_s, u"CH"_s}, {u"采购进货"_s, u"采购退货"_s, u"采购换货"_s}, "采购单据"};
const Side kSales{"sales", &ld::money::receivablesList, &ld::money::receiptAnalysis,
                  &ld::money::salesOrderDepositAnalysis, "sp_xschb", "sp_xsddb", "XC", "XT", "XH", "XD",
                  {u"XT"_s}, {u"销售出货"_s, u"销售退货"_s, u"销售换货"_s}, "销售单据"};

// Receipts (R), returns (T) and exchanges (H) of two partners in three
// currencies; settled, open, with an empty settled flag, unaudited and void.
const std::vector<Doc> kDocs = {
    {"R1", "P1", {2026, 3, 2}, "人民币", 500, 500, 100, "Y"},
    {"R2", "P1", {2026, 3, 5}, "美元", 300, 100, 0, "N"},
    {"T1", "P1", {2026, 3, 6}, "人民币", 200, 50, 50, "N"},
    {"T2", "P2", {2026, 3, 7}, "美元", 100, 30, 0, "N"},
    {"H1", "P2", {2026, 3, 8}, "欧元", 80, 0, 0, "N"},
    {"H2", "P1", {2026, 3, 3}, "美元", 40, 40, 0, "Y"},
    {"R3", "P2", {2026, 3, 9}, "人民币", 90, 0, 0, ""},
    {"R4", "P1", {2026, 3, 10}, "人民币", 60, 0, 0, "N", "N"},
    {"R5", "P2", {2026, 3, 11}, "人民币", 70, 0, 0, "N", "Y", "Y"},
    {"T3", "P1", {2026, 4, 20}, "人民币", 10, 0, 0, "N"},
};

// An order asking for a deposit; `cwyje` empty where it is not a number.
struct Order {
    const char* number;
    const char* partner;
    const char* bbmc;
    double sxdj;
    std::optional<double> cwyje;
    const char* sfsh = "Y";
    const char* sfzf = "N";
};
const std::vector<Order> kOrders = {
    {"1", "P1", "人民币", 1000, 400},  {"2", "P1", "人民币", 1000, 1000}, {"3", "P2", "人民币", 1000, 1200},
    {"4", "P2", "美元", 100, 0},       {"5", "P2", "欧元", 100, 0},       {"6", "P1", "人民币", 0, 0},
    {"7", "P1", "人民币", 500, 0, "N"}, {"8", "P2", "人民币", 500, 0, "Y", "Y"}, {"9", "P2", "人民币", 300, std::nullopt},
};

class SettlementReports : public ld::test::DbTest, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const Side& s = GetParam();
        auto& c = conn();
        c.execute(u"DELETE FROM sp_bbyhlb"_s);
        c.execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        for (const Doc& d : kDocs) {
            c.execute(u"INSERT INTO "_s + u8(s.documents) +
                          u" (djbh, kdrq, fkqx, wldwbh, wldwmc, bbmc, ze, yje, cxyje, sfcw, sfsh, sfzf, ckmc, jzfs)"
                          u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '总仓', '月结')"_s,
                      {number(d), d.kdrq, d.kdrq.addDays(30), u8(d.partner), u8(d.partner) + u"名"_s, u8(d.bbmc),
                       d.ze, d.yje, d.cxyje, u8(d.sfcw), u8(d.sfsh), u8(d.sfzf)});
        }
        int day = 1;
        for (const Order& o : kOrders) {
            c.execute(u"INSERT INTO "_s + u8(s.orders) +
                          u" (djbh, kdrq, fkqx, wldwbh, wldwmc, bbmc, ze, sxdj, cwyje, cxyje, sfsh, sfzf)"
                          u" VALUES (?, ?, ?, ?, ?, ?, 2000, ?, ?, 0, ?, ?)"_s,
                      {u8(s.order) + u8(o.number), QDate(2026, 3, day), QDate(2026, 3, day + 10), u8(o.partner),
                       u8(o.partner), u8(o.bbmc), o.sxdj, o.cwyje ? QVariant(*o.cwyje) : QVariant(),
                       u8(o.sfsh), u8(o.sfzf)});
            ++day;
        }
    }

    static QString prefixOf(const Doc& d) {
        const Side& s = GetParam();
        return u8(d.number[0] == 'R' ? s.receipt : d.number[0] == 'T' ? s.ret : s.exchange);
    }
    static QString number(const Doc& d) { return prefixOf(d) + QString::fromLatin1(d.number + 1); }

    // The documents a search should return, in the reports' order: partner,
    // date, then save order.
    static std::vector<const Doc*> expected(const std::function<bool(const Doc&)>& keep) {
        std::vector<const Doc*> out;
        for (const Doc& d : kDocs)
            if (keep(d)) out.push_back(&d);
        std::stable_sort(out.begin(), out.end(), [](const Doc* a, const Doc* b) {
            return std::pair(u8(a->partner), a->kdrq) < std::pair(u8(b->partner), b->kdrq);
        });
        return out;
    }

    ReportRows run(const ReportKind& k, const ReportSearch& search) {
        const Statement st = reportStatement(k, search, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }

    // Every row field by field against the documents, and the footers
    // against their own sums.
    void expectDocuments(const ReportKind& k, const ReportRows& rows, const std::vector<const Doc*>& docs) {
        const Side& s = GetParam();
        ASSERT_EQ(rows.rows.size(), docs.size());
        std::map<QString, double> sums;
        for (size_t i = 0; i < docs.size(); ++i) {
            const Doc& d = *docs[i];
            const int r = int(i);
            SCOPED_TRACE(number(d).toStdString());
            EXPECT_EQ(rows.value(r, u"djbh"_s).toString(), number(d));
            const bool negative = std::find(s.negative.begin(), s.negative.end(), prefixOf(d)) != s.negative.end();
            const double sign = negative ? -1 : 1;
            const double rate = rateOf(u8(d.bbmc));
            const std::map<QString, double> want = {
                {u"cxyje"_s, sign * d.cxyje},
                {u"ze"_s, sign * d.ze},
                {u"yje"_s, sign * d.yje},
                {u"wje"_s, sign * (d.ze - d.yje)},
                {u"wqsze"_s, sign * d.ze * rate},
                {u"wqsyje"_s, sign * d.yje * rate},
                {u"wqswje"_s, sign * (d.ze - d.yje) * rate}};
            for (const auto& [field, value] : want) {
                EXPECT_DOUBLE_EQ(rows.value(r, field).toDouble(), value) << field.toStdString();
                sums[field] += value;
            }
            EXPECT_EQ(rows.value(r, u"sfcw"_s).toString(), u8(d.sfcw));
            EXPECT_EQ(rows.value(r, u"wldwbh"_s).toString(), u8(d.partner));
        }
        const QHash<QString, double> totals = footerTotals(k, rows);
        EXPECT_EQ(totals.size(), 7);
        for (auto it = totals.begin(); it != totals.end(); ++it)
            EXPECT_NEAR(it.value(), sums[it.key()], 1e-9) << it.key().toStdString();
    }

    double valueOf(const ReportRows& rows, const QString& djbh, const QString& field) {
        for (int r = 0; r < int(rows.rows.size()); ++r)
            if (rows.value(r, u"djbh"_s).toString() == djbh) return rows.value(r, field).toDouble();
        ADD_FAILURE() << "no row " << djbh.toStdString();
        return 0;
    }
};

bool audited(const Doc& d) { return u8(d.sfsh) == u"Y"_s && u8(d.sfzf) == u"N"_s; }

// The list shows the open documents only; its footers sum the signed amounts.
TEST_P(SettlementReports, TheListShowsOpenDocumentsSignedWithTheirBaseAmounts) {
    const ReportKind& k = GetParam().list();
    expectDocuments(k, run(k, {}), expected([](const Doc& d) { return audited(d) && u8(d.sfcw) == u"N"_s; }));
}

// The analysis shows every audited, not void document; the state choice
// narrows it to the settled or the open ones, and an empty flag only shows
// under 全部.
TEST_P(SettlementReports, TheAnalysisChoosesByTheSettledState) {
    const ReportKind& k = GetParam().analysis();
    for (const auto& [state, wanted] : {std::pair{u""_s, std::optional<QString>()}, std::pair{u"Y"_s, std::optional(u"Y"_s)},
                                        std::pair{u"N"_s, std::optional(u"N"_s)}}) {
        SCOPED_TRACE(state.toStdString());
        ReportSearch search;
        search.texts.insert(u"sfcw"_s, state);
        expectDocuments(k, run(k, search), expected([&](const Doc& d) {
                            return audited(d) && (!wanted || u8(d.sfcw) == *wanted);
                        }));
    }
}

// Dates: a ticked end includes its whole day; the partner and the due dates
// narrow as typed.
TEST_P(SettlementReports, DatesAndPartnersNarrowTheAnalysis) {
    const ReportKind& k = GetParam().analysis();
    ReportSearch march;
    march.dates.insert(u"kdrq_from"_s, {2026, 3, 3});
    march.dates.insert(u"kdrq_to"_s, {2026, 3, 8});
    expectDocuments(k, run(k, march), expected([](const Doc& d) {
                        return audited(d) && d.kdrq >= QDate(2026, 3, 3) && d.kdrq <= QDate(2026, 3, 8);
                    }));
    ReportSearch partner;
    partner.texts.insert(u"wldwbh"_s, u"P2"_s);
    partner.dates.insert(u"fkqx_from"_s, {2026, 4, 6});
    expectDocuments(k, run(k, partner), expected([](const Doc& d) {
                        return audited(d) && u8(d.partner) == u"P2"_s && d.kdrq.addDays(30) >= QDate(2026, 4, 6);
                    }));
}

// The document-kind box: one name, an including or excluding list, names
// of no kind (no condition) and malformed lists (refused, nothing run).
TEST_P(SettlementReports, TheDocumentKindFilterChoosesKinds) {
    const Side& s = GetParam();
    const ReportKind& k = s.analysis();
    const QString r = s.kindNames[0], t = s.kindNames[1], h = s.kindNames[2];
    struct Case {
        QString text;
        QString kinds;  // the prefixes' first letters kept: R, T, H
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {u""_s, u"RTH"_s, nullptr},
        {t, u"T"_s, nullptr},
        {u"/"_s + r + u"/"_s + h + u"/"_s, u"RH"_s, nullptr},
        {u"\\"_s + r + u"\\"_s, u"TH"_s, nullptr},
        {u"\\"_s + t + u"\\"_s + h + u"\\"_s, u"R"_s, nullptr},
        {u"\\"_s + r + u"\\"_s + t + u"\\"_s + h + u"\\"_s, u""_s, nullptr},
        {r.left(2), u"RTH"_s, nullptr},
        {u"/"_s + r.left(2) + u"/"_s, u"RTH"_s, nullptr},
        {u"/"_s + r, {}, "不规范!"},
        {r + u"/"_s, {}, "不规范!"},
        {u"/"_s + r + u"\\"_s, {}, "不规范!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ReportSearch search;
        search.texts.insert(u"djlx"_s, c.text);
        const Statement st = reportStatement(k, search, {});
        if (c.refusal) {
            EXPECT_FALSE(st.ok());
            EXPECT_EQ(st.message, u8(s.kindLabel) + u8(c.refusal));
            continue;
        }
        ASSERT_TRUE(st.ok());
        expectDocuments(k, runStatement(conn(), st), expected([&](const Doc& d) {
                            return audited(d) && c.kinds.contains(QChar::fromLatin1(d.number[0]));
                        }));
    }
}

// The deposit analysis: orders asking for a deposit, audited and not void;
// the open deposit and the base amounts at the rate (1 without a rate row).
TEST_P(SettlementReports, TheDepositAnalysisShowsOpenDeposits) {
    const Side& s = GetParam();
    const ReportKind& k = s.deposits();
    const ReportRows rows = run(k, {});
    std::vector<const Order*> want;
    for (const Order& o : kOrders)
        if (o.sxdj > 0 && u8(o.sfsh) == u"Y"_s && u8(o.sfzf) == u"N"_s) want.push_back(&o);
    std::stable_sort(want.begin(), want.end(), [](const Order* a, const Order* b) { return u8(a->partner) < u8(b->partner); });
    ASSERT_EQ(rows.rows.size(), want.size());
    std::map<QString, double> sums;
    for (size_t i = 0; i < want.size(); ++i) {
        const Order& o = *want[i];
        const int r = int(i);
        SCOPED_TRACE(o.number);
        EXPECT_EQ(rows.value(r, u"djbh"_s).toString(), u8(s.order) + u8(o.number));
        const double rate = rateOf(u8(o.bbmc));
        EXPECT_DOUBLE_EQ(rows.value(r, u"ze"_s).toDouble(), 2000);
        EXPECT_DOUBLE_EQ(rows.value(r, u"wqsze"_s).toDouble(), 2000 * rate);
        EXPECT_DOUBLE_EQ(rows.value(r, u"wqssxdj"_s).toDouble(), o.sxdj * rate);
        sums[u"ze"_s] += 2000;
        sums[u"sxdj"_s] += o.sxdj;
        sums[u"wqsze"_s] += 2000 * rate;
        sums[u"wqssxdj"_s] += o.sxdj * rate;
        if (!o.cwyje) {
            // Nothing received recorded: the open deposit is empty too.
            EXPECT_TRUE(rows.value(r, u"hsje"_s).isNull());
            EXPECT_TRUE(rows.value(r, u"wqshsje"_s).isNull());
            continue;
        }
        EXPECT_DOUBLE_EQ(rows.value(r, u"hsje"_s).toDouble(), o.sxdj - *o.cwyje);
        EXPECT_DOUBLE_EQ(rows.value(r, u"wqscwyje"_s).toDouble(), *o.cwyje * rate);
        EXPECT_DOUBLE_EQ(rows.value(r, u"wqshsje"_s).toDouble(), (o.sxdj - *o.cwyje) * rate);
        sums[u"cwyje"_s] += *o.cwyje;
        sums[u"hsje"_s] += o.sxdj - *o.cwyje;
        sums[u"wqscwyje"_s] += *o.cwyje * rate;
        sums[u"wqshsje"_s] += (o.sxdj - *o.cwyje) * rate;
    }
    const QHash<QString, double> totals = footerTotals(k, rows);
    for (const auto& [field, value] : sums) EXPECT_NEAR(totals.value(field), value, 1e-9) << field.toStdString();
    EXPECT_NEAR(totals.value(u"cxyje"_s), 0, 1e-9);

    // The order number matches exactly, whatever the letter case typed.
    ReportSearch one;
    one.texts.insert(u"djbh"_s, (u8(s.order) + u"3"_s).toLower());
    const ReportRows found = run(k, one);
    ASSERT_EQ(found.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(found.value(0, u"hsje"_s).toDouble(), -200);
}

// The cases worked out by hand: a return of 200 with 50 settled and 50 paid
// with it, the same in a currency of rate 7, an exchange (negative only on
// the purchase side), and deposits of 1000 with 400, 1000 and 1200 received.
TEST_P(SettlementReports, HandWorkedCases) {
    const Side& s = GetParam();
    const bool purchase = s.negative.size() == 2;
    const ReportRows docs = run(s.analysis(), {});
    const QString t1 = u8(s.ret) + u"1"_s, t2 = u8(s.ret) + u"2"_s, h1 = u8(s.exchange) + u"1"_s;
    const std::vector<std::tuple<QString, const char*, double>> cases = {
        {t1, "ze", -200}, {t1, "yje", -50}, {t1, "wje", -150}, {t1, "cxyje", -50},
        {t2, "wqsze", -700}, {t2, "wqsyje", -210}, {t2, "wqswje", -490},
        {h1, "ze", purchase ? -80 : 80}, {h1, "wqsze", purchase ? -80 : 80}};
    for (const auto& [djbh, field, value] : cases)
        EXPECT_DOUBLE_EQ(valueOf(docs, djbh, QString::fromLatin1(field)), value) << djbh.toStdString() << " " << field;
    const ReportRows orders = run(s.deposits(), {});
    const QString o = u8(s.order);
    for (const auto& [djbh, field, value] :
         {std::tuple{o + u"1"_s, "hsje", 600.0}, std::tuple{o + u"2"_s, "hsje", 0.0}, std::tuple{o + u"3"_s, "hsje", -200.0},
          std::tuple{o + u"4"_s, "wqssxdj", 700.0}, std::tuple{o + u"5"_s, "wqssxdj", 100.0}})
        EXPECT_DOUBLE_EQ(valueOf(orders, djbh, QString::fromLatin1(field)), value) << djbh.toStdString() << " " << field;
}

// Rights and names as the menu and the rights tree know them.
TEST_P(SettlementReports, RightsFollowTheirActions) {
    const Side& s = GetParam();
    for (const ReportKind* k : {&s.list(), &s.analysis(), &s.deposits()}) {
        SCOPED_TRACE(k->caption.toStdString());
        EXPECT_EQ(k->right(1), k->rightsStem + u"f1z"_s);
        EXPECT_EQ(k->columnsRight(), 5);
        EXPECT_EQ(k->formName, k->action.mid(5).prepend(u"sp_"_s) + u"_frm"_s);
    }
    EXPECT_EQ(kPurchase.analysis().right(1), u"07b1f1z"_s);
    EXPECT_EQ(kSales.deposits().right(5), u"07a8f5z"_s);
    EXPECT_EQ(kPurchase.list().right(3), u"07b2f3z"_s);
}

INSTANTIATE_TEST_SUITE_P(Sides, SettlementReports, ::testing::Values(kPurchase, kSales),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
