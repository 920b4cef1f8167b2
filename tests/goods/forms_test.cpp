#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "goods/sp_sp.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spsz.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class GoodsForms : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = {};
        gSpSz.spbh = 0;
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
    }
    void TearDown() override {
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    ld::test::ScriptedResponder responder;
};

TEST_F(GoodsForms, EntryFormAddsThroughItsBoxesAndShowsRefusals) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    EXPECT_EQ(form.windowTitle(), u"添加商品信息"_s);
    QTest::keyClicks(findRequired<QLineEdit>(&form, u"Edit1"_s), u"SP01"_s);
    QTest::keyClicks(findRequired<QLineEdit>(&form, u"Edit15"_s), u"abc"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"商品名称不能为空!"_s);
    findRequired<QLineEdit>(&form, u"Edit2"_s)->setText(u"苹果"_s);
    findRequired<QComboBox>(&form, u"ComboBox1"_s)->setCurrentText(u"个"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"您输入的不是小数类型的报价!"_s);
    findRequired<QLineEdit>(&form, u"Edit15"_s)->setText(u"3.456"_s);
    responder.answer(false);  // "还要添加数据吗?" no closes the form
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit15"_s)->text(), u"3.46"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT spbj FROM sp_spb WHERE spbh = 'SP01'"_s).toDouble(), 3.46);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(GoodsForms, LookModeWalksTheRows) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '甲', '个'), ('B', '乙', '个')"_s);
    Tsp_spadd_frm form;
    form.Mode = u"look"_s;
    form.Rows = {u"A"_s, u"B"_s};
    form.Current = 0;
    form.prepare();
    EXPECT_EQ(form.windowTitle(), u"查看商品信息"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit2"_s)->text(), u"甲"_s);
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton57"_s)->isEnabled());
    findRequired<QToolButton>(&form, u"SpeedButton58"_s)->click();
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit2"_s)->text(), u"乙"_s);
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton58"_s)->isEnabled());
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton57"_s)->isEnabled());
}

TEST_F(GoodsForms, ListSearchesAndDeletes) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, sptxm) VALUES ('A1', 'Apple', '1'), ('B1', 'Banana', '2')"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'B1', 3)"_s);
    Tsp_sp_frm list;
    auto* grid = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh1"_s);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnTitle(u"spmc"_s), u"商品名称"_s);
    QTest::keyClicks(findRequired<QLineEdit>(&list, u"Edit2"_s), u"apple"_s);
    findRequired<QToolButton>(&list, u"SpeedButton20"_s)->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(list.currentCode(), u"A1"_s);

    findRequired<QLineEdit>(&list, u"Edit2"_s)->setText(u"banana"_s);
    findRequired<QToolButton>(&list, u"SpeedButton20"_s)->click();
    responder.answer(true);
    findRequired<QToolButton>(&list, u"SpeedButton4"_s)->click();
    EXPECT_EQ(responder.lastText(), ld::goods::kGoodsInUse);
    EXPECT_EQ(grid->rowCount(), 1);

    findRequired<QToolButton>(&list, u"SpeedButton1"_s)->click();
    grid->selectRow(1);
    ASSERT_EQ(list.currentCode(), u"A1"_s);
    responder.answer(true);
    findRequired<QToolButton>(&list, u"SpeedButton4"_s)->click();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_spb WHERE spbh = 'A1'"_s));
}

TEST_F(GoodsForms, SettingsSaveNumberingAndAddColumn) {
    Tsp_spsz_frm form;
    ASSERT_TRUE(form.prepare());
    findRequired<QCheckBox>(&form, u"CheckBox1"_s)->setChecked(true);
    findRequired<QLineEdit>(&form, u"Edit30"_s)->setText(u"SP"_s);
    findRequired<QLineEdit>(&form, u"Edit31"_s)->setText(u"4"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    EXPECT_EQ(gSpSz.spbh_qz, u"SP"_s);
    EXPECT_EQ(gSpSz.spbh_ws, 4);
    findRequired<QLineEdit>(&form, u"Edit30"_s)->setText(u"S-P"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"编号前缀只能是英文或数字!"_s);
    EXPECT_EQ(form.ColumnsChanged, u"N"_s);
}

}  // namespace
