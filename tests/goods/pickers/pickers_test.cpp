#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "goods/pickers/line_ops.h"
#include "goods/pickers/pickers_ops.h"
#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/grid/datagrid.h"
#include "kit/report/layout.h"
#include "kit/report/renderer.h"
#include "kit/report/rowsource.h"
#include "goods/pickers/sp_gqt.h"
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_kh_spglselect.h"
#include "goods/pickers/sp_kcbjselect.h"
#include "goods/pickers/sp_spselect02.h"
#include "goods/pickers/sp_txmxx.h"
#include "goods/sp_sp.h"
#include "goods/sp_spadd.h"
#include "kit/picture/pictureslot.h"
#include "kit/picture/picturestore.h"
#include "kit/grid/exportgrid.h"
#include "goods/pickers/pickers_actions.h"
#include <QAction>
#include <QTabWidget>
#include "shell/globals.h"
#include "shell/session.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reportstore.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld;
using ld::test::findRequired;

namespace {

// A purchase-style lines dataset with the columns the priced modes write.
void addLineFields(dataset::DataSet& d) {
    for (const char* f : {"spbh", "spmc", "spdwmc", "spflmc", "spgg", "spflbh", "sptxm", "bz"}) {
        d.addField(QString::fromLatin1(f), dataset::FieldType::Text, 100);
    }
    for (const char* f : {"sl", "dj", "zk", "je", "kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj", "pdsl", "sysl",
                          "kcje", "pdje", "syje", "qcje", "rkje", "ckje"}) {
        d.addField(QString::fromLatin1(f), dataset::FieldType::Float);
    }
}

goods::GoodsPick apple() {
    goods::GoodsPick g;
    g.spbh = u"SP001"_s;
    g.spmc = u"苹果"_s;
    g.spdwmc = u"个"_s;
    g.sptxm = u"690001"_s;
    g.spcbj = u"1.1"_s;
    g.spjj = u"2.456"_s;
    g.spbj = u"3"_s;
    g.spzdbj = u"4"_s;
    g.sppfj = u"5"_s;
    g.spsj = u"6"_s;
    return g;
}

goods::LineRules rules(const char* source, const char* rule = "1") {
    goods::LineRules r;
    r.priceSource = QString::fromLatin1(source);
    r.quantity = u"3"_s;
    r.discountRule = QString::fromLatin1(rule);
    r.discountFactor = u"0.7"_s;
    r.formats = {u"0.##"_s, u"0.##"_s, u"0.##"_s, u"0.######"_s};
    return r;
}

struct PriceCase {
    const char* name;
    const char* source;
    std::optional<const char*> expected;
};
class PriceSources : public ::testing::TestWithParam<PriceCase> {};
TEST_P(PriceSources, PickTheGoodsPrice) {
    const auto& c = GetParam();
    const auto got = goods::priceOf(QString::fromLatin1(c.source), apple());
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(*got, QString::fromLatin1(*c.expected));
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, PriceSources,
                         ::testing::Values(PriceCase{"cost", "1", "1.1"}, PriceCase{"purchase", "2", "2.456"},
                                           PriceCase{"quoted", "3", "3"}, PriceCase{"lowest", "4", "4"},
                                           PriceCase{"wholesale", "5", "5"}, PriceCase{"retail", "6", "6"},
                                           PriceCase{"zero", "7", "0"}, PriceCase{"stock_cost_elsewhere", "8", {}},
                                           PriceCase{"unknown", "9", {}}),
                         [](const auto& i) { return std::string(i.param.name); });

struct DiscountCase {
    const char* name;
    const char* rule;
    const char* goods;    // spzk
    const char* partner;  // gPickEdit text
    const char* spbdz;
    const char* expected;
};
class DiscountRules : public ::testing::TestWithParam<DiscountCase> {};
TEST_P(DiscountRules, GiveTheDiscount) {
    const auto& c = GetParam();
    goods::GoodsPick g = apple();
    g.spzk = QString::fromUtf8(c.goods);
    g.spbdz = QString::fromUtf8(c.spbdz);
    goods::LineRules r = rules("2", c.rule);
    r.partnerDiscount = QString::fromUtf8(c.partner);
    EXPECT_EQ(goods::discountOf(QString::fromLatin1(c.rule), g, r), QString::fromLatin1(c.expected));
}
INSTANTIATE_TEST_SUITE_P(
    Rows, DiscountRules,
    ::testing::Values(DiscountCase{"none", "1", "0.8", "0.9", "", "1"}, DiscountCase{"uniform", "2", "0.8", "", "", "0.7"},
                      DiscountCase{"goods_empty_takes_partner", "3", "", "0.9", "", "0.9"},
                      DiscountCase{"goods_first", "3", "0.8", "0.9", "", "0.8"},
                      DiscountCase{"partner_empty_takes_goods", "4", "0.8", "", "", "0.8"},
                      DiscountCase{"both_empty", "4", "", "", "", "1"},
                      DiscountCase{"never_discounted", "4", "0.8", "0.9", "Y", "1"},
                      DiscountCase{"unknown_rule", "9", "0.8", "0.9", "", "1"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(LineAppend, PricedRowRoundsPriceAndQuantityBeforeTheAmount) {
    dataset::DataSet lines;
    addLineFields(lines);
    goods::LineRules r = rules("2", "2");
    r.discountFactor = u"0.9"_s;
    r.scanBarcode = u"SCANNED"_s;
    const auto o = goods::appendGoodsLine(lines, goods::kPickPriced, apple(), r, {});
    ASSERT_TRUE(o.written());
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"dj"_s)), 2.456);  // written unrounded
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"je"_s)), 6.64);   // 2.46 x 0.9 x 3
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"sptxm"_s)), u"SCANNED"_s);
}

TEST(LineAppend, StockModeWritesNoDiscountAndComponentModeNoPrice) {
    dataset::DataSet lines;
    addLineFields(lines);
    ASSERT_TRUE(goods::appendGoodsLine(lines, goods::kPickStock, apple(), rules("6", "2"), {}).written());
    EXPECT_TRUE(lines.isNull(0, lines.fieldIndex(u"zk"_s)));
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"je"_s)), 18);
    ASSERT_TRUE(goods::appendGoodsLine(lines, goods::kPickComponent, apple(), rules("6"), {}).written());
    EXPECT_DOUBLE_EQ(lines.number(1, lines.fieldIndex(u"sl"_s)), 0);
    EXPECT_TRUE(lines.isNull(1, lines.fieldIndex(u"dj"_s)));
    EXPECT_TRUE(lines.isNull(1, lines.fieldIndex(u"spflbh"_s)));
}

TEST(LineAppend, OverModeReplacesTheCurrentRowKeepingReadOnlyFields) {
    dataset::DataSet lines;
    addLineFields(lines);
    lines.appendRow({u"OLD"_s, u"旧"_s, {}, {}, {}, {}, {}, u"note"_s});
    lines.moveTo(0);
    goods::LineSources s;
    s.keepFields = {u"bz"_s};
    ASSERT_TRUE(goods::appendGoodsLine(lines, goods::kPickPricedOver, apple(), rules("3"), s).written());
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"spbh"_s)), u"SP001"_s);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"bz"_s)), u"note"_s);
}

TEST(LineAppend, RefusalsWriteNothing) {
    dataset::DataSet lines;
    addLineFields(lines);
    goods::GoodsPick stopped = apple();
    stopped.spty = u"Y"_s;
    EXPECT_EQ(goods::appendGoodsLine(lines, goods::kPickPriced, stopped, rules("1"), {}).message, goods::kGoodsStopped);
    EXPECT_EQ(goods::appendGoodsLine(lines, 42, apple(), rules("1"), {}).status, goods::AppendStatus::NothingDone);
    ASSERT_TRUE(goods::appendGoodsLine(lines, goods::kPickStocktake, apple(), rules("1"), {}).written());
    const auto dup = goods::appendGoodsLine(lines, goods::kPickStocktake, apple(), rules("1"), {});
    EXPECT_EQ(dup.message, u"网格中已经存在商品编号SP001的信息了!"_s);
    EXPECT_EQ(lines.rowCount(), 1);
    // Without a stock row every stock column starts at 0.
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"pdsl"_s)), 0);
    EXPECT_FALSE(lines.isNull(0, lines.fieldIndex(u"kcje"_s)));
}

