#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "kit/grid/datagrid.h"
#include "masterdata/dictforms.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/partners_ops.h"
#include "masterdata/peopleforms.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::masterdata;
using ld::test::findRequired;

namespace {

class Pickers : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The maintenance commands check their rights: the administrator holds them all.
        gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
        ld::shell::setBusinessDb(&conn());
    }
    void TearDown() override {
        freePicker(sp_jzfsselect_frm);
        freePicker(sp_ryselect_frm);
        freePicker(sp_flselect_frm);
        freePicker(sp_ckselect_frm);
        gSpUser = {};
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    static void click(QWidget* form, const char* name) {
        QTest::mouseClick(findRequired<QPushButton>(form, QString::fromLatin1(name)), Qt::LeftButton);
    }
    static void selectRow(QWidget* form, int row) {
        auto* grid = findRequired<QTableView>(form, u"DBGridEh1"_s);
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }
    ld::test::ScriptedResponder responder;
};

TEST_F(Pickers, PickGivesTwoAndCloseGivesOne) {
    for (const auto& n : {u"月结"_s, u"现金"_s}) addDictEntry(conn(), dictKind(Dict::Settlement), n);
    sp_jzfsselect_frm = new Tsp_jzfsselect_frm;
    Tsp_jzfsselect_frm* f = sp_jzfsselect_frm;
    EXPECT_EQ(f->windowTitle(), u"结帐方式"_s);

    gSpJzfs.xzcs = 7;
    f->show();
    EXPECT_EQ(gSpJzfs.xzcs, 0) << "showing resets the counter";
    ASSERT_TRUE(f->panel()->rows()->locate(u"jzfs"_s, u"月结"_s));
    click(f, "btnPick");
    EXPECT_EQ(gSpJzfs.xzcs, 2);
    EXPECT_EQ(gSpJzfs.jzfs, u"月结"_s);
    EXPECT_FALSE(f->isVisible()) << "a pick closes, it hides only";

    f->show();
    EXPECT_EQ(gSpJzfs.xzcs, 0) << "a second showing starts again at 0";
    click(f, "btnQuit");
    EXPECT_EQ(gSpJzfs.xzcs, 1);

    f->show();
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(gSpJzfs.xzcs, 1) << "Esc";

    f->show();
    f->close();
    EXPECT_EQ(gSpJzfs.xzcs, 1) << "the close box";
    EXPECT_TRUE(sp_jzfsselect_frm) << "closing only hides";
}

TEST_F(Pickers, EmptyListSaysNothingPickedAndStaysOpen) {
    sp_ckselect_frm = new Tsp_ckselect_frm;
    Tsp_ckselect_frm* f = sp_ckselect_frm;
    f->show();
    click(f, "SpeedButton10");
    EXPECT_EQ(responder.lastText(), u"没有选中数据!"_s);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(gSpCk.xzcs, 0);
    click(f, "SpeedButton7");
    EXPECT_EQ(gSpCk.xzcs, 1);
}

TEST_F(Pickers, WarehousePickerAddsThroughItsEntryFormAndPicksCodeAndName) {
    sp_ckselect_frm = new Tsp_ckselect_frm;
    Tsp_ckselect_frm* f = sp_ckselect_frm;
    f->show();
    // The entry form opens modally; drive it from inside its own event loop.
    responder.answer(false);  // "还要添加数据吗?" → no
    QTimer::singleShot(0, [] {
        auto* entry = qobject_cast<Tsp_ckadd_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Mode, u"add"_s);
        EXPECT_EQ(entry->windowTitle(), u"添加仓库信息"_s);
        findRequired<QLineEdit>(entry, u"Edit1"_s)->setText(u"总仓"_s);
        QTest::mouseClick(findRequired<QPushButton>(entry, u"btnOk"_s), Qt::LeftButton);
    });
    click(f, "SpeedButton2");
    EXPECT_TRUE(responder.saw(u"还要添加数据吗?"_s));
    EXPECT_EQ(f->panel()->rows()->rowCount(), 1) << "listed at once";
    click(f, "SpeedButton10");
    EXPECT_EQ(gSpCk.xzcs, 2);
    EXPECT_EQ(gSpCk.ckbh, u"CK0001"_s);
    EXPECT_EQ(gSpCk.ckmc, u"总仓"_s);
}

