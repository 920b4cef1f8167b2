#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <atomic>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "family/document_ops.h"
#include "kit/dataset/numbers.h"
#include "family/reports/report_query.h"
#include "money/money_ops.h"
#include "money/money_reports.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"
#include "support/faults.h"
#include "support/statement_texts.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::money;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;
using W = WriteOffColumn;

// Settled documents are written straight into their tables: only the columns
// the write-off reads and changes matter here.
void settled(ld::db::Connection& c, const QString& djbh, double ze, double yje = 0, const QString& wldwbh = u"S01"_s,
             const char* sfsh = "Y", const char* sfzf = "N") {
    const QString table = djbh.startsWith(u"X"_s) ? u"sp_xschb"_s : u"sp_cgjhb"_s;
    c.execute(u"INSERT INTO "_s + table +
                  u" (djbh, kdrq, wldwbh, wldwmc, ckbh, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) VALUES (?, ?, ?, '', '01', ?, ?, ?, ?, ?, 0, '')"_s,
              {djbh, QDate(2026, 3, 1), wldwbh, ze, yje, ld::family::settledFlag(ze, yje), QString::fromLatin1(sfsh),
               QString::fromLatin1(sfzf)});
}

class Money : public ld::test::DbTest {
protected:
    const MoneyKind& pay = paymentKind();
    const MoneyKind& rec = receiptKind();

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty) VALUES ('S01', '供应商甲', '北京', 'N'), "
                       "('S02', '供应商乙', '', 'N'), ('S09', '停用', '', 'Y')"_s);
        conn().execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
        conn().execute(u"INSERT INTO sp_ryb (rybh, ryxm, ryty) VALUES ('R1', '张三', 'N')"_s);
    }

    LineDraft lineFor(const MoneyKind& k, const QString& dh) {
        const SettledLookup l = lookupSettledDocument(conn(), k, dh, u""_s, true, kDecimals);
        EXPECT_TRUE(l.ok()) << l.message.toStdString();
        return l.line;
    }
    ld::family::DocumentDraft draft(const MoneyKind& k, const std::vector<LineDraft>& lines, const QString& lx = {}) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"S01"_s}, {u"zffs"_s, u"现金"_s},
                    {u"lx"_s, lx.isEmpty() ? k.types[1] : lx}};
        d.lines = lines;
        return d;
    }
    QString save(const MoneyKind& k, const ld::family::DocumentDraft& d) {
        const SaveResult r = saveMoneyDocument(conn(), k, d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    QVariant value(const QString& table, const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s + table + u" WHERE djbh = ?"_s,
                             {djbh});
    }
    double yje(const QString& djbh) {
        return value(djbh.startsWith(u"X"_s) ? u"sp_xschb"_s : u"sp_cgjhb"_s, djbh, "yje").toDouble();
    }
    QString sfcw(const QString& djbh) {
        return value(djbh.startsWith(u"X"_s) ? u"sp_xschb"_s : u"sp_cgjhb"_s, djbh, "sfcw").toString();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
};

// The line made from a settled document, and what auditing it does to that
// document: yje moves back to the document's own sign, sfcw by the rule.
struct WriteOffCase {
    const char* name;
    const char* dh;
    double ze, yje;        // the settled document as stored
    double bckje;          // the amount written off (line sign); NAN: the whole open amount
    double lineZe, lineYje, lineWje, lineHsje;
    double yjeAfter;
    const char* sfcwAfter;
};

class WriteOff : public Money, public ::testing::WithParamInterface<WriteOffCase> {};

TEST_P(WriteOff, LineAndAudit) {
    const WriteOffCase& t = GetParam();
    const QString dh = QString::fromLatin1(t.dh);
    settled(conn(), dh, t.ze, t.yje);
    const MoneyKind& k = dh.startsWith(u"X"_s) ? rec : pay;
    LineDraft l = lineFor(k, dh);
    if (!std::isnan(t.bckje)) l.values[W::bckje] = t.bckje;
    settleLine(l, kDecimals);
    EXPECT_DOUBLE_EQ(l.values[W::ze].toDouble(), t.lineZe);
    EXPECT_DOUBLE_EQ(l.values[W::yje].toDouble(), t.lineYje);
    EXPECT_DOUBLE_EQ(l.values[W::wje].toDouble(), t.lineWje);
    EXPECT_DOUBLE_EQ(l.values[W::hsje].toDouble(), t.lineHsje);
    EXPECT_EQ(l.values[W::rq].toDate(), QDate(2026, 3, 1));
    const QString djbh = save(k, draft(k, {l}));
    ASSERT_TRUE(auditMoneyDocument(conn(), k, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(yje(dh), t.yjeAfter);
    EXPECT_EQ(sfcw(dh), QString::fromLatin1(t.sfcwAfter));
    ASSERT_TRUE(unauditMoneyDocument(conn(), k, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(yje(dh), ld::dataset::roundTo(t.yje, kDecimals));
    EXPECT_EQ(sfcw(dh), ld::family::settledFlag(t.ze, ld::dataset::roundTo(t.yje, kDecimals)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOff,
    ::testing::Values(
        WriteOffCase{"receipt_whole", "CJ1", 100, 40, NAN, 100, 40, 60, 0, 100, "Y"},
        WriteOffCase{"receipt_part", "CJ2", 100, 40, 50, 100, 40, 60, 10, 90, "N"},
        WriteOffCase{"return_negated", "CT1", 100, 30, NAN, -100, -30, -70, 0, 100, "Y"},
        WriteOffCase{"return_part", "CT2", 100, 30, -20, -100, -30, -70, -50, 50, "N"},
        WriteOffCase{"purchase_exchange_negated", "CH1", 50, 0, NAN, -50, 0, -50, 0, 50, "Y"},
        WriteOffCase{"negative_total", "CJ3", -80, 0, -30, -80, 0, -80, -50, -30, "N"},
        WriteOffCase{"negative_total_reached", "CJ4", -80, -50, NAN, -80, -50, -30, 0, -80, "Y"},
        WriteOffCase{"overpaid", "CJ5", 100, 0, 120, 100, 0, 100, -20, 120, "Y"},
        WriteOffCase{"rounded_to_amount_decimals", "CJ6", 100.004, 0.006, 33.333, 100, 0.01, 99.99, 66.66, 33.34, "N"},
        WriteOffCase{"delivery", "XC1", 200, 0, 150, 200, 0, 200, 50, 150, "N"},
        WriteOffCase{"sales_return_negated", "XT1", 60, 0, NAN, -60, 0, -60, 0, 60, "Y"},
        WriteOffCase{"sales_exchange_as_stored", "XH1", 60, 10, NAN, 60, 10, 50, 0, 60, "Y"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Money, AuditUnauditVoidMoveEveryWrittenOffDocumentAndRefuseWrongStates) {
    settled(conn(), u"CJA"_s, 100, 0);
    settled(conn(), u"CJB"_s, 300, 100);
    settled(conn(), u"CTA"_s, 70, 0);
    std::vector<LineDraft> lines{lineFor(pay, u"CJA"_s), lineFor(pay, u"CJB"_s), lineFor(pay, u"CTA"_s)};
    lines[1].values[W::bckje] = 50;
    const QString djbh = save(pay, draft(pay, lines));
    EXPECT_TRUE(djbh.startsWith(u"YF"_s + conn().serverTime().date().toString(u"yyMMdd"_s)));
    EXPECT_DOUBLE_EQ(value(u"sp_fkdb"_s, djbh, "ze").toDouble(), 100 + 50 - 70);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "djlx").toString(), u"手动生成"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "wldwmc").toString(), u"供应商甲"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "sfone").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(yje(u"CJA"_s), 0) << "saving settles nothing";

    EXPECT_EQ(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"此单据还没有审核,不能进行反审操作!"_s);
    EXPECT_EQ(voidMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message,
              u"此单据还没有审核,不能作废,如不需要请直接删除!"_s);
    ASSERT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_EQ(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"此单据已经审核过了,不能再审核了!"_s);
    EXPECT_EQ(deleteMoneyDocument(conn(), pay, djbh).message, u"审核过的单据不能删除!"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "shrxm").toString(), u"系统管理员"_s);
    const std::vector<std::tuple<QString, double, QString>> audited{
        {u"CJA"_s, 100, u"Y"_s}, {u"CJB"_s, 150, u"N"_s}, {u"CTA"_s, 70, u"Y"_s}};
    for (const auto& [dh, y, flag] : audited) {
        EXPECT_DOUBLE_EQ(yje(dh), y) << dh.toStdString();
        EXPECT_EQ(sfcw(dh), flag) << dh.toStdString();
    }
    ASSERT_TRUE(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_TRUE(value(u"sp_fkdb"_s, djbh, "shrq").isNull());
    const std::vector<std::tuple<QString, double, QString>> restored{
        {u"CJA"_s, 0, u"N"_s}, {u"CJB"_s, 100, u"N"_s}, {u"CTA"_s, 0, u"N"_s}};
    for (const auto& [dh, y, flag] : restored) {
        EXPECT_DOUBLE_EQ(yje(dh), y) << dh.toStdString();
        EXPECT_EQ(sfcw(dh), flag) << dh.toStdString();
    }
    ASSERT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    ASSERT_TRUE(voidMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    for (const auto& [dh, y, flag] : restored) EXPECT_DOUBLE_EQ(yje(dh), y) << dh.toStdString();
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "sfsh").toString(), u"Y"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "sfzf").toString(), u"Y"_s);
    EXPECT_EQ(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"此单据已经作废,不能进行反审操作!"_s);
    EXPECT_EQ(voidMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"此单据已经作废过了,不能再作废了!"_s);
}

// The audit books money only against documents in effect and refuses, naming
// it, a line of no document, of the other side, unaudited or void; un-audit
// and void take back what is booked, and say why they cannot while a line's
// document is gone (what it booked there has nowhere to go back to).
TEST_F(Money, TheAuditRefusesLinesOfDocumentsOutOfEffectAndUndoALineOfAGoneOne) {
    settled(conn(), u"CJA"_s, 100, 0);
    settled(conn(), u"CJB"_s, 100, 0);
    settled(conn(), u"XCA"_s, 100, 0);
    LineDraft a = lineFor(pay, u"CJA"_s), b = lineFor(pay, u"CJB"_s);
    LineDraft ghost = a, other = a;
    ghost.values[W::dh] = u"CJ404"_s;
    other.values[W::dh] = u"XCA"_s;
    for (const auto& [line, message] : {std::pair{ghost, u"无此采购单据CJ404!"_s}, std::pair{other, u"无此采购单据XCA!"_s}}) {
        const QString djbh = save(pay, draft(pay, {a, line}));
        EXPECT_EQ(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, message);
        EXPECT_DOUBLE_EQ(yje(u"CJA"_s), 0);
        EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "sfsh").toString(), u"N"_s);
    }
    const QString djbh = save(pay, draft(pay, {a, b}));
    conn().execute(u"UPDATE sp_cgjhb SET sfsh = 'N' WHERE djbh = 'CJB'"_s);
    EXPECT_EQ(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"采购单据CJB没有审核,不能使用!"_s);
    conn().execute(u"UPDATE sp_cgjhb SET sfsh = 'Y', sfzf = 'Y' WHERE djbh = 'CJB'"_s);
    EXPECT_EQ(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, u"采购单据CJB已经作废,不能使用!"_s);
    EXPECT_DOUBLE_EQ(yje(u"CJA"_s), 0);
    conn().execute(u"UPDATE sp_cgjhb SET sfzf = 'N' WHERE djbh = 'CJB'"_s);
    ASSERT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(yje(u"CJA"_s), 100);
    conn().execute(u"DELETE FROM sp_cgjhb WHERE djbh = 'CJB'"_s);
    EXPECT_EQ(voidMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message,
              u"采购单据CJB已经不存在了,不能作废!"_s);
    EXPECT_EQ(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message,
              u"采购单据CJB已经不存在了,不能反审!"_s);
    EXPECT_DOUBLE_EQ(yje(u"CJA"_s), 100);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "sfsh").toString() + value(u"sp_fkdb"_s, djbh, "sfzf").toString(), u"YN"_s);
}