TEST(LineAppend, FailedPostCancelsTheHalfFilledLine) {
    dataset::DataSet lines;
    addLineFields(lines);
    lines.addBeforePost([](dataset::DataSet&, QString& m) {
        m = u"refused"_s;
        return false;
    });
    const auto o = goods::appendGoodsLine(lines, goods::kPickPriced, apple(), rules("1"), {});
    EXPECT_EQ(o.status, goods::AppendStatus::Failed);
    EXPECT_EQ(o.message, u"添加商品信息时出现错误!"_s);
    EXPECT_EQ(lines.rowCount(), 0);
    EXPECT_EQ(lines.state(), dataset::State::Browse);
    // A dataset lacking a written column fails the same way.
    dataset::DataSet narrow;
    narrow.addField(u"spbh"_s, dataset::FieldType::Text);
    EXPECT_EQ(goods::appendGoodsLine(narrow, goods::kPickPriced, apple(), rules("1"), {}).message, goods::kAppendFailed);
    EXPECT_EQ(narrow.rowCount(), 0);
}

// No stock unit cost (the routine's "N", or no answer at all) cancels the
// line with the routine's message for the operator.
TEST(LineAppend, FailedStockCostCancelsTheLineWithTheRoutinesMessage) {
    for (const std::optional<QString>& answer : {std::optional<QString>(u"N"_s), std::optional<QString>()}) {
        dataset::DataSet lines;
        addLineFields(lines);
        goods::LineSources s;
        s.cost = [answer](const QString&, const QString&) { return answer; };
        const auto o = goods::appendGoodsLine(lines, goods::kPickPriced, apple(), rules("8"), s);
        EXPECT_EQ(o.status, goods::AppendStatus::CostFailed);
        EXPECT_EQ(o.message, u"执行语句时出现错误,无返回值!"_s);
        EXPECT_EQ(lines.rowCount(), 0);
        EXPECT_EQ(lines.state(), dataset::State::Browse);
    }
}

TEST(LineAppend, LinkPriceWinsAndDiscountIsOne) {
    dataset::DataSet lines;
    addLineFields(lines);
    goods::GoodsPick g = apple();
    g.linkPrice = u"12.5"_s;
    g.spzk = u"0.8"_s;
    goods::LineSources s;
    s.unit = u"箱"_s;
    ASSERT_TRUE(goods::appendGoodsLine(lines, goods::kPickPriced, g, rules("2", "3"), s).written());
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"dj"_s)), 12.5);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"zk"_s)), 1);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"spdwmc"_s)), u"箱"_s);
}

TEST(LineAppend, CloseRule) {
    EXPECT_TRUE(goods::closesAfterPick(true, false, u"N"_s));
    EXPECT_FALSE(goods::closesAfterPick(true, true, u"N"_s));
    EXPECT_TRUE(goods::closesAfterPick(false, true, u"Y"_s));
    EXPECT_FALSE(goods::closesAfterPick(false, false, u"N"_s));
}

TEST(Criteria, CodesAreCheckedAndValuesBound) {
    db::SqlDialect d(db::Backend::Sqlite);
    std::vector<goods::CriterionRow> rows = goods::criterionRows(
        {{u"zd0001"_s, u"产地"_s, u"文字(100以内)"_s, {}}, {u"zd0002"_s, u"重量"_s, u"数字"_s, {}},
         {u"zd0003"_s, u"等级"_s, u"文字(100以内)"_s, u"一级\n 二级 \n\n"_s, true}},
        false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].zdmc, u"产地%"_s);
    EXPECT_EQ(goods::criterionChoices(rows[2]), (QStringList{QString(), u"一级"_s, u"二级"_s}));
    rows[0].zdnr = u"O'Brien"_s;
    rows[1].zdnr = u"abc"_s;
    EXPECT_EQ(goods::checkCriterion(rows[1]), u"重量必须为小数类型!"_s);
    rows[1].zdnr = u"12.5"_s;
    rows[2].zdnr = u"一级"_s;
    db::Where w;
    goods::addCustomCriteria(w, d, rows, u"hh."_s);
    EXPECT_FALSE(w.andSql().contains(u"O'Brien"_s));
    EXPECT_TRUE(w.andSql().contains(u"hh.\"zd0002\" = ?"_s));
    EXPECT_EQ(w.values().size(), 3);
    EXPECT_EQ(goods::criterionRows({{u"zd0003"_s, u"等级"_s, {}, {}, true}}, true).size(), 0u);
    std::vector<goods::CriterionRow> bad{{u"spbh; DROP TABLE sp_spb"_s, u"x"_s, u"x"_s, {}, {}}};
    db::Where w2;
    EXPECT_THROW(goods::addCustomCriteria(w2, d, bad, {}), std::invalid_argument);
}

TEST(Labels, EachLineGivesItsNumberOfLabelsInListOrder) {
    dataset::DataSet list, labels;
    const dataset::NumberFormats f{u"0.##"_s, u"0.##"_s, u"0.##"_s, u"0.######"_s};
    goods::addLabelFields(list, {}, f);
    goods::addLabelFields(labels, {}, f);
    list.addBeforePost([f](dataset::DataSet& d, QString& m) { return goods::checkLabelLine(d, m, f); });
    const auto line = [&](const char* code, const char* txm, double sl) {
        list.append();
        list.set(u"spbh"_s, QString::fromLatin1(code));
        list.set(u"sptxm"_s, QString::fromLatin1(txm));
        list.set(u"sl"_s, sl);
        return list.post();
    };
    ASSERT_TRUE(line("A", "111", 2.6));  // stored as 3
    ASSERT_TRUE(line("B", "", 2));
    EXPECT_FALSE(line("C", "", 0.4));
    EXPECT_EQ(list.lastError(), u"必须为大于零的整数类型的打印数量!"_s);
    list.cancel();
    goods::expandLabels(list, labels, goods::LabelText::BarcodeOrCode);
    ASSERT_EQ(labels.rowCount(), 5);
    EXPECT_EQ(labels.text(2, labels.fieldIndex(u"sptxm"_s)), u"111"_s);
    EXPECT_EQ(labels.text(3, labels.fieldIndex(u"sptxm"_s)), u"B"_s);
    goods::expandLabels(list, labels, goods::LabelText::Barcode);
    EXPECT_TRUE(labels.text(4, labels.fieldIndex(u"sptxm"_s)).isEmpty());
}

TEST(Labels, ThousandLabelsRenderToPdfWithTheirBarcodes) {
    report::TableRows rows({u"spmc"_s, u"spgg"_s, u"spdwmc"_s, u"dj"_s, u"sptxm"_s});
    for (int i = 0; i < 1000; ++i) rows.addRow({u"商品%1"_s.arg(i), u"规格"_s, u"个"_s, 1.5, u"69%1"_s.arg(i, 8, 10, QChar(u'0'))});
    const report::LaidOutReport laid = report::layoutReport(goods::defaultLabelTemplate(), rows);
    int barcodes = 0;
    for (const report::PlacedItem& item : laid.items) {
        if (item.kind == report::ObjectKind::Barcode) ++barcodes;
    }
    EXPECT_EQ(barcodes, 1000);
    const report::PlacedItem* first = nullptr;
    for (const report::PlacedItem& item : laid.items) {
        if (item.kind == report::ObjectKind::Barcode) {
            first = &item;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, u"6900000000"_s);
    EXPECT_FALSE(report::barcodeImage(first->symbology, first->text).isNull());
    if (qEnvironmentVariableIsSet("LEDGERDESK_SCREENSHOT_DIR"))
        report::renderPage(laid, 0, 96).save(qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR") + u"/label_sheet.png"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    ASSERT_TRUE(report::exportPdf(laid, pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 10000);
}

class PickerDb : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = {};
        gSpSpbs = {};
        gPickEdit = nullptr;
        gScanBarcode.clear();
        qputenv("LEDGERDESK_HOME", home.path().toUtf8());
        addLineFields(lines);
        gPickTarget = &lines;
    }
    void TearDown() override {
        delete sp_spselect_frm.data();
        gPickTarget = nullptr;
        shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    void addGoods(int count) {
        for (int i = 0; i < count; ++i) {
            conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, sptxm, spty) VALUES (?, ?, '个', 2, ?, 'N')"_s,
                           {u"G%1"_s.arg(i, 4, 10, QChar(u'0')), u"商品%1"_s.arg(i), u"TX%1"_s.arg(i)});
        }
    }
    QTemporaryDir home;
    dataset::DataSet lines;
    ld::test::ScriptedResponder responder;
};

