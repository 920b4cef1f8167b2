// The goods structure list and entry form through their widgets: a new
// structure gets its code from the numbering, shows in the list with its
// components, and is deleted with them.
#include "stock/structure_forms.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class StructureForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spty) VALUES ('P', '套件', '箱', 'N'), "
                       "('A', '螺丝', '个', 'N')"_s);
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('箱'), ('个')"_s);
        conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('gzbh', 'K,3', 1)"_s);
    }
};

TEST_F(StructureForms, ANewStructureIsNumberedListedAndDeletedWithItsComponents) {
    ld::test::ScriptedResponder responder;
    Tsp_spgz_frm list;
    list.show();
    {
        Tsp_spgzadd_frm f(u"add"_s, {}, &list);
        f.show();
        EXPECT_TRUE(findRequired<QLineEdit>(&f, u"Edit20"_s)->isReadOnly()) << "automatic codes";
        findRequired<QLineEdit>(&f, u"Edit21"_s)->setText(u"P"_s);
        f.Edit21Exit();
        EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit22"_s)->text(), u"套件"_s);
        findRequired<QLineEdit>(&f, u"Edit26"_s)->setText(u"1.006"_s);
        findRequired<QComboBox>(&f, u"ComboBox70"_s)->setEditText(u"箱"_s);
        // Without a component nothing is saved.
        f.SpeedButton2Click();
        EXPECT_EQ(responder.lastText(), u"网格中没有商品信息!"_s);
        findRequired<QLineEdit>(&f, u"Edit5"_s)->setText(u"A"_s);
        f.SpeedButton7Click();
        ASSERT_EQ(f.lines()->rowCount(), 1);
        f.lines()->moveTo(0);
        f.lines()->edit();
        f.lines()->set(u"sl"_s, 2.0);
        ASSERT_TRUE(f.lines()->post());
        responder.answer(false);  // no further structure
        f.SpeedButton2Click();
        EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
        EXPECT_EQ(f.code(), u"K001"_s);
        EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit26"_s)->text(), u"1.01"_s);
    }
    list.reload(u"K001"_s);
    EXPECT_EQ(list.currentCode(), u"K001"_s);
    ASSERT_EQ(list.lineGrid()->rowCount(), 1);
    EXPECT_EQ(list.lineGrid()->dataSet()->value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sl FROM sp_spgzb WHERE gzbh = 'K001'"_s).toDouble(), 1.01);

    list.SpeedButton4Click();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzb"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb"_s).toInt(), 0);
}

}  // namespace
