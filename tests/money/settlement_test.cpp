#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "database/money_routines.h"
#include "family/document_ops.h"
#include "family/line_edit_ops.h"
#include "family/operation.h"
#include "money/money_ops.h"
#include "money/offset_ops.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::money;
using ld::family::DocumentDraft;
using ld::family::DocumentKind;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;

// The documents and the money documents that settle them, by prefix.
const DocumentKind& kindOf(const QString& prefix) {
    if (prefix == u"CT"_s) return ld::purchase::purchaseReturnKind();
    if (prefix == u"CH"_s) return ld::purchase::purchaseExchangeKind();
    if (prefix == u"XC"_s) return ld::sales::salesDeliveryKind();
    if (prefix == u"XT"_s) return ld::sales::salesReturnKind();
    if (prefix == u"XH"_s) return ld::sales::salesExchangeKind();
    return ld::purchase::purchaseReceiptKind();
}
const MoneyKind& moneyOf(const QString& prefix) { return prefix.startsWith(u"X"_s) ? receiptKind() : paymentKind(); }
const OffsetKind& offsetsOf(const QString& prefix) {
    return prefix.startsWith(u"X"_s) ? advanceReceiptOffsetKind() : prepaymentOffsetKind();
}

class Settlement : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_ckb"_s)) conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('S01', '往来甲', 'N')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('S02', '往来乙', 'N')"_s);
        conn().execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
    }

    // The automatic money document of a kind: written unaudited ("2") or audited ("1").
    void automaticMoney(const DocumentKind& k, const char* sz) {
        conn().execute(u"DELETE FROM sp_kdszb WHERE gjz = ?"_s, {k.finance.money->settingsKey});
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES (?, '', 'Y', ?, '')"_s,
                       {k.finance.money->settingsKey, QString::fromLatin1(sz)});
    }
    DocumentDraft draft(double total, double paid, const QString& partner = u"S01"_s) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, partner}, {u"wldwmc"_s, u"往来甲"_s},
                    {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, paid}, {u"zffs"_s, u"现金"_s}};
        d.lines.push_back(ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0},
                               {u"dj"_s, total}, {u"je"_s, total}, {u"zk"_s, 1.0}}));
        return d;
    }
    QString document(const DocumentKind& k, double total, double paid, ld::db::Connection* c = nullptr) {
        const SaveResult r = ld::family::saveDocument(c ? *c : conn(), k, draft(total, paid), kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    QString audited(const DocumentKind& k, double total, double paid) {
        const QString djbh = document(k, total, paid);
        const Outcome o = ld::family::auditDocument(conn(), k, djbh, kOperator, kDecimals);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return djbh;
    }
    // A money document of partner S01 writing `bckje` (in the line's sign) off `dh`, as its save answers.
    SaveResult saveWriteOff(const QString& dh, double bckje, ld::db::Connection* c = nullptr) {
        const MoneyKind& m = moneyOf(dh);
        const std::optional<SettledDocument> d = settledDocument(c ? *c : conn(), m, dh);
        EXPECT_TRUE(d.has_value()) << dh.toStdString();
        LineDraft l = makeWriteOffLine(m, d.value_or(SettledDocument{.djbh = dh}), kDecimals);
        l.values[WriteOffColumn::bckje] = bckje;
        settleLine(l, kDecimals);
        DocumentDraft md;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                     {u"lx"_s, m.types[1]}};
        md.lines = {l};
        return saveMoneyDocument(c ? *c : conn(), m, md, kOperator, kDecimals);
    }
    // The same, saved unaudited.
    QString writeOff(const QString& dh, double bckje, ld::db::Connection* c = nullptr) {
        const SaveResult r = saveWriteOff(dh, bckje, c);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    // Un-audits `djbh`, gives it to `partner` and audits it again.
    void moveToPartner(const DocumentKind& k, const QString& djbh, const QString& partner) {
        ASSERT_TRUE(ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals).ok());
        DocumentDraft u = draft(100, 0, partner);
        u.mode = DocumentDraft::Mode::Update;
        u.djbh = djbh;
        const SaveResult r = ld::family::saveDocument(conn(), k, u, kOperator, kDecimals);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        ASSERT_TRUE(ld::family::auditDocument(conn(), k, djbh, kOperator, kDecimals).ok());
        ASSERT_EQ(value(djbh, "wldwbh").toString(), partner);
    }
    // An audited advance of partner S01 on the side of documents `prefix`.
    QString advance(const QString& prefix, double ze) {
        const MoneyKind& m = moneyOf(prefix);
        DocumentDraft md;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                     {u"lx"_s, m.advanceType()}, {u"total"_s, QString::number(ze)}};
        const SaveResult r = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        const Outcome o = auditMoneyDocument(conn(), m, r.djbh, kOperator, kDecimals);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return r.djbh;
    }
    // An offset line of `bckje` (in the line's sign) against `dh`, as the offset form's picker makes it.
    LineDraft offsetLine(const QString& dh, double bckje) {
        const SettledLookup found = lookupSettledDocument(conn(), *offsetsOf(dh).money, dh, u""_s, true, kDecimals);
        EXPECT_TRUE(found.ok()) << dh.toStdString() << found.message.toStdString();
        LineDraft l = found.line;
        l.values[WriteOffColumn::bckje] = bckje;
        settleLine(l, kDecimals);
        return l;
    }
    // Saves `line` beside the stored offset lines of advance `djbh`.
    Outcome offset(const QString& djbh, const LineDraft& line, ld::db::Connection* c = nullptr) {
        const OffsetKind& k = offsetsOf(line.values[WriteOffColumn::dh].toString());
        ld::db::Connection& on = c ? *c : conn();
        std::vector<LineDraft> lines = ld::family::readStoredLines(on, k.document(), djbh, kOffsetLineSet);
        const std::vector<LineDraft> basis = lines;
        lines.push_back(line);
        return ld::family::editStoredLines(on, k.document(), {.djbh = djbh, .set = kOffsetLineSet, .basis = basis, .lines = lines},
                                           kOperator, kDecimals);
    }
    // What the data clearing of an earlier version left of kind `k`: its
    // documents and the records of their audits gone, and its numbering
    // begun again, so that its next document takes a cleared one's number.
    void clearedByAnEarlierVersion(const DocumentKind& k) {
        const QString prefix = k.identity.prefix + u"%"_s;
        for (const ld::family::LineSet& set : k.lineSets())
            conn().execute(u"DELETE FROM "_s + set.table + u" WHERE djbh LIKE ?"_s, {prefix});
        conn().execute(u"DELETE FROM "_s + k.tables.headerTable + u" WHERE djbh LIKE ?"_s, {prefix});
        conn().execute(u"DELETE FROM sp_kcczjlb WHERE djbh LIKE ?"_s, {prefix});
        conn().execute(u"DELETE FROM sp_lsh WHERE dh = ?"_s, {k.identity.prefix});
    }
    QVariant value(const QString& djbh, const char* column) {
        const QString table = djbh.startsWith(u"YF"_s)   ? u"sp_fkdb"_s
                              : djbh.startsWith(u"YS"_s) ? u"sp_skdb"_s
                              : djbh.startsWith(u"X"_s)  ? u"sp_xschb"_s
                                                         : u"sp_cgjhb"_s;
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s + table + u" WHERE djbh = ?"_s,
                             {djbh});
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }

    // What must hold whatever the operators did, on both sides: every
    // settling line (a write-off line of an audited, unvoided money document
    // or an offset line of an audited, unvoided advance) names a document
    // there, audited, not void and of the money document's own partner; every
    // document's yje is what those lines book against it (in its own sign);
    // and sfcw follows ze and yje by the settlement rule.
    struct Broken {
        int lines = 0, partners = 0, paid = 0, flags = 0;
    };
    Broken broken() {
        Broken b;
        for (const auto& [settled, header, lines, offsets, negated] :
             {std::tuple{"sp_cgjhb", "sp_fkdb", "sp_fkdjlb", "sp_fkdjl02b", "s.dh LIKE 'CT%' OR s.dh LIKE 'CH%'"},
              std::tuple{"sp_xschb", "sp_skdb", "sp_skdjlb", "sp_skdjl02b", "s.dh LIKE 'XT%'"}}) {
            const QString d = QString::fromLatin1(settled), h = QString::fromLatin1(header),
                          neg = QString::fromLatin1(negated);
            QStringList sources;
            for (const char* table : {lines, offsets})
                sources << u"SELECT l.dh, l.bckje, h.wldwbh FROM "_s + QString::fromLatin1(table) + u" l JOIN "_s + h +
                               u" h ON h.djbh = l.djbh WHERE h.sfsh = 'Y' AND h.sfzf = 'N'"_s;
            const QString settling = u"("_s + sources.join(u" UNION ALL "_s) + u") s"_s;
            b.lines += count(u"SELECT COUNT(*) FROM "_s + settling + u" WHERE NOT EXISTS (SELECT 1 FROM "_s + d +
                             u" d WHERE d.djbh = s.dh AND d.sfsh = 'Y' AND d.sfzf = 'N')"_s);
            b.partners += count(u"SELECT COUNT(*) FROM "_s + settling + u" JOIN "_s + d +
                                u" d ON d.djbh = s.dh WHERE d.wldwbh <> s.wldwbh"_s);
            b.paid += count(u"SELECT COUNT(*) FROM "_s + d + u" d WHERE ABS(d.yje - COALESCE((SELECT SUM(CASE WHEN "_s +
                            neg + u" THEN -s.bckje ELSE s.bckje END) FROM "_s + settling +
                            u" WHERE s.dh = d.djbh), 0)) > 0.001"_s);
            auto q = conn().exec(u"SELECT ze, yje, sfcw FROM "_s + d);
            while (q.next()) {
                if (q.text(u"sfcw"_s) != ld::family::settledFlag(q.number(u"ze"_s), q.number(u"yje"_s))) ++b.flags;
            }
        }
        return b;
    }
    void expectConsistent(const std::string& where) {
        const Broken b = broken();
        EXPECT_EQ(b.lines, 0) << where << ": settling lines naming documents out of effect";
        EXPECT_EQ(b.partners, 0) << where << ": settling lines naming another partner's documents";
        EXPECT_EQ(b.paid, 0) << where << ": yje other than the write-offs in effect";
        EXPECT_EQ(b.flags, 0) << where << ": sfcw other than ze and yje give";
    }
};

