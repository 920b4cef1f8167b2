#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QTreeWidget>

#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "stock/sp_kcbj.h"
#include "stock/sp_spkccbfxb.h"
#include "stock/stock_cost.h"
#include "stock/stock_views_ops.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

struct CostRow {
    double kcsl = 0, qcsl = 0, qcdj = 0, rksl = 0, cksl = 0, kcdj = 0;
};

class StockCost : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spflbh, spcbj, spjj, spty) VALUES"
                       u" ('A', '螺丝', '00010001', 2.5, 3, 'N'), ('B', '螺母', '00020001', NULL, 1.5, 'Y')"_s);
        conn().execute(
            u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, qcsl, qcdj, rksl, cksl, kcdj) VALUES"
            u" ('01', 'A', 4, 2, 1.25, 5, 3, 2.75),"
            u" ('02', 'A', 2, 0, NULL, 2, 0, 3.5),"
            u" ('01', 'B', -1, 1, 2, 0, 2, NULL),"
            // a stock row whose warehouse and goods rows are gone is still listed
            u" ('09', 'Z', 1, NULL, NULL, 1, NULL, 4)"_s);
    }

    void setMethod(const std::optional<QString>& method) {
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        if (method) conn().execute(u"INSERT INTO sp_szb (gjz, mc) VALUES ('spcbjsfs', ?)"_s, {*method});
    }

    // Warehouse code + goods code -> the row as the raw tables give it under `method`.
    QMap<QString, CostRow> independent(const std::optional<QString>& method) {
        QMap<QString, QPair<double, double>> prices;
        ld::db::Query g = conn().exec(u"SELECT spbh, spcbj, spjj FROM sp_spb"_s);
        while (g.next())
            prices.insert(g.text(u"spbh"_s), {g.value(u"spcbj"_s).toDouble(), g.value(u"spjj"_s).toDouble()});
        QMap<QString, CostRow> out;
        ld::db::Query k = conn().exec(u"SELECT ckbh, spbh, kcsl, qcsl, qcdj, rksl, cksl, kcdj FROM sp_spkcb"_s);
        while (k.next()) {
            const QString spbh = k.text(u"spbh"_s);
            CostRow r{k.value(u"kcsl"_s).toDouble(), k.value(u"qcsl"_s).toDouble(), k.value(u"qcdj"_s).toDouble(),
                      k.value(u"rksl"_s).toDouble(), k.value(u"cksl"_s).toDouble(), k.value(u"kcdj"_s).toDouble()};
            const QString m = method.value_or(u"商品成本价"_s);
            if (m == u"商品成本价"_s) r.kcdj = prices.value(spbh).first;
            else if (m == u"商品进价"_s) r.kcdj = prices.value(spbh).second;
            out.insert(k.text(u"ckbh"_s) + u'/' + spbh, r);
        }
        return out;
    }
};

