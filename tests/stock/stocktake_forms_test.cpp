// The stocktake forms driven through their widgets: opening and closing a
// warehouse, starting a stocktake from the scope chooser and loading its
// book stock, typing counts, saving and auditing through the list (with the
// question about stale counts), and the stock cost method dialog.
#include "stock/stocktake_forms.h"
#include "stock/stocktake_kindforms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "family/reports/report_query.h"
#include "family/reports/reportform.h"
#include "family/tradehooks.h"
#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spselect.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "stock/otherstock_kind.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "stock/stocktake_reports.h"
#include "stock/category_fixture.h"
#include "support/businessdb.h"
#include "kit/ui/titlebar.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// 总仓 holds 10 of A at 2.5 and 4 of B; 总仓 is open for stocktaking, 分仓 not.
class StocktakeForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('01', '总仓', 'Y'), ('02', '分仓', 'N')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES "
                       "('A', '螺丝', '个', 2.5, 'N'), ('B', '螺母', '个', 1, 'N'), ('C', '垫圈', '个', 0.5, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                       "('01', 'A', 10, 2.5, 0, 0, 10, 0), ('01', 'B', 4, 1, 0, 0, 4, 0)"_s);
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    double stock(const QString& spbh) {
        return scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"_s, {spbh}).toDouble();
    }
    // Presses 开新单 and chooses the warehouse in the scope chooser.
    static void startIn(Tsp_sppdgladd_frm* f, const QString& ckmc) {
        ld::test::whileModal([ckmc](QWidget* w) {
            findRequired<QComboBox>(w, u"ComboBox1"_s)->setEditText(ckmc);
            QTest::mouseClick(findRequired<QToolButton>(w, u"SpeedButton1"_s), Qt::LeftButton);
        });
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton1"_s), Qt::LeftButton);
    }
    // A saved stocktake of 总仓 with A counted at 7.
    QString saveCountedSeven(Tsp_sppdgladd_frm* f) {
        startIn(f, u"总仓"_s);
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(0, m->columnOf(u"pdsl"_s)), 7);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        return f->number();
    }
};

TEST_F(StocktakeForms, TheOpeningFormSwitchesTheFlagOfTheCurrentWarehouse) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('03', '小仓', 'y')"_s);
    Tsp_pdkqygb_frm form;
    form.show();
    ld::dataset::DataSet* d = form.grid()->dataSet();
    ASSERT_EQ(d->rowCount(), 3);
    // The titles sort the rows and the footer counts them, after 全部 too.
    for (const char* field : {"ckmc", "sfpd"}) EXPECT_TRUE(form.grid()->isSortable(QString::fromLatin1(field))) << field;
    EXPECT_EQ(form.grid()->footerText(u"ckmc"_s, 0), u"记录数"_s);
    EXPECT_EQ(form.grid()->footerText(u"ckmc"_s, 1), u"3"_s);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(form.grid()->footerText(u"ckmc"_s, 1), u"3"_s);
    d = form.grid()->dataSet();
    const auto select = [&](const QString& ckmc) { d->moveTo(d->locate({u"ckmc"_s}, {ckmc})); };

    select(u"分仓"_s);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"真的要开启盘点吗?"_s));
    EXPECT_EQ(scalar(u"SELECT sfpd FROM sp_ckb WHERE ckbh = '02'"_s).toString(), u"Y"_s);
    EXPECT_EQ(d->value(d->current(), u"ckmc"_s).toString(), u"分仓"_s) << "the list stays on the warehouse";
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"分仓已经开启了盘点状态!"_s);

    select(u"小仓"_s);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"小仓已经开启了盘点状态!"_s) << "a lower-case y is open";
    responder.answer(false);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton3"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfpd FROM sp_ckb WHERE ckbh = '03'"_s).toString(), u"y"_s) << "No changes nothing";
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton3"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfpd FROM sp_ckb WHERE ckbh = '03'"_s).toString(), u"N"_s);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton3"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"小仓已经是关闭盘点的状态了!"_s);
}