QString heldBy(const QString& prefix) {
    return prefix.startsWith(u"X"_s) ? u"此单据已经在收款单中冲了款,请先到收款单管理中反审该单据再操作!"_s
                                     : u"此单据已经在付款单中冲了款,请先到付款单管理中反审该单据再操作!"_s;
}

// Un-audit, void and delete of a document are refused while an audited money
// document writes money off it, its own automatic one audited later in the
// money list included; once that is un-audited there, they go through.
struct HeldCase {
    const char* name;
    const char* prefix;
    enum { Payment, AutomaticAuditedLater } by;
    enum { Unaudit, Void, Delete } step;
};

class Held : public Settlement, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(Held, UntilTheMoneyDocumentIsUnaudited) {
    const HeldCase& t = GetParam();
    const QString prefix = QString::fromLatin1(t.prefix);
    const DocumentKind& k = kindOf(prefix);
    const MoneyKind& m = moneyOf(prefix);
    QString djbh, money;
    if (t.by == HeldCase::Payment) {
        djbh = audited(k, 100, 0);
        money = writeOff(djbh, m.negated(djbh) ? -40 : 40);
    } else {
        automaticMoney(k, "2");
        djbh = audited(k, 100, 40);
        money = value(djbh, "cwdh").toString();
        ASSERT_FALSE(money.isEmpty());
    }
    ASSERT_TRUE(auditMoneyDocument(conn(), m, money, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 40);
    if (t.step == HeldCase::Delete) {
        // Only data written before this rule leaves such a document unaudited.
        conn().execute(u"UPDATE "_s + k.tables.headerTable + u" SET sfsh = 'N' WHERE djbh = ?"_s, {djbh});
    }
    const auto step = [&] {
        switch (t.step) {
        case HeldCase::Unaudit: return ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals);
        case HeldCase::Void: return ld::family::voidDocument(conn(), k, djbh, kOperator, kDecimals);
        case HeldCase::Delete: return ld::family::deleteDocument(conn(), k, djbh);
        }
        return Outcome{};
    };
    const Outcome refused = step();
    EXPECT_EQ(refused.message, heldBy(prefix));
    EXPECT_EQ(value(djbh, "sfsh").toString(), t.step == HeldCase::Delete ? u"N"_s : u"Y"_s);
    EXPECT_EQ(value(djbh, "sfzf").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 40);
    EXPECT_EQ(value(money, "sfsh").toString(), u"Y"_s);
    if (t.step != HeldCase::Delete) expectConsistent("refused");