TEST_F(PickerDb, TwoHundredPicksWithContinuousOnStayOpen) {
    addGoods(200);
    gSpSpbs.spxzms = goods::kPickPriced;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"1"_s;
    gSpSpbs.zk = u"1"_s;
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->SpeedButton1Click();
    sp_spselect_frm->show();
    EXPECT_TRUE(findRequired<QCheckBox>(sp_spselect_frm, u"CheckBox1"_s)->isChecked());
    ld::grid::DataGrid* grid = sp_spselect_frm->grid();
    ASSERT_EQ(grid->rowCount(), 200);
    for (int r = 0; r < 200; ++r) {
        grid->selectRow(r);
        findRequired<QToolButton>(sp_spselect_frm, u"SpeedButton55"_s)->click();
    }
    EXPECT_EQ(lines.rowCount(), 200);
    EXPECT_TRUE(sp_spselect_frm->isVisible());
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_DOUBLE_EQ(lines.sum(u"je"_s), 400);
    if (qEnvironmentVariableIsSet("LEDGERDESK_SCREENSHOT_DIR")) {
        // The picker over a document-like lines grid, as the operator sees it.
        ld::grid::DataGrid document;
        document.setDataSet(&lines);
        document.resize(1300, 850);
        QImage shot = document.grab().toImage();
        sp_spselect_frm->resize(1100, 700);
        QPainter p(&shot);
        p.drawPixmap(100, 80, sp_spselect_frm->grab());
        p.end();
        shot.save(qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR") + u"/goods_picker.png"_s);
    }
    // Cleared, the picker closes after the next pick and remembers the choice.
    findRequired<QCheckBox>(sp_spselect_frm, u"CheckBox1"_s)->click();
    findRequired<QToolButton>(sp_spselect_frm, u"SpeedButton55"_s)->click();
    EXPECT_FALSE(sp_spselect_frm->isVisible());
    EXPECT_FALSE(goods::continuousPick(u"sp"_s));
}

// The goods search the picker opens is pointed at the picker's list through
// its TargetQuery: 确定 lists the goods of the criteria there, the code bound,
// and the dialog stays open for the next search.
TEST_F(PickerDb, TheGoodsSearchRewritesTheListItsTargetQueryNames) {
    addGoods(12);
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->SpeedButton1Click();
    sp_spselect_frm->show();
    ASSERT_EQ(sp_spselect_frm->grid()->rowCount(), 12);
    bool searched = false;
    ld::test::whileModal([&](QWidget* w) {
        auto* find = qobject_cast<Tsp_spfind_frm*>(w);
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(find->TargetQuery);
        findRequired<QLineEdit>(find, u"Edit21"_s)->setText(u"G001'"_s);
        find->SpeedButton1Click();
        EXPECT_EQ(sp_spselect_frm->grid()->rowCount(), 0) << "a quote is a character of the code";
        findRequired<QLineEdit>(find, u"Edit21"_s)->setText(u"G001"_s);
        find->SpeedButton1Click();
        EXPECT_TRUE(find->isVisible());
        searched = true;
    });
    sp_spselect_frm->SpeedButton5Click();
    EXPECT_TRUE(searched);
    // G0010 and G0011 hold G001 too: the code matches anywhere, as the list's criteria say.
    const ld::dataset::DataSet* d = sp_spselect_frm->grid()->dataSet();
    QStringList listed;
    for (int r = 0; r < d->rowCount(); ++r) listed << d->text(r, d->fieldIndex(u"spbh"_s));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"G0010"_s, u"G0011"_s}));
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u"|"_s).toStdString();
}

// The goods search as the operator meets it: the 折扣 range on one row, its
// "到" between its bounds, each date range on one row, and the fields right under the title bar with
// the buttons right under them, whether the custom-column panel shows or not.
TEST_F(PickerDb, TheGoodsSearchKeepsItsDiscountRangeOnOneRowWithoutEmptyBands) {
    Tsp_spfind_frm find;
    find.show();
    QApplication::processEvents();
    const auto at = [&find](const char* name) {
        QWidget* w = findRequired<QWidget>(&find, QString::fromLatin1(name));
        return QRect(w->mapTo(&find, QPoint()), w->size());
    };
    const QRect from = at("Edit95"), to = at("Edit96");
    EXPECT_EQ(from.top(), to.top()) << "both bounds on one row";
    EXPECT_LT(from.right(), to.left());
    const auto labels = find.findChildren<QLabel*>();
    const auto between = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) {
        const QRect r(l->mapTo(&find, QPoint()), l->size());
        return l->text() == u"到"_s && r.left() >= from.right() && r.right() <= to.left() &&
               r.center().y() > from.top() && r.center().y() < from.bottom();
    });
    EXPECT_NE(between, labels.end()) << "its 到 between the bounds";
    for (const auto& [start, end] : {std::pair{"DateTimePicker17", "DateTimePicker18"}, std::pair{"DateTimePicker19", "DateTimePicker20"}}) {
        EXPECT_EQ(at(start).top(), at(end).top()) << start << " and its end on one row";
        EXPECT_LT(at(start).right(), at(end).left()) << start;
    }
    EXPECT_LE(at("Edit21").top(), 16) << "no empty band above the fields";
    EXPECT_TRUE(findRequired<QWidget>(&find, u"Panel_zdyl"_s)->isHidden()) << "no custom columns";
    int lowest = 0;
    for (QWidget* w : find.findChildren<QWidget*>())
        if (w->isVisible() && w->objectName().startsWith(u"DateTimePicker"_s)) lowest = std::max(lowest, at(qPrintable(w->objectName())).bottom());
    EXPECT_LE(at("SpeedButton1").top() - lowest, 24) << "no empty band above the buttons";
    EXPECT_LE(find.height() - at("SpeedButton1").bottom(), 16) << "no empty band under the buttons";
}

TEST_F(PickerDb, ScannedBarcodeMatchingOneSeveralOrNone) {
    addGoods(3);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('G0001', 'TX0'), ('G0002', 'EXTRA')"_s);
    gSpSpbs.spxzms = goods::kPickPriced;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"1"_s;
    gScanBarcode = u"EXTRA"_s;
    EXPECT_EQ(goods::pickByBarcode(nullptr, u"EXTRA"_s), 1);
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"spbh"_s)), u"G0002"_s);
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"sptxm"_s)), u"EXTRA"_s);
    EXPECT_EQ(goods::pickByBarcode(nullptr, u"NOPE"_s), 0);
    EXPECT_EQ(lines.rowCount(), 1);
    gScanBarcode = u"TX0"_s;
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_spselect_frm);
        EXPECT_EQ(sp_spselect_frm->grid()->rowCount(), 2);
        EXPECT_TRUE(findRequired<QCheckBox>(sp_spselect_frm, u"CheckBox1"_s)->isHidden());
        sp_spselect_frm->grid()->selectRow(1);
        sp_spselect_frm->SpeedButton55Click();
    });
    EXPECT_EQ(goods::pickByBarcode(nullptr, u"TX0"_s), 2);
    EXPECT_FALSE(sp_spselect_frm);  // freed after the pick
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.text(1, lines.fieldIndex(u"sptxm"_s)), u"TX0"_s);
}

TEST_F(PickerDb, SingleModeFillsThePickedRecordEvenForStoppedGoods) {
    addGoods(1);
    conn().execute(u"UPDATE sp_spb SET spty = 'Y'"_s);
    gSpSpbs.spxzms = goods::kPickSingle;
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    EXPECT_EQ(gSp.xzcs, 0);
    sp_spselect_frm->SpeedButton55Click();
    EXPECT_EQ(gSp.xzcs, 2);
    EXPECT_EQ(gSp.spbh, u"G0000"_s);
    EXPECT_EQ(lines.rowCount(), 0);
}

TEST_F(PickerDb, LabelModeOpensTheChooserForExtraBarcodes) {
    addGoods(1);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('G0000', 'B1'), ('G0000', 'B2')"_s);
    dataset::DataSet labelLines;
    goods::addLabelFields(labelLines, {}, {u"0.##"_s, u"0.##"_s, u"0.##"_s, u"0.######"_s});
    gPickTarget = &labelLines;
    gSpSpbs.spxzms = goods::kPickLabels;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"2"_s;
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_txmselect_frm);
        sp_txmselect_frm->SpeedButton5Click();  // invert: only the extra barcodes
        EXPECT_EQ(sp_txmselect_frm->ticked(), (QStringList{u"B1"_s, u"B2"_s}));
        sp_txmselect_frm->SpeedButton1Click();
    });
    sp_spselect_frm->SpeedButton55Click();
    ASSERT_EQ(labelLines.rowCount(), 2);
    EXPECT_EQ(labelLines.text(1, labelLines.fieldIndex(u"sptxm"_s)), u"B2"_s);
    EXPECT_DOUBLE_EQ(labelLines.number(0, labelLines.fieldIndex(u"sl"_s)), 2);
    EXPECT_EQ(sp_spselect_frm->BarcodesTaken, u"Y"_s);
}