TEST_F(StocktakeForms, ANewStocktakeLoadsTheBookStockOfAnOpenWarehouse) {
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton2"_s)->isEnabled()) << "locked until 开新单";
    EXPECT_FALSE(findRequired<QLineEdit>(&f, u"Edit5"_s)->isEnabled());

    startIn(&f, u"分仓"_s);
    EXPECT_EQ(responder.lastText(), u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s);
    EXPECT_EQ(f.lines()->rowCount(), 0);

    startIn(&f, u"总仓"_s);
    auto* warehouse = findRequired<QComboBox>(&f, u"ComboBox120"_s);
    EXPECT_EQ(warehouse->currentText(), u"总仓"_s);
    EXPECT_FALSE(warehouse->isEnabled()) << "the scope's warehouse stays";
    ld::dataset::DataSet* d = f.lines();
    ASSERT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(d->value(0, u"kcsl"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(d->value(0, u"pdsl"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(d->value(0, u"dj"_s).toDouble(), 2.5) << "the purchase price is the built-in source";
    ASSERT_TRUE(f.goodsInfo());
    EXPECT_EQ(f.goodsInfo()->codeBox()->text(), u"A"_s) << "the goods frame shows the first line";

    // The count typed into the grid derives the difference and the amounts.
    auto* m = f.lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"pdsl"_s)), 7);
    EXPECT_DOUBLE_EQ(d->value(0, u"sysl"_s).toDouble(), -3);
    EXPECT_DOUBLE_EQ(d->value(0, u"pdje"_s).toDouble(), 17.5);
    EXPECT_DOUBLE_EQ(d->value(0, u"syje"_s).toDouble(), -7.5);

    // Goods without stock come in by code at 0; the same goods twice are refused.
    auto* code = findRequired<QLineEdit>(&f, u"Edit5"_s);
    QTest::keyClicks(code, u"C"_s);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(d->rowCount(), 3);
    EXPECT_EQ(d->value(2, u"spbh"_s).toString(), u"C"_s);
    EXPECT_DOUBLE_EQ(d->value(2, u"kcsl"_s).toDouble(), 0);
    EXPECT_EQ(code->selectedText(), u"C"_s) << "the box keeps its code selected, the next one replacing it";
    QTest::keyClicks(code, u"C"_s);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"网格中已经存在商品编号C的信息了!"_s);
    EXPECT_EQ(d->rowCount(), 3);

    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f.number();
    ASSERT_TRUE(djbh.startsWith(u"KF"_s)) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toDouble(), 21.5);
    EXPECT_EQ(scalar(u"SELECT ckbh || '/' || ckmc FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toString(), u"01/总仓"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_sppdjlb WHERE djbh = ?"_s, {djbh}).toInt(), 3);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10) << "saving never moves stock";
    EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton2"_s)->isEnabled());
}

// A warehouse holding no stock rows loads no lines, yet its count may be
// saved: the document records that nothing was there.
TEST_F(StocktakeForms, AnEmptyWarehousesCountMayBeSaved) {
    conn().execute(u"UPDATE sp_ckb SET sfpd = 'Y' WHERE ckbh = '02'"_s);
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    startIn(&f, u"分仓"_s);
    EXPECT_EQ(f.lines()->rowCount(), 0);
    auto* save = findRequired<QToolButton>(&f, u"SpeedButton2"_s);
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    const QString djbh = f.number();
    ASSERT_TRUE(djbh.startsWith(u"KF"_s)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(u"SELECT ckbh || '/' || ckmc FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toString(), u"02/分仓"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_sppdjlb WHERE djbh = ?"_s, {djbh}).toInt(), 0);
}

// Stored values beyond a line rule's range (a stock cost or quantity past
// the largest figure a line holds, a goods price past the price range) are
// refused by the step that reads them with the rule's message, and the
// program goes on: once the value is mended the same step goes through.
enum class ReadingStep { NewCount, TypedCode, CellCode, PickedGoods };

struct StoredValueCase {
    const char* name;
    ReadingStep step;
    const char* column;  // of goods C's stock row, or of its goods row (spjj)
    double spoiled;      // beyond the column's rule
    double kept;         // as the fixture stores it
    const char* message;
};

