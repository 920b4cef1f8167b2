// The eight partner stock kinds as the framework runs them: each one saves,
// audits, un-audits, voids and deletes with its own stock direction and
// ledger type, refuses the wrong state and negative lines, follows the cost
// rule only where it is ticked, leaves nothing behind when any statement
// fails, and its reports total what an independent computation gives.
#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "stock/otherstock_kind.h"
#include "stock/partner_kinds.h"
#include "stock/partner_reports.h"
#include "stock/stock_kind_fixture.h"
#include "support/concurrent_kinds.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::stock::PartnerKind;

namespace {

// What each kind is, as the operator knows it.
struct KindCase {
    const char* name;
    PartnerKind kind;
    const char* prefix;
    const char* ledgerType;
    int sign;  // +1 stock rises on audit
};

const KindCase kKinds[] = {
    {"jrd", PartnerKind::Jrd, "KJ", "借入单", 1},
    {"jrghd", PartnerKind::Jrghd, "KK", "借入归还单", -1},
    {"jcd", PartnerKind::Jcd, "KD", "借出单", -1},
    {"jcghd", PartnerKind::Jcghd, "KE", "借出归还单", 1},
    {"zsd", PartnerKind::Zsd, "KZ", "赠送单", -1},
    {"hzd", PartnerKind::Hzd, "KH", "获赠单", 1},
    {"wfjgrk", PartnerKind::Wfjgrk, "KW", "外发加工入库", 1},
    {"wfjgck", PartnerKind::Wfjgck, "KQ", "外发加工出库", -1},
};

// Warehouse W1 ("01"); goods A (a box holds 12) standing at 20 pieces costing
// 4, and B with no stock; partner P001.
class PartnerStock : public ld::test::StockKindTest {
protected:
    PartnerStock() : StockKindTest(u"W1"_s, 12) {}

    void SetUp() override {
        StockKindTest::SetUp();
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('P001', '往来一')"_s);
    }

    DocumentDraft draft(const DocumentKind& k, std::vector<QVariantMap> lines) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"W1"_s},
                    {u"wldwbh"_s, u"P001"_s},        {u"wldwmc"_s, u"往来一"_s}};
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(k, l));
        return d;
    }
    // The ledger rows of one operation of a document: per goods item the
    // quantity in and out and the stock before and after.
    struct LedgerRow {
        QString djlx, spbh;
        double rksl, cksl, ykcsl, hkcsl;
    };
    std::vector<LedgerRow> ledger(const QString& djbh, const QString& cz) {
        auto q = conn().exec(u"SELECT djlx, spbh, rksl, cksl, ykcsl, hkcsl FROM sp_spkclslsb "
                             "WHERE djbh = ? AND cz = ? ORDER BY spbh, id"_s,
                             {djbh, cz});
        std::vector<LedgerRow> out;
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                           q.value(4).toDouble(), q.value(5).toDouble()});
        return out;
    }
};

class Kinds : public PartnerStock, public ::testing::WithParamInterface<KindCase> {};

