// A payment, receipt or advance saved without a partner settles one
// partner's documents only: it takes the partner of the document its first
// settling line names, and every other line is held to that partner by the
// one settling rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "family/document_ops.h"
#include "money/money_ops.h"
#include "money/offset_ops.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::money;
using ld::family::DocumentDraft;
using ld::family::DocumentKind;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;

struct Side {
    const DocumentKind& documents;
    const MoneyKind& money;
    const OffsetKind& offsets;
};
Side sideOf(const QString& prefix) {
    if (prefix == u"XC"_s) return {ld::sales::salesDeliveryKind(), receiptKind(), advanceReceiptOffsetKind()};
    return {ld::purchase::purchaseReceiptKind(), paymentKind(), prepaymentOffsetKind()};
}

class PartnerlessMoney : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('S01', '往来甲', 'N'), "
                       "('S02', '往来乙', 'N')"_s);
        conn().execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
    }
    // An audited document of `partner` of total 100, nothing paid.
    QString audited(const DocumentKind& k, const QString& partner) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, partner}, {u"wldwmc"_s, partner},
                    {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, 0.0}, {u"zffs"_s, u"现金"_s}};
        d.lines.push_back(ld::family::namedLine(k, {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s},
                                                    {u"sl"_s, 1.0}, {u"dj"_s, 100.0}, {u"je"_s, 100.0}, {u"zk"_s, 1.0}}));
        const SaveResult r = ld::family::saveDocument(conn(), k, d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        const Outcome o = ld::family::auditDocument(conn(), k, r.djbh, kOperator, kDecimals);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return r.djbh;
    }
    // A line writing `bckje` off `dh`, as the entry forms make it.
    LineDraft line(const MoneyKind& m, const QString& dh, double bckje) {
        const SettledLookup found = lookupSettledDocument(conn(), m, dh, u""_s, true, kDecimals);
        EXPECT_TRUE(found.ok()) << dh.toStdString() << found.message.toStdString();
        LineDraft l = found.line;
        l.values[WriteOffColumn::bckje] = bckje;
        settleLine(l, kDecimals);
        return l;
    }
    DocumentDraft partnerless(const QString& lx) {
        DocumentDraft md;
        md.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u""_s}, {u"zffs"_s, u"现金"_s}, {u"lx"_s, lx}};
        return md;
    }
    QString text(const QString& table, const QString& djbh, const char* column) {
        return conn()
            .scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s + table + u" WHERE djbh = ?"_s, {djbh})
            .toString();
    }
    double yje(const Side& s, const QString& djbh) {
        return conn()
            .scalar(u"SELECT yje FROM "_s + s.money.side->settledTable + u" WHERE djbh = ?"_s, {djbh})
            .toDouble();
    }
    int count(const QString& table) { return conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
    // Settling lines (write-off or offset) whose document belongs to another
    // partner than their money document.
    int otherPartnersLines(const Side& s) {
        int n = 0;
        for (const QString& lines : {s.money.side->lineTable, s.money.side->offsetLineTable})
            n += conn()
                     .scalar(u"SELECT COUNT(*) FROM "_s + lines + u" l JOIN "_s + s.money.side->headerTable +
                             u" h ON h.djbh = l.djbh JOIN "_s + s.money.side->settledTable +
                             u" d ON d.djbh = l.dh WHERE d.wldwbh <> h.wldwbh"_s)
                     .toInt();
        return n;
    }
};

struct PartnerlessCase {
    const char* name;
    const char* prefix;  // the settled documents' side
    bool advance;        // offsets of an advance, else write-off lines
    bool twoPartners;    // the second document belongs to S02
};

class Partnerless : public PartnerlessMoney, public ::testing::WithParamInterface<PartnerlessCase> {};