TEST_F(PickerDb, StockAlarmAndSupplierGoodsStatements) {
    addGoods(3);
    conn().execute(u"UPDATE sp_spb SET spkcxx = 10 WHERE spbh IN ('G0000', 'G0001')"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'G0000', 4), ('CK0002', 'G0000', 3), "
                   "('CK0001', 'G0001', 11)"_s);
    const goods::Statement s = goods::stockAlarmGoods(conn().dialect(), {}, true, {});
    auto q = conn().exec(s.sql, s.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spbh"_s), u"G0000"_s);
    EXPECT_DOUBLE_EQ(q.number(u"sumkcsl"_s), 7);
    EXPECT_FALSE(q.next());
    conn().execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj, gyslh, jydw) VALUES ('G0001', 'S1', 12.5, 'L-1', '箱')"_s);
    goods::LinkFilter f;
    f.lh = u"l-"_s;
    const goods::Statement l = goods::partnerGoods(conn().dialect(), goods::supplierLinks(), u"S1"_s, f, false, {});
    auto q2 = conn().exec(l.sql, l.values);
    ASSERT_TRUE(q2.next());
    EXPECT_EQ(q2.text(u"jydw"_s), u"箱"_s);
}

TEST_F(PickerDb, LabelSettingsAreCheckedAndDefaultsDeleteTheirRows) {
    EXPECT_EQ(goods::saveLabelSettings(conn(), u"2.5"_s, u"6"_s).message, u"您输入的不是整数类型的打印数量!"_s);
    EXPECT_EQ(goods::saveLabelSettings(conn(), u"10001"_s, u"6"_s).message, u"输入的打印数量太大了!"_s);
    EXPECT_EQ(goods::saveLabelSettings(conn(), u"0"_s, u"6"_s).message, u"打印数量要大于零!"_s);
    ASSERT_EQ(goods::saveLabelSettings(conn(), u"10000"_s, u"3"_s).ret, 0);
    EXPECT_EQ(goods::loadLabelSettings(conn()).sl, u"10000"_s);
    EXPECT_EQ(goods::loadLabelSettings(conn()).dj, u"3"_s);
    ASSERT_EQ(goods::saveLabelSettings(conn(), QString(), u"6"_s).ret, 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz LIKE 'txmxx_%'"_s).toInt(), 0);
}

// A page of six stored pictures is one row of the picture table, read once.
TEST_F(PickerDb, InformationFrameReadsAPicturePageWithOneStatement) {
    addGoods(1);
    conn().execute(u"INSERT INTO sp_sp_gqtb (spbh) VALUES ('G0000')"_s);
    for (int slot : {2, 7}) picture::savePictureBlob(conn(), u"G0000"_s, slot, QByteArray("not a jpeg"));
    const std::vector<QByteArray> page = picture::loadPictureBlobs(conn(), u"G0000"_s, 2, 6);
    ASSERT_EQ(page.size(), 6u);
    EXPECT_EQ(page[0], QByteArray("not a jpeg"));
    EXPECT_TRUE(page[1].isEmpty());
    EXPECT_EQ(page[5], QByteArray("not a jpeg"));
    GoodsInfoSettings s;
    s.wz = 0;
    Tsp_sp01_frm frame(s, &conn());
    findRequired<QTabWidget>(&frame, u"PageControl1"_s)->setCurrentIndex(3);
    const int before = frame.queriesRun();
    frame.showGoods(u"G0000"_s);
    EXPECT_EQ(frame.queriesRun() - before, 2) << "picture 01 and the page's six";
}

TEST_F(PickerDb, InformationFrameReadsOnlyWhenTheCodeChanges) {
    addGoods(2);
    GoodsInfoSettings s;
    s.sptp = 0;
    Tsp_sp01_frm frame(s, &conn());
    frame.showGoods(u"G0001"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&frame, u"Edit2"_s)->text(), u"商品1"_s);
    const int reads = frame.queriesRun();
    frame.showGoods(u"G0001"_s);
    EXPECT_EQ(frame.queriesRun(), reads);
    frame.showGoods(QString());
    EXPECT_TRUE(findRequired<QLineEdit>(&frame, u"Edit2"_s)->text().isEmpty());
    GoodsInfoSettings off;
    off.spxjl = 0;
    Tsp_sp01_frm quiet(off, &conn());
    quiet.showGoods(u"G0001"_s);
    EXPECT_EQ(quiet.queriesRun(), 0);
}

// Every read-only box of the frame shows a long text from its start, as
// the frame sits embedded in a form whose own boxes follow the same rule.
TEST_F(PickerDb, InformationFrameShowsEachLongTextFromItsStart) {
    const QString longText = u"很长的商品名称"_s.repeated(12);
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spty) VALUES (?, ?, ?, ?, ?, ?, 'N')"_s,
                   {u"G9"_s, longText, longText, longText, u"69"_s.repeated(40), longText});
    GoodsInfoSettings s;
    s.sptp = 0;
    Tsp_sp01_frm frame(s, &conn());
    frame.resize(315, 500);
    frame.show();
    frame.showGoods(u"G9"_s);
    for (const char* name : {"Edit2", "Edit6", "Edit4", "Edit5", "Edit3"}) {
        auto* box = findRequired<QLineEdit>(&frame, QString::fromLatin1(name));
        EXPECT_GT(box->text().size(), 30) << name;
        EXPECT_EQ(box->cursorPosition(), 0) << name;
    }
    // A second goods item's text shows from its start too.
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spty) VALUES ('G8', ?, '个', 'N')"_s, {longText + u"乙"_s});
    frame.showGoods(u"G8"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&frame, u"Edit2"_s)->cursorPosition(), 0);
}

TEST_F(PickerDb, LabelFormTakesItsOwnDefaults) {
    ASSERT_EQ(goods::saveLabelSettings(conn(), u"4"_s, u"1"_s).ret, 0);
    Tsp_txmxx_frm form;
    gSpSpbs.sl = u"99"_s;  // left by an entry form
    EXPECT_EQ(form.defaults.sl, u"4"_s);
    EXPECT_EQ(form.defaults.dj, u"1"_s);
}

TEST_F(PickerDb, CopyPickerFillsTheEntryFormAndCloses) {
    addGoods(2);
    conn().execute(u"UPDATE sp_spb SET spgg = '大号', spty = 'Y' WHERE spbh = 'G0001'"_s);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('G0001', 'EXTRA1')"_s);
    goods::registerPickerActions();
    Tsp_spadd_frm form;
    sp_spadd_frm = &form;
    form.Mode = u"add"_s;
    form.prepare();
    findRequired<QLineEdit>(&form, u"Edit3"_s)->setText(u"typed before"_s);
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_spselect02_frm);
        // No maintenance, no "连续选择" in the copy picker.
        EXPECT_FALSE(sp_spselect02_frm->findChild<QToolButton*>(u"SpeedButton2"_s));
        EXPECT_TRUE(findRequired<QCheckBox>(sp_spselect02_frm, u"CheckBox1"_s)->isHidden());
        sp_spselect02_frm->grid()->selectRow(0);  // newest first: the stopped G0001
        sp_spselect02_frm->SpeedButton55Click();
    });
    form.Button7Click();
    ASSERT_TRUE(sp_spselect02_frm);
    EXPECT_FALSE(sp_spselect02_frm->isVisible());
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit2"_s)->text(), u"商品1"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit3"_s)->text(), u"大号"_s);
    EXPECT_EQ(form.rows().barcodes.size(), 1u);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_txmb"_s).toInt(), 1);  // nothing written
    sp_spadd_frm = nullptr;
}

TEST_F(PickerDb, EntryFormViewButtonsOpenThePictureViewerOnTheirPage) {
    goods::registerPickerActions();
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    findRequired<QLineEdit>(&form, u"Edit1"_s)->setText(u"G7"_s);
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_gqt_frm);
        EXPECT_EQ(sp_gqt_frm->GoodsCode, u"G7"_s);
        EXPECT_EQ(sp_gqt_frm->PictureUrls.size(), 18);
        EXPECT_EQ(sp_gqt_frm->pages()->currentIndex(), 1);
        sp_gqt_frm->close();
    });
    findRequired<QToolButton>(&form, u"Button30"_s)->click();
    ASSERT_TRUE(sp_gqt_frm);
    delete sp_gqt_frm;
}

TEST_F(PickerDb, CopyPickerOnAnEmptyListSaysSo) {
    Tsp_spselect02_frm picker;
    picker.SpeedButton55Click();
    EXPECT_EQ(responder.lastText(), u"没有选中数据!"_s);
}

