// The stock documents and reports on paper, read back from what the renderer
// paints: the assembly prints both of its line sets with their totals, the
// stocktake's count sheet shows which goods each row is, whole, and a wide
// transfer report shows each row's document number whole on every sheet.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMap>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/report/capitals.h"
#include "kit/report/reportpreview.h"
#include "shell/globals.h"
#include "stock/assembly_forms.h"
#include "stock/assembly_kind.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_kindforms.h"
#include "stock/stocktake_ops.h"
#include "stock/transfer_kind.h"
#include "stock/transfer_reports.h"
#include "support/businessdb.h"
#include "support/printedtext.h"
#include "support/responder.h"

using namespace Qt::StringLiterals;
using ld::report::BandKind;
using ld::report::LaidOutReport;
using ld::test::PrintedRun;
using ld::test::printedIn;

namespace {

// One master row of a printed report: its sheet and, by field, the text the
// paper shows in the row's cell of that field.
struct PaperRow {
    int page = 0;
    QMap<QString, QString> cells;
};

// The rows as printed, in print order. A row starts at the band's first
// cell, which a wide report repeats on each of its sheets.
std::vector<PaperRow> paperRows(const LaidOutReport& r, const std::vector<PrintedRun>& runs) {
    std::vector<PaperRow> rows;
    QString first;
    for (const auto& i : r.items) {
        if (i.band != BandKind::MasterData || !i.object.startsWith(u"Memo_d_"_s)) continue;
        if (first.isEmpty()) first = i.object;
        if (i.object == first || rows.empty() || rows.back().page != i.page) rows.push_back({i.page, {}});
        rows.back().cells.insert(i.object.mid(7), printedIn(runs, i.page, i.rect));
    }
    return rows;
}

// The paper text of each placement of a named object, in print order.
QStringList printedObject(const LaidOutReport& r, const std::vector<PrintedRun>& runs, const QString& name) {
    QStringList out;
    for (const auto& i : r.items)
        if (i.object == name) out << printedIn(runs, i.page, i.rect);
    return out;
}

const ld::report::PlacedItem* placed(const LaidOutReport& r, const QString& name) {
    for (const auto& i : r.items)
        if (i.object == name) return &i;
    return nullptr;
}

bool anyCut(const std::vector<PrintedRun>& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const PrintedRun& run) { return run.text.contains(u'…'); });
}

// Warehouses 总仓 and 成品仓; an assembly consuming 2 A at 3 and 0.5 B at 2
// (7.00) and producing 3 P at 20 (60.00).
class AssemblyPrint : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ::gSpSz.slgs = u"0.00"_s;
        ::gSpSz.jegs = u"0.00"_s;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '成品仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spsj, spty) VALUES ('A', '螺丝', '个', 3, 'N'), "
                  "('B', '螺母', '个', 2, 'N'), ('P', '套件', '箱', 20, 'N')"_s);
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s},     {u"ckmc"_s, u"总仓"_s},
                    {u"rkckbh"_s, u"02"_s},           {u"rkckmc"_s, u"成品仓"_s}};
        const auto line = [](const char* spbh, const char* spmc, const char* unit, double sl, double dj) {
            return ld::family::namedLine(ld::stock::assemblyKind(), {{u"spbh"_s, QString::fromLatin1(spbh)}, {u"spmc"_s, QString::fromUtf8(spmc)},
                                             {u"spdwmc"_s, QString::fromUtf8(unit)}, {u"sl"_s, sl}, {u"dj"_s, dj},
                                             {u"je"_s, sl * dj}});
        };
        d.lines = {line("A", "螺丝", "个", 2, 3), line("B", "螺母", "个", 0.5, 2)};
        d.moreLines = {{line("P", "套件", "箱", 3, 20)}};
        const auto r = ld::family::saveDocument(conn(), ld::stock::assemblyKind(), d, {u"00000"_s, u"管理员"_s}, 2);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        djbh = r.djbh;
    }
    void TearDown() override {
        ::gSpSz = Tsp_sz{};
        BusinessDbTest::TearDown();
    }
    QString djbh;
};