TEST_F(Money, AnAdvanceMovesItsOrderDepositAndIsHeldByItsOffsets) {
    conn().execute(u"INSERT INTO sp_cgddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) VALUES ('CD1', 'S02', 500, 200.004, 'Y', 'N'), "
                   "('CD2', 'S01', 10, 0, 'N', 'N')"_s);
    ld::family::DocumentDraft d = draft(pay, {}, u"预付款"_s);
    d.header.insert(u"total"_s, u"100.006"_s);
    d.header.insert(u"dddh"_s, u"cd1"_s);
    const QString djbh = save(pay, d);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "dddh").toString(), u"CD1"_s) << "an order of another supplier is accepted";
    EXPECT_DOUBLE_EQ(value(u"sp_fkdb"_s, djbh, "ze").toDouble(), 100.01);
    ASSERT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(u"sp_cgddb"_s, u"CD1"_s, "cwyje").toDouble(), 300.01);
    conn().execute(u"INSERT INTO sp_fkdjl02b (djbh, dh, bckje) VALUES (?, 'CJ1', 10)"_s, {djbh});
    EXPECT_EQ(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, pay.offsetRefusal);
    EXPECT_EQ(voidMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).message, pay.offsetRefusal);
    EXPECT_DOUBLE_EQ(value(u"sp_cgddb"_s, u"CD1"_s, "cwyje").toDouble(), 300.01);
    conn().execute(u"DELETE FROM sp_fkdjl02b"_s);
    ASSERT_TRUE(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(u"sp_cgddb"_s, u"CD1"_s, "cwyje").toDouble(), 200);
    conn().execute(u"DELETE FROM sp_cgddb WHERE djbh = 'CD1'"_s);
    EXPECT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok()) << "a vanished order changes nothing";

    d.header.insert(u"dddh"_s, u"CD2"_s);
    EXPECT_EQ(saveMoneyDocument(conn(), pay, d, kOperator, kDecimals).message, u"采购订单号还没有审核!"_s);

    // The receipt side pays a sales order's deposit the same way.
    conn().execute(u"INSERT INTO sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) VALUES ('XD1', 'S01', 500, 10, 'Y', 'N')"_s);
    ld::family::DocumentDraft r = draft(rec, {}, u"预收款"_s);
    r.header.insert(u"total"_s, u"40"_s);
    r.header.insert(u"dddh"_s, u"XD1"_s);
    const QString ys = save(rec, r);
    ASSERT_TRUE(auditMoneyDocument(conn(), rec, ys, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(u"sp_xsddb"_s, u"XD1"_s, "cwyje").toDouble(), 50);
    ASSERT_TRUE(voidMoneyDocument(conn(), rec, ys, kOperator, kDecimals).ok());
    EXPECT_DOUBLE_EQ(value(u"sp_xsddb"_s, u"XD1"_s, "cwyje").toDouble(), 10);
    r.header.insert(u"dddh"_s, u"XD9"_s);
    EXPECT_EQ(saveMoneyDocument(conn(), rec, r, kOperator, kDecimals).message, u"销售订单中没有这个销售订单号!"_s);
}