// A box of A (12 pieces) and 3 of B through the whole life of a document:
// the audit moves the kind's way and writes one ledger row per line with the
// kind's type; un-audit and void take back exactly that; every step refuses
// the state it cannot act on.
TEST_P(Kinds, LifeOfADocument) {
    const KindCase& c = GetParam();
    const DocumentKind& k = ld::stock::partnerKind(c.kind);
    const QString djbh = save(k, draft(k, {line(u"A"_s, 1, 40, u"箱"_s), line(u"B"_s, 3, 1)}));
    EXPECT_TRUE(djbh.startsWith(QString::fromLatin1(c.prefix))) << djbh.toStdString();
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"N"_s);
    EXPECT_EQ(headerValue(k, "sfzf", djbh), u"N"_s);
    EXPECT_EQ(headerValue(k, "wldwbh", djbh), u"P001"_s);
    EXPECT_DOUBLE_EQ(
        conn().scalar(u"SELECT ze FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toDouble(),
        43);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.lineTable + u" WHERE djbh = ?"_s, {djbh}), 2);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20) << "saving never moves stock";

    const QString refused = u"执行语句时出现错误,无返回值!"_s;
    EXPECT_EQ(unauditDocument(conn(), k, djbh, kOperator, 2).message, refused) << "an unaudited document";
    EXPECT_EQ(voidDocument(conn(), k, djbh, kOperator, 2).message, refused) << "an unaudited document";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ?"_s, {djbh}), 0);

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20 + c.sign * 12);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), c.sign * 3);
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"Y"_s);
    EXPECT_EQ(headerValue(k, "shrxm", djbh), kOperator.name);
    const QString type = QString::fromUtf8(c.ledgerType);
    const double in = c.sign > 0 ? 1 : 0, out = 1 - in;
    const std::vector<LedgerRow> audit = ledger(djbh, u"审核"_s);
    ASSERT_EQ(audit.size(), 2u);
    for (const LedgerRow& r : audit) EXPECT_EQ(r.djlx, type);
    EXPECT_EQ(audit[0].spbh, u"A"_s);
    EXPECT_DOUBLE_EQ(audit[0].rksl, 12 * in);
    EXPECT_DOUBLE_EQ(audit[0].cksl, 12 * out);
    EXPECT_DOUBLE_EQ(audit[0].ykcsl, 20);
    EXPECT_DOUBLE_EQ(audit[0].hkcsl, 20 + c.sign * 12);
    EXPECT_DOUBLE_EQ(audit[1].rksl, 3 * in);
    EXPECT_DOUBLE_EQ(audit[1].cksl, 3 * out);
    EXPECT_EQ(auditDocument(conn(), k, djbh, kOperator, 2).message, refused) << "never audited twice";
    EXPECT_EQ(deleteDocument(conn(), k, djbh).message, u"审核过的单据不能删除!"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20 + c.sign * 12) << "the refusals moved nothing";

    ASSERT_TRUE(unauditDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"N"_s);
    EXPECT_EQ(headerValue(k, "shrxm", djbh), QString());
    const std::vector<LedgerRow> back = ledger(djbh, u"反审"_s);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].djlx, type);
    EXPECT_DOUBLE_EQ(back[0].rksl, 12 * out) << "un-audit moves the other way";
    EXPECT_DOUBLE_EQ(back[0].hkcsl, 20);

    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    ASSERT_TRUE(voidDocument(conn(), k, djbh, kOperator, 2).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(headerValue(k, "sfzf", djbh), u"Y"_s);
    EXPECT_EQ(headerValue(k, "sfsh", djbh), u"Y"_s);
    ASSERT_EQ(ledger(djbh, u"作废"_s).size(), 2u);
    EXPECT_EQ(ledger(djbh, u"作废"_s)[1].djlx, type);
    EXPECT_EQ(unauditDocument(conn(), k, djbh, kOperator, 2).message, refused) << "a void document";
    EXPECT_EQ(voidDocument(conn(), k, djbh, kOperator, 2).message, refused) << "a void document";
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 20);

    // A second, unaudited document is deleted with its lines; the first stays.
    const QString other = save(k, draft(k, {line(u"A"_s, 2, 1)}));
    ASSERT_TRUE(deleteDocument(conn(), k, other).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {other}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.lineTable + u" WHERE djbh = ?"_s, {other}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.lineTable), 2);
    // Each kind keeps to its own tables.
    for (const DocumentKind* o : ld::stock::partnerKinds()) {
        if (o != &k) {
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + o->tables.headerTable), 0)
                << o->identity.code.toStdString();
        }
    }
}