class StoredValuesBeyondRange : public StocktakeForms, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValuesBeyondRange, AreRefusedWithTheRulesMessageAndTheProgramGoesOn) {
    const StoredValueCase& c = GetParam();
    const auto stockC = [this] {
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                       "('01', 'C', 3, 0.5, 0, 0, 3, 0)"_s);
    };
    ld::family::installGoodsPicker();  // as the program's start installs it
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    ld::dataset::DataSet* d = f.lines();
    // C is stocked after the count was loaded, so its line comes only by the step under test.
    if (c.step != ReadingStep::NewCount) startIn(&f, u"总仓"_s);
    stockC();
    ASSERT_EQ(d->rowCount(), c.step == ReadingStep::NewCount ? 0 : 2);
    const int lines = d->rowCount();
    const auto run = [&] {
        switch (c.step) {
        case ReadingStep::NewCount: startIn(&f, u"总仓"_s); break;
        case ReadingStep::TypedCode: {
            auto* code = findRequired<QLineEdit>(&f, u"Edit5"_s);
            code->clear();
            QTest::keyClicks(code, u"C"_s);
            QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton7"_s), Qt::LeftButton);
            break;
        }
        case ReadingStep::CellCode: {
            auto* m = f.lineGrid()->dataModel();
            m->setData(m->index(0, m->columnOf(u"spbh"_s)), u"C"_s, Qt::EditRole);
            break;
        }
        case ReadingStep::PickedGoods:
            ld::test::whileModal([](QWidget* w) {
                auto* picker = dynamic_cast<Tsp_spselect_frm*>(w);
                ASSERT_TRUE(picker) << w->metaObject()->className();
                const ld::dataset::DataSet* rows = picker->grid()->dataSet();
                for (int r = 0; r < rows->rowCount(); ++r)
                    if (rows->value(r, u"spbh"_s).toString() == u"C"_s) picker->grid()->selectRow(r);
                picker->SpeedButton55Click();
            });
            QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton8"_s), Qt::LeftButton);
            break;
        }
    };
    const QString column = QString::fromLatin1(c.column);
    const auto store = [&](double v) {
        conn().execute(u"UPDATE "_s + (column == u"spjj"_s ? u"sp_spb"_s : u"sp_spkcb"_s) + u" SET "_s + column +
                           u" = ? WHERE spbh = 'C'"_s,
                       {v});
    };
    store(c.spoiled);
    run();
    EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message)) << responder.texts().join(u'|').toStdString();
    const auto has = [d](const char* spbh) { return d->locate({u"spbh"_s}, {QString::fromLatin1(spbh)}) >= 0; };
    if (c.step == ReadingStep::NewCount) {
        EXPECT_EQ(d->rowCount(), 0) << "no book stock is loaded in part";
        EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton2"_s)->isEnabled());
    } else if (c.step != ReadingStep::CellCode) {
        EXPECT_FALSE(has("C"));
        if (d->state() != ld::dataset::State::Browse) d->cancel();
        EXPECT_EQ(d->rowCount(), lines);
    } else {
        // The retyped line stays open with the operator's code, to be corrected.
        d->cancel();
    }
    responder.clear();
    store(c.kept);
    run();
    EXPECT_TRUE(has("C")) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(d->rowCount(), c.step == ReadingStep::NewCount ? 3 : lines + (c.step == ReadingStep::CellCode ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StoredValuesBeyondRange,
    ::testing::Values(
        StoredValueCase{"new_count_over_a_stock_cost_beyond_the_price_range", ReadingStep::NewCount, "kcdj", 1e13,
                        0.5, "商品编号C的库存单价太大了!"},
        StoredValueCase{"new_count_over_a_stock_quantity_beyond_the_range", ReadingStep::NewCount, "kcsl", 2e12, 3,
                        "商品编号C的库存数量太大了!"},
        StoredValueCase{"new_count_over_a_goods_price_beyond_the_price_range", ReadingStep::NewCount, "spjj", 1e13,
                        0.5, "商品编号C的单价太大了!"},
        StoredValueCase{"typed_code_over_a_stock_cost_beyond_the_price_range", ReadingStep::TypedCode, "kcdj", 1e13,
                        0.5, "商品编号C的库存单价太大了!"},
        StoredValueCase{"typed_code_over_an_opening_quantity_below_the_range", ReadingStep::TypedCode, "qcsl", -2e12,
                        0, "商品编号C的期初数量太小了!"},
        StoredValueCase{"code_typed_into_a_line_over_a_stock_cost_beyond_the_price_range", ReadingStep::CellCode,
                        "kcdj", 1e13, 0.5, "商品编号C的库存单价太大了!"},
        StoredValueCase{"goods_picked_over_a_stock_cost_beyond_the_price_range", ReadingStep::PickedGoods, "kcdj",
                        1e13, 0.5, "添加商品信息时出现错误!"}),
    [](const auto& i) { return std::string(i.param.name); });

// A typed code or a scanned barcode that several goods match opens the
// goods picker on just those goods; the picked one comes in with the book
// stock the warehouse holds of it when picked, priced by the settings, and a
// scanned barcode is the line's own. The goods are stocked after the count
// was loaded, so the picked line is the picker's and not a loaded one.
struct SeveralMatches {
    const char* name;
    const char* box;    // the code box Edit5 or the barcode box Edit7
    const char* typed;
    const char* sptxm;  // the picked line's barcode
};

class SeveralMatchesPick : public StocktakeForms, public ::testing::WithParamInterface<SeveralMatches> {};

TEST_P(SeveralMatchesPick, OpensTheGoodsPickerOnTheMatches) {
    const SeveralMatches& c = GetParam();
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty, sptxm) VALUES "
                   "('X1', '扳手', '把', 8, 'N', '690001'), ('X2', '钳子', '把', 6, 'N', '690002')"_s);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('X2', '690001')"_s);
    ld::family::installGoodsPicker();  // as the program's start installs it
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    startIn(&f, u"总仓"_s);
    ASSERT_EQ(f.lines()->rowCount(), 2);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                   "('01', 'X2', 3, 5, 1, 4, 2, 0)"_s);
    QStringList listed;
    ld::test::whileModal([&listed](QWidget* w) {
        auto* picker = dynamic_cast<Tsp_spselect_frm*>(w);
        ASSERT_TRUE(picker) << w->metaObject()->className();
        const ld::dataset::DataSet* rows = picker->grid()->dataSet();
        for (int r = 0; r < rows->rowCount(); ++r) listed << rows->value(r, u"spbh"_s).toString();
        picker->grid()->selectRow(1);
        picker->SpeedButton55Click();
    });
    QTest::keyClicks(findRequired<QLineEdit>(&f, QString::fromLatin1(c.box)), QString::fromLatin1(c.typed));
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(listed, (QStringList{u"X1"_s, u"X2"_s}));
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
    const ld::dataset::DataSet* d = f.lines();
    ASSERT_EQ(d->rowCount(), 3);
    const struct {
        const char* field;
        double value;
    } expected[] = {{"kcsl", 3}, {"pdsl", 3}, {"sysl", 0}, {"dj", 6},    {"kcje", 18}, {"pdje", 18},
                    {"qcsl", 1}, {"qcdj", 4}, {"qcje", 4}, {"rksl", 2}, {"rkje", 12}, {"kcdj", 5}};
    EXPECT_EQ(d->value(2, u"spbh"_s).toString(), u"X2"_s);
    EXPECT_EQ(d->value(2, u"sptxm"_s).toString(), QString::fromLatin1(c.sptxm));
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(d->value(2, QString::fromLatin1(e.field)).toDouble(), e.value) << e.field;
}