struct RefusalCase {
    const char* name;
    // The header column changed; "lines" for two lines of one document,
    // "nolines" for a typed total; "line:<column>" for an amount of the line.
    const char* column;
    const char* value;
    const char* message;
};

class SaveRefusal : public Money, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveRefusal, WritesNothing) {
    const RefusalCase& t = GetParam();
    settled(conn(), u"CJA"_s, 100, 0);
    ld::family::DocumentDraft d = draft(pay, {lineFor(pay, u"CJA"_s)});
    const QString column = QString::fromLatin1(t.column);
    if (column == u"lines"_s) {
        LineDraft again = lineFor(pay, u"CJA"_s);
        again.values[W::dh] = u"cja"_s;
        d.lines.push_back(again);
    } else if (column == u"nolines"_s) {
        d.lines.clear();
        d.header.insert(u"total"_s, QString::fromUtf8(t.value));
    } else if (column.startsWith(u"line:"_s)) {
        const QString value = QString::fromUtf8(t.value);
        const int at = ld::family::lineColumnAt(pay.document, column.mid(5));
        ASSERT_GE(at, 0) << t.column;
        d.lines[0].values[at] =
            value == u"nan"_s ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
    } else {
        d.header.insert(column, QString::fromUtf8(t.value));
    }
    const MoneyChecks rules{.required = {u"jbr"_s}};
    if (column == u"jbrbh"_s && QString::fromUtf8(t.value).isEmpty()) d.header.remove(u"jbrbh"_s);
    else if (column != u"jbrbh"_s) d.header.insert(u"jbrbh"_s, u"R1"_s);
    const SaveResult r = saveMoneyDocument(conn(), pay, d, kOperator, kDecimals, rules);
    EXPECT_EQ(r.message, QString::fromUtf8(t.message));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefusal,
    ::testing::Values(RefusalCase{"required_handler", "jbrbh", "", "经办人编号不能为空!"},
                      RefusalCase{"unknown_type", "lx", "付款", "没有这个付款类型,请从下拉框中选择!"},
                      RefusalCase{"advance_with_lines", "lx", "预付款", "付款类型为预付款,请不要添加采购单据!"},
                      RefusalCase{"unknown_staff", "jbrbh", "R9", "人员信息中没有这个人员编号!"},
                      RefusalCase{"stopped_partner", "wldwbh", "S09", "这个往来单位编号已经被停用,不能再用!"},
                      RefusalCase{"contact_of_other_partner", "lxr", "李四【999】", "没有这个联系人,请从下拉框中选择!"},
                      RefusalCase{"unknown_method", "zffs", "支票", "没有这个支付方式,请从下拉框中选择!"},
                      RefusalCase{"duplicate_in_any_case", "lines", "", "网格中存在采购单据cja重复,请删除后再保存!"},
                      RefusalCase{"empty_total", "nolines", "", "总额不能为空!"},
                      RefusalCase{"letters_total", "nolines", "abc", "您输入的不是小数类型的总额!"},
                      // A line's amounts, each named by its document and title.
                      RefusalCase{"line_amount_not_a_number", "line:bckje", "nan",
                                  "采购单据CJA的本次付款金额不是有效的数值,不能保存!"},
                      RefusalCase{"line_total_beyond_range", "line:ze", "1e300",
                                  "采购单据CJA的进货金额超出了允许的范围,不能保存!"},
                      // 100 open less −10¹² written off leaves more than any amount may be.
                      RefusalCase{"line_left_beyond_range", "line:bckje", "-1e12",
                                  "采购单据CJA的还剩金额超出了允许的范围,不能保存!"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Money, LookupRefusesWithTheSystemTexts) {
    settled(conn(), u"CJA"_s, 100, 0, u"S02"_s);
    settled(conn(), u"CJN"_s, 100, 0, u"S01"_s, "N");
    settled(conn(), u"CJV"_s, 100, 0, u"S01"_s, "Y", "Y");
    settled(conn(), u"XCA"_s, 100, 0);
    const auto message = [&](const MoneyKind& k, const char* dh, bool typed) {
        return lookupSettledDocument(conn(), k, QString::fromLatin1(dh), u"S01"_s, typed, kDecimals).message;
    };
    EXPECT_EQ(message(pay, "CJ404", true), u"无此采购单据!"_s);
    EXPECT_EQ(message(pay, "CJ404", false), u"没有这个采购单据!"_s);
    EXPECT_EQ(message(pay, "XCA", true), u"无此采购单据!"_s);
    EXPECT_EQ(message(rec, "XC404", true), u"无此销售单据!"_s);
    EXPECT_EQ(message(rec, "XC404", false), u"没有这个销售单据!"_s);
    EXPECT_EQ(message(pay, "CJA", true), u"此采购单据不是属于此往来单位的!"_s);
    EXPECT_EQ(message(pay, "CJN", true), u"此采购单据没有审核,不能使用!"_s);
    EXPECT_EQ(message(pay, "CJV", true), u"此采购单据已经作废,不能使用!"_s);
    EXPECT_TRUE(lookupSettledDocument(conn(), pay, u"CJA"_s, u""_s, true, kDecimals).ok());
}

// The contact box shows "name【id】"; a name holding brackets itself is
// saved whole, with its own id and details.
TEST_F(Money, AContactNameHoldingBracketsIsSavedWithItsId) {
    conn().execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm) VALUES ('S01', '王【五】', '仓库')"_s);
    const QString id = conn().scalar(u"SELECT id FROM sp_wldw_lxrb WHERE wldwbh = 'S01'"_s).toString();
    settled(conn(), u"CJA"_s, 100, 0);
    ld::family::DocumentDraft d = draft(pay, {lineFor(pay, u"CJA"_s)});
    d.header.insert(u"lxr"_s, u"王【五】【"_s + id + u"】"_s);
    const QString djbh = save(pay, d);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "lxr_xm").toString(), u"王【五】"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "lxr_bh").toString(), id);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "lxr_bm").toString(), u"仓库"_s);
}