// Negative quantities, prices and amounts are refused by the save itself,
// whatever the entry form let through; nothing is written.
TEST_P(Kinds, TheSaveRefusesNegativeLines) {
    const DocumentKind& k = ld::stock::partnerKind(GetParam().kind);
    QVariantMap negativeAmount = line(u"A"_s, 2, 3);
    negativeAmount.insert(u"je"_s, -6);
    const struct {
        const char* name;
        QVariantMap line;
        const char* message;
    } cases[] = {{"quantity", line(u"A"_s, -2, 3), "商品编号A的数量不能小于零!"},
                 {"price", line(u"A"_s, 2, -3), "商品编号A的单价不能小于零!"},
                 {"amount", negativeAmount, "商品编号A的金额不能小于零!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveResult r = saveDocument(conn(), k, draft(k, {c.line}), kOperator, 2);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k.tables.lineTable), 0);
    }
}

// Under the moving average an incoming kind values the stock at its own
// price only while it is ticked for the cost calculation; outgoing kinds
// never change the cost.
TEST_P(Kinds, IncomingCostFollowsTheCostMethodOnlyWhenTicked) {
    const KindCase& c = GetParam();
    const DocumentKind& k = ld::stock::partnerKind(c.kind);
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        useMovingAverage(k, ticked);
        // 20 pieces at 7 join 20 at 4: (80 + 140) / 40.
        expectCostAfterAudit(k, save(k, draft(k, {line(u"A"_s, 20, 7)})), c.sign > 0 && ticked ? 5.5 : 4);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Kinds, ::testing::ValuesIn(kKinds),
                         [](const auto& i) { return std::string(i.param.name); });

// A failure at any statement of a save, audit, un-audit or void leaves the
// tables as they were, for every kind.
TEST_F(PartnerStock, AFailureAtAnyStatementLeavesNothingBehind) {
    for (const DocumentKind* k : ld::stock::partnerKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const DocumentDraft d = draft(*k, {line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)});
        const QStringList saveFailures{u"生成编号时出现错误!"_s, u"保存数据时出现错误!"_s, u"保存商品编号A时出现错误!"_s,
                                       u"保存商品编号B时出现错误!"_s};
        int failures = 0, sent = 0;
        for (int n = 1;; ++n) {
            conn().failStatement(n);
            const int first = conn().statementCount();
            const SaveResult r = saveDocument(conn(), *k, d, kOperator, 2);
            sent = conn().statementCount() - first;
            conn().failStatement(0);
            if (r.ok()) break;
            ++failures;
            // The step that failed is named: drawing the number, the header, or the line by its goods code.
            EXPECT_TRUE(saveFailures.contains(r.message)) << "statement " << n << ": " << r.message.toStdString();
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable), 0) << "statement " << n;
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->tables.lineTable), 0) << "statement " << n;
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_lsh WHERE dh = ?"_s, {k->identity.prefix}), 0)
                << "statement " << n;
            ASSERT_LT(n, 100);
        }
        EXPECT_EQ(failures, sent) << "every statement before the commit was made to fail once";
        EXPECT_GE(failures, ld::test::fewestSaveStatements());
        const QString djbh = conn().scalar(u"SELECT MAX(djbh) FROM "_s + k->tables.headerTable).toString();
        const double a = stock(u"A"_s), b = stock(u"B"_s);
        // Every statement of these steps runs in the kind's procedure, and a
        // failing statement of a procedure shows its own text; only the audit
        // first holds the header's warehouses to the list under its lock, and
        // a failure there shows the audit's own text.
        const QString failure = u"执行语句时出现错误"_s;
        const QString auditFailure = u"审核数据时出现错误,可能是数据库连接中断引起的!"_s;
        for (auto op : {&auditDocument, &unauditDocument, &auditDocument, &voidDocument}) {
            bool inProcedure = op != &auditDocument;
            const QString sfsh = headerValue(*k, "sfsh", djbh), sfzf = headerValue(*k, "sfzf", djbh);
            const double a0 = stock(u"A"_s), b0 = stock(u"B"_s);
            const int l0 = count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s);
            int failed = 0;
            for (int n = 1;; ++n) {
                conn().failStatement(n);
                const Outcome o = op(conn(), *k, djbh, kOperator, 2);
                conn().failStatement(0);
                if (o.ok()) break;
                ++failed;
                if (o.message == failure) inProcedure = true;
                EXPECT_EQ(o.message, inProcedure ? failure : auditFailure) << "statement " << n;
                EXPECT_EQ(headerValue(*k, "sfsh", djbh), sfsh) << "statement " << n;
                EXPECT_EQ(headerValue(*k, "sfzf", djbh), sfzf) << "statement " << n;
                EXPECT_DOUBLE_EQ(stock(u"A"_s), a0) << "statement " << n;
                EXPECT_DOUBLE_EQ(stock(u"B"_s), b0) << "statement " << n;
                EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb"_s), l0) << "statement " << n;
                ASSERT_LT(n, 200);
            }
            EXPECT_GT(failed, 0);
        }
        EXPECT_DOUBLE_EQ(stock(u"A"_s), a) << "audit, un-audit, audit, void end where they began";
        EXPECT_DOUBLE_EQ(stock(u"B"_s), b);
        conn().execute(u"DELETE FROM "_s + k->tables.lineTable);
        conn().execute(u"DELETE FROM "_s + k->tables.headerTable);
    }
}