    ASSERT_TRUE(unauditMoneyDocument(conn(), m, money, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0);
    const Outcome done = step();
    ASSERT_TRUE(done.ok()) << done.message.toStdString();
    // The automatic document, unaudited again, goes with its source; a payment of its own stays.
    EXPECT_EQ(value(money, "djbh").isValid(), t.by == HeldCase::Payment);
    expectConsistent("after");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Held,
    ::testing::Values(HeldCase{"receipt_unaudit", "CJ", HeldCase::Payment, HeldCase::Unaudit},
                      HeldCase{"receipt_void", "CJ", HeldCase::Payment, HeldCase::Void},
                      HeldCase{"receipt_delete", "CJ", HeldCase::Payment, HeldCase::Delete},
                      HeldCase{"receipt_automatic_unaudit", "CJ", HeldCase::AutomaticAuditedLater, HeldCase::Unaudit},
                      HeldCase{"receipt_automatic_void", "CJ", HeldCase::AutomaticAuditedLater, HeldCase::Void},
                      HeldCase{"purchase_return_unaudit", "CT", HeldCase::Payment, HeldCase::Unaudit},
                      HeldCase{"purchase_return_automatic_void", "CT", HeldCase::AutomaticAuditedLater,
                               HeldCase::Void},
                      HeldCase{"delivery_unaudit", "XC", HeldCase::Payment, HeldCase::Unaudit},
                      HeldCase{"delivery_delete", "XC", HeldCase::Payment, HeldCase::Delete},
                      HeldCase{"delivery_automatic_unaudit", "XC", HeldCase::AutomaticAuditedLater,
                               HeldCase::Unaudit},
                      HeldCase{"sales_return_void", "XT", HeldCase::Payment, HeldCase::Void}),
    [](const auto& i) { return std::string(i.param.name); });

// The automatic money document the audit itself wrote audited never holds its
// source: un-audit and void remove it and take its amount back, also after
// the money list un-audited it and audited it again (it is then the list's).
TEST_F(Settlement, TheAuditsOwnAuditedMoneyDocumentGoesWithItsSource) {
    const DocumentKind& k = kindOf(u"CJ"_s);
    const QString djbh = audited(k, 100, 40);
    const QString money = value(djbh, "cwdh").toString();
    EXPECT_EQ(value(djbh, "cwdhsh").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 40);
    ASSERT_TRUE(ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals).ok());
    EXPECT_FALSE(value(money, "djbh").isValid());
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0);
    EXPECT_EQ(value(djbh, "cwdhsh").toString(), u"N"_s);

    ASSERT_TRUE(ld::family::auditDocument(conn(), k, djbh, kOperator, kDecimals).ok());
    const QString again = value(djbh, "cwdh").toString();
    ASSERT_TRUE(unauditMoneyDocument(conn(), paymentKind(), again, kOperator, kDecimals).ok());
    EXPECT_EQ(value(djbh, "cwdhsh").toString(), u"N"_s) << "un-audited in the money list";
    ASSERT_TRUE(auditMoneyDocument(conn(), paymentKind(), again, kOperator, kDecimals).ok());
    EXPECT_EQ(ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals).message, heldBy(u"CJ"_s));
    expectConsistent("held");
}

