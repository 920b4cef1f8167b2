#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spfind.h"
#include "shell/shell_ops.h"
#include "stock/sp_spkcfind.h"
#include "support/responder.h"

#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkc.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;

namespace {

class StockView : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        // Stock rows as the stock routines leave them.
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', 'A', 5), ('02', 'A', -2), ('01', 'B', 0)"_s);
    }
    void TearDown() override {
        ld::shell::setCustomColumns({});
        delete sp_spkc_frm;
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(StockView, BothPagesAndTheQuantityFilter) {
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    auto* totals = ld::test::findRequired<ld::grid::DataGrid>(sp_spkc_frm, "DBGridEh1");
    EXPECT_EQ(totals->rowCount(), 2);
    EXPECT_DOUBLE_EQ(totals->footerValue(u"sumkcsl"_s, 1), 3);
    auto* combo = ld::test::findRequired<QComboBox>(sp_spkc_frm, "ComboBox1");
    combo->setCurrentText(u">0"_s);
    EXPECT_FALSE(totals->isRowHidden(0));
    EXPECT_TRUE(totals->isRowHidden(1)) << "B has no stock";
    // 全部 brings the rows afresh with the filter off; the choice stays in its box.
    sp_spkc_frm->SpeedButton1Click();
    ASSERT_EQ(totals->rowCount(), 2);
    EXPECT_FALSE(totals->isRowHidden(0));
    EXPECT_FALSE(totals->isRowHidden(1)) << "the filter is off after 全部";
    EXPECT_EQ(combo->currentText(), u">0"_s);

    auto* tabs = ld::test::findRequired<QTabWidget>(sp_spkc_frm, "PageControl1");
    tabs->setCurrentIndex(1);
    auto* per = ld::test::findRequired<ld::grid::DataGrid>(sp_spkc_frm, "DBGridEh4");
    EXPECT_EQ(per->rowCount(), 3);
    EXPECT_EQ(per->columnTitle(u"ckmc"_s), u"仓库名称"_s);
}

// On a 1366 px wide screen each page shows 库存数量 beside the goods' unit,
// without scrolling, the goods frame open beside the grid.
TEST_F(StockView, EachPageShowsTheStockQuantityWithoutScrollingAt1366Pixels) {
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    sp_spkc_frm->resize(1366, 640);
    sp_spkc_frm->show();
    auto* tabs = ld::test::findRequired<QTabWidget>(sp_spkc_frm, "PageControl1");
    struct Case {
        const char* grid;
        QStringList before;  // the titles shown left of 库存数量
    };
    const Case cases[] = {
        {"DBGridEh1", {u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s, u"库存单位"_s}},
        {"DBGridEh4", {u"商品编号"_s, u"仓库名称"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s, u"库存单位"_s}}};
    for (int page = 0; page < 2; ++page) {
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_spkc_frm, QString::fromLatin1(cases[page].grid));
        ASSERT_GT(g->rowCount(), 0);
        QStringList shown;
        auto* header = g->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical)) continue;
            const QString title = g->columnTitle(g->fieldOf(logical));
            if (title == u"库存数量"_s) break;
            shown << title;
        }
        EXPECT_EQ(shown, cases[page].before) << cases[page].grid;
        const QRect cell = g->visualRect(g->model()->index(0, g->columnOf(u"sumkcsl"_s)));
        EXPECT_TRUE(g->viewport()->rect().contains(cell))
            << cases[page].grid << ": 库存数量 at " << cell.x() << ".." << cell.right() << " in a "
            << g->viewport()->width() << " px wide grid";
    }
}

TEST_F(StockView, EachPageShowsTheClickedRowsGoodsBesideItsGrid) {
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    ld::test::findRequired<QWidget>(sp_spkc_frm, "Panel99");
    auto* panel2 = ld::test::findRequired<QWidget>(sp_spkc_frm, "Panel2");
    EXPECT_EQ(panel2->findChild<Tsp_sp01_frm*>(u"sp_sp01_frm2"_s), sp_spkc_frm->goodsInfo(1));

    auto* totals = sp_spkc_frm->page(0);
    sp_spkc_frm->resize(1200, 800);
    sp_spkc_frm->show();
    ASSERT_EQ(totals->rowCount(), 2);
    const QModelIndex second = totals->model()->index(1, totals->columnOf(u"spmc"_s));
    QTest::mouseClick(totals->viewport(), Qt::LeftButton, {}, totals->visualRect(second).center());
    EXPECT_EQ(sp_spkc_frm->goodsInfo(0)->codeBox()->text(), u"B"_s);
    sp_spkc_frm->SpeedButton1Click();
    EXPECT_EQ(sp_spkc_frm->goodsInfo(0)->codeBox()->text(), QString()) << "a new list empties the panel";
}

