// The goods structure list and entry form through their widgets: a new
// structure gets its code from the numbering, shows in the list with its
// components, and is deleted with them.
#include "stock/structure_forms.h"

#include "stock/assembly_forms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/report/reportpreview.h"
#include "masterdata/masterdata_ops.h"
#include "shell/globals.h"
#include "stock/exported_rows.h"
#include "stock/category_fixture.h"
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

// Three structures: GZ1 makes P (category 饮料 under 食品), GZ2 makes Q
// (五金), GZ3 makes R, whose goods row is gone.
class StructureList : public StructureForms {
protected:
    void SetUp() override {
        StructureForms::SetUp();
        const ld::test::SampleCategories tree = ld::test::addSampleCategories(conn());
        food = tree.food;
        drink = tree.drink;
        hardware = tree.hardware;
        conn().execute(u"UPDATE sp_spb SET spflbh = ?, spflmc = '饮料' WHERE spbh = 'P'"_s, {drink});
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spty) VALUES "
                       "('Q', '工具箱', '箱', ?, '五金', 'N')"_s,
                       {hardware});
        conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl, bz) VALUES ('GZ1', 'P', '箱', 2, '夏季套装'), "
                       "('GZ2', 'Q', '箱', 1, '标准'), ('GZ3', 'R', '个', 1, '')"_s);
        conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 4), "
                       "('GZ1', 'Q', '箱', 0.5), ('GZ2', 'A', '个', 10)"_s);
    }
    static QStringList listed(const Tsp_spgz_frm& list) {
        QStringList out;
        const ld::dataset::DataSet* d = list.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) out << d->value(r, u"gzbh"_s).toString();
        return out;
    }
    static void selectCategory(Tsp_spgz_frm& list, const QString& code) {
        QTreeWidget* tree = list.categoryTree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == code) tree->setCurrentItem(*it);
        ASSERT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(), code);
        list.TreeView1DblClick();
    }
    QString food, drink, hardware;
};

TEST_F(StructureList, TheCategoryTreeListsTheStructuresOfABranch) {
    ld::test::ScriptedResponder responder;
    Tsp_spgz_frm list;
    EXPECT_EQ(list.categoryTree()->topLevelItem(0)->text(0), u"商品分类信息"_s);
    selectCategory(list, food);
    EXPECT_EQ(listed(list), QStringList{u"GZ1"_s});
    selectCategory(list, hardware);
    EXPECT_EQ(listed(list), QStringList{u"GZ2"_s});
    ASSERT_EQ(list.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(list.lineGrid()->dataSet()->value(0, u"sl"_s).toDouble(), 10);
    selectCategory(list, ld::masterdata::treeRootCode());
    EXPECT_EQ(listed(list), (QStringList{u"GZ3"_s, u"GZ2"_s, u"GZ1"_s}));
    EXPECT_TRUE(responder.messages().empty());
}

// The search dialog: each criterion alone, then two together; every field
// empty lists every structure.
TEST_F(StructureList, TheSearchDialogFindsByEachCriterion) {
    ld::test::ScriptedResponder responder;
    Tsp_spgz_frm list;
    struct Case {
        const char* name;
        const char* box;
        QString text;
        QStringList found;
    };
    const Case cases[] = {{"code", "Edit1", u"GZ2"_s, {u"GZ2"_s}},
                          {"remark_inside", "Edit2", u"季套"_s, {u"GZ1"_s}},
                          {"goods_code_exactly", "Edit21", u"Q"_s, {u"GZ2"_s}},
                          {"goods_name_inside", "Edit22", u"工具"_s, {u"GZ2"_s}},
                          {"unit", "ComboBox22", u"个"_s, {u"GZ3"_s}},
                          {"nothing", "", QString(), {u"GZ3"_s, u"GZ2"_s, u"GZ1"_s}}};
    std::vector<QStringList> found;
    QString dialogName;
    ld::test::whileModal([&](QWidget* w) {
        dialogName = w->objectName();
        for (const Case& c : cases) {
            for (const char* box : {"Edit1", "Edit2", "Edit21", "Edit22"}) findRequired<QLineEdit>(w, QString::fromLatin1(box))->clear();
            findRequired<QComboBox>(w, u"ComboBox22"_s)->setCurrentText(QString());
            if (QString::fromLatin1(c.box) == u"ComboBox22"_s) findRequired<QComboBox>(w, u"ComboBox22"_s)->setCurrentText(c.text);
            else if (*c.box) findRequired<QLineEdit>(w, QString::fromLatin1(c.box))->setText(c.text);
            QTest::mouseClick(findRequired<QPushButton>(w, u"SpeedButton1"_s), Qt::LeftButton);
            found.push_back(listed(list));
        }
        findRequired<QLineEdit>(w, u"Edit21"_s)->setText(u"P"_s);
        findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"标准"_s);
        QTest::mouseClick(findRequired<QPushButton>(w, u"SpeedButton1"_s), Qt::LeftButton);
        found.push_back(listed(list));
        w->close();
    });
    list.SpeedButton5Click();
    EXPECT_EQ(dialogName, u"sp_spgzfind_frm"_s);
    ASSERT_EQ(found.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].name;
    EXPECT_TRUE(found.back().isEmpty()) << "both criteria apply";
    EXPECT_TRUE(responder.messages().empty());
}