// A receipt cleared while money documents booked on it survive, and a new
// receipt (of the same partner, date and number) that took its number because
// an earlier version's data clearing began the numbering again: no step of
// the surviving money documents books anything on the new receipt, each says
// why, and the new receipt is not held by them.
TEST_F(Settlement, SurvivingMoneyDocumentsLeaveADocumentThatTookAClearedNumberAsItWas) {
    const DocumentKind& k = kindOf(u"CJ"_s);
    const QString cj = audited(k, 400, 0);
    const QString paid = writeOff(cj, 150);
    ASSERT_TRUE(auditMoneyDocument(conn(), paymentKind(), paid, kOperator, kDecimals).ok());
    const QString pending = writeOff(cj, 50);
    const QString prepaid = advance(u"CJ"_s, 200);
    ASSERT_TRUE(offset(prepaid, offsetLine(cj, 100)).ok());
    ASSERT_DOUBLE_EQ(value(cj, "yje").toDouble(), 250);
    clearedByAnEarlierVersion(k);
    const QString again = audited(k, 63, 0);
    ASSERT_EQ(again, cj) << "the number given again";

    const ld::database::MoneySide& side = ld::database::paymentSide();
    const struct {
        const char* step;
        std::function<Outcome()> run;
        QString message;
    } steps[] = {
        {"payment_unaudited", [&] { return unauditMoneyDocument(conn(), paymentKind(), paid, kOperator, kDecimals); },
         ld::database::goneRefusal(side, cj, u"反审"_s)},
        {"payment_voided", [&] { return voidMoneyDocument(conn(), paymentKind(), paid, kOperator, kDecimals); },
         ld::database::goneRefusal(side, cj, u"作废"_s)},
        {"saved_before_audited_after",
         [&] { return auditMoneyDocument(conn(), paymentKind(), pending, kOperator, kDecimals); },
         ld::database::writeOffRefusal(side, cj, ld::database::SettleBar::Changed, u"S01"_s)},
        {"offset_removed",
         [&] {
             return ld::family::removeStoredLines(conn(), offsetsOf(cj).document(), prepaid, kOffsetLineSet, kOperator,
                                                  kDecimals);
         },
         ld::database::goneRefusal(side, cj, u"修改"_s)},
        {"new_receipt_unaudited", [&] { return ld::family::unauditDocument(conn(), k, again, kOperator, kDecimals); },
         QString()},
        {"new_receipt_audited", [&] { return ld::family::auditDocument(conn(), k, again, kOperator, kDecimals); },
         QString()},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.run().message, step.message) << step.step;
        EXPECT_DOUBLE_EQ(value(again, "yje").toDouble(), 0) << step.step;
        EXPECT_EQ(value(again, "sfcw").toString(), u"N"_s) << step.step;
    }
    EXPECT_EQ(value(paid, "sfsh").toString(), u"Y"_s);
    EXPECT_EQ(value(paid, "sfzf").toString(), u"N"_s);
    EXPECT_EQ(value(pending, "sfsh").toString(), u"N"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjl02b WHERE djbh = ?"_s, {prepaid}), 1) << "the offset stays";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb WHERE dh = ?"_s, {cj}), 2) << "the lines keep their number";
}

