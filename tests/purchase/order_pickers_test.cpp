#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "goods/pickers/pickers_ops.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "purchase/order_forms.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_forms.h"
#include "purchase/sp_cgjhfxbselect.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
using ld::test::whileModal;

namespace {

// Goods around their reasonable stock level: A001 has 3 + 4 of 10 in two
// warehouses, B002 none of 5 (another default supplier), C003 no level,
// D004 more than its level, E005 stopped and short, F006 exactly at its level.
class OrderPickers : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        gGlBs = Tgl_bs{};
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N'), ('G002', '华北五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_bmb (bmbh, bmmc) VALUES ('01', '采购部'), ('0101', '采购一组'), ('02', '销售部')"_s);
        const auto goods = [&c](const char* spbh, const char* spmc, double spjj, double level, const char* supplier,
                                const char* spty) {
            c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, sphlkcl, mrgysbh, mrgysmc, spty) "
                      "VALUES (?, ?, '个', ?, ?, ?, ?, ?)"_s,
                      {QString::fromUtf8(spbh), QString::fromUtf8(spmc), spjj, level, QString::fromUtf8(supplier),
                       QString::fromUtf8(supplier) + u"名"_s, QString::fromUtf8(spty)});
        };
        goods("A001", "螺丝", 10, 10, "G001", "N");
        goods("B002", "螺母", 2.5, 5, "G002", "N");
        goods("C003", "垫片", 1, 0, "G001", "N");
        goods("D004", "铆钉", 1, 2, "G001", "N");
        goods("E005", "弹簧", 1, 4, "G001", "Y");
        goods("F006", "销钉", 1, 8, "G001", "N");
        for (const auto& [ck, sp, n] : {std::tuple{"01", "A001", 3}, {"02", "A001", 4}, {"01", "D004", 5}, {"01", "F006", 8}})
            c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES (?, ?, ?)"_s,
                      {QString::fromLatin1(ck), QString::fromLatin1(sp), n});
    }
    void TearDown() override {
        delete ::sp_cgjhfxbselect_frm.data();
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static QStringList column(const ld::dataset::DataSet& d, const QString& field) {
        QStringList out;
        for (int r = 0; r < d.rowCount(); ++r) out << d.text(r, d.fieldIndex(field));
        return out;
    }
};

struct PlanCase {
    const char* name;
    const char* supplier;
    bool first100;
    QStringList spbh;
    QStringList cysl;
    QStringList sumkcsl;
};

class PurchasePlan : public OrderPickers, public ::testing::WithParamInterface<PlanCase> {};

// Listed: below the level (goods without stock count 0), the level above 0,
// stopped goods too; ordered by default supplier, then code.
TEST_P(PurchasePlan, ListsGoodsBelowTheirLevel) {
    const PlanCase& k = GetParam();
    ld::goods::PlanFilter f;
    f.mrgysbh = QString::fromLatin1(k.supplier);
    const ld::goods::Statement s = ld::goods::purchasePlanGoods(conn().dialect(), f, k.first100, {});
    auto q = conn().exec(s.sql, s.values);
    QStringList spbh, cysl, sumkcsl;
    while (q.next()) {
        spbh << q.text(u"spbh"_s);
        cysl << QString::number(q.value(u"cysl"_s).toDouble());
        sumkcsl << QString::number(q.value(u"sumkcsl"_s).toDouble());
    }
    EXPECT_EQ(spbh, k.spbh);
    EXPECT_EQ(cysl, k.cysl);
    EXPECT_EQ(sumkcsl, k.sumkcsl);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PurchasePlan,
    ::testing::Values(PlanCase{"one_supplier", "G001", false, {u"A001"_s, u"E005"_s}, {u"3"_s, u"4"_s}, {u"7"_s, u"0"_s}},
                      PlanCase{"other_supplier", "G002", false, {u"B002"_s}, {u"5"_s}, {u"0"_s}},
                      PlanCase{"first_hundred_of_all", "", true, {u"A001"_s, u"E005"_s, u"B002"_s},
                               {u"3"_s, u"4"_s, u"5"_s}, {u"7"_s, u"0"_s, u"0"_s}}),
    [](const auto& i) { return std::string(i.param.name); });