// One tool bar in the warehouse list's order and names, one name column, and
// a list read once: a later showing keeps what the last 查询 left, and 全部
// lists every warehouse again.
TEST_F(Pickers, WarehousePickerDrawsOneToolBarAndKeepsItsListBetweenShowings) {
    for (const auto& n : {u"总仓"_s, u"分仓"_s, u"东仓"_s}) addDictEntry(conn(), dictKind(Dict::Warehouse), n);
    sp_ckselect_frm = new Tsp_ckselect_frm;
    Tsp_ckselect_frm* f = sp_ckselect_frm;
    f->show();
    EXPECT_EQ(f->windowTitle(), u"仓库信息"_s);
    const QList<std::pair<QString, QString>> bar{
        {u"SpeedButton1"_s, u"全部&A"_s},  {u"SpeedButton2"_s, u"添加&N"_s},  {u"SpeedButton3"_s, u"修改&E"_s},
        {u"SpeedButton4"_s, u"删除&D"_s},  {u"SpeedButton10"_s, u"选中&S"_s}, {u"SpeedButton5"_s, u"查询&F"_s},
        {u"SpeedButton82"_s, u"查看&V"_s}, {u"SpeedButton_help"_s, u"帮助&K"_s}, {u"SpeedButton7"_s, u"退出&Q"_s}};
    int left = -1;
    const int top = findRequired<QPushButton>(f, u"SpeedButton1"_s)->geometry().top();
    for (const auto& [name, text] : bar) {
        auto* b = findRequired<QPushButton>(f, name);
        EXPECT_EQ(b->text(), text) << name.toStdString();
        EXPECT_TRUE(b->isVisible()) << name.toStdString();
        EXPECT_EQ(b->geometry().top(), top) << name.toStdString() << " stands in the one bar";
        EXPECT_GT(b->geometry().left(), left) << name.toStdString() << " in order";
        left = b->geometry().left();
        // The whole caption shows on its button.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QString(text).remove(u'&'))) << name.toStdString();
    }
    // The nine buttons share one bar within the picker's own 532 x 445.
    EXPECT_LE(f->minimumSizeHint().width(), 532);
    EXPECT_EQ(f->size(), QSize(532, 445));
    EXPECT_TRUE(ld::test::partsOffScreen(f).isEmpty()) << ld::test::partsOffScreen(f).join(u"; "_s).toStdString();
    auto* grid = findRequired<ld::grid::DataGrid>(f, u"DBGridEh1"_s);
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) shown += grid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 1) << "the name alone";
    EXPECT_GE(grid->columnOf(u"ckmc"_s), 0);
    EXPECT_EQ(f->panel()->rows()->rowCount(), 3);

    f->panel()->rows()->setStatement(u"SELECT * FROM sp_ckb WHERE ckmc = ?"_s, {u"分仓"_s});
    f->panel()->rows()->reload();
    click(f, "SpeedButton7");
    addDictEntry(conn(), dictKind(Dict::Warehouse), u"西仓"_s);
    f->show();
    ASSERT_EQ(f->panel()->rows()->rowCount(), 1) << "a later showing keeps the last search";
    EXPECT_EQ(f->panel()->rows()->text(0, u"ckmc"_s), u"分仓"_s);
    click(f, "SpeedButton1");
    EXPECT_EQ(f->panel()->rows()->rowCount(), 4) << "全部 lists every warehouse";
}

// The master-data pickers whose help topics are named offer 帮助&K to every
// operator, beside 退出.
TEST_F(Pickers, TheWarehouseAndStaffPickersOfferHelp) {
    gSpUser = {u"00009"_s, u"无权限"_s, {}};
    sp_ckselect_frm = new Tsp_ckselect_frm;
    sp_ryselect_frm = new Tsp_ryselect_frm;
    for (QDialog* f : std::initializer_list<QDialog*>{sp_ckselect_frm, sp_ryselect_frm}) {
        f->show();
        auto* help = findRequired<QPushButton>(f, u"SpeedButton_help"_s);
        EXPECT_EQ(help->text(), u"帮助&K"_s) << f->objectName().toStdString();
        EXPECT_TRUE(help->isVisible()) << f->objectName().toStdString() << ": no right needed";
        f->close();
    }
}

