#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/return_report_forms.h"
#include "purchase/receipt_forms.h"
#include "purchase/return_forms.h"
#include "purchase/return_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class ReturnForms : public ld::test::BusinessDbTest {
protected:
    QString cj;

    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty, hsl, jzfs) VALUES ('G001', '华南五金', '广州', 'N', 13, '月结')"_s);
        c.execute(u"INSERT INTO sp_jzfsb (jzfs) VALUES ('月结')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A001', '螺丝', '个', 2.5, 'N')"_s);
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {u"wldwbh"_s, u"G001"_s}, {u"wldwmc"_s, u"华南五金"_s}, {u"hsl"_s, 13.0}, {u"jzfs"_s, u"月结"_s}};
        d.lines = {ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"A001"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 10.0},
                        {u"dj"_s, 2.5}, {u"zk"_s, 0.9}, {u"je"_s, 22.5}})};
        const auto& receipt = ld::purchase::purchaseReceiptKind();
        cj = ld::family::saveDocument(c, receipt, d, {u"00000"_s, {}}, 2).djbh;
        ASSERT_TRUE(ld::family::auditDocument(c, receipt, cj, {u"00000"_s, {}}, 2).ok());
    }
    void TearDown() override {
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static void setCell(ld::family::DocumentEntryForm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }
    static void shoot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR");
        if (!dir.isEmpty()) w->grab().save(dir + u"/"_s + name + u".png"_s);
    }
};

// Return part of a receipt through 其它信息 → 采购进货, audit it from the list
// and take it back.
TEST_F(ReturnForms, AReturnDrawnFromAReceiptThroughTheWidgets) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;
    auto* list = new Tsp_cgthgl_frm();
    list->resize(1300, 700);
    list->show();
    EXPECT_EQ(list->objectName(), u"sp_cgthgl_frm"_s);
    EXPECT_EQ(list->windowTitle(), u"采购退货管理"_s);
    EXPECT_EQ(list->headerGrid()->rowCount(), 0) << "the receipt is not a return";

    auto* f = qobject_cast<Tsp_cgthgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->resize(1300, 760);
    f->show();
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox53"_s)->title(), u"收款管理"_s);
    EXPECT_EQ(findRequired<QLabel>(f, u"Label53"_s)->text(),
              u"提示:审核采购退货时,将会自动在付款单管理中生成一笔对应已审核的总额为负的付款单!"_s);
    {
        Tsp_cgjhglselect_frm picker(f);
        picker.resize(1200, 600);
        picker.show();
        ASSERT_EQ(picker.headerGrid()->rowCount(), 1);
        EXPECT_EQ(picker.headerGrid()->dataSet()->value(0, u"djbh"_s).toString(), cj);
        shoot(&picker, u"return_receipt_picker"_s);
        // 查看 shows the receipt itself, read-only, in the receipt's entry form.
        ld::test::whileModal([this](QWidget* w) {
            auto* look = qobject_cast<Tsp_cgjhgladd_frm*>(w);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->number(), cj);
            EXPECT_EQ(look->Mode, u"look"_s);
        });
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton82"_s), Qt::LeftButton);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton55"_s), Qt::LeftButton);
    }
    ld::dataset::DataSet* lines = f->lines();
    ASSERT_EQ(lines->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit3"_s)->text(), u"G001"_s) << "the first take fills the supplier";
    EXPECT_EQ(lines->value(0, u"yddh"_s).toString(), cj);
    setCell(f, 0, u"sl"_s, -1);
    EXPECT_EQ(responder.lastText(), u"必须为不能小于零的小数类型的数量!"_s);
    setCell(f, 0, u"sl"_s, 4);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 9);
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QLineEdit>(f, u"Edit70"_s)->setText(u"-1"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"收款金额不能小于零!"_s);
    findRequired<QLineEdit>(f, u"Edit70"_s)->setText(u"3"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString ct = f->number();
    ASSERT_TRUE(ct.startsWith(u"CT"_s)) << responder.texts().join(u'|').toStdString();
    shoot(f, u"return_entry"_s);
    delete f;

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT thsl FROM sp_cgjhjlb WHERE djbh = ?"_s, {cj}).toDouble(), 4);
    const QString yf = scalar(u"SELECT cwdh FROM sp_cgjhb WHERE djbh = ?"_s, {ct}).toString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_fkdb WHERE djbh = ?"_s, {yf}).toDouble(), -3);
    list->LoadDetailLines();
    shoot(list, u"return_list"_s);

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"由于此单据自动生成了已审核的付款单"_s + yf + u",反审将会自动删除掉此付款单,真的要反审吗?"_s));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT thsl FROM sp_cgjhjlb WHERE djbh = ?"_s, {cj}).toDouble(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb"_s).toInt(), 0);
    delete list;
}

// The exchange picker counts exchanges and finishes receipts for exchanges
// only; its search asks for the 执行情况 of that flag.
TEST_F(ReturnForms, TheExchangePickerKeepsItsOwnFinishedFlag) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;
    auto* list = new Tsp_cghhgl_frm();
    list->show();
    auto* f = qobject_cast<Tsp_cghhgladd_frm*>(list->createEntry(u"add"_s));
    f->show();
    {
        Tsp_cgjhglselect02_frm picker(f);
        EXPECT_EQ(picker.lineGrid()->columnOf(u"hhsl"_s) >= 0, true);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton12"_s), Qt::LeftButton);
        EXPECT_EQ(scalar(u"SELECT sftwo FROM sp_cgjhb WHERE djbh = ?"_s, {cj}).toString(), u"Y"_s);
        EXPECT_EQ(scalar(u"SELECT sfone FROM sp_cgjhb WHERE djbh = ?"_s, {cj}).toString(), u"N"_s);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton10"_s), Qt::LeftButton);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 0) << "finished for exchanges";

        // The search as 查询 opens it, without its modal loop.
        std::unique_ptr<ld::family::DocumentFindForm> owned(picker.createFindForm());
        auto* find = owned.get();
        find->PickerTarget = &picker;
        EXPECT_EQ(find->objectName(), u"sp_cgjhglselect02find_frm"_s);
        findRequired<QCheckBox>(find, u"CheckBox1"_s)->setChecked(false);
        findRequired<QRadioButton>(find, u"RadioButton2"_s)->setChecked(true);
        find->SpeedButton1Click();
        ASSERT_EQ(picker.headerGrid()->rowCount(), 1);
        findRequired<QRadioButton>(find, u"RadioButton3"_s)->setChecked(true);
        find->SpeedButton1Click();
        EXPECT_EQ(picker.headerGrid()->rowCount(), 0);
    }
    {
        Tsp_cgjhglselect_frm returns(f);
        EXPECT_EQ(returns.headerGrid()->rowCount(), 1) << "still open for returns";
    }
    delete f;
    delete list;
}

// The price analysis window and its search run the descriptor's statement.
TEST_F(ReturnForms, PriceAnalysisWindowShowsThePrices) {
    ld::test::ScriptedResponder responder;
    auto* report = new Tsp_cgjgfxb_frm();
    report->resize(1200, 500);
    report->show();
    EXPECT_EQ(report->windowTitle(), u"采购价格分析表"_s);
    ASSERT_TRUE(report->runSearch({}));
    ASSERT_EQ(report->grid()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(report->grid()->dataSet()->value(0, u"avgwqszjdj"_s).toDouble(), 2.25);
    shoot(report, u"price_analysis"_s);
    delete report;
}

}  // namespace