INSTANTIATE_TEST_SUITE_P(Boxes, SeveralMatchesPick,
                         ::testing::Values(SeveralMatches{"typed_code", "Edit5", "X", "690002"},
                                           SeveralMatches{"scanned_barcode", "Edit7", "690001", "690001"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A code retyped in a line's goods cell brings that goods item's book stock
// into the line; the same goods on two lines is refused at saving.
TEST_F(StocktakeForms, ACodeTypedIntoALineRefillsItAndDuplicatesAreRefusedAtSaving) {
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    startIn(&f, u"总仓"_s);
    ld::dataset::DataSet* d = f.lines();
    ASSERT_EQ(d->rowCount(), 2);
    auto* m = f.lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"spbh"_s)), u"C"_s, Qt::EditRole);
    EXPECT_EQ(d->value(0, u"spbh"_s).toString(), u"C"_s);
    EXPECT_EQ(d->value(0, u"spmc"_s).toString(), u"垫圈"_s);
    EXPECT_DOUBLE_EQ(d->value(0, u"kcsl"_s).toDouble(), 0) << "C has no stock in 总仓";
    EXPECT_DOUBLE_EQ(d->value(0, u"dj"_s).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(d->value(0, u"kcje"_s).toDouble(), 0);
    m->setData(m->index(1, m->columnOf(u"spbh"_s)), u"C"_s, Qt::EditRole);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"网格中存在商品编号C重复,请删除后再保存!"_s);
    EXPECT_EQ(f.number(), QString());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_sppdb"_s).toInt(), 0);
}

// The audit from the entry form: the kind's confirmation, then, when a
// receipt of 5 was audited after loading, the question listing the count.
struct AuditCase {
    const char* name;
    double receivedBetween;
    bool answerYes;
    double stockAfter;
    const char* state;
};

class FormAudits : public StocktakeForms, public ::testing::WithParamInterface<AuditCase> {};

