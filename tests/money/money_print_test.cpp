#include <gtest/gtest.h>

#include <QDate>

#include "database/stock_routines.h"
#include "kit/grid/datagrid.h"
#include "kit/report/layout.h"
#include "kit/report/renderer.h"
#include "kit/report/reportpreview.h"
#include "money/money_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;

namespace {

using ld::money::MoneyKind;

struct PrintedLine {
    const char* dh;
    double bckje;  // 0: the document's whole open amount
};

struct PrintCase {
    const char* name;
    bool payment;
    const char* type;
    std::vector<PrintedLine> lines;
    const char* total;  // typed total of a document without lines
    double amount;      // what the capitals spell
    const char* capitals;
};

const QStringList kLineObjects{u"YMemo500"_s, u"YMemo501"_s, u"YMemo502"_s, u"YMemo503"_s, u"YMemo504"_s,
                               u"YMemo505"_s, u"YMemo506"_s, u"YMemo507"_s, u"YMemo508"_s};

QStringList placed(const ld::report::LaidOutReport& r, const QString& object) {
    QStringList out;
    for (const auto& i : r.items)
        if (i.object == object) out << i.text;
    return out;
}

class MoneyPrint : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        gSpSz.jegs = u"#,##0.00"_s;
        gSpGsxx = {u"星辰贸易"_s, u""_s, u"010-8888"_s, u"010-9999"_s};
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N'), ('K001', '客户甲', 'N')"_s);
        c.execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
        for (const auto& [djbh, table, wldwbh, ze, yje] :
             {std::tuple{"CJ7", "sp_cgjhb", "G001", 1500.0, 200.0}, std::tuple{"CT7", "sp_cgjhb", "G001", 20.0, 0.0},
              std::tuple{"XC7", "sp_xschb", "K001", 300.4, 0.0}}) {
            c.execute(u"INSERT INTO "_s + QString::fromLatin1(table) +
                          u" (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                          u"VALUES (?, ?, ?, '', ?, ?, 'N', 'Y', 'N', 0, '')"_s,
                      {QString::fromLatin1(djbh), QDate(2026, 3, 1), QString::fromLatin1(wldwbh), ze, yje});
        }
    }
    void TearDown() override {
        gSpGsxx = {};
        BusinessDbTest::TearDown();
    }
};

