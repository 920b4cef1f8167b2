// The stock movement ledger on paper: long goods names and specifications
// print whole on every page, figures keep their screen widths, and the
// ledger takes no more sheets than its screen widths need.
#include <gtest/gtest.h>

#include <set>

#include "kit/grid/datagrid.h"
#include "kit/report/renderer.h"
#include "kit/report/reportpreview.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "statistics/sp_spkclsls.h"
#include "support/printedtext.h"
#include "support/responder.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::report::BandKind;
using ld::report::LaidOutReport;
using ld::test::PrintedRun;

namespace {

class LedgerPrint : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        // Three goods of long names and specifications, one short.
        const QStringList names = {u"不锈钢六角法兰面螺栓加长型全牙"_s, u"304不锈钢内六角圆柱头螺钉（半牙）"_s,
                                   u"镀锌平垫圈加厚型"_s, u"螺母"_s};
        const QStringList specs = {u"M12×150 GB/T5789 A2-70"_s, u"M8×30 GB/T70.1 A2-70 盒(100只)"_s,
                                   u"Φ10 GB/T97.1 200HV"_s, u"M8"_s};
        for (int g = 0; g < names.size(); ++g)
            conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spflmc) VALUES (?, ?, ?, '个', '紧固件')"_s,
                           {u"G%1"_s.arg(g), names[g], specs[g]});
        // Sixty movements: more than a page of rows.
        for (int r = 0; r < 60; ++r)
            conn().execute(u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl,"
                           u" cksl, hkcsl, ykcdj, hkcdj) VALUES (?, '01', '总仓', '采购进货', ?, ?, '审核', ?, ?, 2,"
                           u" 0, ?, 12.5, 12.5)"_s,
                           {QDateTime(QDate(2026, 12, 16), QTime(9, 0).addSecs(60 * r)),
                            u"CJ26121600%1"_s.arg(r, 2, 10, QChar(u'0')), QDate(2026, 12, 16),
                            u"G%1"_s.arg(r % 4), 2 * r, 2 * r + 2});
    }
    // The ledger the window prints, searched with no criteria, and the
    // runs of text on its paper; none of them cut. Pictures of its first
    // sheets and of the preview go where LEDGERDESK_SHOTS names a folder.
    void print(Tsp_spkclsls_frm& form, LaidOutReport& r, std::vector<PrintedRun>& runs, const QString& shotName) {
        ld::test::ScriptedResponder responder;
        ASSERT_TRUE(form.runSearch({}));
        ASSERT_EQ(form.grid()->rowCount(), 60);
        form.N60Click();
        auto* preview = form.findChild<ld::report::ReportPreview*>();
        ASSERT_NE(preview, nullptr) << responder.texts().join(u'|').toStdString();
        r = preview->report();
        if (qEnvironmentVariableIsSet("LEDGERDESK_SHOTS")) {
            const QString shots = QString::fromLocal8Bit(qgetenv("LEDGERDESK_SHOTS")) + u'/' + shotName + u'_';
            for (int p = 0; p < std::min(r.pageCount, 4); ++p)
                ld::report::renderPage(r, p, 110).save(shots + u"page%1.png"_s.arg(p + 1));
            preview->resize(1366, 768);
            preview->grab().save(shots + u"preview.png"_s);
        }
        delete preview;
        runs = ld::test::printedRuns(r);
        for (const PrintedRun& run : runs) EXPECT_FALSE(run.text.contains(u'…')) << run.text.toStdString();
    }
    void TearDown() override {
        gSpUser.czybh = u"00000"_s;
        gSpUser.czyqx.clear();
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
};

QString withoutSpaces(QString s) { return s.remove(u' '); }

// Every date and time of the 60 rows on one line, every title whole, on
// paper as planned.
void expectDatesAndTitlesWhole(const LaidOutReport& r, const std::vector<PrintedRun>& runs) {
    int dates = 0;
    for (const auto& i : r.items) {
        const bool date = i.band == BandKind::MasterData && (i.object == u"Memo_d_czrq"_s || i.object == u"Memo_d_kdrq"_s);
        if (!date && i.band != BandKind::ColumnHeader) continue;
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_TRUE(ld::test::placedWhole(i));
        EXPECT_EQ(withoutSpaces(ld::test::printedIn(runs, i.page, i.rect)).toStdString(), withoutSpaces(i.text).toStdString());
        if (date) {
            ++dates;
            EXPECT_EQ(ld::test::plannedLines(i).size(), 1);
        }
    }
    EXPECT_EQ(dates, 2 * 60);
}

