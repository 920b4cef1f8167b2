// The assembly entry form driven through its widgets: two grids, each with
// its own line bar and warehouse, 保存 only with lines in both, a goods
// structure filling both grids for a number of products, the save writing
// both line tables and the audit moving both warehouses.
#include "stock/assembly_forms.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "stock/assembly_kind.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Warehouses 总仓 and 成品仓; A and B (retail prices 3 and 2) make P (retail
// 20) by the structure GZ1: a yield of 3 boxes of P from 2 A and 0.5 B.
class AssemblyForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ::gSpSz.slgs = u"0.00"_s;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '成品仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spsj, spty) VALUES ('A', '螺丝', '个', 3, 'N'), "
                  "('B', '螺母', '个', 2, 'N'), ('P', '套件', '箱', 20, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                  "('01', 'A', 10, 3, 0, 0, 0, 0), ('01', 'B', 10, 2, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 3)"_s);
        c.execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2), ('GZ1', 'B', '个', 0.5)"_s);
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static QStringList lines(const ld::family::DocumentEntryForm* f, int set) {
        QStringList out;
        const ld::dataset::DataSet* d = f->lines(set);
        for (int r = 0; r < d->rowCount(); ++r)
            out << d->value(r, u"spbh"_s).toString() + u" "_s + QString::number(d->value(r, u"sl"_s).toDouble()) +
                       u" "_s + d->value(r, u"spdwmc"_s).toString();
        return out;
    }
    // Picks GZ1 through a grid's "其它信息" entry for `count` products.
    static void pick(ld::family::DocumentEntryForm* f, const char* menu, const char* item, const QString& count) {
        QAction* action = nullptr;
        for (QAction* a : findRequired<QMenu>(f, QString::fromLatin1(menu))->actions())
            if (a->objectName() == QString::fromLatin1(item)) action = a;
        ASSERT_TRUE(action) << item;
        ld::test::whileModal([count](QWidget* w) {
            auto* picker = qobject_cast<Tsp_spgzselect_frm*>(w);
            ASSERT_TRUE(picker);
            picker->headerGrid()->selectRow(0);
            ld::test::whileModal([count](QWidget* q) {
                findRequired<QLineEdit>(q, u"Edit1"_s)->setText(count);
                QTest::mouseClick(findRequired<QToolButton>(q, u"SpeedButton1"_s), Qt::LeftButton);
            });
            picker->SpeedButton55Click();
        });
        action->trigger();
    }
};