TEST_F(Money, UpdateTurnsAnAutomaticDocumentManualAndKeepsItsSource) {
    settled(conn(), u"CJA"_s, 100, 0);
    const QString djbh = save(pay, draft(pay, {lineFor(pay, u"CJA"_s)}));
    conn().execute(u"UPDATE sp_fkdb SET djlx = '自动生成', yddh = 'CJA' WHERE djbh = ?"_s, {djbh});
    LineDraft forty = lineFor(pay, u"CJA"_s);
    forty.values[W::bckje] = 40;
    ld::family::DocumentDraft u = draft(pay, {forty});
    u.mode = ld::family::DocumentDraft::Mode::Update;
    u.djbh = djbh;
    save(pay, u);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "djlx").toString(), u"自动转手动"_s);
    EXPECT_EQ(value(u"sp_fkdb"_s, djbh, "yddh").toString(), u"CJA"_s);
    EXPECT_DOUBLE_EQ(value(u"sp_fkdb"_s, djbh, "ze").toDouble(), 40);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdjlb WHERE djbh = ?"_s, {djbh}), 1);
    ASSERT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
    EXPECT_EQ(saveMoneyDocument(conn(), pay, u, kOperator, kDecimals).message, u"此单据已经审核了,不能修改!"_s);
}

// Everything the operations of a side may change, as one text, to compare before and after.
QString snapshot(ld::db::Connection& c, const MoneyKind& k) {
    QString out;
    const ld::database::MoneySide& side = *k.side;
    for (const QString& sql : {u"SELECT djbh, yje, sfcw FROM "_s + side.settledTable + u" ORDER BY djbh"_s,
                               u"SELECT djbh, cwyje FROM "_s + side.orderTable + u" ORDER BY djbh"_s,
                               u"SELECT djbh, sfsh, sfzf, shrxm, zfrxm, ze FROM "_s + side.headerTable + u" ORDER BY djbh"_s,
                               u"SELECT djbh, dh, bckje FROM "_s + side.lineTable + u" ORDER BY id"_s,
                               u"SELECT lsh FROM sp_lsh ORDER BY lsh"_s}) {
        auto q = c.exec(sql);
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) out += q.value(i).toString() + u"|"_s;
            out += u"\n"_s;
        }
    }
    return out;
}