TEST_P(FormAudits, TheAuditAsksAboutStaleCountsAndMovesByTheDifference) {
    const AuditCase& c = GetParam();
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    list.show();
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    const QString djbh = saveCountedSeven(&f);
    ASSERT_FALSE(djbh.isEmpty());
    if (c.receivedBetween != 0) {
        const auto& in = ld::stock::otherStockInKind();
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        d.lines.push_back(ld::family::namedLine(in, {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, c.receivedBetween},
                               {u"dj"_s, 2.5}, {u"je"_s, 2.5 * c.receivedBetween}}));
        const auto saved = ld::family::saveDocument(conn(), in, d, {u"00000"_s, u"管理员"_s}, 2);
        ASSERT_TRUE(ld::family::auditDocument(conn(), in, saved.djbh, {u"00000"_s, u"管理员"_s}, 2).ok());
    }
    responder.answer(true);  // the kind's confirmation
    if (c.receivedBetween != 0) responder.answer(c.answerYes);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(ld::stock::stocktakeKind().questions.confirmAudit));
    const bool asked = responder.texts().join(u'|').contains(u"A 螺丝: 10 / 15 / 7"_s);
    EXPECT_EQ(asked, c.receivedBetween != 0) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockAfter);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toString(), QString::fromLatin1(c.state));
    if (QString::fromLatin1(c.state) != u"Y"_s) return;

    // Un-audit from the list takes the difference back.
    ASSERT_TRUE(list.locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(ld::stock::stocktakeKind().questions.confirmUnaudit));
    EXPECT_DOUBLE_EQ(stock(u"A"_s), c.stockAfter + 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormAudits,
                         ::testing::Values(AuditCase{"fresh_count", 0, true, 7, "Y"},
                                           AuditCase{"stale_count_yes", 5, true, 12, "Y"},
                                           AuditCase{"stale_count_no", 5, false, 15, "N"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Goods D kept in boxes and moved in pieces stand at 119/12 boxes, more
// decimals than the grid shows: counted through the form, as loaded or as 9,
// the audit asks nothing and the stock ends exactly at the count.
class SecondUnitFormCounts : public StocktakeForms, public ::testing::WithParamInterface<const char*> {};

TEST_P(SecondUnitFormCounts, TheFormsAuditEndsExactlyAtTheCount) {
    const QString typed = QString::fromLatin1(GetParam());
    const double booked = 119.0 / 12;
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('D', '垫片', '箱', 12, 'N')"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                   "VALUES ('01', 'D', ?, 12, 0, 0, ?, 0)"_s,
                   {booked, booked});
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    list.show();
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    startIn(&f, u"总仓"_s);
    ld::dataset::DataSet* d = f.lines();
    const int row = d->locate({u"spbh"_s}, {u"D"_s});
    ASSERT_GE(row, 0);
    auto* m = f.lineGrid()->dataModel();
    EXPECT_EQ(d->value(row, u"kcsl"_s).toDouble(), booked) << "the book stock as the stock table holds it";
    EXPECT_EQ(m->data(m->index(row, m->columnOf(u"kcsl"_s)), Qt::DisplayRole).toString(), u"9.92"_s)
        << "shown rounded";
    if (!typed.isEmpty()) m->setData(m->index(row, m->columnOf(u"pdsl"_s)), typed, Qt::EditRole);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f.number();
    ASSERT_TRUE(djbh.startsWith(u"KF"_s)) << responder.texts().join(u'|').toStdString();

    responder.answer(true);  // the kind's confirmation
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s)
        << responder.texts().join(u'|').toStdString();
    EXPECT_FALSE(responder.texts().join(u'|').contains(u"库存数量已经发生变化"_s)) << "no stale question";
    EXPECT_EQ(stock(u"D"_s), typed.isEmpty() ? booked : 9.0);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10) << "the counts left as loaded move nothing";
}

INSTANTIATE_TEST_SUITE_P(Counts, SecondUnitFormCounts, ::testing::Values("", "9"),
                         [](const auto& i) { return i.param[0] ? std::string("typed_") + i.param : std::string("as_loaded"); });

// Look mode shows a saved document read-only and walks the list's rows.
TEST_F(StocktakeForms, LookModeWalksTheListsDocuments) {
    ld::test::ScriptedResponder responder;
    QStringList numbers;
    for (double count : {7.0, 9.0}) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        QVariantMap l = ld::stock::loadBookStock(conn(), u"01"_s, {}, u"2"_s, {}, {2, 2, 2}).line(0);
        l.insert(u"pdsl"_s, count);
        d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
        numbers << ld::stock::saveStocktake(conn(), d, {u"00000"_s, u"管理员"_s}, {2, 2, 2}).djbh;
    }
    Tsp_sppdgl_frm list;
    list.show();
    ASSERT_TRUE(list.locate(numbers[1]));  // the newest first
    Tsp_sppdgladd_frm f(list, u"look"_s);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"查看商品盘点"_s);
    EXPECT_EQ(f.number(), numbers[1]);
    EXPECT_DOUBLE_EQ(f.lines()->value(0, u"pdsl"_s).toDouble(), 9);
    EXPECT_TRUE(f.lineGrid()->isReadOnly());
    EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton57"_s)->isEnabled());
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton58"_s), Qt::LeftButton);
    EXPECT_EQ(f.number(), numbers[0]);
    EXPECT_DOUBLE_EQ(f.lines()->value(0, u"sysl"_s).toDouble(), -3);
    EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton58"_s)->isEnabled());
    EXPECT_TRUE(findRequired<QToolButton>(&f, u"SpeedButton57"_s)->isEnabled());
}