// An advance paid on an order that was cleared, and a new order of the same
// partner that took the order's number: the advance's un-audit and void leave
// the new order's deposit at 0.
TEST_F(Settlement, AnAdvanceOverAClearedOrderLeavesANewOrdersDepositAlone) {
    const DocumentKind& order = ld::purchase::purchaseOrderKind();
    const auto savedOrder = [&] {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"往来甲"_s},
                    {u"cxyje"_s, 0.0}, {u"zffs"_s, u"现金"_s}};
        d.lines.push_back(ld::family::namedLine(order, {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s},
                                                        {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0}, {u"dj"_s, 500.0},
                                                        {u"je"_s, 500.0}, {u"zk"_s, 1.0}}));
        const SaveResult r = ld::family::saveDocument(conn(), order, d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(ld::family::auditDocument(conn(), order, r.djbh, kOperator, kDecimals).ok());
        return r.djbh;
    };
    const auto deposit = [&](const QString& djbh) {
        return conn().scalar(u"SELECT cwyje FROM sp_cgddb WHERE djbh = ?"_s, {djbh}).toDouble();
    };
    const QString cd = savedOrder();
    const auto advanceOn = [&] {
        DocumentDraft md;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                     {u"lx"_s, paymentKind().advanceType()}, {u"total"_s, u"250"_s}, {u"dddh"_s, cd}};
        const SaveResult r = saveMoneyDocument(conn(), paymentKind(), md, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(auditMoneyDocument(conn(), paymentKind(), r.djbh, kOperator, kDecimals).ok());
        return r.djbh;
    };
    const QString unaudited = advanceOn(), voided = advanceOn();
    ASSERT_DOUBLE_EQ(deposit(cd), 500);
    clearedByAnEarlierVersion(order);
    ASSERT_EQ(savedOrder(), cd) << "the number given again";
    EXPECT_TRUE(unauditMoneyDocument(conn(), paymentKind(), unaudited, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(deposit(cd), 0);
    EXPECT_TRUE(voidMoneyDocument(conn(), paymentKind(), voided, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(deposit(cd), 0);
}

// A money document's audit books money only against documents in effect.
struct OutOfEffectCase {
    const char* name;
    const char* dh;       // the line's document
    const char* change;   // what became of the document after the line was made
    const char* message;
};

class OutOfEffect : public Settlement, public ::testing::WithParamInterface<OutOfEffectCase> {};

TEST_P(OutOfEffect, TheMoneyAuditRefusesItsLine) {
    const OutOfEffectCase& t = GetParam();
    const QString dh = QString::fromLatin1(t.dh);
    const QString cj = audited(kindOf(u"CJ"_s), 100, 0);
    const QString money = writeOff(cj, 60);
    const QString target = dh.isEmpty() ? cj : dh;
    if (target != cj) conn().execute(u"UPDATE sp_fkdjlb SET dh = ? WHERE djbh = ?"_s, {target, money});
    const QString change = QString::fromLatin1(t.change);
    if (change == u"unaudited"_s) {
        ASSERT_TRUE(ld::family::unauditDocument(conn(), kindOf(u"CJ"_s), cj, kOperator, kDecimals).ok());
    } else if (change == u"voided"_s) {
        ASSERT_TRUE(ld::family::voidDocument(conn(), kindOf(u"CJ"_s), cj, kOperator, kDecimals).ok());
    } else if (change == u"deleted"_s) {
        ASSERT_TRUE(ld::family::unauditDocument(conn(), kindOf(u"CJ"_s), cj, kOperator, kDecimals).ok());
        ASSERT_TRUE(ld::family::deleteDocument(conn(), kindOf(u"CJ"_s), cj).ok());
    }
    const QString message = QString::fromUtf8(t.message).arg(target);
    EXPECT_EQ(auditMoneyDocument(conn(), paymentKind(), money, kOperator, kDecimals).message, message);
    EXPECT_EQ(value(money, "sfsh").toString(), u"N"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_cgjhb WHERE yje <> 0"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfEffect,
    ::testing::Values(OutOfEffectCase{"unaudited", "", "unaudited", "采购单据%1没有审核,不能使用!"},
                      OutOfEffectCase{"voided", "", "voided", "采购单据%1已经作废,不能使用!"},
                      OutOfEffectCase{"deleted", "", "deleted", "无此采购单据%1!"},
                      OutOfEffectCase{"never_there", "CJ404", "", "无此采购单据%1!"},
                      OutOfEffectCase{"of_the_other_side", "XC1", "", "无此采购单据%1!"}),
    [](const auto& i) { return std::string(i.param.name); });

// An update keeps the money booked and settles the document again by its new
// total; so does the audit, which adds what is paid on the spot.
struct SettledFlagCase {
    const char* name;
    const char* prefix;
    double yje;           // booked before the update
    double total;         // the updated total
    double paid;          // paid on the spot at the audit
    const char* sfcwSaved;
    double yjeAudited;
    const char* sfcwAudited;
};

class SettledFlag : public Settlement, public ::testing::WithParamInterface<SettledFlagCase> {};

TEST_P(SettledFlag, FollowsTheTotalAfterUpdateAndAudit) {
    const SettledFlagCase& t = GetParam();
    const DocumentKind& k = kindOf(QString::fromLatin1(t.prefix));
    const QString djbh = document(k, 10, 0);
    // Money booked while the document was unaudited: only data written before
    // un-audit was held by its write-offs has that.
    conn().execute(u"UPDATE "_s + k.tables.headerTable + u" SET yje = ?, sfcw = 'Y' WHERE djbh = ?"_s,
                   {t.yje, djbh});
    DocumentDraft u = draft(t.total, t.paid);
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = djbh;
    const SaveResult r = ld::family::saveDocument(conn(), k, u, kOperator, kDecimals);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(value(djbh, "ze").toDouble(), t.total);
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), t.yje);
    EXPECT_EQ(value(djbh, "sfcw").toString(), QString::fromLatin1(t.sfcwSaved));
    ASSERT_TRUE(ld::family::auditDocument(conn(), k, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), t.yjeAudited);
    EXPECT_EQ(value(djbh, "sfcw").toString(), QString::fromLatin1(t.sfcwAudited));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettledFlag,
    ::testing::Values(SettledFlagCase{"raised_total_is_open_again", "CJ", 30, 50, 0, "N", 30, "N"},
                      SettledFlagCase{"lowered_total_is_settled", "CJ", 30, 20, 0, "Y", 30, "Y"},
                      SettledFlagCase{"paid_on_the_spot_settles_the_rest", "CJ", 30, 50, 20, "N", 50, "Y"},
                      SettledFlagCase{"negative_total_reached", "CJ", -40, -40, 0, "Y", -40, "Y"},
                      SettledFlagCase{"negative_total_not_reached", "CJ", -10, -40, 0, "N", -10, "N"},
                      SettledFlagCase{"zero_total", "CJ", 0, 0, 0, "Y", 0, "Y"},
                      SettledFlagCase{"delivery_raised_total", "XC", 30, 45, 0, "N", 30, "N"},
                      SettledFlagCase{"delivery_received_on_the_spot", "XC", 30, 45, 15, "N", 45, "Y"}),
    [](const auto& i) { return std::string(i.param.name); });

// As the operator meets it: a receipt paid by a payment cannot be un-audited
// until the payment is; edited to a larger total and audited again, it is
// picked again in the payment, and is open in the payment picker for what
// the payment leaves.
TEST_F(Settlement, AReceiptPaidByAPaymentIsEditedAfterThePaymentIsUnaudited) {
    const DocumentKind& k = kindOf(u"CJ"_s);
    const QString cj = audited(k, 30, 0);
    const QString yf = writeOff(cj, 30);
    ASSERT_TRUE(auditMoneyDocument(conn(), paymentKind(), yf, kOperator, kDecimals).ok());
    EXPECT_EQ(value(cj, "sfcw").toString(), u"Y"_s);
    EXPECT_EQ(ld::family::unauditDocument(conn(), k, cj, kOperator, kDecimals).message, heldBy(u"CJ"_s));
    ASSERT_TRUE(unauditMoneyDocument(conn(), paymentKind(), yf, kOperator, kDecimals).ok());
    ASSERT_TRUE(ld::family::unauditDocument(conn(), k, cj, kOperator, kDecimals).ok());
    DocumentDraft u = draft(50, 0);
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = cj;
    ASSERT_TRUE(ld::family::saveDocument(conn(), k, u, kOperator, kDecimals).ok());
    ASSERT_TRUE(ld::family::auditDocument(conn(), k, cj, kOperator, kDecimals).ok());
    // The payment's line still shows the receipt as it was when picked: the
    // audit asks for it to be picked again, and the payment saved with the
    // receipt as it is now audits.
    EXPECT_EQ(auditMoneyDocument(conn(), paymentKind(), yf, kOperator, kDecimals).message,
              ld::database::writeOffRefusal(ld::database::paymentSide(), cj, ld::database::SettleBar::Changed, {}));
    EXPECT_DOUBLE_EQ(value(cj, "yje").toDouble(), 0);
    const std::optional<SettledDocument> now = settledDocument(conn(), paymentKind(), cj);
    ASSERT_TRUE(now.has_value());
    LineDraft picked = makeWriteOffLine(paymentKind(), *now, kDecimals);
    picked.values[WriteOffColumn::bckje] = 30.0;
    settleLine(picked, kDecimals);
    DocumentDraft repicked;
    repicked.mode = DocumentDraft::Mode::Update;
    repicked.djbh = yf;
    repicked.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                       {u"lx"_s, paymentKind().types[1]}};
    repicked.lines = {picked};
    ASSERT_TRUE(saveMoneyDocument(conn(), paymentKind(), repicked, kOperator, kDecimals).ok());
    ASSERT_TRUE(auditMoneyDocument(conn(), paymentKind(), yf, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(cj, "ze").toDouble(), 50);
    EXPECT_DOUBLE_EQ(value(cj, "yje").toDouble(), 30);
    EXPECT_EQ(value(cj, "sfcw").toString(), u"N"_s);
    auto q = conn().exec(pickerSql(paymentKind(), u"CJ"_s, PickerList::Open, true), {u"S01"_s});
    ASSERT_TRUE(q.next()) << "the receipt is open again";
    EXPECT_EQ(q.text(u"djbh"_s), cj);
    EXPECT_DOUBLE_EQ(q.number(u"ze"_s), 50);
    EXPECT_DOUBLE_EQ(q.number(u"yje"_s), 30);
    EXPECT_DOUBLE_EQ(q.number(u"wje"_s), 20);
    EXPECT_FALSE(q.next());
    expectConsistent("end");
}

// Two PCs: one un-audits (or voids) a document while the other audits, in the
// money list, the money document writing money off it (the document's own
// automatic one written unaudited, or a payment of its own). Exactly one of
// them goes through; an audited money document is never removed; the money
// stays consistent after every round; and the locks are taken in one order,
// so the server never undoes either for a deadlock.
struct RaceCase {
    const char* name;
    const char* prefix;
    bool voiding;
    bool automatic;
};

class Race : public Settlement, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(Race, OneOfTheTwoWinsAndTheMoneyStaysConsistent) {
    const RaceCase& t = GetParam();
    const QString prefix = QString::fromLatin1(t.prefix);
    const DocumentKind& k = kindOf(prefix);
    const MoneyKind& m = moneyOf(prefix);
    if (t.automatic) automaticMoney(k, "2");
    auto undoing = database().openAnother();
    auto auditing = database().openAnother();
    const long retriedBefore = ld::family::retriedOperations();
    for (int round = 0; round < 60; ++round) {
        const std::string at = "round " + std::to_string(round);
        const QString djbh = audited(k, 100, t.automatic ? 30 : 0);
        const QString money = t.automatic ? value(djbh, "cwdh").toString() : writeOff(djbh, m.negated(djbh) ? -30 : 30);
        ASSERT_FALSE(money.isEmpty()) << at;
        std::atomic<int> ready{0};
        Outcome undone, paid;
        std::thread a([&] {
            ++ready;
            while (ready.load() < 2) {}
            undone = t.voiding ? ld::family::voidDocument(*undoing, k, djbh, kOperator, kDecimals)
                               : ld::family::unauditDocument(*undoing, k, djbh, kOperator, kDecimals);
        });
        std::thread b([&] {
            ++ready;
            while (ready.load() < 2) {}
            paid = auditMoneyDocument(*auditing, m, money, kOperator, kDecimals);
        });
        a.join();
        b.join();
        EXPECT_NE(undone.ok(), paid.ok()) << at << ": " << undone.message.toStdString() << " | "
                                          << paid.message.toStdString();
        if (paid.ok()) {
            EXPECT_EQ(undone.message, heldBy(prefix)) << at;
            EXPECT_EQ(value(money, "sfsh").toString(), u"Y"_s) << at << ": the audited money document is kept";
            EXPECT_EQ(value(djbh, "sfsh").toString(), u"Y"_s) << at;
            EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 30) << at;
        } else {
            EXPECT_EQ(paid.message, t.automatic ? u"没有要审核的数据!"_s
                                                : m.settledNoun() + djbh + u"没有审核,不能使用!"_s)
                << at;
            EXPECT_EQ(value(money, "djbh").isValid(), !t.automatic) << at;
            EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0) << at;
        }
        expectConsistent(at);
    }
    EXPECT_EQ(ld::family::retriedOperations(), retriedBefore) << "operations undone for a deadlock";
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, Race,
    ::testing::Values(RaceCase{"receipt_unaudit_against_its_payment", "CJ", false, true},
                      RaceCase{"receipt_void_against_its_payment", "CJ", true, true},
                      RaceCase{"receipt_unaudit_against_a_payment", "CJ", false, false},
                      RaceCase{"delivery_void_against_its_receipt", "XC", true, true}),
    [](const auto& i) { return std::string(i.param.name); });

