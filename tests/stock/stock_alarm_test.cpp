#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "stock/sp_kcbj.h"
#include "stock/stock_alarm.h"
#include "stock/stock_views_ops.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

// What the alarm must list, computed here from the stock rows and the goods
// limits without the report layer: one expected row per goods item.
struct Expected {
    double sumkcsl = 0;
    double cysl = 0;
};

class StockAlarm : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓'), ('03', '门店')"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, sptxm, spkcxx, spkcsx, spty) VALUES"
            // no stock row, lower limit 5
            u" ('A', '螺丝', '个', '00010001', '五金', '690001', 5, 0, 'N'),"
            // negative stock with a lower limit of 0
            u" ('B', '螺母', '个', '00010002', '紧固', '690002', 0, 10, 'N'),"
            // above its upper limit, over two warehouses
            u" ('C', '垫片', '个', '00020001', '其它', '690003', 0, 10, 'N'),"
            // far above, but an upper limit of 0 is no limit
            u" ('D', '弹簧', '个', '00020001', '其它', '690004', 3, 0, 'N'),"
            // a stopped goods item short of its lower limit
            u" ('E', '铆钉', '个', '00020002', '其它', '690005', 10, 20, 'Y'),"
            // between its limits
            u" ('F', '销钉', '个', '00010001', '五金', '690006', 2, 5, 'N')"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('E', '777888')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES"
                       u" ('01', 'B', 1.25), ('02', 'B', -3.5),"
                       u" ('01', 'C', 7.25), ('03', 'C', 5.5), ('02', 'C', 0),"
                       u" ('01', 'D', 100),"
                       u" ('01', 'E', 1.125), ('02', 'E', 2.75),"
                       u" ('03', 'F', 3)"_s);
    }

    // Goods code -> expected row of a page, from the raw tables.
    QMap<QString, Expected> independent(bool below) {
        QMap<QString, double> stock;
        ld::db::Query k = conn().exec(u"SELECT spbh, kcsl FROM sp_spkcb"_s);
        while (k.next()) stock[k.text(u"spbh"_s)] += k.value(u"kcsl"_s).toDouble();
        QMap<QString, Expected> out;
        ld::db::Query g = conn().exec(u"SELECT spbh, spkcxx, spkcsx FROM sp_spb"_s);
        while (g.next()) {
            const QString spbh = g.text(u"spbh"_s);
            const double sum = stock.value(spbh, 0);
            const double lower = g.value(u"spkcxx"_s).toDouble();
            const double upper = g.value(u"spkcsx"_s).toDouble();
            if (below && sum < lower) out.insert(spbh, {sum, lower - sum});
            if (!below && upper > 0 && sum > upper) out.insert(spbh, {sum, sum - upper});
        }
        return out;
    }

    static void expectRows(const ReportRows& rows, const QMap<QString, Expected>& expected, const ReportKind& kind) {
        ASSERT_EQ(rows.rows.size(), size_t(expected.size()));
        double sum = 0, diff = 0;
        int i = 0;
        for (auto it = expected.begin(); it != expected.end(); ++it, ++i) {  // both in code order
            EXPECT_EQ(rows.value(i, u"spbh"_s).toString(), it.key());
            EXPECT_DOUBLE_EQ(rows.value(i, u"sumkcsl"_s).toDouble(), it->sumkcsl) << it.key().toStdString();
            EXPECT_DOUBLE_EQ(rows.value(i, u"cysl"_s).toDouble(), it->cysl) << it.key().toStdString();
            sum += it->sumkcsl;
            diff += it->cysl;
        }
        const auto totals = footerTotals(kind, rows);
        EXPECT_DOUBLE_EQ(totals.value(u"sumkcsl"_s), sum);
        EXPECT_DOUBLE_EQ(totals.value(u"cysl"_s), diff);
    }

    ReportRows run(const Statement& s) {
        EXPECT_TRUE(s.ok()) << s.message.toStdString();
        return runStatement(conn(), s);
    }
};

