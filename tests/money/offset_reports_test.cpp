#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "money/money_reports.h"
#include "money/offset_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;

namespace {

using ld::family::reports::ReportKind;
using ld::family::reports::ReportRows;
using ld::family::reports::ReportSearch;
using ld::money::advanceReceiptOffsetKind;
using ld::money::prepaymentOffsetKind;
using ld::test::findRequired;

// Advances of both kinds with their offset lines, as the offset entry stores
// them (returns already negative):
// - YF1 (G001, 1000 in 美元 at 7) offset against CJ1, CJ2 and CT1 for 700, last on 2026-03-05;
// - YF2 (G001, 200, no currency) never offset: no lines, no offset date;
// - YF3 (G002, a partner gone from the master) fully offset against CJ3, on 2026-03-06;
// - an advance of another type, an unaudited and a voided one, none of which ever shows;
// - YS1 (K001, 400) on the sales side, offset against XC1 for 150.
class OffsetReports : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        gSpSz.jegs = u"0.00"_s;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金有限公司', 'N'), "
                  u"('K001', '客户甲', 'N')"_s);
        c.execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('美元', 7)"_s);
        const struct {
            const char* table;
            const char* djbh;
            const char* wldwbh;
            const char* lx;
            double ze;
            double ycje;
            const char* sfone;
            const char* sfsh;
            const char* sfzf;
            const char* bbmc;
            QDateTime ckrq;
        } advances[] = {
            {"sp_fkdb", "YF1", "G001", "预付款", 1000, 700, "N", "Y", "N", "美元", QDateTime({2026, 3, 5}, {10, 0})},
            {"sp_fkdb", "YF2", "G001", "预付款", 200, 0, "N", "Y", "N", "", {}},
            {"sp_fkdb", "YF3", "G002", "预付款", 300, 300, "Y", "Y", "N", "", QDateTime({2026, 3, 6}, {9, 0})},
            {"sp_fkdb", "YF4", "G001", "应付款", 50, 0, "N", "Y", "N", "", {}},
            {"sp_fkdb", "YF5", "G001", "预付款", 60, 0, "N", "N", "N", "", {}},
            {"sp_fkdb", "YF6", "G001", "预付款", 70, 0, "N", "Y", "Y", "", {}},
            {"sp_skdb", "YS1", "K001", "预收款", 400, 150, "N", "Y", "N", "", QDateTime({2026, 3, 7}, {8, 0})},
        };
        for (const auto& a : advances)
            c.execute(u"INSERT INTO "_s + QString::fromLatin1(a.table) +
                          u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, ycje, sfone, sfsh, sfzf, bbmc, ckrq) "
                          u"VALUES (?, ?, ?, '华南五金', ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {QString::fromLatin1(a.djbh), QDate(2026, 3, 1), QString::fromLatin1(a.wldwbh),
                       QString::fromUtf8(a.lx), a.ze, a.ycje, QString::fromLatin1(a.sfone), QString::fromLatin1(a.sfsh),
                       QString::fromLatin1(a.sfzf), QString::fromUtf8(a.bbmc),
                       a.ckrq.isValid() ? QVariant(a.ckrq) : QVariant(QMetaType(QMetaType::QDateTime))});
        const struct {
            const char* table;
            const char* djbh;
            const char* dh;
            double ze, yje, bckje;
        } lines[] = {{"sp_fkdjl02b", "YF1", "CJ1", 600, 0, 500},  {"sp_fkdjl02b", "YF1", "CJ2", 300, 0, 300},
                     {"sp_fkdjl02b", "YF1", "CT1", -100, 0, -100}, {"sp_fkdjl02b", "YF3", "CJ3", 300, 0, 300},
                     {"sp_skdjl02b", "YS1", "XC1", 150, 0, 150}};
        for (const auto& l : lines)
            c.execute(u"INSERT INTO "_s + QString::fromLatin1(l.table) +
                          u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')"_s,
                      {QString::fromLatin1(l.djbh), QString::fromLatin1(l.dh), QDate(2026, 3, 2), l.ze, l.yje,
                       l.ze - l.yje, l.bckje, l.ze - l.yje - l.bckje});
    }

    ReportRows run(const ReportKind& k, const ReportSearch& s) {
        const auto st = ld::family::reports::reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return ld::family::reports::runStatement(conn(), st);
    }
};

QStringList column(const ReportRows& r, const QString& field) {
    QStringList out;
    for (size_t i = 0; i < r.rows.size(); ++i) out << r.value(int(i), field).toString();
    return out;
}

ReportSearch marchOffsets() {
    ReportSearch s;
    s.dates.insert(u"ckrq_from"_s, QDate(2026, 3, 1));
    s.dates.insert(u"ckrq_to"_s, QDate(2026, 3, 31));
    return s;
}