// The print runs over the current structure's components under its header,
// with no amount in capitals (a structure has no amounts); each export names
// its grid.
TEST_F(StructureList, ThePrintShowsTheStructureAndItsComponentsAndTheExportsNameTheirGrid) {
    ld::test::ScriptedResponder responder;
    ::gSpSz.sptp = 1;
    Tsp_spgz_frm list;
    ::gSpSz.sptp = 0;
    list.reload(u"GZ1"_s);
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    QHash<QString, QStringList> printed;
    for (const auto& item : list.lastPreview()->report().items) printed[item.object] << item.text;
    EXPECT_EQ(printed.value(u"Memo_caption"_s), QStringList{u"商品构造表"_s});
    EXPECT_EQ(printed.value(u"Memo_h_gzbh"_s), QStringList{u"构造编号：GZ1"_s});
    EXPECT_EQ(printed.value(u"Memo_h_spmc"_s), QStringList{u"商品名称：套件"_s}) << "the product, not a component";
    EXPECT_EQ(printed.value(u"Memo_h_sl"_s), QStringList{u"数量：2"_s});
    EXPECT_EQ(printed.value(u"Memo_d_spbh"_s), (QStringList{u"A"_s, u"Q"_s}));
    EXPECT_EQ(printed.value(u"Memo_d_spmc"_s), (QStringList{u"螺丝"_s, u"工具箱"_s}));
    for (const auto& item : list.lastPreview()->report().items)
        EXPECT_FALSE(item.text.contains(u"金额大写"_s)) << item.object.toStdString();
    EXPECT_FALSE(printed.contains(u"YMemo88"_s));
    EXPECT_EQ(printed.value(u"Memo_s_sl"_s), QStringList{u"4.5"_s}) << "the quantity's sum stays";
    delete list.lastPreview();

    const auto caption = [&](const char* item) { return findRequired<QAction>(&list, QString::fromLatin1(item))->text(); };
    EXPECT_EQ(caption("N60"), u"商品构造表打印"_s);
    EXPECT_EQ(caption("N62"), u"商品构造表(无默认图)"_s);
    EXPECT_EQ(caption("N621"), u"商品构造表(有默认图)"_s);
    EXPECT_EQ(caption("N63"), u"商品构造明细表(无默认图)"_s);
    EXPECT_EQ(caption("N64"), u"商品构造明细表(有默认图)"_s);
    Tsp_spgz_frm plain;
    EXPECT_EQ(findRequired<QAction>(&plain, u"N63"_s)->text(), u"商品构造明细表"_s);
    EXPECT_FALSE(findRequired<QAction>(&plain, u"N64"_s)->isVisible());

    const ld::test::ExportedRows out = ld::test::exportAsCsv(findRequired<QAction>(&list, u"N63"_s));
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    EXPECT_EQ(out.proposed, ld::test::proposedName(u"商品构造明细表(无默认图)"_s));
    ASSERT_EQ(out.rows.size(), 2u);
    EXPECT_EQ(out.rows[1].value(u"商品编号"_s), u"Q"_s);
    EXPECT_EQ(out.rows[1].value(u"商品名称"_s), u"工具箱"_s);
    EXPECT_DOUBLE_EQ(out.rows[1].value(u"数量"_s).toDouble(), 0.5);
    EXPECT_EQ(out.rows[1].value(u"单位"_s), u"箱"_s);
}