TEST_F(StockAlarm, BothPagesAgreeWithAnIndependentComputationInEveryShape) {
    for (const bool below : {true, false}) {
        SCOPED_TRACE(below ? "below the lower limit" : "above the upper limit");
        const ReportKind& kind =
            below ? ld::stock::stockBelowLowerLimitReport() : ld::stock::stockAboveUpperLimitReport();
        const auto expected = independent(below);
        // The opening's first rows and the whole list take different shapes.
        expectRows(run(openingStatement(kind, {}, conn().backend())), expected, kind);
        expectRows(run(reportStatement(kind, {}, {})), expected, kind);
    }
    // The cases the fixture is made of, stated once by hand.
    const auto low = independent(true);
    EXPECT_EQ(low.keys(), (QStringList{u"A"_s, u"B"_s, u"E"_s}));
    EXPECT_DOUBLE_EQ(low[u"A"_s].cysl, 5);
    EXPECT_DOUBLE_EQ(low[u"B"_s].sumkcsl, -2.25);
    EXPECT_EQ(independent(false).keys(), QStringList{u"C"_s});
}

TEST_F(StockAlarm, StockAgreesWithTheStockView) {
    const ReportRows views = runStatement(
        conn(), ld::stock::stockStatement(ld::stock::StockList::GoodsTotals, {}, {}, conn().backend()));
    QMap<QString, double> viewStock;
    for (int i = 0; i < int(views.rows.size()); ++i)
        viewStock.insert(views.value(i, u"spbh"_s).toString(), views.value(i, u"sumkcsl"_s).toDouble());
    for (const ReportKind* kind : {&ld::stock::stockBelowLowerLimitReport(), &ld::stock::stockAboveUpperLimitReport()}) {
        const ReportRows rows = run(reportStatement(*kind, {}, {}));
        for (int i = 0; i < int(rows.rows.size()); ++i) {
            const QString spbh = rows.value(i, u"spbh"_s).toString();
            EXPECT_DOUBLE_EQ(rows.value(i, u"sumkcsl"_s).toDouble(), viewStock.value(spbh, 0)) << spbh.toStdString();
        }
    }
}

TEST_F(StockAlarm, SearchesNarrowThePageWithBoundValues) {
    const ReportKind& kind = ld::stock::stockBelowLowerLimitReport();
    struct Case {
        const char* name;
        const char* key;
        QString value;
        QStringList codes;
    };
    const Case cases[] = {
        {"category_branch", "spflbh", u"0001"_s, {u"A"_s, u"B"_s}},
        {"extra_barcode", "sptxm", u"7788"_s, {u"E"_s}},
        {"own_barcode", "sptxm", u"690002"_s, {u"B"_s}},
        {"exact_code", "spbh", u"A"_s, {u"A"_s}},
        {"quote_in_name_is_a_value", "spmc", u"x' OR '1'='1"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSearch s;
        s.texts.insert(QString::fromLatin1(c.key), c.value);
        const ReportRows rows = run(reportStatement(kind, s, {}));
        QStringList codes;
        for (int i = 0; i < int(rows.rows.size()); ++i) codes << rows.value(i, u"spbh"_s).toString();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(StockAlarm, CustomNumberCriteriaAreBoundAndCheckedColumnCodes) {
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
    conn().execute(u"UPDATE sp_spb SET zd0002 = 7 WHERE spbh = 'E'"_s);
    const ReportKind& kind = ld::stock::stockBelowLowerLimitReport();
    ReportSearch s;
    s.custom.push_back({.zdbh = u"zd0002"_s, .numeric = true, .commonValues = false, .value = u"7"_s});
    ReportRows rows = run(reportStatement(kind, s, {u"zd0002"_s}));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"E"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"zd0002"_s).toDouble(), 7);
    s.custom[0].value = u"7 OR 1=1"_s;
    EXPECT_FALSE(reportStatement(kind, s, {}).ok()) << "a number column takes only a number";
    s.custom[0] = {.zdbh = u"zd0002 OR 1=1"_s, .numeric = true, .commonValues = false, .value = u"7"_s};
    const Statement refused = reportStatement(kind, s, {});
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.sql.contains(u"1=1"_s)) << "a code the program did not make never reaches the statement";
}