// Several PCs at once save, audit, un-audit and void documents of the eight
// kinds beside receipts, deliveries and other stock-in and stock-out, over
// the same goods and warehouses: afterwards every stock row is what the
// audited, unvoided documents moved, and nothing ran twice.
class PartnerConcurrency : public ld::test::DbTest {};

TEST_F(PartnerConcurrency, ConcurrentOperatorsKeepStockExact) {
    const bool pg = isPostgres();
    std::vector<const DocumentKind*> kinds = ld::stock::partnerKinds();
    for (const DocumentKind* k : {&ld::purchase::purchaseReceiptKind(), &ld::sales::salesDeliveryKind(),
                                  &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind()})
        kinds.push_back(k);
    std::vector<ld::test::ConcurrentKind> run;
    for (const DocumentKind* k : kinds) run.push_back({k});
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, pg ? 80 : 160, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
    int audited = 0;
    for (const DocumentKind* k : ld::stock::partnerKinds())
        audited += conn()
                       .scalar(u"SELECT COUNT(*) FROM "_s + k->tables.headerTable + u" WHERE sfsh = 'Y'"_s)
                       .toInt();
    EXPECT_GT(audited, 0) << "the partner kinds took part";
}

}  // namespace

namespace {

using namespace ld::family::reports;

// Documents of every kind in March with currencies, tax, units, two
// warehouses and a void one; the expected totals are worked out here.
using ld::test::FixtureLine;
using ld::test::Totals;

struct FixtureDoc {
    PartnerKind kind;
    QString ckmc, bbmc;
    double rate, hsl;
    bool voided;
    bool audited;
    std::vector<FixtureLine> lines;
};

class PartnerReports : public PartnerStock {
protected:
    std::vector<FixtureDoc> docs;

    void SetUp() override {
        PartnerStock::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', 'W2')"_s);
        conn().execute(u"DELETE FROM sp_bbyhlb"_s);
        conn().execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1), ('美元', 7)"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'B', 100, 1, 0, 0, 0, 0), ('02', 'A', 100, 1, 0, 0, 0, 0)"_s);
        for (const KindCase& c : kKinds) {
            // Per kind: an audited document in W1 in two units with tax, one in
            // dollars in W2, a void one and an unaudited one.
            docs.push_back({c.kind, u"W1"_s, u"人民币"_s, 1, 13, false, true,
                            {{u"A"_s, u"箱"_s, 2, 226, 12}, {u"B"_s, u"个"_s, 3, 30, 1}, {u"A"_s, u"个"_s, 0, 0, 1}}});
            docs.push_back({c.kind, u"W2"_s, u"美元"_s, 7, 0, false, true, {{u"A"_s, u"个"_s, 5, 45, 1}}});
            docs.push_back({c.kind, u"W1"_s, u"人民币"_s, 1, 6, true, true, {{u"B"_s, u"个"_s, 9, 90, 1}}});
            docs.push_back({c.kind, u"W1"_s, u"人民币"_s, 1, 0, false, false, {{u"B"_s, u"个"_s, 4, 8, 1}}});
        }
        for (const FixtureDoc& f : docs) {
            DocumentDraft d = draft(ld::stock::partnerKind(f.kind), {});
            d.header.insert(u"ckmc"_s, f.ckmc);
            d.header.insert(u"ckbh"_s, f.ckmc == u"W1"_s ? u"01"_s : u"02"_s);
            saveFixture(ld::stock::partnerKind(f.kind), d, f.bbmc, f.hsl, f.lines, f.audited, f.voided);
        }
    }

    // The lines a search keeps: audited or not, void or not, one warehouse or
    // all, one goods item or all.
    Totals expected(PartnerKind kind, const QString& sfsh, const QString& ckmc, const QString& spbh = {}) const {
        Totals t;
        for (const FixtureDoc& f : docs) {
            if (f.kind != kind || f.voided || (f.audited ? u"Y"_s : u"N"_s) != sfsh) continue;
            if (!ckmc.isEmpty() && f.ckmc != ckmc) continue;
            for (const FixtureLine& l : f.lines)
                if (spbh.isEmpty() || l.spbh == spbh) t.add(l, f.rate, f.hsl);
        }
        return t;
    }
};