TEST_F(StockCost, EveryMethodValuesEachStockRowAsAnIndependentComputation) {
    const std::optional<QString> methods[] = {std::nullopt, u"商品成本价"_s, u"商品进价"_s, u"移动平均法"_s,
                                              u"最新进价法"_s, u""_s};
    const QMap<QString, QString> warehouseCode{{u"总仓"_s, u"01"_s}, {u"分仓"_s, u"02"_s}, {QString(), u"09"_s}};
    const ReportKind& kind = ld::stock::stockCostAnalysisReport();
    for (const auto& method : methods) {
        SCOPED_TRACE(method ? method->toStdString() : "no method saved");
        setMethod(method);
        const auto expected = independent(method);
        for (const bool opening : {true, false}) {
            const Statement st =
                opening ? openingStatement(kind, {}, conn().backend()) : reportStatement(kind, {}, {});
            ASSERT_TRUE(st.ok());
            const ReportRows rows = runStatement(conn(), st);
            ASSERT_EQ(rows.rows.size(), size_t(expected.size()));
            QHash<QString, double> totals;
            for (int i = 0; i < int(rows.rows.size()); ++i) {
                const QString key =
                    warehouseCode.value(rows.value(i, u"ckmc"_s).toString()) + u'/' + rows.value(i, u"spbh"_s).toString();
                SCOPED_TRACE(key.toStdString());
                ASSERT_TRUE(expected.contains(key));
                const CostRow& e = expected[key];
                const auto num = [&](const char* f) { return rows.value(i, QString::fromLatin1(f)).toDouble(); };
                EXPECT_DOUBLE_EQ(num("kcsl"), e.kcsl);
                EXPECT_DOUBLE_EQ(num("qcsl"), e.qcsl);
                EXPECT_DOUBLE_EQ(num("qcdj"), e.qcdj);
                EXPECT_DOUBLE_EQ(num("rksl"), e.rksl);
                EXPECT_DOUBLE_EQ(num("cksl"), e.cksl);
                EXPECT_DOUBLE_EQ(num("kcdj"), e.kcdj);
                EXPECT_DOUBLE_EQ(num("kcje"), e.kcsl * e.kcdj);
                EXPECT_DOUBLE_EQ(num("qcje"), e.qcsl * e.qcdj) << "the opening amount never follows the method";
                EXPECT_DOUBLE_EQ(num("rkje"), e.rksl * e.kcdj);
                EXPECT_DOUBLE_EQ(num("ckje"), e.cksl * e.kcdj);
                totals[u"kcje"_s] += e.kcsl * e.kcdj;
                totals[u"kcsl"_s] += e.kcsl;
            }
            const auto footers = footerTotals(kind, rows);
            EXPECT_DOUBLE_EQ(footers.value(u"kcje"_s), totals.value(u"kcje"_s));
            EXPECT_DOUBLE_EQ(footers.value(u"kcsl"_s), totals.value(u"kcsl"_s));
        }
    }
}

TEST_F(StockCost, CurrentQuantitiesEqualThePerWarehouseStockView) {
    const ReportRows view = runStatement(
        conn(), ld::stock::stockStatement(ld::stock::StockList::PerWarehouse, {}, {}, conn().backend()));
    QMap<QString, double> viewStock;
    for (int i = 0; i < int(view.rows.size()); ++i)
        viewStock.insert(view.value(i, u"ckmc"_s).toString() + u'/' + view.value(i, u"spbh"_s).toString(),
                         view.value(i, u"sumkcsl"_s).toDouble());
    const ReportRows rows = runStatement(conn(), reportStatement(ld::stock::stockCostAnalysisReport(), {}, {}));
    // The view lists the stock of existing warehouses; the analysis also the
    // stock row whose warehouse is gone.
    QStringList listed;
    for (int i = 0; i < int(rows.rows.size()); ++i) {
        const QString key = rows.value(i, u"ckmc"_s).toString() + u'/' + rows.value(i, u"spbh"_s).toString();
        listed << key;
        if (key == u"/Z"_s) continue;
        ASSERT_TRUE(viewStock.contains(key)) << key.toStdString();
        EXPECT_DOUBLE_EQ(rows.value(i, u"kcsl"_s).toDouble(), viewStock.value(key)) << key.toStdString();
    }
    listed.removeAll(u"/Z"_s);
    EXPECT_EQ(listed.size(), viewStock.size());
}

TEST_F(StockCost, WarehouseFilterAndMalformedList) {
    const ReportKind& kind = ld::stock::stockCostAnalysisReport();
    struct Case {
        const char* name;
        QString text;
        int rows;
    };
    for (const Case& c : {Case{"one_name", u"总仓"_s, 2}, Case{"list", u"/总仓/分仓/"_s, 3},
                          Case{"exclusion", u"\\总仓\\"_s, 1}}) {
        SCOPED_TRACE(c.name);
        ReportSearch s;
        s.texts.insert(u"ckmc"_s, c.text);
        const Statement st = reportStatement(kind, s, {});
        ASSERT_TRUE(st.ok());
        EXPECT_EQ(int(runStatement(conn(), st).rows.size()), c.rows);
    }
    ReportSearch bad;
    bad.texts.insert(u"ckmc"_s, u"/总仓"_s);
    const Statement refused = reportStatement(kind, bad, {});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.message, u"仓库名称不规范!"_s);
}