struct RightsCase {
    const char* name;
    const char* rights;
    bool add, update, remove, costShown;
};
class PickerRights : public PickerDb, public ::testing::WithParamInterface<RightsCase> {};
TEST_P(PickerRights, MaintenanceFollowsTheGoodsListRights) {
    const RightsCase& c = GetParam();
    addGoods(1);
    gSpUser = {u"00001"_s, u"操作员"_s, QString::fromLatin1(c.rights)};
    Tsp_spselect_frm picker;
    EXPECT_EQ(!findRequired<QToolButton>(&picker, u"SpeedButton2"_s)->isHidden(), c.add);
    EXPECT_EQ(!findRequired<QToolButton>(&picker, u"SpeedButton3"_s)->isHidden(), c.update);
    EXPECT_EQ(!findRequired<QToolButton>(&picker, u"SpeedButton4"_s)->isHidden(), c.remove);
    EXPECT_EQ(picker.grid()->isFieldShown(u"spjj"_s), c.costShown);
    EXPECT_EQ(findRequired<QTabWidget>(&picker, u"Ribsetpage"_s)->isTabVisible(2), c.costShown);
}
INSTANTIATE_TEST_SUITE_P(Rows, PickerRights,
                         ::testing::Values(RightsCase{"none", "", false, false, false, false},
                                           RightsCase{"add_only", "03a3f1k1z_0", true, false, false, true},
                                           RightsCase{"delete_only", "03a3f1k3z_0", false, false, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PickerDb, PickerDeletesGoodsAfterTheQuestion) {
    addGoods(2);
    Tsp_spselect_frm picker;
    picker.grid()->selectRow(0);
    responder.answer(false);
    picker.SpeedButton4Click();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spb"_s).toInt(), 2);
    responder.answer(true);
    picker.SpeedButton4Click();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spb WHERE spbh = 'G0001'"_s).toInt(), 0);
    EXPECT_EQ(picker.grid()->rowCount(), 1);
    responder.answer(true);
    picker.SpeedButton4Click();
    picker.SpeedButton4Click();
    EXPECT_EQ(responder.lastText(), u"没有要删除的数据!"_s);
    picker.SpeedButton3Click();
    EXPECT_EQ(responder.lastText(), u"没有要修改的数据!"_s);
}

TEST_F(PickerDb, SupplierGoodsTakeTheLinkPriceAndUnitAndReloadForAnotherSupplier) {
    addGoods(3);
    conn().execute(u"UPDATE sp_spb SET spzk = 0.8"_s);
    conn().execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj, gyslh, jydw) VALUES ('G0000', 'S1', 12.5, 'L-1', '箱'), "
                   "('G0001', 'S1', 0, 'L-2', ''), ('G0002', 'S2', 0, 'L-3', '包')"_s);
    gGlBs.gysbh = u"S1"_s;
    gGlBs.gysms = 1;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"2"_s;
    gSpSpbs.zk = u"3"_s;
    Tsp_gys_spglselect_frm picker;
    picker.show();
    ASSERT_EQ(picker.grid()->rowCount(), 2);
    picker.grid()->selectRow(0);
    picker.SpeedButton55Click();
    picker.grid()->selectRow(1);
    picker.SpeedButton55Click();
    ASSERT_EQ(lines.rowCount(), 2);
    const auto at = [&](int r, const char* f) { return lines.text(r, lines.fieldIndex(QString::fromLatin1(f))); };
    EXPECT_EQ(at(0, "dj"), u"12.5"_s);
    EXPECT_EQ(at(0, "zk"), u"1"_s);
    EXPECT_EQ(at(0, "spdwmc"), u"箱"_s);
    EXPECT_EQ(at(1, "dj"), u"2"_s);    // the goods price of source "2"
    EXPECT_EQ(at(1, "zk"), u"0.8"_s);  // the goods discount of rule "3"
    EXPECT_TRUE(at(1, "spdwmc").isEmpty());
    picker.hide();
    gGlBs.gysbh = u"S2"_s;
    picker.show();
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    // Cleared "连续选择": the picker closes after a pick and remembers it.
    findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->click();
    picker.SpeedButton55Click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(goods::continuousPick(u"gys_spgl"_s));
}

// The customer side lists sp_sp_khb only: the supplier link of the same goods
// stays out, and the part-number box searches the customer's part number.
TEST_F(PickerDb, CustomerGoodsListTheCustomersLinksAndPriceByMode) {
    addGoods(4);
    conn().execute(u"UPDATE sp_spb SET spzk = 0.8"_s);
    conn().execute(u"UPDATE sp_spb SET spty = 'Y' WHERE spbh = 'G0003'"_s);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('G0001', 'EXTRA-9')"_s);
    conn().execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj, khlh, jydw) VALUES ('G0000', 'K1', 12.5, 'C-1', '箱'), "
                   "('G0001', 'K1', 0, 'C-2', ''), ('G0003', 'K1', 9, 'C-3', '个'), ('G0002', 'K2', 0, 'C-4', '包')"_s);
    conn().execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj, gyslh, jydw) VALUES ('G0002', 'K1', 1, 'S-1', '包')"_s);
    gGlBs.khbh = u"K1"_s;
    gGlBs.khms = 1;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"2"_s;
    gSpSpbs.zk = u"3"_s;
    Tsp_kh_spglselect_frm picker;
    picker.show();
    EXPECT_EQ(picker.objectName(), u"sp_kh_spglselect_frm"_s);
    EXPECT_EQ(picker.windowTitle(), u"客户--商品关联"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&picker, u"Edit4"_s)->placeholderText(), u"客户料号%"_s);
    EXPECT_EQ(picker.grid()->visibleFields(),
              (QStringList{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"jydw"_s, u"spdj"_s, u"khlh"_s, u"sptxm"_s,
                           u"spty"_s, u"spms"_s, u"bz"_s}));
    ASSERT_EQ(picker.grid()->rowCount(), 3);
    const auto at = [&](int r, const char* f) { return lines.text(r, lines.fieldIndex(QString::fromLatin1(f))); };
    // Mode 1: the agreed price is never discounted; without one the price
    // source and the discount rule apply; a stopped goods item is refused.
    picker.grid()->selectRow(0);
    picker.SpeedButton55Click();
    picker.grid()->selectRow(1);
    picker.SpeedButton55Click();
    picker.grid()->selectRow(2);
    picker.SpeedButton55Click();
    EXPECT_EQ(responder.lastText(), u"此商品信息已停用!"_s);
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(at(0, "dj"), u"12.5"_s);
    EXPECT_EQ(at(0, "zk"), u"1"_s);
    EXPECT_EQ(at(0, "je"), u"25"_s);
    EXPECT_EQ(at(0, "spdwmc"), u"箱"_s);
    EXPECT_EQ(at(1, "dj"), u"2"_s);
    EXPECT_EQ(at(1, "zk"), u"0.8"_s);
    EXPECT_EQ(at(1, "je"), u"3.2"_s);
    EXPECT_TRUE(at(1, "spdwmc").isEmpty());
    // Mode 2 leaves the discount alone and prices without it.
    gGlBs.khms = 2;
    picker.grid()->selectRow(1);
    picker.SpeedButton55Click();
    ASSERT_EQ(lines.rowCount(), 3);
    EXPECT_TRUE(at(2, "zk").isEmpty());
    EXPECT_EQ(at(2, "je"), u"4"_s);
    // The quick search finds goods by an extra barcode and by the customer's part number.
    const struct {
        const char* box;
        QString text;
        const char* found;
    } searches[] = {{"Edit3", u"extra-9"_s, "G0001"}, {"Edit4", u"c-3"_s, "G0003"}};
    for (const auto& k : searches) {
        for (const char* b : {"Edit1", "Edit2", "Edit3", "Edit4"}) findRequired<QLineEdit>(&picker, QString::fromLatin1(b))->clear();
        findRequired<QLineEdit>(&picker, QString::fromLatin1(k.box))->setText(k.text);
        picker.SpeedButton20Click();
        ASSERT_EQ(picker.grid()->rowCount(), 1) << k.box;
        EXPECT_EQ(picker.grid()->dataSet()->text(0, picker.grid()->dataSet()->fieldIndex(u"spbh"_s)),
                  QString::fromLatin1(k.found));
    }
    // Shown for another customer, the picker lists that customer's links.
    picker.hide();
    gGlBs.khbh = u"K2"_s;
    picker.show();
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    EXPECT_EQ(picker.grid()->dataSet()->text(0, picker.grid()->dataSet()->fieldIndex(u"khlh"_s)), u"C-4"_s);
    findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->click();
    EXPECT_FALSE(goods::continuousPick(u"kh_spgl"_s));
    EXPECT_TRUE(goods::continuousPick(u"gys_spgl"_s));
}