// The detail report: one row per offset line, an advance never offset as one
// row with empty line columns, only audited unvoided advances of the kind;
// the footers add the line amounts (and their base-currency values at the
// advance's rate), never the advance's total repeated on its lines.
TEST_F(OffsetReports, DetailRowsAndFooters) {
    const ReportKind& k = ld::money::offsetDetailReport(prepaymentOffsetKind());
    const struct {
        const char* name;
        ReportSearch search;
        QStringList djbh;
        QStringList djdh;
    } cases[] = {
        {"everything", {}, {u"YF1"_s, u"YF1"_s, u"YF1"_s, u"YF2"_s, u"YF3"_s},
         {u"CJ1"_s, u"CJ2"_s, u"CT1"_s, u""_s, u"CJ3"_s}},
        {"offset in March", marchOffsets(), {u"YF1"_s, u"YF1"_s, u"YF1"_s, u"YF3"_s},
         {u"CJ1"_s, u"CJ2"_s, u"CT1"_s, u"CJ3"_s}},
        {"finished", {.texts = {{u"sfone"_s, u"Y"_s}}}, {u"YF3"_s}, {u"CJ3"_s}},
        {"unfinished", {.texts = {{u"sfone"_s, u"N"_s}}}, {u"YF1"_s, u"YF1"_s, u"YF1"_s, u"YF2"_s},
         {u"CJ1"_s, u"CJ2"_s, u"CT1"_s, u""_s}},
        {"one settled document", {.texts = {{u"dh"_s, u"CJ2"_s}}}, {u"YF1"_s}, {u"CJ2"_s}},
        {"the name the advance keeps", {.texts = {{u"wldwmc"_s, u"有限"_s}}}, {}, {}},
    };
    for (const auto& c : cases) {
        const ReportRows r = run(k, c.search);
        EXPECT_EQ(column(r, u"djbh"_s), c.djbh) << c.name;
        EXPECT_EQ(column(r, u"djdh"_s), c.djdh) << c.name;
    }

    const ReportRows all = run(k, {});
    ASSERT_EQ(all.rows.size(), 5u);
    for (int row : {0, 1, 2}) {
        EXPECT_DOUBLE_EQ(all.value(row, u"yze"_s).toDouble(), 1000) << row;
        EXPECT_DOUBLE_EQ(all.value(row, u"ycje"_s).toDouble(), 700) << row;
    }
    EXPECT_DOUBLE_EQ(all.value(2, u"bckje"_s).toDouble(), -100);
    EXPECT_DOUBLE_EQ(all.value(2, u"sumbckje"_s).toDouble(), -700);
    EXPECT_DOUBLE_EQ(all.value(4, u"sumze"_s).toDouble(), 300);  // no currency: rate 1
    for (const char* f : {"djdh", "ze", "bckje", "sumze", "sumbckje"})
        EXPECT_TRUE(all.value(3, QString::fromLatin1(f)).isNull()) << f;

    // Lines: CJ1 600/500, CJ2 300/300, CT1 −100/−100 at 7; CJ3 300/300 at 1.
    const auto totals = ld::family::reports::footerTotals(k, all);
    EXPECT_DOUBLE_EQ(totals.value(u"ze"_s), 600 + 300 - 100 + 300);
    EXPECT_DOUBLE_EQ(totals.value(u"bckje"_s), 500 + 300 - 100 + 300);
    EXPECT_DOUBLE_EQ(totals.value(u"wje"_s), 1100);
    EXPECT_DOUBLE_EQ(totals.value(u"hsje"_s), 100);
    EXPECT_DOUBLE_EQ(totals.value(u"sumze"_s), (600 + 300 - 100) * 7 + 300);
    EXPECT_DOUBLE_EQ(totals.value(u"sumbckje"_s), (500 + 300 - 100) * 7 + 300);
    EXPECT_FALSE(totals.contains(u"yze"_s));
    EXPECT_FALSE(totals.contains(u"ycje"_s));

    // The sales side reads its own advances and lines.
    const ReportRows sales = run(ld::money::offsetDetailReport(advanceReceiptOffsetKind()), {});
    EXPECT_EQ(column(sales, u"djbh"_s), QStringList{u"YS1"_s});
    EXPECT_EQ(column(sales, u"djdh"_s), QStringList{u"XC1"_s});
}