TEST_F(PartnerReports, DetailAndSummaryTotalTheLinesAndAgreeUnderTheSameCriteria) {
    const struct {
        const char* name;
        const char* sfsh;
        const char* ckmcText;  // the search box
        const char* ckmc;      // the documents it keeps
        const char* spbh;
    } searches[] = {{"audited_everywhere", "Y", "", "", ""},
                    {"one_warehouse", "Y", "W1", "W1", ""},
                    {"warehouse_list", "Y", "/W2/", "W2", ""},
                    {"one_goods_item", "Y", "", "", "A"},
                    {"unaudited", "N", "", "", ""}};
    for (const KindCase& kc : kKinds) {
        const DocumentKind& k = ld::stock::partnerKind(kc.kind);
        const ReportKind& detailKind = ld::stock::partnerDetailReport(kc.kind);
        const ReportKind& summaryKind = ld::stock::partnerSummaryReport(kc.kind);
        for (const auto& c : searches) {
            SCOPED_TRACE(std::string(kc.name) + "/" + c.name);
            ReportSearch s;
            s.texts = {{u"sfsh"_s, QString::fromUtf8(c.sfsh)}, {u"sfzf"_s, u"N"_s},
                       {u"ckmc"_s, QString::fromUtf8(c.ckmcText)}, {u"spbh"_s, QString::fromUtf8(c.spbh)}};
            s.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
            const Totals t = expected(kc.kind, QString::fromUtf8(c.sfsh), QString::fromUtf8(c.ckmc),
                                      QString::fromUtf8(c.spbh));
            const ReportRows detail = run(detailKind, s);
            ASSERT_EQ(int(detail.rows.size()), t.lines);
            const auto d = footerTotals(detailKind, detail);
            EXPECT_NEAR(d.value(u"sl"_s), t.sl, 1e-9);
            EXPECT_NEAR(d.value(u"sumsl"_s), t.sumsl, 1e-9);
            EXPECT_NEAR(d.value(u"je"_s), t.je, 1e-9);
            EXPECT_NEAR(d.value(u"sumwqsje"_s), t.sumwqsje, 1e-9);
            EXPECT_NEAR(d.value(u"sumyqsje"_s), t.sumyqsje, 1e-9);
            for (int i = 0; i < int(detail.rows.size()); ++i) {
                EXPECT_TRUE(detail.value(i, u"djbh"_s).toString().startsWith(k.identity.prefix));
                const double sl = detail.value(i, u"sl"_s).toDouble();
                EXPECT_NEAR(detail.value(i, u"avgwqsdj"_s).toDouble(),
                            sl == 0 ? 0 : detail.value(i, u"sumwqsje"_s).toDouble() / sl, 1e-9);
            }

            const ReportRows summary = run(summaryKind, s);
            for (int i = 0; i < int(summary.rows.size()); ++i) {
                const QString spbh = summary.value(i, u"spbh"_s).toString();
                const Totals g = expected(kc.kind, QString::fromUtf8(c.sfsh), QString::fromUtf8(c.ckmc), spbh);
                EXPECT_NEAR(summary.value(i, u"sumsl"_s).toDouble(), g.sumsl, 1e-9) << spbh.toStdString();
                EXPECT_NEAR(summary.value(i, u"sumwqsje"_s).toDouble(), g.sumwqsje, 1e-9) << spbh.toStdString();
                EXPECT_NEAR(summary.value(i, u"sumyqsje"_s).toDouble(), g.sumyqsje, 1e-9) << spbh.toStdString();
                EXPECT_NEAR(summary.value(i, u"avgwqsdj"_s).toDouble(), g.sumsl == 0 ? 0 : g.sumwqsje / g.sumsl, 1e-9);
            }
            // The summary's footers are the detail's under the same criteria.
            const auto sum = footerTotals(summaryKind, summary);
            for (const char* f : {"sumsl", "sumwqsje", "sumyqsje"}) {
                EXPECT_NEAR(sum.value(QString::fromLatin1(f)), d.value(QString::fromLatin1(f)), 1e-9) << f;
            }
        }
    }
    ReportSearch bad;
    bad.texts = {{u"ckmc"_s, u"/W1"_s}};
    EXPECT_EQ(reportStatement(ld::stock::partnerDetailReport(PartnerKind::Jrd), bad, {}).message, u"入库仓库不规范!"_s);
    EXPECT_EQ(reportStatement(ld::stock::partnerSummaryReport(PartnerKind::Jcd), bad, {}).message, u"出库仓库不规范!"_s);
}