TEST_F(StockView, SearchTakesCustomColumnCriteriaAndStopsOnARefusedNumber) {
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
    conn().execute(u"UPDATE sp_spb SET zd0002 = 7 WHERE spbh = 'B'"_s);
    ld::shell::setCustomColumns({{.zdbh = u"zd0002"_s, .zdmc = u"长度"_s, .nx = u"数字"_s}});
    ld::test::ScriptedResponder responder;
    Tsp_spkc1_find_frm dialog;
    std::vector<ld::stock::StockFilter> runs;
    dialog.setRunner([&](const ld::stock::StockFilter& f) {
        runs.push_back(f);
        return true;
    });
    dialog.show();
    auto* frame = ld::test::findRequired<Tsp_sp_zdyl_find_frm>(&dialog, "sp_sp_zdyl_find_frm1");
    EXPECT_FALSE(ld::test::findRequired<QWidget>(&dialog, "Panel_zdyl")->isHidden());
    auto* ok = ld::test::findRequired<QPushButton>(&dialog, "SpeedButton1");

    frame->setValue(0, u"7"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].search.custom.size(), 1u);
    EXPECT_TRUE(runs[0].search.custom[0].numeric);
    const auto st =
        ld::stock::stockStatement(ld::stock::StockList::GoodsTotals, runs[0], {}, conn().backend());
    ASSERT_TRUE(st.ok());
    ld::db::Query q = conn().exec(st.sql, st.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spbh"_s), u"B"_s);
    EXPECT_FALSE(q.next());

    frame->setValue(0, u"七"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(runs.size(), 1u) << "a refused value runs no search";
    EXPECT_EQ(responder.messages().size(), 1u);
}

TEST_F(StockView, SupplierGoodsSearchHasTheGoodsButtonButNoCustomPanel) {
    Tsp_gysspzjjhjlselect_find_frm dialog;
    dialog.show();
    ld::test::findRequired<QToolButton>(&dialog, "SpeedButton6");
    EXPECT_EQ(dialog.findChild<QWidget*>(u"Panel_zdyl"_s), nullptr);
    EXPECT_EQ(dialog.findChild<QComboBox*>(u"ComboBox120"_s), nullptr);
}

}  // namespace

namespace {

// The base name an export proposes (today's date cut off); the save dialog
// is cancelled, so nothing is written.
QString proposedBase(const std::function<void()>& run) {
    QString proposed;
    ld::test::whileModal([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
    });
    run();
    return proposed.left(proposed.size() - 8);
}

struct StockExport {
    const char* name;
    int page;
    const char* item;  // a menu item, or empty for 导出 itself without pictures
    const char* base;
};

class StockViewExport : public StockView, public ::testing::WithParamInterface<StockExport> {};

}  // namespace

// Each page's export items write files named after the item; 导出 itself,
// without goods pictures, names the file after the page.
TEST_P(StockViewExport, NamesTheFileAsItsItemReads) {
    const StockExport& c = GetParam();
    ld::test::ScriptedResponder responder;
    const int pictures = gSpSz.sptp;
    gSpSz.sptp = QString::fromLatin1(c.item).isEmpty() ? 0 : 1;
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    ld::test::findRequired<QTabWidget>(sp_spkc_frm, u"PageControl1"_s)->setCurrentIndex(c.page);
    QString base;
    if (QString::fromLatin1(c.item).isEmpty()) {
        auto* button = ld::test::findRequired<QToolButton>(sp_spkc_frm, c.page == 0 ? u"SpeedButton4"_s : u"SpeedButton14"_s);
        base = proposedBase([button] { button->click(); });
    } else {
        auto* item = ld::test::findRequired<QAction>(sp_spkc_frm, QString::fromLatin1(c.item));
        EXPECT_EQ(item->text(), QString::fromUtf8(c.base));
        base = proposedBase([item] { item->trigger(); });
    }
    gSpSz.sptp = pictures;
    EXPECT_EQ(base, QString::fromUtf8(c.base));
}

INSTANTIATE_TEST_SUITE_P(
    Items, StockViewExport,
    ::testing::Values(StockExport{"all_warehouses_plain", 0, "N301", "商品库存信息(全部仓库)(无默认图)"},
                      StockExport{"all_warehouses_pictures", 0, "N302", "商品库存信息(全部仓库)(有默认图)"},
                      StockExport{"per_warehouse_plain", 1, "N311", "商品库存信息(区分仓库)(无默认图)"},
                      StockExport{"per_warehouse_pictures", 1, "N312", "商品库存信息(区分仓库)(有默认图)"},
                      StockExport{"all_warehouses_at_once", 0, "", "商品库存信息(全部仓库)"},
                      StockExport{"per_warehouse_at_once", 1, "", "商品库存信息(区分仓库)"}),
    [](const auto& i) { return std::string(i.param.name); });