// The report window draws the fully offset advance's rows blue, and no
// other row coloured although every row is audited.
TEST_F(OffsetReports, FullyOffsetAdvancesAreBlue) {
    ld::test::ScriptedResponder responder;
    Tsp_yfcyfmx_frm report;
    ASSERT_TRUE(report.runSearch({}));
    ld::grid::DataGrid* g = report.grid();
    ASSERT_EQ(g->rowCount(), 5);
    for (int row = 0; row < g->rowCount(); ++row) {
        const QString djbh = g->dataSet()->text(row, g->dataSet()->fieldIndex(u"djbh"_s));
        EXPECT_EQ(g->rowColour(row), djbh == u"YF3"_s ? QColor(Qt::blue) : QColor()) << djbh.toStdString();
    }
}

// The report's search opens with the offset-date range ticked and the
// advance-date range not, so an advance never offset stays out until the
// operator unticks it.
TEST_F(OffsetReports, TheReportSearchTicksTheOffsetDates) {
    ld::test::ScriptedResponder responder;
    Tsp_yfcyfmx_frm report;
    ld::family::reports::ReportSearchDialog dialog(&report, report.kind());
    dialog.show();
    EXPECT_FALSE(findRequired<QCheckBox>(&dialog, u"DateTimePicker1Tick"_s)->isChecked());
    auto* offsetFrom = findRequired<QCheckBox>(&dialog, u"DateTimePicker5Tick"_s);
    auto* offsetTo = findRequired<QCheckBox>(&dialog, u"DateTimePicker6Tick"_s);
    ASSERT_TRUE(offsetFrom->isChecked());
    ASSERT_TRUE(offsetTo->isChecked());
    findRequired<QDateEdit>(&dialog, u"DateTimePicker5"_s)->setDate(QDate(2026, 3, 1));
    findRequired<QDateEdit>(&dialog, u"DateTimePicker6"_s)->setDate(QDate(2026, 3, 31));
    dialog.SpeedButton1Click();
    EXPECT_EQ(report.grid()->rowCount(), 4);
    offsetFrom->setChecked(false);
    offsetTo->setChecked(false);
    dialog.SpeedButton1Click();
    EXPECT_EQ(report.grid()->rowCount(), 5);
}