// Update mode changes a saved count in place: the line keeps its id and the
// difference and total follow the new count.
TEST_F(StocktakeForms, UpdateModeSavesAChangedCount) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    for (const QVariantMap& l : ld::stock::loadBookStock(conn(), u"01"_s, {}, u"2"_s, {}, {2, 2, 2}).lines()) d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
    const QString djbh = ld::stock::saveStocktake(conn(), d, {u"00000"_s, u"管理员"_s}, {2, 2, 2}).djbh;
    const qint64 id = scalar(u"SELECT MIN(id) FROM sp_sppdjlb WHERE djbh = ?"_s, {djbh}).toLongLong();
    Tsp_sppdgl_frm list;
    list.show();
    ASSERT_TRUE(list.locate(djbh));
    Tsp_sppdgladd_frm f(list, u"update"_s);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"修改商品盘点"_s);
    ASSERT_EQ(f.lines()->rowCount(), 2);
    auto* m = f.lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"pdsl"_s)), 8);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(f.number(), djbh);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sysl FROM sp_sppdjlb WHERE id = ?"_s, {id}).toDouble(), -2);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_sppdb WHERE djbh = ?"_s, {djbh}).toDouble(), 24);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_sppdjlb WHERE djbh = ?"_s, {djbh}).toInt(), 2);
}

