#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkc.h"
#include "stock/sp_spkcfind.h"
#include "stock/sp_spkcselect.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::dataset::FieldType;

namespace {

// An opener's lines as the receipt entry form keeps them.
void addLineFields(ld::dataset::DataSet& d) {
    for (const char* f : {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "sptxm", "bz"})
        d.addField(QString::fromLatin1(f), FieldType::Text, 100);
    for (const char* f : {"sl", "dj", "zk", "je", "kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj", "pdsl", "sysl",
                          "kcje", "pdje", "syje", "qcje", "rkje", "ckje"})
        d.addField(QString::fromLatin1(f), FieldType::Float);
}

class StockPickers : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        ld::ui::setResponder(&responder);
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_flb (flbh, flmc) VALUES ('0001', '五金'), ('0002', '电料')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spjj, spzk, spbdz, spty) VALUES"
                       u" ('A', '螺丝', '个', '0001', 2.5, 0.9, 'N', 'N'), ('B', '螺母', '个', '0001', 1, 0.8, 'Y', 'N'),"
                       u" ('C', '电线', '卷', '0002', 30, NULL, 'N', 'Y')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
                       u" ('01', 'A', 5, 2, 1, 2, 6, 2), ('02', 'A', 7, 2, 0, 0, 7, 0), ('01', 'B', 0, 1, 0, 0, 0, 0),"
                       u" ('01', 'C', 3, 30, 0, 0, 3, 0)"_s);
        addLineFields(lines);
        gPickTarget = &lines;
        gSpSpbs = {.qtxzms = 1, .dj = u"2"_s, .sl = u"2"_s, .zk = u"3"_s, .zkcs = u"1"_s};
        gLszfc.ckmc = u"总仓"_s;
    }
    void TearDown() override {
        delete sp_spkcselect_frm.data();
        delete sp_gysspzjjhjlselect_frm.data();
        delete sp_spkc_frm.data();
        gPickTarget = nullptr;
        ld::ui::setResponder(nullptr);
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    // Opens the stock picker and picks the row of `spbh`.
    void pickStock(const QString& spbh) {
        if (!sp_spkcselect_frm) sp_spkcselect_frm = new Tsp_spkcselect_frm;
        sp_spkcselect_frm->show();
        auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_spkcselect_frm, "DBGridEh4");
        const int row = g->dataSet()->locate({u"spbh"_s}, {spbh});
        ASSERT_GE(row, 0) << spbh.toStdString();
        g->setCurrentIndex(g->model()->index(row, 0));
        QTest::mouseClick(ld::test::findRequired<QPushButton>(sp_spkcselect_frm, "SpeedButton55"), Qt::LeftButton);
    }
    // Opens a modal search dialog through its button and closes it again at once.
    template <class Open>
    void openModal(Open open) {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        open();
    }
    ld::dataset::DataSet lines;
    ld::test::ScriptedResponder responder;
};

TEST_F(StockPickers, StockPickerListsTheOpenersWarehouseAndAppendsPricedLines) {
    pickStock(u"A"_s);
    auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_spkcselect_frm, "DBGridEh4");
    EXPECT_EQ(g->rowCount(), 3) << "only the rows of 总仓";
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"spbh"_s)), u"A"_s);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"dj"_s)), 2.5);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"zk"_s)), 0.9) << "rule 3: the goods discount";
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"je"_s)), 4.5);
    pickStock(u"B"_s);
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_DOUBLE_EQ(lines.number(1, lines.fieldIndex(u"zk"_s)), 1) << "never-discounted goods";
    pickStock(u"C"_s);
    EXPECT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(responder.lastText(), u"此商品信息已停用!"_s);
}

TEST_F(StockPickers, StocktakeModeCopiesBookStockAndRefusesADuplicate) {
    gSpSpbs.qtxzms = 4;
    gPickCkbh = u"01"_s;
    pickStock(u"A"_s);
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"kcsl"_s)), 5);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"pdsl"_s)), 5);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"rkje"_s)), 15) << "moved in at the line's price 2.5";
    pickStock(u"A"_s);
    EXPECT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(responder.lastText(), u"网格中已经存在商品编号A的信息了!"_s);
}

TEST_F(StockPickers, StockSearchOfThePickerKeepsToTheChosenWarehouse) {
    gLszfc.ckmc.clear();
    if (!sp_spkcselect_frm) sp_spkcselect_frm = new Tsp_spkcselect_frm;
    sp_spkcselect_frm->show();
    auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_spkcselect_frm, "DBGridEh4");
    EXPECT_EQ(g->rowCount(), 4) << "no warehouse: every stock row";
    openModal([] { sp_spkcselect_frm->SpeedButton2Click(); });
    ASSERT_TRUE(sp_spkcselect2_find_frm);
    sp_spkcselect2_find_frm->warehouseBox()->setCurrentText(u"/分仓/"_s);
    sp_spkcselect2_find_frm->SpeedButton1Click();
    EXPECT_EQ(g->rowCount(), 1);
    sp_spkcselect2_find_frm->warehouseBox()->setCurrentText(u"/分仓"_s);
    sp_spkcselect2_find_frm->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"仓库名称不规范!"_s);
    EXPECT_EQ(g->rowCount(), 1) << "a refused search leaves the list";
}