// The built-in template: the consumed goods under "出库商品", then the
// produced goods under "入库商品", then each set's totals row with its
// quantity and amount under their columns, then the consumed amount in words.
TEST_F(AssemblyPrint, PrintsBothLineSetsInOrderWithEachSetsTotals) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    ASSERT_TRUE(list.locate(djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    const LaidOutReport r = list.lastPreview()->report();
    delete list.lastPreview();
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);
    EXPECT_FALSE(anyCut(runs));

    // Top to bottom: each set's caption, then its rows field by field.
    QStringList paper;
    QString first;
    for (const auto& i : r.items) {
        if (i.band == BandKind::GroupHeader) paper << u"["_s + printedIn(runs, i.page, i.rect) + u"]"_s;
        if (i.band != BandKind::MasterData) continue;
        const QString field = i.object.mid(7);
        if (!QStringList{u"spbh"_s, u"spmc"_s, u"spdwmc"_s, u"sl"_s, u"je"_s}.contains(field)) continue;
        if (field == u"spbh"_s) paper << QString();
        paper.back() += (paper.back().isEmpty() ? QString() : u" "_s) + printedIn(runs, i.page, i.rect);
    }
    EXPECT_EQ(paper, (QStringList{u"[出库商品]"_s, u"A 螺丝 个 2.00 6.00"_s, u"B 螺母 个 0.50 1.00"_s,
                                  u"[入库商品]"_s, u"P 套件 箱 3.00 60.00"_s}));
    // Each set's caption band spans its table, no wider.
    double tableLeft = r.pageWidth, tableRight = 0;
    for (const auto& i : r.items)
        if (i.band == BandKind::ColumnHeader) {
            tableLeft = std::min(tableLeft, i.rect.left());
            tableRight = std::max(tableRight, i.rect.right());
        }
    for (const auto& i : r.items)
        if (i.band == BandKind::GroupHeader) {
            EXPECT_NEAR(i.rect.left(), tableLeft, 1e-6) << i.text.toStdString();
            EXPECT_NEAR(i.rect.right(), tableRight, 1e-6) << i.text.toStdString();
        }

    // Each set's totals row: its caption, and its totals under 数量 and 金额.
    const auto* quantityTitle = placed(r, u"Memo_t_sl"_s);
    const auto* amountTitle = placed(r, u"Memo_t_je"_s);
    ASSERT_TRUE(quantityTitle && amountTitle);
    const struct {
        const char* label;
        const char* caption;
        const char* quantity;
        const char* amount;
        const char* sl;
        const char* je;
    } sets[] = {{"Memo_set_total0", "出库商品合计", "YMemo60", "YMemo61", "2.50", "7.00"},
                {"Memo_set_total1", "入库商品合计", "YMemo62", "YMemo63", "3.00", "60.00"}};
    double above = 0;
    for (const auto& s : sets) {
        SCOPED_TRACE(s.label);
        const auto* label = placed(r, QString::fromLatin1(s.label));
        const auto* quantity = placed(r, QString::fromLatin1(s.quantity));
        const auto* amount = placed(r, QString::fromLatin1(s.amount));
        ASSERT_TRUE(label && quantity && amount);
        EXPECT_EQ(printedIn(runs, label->page, label->rect), QString::fromUtf8(s.caption));
        EXPECT_EQ(printedIn(runs, quantity->page, quantity->rect), QString::fromLatin1(s.sl));
        EXPECT_EQ(printedIn(runs, amount->page, amount->rect), QString::fromLatin1(s.je));
        EXPECT_DOUBLE_EQ(quantity->rect.left(), quantityTitle->rect.left());
        EXPECT_DOUBLE_EQ(amount->rect.left(), amountTitle->rect.left());
        EXPECT_DOUBLE_EQ(quantity->rect.top(), label->rect.top());
        EXPECT_GT(label->rect.top(), above) << "the sets' totals follow in the sets' order";
        above = label->rect.top();
    }
    EXPECT_EQ(printedObject(r, runs, u"YMemo88"_s), QStringList{ld::report::AmountInCapitals(7)});
}

// Goods whose codes, names, specifications and units are longer than the
// stocktake grid's columns; 总仓 holds each.
class StocktakePrint : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ::gSpSz.slgs = u"0.00"_s;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('01', '总仓', 'Y')"_s);
        for (const Goods& g : kGoods) {
            c.execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spjj, spty) VALUES (?, ?, ?, ?, 2.5, 'N')"_s,
                      {g.spbh, g.spmc, g.spgg, g.spdwmc});
            c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                      "VALUES ('01', ?, 1234567.5, 2.5, 0, 0, 1234567.5, 0)"_s,
                      {g.spbh});
        }
    }
    void TearDown() override {
        ::gSpSz = Tsp_sz{};
        BusinessDbTest::TearDown();
    }
    struct Goods {
        QString spbh, spmc, spgg, spdwmc;
    };
    const std::vector<Goods> kGoods = {
        {u"SPK-2026-000123"_s, u"不锈钢内六角圆柱头螺钉(全牙)"_s, u"M8×30 A2-70"_s, u"盒(100只)"_s},
        {u"WM-88-ABCDEFGH"_s, u"镀锌平垫圈加厚型"_s, u"Φ10 GB/T97.1-2002"_s, u"包"_s},
        {u"X1"_s, u"铜"_s, QString(), u"个"_s},
    };
};