TEST_F(Money, AFailureAtAnyStatementLeavesNothingBehind) {
    settled(conn(), u"CJA"_s, 100, 0);
    settled(conn(), u"CTA"_s, 40, 0);
    settled(conn(), u"XCA"_s, 100, 0);
    settled(conn(), u"XTA"_s, 40, 0);
    conn().execute(u"INSERT INTO sp_cgddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) VALUES ('CD1', 'S01', 500, 0, 'Y', 'N')"_s);
    conn().execute(u"INSERT INTO sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) VALUES ('XD1', 'S01', 500, 0, 'Y', 'N')"_s);
    for (const MoneyKind* k : {&pay, &rec}) {
        const bool payment = k == &pay;
        const QString order = payment ? u"CD1"_s : u"XD1"_s;
        const QString settledDoc = payment ? u"CJA"_s : u"XCA"_s, returned = payment ? u"CTA"_s : u"XTA"_s;
        ld::family::DocumentDraft advance = draft(*k, {}, k->advanceType());
        advance.header.insert(u"total"_s, u"80"_s);
        advance.header.insert(u"dddh"_s, order);
        for (const ld::family::DocumentDraft& d : {draft(*k, {lineFor(*k, settledDoc), lineFor(*k, returned)}), advance}) {
            QString djbh;
            const std::function<bool()> steps[] = {
                [&] {
                    const SaveResult r = saveMoneyDocument(conn(), *k, d, kOperator, kDecimals);
                    djbh = r.djbh;
                    return r.ok();
                },
                [&] { return auditMoneyDocument(conn(), *k, djbh, kOperator, kDecimals).ok(); },
                [&] { return unauditMoneyDocument(conn(), *k, djbh, kOperator, kDecimals).ok(); },
                [&] { return auditMoneyDocument(conn(), *k, djbh, kOperator, kDecimals).ok(); },
                [&] { return voidMoneyDocument(conn(), *k, djbh, kOperator, kDecimals).ok(); },
            };
            int step = 0;
            for (const auto& run : steps) {
                ++step;
                int failures = 0;
                for (int n = 1;; ++n) {
                    const QString before = snapshot(conn(), *k);
                    conn().failStatement(n);
                    const bool ok = run();
                    conn().failStatement(0);
                    if (ok) break;
                    ++failures;
                    EXPECT_EQ(snapshot(conn(), *k), before) << k->noun.toStdString() << " step " << step << " statement " << n;
                    ASSERT_LT(n, 50);
                }
                EXPECT_GT(failures, 1) << k->noun.toStdString() << " step " << step;
            }
            EXPECT_DOUBLE_EQ(yje(settledDoc), 0);
            EXPECT_DOUBLE_EQ(yje(returned), 0);
            EXPECT_DOUBLE_EQ(value(k->side->orderTable, order, "cwyje").toDouble(), 0);
        }
    }
}