TEST_F(AssemblyForms, TwoGridsFilledFromAStructureSaveBothTablesAndAuditMovesBothWarehouses) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    list.show();
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), u"sp_zzycxgladd_frm"_s);
    EXPECT_EQ(f->windowTitle(), u"添加组装与拆卸"_s);
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox1"_s)->title(), u"出库商品"_s);
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox2"_s)->title(), u"入库商品"_s);
    EXPECT_EQ(f->lineGrid(1), findRequired<ld::grid::DataGrid>(f, u"DBGridEh3"_s));
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QComboBox>(f, u"ComboBox121"_s)->setEditText(u"成品仓"_s);
    auto* save = findRequired<QToolButton>(f, u"SpeedButton2"_s);

    // A line in one grid is not enough to save.
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(lines(f, 0), QStringList{u"A 0 个"_s});
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton_delall"_s), Qt::LeftButton);
    EXPECT_TRUE(f->lines(0)->isEmpty());

    // 组装 from the produced grid's menu: the product into the produced lines,
    // the components scaled into the consumed ones (2 ÷ 3 × 4 and 0.5 ÷ 3 × 4).
    pick(f, "PopupMenu41", "MenuItem1", u"4"_s);
    EXPECT_EQ(lines(f, 1), QStringList{u"P 4 箱"_s});
    EXPECT_EQ(lines(f, 0), (QStringList{u"A 2.67 个"_s, u"B 0.67 个"_s}));
    EXPECT_DOUBLE_EQ(f->lines(0)->value(0, u"dj"_s).toDouble(), 3) << "the kind's price source: retail";
    EXPECT_DOUBLE_EQ(f->lines(0)->value(0, u"je"_s).toDouble(), 8.01);
    EXPECT_TRUE(save->isEnabled());

    QTest::mouseClick(save, Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(u"KX"_s)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(u"SELECT ckbh || '>' || rkckbh FROM sp_zzycxb WHERE djbh = ?"_s, {djbh}).toString(), u"01>02"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_zzycxjlb WHERE djbh = ?"_s, {djbh}).toInt(), 2);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM sp_zzycxjl02b WHERE djbh = ?"_s, {djbh}).toDouble(), 4);

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(ld::stock::assemblyKind().confirmAudit));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A'"_s).toDouble(), 7.33);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '02' AND spbh = 'P'"_s).toDouble(), 4);
    delete f;

    // The list shows the produced lines in its second lines grid.
    ASSERT_TRUE(list.locate(djbh));
    list.LoadDetailLines();
    EXPECT_EQ(list.lineGrid()->rowCount(), 2);
    auto* produced = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh3"_s);
    ASSERT_EQ(produced->rowCount(), 1);
    EXPECT_EQ(produced->dataSet()->value(0, u"spbh"_s).toString(), u"P"_s);
    // Opened again, the document shows both sets of lines and both warehouses.
    auto* look = list.createEntry(u"look"_s);
    ASSERT_TRUE(look);
    look->show();
    EXPECT_EQ(lines(look, 1), QStringList{u"P 4 箱"_s});
    EXPECT_EQ(lines(look, 0).size(), 2);
    EXPECT_EQ(findRequired<QComboBox>(look, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    delete look;
}

// Each grid names itself in the save's messages; a pick that cannot price
// every line adds none.
TEST_F(AssemblyForms, SaveMessagesNameTheGridAndAPickIsAllOrNone) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QComboBox>(f, u"ComboBox121"_s)->setEditText(u"总仓"_s);
    // 拆卸 from the consumed grid's menu: the product out, the components in.
    pick(f, "PopupMenu4", "N2", u"3"_s);
    EXPECT_EQ(lines(f, 0), QStringList{u"P 3 箱"_s});
    EXPECT_EQ(lines(f, 1), (QStringList{u"A 2 个"_s, u"B 0.5 个"_s}));
    auto* m = f->lineGrid(1)->dataModel();
    m->setData(m->index(1, m->columnOf(u"sl"_s)), 0);
    responder.answer(false);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"入库商品存在着一些数量等于零,是否真的要保存?"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_zzycxb"_s).toInt(), 0);

    // A component stopped since: nothing of the structure is appended.
    conn().execute(u"UPDATE sp_spb SET spty = 'Y' WHERE spbh = 'B'"_s);
    ld::test::whileModal([](QWidget* w) {
        auto* picker = qobject_cast<Tsp_spgzselect_frm*>(w);
        ASSERT_TRUE(picker);
        picker->headerGrid()->selectRow(0);
        picker->SpeedButton55Click();
    });
    for (QAction* a : findRequired<QMenu>(f, u"PopupMenu4"_s)->actions())
        if (a->objectName() == u"N1"_s) a->trigger();
    EXPECT_EQ(responder.lastText(), u"商品编号B已经停用!"_s);
    EXPECT_EQ(lines(f, 0).size(), 1);
    EXPECT_EQ(lines(f, 1).size(), 2);
    delete f;
}

// The settings keep a default in-warehouse in its own row, which a new
// document takes; the default (no warehouse) is no row at all.
TEST_F(AssemblyForms, SettingsKeepTheInWarehouseAndANewDocumentTakesIt) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    std::unique_ptr<QDialog> settings(list.createSettingsForm());
    auto* form = qobject_cast<ld::family::DocumentSettingsForm*>(settings.get());
    ASSERT_TRUE(form);
    form->show();
    findRequired<QComboBox>(form, u"ComboBox121"_s)->setEditText(u"成品仓"_s);
    form->SpeedButton1Click();
    EXPECT_EQ(scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = 'zzycxgl_rkckmc'"_s).toString(), u"成品仓"_s);
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox120"_s)->currentText(), QString());
    delete f;
    form->FormShow();
    EXPECT_EQ(findRequired<QComboBox>(form, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    findRequired<QComboBox>(form, u"ComboBox121"_s)->setEditText({});
    form->SpeedButton1Click();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz = 'zzycxgl_rkckmc'"_s).toInt(), 0);
}

}  // namespace
