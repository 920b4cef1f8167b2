#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "purchase/order_forms.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class OrderForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty, hsl, jzfs) VALUES ('G001', '华南五金', '广州', 'N', 13, '月结')"_s);
        c.execute(u"INSERT INTO sp_bmb (bmbh, bmmc) VALUES ('01', '采购部')"_s);
        c.execute(u"INSERT INTO sp_jzfsb (jzfs) VALUES ('月结')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A001', '螺丝', '个', 10, 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('B002', '螺母', '个', 2.5, 'N')"_s);
    }
    void TearDown() override {
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static void setCell(ld::family::DocumentEntryForm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }
    // Types goods codes into a new document of a list and saves it.
    template <class Entry>
    Entry* newDocument(ld::family::DocumentListForm* list, const QStringList& goods) {
        auto* f = qobject_cast<Entry*>(list->createEntry(u"add"_s));
        EXPECT_TRUE(f);
        f->show();
        findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"G001"_s);
        f->Edit3Exit();
        for (const QString& g : goods) {
            QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), g);
            QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        }
        return f;
    }
};

TEST_F(OrderForms, RequisitionOrderReceiptThroughTheWidgets) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;

    // A requisition with a department, audited from its list.
    auto* requisitions = new Tsp_cgsqgl_frm();
    requisitions->show();
    EXPECT_EQ(requisitions->objectName(), u"sp_cgsqgl_frm"_s);
    EXPECT_EQ(requisitions->windowTitle(), u"采购申请管理"_s);
    auto* r = newDocument<Tsp_cgsqgladd_frm>(requisitions, {u"A001"_s, u"B002"_s});
    auto* dept = findRequired<QLineEdit>(r, u"Edit25"_s);
    dept->setProperty("bmbh", u"01"_s);
    dept->setText(u"采购部"_s);
    setCell(r, 0, u"sl"_s, 10);
    setCell(r, 1, u"sl"_s, -1);
    EXPECT_EQ(responder.lastText(), u"必须为不能小于零的小数类型的数量!"_s);
    setCell(r, 1, u"sl"_s, 5);
    QTest::mouseClick(findRequired<QToolButton>(r, u"SpeedButton2"_s), Qt::LeftButton);
    const QString cs = r->number();
    ASSERT_TRUE(cs.startsWith(u"CS"_s)) << responder.texts().join(u'|').toStdString();
    delete r;
    EXPECT_EQ(scalar(u"SELECT bmbh FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).toString(), u"01"_s);
    EXPECT_TRUE(scalar(u"SELECT jhdhrq FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).isNull());
    QTest::mouseClick(findRequired<QToolButton>(requisitions, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).toString(), u"Y"_s);
    conn().execute(u"UPDATE sp_cgsqjlb SET ddsl = 4 WHERE djbh = ? AND spbh = 'A001'"_s, {cs});

    // The order draws the outstanding quantities through the requisition picker.
    auto* orders = new Tsp_cgddgl_frm();
    orders->show();
    auto* o = qobject_cast<Tsp_cgddgladd_frm*>(orders->createEntry(u"add"_s));
    ASSERT_TRUE(o);
    o->show();
    {
        Tsp_cgsqglselect_frm picker(o);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 1);
        picker.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton2"_s), Qt::LeftButton);
        EXPECT_EQ(picker.lineGrid()->rowColour(0), QColor()) << "6 still outstanding";
    }
    ld::dataset::DataSet* lines = o->lines();
    ASSERT_EQ(lines->rowCount(), 2) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(lines->value(0, u"sl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 60);
    EXPECT_EQ(lines->value(0, u"yddh"_s).toString(), cs);
    EXPECT_EQ(findRequired<QLineEdit>(o, u"Edit3"_s)->text(), u"G001"_s) << "the first take fills the supplier";
    findRequired<QLineEdit>(o, u"Edit77"_s)->setText(u"50"_s);
    findRequired<QLineEdit>(o, u"Edit70"_s)->setText(u"30"_s);
    QTest::mouseClick(findRequired<QToolButton>(o, u"SpeedButton2"_s), Qt::LeftButton);
    const QString cd = o->number();
    ASSERT_TRUE(cd.startsWith(u"CD"_s)) << responder.texts().join(u'|').toStdString();
    delete o;
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sxdj FROM sp_cgddb WHERE djbh = ?"_s, {cd}).toDouble(), 50);
    QTest::mouseClick(findRequired<QToolButton>(orders, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgddb WHERE djbh = ?"_s, {cd}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cwyje FROM sp_cgddb WHERE djbh = ?"_s, {cd}).toDouble(), 30);
    EXPECT_EQ(scalar(u"SELECT lx FROM sp_fkdb"_s).toString(), u"预付款"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ddsl FROM sp_cgsqjlb WHERE djbh = ? AND spbh = 'A001'"_s, {cs}).toDouble(), 10);

    // A fully ordered line is refused while 省略已完成 is ticked.
    {
        auto* again = qobject_cast<Tsp_cgddgladd_frm*>(orders->createEntry(u"add"_s));
        again->show();
        Tsp_cgsqglselect_frm picker(again);
        picker.findChild<QCheckBox*>(u"CheckBox2"_s)->setChecked(true);
        EXPECT_EQ(picker.lineGrid()->rowColour(0), QColor(Qt::darkGreen));
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton55"_s), Qt::LeftButton);
        EXPECT_EQ(responder.lastText(),
                  u"选中的商品编号为A001的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s);
        EXPECT_EQ(again->lines()->rowCount(), 0);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton12"_s), Qt::LeftButton);
        EXPECT_EQ(scalar(u"SELECT sfone FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).toString(), u"Y"_s);
        delete again;
    }

    // The receipt draws the order through its "采购订单" item's picker.
    auto* receipts = new Tsp_cgjhgl_frm();
    auto* j = qobject_cast<Tsp_cgjhgladd_frm*>(receipts->createEntry(u"add"_s));
    j->show();
    {
        Tsp_cgddglselect_frm picker(j);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 1);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton2"_s), Qt::LeftButton);
    }
    ASSERT_EQ(j->lines()->rowCount(), 2);
    findRequired<QComboBox>(j, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    QTest::mouseClick(findRequired<QToolButton>(j, u"SpeedButton2"_s), Qt::LeftButton);
    const QString cj = j->number();
    ASSERT_TRUE(cj.startsWith(u"CJ"_s)) << responder.texts().join(u'|').toStdString();
    delete j;
    ASSERT_TRUE(ld::family::auditDocument(conn(), ld::purchase::purchaseReceiptKind(), cj, {u"00000"_s, {}}, 2).ok());
    EXPECT_DOUBLE_EQ(scalar(u"SELECT jhsl FROM sp_cgddjlb WHERE djbh = ? AND spbh = 'A001'"_s, {cd}).toDouble(), 6);
    {
        auto* k = qobject_cast<Tsp_cgjhgladd_frm*>(receipts->createEntry(u"add"_s));
        k->show();
        Tsp_cgddglselect_frm picker(k);
        EXPECT_EQ(picker.lineGrid()->rowColour(0), QColor(Qt::darkGreen)) << "received in full";
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton12"_s), Qt::LeftButton);
        EXPECT_EQ(scalar(u"SELECT sfone FROM sp_cgddb WHERE djbh = ?"_s, {cd}).toString(), u"Y"_s);
        delete k;
    }
    delete receipts;
    delete orders;
    delete requisitions;
}

// Every requisition starts from the settings' department, the first after
// start as much as a later one; the caption is red while it is required.
// Audit, un-audit and void of a requisition read its lines before they ask
// anything; lines that cannot be read stop each with its text, the
// requisition as it was.
TEST_F(OrderForms, RequisitionStepsStopWhenItsLinesCannotBeRead) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;
    QPointer<Tsp_cgsqgl_frm> list = new Tsp_cgsqgl_frm();
    list->show();
    auto* r = newDocument<Tsp_cgsqgladd_frm>(list, {u"A001"_s});
    setCell(r, 0, u"sl"_s, 2);
    QTest::mouseClick(findRequired<QToolButton>(r, u"SpeedButton2"_s), Qt::LeftButton);
    const QString cs = r->number();
    ASSERT_FALSE(cs.isEmpty());
    delete r;
    list->reload(cs);
    const auto state = [&] {
        return scalar(u"SELECT sfsh FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).toString() +
               scalar(u"SELECT sfzf FROM sp_cgsqb WHERE djbh = ?"_s, {cs}).toString();
    };
    struct Case {
        const char* name;
        const char* button;
        const char* before;  // sfsh + sfzf the step starts from
        const char* after;   // and reaches with its lines readable
    };
    const Case cases[] = {{"audit", "SpeedButton60", "NN", "YN"},
                          {"unaudit", "SpeedButton7", "YN", "NN"},
                          {"void", "SpeedButton8", "YN", "YY"}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        conn().execute(u"UPDATE sp_cgsqb SET sfsh = ?, sfzf = ? WHERE djbh = ?"_s,
                       {QString(QChar::fromLatin1(t.before[0])), QString(QChar::fromLatin1(t.before[1])), cs});
        list->reload(cs);
        conn().execute(u"ALTER TABLE sp_cgsqjlb RENAME TO sp_cgsqjlb_gone"_s);
        QTest::mouseClick(findRequired<QToolButton>(list.data(), QString::fromLatin1(t.button)), Qt::LeftButton);
        EXPECT_EQ(responder.lastText(), u"查询明细信息时出现错误!"_s);
        EXPECT_EQ(state(), QString::fromLatin1(t.before)) << "nothing changed";
        conn().execute(u"ALTER TABLE sp_cgsqjlb_gone RENAME TO sp_cgsqjlb"_s);
        QTest::mouseClick(findRequired<QToolButton>(list.data(), QString::fromLatin1(t.button)), Qt::LeftButton);
        EXPECT_EQ(state(), QString::fromLatin1(t.after));
    }
    delete list.data();
}

TEST_F(OrderForms, EachRequisitionTakesTheSettingsDepartment) {
    ld::test::ScriptedResponder responder;
    auto* requisitions = new Tsp_cgsqgl_frm();
    requisitions->show();
    const struct {
        const char* name;
        const char* bt;
        const char* sz;
        const char* shown;
        const char* colour;
    } cases[] = {{"required_default", "Y", "01", "采购部", "color: red"},
                 {"no_default", "N", "", "", "color: blue"},
                 {"default_again", "N", "01", "采购部", "color: blue"}};
    for (const auto& c : cases) {
        conn().execute(u"DELETE FROM sp_kdszb WHERE gjz = 'cgsqgl_sqbm'"_s);
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgsqgl_sqbm', '申请部门', ?, ?, '')"_s,
                       {QString::fromLatin1(c.bt), QString::fromLatin1(c.sz)});
        auto* r = newDocument<Tsp_cgsqgladd_frm>(requisitions, {u"A001"_s});
        EXPECT_EQ(findRequired<QLineEdit>(r, u"Edit25"_s)->text(), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(findRequired<QLabel>(r, u"Label25"_s)->styleSheet(), QString::fromLatin1(c.colour)) << c.name;
        delete r;
    }
    // Required and emptied: the save refuses.
    conn().execute(u"UPDATE sp_kdszb SET bt = 'Y', sz = '' WHERE gjz = 'cgsqgl_sqbm'"_s);
    auto* r = newDocument<Tsp_cgsqgladd_frm>(requisitions, {u"A001"_s});
    setCell(r, 0, u"sl"_s, 2);
    QTest::mouseClick(findRequired<QToolButton>(r, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"申请部门不能为空!"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgsqb"_s).toInt(), 0);
    delete r;
    delete requisitions;
}

// A purchase order saved through its widgets stores the typed 所需订金, the
// supplier's terms, the lines as priced and their total, field by field.
TEST_F(OrderForms, ASavedPurchaseOrderStoresWhatItsWidgetsHold) {
    ld::test::ScriptedResponder responder;
    auto* orders = new Tsp_cgddgl_frm();
    orders->show();
    struct Line {
        const char* spbh;
        int quantity;
        double dj;
    };
    const struct {
        const char* name;
        std::vector<Line> lines;
        const char* typed;  // 所需订金 as typed
        double sxdj, ze;
    } cases[] = {{"deposit_below_total", {{"A001", 2, 10.0}, {"B002", 4, 2.5}}, "12.34", 12.34, 30.0},
                 {"deposit_equal_to_total", {{"B002", 3, 2.5}}, "7.5", 7.5, 7.5},
                 {"no_deposit", {{"A001", 1, 10.0}}, "", 0.0, 10.0}};
    for (const auto& k : cases) {
        QStringList goods;
        for (const Line& l : k.lines) goods << QString::fromLatin1(l.spbh);
        auto* o = newDocument<Tsp_cgddgladd_frm>(orders, goods);
        for (int r = 0; r < int(k.lines.size()); ++r) setCell(o, r, u"sl"_s, k.lines[r].quantity);
        findRequired<QLineEdit>(o, u"Edit77"_s)->setText(QString::fromLatin1(k.typed));
        QTest::mouseClick(findRequired<QToolButton>(o, u"SpeedButton2"_s), Qt::LeftButton);
        const QString djbh = o->number();
        delete o;
        ASSERT_TRUE(djbh.startsWith(u"CD"_s)) << k.name << ": " << responder.texts().join(u'|').toStdString();
        auto header = conn().exec(u"SELECT * FROM sp_cgddb WHERE djbh = ?"_s, {djbh});
        ASSERT_TRUE(header.next()) << k.name;
        EXPECT_DOUBLE_EQ(header.value(u"sxdj"_s).toDouble(), k.sxdj) << k.name;
        EXPECT_DOUBLE_EQ(header.value(u"ze"_s).toDouble(), k.ze) << k.name;
        EXPECT_DOUBLE_EQ(header.value(u"cxyje"_s).toDouble(), 0.0) << k.name;
        EXPECT_EQ(header.value(u"wldwbh"_s).toString(), u"G001"_s) << k.name;
        EXPECT_EQ(header.value(u"wldwmc"_s).toString(), u"华南五金"_s) << k.name;
        EXPECT_EQ(header.value(u"dz"_s).toString(), u"广州"_s) << k.name;
        EXPECT_DOUBLE_EQ(header.value(u"hsl"_s).toDouble(), 13.0) << k.name;
        EXPECT_EQ(header.value(u"jzfs"_s).toString(), u"月结"_s) << k.name;
        auto line = conn().exec(u"SELECT * FROM sp_cgddjlb WHERE djbh = ? ORDER BY id"_s, {djbh});
        for (const Line& l : k.lines) {
            ASSERT_TRUE(line.next()) << k.name << " " << l.spbh;
            EXPECT_EQ(line.value(u"spbh"_s).toString(), QString::fromLatin1(l.spbh)) << k.name;
            EXPECT_DOUBLE_EQ(line.value(u"sl"_s).toDouble(), l.quantity) << k.name << " " << l.spbh;
            EXPECT_DOUBLE_EQ(line.value(u"dj"_s).toDouble(), l.dj) << k.name << " " << l.spbh;
            EXPECT_DOUBLE_EQ(line.value(u"je"_s).toDouble(), l.quantity * l.dj) << k.name << " " << l.spbh;
        }
        EXPECT_FALSE(line.next()) << k.name << ": no other line";
    }
    delete orders;
}

// A negative deposit and a negative payment on a purchase order are refused
// with their own texts, and nothing is written.
TEST_F(OrderForms, APurchaseOrderRefusesNegativeMoneyWithItsTexts) {
    ld::test::ScriptedResponder responder;
    auto* orders = new Tsp_cgddgl_frm();
    orders->show();
    auto* o = newDocument<Tsp_cgddgladd_frm>(orders, {u"A001"_s});
    setCell(o, 0, u"sl"_s, 2);
    const struct {
        const char* deposit;
        const char* paid;
        const char* message;
    } cases[] = {{"-1", "0", "所需订金不能小于零!"}, {"5", "-1", "付款金额不能小于零!"}};
    for (const auto& c : cases) {
        findRequired<QLineEdit>(o, u"Edit77"_s)->setText(QString::fromLatin1(c.deposit));
        findRequired<QLineEdit>(o, u"Edit70"_s)->setText(QString::fromLatin1(c.paid));
        QTest::mouseClick(findRequired<QToolButton>(o, u"SpeedButton2"_s), Qt::LeftButton);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message)) << c.deposit << " " << c.paid;
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgddb"_s).toInt(), 0);
    }
    delete o;
    delete orders;
}

}  // namespace