// The texts of a save: a fault while the number is drawn, and the amount paid
// with the document named by its own label. PostgreSQL draws the number and
// writes the document with one statement; SQLite draws the number (the day
// from this machine's clock), then writes the header and the line, each step
// with its text.
TEST_F(Settlement, AFaultWhileTheNumberIsDrawnSaysSo) {
    const DocumentKind& k = kindOf(u"CJ"_s);
    int failures = 0;
    QStringList texts;  // in order, a run of one text kept once
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        const SaveResult r = ld::family::saveDocument(conn(), k, draft(10, 0), kOperator, kDecimals);
        conn().failStatement(0);
        if (r.ok()) break;
        ++failures;
        if (texts.isEmpty() || texts.back() != r.message) texts << r.message;
        ASSERT_LT(n, 20);
    }
    EXPECT_GE(failures, ld::test::fewestSaveStatements());
    // The warehouse is held to the list before the number is drawn.
    const QString number = u"生成编号时出现错误!"_s, saving = u"保存数据时出现错误!"_s;
    const QStringList expected = conn().dialect().isSqlite()
                                     ? QStringList{saving, number, saving, u"保存商品编号A时出现错误!"_s}
                                     : QStringList{saving, number};
    EXPECT_EQ(texts.join(u" | "_s).toStdString(), expected.join(u" | "_s).toStdString());
}

struct LabelCase {
    const char* name;
    const char* prefix;
    const char* label;
};