// 采购进货 → 其它信息 → 采购计划分析表 fills the receipt with the quantities to
// buy at the receipt's price source; the picker follows the receipt's supplier.
TEST_F(OrderPickers, PlanPickerFillsAReceipt) {
    ld::test::ScriptedResponder responder;
    auto* receipts = new Tsp_cgjhgl_frm();
    auto* j = qobject_cast<Tsp_cgjhgladd_frm*>(receipts->createEntry(u"add"_s));
    j->show();
    findRequired<QLineEdit>(j, u"Edit3"_s)->setText(u"G001"_s);
    j->Edit3Exit();
    auto* plan = findRequired<QAction>(j, u"N5"_s);
    EXPECT_EQ(plan->text(), u"采购计划分析表"_s);

    // 选中全部 skips the stopped goods.
    whileModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), u"sp_cgjhfxbselect_frm"_s);
        QTest::mouseClick(findRequired<QToolButton>(w, u"SpeedButton3"_s), Qt::LeftButton);
    });
    plan->trigger();
    ld::dataset::DataSet* lines = j->lines();
    ASSERT_EQ(lines->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(lines->value(0, u"spbh"_s).toString(), u"A001"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"sl"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(lines->value(0, u"dj"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(lines->value(0, u"zk"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 30);

    // Another supplier: the picker lists that supplier's plan; 选中 takes one row.
    findRequired<QLineEdit>(j, u"Edit3"_s)->setText(u"G002"_s);
    j->Edit3Exit();
    whileModal([](QWidget* w) {
        auto* p = qobject_cast<Tsp_cgjhfxbselect_frm*>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(column(*p->grid()->dataSet(), u"spbh"_s), QStringList{u"B002"_s});
        EXPECT_EQ(p->grid()->columnTitle(u"cysl"_s), u"应采购数量"_s);
        QTest::mouseClick(findRequired<QToolButton>(w, u"SpeedButton55"_s), Qt::LeftButton);
    });
    plan->trigger();
    ASSERT_EQ(lines->rowCount(), 2) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(lines->value(1, u"spbh"_s).toString(), u"B002"_s);
    EXPECT_DOUBLE_EQ(lines->value(1, u"sl"_s).toDouble(), 5);
    EXPECT_DOUBLE_EQ(lines->value(1, u"je"_s).toDouble(), 12.5);

    // A stopped goods item is refused by 选中.
    ::sp_cgjhfxbselect_frm->search({.exactSpbh = u"E005"_s});
    ::sp_cgjhfxbselect_frm->SpeedButton55Click();
    EXPECT_EQ(responder.lastText(), u"此商品信息已停用!"_s);
    EXPECT_EQ(lines->rowCount(), 2);
    delete j;
    delete receipts;
}

// The requisition and order searches: the department finds its sub-departments,
// the planned date and the payment deadline their day.
TEST_F(OrderPickers, SearchesByDepartmentAndDates) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_cgsqb (djbh, kdrq, bmbh, bmmc, jhdhrq) VALUES "
              "('CS2405010001', '2024-05-01 00:00:00', '0101', '采购一组', '2024-05-10 00:00:00'), "
              "('CS2405010002', '2024-05-01 00:00:00', '02', '销售部', '2024-05-11 00:00:00')"_s);
    c.execute(u"INSERT INTO sp_cgddb (djbh, kdrq, jhdhrq, fkqx) VALUES "
              "('CD2405010001', '2024-05-01 00:00:00', '2024-05-10 00:00:00', '2024-05-01 00:00:00'), "
              "('CD2405010002', '2024-05-01 00:00:00', '2024-05-11 00:00:00', '2024-05-02 00:00:00')"_s);
    const auto found = [&](ld::family::DocumentFindForm& f, const QString& table) {
        QString sql;
        QVariantList values;
        EXPECT_TRUE(f.condition(&sql, &values)) << responder.lastText().toStdString();
        auto q = c.exec(u"SELECT djbh FROM "_s + table + u" WHERE 1 = 1"_s + sql + u" ORDER BY djbh"_s, values);
        QStringList out;
        while (q.next()) out << q.text(u"djbh"_s);
        return out;
    };
    const auto setDates = [](QWidget& f, const char* tick, const char* from, const char* to, QDate a, QDate b) {
        findRequired<QCheckBox>(&f, QString::fromLatin1(tick))->setChecked(true);
        findRequired<QDateEdit>(&f, QString::fromLatin1(from))->setDate(a);
        findRequired<QDateEdit>(&f, QString::fromLatin1(to))->setDate(b);
    };

    Tsp_cgsqglfind_frm requisitions;
    requisitions.show();
    auto* dept = findRequired<QLineEdit>(&requisitions, u"Edit25"_s);
    EXPECT_TRUE(dept->isReadOnly());
    dept->setProperty("bmbh", u"01"_s);
    dept->setText(u"采购部"_s);
    EXPECT_EQ(found(requisitions, u"sp_cgsqb"_s), QStringList{u"CS2405010001"_s});
    dept->clear();
    setDates(requisitions, "CheckBox3", "DateTimePicker5", "DateTimePicker6", {2024, 5, 11}, {2024, 5, 11});
    EXPECT_EQ(found(requisitions, u"sp_cgsqb"_s), QStringList{u"CS2405010002"_s});

    Tsp_cgddglfind_frm orders;
    orders.show();
    EXPECT_FALSE(orders.findChild<QLineEdit*>(u"Edit25"_s)) << "orders have no department";
    setDates(orders, "CheckBox2", "DateTimePicker3", "DateTimePicker4", {2024, 5, 1}, {2024, 5, 1});
    EXPECT_EQ(found(orders, u"sp_cgddb"_s), QStringList{u"CD2405010001"_s});
    setDates(orders, "CheckBox3", "DateTimePicker5", "DateTimePicker6", {2024, 5, 11}, {2024, 5, 12});
    EXPECT_EQ(found(orders, u"sp_cgddb"_s), QStringList{}) << "both ranges apply";
    findRequired<QCheckBox>(&orders, u"CheckBox2"_s)->setChecked(false);
    EXPECT_EQ(found(orders, u"sp_cgddb"_s), QStringList{u"CD2405010002"_s});
}

// The requisition settings' department: written with its code, dropped when
// the department is gone, deleted at its default; no stock cost price source
// and no negative default quantity for kinds without stock.
TEST_F(OrderPickers, RequisitionSettingsDepartment) {
    ld::test::ScriptedResponder responder;
    const auto row = [this](const char* column) {
        return scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_kdszb WHERE gjz = 'cgsqgl_sqbm'"_s);
    };
    {
        Tsp_cgsqglsz_frm s;
        s.show();
        EXPECT_TRUE(findRequired<QRadioButton>(&s, u"RadioButton20"_s)->isHidden()) << "库存成本价 needs a warehouse";
        auto* dept = findRequired<QLineEdit>(&s, u"Edit25"_s);
        dept->setProperty("bmbh", u"0101"_s);
        dept->setText(u"采购一组"_s);
        findRequired<QCheckBox>(&s, u"CheckBox2"_s)->setChecked(true);
        findRequired<QLineEdit>(&s, u"Edit92"_s)->setText(u"-1"_s);
        s.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"数量不能小于零!"_s);
        EXPECT_TRUE(row("bt").isNull());
        findRequired<QLineEdit>(&s, u"Edit92"_s)->setText(u"0"_s);
        s.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    }
    EXPECT_EQ(row("bt").toString(), u"Y"_s);
    EXPECT_EQ(row("sz").toString(), u"0101"_s);
    EXPECT_EQ(row("mc").toString(), u"申请部门"_s);
    conn().execute(u"DELETE FROM sp_bmb WHERE bmbh = '0101'"_s);
    {
        Tsp_cgsqglsz_frm s;
        s.show();
        EXPECT_TRUE(findRequired<QCheckBox>(&s, u"CheckBox2"_s)->isChecked());
        EXPECT_EQ(findRequired<QLineEdit>(&s, u"Edit25"_s)->text(), QString()) << "a deleted department is dropped";
        findRequired<QCheckBox>(&s, u"CheckBox2"_s)->setChecked(false);
        s.SpeedButton1Click();
    }
    EXPECT_TRUE(row("bt").isNull()) << "unticked without a department: no row";
}

// A drawn line keeps its source's typed amount; given other goods it no
// longer draws from its source line. 查看 shows the listed requisition.
TEST_F(OrderPickers, DrawnLinesAndLook) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_cgsqb (djbh, kdrq, wldwbh, wldwmc, sfsh, sfzf, sfone) VALUES "
              "('CS2405010001', '2024-05-01 00:00:00', 'G001', '华南五金', 'Y', 'N', 'N')"_s);
    c.execute(u"INSERT INTO sp_cgsqjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, ddsl) VALUES "
              "('CS2405010001', 'A001', '螺丝', '个', 10, 10, 1, 95, 0), "
              "('CS2405010001', 'B002', '螺母', '个', 4, 2.5, 1, 10, 0)"_s);
    auto* orders = new Tsp_cgddgl_frm();
    auto* o = qobject_cast<Tsp_cgddgladd_frm*>(orders->createEntry(u"add"_s));
    o->show();
    {
        Tsp_cgsqglselect_frm picker(o);
        const int hssl = picker.lineGrid()->columnOf(u"hssl"_s);
        ASSERT_GE(hssl, 0);
        const QVariant align = picker.lineGrid()->model()->index(0, hssl).data(Qt::TextAlignmentRole);
        EXPECT_TRUE(align.value<Qt::Alignment>() & Qt::AlignRight) << "还剩数量 is a number column";
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton2"_s), Qt::LeftButton);

        whileModal([](QWidget* w) {
            auto* look = qobject_cast<Tsp_cgsqgladd_frm*>(w);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->windowTitle(), u"查看采购申请"_s);
            EXPECT_EQ(look->number(), u"CS2405010001"_s);
            EXPECT_EQ(look->lines()->rowCount(), 2);
        });
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton82"_s), Qt::LeftButton);
    }
    ld::dataset::DataSet* lines = o->lines();
    ASSERT_EQ(lines->rowCount(), 2) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 95) << "the typed amount of a whole line stands";
    EXPECT_EQ(lines->value(0, u"yddh"_s).toString(), u"CS2405010001"_s);
    auto* m = o->lineGrid()->dataModel();
    m->setData(m->index(1, m->columnOf(u"sl"_s)), 3);
    EXPECT_EQ(lines->value(1, u"yddh"_s).toString(), u"CS2405010001"_s) << "a new quantity keeps the link";
    EXPECT_DOUBLE_EQ(lines->value(1, u"je"_s).toDouble(), 7.5);
    // Other goods written over the line, as the goods picker replaces it.
    lines->moveTo(0);
    lines->edit();
    lines->set(u"spbh"_s, u"F006"_s);
    lines->set(u"spmc"_s, u"销钉"_s);
    ASSERT_TRUE(lines->post()) << responder.lastText().toStdString();
    EXPECT_EQ(lines->value(0, u"spbh"_s).toString(), u"F006"_s);
    EXPECT_TRUE(lines->value(0, u"yddh"_s).toString().isEmpty());
    EXPECT_TRUE(lines->value(0, u"ydid"_s).isNull());
    delete o;
    delete orders;
}

}  // namespace