// The printed document, field by field: header values under their titles,
// each line's values in its column, the totals of the lines grid, the amount
// in capitals and, for a document without lines, no line titles or totals.
TEST_P(MoneyPrint, FillsTheDocumentAndItsAmountInCapitals) {
    const PrintCase& p = GetParam();
    ld::test::ScriptedResponder responder;
    const MoneyKind& k = p.payment ? ld::money::paymentKind() : ld::money::receiptKind();
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, p.payment ? u"G001"_s : u"K001"_s},
                {u"zffs"_s, u"现金"_s}, {u"lx"_s, QString::fromUtf8(p.type)}, {u"total"_s, QString::fromLatin1(p.total)}};
    for (const PrintedLine& l : p.lines) {
        const auto found = ld::money::lookupSettledDocument(conn(), k, QString::fromLatin1(l.dh), {}, true, 2);
        ASSERT_TRUE(found.ok()) << found.message.toStdString();
        ld::family::LineDraft line = found.line;
        if (l.bckje != 0) {
            line.values[ld::family::WriteOffColumn::bckje] = l.bckje;
            ld::money::settleLine(line, 2);
        }
        d.lines.push_back(line);
    }
    const auto saved = ld::money::saveMoneyDocument(conn(), k, d, {u"00000"_s, u"管理员"_s}, 2);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();

    std::unique_ptr<ld::family::DocumentListForm> list;
    if (p.payment) list.reset(new Tsp_fkdgl_frm());
    else list.reset(new Tsp_skdgl_frm());
    ASSERT_TRUE(list->locate(saved.djbh));
    list->N60Click();
    ASSERT_TRUE(list->lastPreview()) << responder.lastText().toStdString();
    const ld::report::LaidOutReport& r = list->lastPreview()->report();
    const auto amount = [](double v) { return ld::report::formatNumber(v, u"#,##0.00"_s); };
    if (qEnvironmentVariableIsSet("LEDGERDESK_SHOTS")) {
        const QString shots = QString::fromLocal8Bit(qgetenv("LEDGERDESK_SHOTS")) + u"/money_print_"_s;
        ld::report::renderPage(r, 0, 110).save(shots + QString::fromLatin1(p.name) + u".png"_s);
        list->lastPreview()->resize(1100, 800);
        list->lastPreview()->grab().save(shots + QString::fromLatin1(p.name) + u"_preview.png"_s);
    }

    EXPECT_EQ(placed(r, u"YMemo88"_s), QStringList{QString::fromUtf8(p.capitals)});
    EXPECT_EQ(placed(r, u"YMemo100"_s), QStringList{u"星辰贸易"_s});
    EXPECT_EQ(placed(r, u"Memo_caption"_s), QStringList{k.noun});
    EXPECT_EQ(placed(r, u"Memo_h_djbh"_s), QStringList{u"单据编号："_s + saved.djbh});
    EXPECT_EQ(placed(r, u"Memo_h_kdrq"_s), QStringList{k.verb + u"日期：2026-03-02"_s});
    EXPECT_EQ(placed(r, u"Memo_h_lx"_s), QStringList{k.verb + u"类型："_s + QString::fromUtf8(p.type)});
    EXPECT_EQ(placed(r, u"Memo_h_ze"_s), QStringList{u"总额："_s + amount(p.amount)});
    EXPECT_EQ(placed(r, u"Memo_h_zffs"_s), QStringList{u"支付方式：现金"_s});

    ld::grid::DataGrid* g = list->lineGrid();
    if (p.lines.empty()) {
        for (const QString& o : kLineObjects) EXPECT_TRUE(placed(r, o).isEmpty()) << o.toStdString();
        for (const char* total : {"ze", "yje", "wje", "bckje", "hsje"})
            EXPECT_TRUE(placed(r, u"Memo_s_"_s + QString::fromLatin1(total)).isEmpty()) << total;
        return;
    }
    EXPECT_EQ(placed(r, u"YMemo500"_s), QStringList{k.settledNoun()});
    EXPECT_EQ(placed(r, u"YMemo502"_s), QStringList{k.totalTitle});
    EXPECT_EQ(placed(r, u"YMemo505"_s), QStringList{k.thisTitle});
    EXPECT_EQ(placed(r, u"YMemo506"_s), QStringList{u"还剩金额"_s});
    EXPECT_EQ(placed(r, u"YMemo508"_s), QStringList{u"合计"_s});
    QStringList dh, bckje;
    double sum = 0;
    for (int row = 0; row < g->rowCount(); ++row) {
        dh << g->dataSet()->text(row, g->dataSet()->fieldIndex(u"dh"_s));
        const double v = g->dataSet()->number(row, g->dataSet()->fieldIndex(u"bckje"_s));
        bckje << amount(v);
        sum += v;
    }
    ASSERT_EQ(size_t(g->rowCount()), p.lines.size());
    EXPECT_DOUBLE_EQ(sum, p.amount);
    QStringList expectedDh;
    for (const PrintedLine& l : p.lines) expectedDh << QString::fromLatin1(l.dh);
    EXPECT_EQ(dh, expectedDh);
    EXPECT_EQ(placed(r, u"Memo_d_dh"_s), dh);
    EXPECT_EQ(placed(r, u"Memo_d_bckje"_s), bckje);
    EXPECT_EQ(placed(r, u"Memo_s_bckje"_s), QStringList{amount(p.amount)});
}

INSTANTIATE_TEST_SUITE_P(
    Documents, MoneyPrint,
    ::testing::Values(
        // 1234.50 written off a receipt less the whole return of 20.
        PrintCase{"payment_with_a_receipt_and_a_return", true, "应付款", {{"CJ7", 1234.5}, {"CT7", 0}}, "", 1214.5,
                  "壹仟贰佰壹拾肆元伍角"},
        PrintCase{"receipt_with_a_delivery", false, "应收款", {{"XC7", 0}}, "", 300.4, "叁佰元肆角"},
        PrintCase{"advance_receipt_without_lines", false, "预收款", {}, "88.8", 88.8, "捌拾捌元捌角"},
        PrintCase{"advance_payment_without_lines", true, "预付款", {}, "1000.5", 1000.5, "壹仟元伍角"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