// The summary: per partner the advances' totals and the amounts offset, in
// the base currency, under the partner master's current name (empty for a
// partner no longer there), which its name criterion tests.
TEST_F(OffsetReports, SummaryPerPartnerInBaseCurrency) {
    const ReportKind& k = ld::money::offsetSummaryReport(prepaymentOffsetKind());
    const ReportRows all = run(k, {});
    EXPECT_EQ(column(all, u"wldwbh"_s), (QStringList{u"G001"_s, u"G002"_s}));
    EXPECT_EQ(column(all, u"wldwmc"_s), (QStringList{u"华南五金有限公司"_s, u""_s}));
    EXPECT_DOUBLE_EQ(all.value(0, u"sumwqsje"_s).toDouble(), 1000 * 7 + 200);
    EXPECT_DOUBLE_EQ(all.value(0, u"sumwqsycje"_s).toDouble(), 700 * 7);
    EXPECT_DOUBLE_EQ(all.value(1, u"sumwqsje"_s).toDouble(), 300);
    EXPECT_DOUBLE_EQ(all.value(1, u"sumwqsycje"_s).toDouble(), 300);
    const auto totals = ld::family::reports::footerTotals(k, all);
    EXPECT_DOUBLE_EQ(totals.value(u"sumwqsje"_s), 7500);
    EXPECT_DOUBLE_EQ(totals.value(u"sumwqsycje"_s), 5200);

    EXPECT_EQ(column(run(k, {.texts = {{u"wldwmc"_s, u"有限"_s}}}), u"wldwbh"_s), QStringList{u"G001"_s});
    for (const auto& c : k.criteria) EXPECT_NE(c.key, u"dh"_s) << "the summary reads no offset lines";
    const ReportRows unfinished = run(k, {.texts = {{u"sfone"_s, u"N"_s}}});
    EXPECT_EQ(column(unfinished, u"wldwbh"_s), QStringList{u"G001"_s});
    const ReportRows march = run(k, marchOffsets());
    ASSERT_EQ(march.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(march.value(0, u"sumwqsje"_s).toDouble(), 7000) << "YF2 has no offset date";
}

// The list's search dialog, driven through its boxes: the offset-date range
// leaves out the advance never offset, 执行情况 narrows to unfinished ones.
TEST_F(OffsetReports, ListSearchNarrowsTheAdvances) {
    ld::test::ScriptedResponder responder;
    Tsp_yfcyfgl_frm list;
    ld::grid::DataGrid* advances = list.headerGrid();
    const auto listed = [&] {
        QStringList out;
        for (int row = 0; row < advances->rowCount(); ++row)
            out << advances->dataSet()->text(row, advances->dataSet()->fieldIndex(u"djbh"_s));
        return out;
    };
    EXPECT_EQ(listed(), (QStringList{u"YF2"_s, u"YF1"_s})) << "the unfinished ones at first";

    ld::family::reports::ReportSearchDialog dialog(
        &list, ld::money::offsetListSearch(prepaymentOffsetKind()),
        [&list](const ReportSearch& s) { return list.showSearch(s); });
    dialog.show();
    findRequired<QDateEdit>(&dialog, u"DateTimePicker5"_s)->setDate(QDate(2026, 3, 1));
    findRequired<QDateEdit>(&dialog, u"DateTimePicker6"_s)->setDate(QDate(2026, 3, 31));
    for (const char* tick : {"DateTimePicker5Tick", "DateTimePicker6Tick"})
        findRequired<QCheckBox>(&dialog, QString::fromLatin1(tick))->setChecked(true);
    dialog.SpeedButton1Click();
    EXPECT_EQ(listed(), (QStringList{u"YF3"_s, u"YF1"_s}));
    findRequired<QRadioButton>(&dialog, u"RadioButton3"_s)->setChecked(true);
    dialog.SpeedButton1Click();
    EXPECT_EQ(listed(), QStringList{u"YF1"_s});
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
}

QStringList placed(const ld::report::LaidOutReport& r, const QString& object) {
    QStringList out;
    for (const auto& i : r.items)
        if (i.object == object) out << i.text;
    return out;
}

// 打印 prints the advance above its offset lines; an advance without lines
// leaves the lines' titles and totals (YMemo500 to YMemo508) off the paper.
TEST_F(OffsetReports, PrintWithAndWithoutLines) {
    ld::test::ScriptedResponder responder;
    Tsp_yfcyfgl_frm list;
    list.SpeedButton1Click();
    ASSERT_TRUE(list.locate(u"YF1"_s));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.lastText().toStdString();
    const ld::report::LaidOutReport& with = list.lastPreview()->report();
    EXPECT_EQ(placed(with, u"Memo_d_dh"_s), (QStringList{u"CJ1"_s, u"CJ2"_s, u"CT1"_s}));
    EXPECT_EQ(placed(with, u"Memo_d_bckje"_s), (QStringList{u"500.00"_s, u"300.00"_s, u"-100.00"_s}));
    EXPECT_EQ(placed(with, u"Memo_s_bckje"_s), QStringList{u"700.00"_s});
    EXPECT_EQ(placed(with, u"YMemo505"_s), QStringList{u"本次冲款金额"_s});
    EXPECT_EQ(placed(with, u"YMemo508"_s), QStringList{u"合计"_s});
    EXPECT_EQ(placed(with, u"Memo_h_djbh"_s), QStringList{u"单据编号：YF1"_s});

    ASSERT_TRUE(list.locate(u"YF2"_s));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview());
    const ld::report::LaidOutReport& without = list.lastPreview()->report();
    for (int i = 500; i <= 508; ++i)
        EXPECT_TRUE(placed(without, u"YMemo"_s + QString::number(i)).isEmpty()) << i;
    EXPECT_TRUE(placed(without, u"Memo_s_bckje"_s).isEmpty());
    EXPECT_EQ(placed(without, u"Memo_h_djbh"_s), QStringList{u"单据编号：YF2"_s});
}

// 导出 明细信息 writes the current advance's offset lines.
TEST_F(OffsetReports, ExportWritesTheLines) {
    ld::test::ScriptedResponder responder;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lines.csv"_s);
    Tsp_yfcyfgl_frm list;
    ASSERT_TRUE(list.locate(u"YF1"_s));
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                d->selectFile(path);
                static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, through the public slot
            }
    });
    findRequired<QAction>(&list, u"N63"_s)->trigger();
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList rows = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(u'\n', Qt::SkipEmptyParts);
    for (QString& r : rows) r = r.trimmed();
    ASSERT_EQ(rows.size(), 4) << rows.join(u" | "_s).toStdString();
    const QStringList title = rows[0].split(u',');
    const int dh = title.indexOf(u"采购单据"_s);
    const int bckje = title.indexOf(u"本次冲款金额"_s);
    ASSERT_GE(dh, 0);
    ASSERT_GE(bckje, 0);
    QStringList documents, amounts;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(u',');
        documents << cells.value(dh);
        amounts << cells.value(bckje);
    }
    EXPECT_EQ(documents, (QStringList{u"CJ1"_s, u"CJ2"_s, u"CT1"_s}));
    EXPECT_EQ(amounts, (QStringList{u"500.00"_s, u"300.00"_s, u"-100.00"_s}));
}

}  // namespace