TEST_F(PickerDb, StockAlarmPickerAppendsTheDefaultQuantityAndSearches) {
    addGoods(3);
    conn().execute(u"UPDATE sp_spb SET spkcxx = 10"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'G0000', 11)"_s);
    gSpSpbs.qtxzms = 1;
    gSpSpbs.dj = u"2"_s;
    gSpSpbs.sl = u"5"_s;
    gSpSpbs.zk = u"1"_s;
    Tsp_kcbjselect_frm picker;
    picker.show();
    ASSERT_EQ(picker.grid()->rowCount(), 2);
    EXPECT_EQ(picker.grid()->footerText(u"sumkcsl"_s, 1), u"0"_s);
    picker.SpeedButton55Click();
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"sl"_s)), 5);
    EXPECT_DOUBLE_EQ(lines.number(0, lines.fieldIndex(u"je"_s)), 10);
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_kcbjselect_find_frm);
        // No custom column: the criteria panel is hidden.
        EXPECT_TRUE(findRequired<QWidget>(sp_kcbjselect_find_frm, u"Panel_zdyl"_s)->isHidden());
        findRequired<QLineEdit>(sp_kcbjselect_find_frm, u"Edit21"_s)->setText(u"G0002"_s);
        sp_kcbjselect_find_frm->SpeedButton1Click();
        sp_kcbjselect_find_frm->close();
    });
    picker.SpeedButton2Click();
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    gSpSpbs.qtxzms = 0;  // another mode appends nothing
    picker.SpeedButton55Click();
    EXPECT_EQ(lines.rowCount(), 1);
}

TEST_F(PickerDb, PictureViewerLoadsEachPageOncePerGoodsCode) {
    QStringList urls(18);
    urls[0] = u"not a web address"_s;
    urls[6] = u"ftp://example.invalid/x.jpg"_s;
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_gqt_frm);
        EXPECT_EQ(sp_gqt_frm->pages()->currentIndex(), 1);
        EXPECT_EQ(sp_gqt_frm->PageLoadedCode[0], QString());  // only the page shown loads
        EXPECT_EQ(sp_gqt_frm->PageLoadedCode[1], u"G1"_s);
        EXPECT_EQ(sp_gqt_frm->thumbnail(7)->caption(), u"加载图片失败"_s);
        EXPECT_EQ(sp_gqt_frm->thumbnail(8)->caption(), u"无图"_s);
        sp_gqt_frm->ImageMouseMove(8);  // an empty slot changes nothing
        EXPECT_TRUE(sp_gqt_frm->viewName().isEmpty());
        sp_gqt_frm->pages()->setCurrentIndex(0);
        EXPECT_EQ(sp_gqt_frm->thumbnail(1)->caption(), u"加载图片失败"_s);
        // Back on a loaded page nothing starts again.
        sp_gqt_frm->thumbnail(7)->setCaption(u"kept"_s);
        sp_gqt_frm->pages()->setCurrentIndex(1);
        EXPECT_EQ(sp_gqt_frm->thumbnail(7)->caption(), u"kept"_s);
        sp_gqt_frm->thumbnail(7)->setPicture(QImage(400, 300, QImage::Format_RGB32));
        sp_gqt_frm->ImageMouseMove(7);
        EXPECT_EQ(sp_gqt_frm->viewName(), u"G1-08"_s);
        EXPECT_EQ(sp_gqt_frm->view()->size(), QSize(400, 300));
        sp_gqt_frm->close();
    });
    Tsp_gqt_frm::open(nullptr, u"G1"_s, urls, 1);
    delete sp_gqt_frm.data();
}

TEST_F(PickerDb, LabelRightsShowOnlyWhatTheOperatorMayUse) {
    gSpUser = {u"00001"_s, u"操作员"_s, u"03a3f8k6z_0"_s};
    Tsp_txmxx_frm form;
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton6"_s)->isHidden());
    EXPECT_FALSE(findRequired<QAction>(&form, u"N601"_s)->isVisible());
    EXPECT_TRUE(findRequired<QAction>(&form, u"N604"_s)->isVisible());
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton78"_s)->isHidden());
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton12"_s)->isHidden());
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton_wgl"_s)->isHidden());
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton_help"_s)->isHidden());
}

TEST_F(PickerDb, LabelsExportWithoutPicturesUnderTheirName) {
    struct Answer : grid::SaveDialog {
        QString path, proposed;
        QString getSaveFileName(QWidget*, const QString&, const QString& name, const QStringList& filters,
                                QString* selected) override {
            proposed = name;
            if (selected) *selected = filters.value(0);
            return path;
        }
    } answer;
    answer.path = home.filePath(u"labels.xlsx"_s);
    gSpSz.sptp = 0;
    Tsp_txmxx_frm form;
    form.saveDialog = &answer;
    form.lines().appendRow({u"G1"_s, u"苹果"_s, {}, u"690"_s, u"个"_s, {}, 1.5, 2});
    findRequired<QToolButton>(&form, u"SpeedButton78"_s)->click();
    EXPECT_TRUE(answer.proposed.startsWith(u"条码信息"_s));
    EXPECT_TRUE(QFileInfo::exists(answer.path));
}

TEST_F(PickerDb, LabelsPrintTheRestAndNameTheGoodsWhoseBarcodeCannotBeEncoded) {
    Tsp_txmxx_frm form;
    form.lines().appendRow({u"G1"_s, u"苹果"_s, {}, u"6901234"_s, u"个"_s, {}, 1.5, 2});
    form.lines().appendRow({u"G2"_s, u"茶杯"_s, {}, u"条码中文"_s, u"个"_s, {}, 3, 1});
    ld::report::ReportPreview* preview = form.print(goods::LabelText::Barcode);
    ASSERT_NE(preview, nullptr);
    QStringList barcodes;
    for (const auto& i : preview->report().items)
        if (i.kind == ld::report::ObjectKind::Barcode) barcodes << i.text;
    EXPECT_EQ(barcodes, (QStringList{u"6901234"_s, u"6901234"_s, u"条码中文"_s}));
    EXPECT_EQ(responder.lastText(), u"以下商品的条码不能按所选的条码类型编码,没有打印条码:\nG2 茶杯  (条码中文)"_s);
    delete preview;
}