// The category a stocktake was limited to, as the list search and the
// report search ask for it: picked from the goods-category tree (the box
// shows the name, the search uses the code), it finds the stocktakes of that
// category and of every category below it; the root drops the criterion.
class StocktakeCategory : public StocktakeForms {
protected:
    void SetUp() override {
        StocktakeForms::SetUp();
        const ld::test::SampleCategories tree = ld::test::addSampleCategories(conn());
        food = tree.food;
        drink = tree.drink;
        hardware = tree.hardware;
        for (const auto& [code, name] : {std::pair{drink, u"饮料"_s}, std::pair{hardware, u"五金"_s},
                                         std::pair{QString(), QString()}}) {
            ld::family::DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                        {u"spflbh"_s, code},           {u"spflmc"_s, name}};
            for (const QVariantMap& l : ld::stock::loadBookStock(conn(), u"01"_s, {}, u"2"_s, {}, {2, 2, 2}).lines())
                d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), l));
            numbers.insert(name, ld::stock::saveStocktake(conn(), d, {u"00000"_s, u"管理员"_s}, {2, 2, 2}).djbh);
        }
    }
    void TearDown() override {
        ld::masterdata::freePicker(sp_flselect_frm);
        StocktakeForms::TearDown();
    }
    // Clicks `button` of `dialog` and picks `code` in the tree picker it opens.
    static void pickCategory(QWidget* dialog, const char* button, const QString& code) {
        ld::test::whileModal([code](QWidget* w) {
            auto* picker = dynamic_cast<Tsp_flselect_frm*>(w);
            ASSERT_TRUE(picker) << w->metaObject()->className() << " " << w->objectName().toStdString();
            ASSERT_TRUE(picker->panel()->selectCode(code));
            QTest::mouseClick(findRequired<QPushButton>(picker, u"btnPick"_s), Qt::LeftButton);
        });
        QTest::mouseClick(findRequired<QAbstractButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QStringList listed(const ld::grid::DataGrid* g) {
        QStringList out;
        for (int r = 0; r < g->dataSet()->rowCount(); ++r) out << g->dataSet()->value(r, u"djbh"_s).toString();
        return out;
    }
    QString food, drink, hardware;
    QHash<QString, QString> numbers;  // by the stocktake's category name
};

TEST_F(StocktakeCategory, TheListSearchFindsTheCategoryAndItsSubCategories) {
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    list.show();
    ASSERT_EQ(listed(list.headerGrid()).size(), 3);
    QStringList byFood, byRoot;
    QString shown;
    ld::test::whileModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), u"sp_sppdglfind_frm"_s);
        auto* box = findRequired<QLineEdit>(w, u"Edit54"_s);
        EXPECT_TRUE(box->isReadOnly());
        pickCategory(w, "SpeedButton3", food);
        shown = box->text();
        QTest::mouseClick(findRequired<QPushButton>(w, u"SpeedButton1"_s), Qt::LeftButton);
        byFood = listed(list.headerGrid());
        pickCategory(w, "SpeedButton3", ld::masterdata::treeRootCode());
        EXPECT_EQ(box->text(), QString());
        QTest::mouseClick(findRequired<QPushButton>(w, u"SpeedButton1"_s), Qt::LeftButton);
        byRoot = listed(list.headerGrid());
        qobject_cast<QDialog*>(w)->reject();
    });
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton5"_s), Qt::LeftButton);
    EXPECT_EQ(shown, u"食品"_s);
    EXPECT_EQ(byFood, QStringList{numbers.value(u"饮料"_s)});
    EXPECT_EQ(byRoot, (QStringList{numbers.value(QString()), numbers.value(u"五金"_s), numbers.value(u"饮料"_s)}));
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(StocktakeCategory, TheReportSearchPicksBothCategoriesFromTheTree) {
    using namespace ld::family::reports;
    const ReportKind& detail = ld::stock::stocktakeDetailReport();
    ReportSearch asked;
    ReportSearchDialog dialog(nullptr, detail, [&](const ReportSearch& s) {
        asked = s;
        return true;
    });
    dialog.show();
    auto* stocktakeBox = findRequired<QLineEdit>(&dialog, u"Edit2"_s);
    auto* lineBox = findRequired<QLineEdit>(&dialog, u"Edit54"_s);
    EXPECT_TRUE(stocktakeBox->isReadOnly());
    pickCategory(&dialog, "SpeedButton3", food);
    pickCategory(&dialog, "SpeedButton8", hardware);
    EXPECT_EQ(stocktakeBox->text(), u"食品"_s);
    EXPECT_EQ(lineBox->text(), u"五金"_s);
    QTest::mouseClick(findRequired<QPushButton>(&dialog, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(asked.texts.value(u"pdspflbh"_s), food);
    EXPECT_EQ(asked.texts.value(u"spflbh"_s), hardware);
    // The search starts on this month's audited stocktakes; these are neither.
    EXPECT_EQ(asked.texts.value(u"sfsh"_s), u"Y"_s);
    const auto anyStateAndDay = [&asked] {
        asked.texts.insert(u"sfsh"_s, QString());
        asked.dates.clear();
    };

    // The stocktake's own category alone: the lines of the drink stocktake.
    asked.texts.insert(u"spflbh"_s, QString());
    anyStateAndDay();
    const ReportRows rows = runStatement(conn(), reportStatement(detail, asked, {}));
    ASSERT_EQ(rows.rows.size(), 2u);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        EXPECT_EQ(rows.value(int(r), u"djbh"_s).toString(), numbers.value(u"饮料"_s));
        EXPECT_EQ(rows.value(int(r), u"pdspflmc"_s).toString(), u"饮料"_s);
    }
    pickCategory(&dialog, "SpeedButton3", ld::masterdata::treeRootCode());
    QTest::mouseClick(findRequired<QPushButton>(&dialog, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(asked.texts.value(u"pdspflbh"_s), QString());
    asked.texts.insert(u"spflbh"_s, QString());
    anyStateAndDay();
    EXPECT_EQ(runStatement(conn(), reportStatement(detail, asked, {})).rows.size(), 6u);
}

// The settings keep a row only for an item away from its default; a new
// stocktake then takes the price source and requires the handler.
TEST_F(StocktakeForms, SettingsKeepRowsOnlyForChoicesAwayFromTheDefaults) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ryb (rybh, ryxm, ryty) VALUES ('R1', '张三', 'N'), ('R2', '李四', 'Y')"_s);
    const auto rows = [this] {
        QStringList out;
        auto q = conn().exec(u"SELECT gjz || '=' || bt || '/' || sz FROM sp_kdszb WHERE gjz LIKE 'sppdgl_%' ORDER BY gjz"_s);
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    Tsp_sppdgl_frm list;
    {
        std::unique_ptr<QDialog> s(list.createSettingsForm());
        s->show();
        EXPECT_TRUE(findRequired<QRadioButton>(s.get(), u"RadioButton2"_s)->isChecked()) << "the purchase price";
        findRequired<QAbstractButton>(s.get(), u"SpeedButton1"_s)->click();
        EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
        EXPECT_TRUE(rows().isEmpty());
    }
    {
        std::unique_ptr<QDialog> s(list.createSettingsForm());
        s->show();
        findRequired<QLineEdit>(s.get(), u"Edit1"_s)->setText(u"R2"_s);
        findRequired<QAbstractButton>(s.get(), u"SpeedButton1"_s)->click();
        EXPECT_EQ(responder.lastText(), u"这个人员信息已经被停用,不能再用!"_s);
        findRequired<QLineEdit>(s.get(), u"Edit1"_s)->clear();
        findRequired<QCheckBox>(s.get(), u"CheckBox1"_s)->setChecked(true);
        findRequired<QRadioButton>(s.get(), u"RadioButton20"_s)->setChecked(true);
        findRequired<QRadioButton>(s.get(), u"RadioButton9"_s)->setChecked(true);
        findRequired<QAbstractButton>(s.get(), u"SpeedButton1"_s)->click();
        EXPECT_EQ(rows(), (QStringList{u"sppdgl_dj=N/8"_s, u"sppdgl_gbwz=N/2"_s, u"sppdgl_jbr=Y/"_s}));
    }
    // A new stocktake values its lines at the stock cost (the method's) and refuses a save without a handler.
    ::gSpSz.spcbjsfs = u"移动平均法"_s;
    Tsp_sppdgladd_frm f(list, u"add"_s);
    f.show();
    startIn(&f, u"总仓"_s);
    ASSERT_EQ(f.lines()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(f.lines()->value(1, u"dj"_s).toDouble(), 1) << "B's stock cost";
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"经办人编号不能为空!"_s);
    findRequired<QLineEdit>(&f, u"Edit1"_s)->setText(u"R1"_s);
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT jbrxm FROM sp_sppdb WHERE djbh = ?"_s, {f.number()}).toString(), u"张三"_s);
}

// The cost method dialog and the stocktake scope chooser open at their own
// sizes, not squeezed to what their boxes need; a long warehouse name fits
// the chooser's box.
TEST_F(StocktakeForms, TheSmallDialogsOpenAtTheirOwnSize) {
    ld::test::ScriptedResponder responder;
    Tsp_spcbjsfs_frm cost;
    cost.show();
    // Its designed 286 x 337, widened where its title bar would cut "商品成本计算方式".
    const QSize own(std::max(286, ld::ui::wholeTitleWidth(cost.windowTitle())), 337);
    EXPECT_EQ(cost.size(), own);
    findRequired<QComboBox>(&cost, u"ComboBox1"_s)->setCurrentText(u"移动平均法"_s);
    EXPECT_EQ(cost.size(), own) << "the grid shown takes no more room";
    Tsp_ckandspflselect_frm scope;
    scope.show();
    EXPECT_EQ(scope.size(), QSize(307, 243));
    findRequired<QComboBox>(&cost, u"ComboBox1"_s)->setCurrentText(u"商品成本价"_s);
    QApplication::processEvents();
    // With the kinds hidden the caption stands right above the box, at the top.
    auto* box = findRequired<QComboBox>(&cost, u"ComboBox1"_s);
    for (QLabel* caption : cost.findChildren<QLabel*>()) {
        if (caption->text() == u"商品成本计算方式"_s) {
            EXPECT_LT(box->geometry().top() - caption->geometry().bottom(), 20) << "the caption sits above its box";
        }
    }
    EXPECT_LT(box->geometry().bottom(), cost.height() / 3) << "the box stays at the top";
    EXPECT_EQ(responder.texts(), QStringList());
}

TEST_F(StocktakeForms, TheCostMethodDialogStoresTheMethodAndTheTicks) {
    ld::test::ScriptedResponder responder;
    {
        Tsp_spcbjsfs_frm f;
        f.show();
        auto* method = findRequired<QComboBox>(&f, u"ComboBox1"_s);
        auto* kinds = findRequired<QTableWidget>(&f, u"DBGridEh1"_s);
        EXPECT_EQ(method->currentText(), u"商品成本价"_s);
        EXPECT_FALSE(kinds->isVisible());
        method->setEditText(QString());
        f.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"没有这个商品成本计算方式,请从下拉框中选择!"_s) << "an empty method is refused";
        method->setCurrentText(u"移动平均法"_s);
        EXPECT_TRUE(kinds->isVisible());
        ASSERT_GT(kinds->rowCount(), 1);
        EXPECT_EQ(kinds->item(0, 0)->text(), u"采购进货"_s);
        kinds->item(0, 1)->setCheckState(Qt::Unchecked);
        kinds->item(1, 1)->setCheckState(Qt::Checked);
        f.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    }
    EXPECT_EQ(::gSpSz.spcbjsfs, u"移动平均法"_s);
    EXPECT_EQ(scalar(u"SELECT mc FROM sp_szb WHERE gjz = 'spcbjsfs'"_s).toString(), u"移动平均法"_s);
    EXPECT_EQ(scalar(u"SELECT bs FROM sp_spcbjsfsb WHERE djh = 'cgjh'"_s).toString(), u"N"_s);
    EXPECT_EQ(scalar(u"SELECT bs FROM sp_spcbjsfsb WHERE djh = 'sprk'"_s).toString(), u"Y"_s);
    Tsp_spcbjsfs_frm again;
    again.show();
    EXPECT_EQ(findRequired<QComboBox>(&again, u"ComboBox1"_s)->currentText(), u"移动平均法"_s);
    EXPECT_EQ(findRequired<QTableWidget>(&again, u"DBGridEh1"_s)->item(1, 1)->checkState(), Qt::Checked);
}

}  // namespace