class PaidLabel : public Settlement, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PaidLabel, NamesTheAmountAsTheFormLabelsIt) {
    const LabelCase& t = GetParam();
    const DocumentKind& k = kindOf(QString::fromLatin1(t.prefix));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        const SaveResult r = ld::family::saveDocument(conn(), k, draft(10, bad), kOperator, kDecimals);
        EXPECT_EQ(r.message, QString::fromUtf8(t.label) + QString::fromUtf8(std::isnan(bad) ? "不是有效的数值,不能保存!"
                                                                                            : "超出了允许的范围,不能保存!"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaidLabel,
                         ::testing::Values(LabelCase{"receipt", "CJ", "付款金额"},
                                           LabelCase{"purchase_return", "CT", "收款金额"},
                                           LabelCase{"delivery", "XC", "收款金额"},
                                           LabelCase{"sales_return", "XT", "付款金额"}),
                         [](const auto& i) { return std::string(i.param.name); });

QString heldByOffset(const QString& prefix) {
    return prefix.startsWith(u"X"_s)
               ? u"此单据已经在预收冲应收中冲了款,请先到预收冲应收管理中删除该冲款再操作!"_s
               : u"此单据已经在预付冲应付中冲了款,请先到预付冲应付管理中删除该冲款再操作!"_s;
}

// A document offset by an advance is held as one written off by a payment:
// un-audit, void, delete and an edit are refused, and nothing moves, until
// the offset is deleted in the offset list.
struct OffsetHeldCase {
    const char* name;
    const char* prefix;
    enum { Unaudit, Void, Delete, Edit } step;
};

class OffsetHeld : public Settlement, public ::testing::WithParamInterface<OffsetHeldCase> {};

TEST_P(OffsetHeld, UntilTheOffsetIsDeleted) {
    const OffsetHeldCase& t = GetParam();
    const QString prefix = QString::fromLatin1(t.prefix);
    const DocumentKind& k = kindOf(prefix);
    const QString djbh = audited(k, 100, 0);
    // A document the money side holds negated is offset by a negative advance.
    const double sign = moneyOf(prefix).negated(djbh) ? -1 : 1;
    const QString adv = advance(prefix, sign * 500);
    const Outcome offsetSaved = offset(adv, offsetLine(djbh, sign * 60));
    ASSERT_TRUE(offsetSaved.ok()) << offsetSaved.message.toStdString();
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 60);
    expectConsistent("offset");
    if (t.step == OffsetHeldCase::Delete) {
        // Only data written before this rule leaves such a document unaudited.
        conn().execute(u"UPDATE "_s + k.tables.headerTable + u" SET sfsh = 'N' WHERE djbh = ?"_s, {djbh});
    }
    const auto step = [&]() -> Outcome {
        switch (t.step) {
        case OffsetHeldCase::Unaudit: return ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals);
        case OffsetHeldCase::Void: return ld::family::voidDocument(conn(), k, djbh, kOperator, kDecimals);
        case OffsetHeldCase::Delete: return ld::family::deleteDocument(conn(), k, djbh);
        case OffsetHeldCase::Edit: {
            const Outcome o = ld::family::unauditDocument(conn(), k, djbh, kOperator, kDecimals);
            if (!o.ok()) return o;
            DocumentDraft u = draft(10, 0);
            u.mode = DocumentDraft::Mode::Update;
            u.djbh = djbh;
            const SaveResult r = ld::family::saveDocument(conn(), k, u, kOperator, kDecimals);
            if (!r.ok()) return {.ret = 1, .message = r.message};
            return ld::family::auditDocument(conn(), k, djbh, kOperator, kDecimals);
        }
        }
        return {};
    };
    const Outcome refused = step();
    EXPECT_EQ(refused.message, heldByOffset(prefix));
    EXPECT_EQ(value(djbh, "sfsh").toString(), t.step == OffsetHeldCase::Delete ? u"N"_s : u"Y"_s);
    EXPECT_EQ(value(djbh, "sfzf").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(value(djbh, "ze").toDouble(), 100);
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 60);
    EXPECT_DOUBLE_EQ(value(adv, "ycje").toDouble(), sign * 60);
    if (t.step != OffsetHeldCase::Delete) expectConsistent("refused");

    ASSERT_TRUE(ld::family::removeStoredLines(conn(), offsetsOf(prefix).document(), adv, kOffsetLineSet, kOperator,
                                              kDecimals)
                    .ok());
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0);
    const Outcome done = step();
    ASSERT_TRUE(done.ok()) << done.message.toStdString();
    expectConsistent("after");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetHeld,
    ::testing::Values(OffsetHeldCase{"receipt_unaudit", "CJ", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"receipt_void", "CJ", OffsetHeldCase::Void},
                      OffsetHeldCase{"receipt_delete", "CJ", OffsetHeldCase::Delete},
                      OffsetHeldCase{"receipt_edit", "CJ", OffsetHeldCase::Edit},
                      OffsetHeldCase{"purchase_return_unaudit", "CT", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"purchase_return_void", "CT", OffsetHeldCase::Void},
                      OffsetHeldCase{"purchase_return_delete", "CT", OffsetHeldCase::Delete},
                      OffsetHeldCase{"purchase_return_edit", "CT", OffsetHeldCase::Edit},
                      OffsetHeldCase{"purchase_exchange_unaudit", "CH", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"purchase_exchange_void", "CH", OffsetHeldCase::Void},
                      OffsetHeldCase{"purchase_exchange_delete", "CH", OffsetHeldCase::Delete},
                      OffsetHeldCase{"purchase_exchange_edit", "CH", OffsetHeldCase::Edit},
                      OffsetHeldCase{"delivery_unaudit", "XC", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"delivery_void", "XC", OffsetHeldCase::Void},
                      OffsetHeldCase{"delivery_delete", "XC", OffsetHeldCase::Delete},
                      OffsetHeldCase{"delivery_edit", "XC", OffsetHeldCase::Edit},
                      OffsetHeldCase{"sales_return_unaudit", "XT", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"sales_return_void", "XT", OffsetHeldCase::Void},
                      OffsetHeldCase{"sales_return_delete", "XT", OffsetHeldCase::Delete},
                      OffsetHeldCase{"sales_return_edit", "XT", OffsetHeldCase::Edit},
                      OffsetHeldCase{"sales_exchange_unaudit", "XH", OffsetHeldCase::Unaudit},
                      OffsetHeldCase{"sales_exchange_void", "XH", OffsetHeldCase::Void},
                      OffsetHeldCase{"sales_exchange_delete", "XH", OffsetHeldCase::Delete},
                      OffsetHeldCase{"sales_exchange_edit", "XH", OffsetHeldCase::Edit}),
    [](const auto& i) { return std::string(i.param.name); });