TEST_F(StockPickers, LatestPurchasePickerTakesTheLineSavedLast) {
    conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, sfsh, sfzf) VALUES"
                   u" ('CJ1', '2024-03-05 00:00:00', 'S1', 'Y', 'N'), ('CJ2', '2024-03-01 00:00:00', 'S1', 'Y', 'N'),"
                   u" ('CJ3', '2024-03-09 00:00:00', 'S1', 'Y', 'Y'), ('CT1', '2024-03-09 00:00:00', 'S1', 'Y', 'N')"_s);
    conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, sl, dj, zk) VALUES ('CJ1', 'A', 1, 3, 0.5),"
                   u" ('CJ2', 'A', 1, 4, 0.8), ('CJ3', 'A', 1, 9, 1), ('CT1', 'A', 1, 8, 1)"_s);
    gGlBs.gysbh_zj = u"S1"_s;
    gGlBs.gysms_zj = 1;
    sp_gysspzjjhjlselect_frm = new Tsp_gysspzjjhjlselect_frm;
    auto* g = ld::test::findRequired<ld::grid::DataGrid>(sp_gysspzjjhjlselect_frm, "DBGridEh1");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_DOUBLE_EQ(g->dataSet()->value(0, u"avgwqszjdj"_s).toDouble(), 4) << "saved last, though dated earlier";
    const QStringList designed{u"spbh"_s,  u"spmc"_s,   u"spgg"_s,  u"spflmc"_s, u"avgwqszjdj"_s, u"zk"_s,
                               u"zjkdrq"_s, u"spdwmc"_s, u"sptxm"_s, u"spty"_s,   u"spms"_s};
    EXPECT_EQ(g->visibleFields(), designed);
    QStringList titles;
    for (const QString& f : designed) titles << g->columnTitle(f);
    EXPECT_EQ(titles, (QStringList{u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s, u"最近单价"_s,
                                   u"最近折扣"_s, u"最近进货日期"_s, u"库存单位"_s, u"条码"_s, u"停用"_s,
                                   u"商品描述"_s}));
    g->setCurrentIndex(g->model()->index(0, 0));
    sp_gysspzjjhjlselect_frm->SpeedButton55Click();
    sp_gysspzjjhjlselect_frm->hideDiscount();
    sp_gysspzjjhjlselect_frm->listRows({});
    EXPECT_FALSE(g->visibleFields().contains(u"zk"_s)) << "a new list keeps the discount hidden";
    g->setCurrentIndex(g->model()->index(0, 0));
    sp_gysspzjjhjlselect_frm->SpeedButton55Click();
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"zk"_s)), 0.8);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"je"_s)), 6.4);
    EXPECT_DOUBLE_EQ(lines.number(1, lines.fieldIndex(u"zk"_s)), 1) << "the opener hides the discount";
}

TEST_F(StockPickers, StockViewTreesAndSearch) {
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    auto* totals = sp_spkc_frm->page(0);
    EXPECT_EQ(totals->rowCount(), 3);
    auto* tree = ld::test::findRequired<QTreeWidget>(sp_spkc_frm, "TreeView1");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    tree->setCurrentItem(root->child(1));
    sp_spkc_frm->TreeView1DblClick();
    EXPECT_EQ(totals->rowCount(), 1) << "电料 only";

    openModal([] { sp_spkc_frm->SpeedButton2Click(); });
    ASSERT_TRUE(sp_spkc1_find_frm);
    sp_spkc1_find_frm->warehouseBox()->setCurrentText(u"/分仓/"_s);
    sp_spkc1_find_frm->SpeedButton1Click();
    ASSERT_EQ(totals->rowCount(), 1);
    EXPECT_DOUBLE_EQ(totals->footerValue(u"sumkcsl"_s, 1), 7) << "totals over the chosen warehouse only";

    auto* warehouses = ld::test::findRequired<QTreeWidget>(sp_spkc_frm, "TreeView3");
    ASSERT_EQ(warehouses->topLevelItem(0)->childCount(), 2);
    warehouses->setCurrentItem(warehouses->topLevelItem(0)->child(0));  // 分仓 sorts first
    sp_spkc_frm->TreeView2DblClick();
    EXPECT_EQ(sp_spkc_frm->page(1)->rowCount(), 1);
    QImage shot = sp_spkc_frm->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QByteArray dir = qgetenv("LEDGERDESK_SCREENSHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + u"/stock_view.png"_s);
}

}  // namespace