// The structure picker browses as the list does: the same commands in its
// own order, the category tree, and on opening the newest structure current
// with its components shown.
TEST_F(StructureList, ThePickerOpensOnTheNewestStructureWithItsComponentsAndBrowsesAsTheList) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ4', 'Q', '箱', 1)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ4', 'A', '个', 3), ('GZ4', 'P', '箱', 2)"_s);
    Tsp_spgzselect_frm picker(nullptr);
    picker.show();
    ld::stock::StructureBrowser* browser = picker.browser();
    EXPECT_EQ(browser->currentCode(), u"GZ4"_s);
    ASSERT_EQ(picker.lineGrid()->rowCount(), 2);
    EXPECT_EQ(picker.lineGrid()->dataSet()->value(0, u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(picker.lineGrid()->dataSet()->value(0, u"sl"_s).toDouble(), 3);
    EXPECT_EQ(picker.lineGrid()->dataSet()->value(1, u"spbh"_s).toString(), u"P"_s);

    struct Button {
        const char* name;
        const char* text;
    };
    const Button buttons[] = {{"SpeedButton1", "全部&A"},   {"SpeedButton2", "添加&N"},  {"SpeedButton3", "修改&E"},
                              {"SpeedButton4", "删除&D"},   {"SpeedButton55", "选中&S"}, {"SpeedButton5", "查询&F"},
                              {"SpeedButton82", "查看&V"},  {"SpeedButton13", "退出&Q"}};
    QStringList expected, shown;
    for (const Button& b : buttons) expected << QString::fromLatin1(b.name) + u" "_s + QString::fromUtf8(b.text);
    auto* bar = findRequired<QToolBar>(&picker, u"ToolBar1"_s);
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a); w && w->isVisible())
            shown << w->objectName() + u" "_s + qobject_cast<QToolButton*>(w)->text();
    EXPECT_EQ(shown, expected);

    EXPECT_EQ(browser->categoryTree()->topLevelItem(0)->text(0), u"商品分类信息"_s);
    QTreeWidget* tree = browser->categoryTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == hardware) tree->setCurrentItem(*it);
    browser->TreeView1DblClick();
    const auto listedCodes = [&] {
        QStringList out;
        const ld::dataset::DataSet* d = picker.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) out << d->value(r, u"gzbh"_s).toString();
        return out;
    };
    EXPECT_EQ(listedCodes(), (QStringList{u"GZ4"_s, u"GZ2"_s})) << "the structures of tools";
    EXPECT_EQ(browser->currentCode(), u"GZ4"_s);
    findRequired<QLineEdit>(&picker, u"Edit1"_s)->setText(u"GZ2"_s);
    browser->SpeedButton20Click();
    EXPECT_EQ(listedCodes(), QStringList{u"GZ2"_s});
    ASSERT_EQ(picker.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(picker.lineGrid()->dataSet()->value(0, u"sl"_s).toDouble(), 10);
    QTest::mouseClick(findRequired<QToolButton>(&picker, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(listedCodes(), (QStringList{u"GZ4"_s, u"GZ3"_s, u"GZ2"_s, u"GZ1"_s}));
    EXPECT_TRUE(findRequired<QLineEdit>(&picker, u"Edit1"_s)->text().isEmpty());

    // 删除 in the picker removes the current structure with its components.
    responder.answer(true);
    QTest::mouseClick(findRequired<QToolButton>(&picker, u"SpeedButton4"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"真的要删除这条数据吗?"_s);
    EXPECT_EQ(listedCodes(), (QStringList{u"GZ3"_s, u"GZ2"_s, u"GZ1"_s}));
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb WHERE gzbh = 'GZ4'"_s).toInt(), 0);
    EXPECT_EQ(browser->currentCode(), u"GZ3"_s);
}

// An operator sees in the picker only the commands the rights grant:
// 添加 k1, 修改 k2, 删除 k3, and k4 for 全部, 查询 and 查看; 选中 and 退出 always.
TEST_F(StructureList, ThePickersCommandsFollowTheOperatorsRights) {
    ld::test::ScriptedResponder responder;
    struct Case {
        const char* name;
        const char* rights;
        QStringList shown;
    };
    const Case cases[] = {
        {"add_only", "06b8f4k1z_0", {u"SpeedButton2"_s, u"SpeedButton55"_s, u"SpeedButton13"_s}},
        {"modify_and_delete", "06b8f4k2z_0/06b8f4k3z_0",
         {u"SpeedButton3"_s, u"SpeedButton4"_s, u"SpeedButton55"_s, u"SpeedButton13"_s}},
        {"browse", "06b8f4k4z_0",
         {u"SpeedButton1"_s, u"SpeedButton55"_s, u"SpeedButton5"_s, u"SpeedButton82"_s, u"SpeedButton13"_s}}};
    for (const Case& c : cases) {
        gSpUser = {u"00001"_s, u"张三"_s, QString::fromLatin1(c.rights)};
        Tsp_spgzselect_frm picker(nullptr);
        picker.show();
        QStringList shown;
        auto* bar = findRequired<QToolBar>(&picker, u"ToolBar1"_s);
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && w->isVisible()) shown << w->objectName();
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(picker.browser()->currentCode(), u"GZ3"_s) << c.name << ": the list opens whatever the rights";
    }
    EXPECT_TRUE(responder.messages().empty());
}

// The unit box of a structure takes the product's stock unit when the code
// is typed and offers the product's own units; the save takes one of them.
TEST_F(StructureForms, TheUnitBoxTakesTheProductsUnitAndOffersItsOwnUnits) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('袋'), ('千克')"_s);
    conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('P', '袋', 1, 10), ('P', '千克', 1, 2)"_s);
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    auto* unit = findRequired<QComboBox>(&f, u"ComboBox70"_s);
    const auto offered = [unit] {
        QStringList out;
        for (int i = 0; i < unit->count(); ++i) out << unit->itemText(i);
        return out;
    };
    EXPECT_EQ(offered().size(), 4) << "every unit name while no product is known";
    auto* product = findRequired<QLineEdit>(&f, u"Edit21"_s);
    product->setText(u"P"_s);
    f.Edit21Exit();
    EXPECT_EQ(unit->currentText(), u"箱"_s);
    EXPECT_EQ(offered(), (QStringList{u"箱"_s, u"千克"_s, u"袋"_s}));
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit26"_s)->text(), u"1"_s) << "a yield of one when none is typed";
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit22"_s)->text(), u"套件"_s);

    // Another product's unit is not the product's: the save refuses it.
    findRequired<QLineEdit>(&f, u"Edit5"_s)->setText(u"A"_s);
    f.SpeedButton7Click();
    ASSERT_EQ(f.lines()->rowCount(), 1);
    unit->setEditText(u"个"_s);
    f.SpeedButton2Click();
    EXPECT_EQ(responder.lastText(), u"没有这个单位,请从下拉框中选择!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzb"_s).toInt(), 0);
    unit->setEditText(u"袋"_s);
    responder.answer(true);   // zero quantities
    responder.answer(false);  // no further structure
    f.SpeedButton2Click();
    EXPECT_EQ(conn().scalar(u"SELECT spdwmc FROM sp_spgzb"_s).toString(), u"袋"_s);

    // An unknown code empties the product, its quantity and unit.
    Tsp_spgzadd_frm g(u"add"_s, {});
    g.show();
    findRequired<QLineEdit>(&g, u"Edit21"_s)->setText(u"P"_s);
    g.Edit21Exit();
    findRequired<QLineEdit>(&g, u"Edit21"_s)->setText(u"NONE"_s);
    g.Edit21Exit();
    EXPECT_EQ(findRequired<QLineEdit>(&g, u"Edit21"_s)->text(), QString());
    EXPECT_EQ(findRequired<QLineEdit>(&g, u"Edit22"_s)->text(), QString());
    EXPECT_EQ(findRequired<QLineEdit>(&g, u"Edit26"_s)->text(), QString());
    EXPECT_EQ(findRequired<QComboBox>(&g, u"ComboBox70"_s)->currentText(), QString());
}

// A structure list whose opening fails says which step failed and closes.
TEST_F(StructureForms, AListThatCannotOpenClosesAfterTheFailingStepsMessage) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"DROP TABLE sp_spgzjlb"_s);
    QPointer<Tsp_spgz_frm> list = new Tsp_spgz_frm;
    EXPECT_EQ(responder.texts(), QStringList{u"出现错误,可能是数据库连接中断引起的!"_s});
    EXPECT_TRUE(list->openingAbandoned());
    ld::shell::showChild(list);
    EXPECT_FALSE(list->isVisible()) << "a half-built list is never shown";
    for (int i = 0; i < 5 && list; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(list.isNull()) << "the list has closed";
}

}  // namespace