TEST_F(Pickers, WarehouseSearchFormRewritesThePickersRows) {
    const DictKind& k = dictKind(Dict::Warehouse);
    for (const auto& n : {u"总仓"_s, u"O'Neil仓"_s, u"分仓"_s}) addDictEntry(conn(), k, n);
    RowSource rows;
    rows.setConnectionGetter([this]() -> ld::db::Connection& { return conn(); });
    Tsp_ckfind_frm find;
    find.Target = &rows;
    EXPECT_EQ(find.windowTitle(), u"查询仓库信息"_s);
    findRequired<QLineEdit>(&find, u"Edit1"_s)->setText(u"'"_s);
    click(&find, "btnOk");
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, u"ckmc"_s), u"O'Neil仓"_s);
    findRequired<QLineEdit>(&find, u"Edit1"_s)->clear();
    click(&find, "btnOk");
    EXPECT_EQ(rows.rowCount(), 3) << "an empty text lists every warehouse";
}

TEST_F(Pickers, StockInEntryFormRefusesEmptyAndDuplicateNames) {
    RowSource rows;
    rows.setConnectionGetter([this]() -> ld::db::Connection& { return conn(); });
    rows.setStatement(dictListSql(dictKind(Dict::StockIn), true));
    rows.reload();
    Tsp_rklbadd_frm f;
    f.EntryMode = u"add"_s;
    f.ListQuery = &rows;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"添加入库类别"_s);
    click(&f, "btnOk");
    EXPECT_EQ(responder.lastText(), u"入库类别不能为空!"_s);
    responder.answer(true);
    findRequired<QLineEdit>(&f, u"Edit1"_s)->setText(u"采购入库"_s);
    click(&f, "btnOk");
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_TRUE(f.isVisible()) << "yes to another keeps the form open";
    findRequired<QLineEdit>(&f, u"Edit1"_s)->setText(u"采购入库"_s);
    click(&f, "btnOk");
    EXPECT_EQ(responder.lastText(), u"已经存在这个入库类别,请输入另外一个!"_s);
}

TEST_F(Pickers, StaffPickerFillsTheRecordAndShowsStoppedRowsRed) {
    const CodeNumbering n;
    const QString dept = addTreeNode(conn(), treeKind(Tree::Department), {}, u"销售部"_s).code;
    saveStaff(conn(),
              {{u"ryxm"_s, u"张三"_s}, {u"bmbh"_s, dept}, {u"ryzw"_s, u"经理"_s}, {u"ryty"_s, u"Y"_s}}, {},
              n);
    sp_ryselect_frm = new Tsp_ryselect_frm;
    Tsp_ryselect_frm* f = sp_ryselect_frm;
    f->show();
    EXPECT_EQ(f->windowTitle(), u"人员信息"_s);
    auto* grid = findRequired<ld::grid::DataGrid>(f, u"DBGridEh1"_s);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->rowColour(0), QColor(Qt::red)) << "a stopped member stays pickable, drawn red";
    selectRow(f, 0);
    QTest::keyClick(grid, Qt::Key_Return);  // Enter picks in the staff picker
    EXPECT_EQ(gSpRy.xzcs, 2);
    EXPECT_EQ(gSpRy.rybh, u"00001"_s);
    EXPECT_EQ(gSpRy.ryxm, u"张三"_s);
    EXPECT_EQ(gSpRy.rybm, u"销售部"_s);
    EXPECT_EQ(gSpRy.ryzw, u"经理"_s);
}

TEST_F(Pickers, TreePickerRootGivesEmptyTextsAndNodeGivesCodeAndName) {
    const TreeKind& k = treeKind(Tree::GoodsCategory);
    const QString a = addTreeNode(conn(), k, {}, u"食品"_s).code;
    const QString b = addTreeNode(conn(), k, a, u"饮料"_s).code;
    sp_flselect_frm = new Tsp_flselect_frm;
    Tsp_flselect_frm* f = sp_flselect_frm;
    f->show();
    EXPECT_EQ(f->windowTitle(), u"商品分类信息"_s);
    auto* tree = findRequired<QTreeWidget>(f, u"TreeView1"_s);
    ASSERT_TRUE(f->panel()->selectCode(b));
    EXPECT_EQ(tree->currentItem()->parent()->data(0, Qt::UserRole).toString(), a);
    click(f, "btnPick");
    EXPECT_EQ(gSpFl.xzcs, 2);
    EXPECT_EQ(gSpFl.flbh, b);
    EXPECT_EQ(gSpFl.flmc, u"饮料"_s);

    f->show();
    ASSERT_TRUE(f->panel()->selectCode(treeRootCode()));
    click(f, "btnPick");
    EXPECT_EQ(gSpFl.xzcs, 2);
    EXPECT_EQ(gSpFl.flbh, QString());
    EXPECT_EQ(gSpFl.flmc, QString());
}

}  // namespace