// Lines of one partner save (the partner and its details filled in) and audit
// or offset; a line of a second partner is refused naming the document and
// the partner taken, and nothing is written. An advance saved without lines
// keeps no partner until its first offsets.
TEST_P(Partnerless, TakesTheFirstLinesPartnerAndHoldsEveryLineToIt) {
    const PartnerlessCase& t = GetParam();
    const Side s = sideOf(QString::fromLatin1(t.prefix));
    const MoneyKind& m = s.money;
    const QString header = m.side->headerTable;
    const QString first = audited(s.documents, u"S01"_s);
    const QString second = audited(s.documents, t.twoPartners ? u"S02"_s : u"S01"_s);
    const QString refusal = m.settledNoun() + second + u"已经不属于往来单位S01,不能使用!"_s;
    const std::vector<LineDraft> lines{line(m, first, 40), line(m, second, 30)};
    QString money;
    if (t.advance) {
        DocumentDraft md = partnerless(m.advanceType());
        md.header.insert(u"total"_s, u"100"_s);
        const SaveResult r = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        money = r.djbh;
        ASSERT_TRUE(auditMoneyDocument(conn(), m, money, kOperator, kDecimals).ok());
        EXPECT_EQ(text(header, money, "wldwbh"), QString()) << "no lines, no partner";
        const Outcome o = ld::family::editStoredLines(
            conn(), s.offsets.document(), {.djbh = money, .set = kOffsetLineSet, .basis = {}, .lines = lines}, kOperator,
            kDecimals);
        if (t.twoPartners) {
            EXPECT_EQ(o.message, refusal);
            EXPECT_EQ(count(s.offsets.side->lineTable), 0) << "nothing written";
            EXPECT_EQ(text(header, money, "wldwbh"), QString());
            EXPECT_DOUBLE_EQ(text(header, money, "ycje").toDouble(), 0);
        } else {
            ASSERT_TRUE(o.ok()) << o.message.toStdString();
            EXPECT_DOUBLE_EQ(text(header, money, "ycje").toDouble(), 70);
        }
    } else {
        DocumentDraft md = partnerless(m.types[1]);
        md.lines = lines;
        const SaveResult r = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        if (t.twoPartners) {
            EXPECT_EQ(r.message, refusal);
            EXPECT_EQ(count(header), 0) << "nothing written";
            EXPECT_EQ(count(m.side->lineTable), 0) << "nothing written";
        } else {
            ASSERT_TRUE(r.ok()) << r.message.toStdString();
            money = r.djbh;
            EXPECT_EQ(text(header, money, "wldwbh"), u"S01"_s) << "saved with the first line's partner";
            const Outcome o = auditMoneyDocument(conn(), m, money, kOperator, kDecimals);
            ASSERT_TRUE(o.ok()) << o.message.toStdString();
        }
    }
    if (t.twoPartners) {
        EXPECT_DOUBLE_EQ(yje(s, first), 0);
        EXPECT_DOUBLE_EQ(yje(s, second), 0);
    } else {
        EXPECT_EQ(text(header, money, "wldwbh"), u"S01"_s);
        EXPECT_EQ(text(header, money, "wldwmc"), u"往来甲"_s);
        EXPECT_DOUBLE_EQ(yje(s, first), 40);
        EXPECT_DOUBLE_EQ(yje(s, second), 30);
    }
    EXPECT_EQ(otherPartnersLines(s), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Partnerless,
                         ::testing::Values(PartnerlessCase{"payment_one_partner", "CJ", false, false},
                                           PartnerlessCase{"payment_two_partners", "CJ", false, true},
                                           PartnerlessCase{"receipt_one_partner", "XC", false, false},
                                           PartnerlessCase{"receipt_two_partners", "XC", false, true},
                                           PartnerlessCase{"prepayment_one_partner", "CJ", true, false},
                                           PartnerlessCase{"prepayment_two_partners", "CJ", true, true},
                                           PartnerlessCase{"advance_receipt_one_partner", "XC", true, false},
                                           PartnerlessCase{"advance_receipt_two_partners", "XC", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A payment or receipt stored without a partner over documents that belong
// to two partners by its audit (saved so by an earlier program, or a document
// moved to another partner meanwhile) is held there by the same rule: the
// partner of the document its first line names. Nothing is booked.
TEST_F(PartnerlessMoney, AStoredDocumentWithoutAPartnerIsHeldAtItsAudit) {
    for (const QString& prefix : {u"CJ"_s, u"XC"_s}) {
        SCOPED_TRACE(prefix.toStdString());
        const Side s = sideOf(prefix);
        const MoneyKind& m = s.money;
        const QString first = audited(s.documents, u"S01"_s), second = audited(s.documents, u"S01"_s);
        DocumentDraft md = partnerless(m.types[1]);
        md.lines = {line(m, first, 40), line(m, second, 30)};
        const SaveResult r = saveMoneyDocument(conn(), m, md, kOperator, kDecimals);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        conn().execute(u"UPDATE "_s + m.side->headerTable + u" SET wldwbh = '' WHERE djbh = ?"_s, {r.djbh});
        conn().execute(u"UPDATE "_s + m.side->settledTable + u" SET wldwbh = 'S02' WHERE djbh = ?"_s, {second});
        EXPECT_EQ(auditMoneyDocument(conn(), m, r.djbh, kOperator, kDecimals).message,
                  m.settledNoun() + second + u"已经不属于往来单位S01,不能使用!"_s);
        EXPECT_EQ(text(m.side->headerTable, r.djbh, "sfsh"), u"N"_s);
        EXPECT_DOUBLE_EQ(yje(s, first), 0);
        EXPECT_DOUBLE_EQ(yje(s, second), 0);
    }
}

// A line naming a document that has no partner (an older program's, or one
// whose partner was taken off) is treated alike in either order of the lines,
// at the save and at the audit: the partner is that of the first document
// that has one, and the document without one is refused as not belonging to
// it, with nothing written or booked.
struct NoPartnerCase {
    const char* name;
    const char* prefix;
    bool firstHasNone;  // the first document has no partner, else the second
};

class DocumentWithoutAPartner : public PartnerlessMoney, public ::testing::WithParamInterface<NoPartnerCase> {};

TEST_P(DocumentWithoutAPartner, IsRefusedInEitherOrderAtTheSaveAndAtTheAudit) {
    const NoPartnerCase& t = GetParam();
    const Side s = sideOf(QString::fromLatin1(t.prefix));
    const MoneyKind& m = s.money;
    const QString first = audited(s.documents, u"S01"_s), second = audited(s.documents, u"S01"_s);
    const QString none = t.firstHasNone ? first : second;
    const QString refusal = m.settledNoun() + none + u"已经不属于往来单位S01,不能使用!"_s;
    // Saved while both belonged to S01, stored without a partner since.
    DocumentDraft stored = partnerless(m.types[1]);
    stored.lines = {line(m, first, 40), line(m, second, 30)};
    const SaveResult r = saveMoneyDocument(conn(), m, stored, kOperator, kDecimals);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    conn().execute(u"UPDATE "_s + m.side->headerTable + u" SET wldwbh = '' WHERE djbh = ?"_s, {r.djbh});
    const std::vector<LineDraft> lines = stored.lines;
    conn().execute(u"UPDATE "_s + m.side->settledTable + u" SET wldwbh = '' WHERE djbh = ?"_s, {none});

    const int headers = count(m.side->headerTable), lineRows = count(m.side->lineTable);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "lines in reverse order" : "lines in order");
        DocumentDraft md = partnerless(m.types[1]);
        md.lines = lines;
        if (reversed) std::reverse(md.lines.begin(), md.lines.end());
        EXPECT_EQ(saveMoneyDocument(conn(), m, md, kOperator, kDecimals).message, refusal);
        EXPECT_EQ(count(m.side->headerTable), headers) << "nothing written";
        EXPECT_EQ(count(m.side->lineTable), lineRows) << "nothing written";
    }
    EXPECT_EQ(auditMoneyDocument(conn(), m, r.djbh, kOperator, kDecimals).message, refusal);
    EXPECT_EQ(text(m.side->headerTable, r.djbh, "sfsh"), u"N"_s);
    EXPECT_DOUBLE_EQ(yje(s, first), 0);
    EXPECT_DOUBLE_EQ(yje(s, second), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentWithoutAPartner,
                         ::testing::Values(NoPartnerCase{"payment_first_without", "CJ", true},
                                           NoPartnerCase{"payment_second_without", "CJ", false},
                                           NoPartnerCase{"receipt_first_without", "XC", true},
                                           NoPartnerCase{"receipt_second_without", "XC", false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