// The save, the audit and the un-audit of a payment check, lock and move the
// documents it writes off with as many statements whatever the number of
// its lines; what they book is the same per line.
TEST_F(Money, SaveAuditAndUnauditSendAsManyStatementsForAnyNumberOfLines) {
    int made = 0;
    const auto statements = [&](int lines) {
        std::vector<LineDraft> written;
        QStringList numbers;
        for (int i = 0; i < lines; ++i) {
            const QString dh = u"CJN"_s + QString::number(++made);
            settled(conn(), dh, 100, 10);
            written.push_back(lineFor(pay, dh));
            written.back().values[W::bckje] = 30;
            numbers << dh;
        }
        std::vector<int> counts;
        int before = conn().statementCount();
        const auto step = [&] {
            counts.push_back(conn().statementCount() - before);
            before = conn().statementCount();
        };
        const QString djbh = save(pay, draft(pay, written));
        step();
        EXPECT_TRUE(auditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
        step();
        for (const QString& dh : numbers) EXPECT_DOUBLE_EQ(yje(dh), 40) << dh.toStdString();
        before = conn().statementCount();  // the checks above are not the un-audit's
        EXPECT_TRUE(unauditMoneyDocument(conn(), pay, djbh, kOperator, kDecimals).ok());
        step();
        for (const QString& dh : numbers) EXPECT_DOUBLE_EQ(yje(dh), 10) << dh.toStdString();
        return counts;
    };
    statements(1);  // the first save creates the sequence row
    const std::vector<int> two = statements(2);
    EXPECT_EQ(statements(20), two);
}

// A payment and a receipt save and audit with statements of the same texts
// whatever the number of documents they write off, so the server plans each
// once per connection; each operation reads the documents once.
struct TextsCase {
    const char* name;
    const MoneyKind& (*kind)();
    const char* prefix;  // the numbers of the documents its lines write off
};

class SameTexts : public Money, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(SameTexts, SaveAndAuditSendTheSameStatementTextsAtAnyNumberOfDocuments) {
    const MoneyKind& k = GetParam().kind();
    int made = 0;
    const auto sent = [&](int documents) {
        std::vector<LineDraft> written;
        QStringList numbers;
        for (int i = 0; i < documents; ++i) {
            const QString dh = QString::fromLatin1(GetParam().prefix) + QString::number(++made);
            settled(conn(), dh, 100, 10);
            written.push_back(lineFor(k, dh));
            written.back().values[W::bckje] = 30;
            numbers << dh;
        }
        const ld::family::DocumentDraft d = draft(k, written);
        // The statements that read the settled documents (any that names
        // their table but does not write it) in each operation.
        int reads = 0;
        conn().watchStatements([&](const QString& sql) {
            if (sql.contains(k.side->settledTable) && !sql.contains(u"UPDATE "_s + k.side->settledTable)) ++reads;
        });
        std::vector<int> readsOf;
        const ld::test::Sent out = ld::test::sentBy(conn(), [&] {
            const QString djbh = save(k, d);
            readsOf.push_back(std::exchange(reads, 0));
            const Outcome audited = auditMoneyDocument(conn(), k, djbh, kOperator, kDecimals);
            readsOf.push_back(std::exchange(reads, 0));
            EXPECT_TRUE(audited.ok()) << audited.message.toStdString();
        });
        conn().watchStatements({});
        EXPECT_EQ(readsOf, (std::vector<int>{1, 1})) << documents << " documents: the save's and the audit's reads";
        for (const QString& dh : numbers) EXPECT_DOUBLE_EQ(yje(dh), 40) << dh.toStdString();
        return out;
    };
    ld::test::expectSameTextsAtAnyCount(sent);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SameTexts,
                         ::testing::Values(TextsCase{"payment", &paymentKind, "CJT"},
                                           TextsCase{"receipt", &receiptKind, "XCT"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A failure at any statement of a delete leaves the document and its lines,
// for payments and receipts alike.
TEST_F(Money, AFailureAtAnyStatementOfADeleteLeavesTheDocument) {
    settled(conn(), u"CJA"_s, 100, 0);
    settled(conn(), u"XCA"_s, 200, 0);
    for (const MoneyKind* k : {&pay, &rec}) {
        const QString dh = k == &pay ? u"CJA"_s : u"XCA"_s;
        const QString djbh = save(*k, draft(*k, {lineFor(*k, dh)}));
        const auto snapshot = [&] {
            return ld::test::rowsAsText(conn(), u"SELECT djbh, sfsh, ze FROM "_s + k->side->headerTable) +
                   ld::test::rowsAsText(conn(), u"SELECT djbh, dh, bckje FROM "_s + k->side->lineTable + u" ORDER BY id"_s);
        };
        ld::test::expectEveryStatementAtomic<Outcome>(
            conn(), snapshot, {{"delete", [&] { return deleteMoneyDocument(conn(), *k, djbh); }}});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->side->headerTable + u" WHERE djbh = ?"_s, {djbh}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + k->side->lineTable + u" WHERE djbh = ?"_s, {djbh}), 0);
    }
}

// The texts of an add save that fails: only a statement that did nothing but
// draw the number says so; one writing the header or a line (on PostgreSQL the
// one statement that draws the number and writes the rows) is a save fault.
TEST_F(Money, AFailedAddSaveNamesTheStepThatFailed) {
    settled(conn(), u"CJA"_s, 100, 0);
    const ld::family::DocumentDraft d = draft(pay, {lineFor(pay, u"CJA"_s)});
    QStringList texts;  // in order, a run of one text kept once
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        const SaveResult r = saveMoneyDocument(conn(), pay, d, kOperator, kDecimals);
        conn().failStatement(0);
        if (r.ok()) break;
        if (texts.isEmpty() || texts.back() != r.message) texts << r.message;
        ASSERT_LT(n, 30);
    }
    const QString save = u"保存数据时出现错误!"_s;
    const QStringList expected =
        conn().dialect().isSqlite() ? QStringList{save, u"生成编号时出现错误!"_s, save} : QStringList{save};
    EXPECT_EQ(texts.join(u" | "_s).toStdString(), expected.join(u" | "_s).toStdString());
}

// A purchase receipt whose audit wrote an audited automatic payment: when that
// payment was un-audited or voided in the payment list meanwhile (which took
// its amount back), the receipt's un-audit does not take it back again.
TEST_F(Money, ASourceTakesBackOnlyWhatItsAutomaticPaymentStillHolds) {
    const ld::family::DocumentKind& receipt = ld::purchase::purchaseReceiptKind();
    // The receipts go into a listed warehouse, as every saved document must.
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
    const auto receiptWithPayment = [&] {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"S01"_s}, {u"wldwmc"_s, u"供应商甲"_s},
                    {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, 30.0}, {u"zffs"_s, u"现金"_s}};
        d.lines.push_back(ld::family::namedLine(receipt, {{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0},
                               {u"dj"_s, 100.0}, {u"je"_s, 100.0}, {u"zk"_s, 1.0}}));
        const auto r = ld::family::saveDocument(conn(), receipt, d, kOperator, kDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(ld::family::auditDocument(conn(), receipt, r.djbh, kOperator, kDecimals).ok());
        return r.djbh;
    };
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
    for (const bool voiding : {false, true}) {
        const QString cj = receiptWithPayment();
        EXPECT_DOUBLE_EQ(yje(cj), 30);
        const QString yf = value(u"sp_cgjhb"_s, cj, "cwdh").toString();
        ASSERT_FALSE(yf.isEmpty());
        const Outcome o = voiding ? voidMoneyDocument(conn(), pay, yf, kOperator, kDecimals)
                                  : unauditMoneyDocument(conn(), pay, yf, kOperator, kDecimals);
        ASSERT_TRUE(o.ok()) << o.message.toStdString();
        EXPECT_DOUBLE_EQ(yje(cj), 0);
        ASSERT_TRUE(ld::family::unauditDocument(conn(), receipt, cj, kOperator, kDecimals).ok());
        EXPECT_DOUBLE_EQ(yje(cj), 0) << (voiding ? "voided" : "un-audited") << " payment taken back once";
        EXPECT_EQ(sfcw(cj), u"N"_s);
        // An un-audited payment is removed with its source; a voided one stays as the record of the void.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {yf}), voiding ? 1 : 0);
    }
}