TEST_F(StockCost, WindowOpensThroughItsActionAndItsTreesFilterTogether) {
    ld::shell::setBusinessDb(&conn());
    gSpUser.czybh = u"00000"_s;
    conn().execute(u"INSERT INTO sp_flb (flbh, flmc) VALUES ('0001', '五金类'), ('0002', '其它类')"_s);
    ld::stock::registerAlarmActions();
    const auto goodsPanel = gSpSz.spxjl;
    gSpSz.spxjl = 1;  // the goods frame beside the grid, as the operator sees it
    ld::shell::actionHandler(u"kcgl_spkccbfxb"_s)();
    gSpSz.spxjl = goodsPanel;
    ASSERT_TRUE(sp_spkccbfxb_frm);
    EXPECT_EQ(sp_spkccbfxb_frm->windowTitle(), u"商品库存成本分析表"_s);
    auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_spkccbfxb_frm, "DBGridEh1");
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->columnTitle(u"kcje"_s), u"成本|库存金额"_s);
    // On a 1366-pixel screen, beside the trees and the goods frame, a row
    // shows its goods, its warehouse, its quantity and what that stock costs.
    ASSERT_TRUE(ld::test::findRequired<QWidget>(sp_spkccbfxb_frm, "Panel99")->isVisibleTo(sp_spkccbfxb_frm));
    sp_spkccbfxb_frm->resize(1366, 700);
    sp_spkccbfxb_frm->show();
    QApplication::processEvents();
    for (const char* field : {"spbh", "ckmc", "spmc", "spgg", "spflmc", "spdwmc", "kcsl", "kcdj", "kcje"}) {
        const int column = g->columnOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0) << field;
        EXPECT_LE(g->columnViewportPosition(column) + g->columnWidth(column), g->viewport()->width()) << field;
        EXPECT_GE(g->columnViewportPosition(column), 0) << field;
    }
    // In the main window, its navigation tree open (about 1140 pixels left
    // for the window) and the rows long enough for a vertical scroll bar,
    // the goods, the row's warehouse, the unit and the figures still show,
    // so an item held in two warehouses reads as two warehouses' stock.
    sp_spkccbfxb_frm->resize(1366 - 226 - 16, 700);
    QApplication::processEvents();
    for (const char* field : {"spbh", "ckmc", "spmc", "spdwmc", "kcsl", "kcdj", "kcje"}) {
        const int column = g->columnOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0) << field;
        EXPECT_LE(g->columnViewportPosition(column) + g->columnWidth(column), g->viewport()->width())
            << field << " in a " << g->viewport()->width() << " px wide grid";
        EXPECT_GE(g->columnViewportPosition(column), 0) << field;
    }
    // Under the cost price (no method saved) A is 4 × 2.5 + 2 × 2.5, B −1 × 0, Z 1 × 0.
    EXPECT_DOUBLE_EQ(g->footerValue(u"kcje"_s, 1), 15);

    auto* warehouses = ld::test::findRequired<QTreeWidget>(sp_spkccbfxb_frm, "TreeView2");
    auto* categories = ld::test::findRequired<QTreeWidget>(sp_spkccbfxb_frm, "TreeView1");
    QTreeWidgetItem* main = warehouses->topLevelItem(0)->child(1);  // names in order: 分仓, 总仓
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->text(0), u"总仓"_s);
    warehouses->setCurrentItem(main);
    sp_spkccbfxb_frm->TreeView1DblClick();
    EXPECT_EQ(g->rowCount(), 2) << "the whole stock of 总仓 under the category root";
    categories->setCurrentItem(categories->topLevelItem(0)->child(0));  // 0001
    sp_spkccbfxb_frm->TreeView1DblClick();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->dataSet()->text(0, g->dataSet()->fieldIndex(u"spbh"_s)), u"A"_s);

    // A method saved while the window is open applies from the next listing on.
    setMethod(u"移动平均法"_s);
    sp_spkccbfxb_frm->SpeedButton11Click();
    EXPECT_DOUBLE_EQ(g->footerValue(u"kcje"_s, 1), 4 * 2.75 + 2 * 3.5 + 0 + 4);
    delete sp_spkccbfxb_frm;
    ld::shell::setBusinessDb(nullptr);
}

}  // namespace