// Every row of the count sheet names its goods by code, name,
// specification and unit, each printed whole, beside its counted quantity.
TEST_F(StocktakePrint, TheCountSheetShowsEachGoodsCodeNameAndUnitWhole) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    double count = 1000000;
    for (QVariantMap l : ld::stock::loadBookStock(conn(), u"01"_s, {}, u"2"_s, {}, {2, 2, 2}).lines()) {
        l.insert(u"pdsl"_s, count += 1111.25);
        d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
    }
    ASSERT_EQ(d.lines.size(), kGoods.size());
    const auto saved = ld::stock::saveStocktake(conn(), d, {u"00000"_s, u"管理员"_s}, {2, 2, 2});
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();

    Tsp_sppdgl_frm list;
    ASSERT_TRUE(list.locate(saved.djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    const LaidOutReport r = list.lastPreview()->report();
    delete list.lastPreview();
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);

    const std::vector<PaperRow> rows = paperRows(r, runs);
    ASSERT_EQ(rows.size(), kGoods.size());
    double expectedCount = 1000000;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(kGoods[i].spbh.toStdString());
        const QMap<QString, QString>& cells = rows[i].cells;
        EXPECT_EQ(cells.value(u"spbh"_s), kGoods[i].spbh);
        EXPECT_EQ(cells.value(u"spmc"_s), kGoods[i].spmc);
        EXPECT_EQ(cells.value(u"spgg"_s), kGoods[i].spgg);
        EXPECT_EQ(cells.value(u"spdwmc"_s), kGoods[i].spdwmc);
        EXPECT_EQ(cells.value(u"kcsl"_s), u"1234567.50"_s);
        EXPECT_EQ(cells.value(u"pdsl"_s), ld::report::formatNumber(expectedCount += 1111.25, u"0.00"_s));
    }
    // The sheet keeps to the paper: every cell inside the page's margins.
    for (const auto& i : r.items) EXPECT_LE(i.rect.right(), r.pageWidth - 10 + 1e-6) << i.object.toStdString();
}

// 70 lines of seven transfers of one day: the detail report is wider than
// the page and longer than a sheet.
class TransferReportPrint : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        for (int g = 0; g < 10; ++g)
            c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spty) VALUES (?, ?, '个', 'N')"_s,
                      {u"G%1"_s.arg(g), u"商品%1"_s.arg(g)});
        for (int doc = 0; doc < 7; ++doc) {
            ld::family::DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 12, 16)}, {u"ckbh"_s, u"01"_s},    {u"ckmc"_s, u"总仓"_s},
                        {u"rkckbh"_s, u"02"_s},             {u"rkckmc"_s, u"分仓"_s}};
            for (int g = 0; g < 10; ++g)
                d.lines.push_back(ld::family::namedLine(ld::stock::transferKind(), {{u"spbh"_s, u"G%1"_s.arg(g)}, {u"spmc"_s, u"商品%1"_s.arg(g)},
                                       {u"spdwmc"_s, u"个"_s}, {u"sl"_s, g + 1}, {u"dj"_s, 2}, {u"je"_s, 2 * (g + 1)}}));
            const auto r = ld::family::saveDocument(c, ld::stock::transferKind(), d, {u"00000"_s, u"管理员"_s}, 2);
            ASSERT_TRUE(r.ok()) << r.message.toStdString();
            numbers << r.djbh;
        }
    }
    QStringList numbers;
};

// Each sheet repeats the document number of every row it continues, whole;
// the sheets of one stretch of rows show the same numbers in the same order,
// and the stretches together show all 70 lines' numbers in report order.
TEST_F(TransferReportPrint, EachSheetShowsEveryRowsDocumentNumberWhole) {
    ld::test::ScriptedResponder responder;
    ld::family::reports::ReportForm form(ld::stock::transferDetailReport());
    ASSERT_TRUE(form.runSearch({}));
    ASSERT_EQ(form.grid()->rowCount(), 70);
    form.N60Click();
    auto* preview = form.findChild<ld::report::ReportPreview*>();
    ASSERT_NE(preview, nullptr) << responder.texts().join(u'|').toStdString();
    const LaidOutReport r = preview->report();
    delete preview;
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);

    QStringList expected;
    for (int i = 0; i < form.grid()->rowCount(); ++i)
        expected << form.grid()->dataSet()->value(i, u"djbh"_s).toString();
    ASSERT_EQ(expected.size(), 70);
    for (const QString& n : numbers) EXPECT_EQ(expected.count(n), 10);

    // The document number on every sheet, sheet by sheet.
    std::vector<QStringList> sheets(size_t(r.pageCount));
    for (const PaperRow& row : paperRows(r, runs)) sheets[size_t(row.page)] << row.cells.value(u"djbh"_s);
    QStringList shown;
    int stretches = 0;
    for (size_t s = 0; s < sheets.size(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(sheets[s].isEmpty()) << "a sheet without the key column";
        if (s > 0 && sheets[s] == sheets[s - 1]) continue;
        shown += sheets[s];
        ++stretches;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_GT(stretches, 1) << "70 lines take more than one stretch of sheets";
    EXPECT_GE(r.pageCount, 2 * stretches) << "each stretch spans several sheets";
    // And the sheets continue the report's other columns beside it.
    EXPECT_EQ(printedObject(r, runs, u"Memo_d_bz"_s).size(), 70);
}

}  // namespace