// The digits an EAN-13 or EAN-8 image holds, read back from its bars: the
// modules are sampled across the middle row, the guards checked, each digit
// looked up in the code tables and an EAN-13's first digit taken from the
// pattern of its left half. Empty when the bars are no EAN.
QString decodeEan(const QImage& img) {
    const int y = img.height() / 2;
    const auto dark = [&](int x) { return qGray(img.pixel(x, y)) < 128; };
    int first = 0;
    while (first < img.width() && !dark(first)) ++first;
    int module = 0;  // the start guard's first bar is one module wide
    while (first + module < img.width() && dark(first + module)) ++module;
    int last = img.width() - 1;
    while (last > first && !dark(last)) --last;
    if (module == 0) return {};
    const int modules = (last - first + 1) / module;
    const int half = modules == 95 ? 6 : modules == 67 ? 4 : 0;
    if (half == 0) return {};
    QString bits;
    for (int m = 0; m < modules; ++m) bits += dark(first + m * module + module / 2) ? u'1' : u'0';
    if (bits.left(3) != u"101"_s || bits.mid(3 + 7 * half, 5) != u"01010"_s || bits.right(3) != u"101"_s) return {};
    static const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* const kFirst[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    const auto lookup = [](const QString& code, QChar* set) {
        for (int d = 0; d < 10; ++d) {
            const QString l = QString::fromLatin1(kL[d]);
            QString r = l;
            for (QChar& ch : r) ch = ch == u'0' ? u'1' : u'0';
            QString g = r;
            std::reverse(g.begin(), g.end());
            if (code == l) *set = u'L';
            else if (code == g) *set = u'G';
            else if (code == r) *set = u'R';
            else continue;
            return d;
        }
        return -1;
    };
    QString digits, parity;
    for (int i = 0; i < 2 * half; ++i) {
        const int at = i < half ? 3 + 7 * i : 3 + 7 * half + 5 + 7 * (i - half);
        QChar set;
        const int d = lookup(bits.mid(at, 7), &set);
        if (d < 0 || (i < half) == (set == u'R')) return {};
        digits += QChar(u'0' + d);
        if (i < half) parity += set;
    }
    if (half == 4) return parity == u"LLLL"_s ? digits : QString();
    for (int d = 0; d < 10; ++d)
        if (parity == QString::fromLatin1(kFirst[d])) return QChar(u'0' + d) + digits;
    return {};
}

struct LabelCase {
    const char* name;
    QString barcode;
    int symbology;  // 13 EAN, 20 Code 128
    bool printed;
};

class LabelBarcodes : public PickerDb, public ::testing::WithParamInterface<LabelCase> {};

// A label's bars read back as the stored barcode itself, or the label prints
// the text alone and the message names the goods: a barcode is never padded
// or completed into another article's number.
TEST_P(LabelBarcodes, PrintExactlyTheStoredBarcodeOrNameIt) {
    const LabelCase& c = GetParam();
    report::ReportTemplate t = goods::defaultLabelTemplate();
    t.findObject(u"Barcode1"_s)->symbology = c.symbology;
    ASSERT_TRUE(report::saveReportToDatabase(conn(), u"sp_txmxx_frm"_s, u"条码信息"_s, t, u"00000"_s, u"管理员"_s).ok);
    Tsp_txmxx_frm form;
    form.lines().appendRow({u"G1"_s, u"苹果"_s, {}, c.barcode, u"个"_s, {}, 1.5, 1});
    ld::report::ReportPreview* preview = form.print(goods::LabelText::Barcode);
    ASSERT_NE(preview, nullptr);
    std::vector<report::PlacedItem> barcodes;
    for (const auto& i : preview->report().items)
        if (i.kind == report::ObjectKind::Barcode) barcodes.push_back(i);
    delete preview;
    ASSERT_EQ(barcodes.size(), 1u);
    EXPECT_EQ(barcodes[0].text, c.barcode);
    EXPECT_EQ(barcodes[0].symbology, c.symbology);
    const QImage bars = report::barcodeImage(c.symbology, c.barcode, nullptr, false);
    if (c.printed) {
        EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
        ASSERT_FALSE(bars.isNull());
        if (c.symbology == 13) {
            EXPECT_EQ(decodeEan(bars), c.barcode);
        }
    } else {
        EXPECT_TRUE(bars.isNull());
        EXPECT_EQ(responder.texts(),
                  QStringList{u"以下商品的条码不能按所选的条码类型编码,没有打印条码:\nG1 苹果  ("_s + c.barcode + u')'});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelBarcodes,
    ::testing::Values(LabelCase{"ean13_valid", u"6901234567892"_s, 13, true},
                      LabelCase{"ean13_ten_digits", u"6901234567"_s, 13, false},
                      LabelCase{"ean13_twelve_digits", u"690123456789"_s, 13, false},
                      LabelCase{"ean13_wrong_check_digit", u"6901234567891"_s, 13, false},
                      LabelCase{"ean13_letters", u"69012345ABCDE"_s, 13, false},
                      LabelCase{"ean8_valid", u"96385074"_s, 13, true},
                      LabelCase{"code128_chinese", u"条码中文"_s, 20, false},
                      LabelCase{"code128_text", u"AB-123"_s, 20, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

bool hasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

// Every shown column of every grid in `form` is titled in Chinese: a title
// that is a field code ("ckmc", "spdj") or empty is what the operator must
// never see. Tab pages are visited one by one, so the grids they load on
// showing are checked with their rows.
void expectChineseTitles(QWidget* form, const char* where) {
    const auto check = [&] {
        for (QTableView* view : form->findChildren<QTableView*>()) {
            const QAbstractItemModel* model = view->model();
            if (!model || !view->isVisibleTo(form)) continue;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (view->isColumnHidden(c)) continue;
                const QString title = model->headerData(c, Qt::Horizontal).toString();
                EXPECT_TRUE(hasChinese(title)) << where << ": " << view->objectName().toStdString() << " column "
                                               << c << " is titled \"" << title.toStdString() << "\"";
            }
        }
    };
    check();
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            check();
        }
        tabs->setCurrentIndex(0);
    }
}

}  // namespace

class GoodsScreens : public PickerDb {
protected:
    void SetUp() override {
        PickerDb::SetUp();
        addGoods(2);
        conn().execute(u"UPDATE sp_spb SET spkcxx = 10"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('CK0001', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'G0001', 3)"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('S1', '甲供应商'), ('K1', '乙客户')"_s);
        conn().execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj, gyslh, jydw, bz) VALUES "
                       "('G0001', 'S1', 12.5, 'L-1', '箱', '常买'), ('G0000', 'S1', 2, 'L-2', '个', '')"_s);
        conn().execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj, khlh, jydw, bz) VALUES "
                       "('G0001', 'K1', 15, 'C-1', '箱', '')"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('G0001', 'EXTRA1')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, snone, dwmc, sntwo) VALUES ('G0001', 1, '箱', 12)"_s);
        gGlBs.gysbh = u"S1"_s;
        gGlBs.gysms = 1;
        gSpSpbs.spxzms = goods::kPickPriced;
        gSpSpbs.qtxzms = 1;
        gSpSpbs.dj = u"2"_s;
        gSpSpbs.sl = u"1"_s;
        gSpSpbs.zk = u"1"_s;
    }
};