TEST_F(StockAlarm, OpeningListsAtMostAHundredGoodsAndTheAllButtonEveryOne) {
    ld::db::Transaction t(conn());
    for (int i = 0; i < 120; ++i)
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spkcxx, spkcsx) VALUES (?, 'x', 1, 0)"_s,
                       {u"Z%1"_s.arg(i, 3, 10, QChar(u'0'))});
    t.commit();
    const ReportKind& kind = ld::stock::stockBelowLowerLimitReport();
    EXPECT_EQ(run(openingStatement(kind, {}, conn().backend())).rows.size(), 100u);
    EXPECT_EQ(run(reportStatement(kind, {}, {})).rows.size(), 123u);
}

class StockAlarmWindow : public StockAlarm {
protected:
    void SetUp() override {
        StockAlarm::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_flb (flbh, flmc) VALUES ('0001', '五金类'), ('00010001', '五金'),"
                       u" ('0002', '其它类'), ('00020002', '其它')"_s);
    }
    void TearDown() override {
        delete sp_kcbj_frm;
        ld::shell::setBusinessDb(nullptr);
        StockAlarm::TearDown();
    }
    static QStringList codes(ld::grid::DataGrid* g) {
        QStringList out;
        const int f = g->dataSet()->fieldIndex(u"spbh"_s);
        for (int i = 0; i < g->rowCount(); ++i) out << g->dataSet()->text(i, f);
        return out;
    }
};

TEST_F(StockAlarmWindow, OpensThroughItsActionAndShowsEachPagesRowsAndTotals) {
    ld::stock::registerAlarmActions();
    ld::shell::actionHandler(u"kcgl_kcbj"_s)();
    ASSERT_TRUE(sp_kcbj_frm);
    EXPECT_EQ(sp_kcbj_frm->windowTitle(), u"库存报警信息"_s);
    sp_kcbj_frm->show();
    auto* tabs = ld::test::findRequired<QTabWidget>(sp_kcbj_frm, "PageControl1");
    EXPECT_EQ(tabs->tabText(0), u"     库存数量小于库存下限     "_s);
    EXPECT_EQ(tabs->tabText(1), u"     库存数量大于库存上限     "_s);
    auto* page1 = ld::test::findRequired<QWidget>(sp_kcbj_frm, "TabSheet1");
    auto* page2 = ld::test::findRequired<QWidget>(sp_kcbj_frm, "TabSheet2");
    auto* low = ld::test::findRequired<ld::grid::DataGrid>(page1, "DBGridEh1");
    auto* high = ld::test::findRequired<ld::grid::DataGrid>(page2, "DBGridEh1");

    const auto expectedLow = independent(true);
    EXPECT_EQ(codes(low), expectedLow.keys());
    double sum = 0, diff = 0;
    for (const Expected& e : expectedLow) sum += e.sumkcsl, diff += e.cysl;
    EXPECT_DOUBLE_EQ(low->footerValue(u"sumkcsl"_s, 1), sum);
    EXPECT_DOUBLE_EQ(low->footerValue(u"cysl"_s, 1), diff);
    EXPECT_EQ(low->columnTitle(u"cysl"_s), u"差异数量"_s);
    EXPECT_EQ(low->rowColour(int(codes(low).indexOf(u"E"_s))), QColor(Qt::red)) << "stopped goods are red";
    EXPECT_EQ(high->rowCount(), 0) << "the second page runs its statement when first turned to";

    tabs->setCurrentIndex(1);
    EXPECT_EQ(codes(high), independent(false).keys());
    EXPECT_DOUBLE_EQ(high->footerValue(u"cysl"_s, 1), 2.75);

    // A category node lists its branch; the root every goods item again.
    auto* tree = ld::test::findRequired<QTreeWidget>(page1, "TreeView1");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), u"商品分类信息"_s);
    QTreeWidgetItem* hardware = root->child(0);
    ASSERT_NE(hardware, nullptr);
    tree->setCurrentItem(hardware);
    sp_kcbj_frm->TreeView1DblClick();
    EXPECT_EQ(codes(low), (QStringList{u"A"_s, u"B"_s}));
    tree->setCurrentItem(root);
    sp_kcbj_frm->TreeView1DblClick();
    EXPECT_EQ(codes(low), expectedLow.keys());

    // 退出&Q on a page closes the whole window.
    QTest::mouseClick(ld::test::findRequired<QToolButton>(page2, "SpeedButton5"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!sp_kcbj_frm || sp_kcbj_frm->isHidden()) << "the window, not only its page, closed";
}

}  // namespace