// Each goods name and specification reads back whole from the paper, on
// the first page of rows and the next alike; nothing is cut; each figure
// column is as wide as on screen; the sheets are as many as the grid's
// widths need.
TEST_F(LedgerPrint, NamesAndSpecificationsPrintWholeOnEveryPage) {
    Tsp_spkclsls_frm form;
    LaidOutReport r;
    std::vector<PrintedRun> runs;
    ASSERT_NO_FATAL_FAILURE(print(form, r, runs, u"ledger_print"_s));
    ld::grid::DataGrid* grid = form.grid();
    expectDatesAndTitlesWhole(r, runs);

    // Names and specifications by page of rows: the first sheet of each.
    const ld::dataset::DataSet* data = grid->dataSet();
    std::set<int> pagesWithNames, sheetsOfFirstRow;
    const QString firstNumber = data->value(0, u"djbh"_s).toString();
    int row = -1;
    for (const auto& i : r.items) {
        if (i.band != BandKind::MasterData) continue;
        const QString field = i.object.mid(7);
        if (field == u"djbh"_s && i.text == firstNumber) sheetsOfFirstRow.insert(i.page);
        if (field != u"spmc"_s && field != u"spgg"_s) continue;
        if (field == u"spmc"_s) ++row;
        SCOPED_TRACE(row);
        const QString value = data->value(row, field).toString();
        EXPECT_EQ(withoutSpaces(ld::test::printedIn(runs, i.page, i.rect)).toStdString(), withoutSpaces(value).toStdString())
            << field.toStdString();
        if (value.size() > 10) pagesWithNames.insert(i.page);
    }
    EXPECT_EQ(row, 59);
    EXPECT_GE(pagesWithNames.size(), 2u) << "long names on more than one page";
    // Sixty rows of one line each: three pages of rows, each on two sheets.
    EXPECT_EQ(r.pageCount, 6);
    // The ledger at its screen widths takes two sheets; it still does.
    EXPECT_EQ(sheetsOfFirstRow.size(), 2u);
    for (const QString& f : {u"ykcsl"_s, u"rksl"_s, u"cksl"_s, u"hkcsl"_s, u"ykcdj"_s, u"hkcdj"_s}) {
        const auto cell = std::find_if(r.items.begin(), r.items.end(),
                                       [&](const auto& i) { return i.object == u"Memo_d_"_s + f; });
        ASSERT_NE(cell, r.items.end()) << f.toStdString();
        EXPECT_NEAR(cell->rect.width(), grid->fieldWidth(f) * 25.4 / 96, 1e-6) << f.toStdString();
    }
}

// A goods name longer than its sheet has room for wraps on its own rows;
// the dates beside it keep their room and every title stays whole.
TEST_F(LedgerPrint, ALongGoodsNameLeavesEveryDateOnOneLine) {
    const QString longName = QString(u"不锈钢六角法兰面螺栓加长型全牙"_s).repeated(3).left(40);
    conn().execute(u"UPDATE sp_spb SET spmc = ? WHERE spbh = 'G0'"_s, {longName});
    Tsp_spkclsls_frm form;
    LaidOutReport r;
    std::vector<PrintedRun> runs;
    ASSERT_NO_FATAL_FAILURE(print(form, r, runs, u"ledger_long_name"_s));
    expectDatesAndTitlesWhole(r, runs);
    int names = 0;
    for (const auto& i : r.items)
        if (i.object == u"Memo_d_spmc"_s && i.text == longName) {
            ++names;
            EXPECT_TRUE(ld::test::placedWhole(i));
            EXPECT_EQ(ld::test::printedIn(runs, i.page, i.rect), longName);
        }
    EXPECT_EQ(names, 15);
}

}  // namespace