TEST_F(GoodsScreens, EveryGridColumnHasAChineseTitle) {
    {
        Tsp_sp_frm list;
        list.resize(1200, 760);
        list.show();
        expectChineseTitles(&list, "goods list");
    }
    {
        Tsp_spadd_frm form;
        form.Mode = u"update"_s;
        form.Rows = {u"G0001"_s};
        form.Current = 0;
        form.prepare();
        form.show();
        expectChineseTitles(&form, "goods entry form");
    }
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    sp_spselect_frm->SpeedButton1Click();
    expectChineseTitles(sp_spselect_frm, "goods picker");
    {
        Tsp_spselect02_frm copy;
        copy.show();
        copy.SpeedButton1Click();
        expectChineseTitles(&copy, "copy picker");
    }
    {
        Tsp_gys_spglselect_frm suppliers;
        suppliers.show();
        ASSERT_EQ(suppliers.grid()->rowCount(), 2);
        expectChineseTitles(&suppliers, "supplier-goods picker");
        // The designed columns, in their order, and nothing else.
        EXPECT_EQ(suppliers.grid()->visibleFields(),
                  (QStringList{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"jydw"_s, u"spdj"_s, u"gyslh"_s,
                               u"sptxm"_s, u"spty"_s, u"spms"_s, u"bz"_s}));
    }
    {
        gGlBs.khbh = u"K1"_s;
        Tsp_kh_spglselect_frm customers;
        customers.show();
        ASSERT_EQ(customers.grid()->rowCount(), 1);
        expectChineseTitles(&customers, "customer-goods picker");
    }
    {
        Tsp_kcbjselect_frm alarm;
        alarm.show();
        expectChineseTitles(&alarm, "stock-alarm picker");
        EXPECT_EQ(alarm.grid()->visibleFields(),
                  (QStringList{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"spdwmc"_s, u"spkcsx"_s, u"spkcxx"_s,
                               u"sumkcsl"_s, u"sptxm"_s, u"spty"_s, u"spms"_s}));
    }
    {
        Tsp_txmselect_frm chooser;
        chooser.fill(u"TX1"_s, {u"EXTRA1"_s});
        chooser.show();
        expectChineseTitles(&chooser, "barcode chooser");
    }
    {
        Tsp_txmxx_frm labels;
        labels.show();
        expectChineseTitles(&labels, "label form");
    }
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(GoodsScreens, SideTabsShowTheirColumnsInOrderWithTheStockSum) {
    Tsp_sp_frm list;
    list.show();
    auto* grid = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh1"_s);
    grid->selectRow(0);  // newest first: G0001
    auto* stock = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh9"_s);
    EXPECT_EQ(stock->visibleFields(), (QStringList{u"ckmc"_s, u"sumkcsl"_s}));
    EXPECT_EQ(stock->footerText(u"sumkcsl"_s, 1), u"3"_s);
    findRequired<QTabWidget>(&list, u"Ribsetpage"_s)->setCurrentWidget(findRequired<QWidget>(&list, u"TabSheet4"_s));
    auto* suppliers = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh3"_s);
    EXPECT_EQ(suppliers->visibleFields(),
              (QStringList{u"gysbh"_s, u"gysmc"_s, u"spdj"_s, u"jydw"_s, u"gyslh"_s, u"bz"_s}));
    ASSERT_EQ(suppliers->rowCount(), 1);
    EXPECT_EQ(suppliers->dataSet()->text(0, suppliers->dataSet()->fieldIndex(u"gysmc"_s)), u"甲供应商"_s);
}

// The web-address pages under "高清图" are one piece shared by the goods list
// and both pickers: three pages of six read-only boxes holding the addresses of
// pictures 02..19 of the current goods item, read when 高清图 shows, emptied on
// a row change, the picture pages downloading from the boxes. They show only
// while pictures are kept as web addresses.
TEST_F(GoodsScreens, WebAddressPagesFollowTheCurrentGoodsInTheListAndBothPickers) {
    const QString two = u"http://127.0.0.1:1/G0001-02.jpg"_s, seven = u"http://127.0.0.1:1/G0001-07.jpg"_s,
                  last = u"http://127.0.0.1:1/G0001-19.jpg"_s;
    conn().execute(u"INSERT INTO sp_sp_gqtb (spbh, wz01, wz02, wz07, wz19) VALUES ('G0001', 'x', ?, ?, ?)"_s,
                   {two, seven, last});
    gSpSz.sptp = 1;
    gSpSz.wz = 1;
    Tsp_sp_frm list;
    auto* picker = new Tsp_spselect_frm;
    sp_spselect_frm = picker;
    Tsp_spselect02_frm copy;
    const std::pair<QWidget*, const char*> screens[] = {{&list, "goods list"}, {picker, "goods picker"},
                                                        {&copy, "copy picker"}};
    for (const auto& [form, where] : screens) {
        SCOPED_TRACE(where);
        form->show();
        auto* grid = findRequired<ld::grid::DataGrid>(form, u"DBGridEh1"_s);
        ASSERT_GE(grid->rowCount(), 2);
        grid->selectRow(0);  // newest first: G0001
        auto* pages = findRequired<QTabWidget>(form, u"PageControl3"_s);
        const QString captions[] = {u"01-06张网址"_s, u"07-12张网址"_s, u"13-18张网址"_s};
        for (int p = 0; p < 3; ++p) {
            auto* page = findRequired<QWidget>(form, u"TabSheet%1"_s.arg(11 + p));
            const int index = pages->indexOf(page);
            ASSERT_GE(index, 0);
            EXPECT_EQ(pages->tabText(index), captions[p]);
            EXPECT_TRUE(pages->isTabVisible(index));
            QStringList labels;
            for (QLabel* l : page->findChildren<QLabel*>()) labels << l->text();
            QStringList expected;
            for (int k = 1; k <= 6; ++k) expected << u"网址%1"_s.arg(p * 6 + k, 2, 10, QChar(u'0'));
            EXPECT_EQ(labels, expected);
        }
        const auto boxes = [form] {
            QStringList texts;
            for (int n = 61; n <= 78; ++n) {
                auto* box = findRequired<QLineEdit>(form, u"Edit%1"_s.arg(n));
                EXPECT_TRUE(box->isReadOnly());
                texts << box->text();
            }
            return texts;
        };
        QStringList g1(18);
        g1[0] = two;
        g1[5] = seven;
        g1[17] = last;
        findRequired<QTabWidget>(form, u"Ribsetpage"_s)->setCurrentWidget(findRequired<QWidget>(form, u"TabSheet3"_s));
        EXPECT_EQ(boxes(), g1) << "wz02..wz19, not wz01";
        // The list names the slot of picture 02 after its image, the pickers after its panel.
        auto* slot = form->findChild<picture::PictureSlot*>(u"Panel12"_s);
        if (!slot) slot = findRequired<picture::PictureSlot>(form, u"Image12"_s);
        EXPECT_EQ(slot->hint(), two) << "picture 02 downloads from 网址01";
        pages->setCurrentWidget(findRequired<QWidget>(form, u"TabSheet12"_s));
        EXPECT_EQ(boxes(), g1);
        grid->selectRow(1);  // G0000 has no picture row
        EXPECT_EQ(boxes(), QStringList(18)) << "a row change empties the boxes";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        EXPECT_EQ(boxes(), QStringList(18));
        grid->selectRow(0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        EXPECT_EQ(boxes(), g1) << "a click reads the current goods item again";
        form->hide();
    }
    gSpSz.wz = 0;  // pictures kept in the database: no address pages
    Tsp_spselect02_frm stored;
    auto* pages = findRequired<QTabWidget>(&stored, u"PageControl3"_s);
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(findRequired<QWidget>(&stored, u"TabSheet%1"_s.arg(11 + p)))));
    EXPECT_TRUE(responder.messages().empty());
}

// Enter in the list picks in every picker that offers "选中&S", and confirms
// in the barcode chooser; in the browse mode of the goods picker it picks nothing.
TEST_F(GoodsScreens, EnterPicksInEveryPicker) {
    const auto enterOn = [](ld::grid::DataGrid* grid) {
        grid->setFocus();
        grid->selectRow(0);
        QTest::keyClick(grid, Qt::Key_Return);
    };
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    sp_spselect_frm->SpeedButton1Click();
    enterOn(sp_spselect_frm->grid());
    ASSERT_EQ(lines.rowCount(), 1) << "goods picker";
    EXPECT_EQ(lines.text(0, lines.fieldIndex(u"spbh"_s)), u"G0001"_s);
    {
        Tsp_gys_spglselect_frm suppliers;
        suppliers.show();
        enterOn(suppliers.grid());
        EXPECT_EQ(lines.rowCount(), 2) << "supplier-goods picker";
    }
    {
        Tsp_kcbjselect_frm alarm;
        alarm.show();
        enterOn(alarm.grid());
        EXPECT_EQ(lines.rowCount(), 3) << "stock-alarm picker";
    }
    delete sp_spselect_frm.data();
    gSpSpbs.spxzms = goods::kPickBrowse;
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    enterOn(sp_spselect_frm->grid());
    EXPECT_EQ(lines.rowCount(), 3) << "browse mode picks nothing";

    dataset::DataSet labelLines;
    goods::addLabelFields(labelLines, {}, {u"0.##"_s, u"0.##"_s, u"0.##"_s, u"0.######"_s});
    gPickTarget = &labelLines;
    delete sp_spselect_frm.data();
    gSpSpbs.spxzms = goods::kPickLabels;
    sp_spselect_frm = new Tsp_spselect_frm;
    sp_spselect_frm->show();
    sp_spselect_frm->SpeedButton1Click();
    sp_spselect_frm->grid()->selectRow(0);  // G0001, own barcode and one extra
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(sp_txmselect_frm);
        auto* list = findRequired<QTableView>(sp_txmselect_frm, u"DBGridEh1"_s);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::keyClick(sp_spselect_frm->grid(), Qt::Key_Return);
    ASSERT_EQ(labelLines.rowCount(), 1) << "the chooser confirms the ticked own barcode";
    EXPECT_EQ(labelLines.text(0, labelLines.fieldIndex(u"sptxm"_s)), u"TX1"_s);
}

namespace {

// The goods picker reads the default picture when a row is clicked, on the
// scrolling part or on the frozen columns alike, and never only because it opened.
TEST_F(GoodsScreens, ThePickerReadsAPictureOnlyWhenARowIsClicked) {
    const QString one = u"http://127.0.0.1:1/G0001-01.jpg"_s;
    conn().execute(u"INSERT INTO sp_sp_gqtb (spbh, wz01) VALUES ('G0001', ?)"_s, {one});
    gSpSz.sptp = 1;
    gSpSz.wz = 1;
    sp_spselect_frm = new Tsp_spselect_frm;
    for (const bool onFrozen : {false, true}) {
        SCOPED_TRACE(onFrozen ? "frozen column" : "scrolling column");
        sp_spselect_frm->show();
        auto* pane = findRequired<picture::PictureSlot>(sp_spselect_frm, u"Panel11"_s);
        EXPECT_EQ(pane->hint(), QString()) << "opening reads no picture";
        auto* grid = findRequired<ld::grid::DataGrid>(sp_spselect_frm, u"DBGridEh1"_s);
        ASSERT_GE(grid->frozenColumns(), 1);
        ASSERT_EQ(grid->dataSet()->text(0, grid->dataSet()->fieldIndex(u"spbh"_s)), u"G0001"_s);
        auto* frozen = findRequired<QTableView>(grid, u"frozenColumns"_s);
        const QModelIndex cell =
            grid->model()->index(0, grid->columnOf(onFrozen ? u"spbh"_s : grid->visibleFields().last()));
        if (onFrozen) {
            QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(cell).center());
        } else {
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        }
        EXPECT_EQ(pane->hint(), one) << "a click reads the row's picture";
        sp_spselect_frm->hide();
    }
}

}  // namespace