// Two PCs: one un-audits (or voids) a document while the other saves an
// offset against it. Exactly one goes through, and no offset line is ever
// left against a document out of effect.
struct OffsetRaceCase {
    const char* name;
    const char* prefix;
    bool voiding;
};

class OffsetRace : public Settlement, public ::testing::WithParamInterface<OffsetRaceCase> {};

TEST_P(OffsetRace, OneOfTheTwoWinsAndNoOffsetIsLeftBehind) {
    const OffsetRaceCase& t = GetParam();
    const QString prefix = QString::fromLatin1(t.prefix);
    const DocumentKind& k = kindOf(prefix);
    const QString adv = advance(prefix, 100000);
    auto undoing = database().openAnother();
    auto offsetting = database().openAnother();
    const long retriedBefore = ld::family::retriedOperations();
    for (int round = 0; round < 60; ++round) {
        const std::string at = "round " + std::to_string(round);
        const QString djbh = audited(k, 100, 0);
        const LineDraft line = offsetLine(djbh, 30);
        std::atomic<int> ready{0};
        Outcome undone, offsetDone;
        std::thread a([&] {
            ++ready;
            while (ready.load() < 2) {}
            undone = t.voiding ? ld::family::voidDocument(*undoing, k, djbh, kOperator, kDecimals)
                               : ld::family::unauditDocument(*undoing, k, djbh, kOperator, kDecimals);
        });
        std::thread b([&] {
            ++ready;
            while (ready.load() < 2) {}
            offsetDone = offset(adv, line, offsetting.get());
        });
        a.join();
        b.join();
        EXPECT_NE(undone.ok(), offsetDone.ok())
            << at << ": " << undone.message.toStdString() << " | " << offsetDone.message.toStdString();
        if (offsetDone.ok()) {
            EXPECT_EQ(undone.message, heldByOffset(prefix)) << at;
            EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 30) << at;
        } else {
            const QString noun = moneyOf(prefix).settledNoun();
            EXPECT_EQ(offsetDone.message, noun + djbh + (t.voiding ? u"已经作废,不能使用!"_s : u"没有审核,不能使用!"_s))
                << at;
            EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0) << at;
        }
        expectConsistent(at);
        if (HasFailure()) return;
    }
    EXPECT_EQ(ld::family::retriedOperations(), retriedBefore) << "operations undone for a deadlock";
}

INSTANTIATE_TEST_SUITE_P(Rounds, OffsetRace,
                         ::testing::Values(OffsetRaceCase{"receipt_unaudit", "CJ", false},
                                           OffsetRaceCase{"delivery_void", "XC", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A payment or receipt writes off only its own partner's documents: a
// document moved to another partner before the money document's save, or
// between its save and its audit, is refused, naming the document and the
// partner, and nothing is written; without the line the money document audits.
struct PartnerCase {
    const char* name;
    const char* prefix;
    bool movedBeforeSave;
};

class OtherPartner : public Settlement, public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(OtherPartner, ARefusedLineBooksNothing) {
    const PartnerCase& t = GetParam();
    const QString prefix = QString::fromLatin1(t.prefix);
    const DocumentKind& k = kindOf(prefix);
    const MoneyKind& m = moneyOf(prefix);
    const QString djbh = audited(k, 100, 0);
    const QString refusal = m.settledNoun() + djbh + u"已经不属于往来单位S01,不能使用!"_s;
    QString money;
    if (t.movedBeforeSave) {
        moveToPartner(k, djbh, u"S02"_s);
        const SaveResult r = saveWriteOff(djbh, 40);
        EXPECT_EQ(r.message, refusal);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + m.side->headerTable), 0) << "nothing written";
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + m.side->lineTable), 0) << "nothing written";
        // Saved without the line, as a total, it goes through.
        DocumentDraft md;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                     {u"lx"_s, m.types[1]}, {u"total"_s, u"40"_s}};
        const SaveResult plain = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        ASSERT_TRUE(plain.ok()) << plain.message.toStdString();
        money = plain.djbh;
    } else {
        money = writeOff(djbh, 40);
        moveToPartner(k, djbh, u"S02"_s);
        EXPECT_EQ(auditMoneyDocument(conn(), m, money, kOperator, kDecimals).message, refusal);
        EXPECT_EQ(value(money, "sfsh").toString(), u"N"_s);
        EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0);
        expectConsistent("refused");
        // The line removed, the money document audits.
        DocumentDraft md;
        md.mode = DocumentDraft::Mode::Update;
        md.djbh = money;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                     {u"lx"_s, m.types[1]}, {u"total"_s, u"40"_s}};
        const SaveResult r = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
    }
    const Outcome audited = auditMoneyDocument(conn(), m, money, kOperator, kDecimals);
    ASSERT_TRUE(audited.ok()) << audited.message.toStdString();
    EXPECT_DOUBLE_EQ(value(djbh, "yje").toDouble(), 0);
    EXPECT_EQ(value(djbh, "wldwbh").toString(), u"S02"_s);
    expectConsistent("audited");
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherPartner,
                         ::testing::Values(PartnerCase{"purchase_before_save", "CJ", true},
                                           PartnerCase{"purchase_before_audit", "CJ", false},
                                           PartnerCase{"sales_before_save", "XC", true},
                                           PartnerCase{"sales_before_audit", "XC", false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