// Several PCs at once: payments and receipts written off against a shared set
// of documents that are un-audited, audited again and voided meanwhile, and
// purchase receipts whose audits write automatic payments. Afterwards every
// line of an audited, unvoided money document names a document in effect,
// every document's yje is what those lines add up to, and sfcw follows.
TEST_F(Money, ConcurrentWriteOffsCountEveryAmountOnce) {
    const QStringList shared{u"CJ01"_s, u"CJ02"_s, u"CT01"_s, u"CH01"_s, u"XC01"_s, u"XC02"_s, u"XT01"_s, u"XH01"_s};
    for (const QString& dh : shared) settled(conn(), dh, 1000, 0);
    conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('C01', '客户', 'N')"_s);
    // Their warehouse is listed, so their audits again are not refused for it.
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
    // Receipts with an amount paid at once; unaudited, no goods lines.
    QStringList sources;
    for (int i = 0; i < 4; ++i) {
        const QString dh = u"CJS"_s + QString::number(i);
        conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh, zffs) "
                       "VALUES (?, ?, 'S01', '', '01', '', 500, 0, 'N', 'N', 'N', 30, '', '现金')"_s,
                       {dh, QDate(2026, 3, 1)});
        sources << dh;
    }
    const ld::family::DocumentKind& receipt = ld::purchase::purchaseReceiptKind();
    const bool pg = isPostgres();
    const int workers = pg ? 8 : 3, steps = pg ? 40 : 20;
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            auto c = database().openAnother();
            QRandomGenerator rnd(quint32(77 + w));
            QStringList mine;
            for (int i = 0; i < steps; ++i) {
                int what = int(rnd.bounded(mine.isEmpty() ? 1 : 7));
                if (what == 6) what = 1;  // money audits twice as often as the other steps
                if (what == 5) {
                    // A settled document leaves effect only while no money is written off it.
                    const QString dh = shared[int(rnd.bounded(qsizetype(shared.size())))];
                    const ld::family::DocumentKind* kinds[] = {
                        &receipt, &ld::purchase::purchaseReturnKind(), &ld::purchase::purchaseExchangeKind(),
                        &ld::sales::salesDeliveryKind(), &ld::sales::salesReturnKind(), &ld::sales::salesExchangeKind()};
                    const ld::family::DocumentKind* k = kinds[0];
                    for (const ld::family::DocumentKind* each : kinds)
                        if (dh.startsWith(each->identity.prefix)) k = each;
                    const int how = int(rnd.bounded(20));
                    const Outcome o = how < 6 ? ld::family::unauditDocument(*c, *k, dh, kOperator, kDecimals)
                                      : how < 19 ? ld::family::auditDocument(*c, *k, dh, kOperator, kDecimals)
                                                : ld::family::voidDocument(*c, *k, dh, kOperator, kDecimals);
                    if (!o.ok() && o.message != u"执行语句时出现错误,无返回值!"_s &&
                        !o.message.startsWith(u"此单据已经在"_s))
                        ++faults;
                    continue;
                }
                if (what == 4) {
                    const QString dh = sources[int(rnd.bounded(qsizetype(sources.size())))];
                    const Outcome o = rnd.bounded(2) ? ld::family::auditDocument(*c, receipt, dh, kOperator, kDecimals)
                                                     : ld::family::unauditDocument(*c, receipt, dh, kOperator, kDecimals);
                    if (!o.ok() && o.message != u"执行语句时出现错误,无返回值!"_s) ++faults;
                    continue;
                }
                if (what == 0) {
                    const bool sales = rnd.bounded(2);
                    const MoneyKind& k = sales ? rec : pay;
                    ld::family::DocumentDraft d;
                    d.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"lx"_s, k.types[1]}};
                    for (const QString& dh : shared) {
                        if (dh.startsWith(u"X"_s) != sales || rnd.bounded(2)) continue;
                        const SettledLookup l = lookupSettledDocument(*c, k, dh, u""_s, true, kDecimals);
                        if (!l.ok()) continue;  // out of effect just now
                        LineDraft line = l.line;
                        line.values[W::bckje] = (line.values[W::ze].toDouble() < 0 ? -1 : 1) * double(1 + rnd.bounded(20));
                        d.lines.push_back(line);
                    }
                    if (d.lines.empty()) continue;
                    const SaveResult r = saveMoneyDocument(*c, k, d, kOperator, kDecimals);
                    if (r.ok()) mine << r.djbh; else ++faults;
                    continue;
                }
                const QString djbh = mine[int(rnd.bounded(qsizetype(mine.size())))];
                const MoneyKind& k = djbh.startsWith(u"YS"_s) ? rec : pay;
                const Outcome o = what == 1 ? auditMoneyDocument(*c, k, djbh, kOperator, kDecimals)
                                  : what == 2 ? unauditMoneyDocument(*c, k, djbh, kOperator, kDecimals)
                                              : voidMoneyDocument(*c, k, djbh, kOperator, kDecimals);
                // Refusals of the wrong state are expected; faults are not.
                if (!o.ok() && !o.message.contains(u"审核"_s) && !o.message.contains(u"作废"_s)) ++faults;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_GT(count(u"SELECT COUNT(*) FROM sp_fkdb WHERE sfsh = 'Y'"_s), 0);
    EXPECT_GT(count(u"SELECT COUNT(*) FROM sp_skdb WHERE sfsh = 'Y'"_s), 0);
    for (const auto& [settledTable, header, lines, negated] :
         {std::tuple{"sp_cgjhb", "sp_fkdb", "sp_fkdjlb", "l.dh LIKE 'CT%' OR l.dh LIKE 'CH%'"},
          std::tuple{"sp_xschb", "sp_skdb", "sp_skdjlb", "l.dh LIKE 'XT%'"}}) {
        const QString sql = u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(settledTable) +
                            u" d WHERE ABS(d.yje - COALESCE((SELECT SUM(CASE WHEN "_s + QString::fromLatin1(negated) +
                            u" THEN -l.bckje ELSE l.bckje END) FROM "_s + QString::fromLatin1(lines) + u" l JOIN "_s +
                            QString::fromLatin1(header) +
                            u" h ON h.djbh = l.djbh WHERE l.dh = d.djbh AND h.sfsh = 'Y' AND h.sfzf = 'N'), 0)) > 0.001"_s +
                            u" OR d.sfcw <> CASE WHEN d.yje >= d.ze THEN 'Y' ELSE 'N' END"_s;
        EXPECT_EQ(count(sql), 0) << settledTable;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(lines) + u" l JOIN "_s +
                        QString::fromLatin1(header) +
                        u" h ON h.djbh = l.djbh WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND NOT EXISTS (SELECT 1 FROM "_s +
                        QString::fromLatin1(settledTable) + u" d WHERE d.djbh = l.dh AND d.sfsh = 'Y' AND d.sfzf = 'N')"_s),
                  0)
            << settledTable;
    }
}

}  // namespace