// The detail report shows the 39 designed columns in their order, titled
// with each kind's own date and warehouse captions.
TEST(PartnerReportColumns, TheDetailReportHasItsThirtyNineColumns) {
    const QStringList fields{u"djbh"_s,   u"kdrq"_s,     u"ckmc"_s,    u"spbh"_s,     u"spmc"_s,   u"spgg"_s,
                             u"spflmc"_s, u"spdwmc"_s,   u"sl"_s,      u"dj"_s,       u"je"_s,     u"bbmc"_s,
                             u"hsl"_s,    u"avgwqsdj"_s, u"sumwqsje"_s, u"avgyqsdj"_s, u"sumyqsje"_s, u"kcdwmc"_s,
                             u"sumsl"_s,  u"jzfs"_s,     u"sptxm"_s,   u"wldwbh"_s,   u"wldwmc"_s, u"ze"_s,
                             u"dz"_s,     u"yb"_s,       u"dh"_s,      u"shouji"_s,   u"cz"_s,     u"lxr_xm"_s,
                             u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"jbrxm"_s, u"sfsh"_s,   u"shrxm"_s,
                             u"sfzf"_s,   u"zfrxm"_s,    u"bz"_s};
    const struct {
        PartnerKind kind;
        const char* caption;
        const char* date;
        const char* warehouse;
        const char* action;
    } cases[] = {{PartnerKind::Jrd, "借入单明细表", "借入日期", "入库仓库", "kcgl_jrdmxb"},
                 {PartnerKind::Zsd, "赠送单明细表", "赠送日期", "出库仓库", "kcgl_zsdmxb"},
                 {PartnerKind::Wfjgrk, "外发加工入库明细表", "入库日期", "入库仓库", "kcgl_wfjgrkmxb"}};
    for (const auto& c : cases) {
        const ReportKind& r = ld::stock::partnerDetailReport(c.kind);
        SCOPED_TRACE(c.caption);
        QStringList shown;
        for (const ReportColumn& col : r.columns) shown << col.field;
        EXPECT_EQ(shown, fields);
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(r.action, QString::fromLatin1(c.action));
        EXPECT_EQ(r.columns[1].title, QString::fromUtf8(c.date));
        EXPECT_EQ(r.columns[2].title, QString::fromUtf8(c.warehouse));
    }
}

}  // namespace