namespace {

using namespace ld::family::reports;

// Payments in two currencies, an advance without lines and a void payment;
// the expected totals are worked out here from the rows as written.
class MoneyReports : public Money {
protected:
    void SetUp() override {
        Money::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('美元', 7)"_s);
        const auto header = [&](const char* djbh, const char* wldwbh, const char* wldwmc, const char* lx, double ze,
                                const char* bbmc, const char* sfzf, QDate kdrq) {
            c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, bbmc, sfsh, sfzf, djlx) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', ?, '手动生成')"_s,
                      {QString::fromLatin1(djbh), kdrq, QString::fromLatin1(wldwbh), QString::fromUtf8(wldwmc),
                       QString::fromUtf8(lx), ze, QString::fromUtf8(bbmc), QString::fromLatin1(sfzf)});
        };
        const auto line = [&](const char* djbh, const char* dh, double ze, double bckje) {
            c.execute(u"INSERT INTO sp_fkdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"_s,
                      {QString::fromLatin1(djbh), QString::fromLatin1(dh), QDate(2026, 3, 1), ze, ze, bckje, ze - bckje});
        };
        header("YF1", "S01", "旧名称", "应付款", -10, "", "N", QDate(2026, 3, 5));
        line("YF1", "CJA", 100, 60);
        line("YF1", "CTA", -70, -70);
        header("YF2", "S01", "旧名称", "预付款", 100, "美元", "N", QDate(2026, 3, 31));
        header("YF3", "S02", "供应商乙", "应付款", 50, "", "Y", QDate(2026, 4, 1));
        line("YF3", "CJB", 50, 50);
    }
    ReportRows run(const ReportKind& k, ReportSearch s) {
        const Statement st = reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return runStatement(conn(), st);
    }
    static double total(const ReportRows& r, const char* field) {
        double sum = 0;
        for (int i = 0; i < int(r.rows.size()); ++i) sum += r.value(i, QString::fromLatin1(field)).toDouble();
        return sum;
    }
};

TEST_F(MoneyReports, DetailHasOneRowPerLineAndOnePerDocumentWithoutLines) {
    const ReportKind& k = ld::money::detailReport(pay);
    const ReportRows all = run(k, {});
    ASSERT_EQ(all.rows.size(), 4u);
    const std::vector<std::tuple<QString, QString, double, double>> expected{
        {u"YF1"_s, u"CJA"_s, 60, 60}, {u"YF1"_s, u"CTA"_s, -70, -70}, {u"YF2"_s, u""_s, 100, 700}, {u"YF3"_s, u"CJB"_s, 50, 50}};
    for (int i = 0; i < 4; ++i) {
        const auto& [djbh, djdh, bckje, sumbckje] = expected[size_t(i)];
        EXPECT_EQ(all.value(i, u"djbh"_s).toString(), djbh) << i;
        EXPECT_EQ(all.value(i, u"djdh"_s).toString(), djdh) << i;
        EXPECT_DOUBLE_EQ(all.value(i, u"bckje"_s).toDouble(), bckje) << i;
        EXPECT_DOUBLE_EQ(all.value(i, u"sumbckje"_s).toDouble(), sumbckje) << i;
    }
    EXPECT_DOUBLE_EQ(total(all, "bckje"), 60 - 70 + 100 + 50);
    EXPECT_DOUBLE_EQ(total(all, "sumze"), 100 - 70 + 50);

    ReportSearch s;
    s.texts = {{u"sfzf"_s, u"N"_s}};
    s.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}};
    const ReportRows march = run(k, s);
    EXPECT_EQ(march.rows.size(), 3u) << "the last day is included, void documents left out";
    s = {};
    s.texts = {{u"dh"_s, u"CJB"_s}};
    const ReportRows byDocument = run(k, s);
    ASSERT_EQ(byDocument.rows.size(), 1u);
    EXPECT_EQ(byDocument.value(0, u"djbh"_s).toString(), u"YF3"_s);
}

TEST_F(MoneyReports, SummaryTotalsEachPartnerInTheBaseCurrency) {
    const ReportKind& k = ld::money::summaryReport(pay);
    const ReportRows all = run(k, {});
    ASSERT_EQ(all.rows.size(), 2u);
    EXPECT_EQ(all.value(0, u"wldwbh"_s).toString(), u"S01"_s);
    EXPECT_EQ(all.value(0, u"wldwmc"_s).toString(), u"供应商甲"_s) << "the partner's name now";
    EXPECT_DOUBLE_EQ(all.value(0, u"sumwqsje"_s).toDouble(), 60 - 70 + 100 * 7);
    EXPECT_DOUBLE_EQ(all.value(1, u"sumwqsje"_s).toDouble(), 50);
    ReportSearch s;
    s.texts = {{u"wldwmc"_s, u"甲"_s}};
    EXPECT_EQ(run(k, s).rows.size(), 1u) << "matched by the current name";
    EXPECT_EQ(run(ld::money::detailReport(pay), s).rows.size(), 0u) << "the detail matches the stored name";
}

}  // namespace
