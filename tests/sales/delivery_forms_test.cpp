#include "sales/delivery_forms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "database/procedures.h"
#include "goods/pickers/sp_kh_spglselect.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/sp_spfkcstx.h"
#include "kit/report/capitals.h"
#include "sales/delivery_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// The delivery list and entry form driven through their widgets: customer
// C01 with four salespersons, goods A001 in stock 2 in 总仓.
class DeliveryForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(
            u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, zk, ty, zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, "
            "ywybh, ywyxm, bmbh, bmmc) VALUES ('C01', '华北商贸', '北京', 0.9, 'N', 'R1', '张一', 'R2', "
            "'李二', "
            "'R3', '王三', 'R4', '赵四', 'D1', '销售部')"_s);
        c.execute(
            u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
            u"VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        c.execute(
            u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
            "VALUES ('01', 'A001', 2, 8, 0, 0, 0, 0)"_s);
        list = new Tsp_xschgl_frm();
        list->show();
    }
    void TearDown() override {
        delete list.data();
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    // Saves a delivery of `quantity` pieces of A001 to C01 with 收款金额 `received`.
    QString saveNew(int quantity, const QString& received) {
        auto* f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"add"_s));
        EXPECT_TRUE(f);
        f->show();
        findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"C01"_s);
        f->Edit3Exit();
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(0, m->columnOf(u"sl"_s)), quantity);
        findRequired<QLineEdit>(f, u"Edit70"_s)->setText(received);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        const QString djbh = f->number();
        delete f;
        return djbh;
    }

    QPointer<Tsp_xschgl_frm> list;
};

TEST_F(DeliveryForms, TheEntryFormCarriesTheCustomerBlockAndTheReceiptSection) {
    ld::test::ScriptedResponder responder;
    gSpSz.xsyj = 0;  // salespersons hidden, still filled and saved
    auto* f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->windowTitle(), u"添加销售出货"_s);
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox53"_s)->title(), u"收款管理"_s);
    EXPECT_EQ(findRequired<QLabel>(f, u"Label53"_s)->text(),
              u"提示:审核销售出货时,将会自动在收款单管理中生成一笔对应已审核的收款单!"_s);
    // The customer pickers need a customer first.
    QAction* latest = f->findChild<QAction*>(u"N2"_s);
    ASSERT_TRUE(latest);
    latest->trigger();
    EXPECT_EQ(responder.lastText(), u"客户编号不能为空!"_s);
    findRequired<QLineEdit>(f, u"Edit67"_s)->setText(u"KH-7"_s);
    findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"C01"_s);
    f->Edit3Exit();
    const struct {
        const char* box;
        const char* name;
        const char* codeColumn;
        const char* code;
    } people[] = {{"Edit311", "张一", "zrbh", "R1"},
                  {"Edit312", "李二", "kfybh", "R2"},
                  {"Edit313", "王三", "gdybh", "R3"},
                  {"Edit314", "赵四", "ywybh", "R4"},
                  {"Edit315", "销售部", "bmbh", "D1"}};
    for (const auto& p : people) {
        auto* box = findRequired<QLineEdit>(f, QString::fromLatin1(p.box));
        EXPECT_EQ(box->text(), QString::fromUtf8(p.name)) << p.box;
        EXPECT_TRUE(box->isHidden()) << p.box;
        EXPECT_EQ(f->salesCode(QString::fromLatin1(p.codeColumn)), QString::fromLatin1(p.code));
    }
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(f->lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), 15) << "deliveries price at the retail price";
    auto* m = f->lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"sl"_s)), 2);

    // 收款金额 is never negative, and never above the total.
    const struct {
        const char* typed;
        const char* message;
    } refusals[] = {{"abc", "您输入的不是小数类型的收款金额!"},
                    {"-1", "收款金额不能小于零!"},
                    {"31", "收款金额不正常,收款金额应为不大于单据总额的正数或零!"}};
    for (const auto& r : refusals) {
        findRequired<QLineEdit>(f, u"Edit70"_s)->setText(QString::fromLatin1(r.typed));
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message)) << r.typed;
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_xschb"_s).toInt(), 0) << r.typed;
    }
    // The customer's salespersons changed after they were chosen: the save takes the new ones.
    conn().execute(u"UPDATE sp_wldwb SET zrxm = '张新', zrbh = 'R9' WHERE wldwbh = 'C01'"_s);
    findRequired<QLineEdit>(f, u"Edit70"_s)->setText(u"20"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    EXPECT_EQ(djbh, u"XC"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u"0001"_s)
        << responder.texts().join(u'|').toStdString();
    delete f;
    const struct {
        const char* column;
        QVariant expected;
    } saved[] = {{"wldwdh", u"KH-7"_s}, {"zrbh", u"R9"_s},  {"zrxm", u"张新"_s},
                 {"kfyxm", u"李二"_s},  {"ywybh", u"R4"_s}, {"bmmc", u"销售部"_s},
                 {"cxyje", 20.0},       {"ze", 30.0},       {"ckbh", u"01"_s}};
    for (const auto& s : saved)
        EXPECT_EQ(
            scalar(u"SELECT "_s + QString::fromLatin1(s.column) + u" FROM sp_xschb WHERE djbh = ?"_s, {djbh}),
            s.expected)
            << s.column;
    EXPECT_TRUE(scalar(u"SELECT fkqx FROM sp_xschb WHERE djbh = ?"_s, {djbh}).isNull())
        << "收款期限 left unticked";
    // With sales performance off the list drops the salesperson columns.
    delete list.data();
    list = new Tsp_xschgl_frm();
    EXPECT_EQ(list->currentNumber(), djbh);
    for (const char* f : {"zrxm", "kfyxm", "gdyxm", "ywyxm", "bmmc"})
        EXPECT_FALSE(list->headerGrid()->isFieldShown(QString::fromLatin1(f))) << f;
    EXPECT_TRUE(list->headerGrid()->isFieldShown(u"wldwmc"_s));
}

// 其它信息 → 客户--商品关联 lists the customer's links and appends the pick
// at the agreed price, undiscounted, in the link's trading unit.
TEST_F(DeliveryForms, TheCustomerGoodsItemAppendsAtTheAgreedPrice) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj, khlh, jydw) VALUES ('A001', 'C01', 12.5, 'C-1', '盒')"_s);
    auto* f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    QAction* item = f->findChild<QAction*>(u"MenuItem2"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), u"客户--商品关联"_s);
    item->trigger();
    EXPECT_EQ(responder.lastText(), u"客户编号不能为空!"_s);
    EXPECT_FALSE(sp_kh_spglselect_frm);
    findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"C01"_s);
    f->Edit3Exit();
    int listed = -1;
    QTimer::singleShot(0, [&] {
        Tsp_kh_spglselect_frm* p = sp_kh_spglselect_frm.data();
        if (!p) return;
        listed = p->grid()->rowCount();
        p->SpeedButton55Click();
        p->close();
    });
    item->trigger();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(gGlBs.khbh, u"C01"_s);
    EXPECT_EQ(gGlBs.khms, 1);
    ASSERT_EQ(f->lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(f->lines()->value(0, u"spbh"_s).toString(), u"A001"_s);
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"zk"_s).toDouble(), 1);
    EXPECT_EQ(f->lines()->value(0, u"spdwmc"_s).toString(), u"盒"_s);
    delete f;
    EXPECT_FALSE(sp_kh_spglselect_frm) << "the entry form frees its picker";
}

// The customer latest-price picker names its date after deliveries.
TEST_F(DeliveryForms, TheLatestPricePickerShowsTheDeliveryDate) {
    gGlBs.khbh_zj = u"C01"_s;
    Tsp_khspzjjhjlselect_frm picker;
    auto* g = findRequired<ld::grid::DataGrid>(&picker, u"DBGridEh1"_s);
    EXPECT_EQ(picker.windowTitle(), u"客户--商品最近出货记录"_s);
    EXPECT_EQ(g->columnTitle(u"zjkdrq"_s), u"最近出货日期"_s);
    EXPECT_EQ(g->visibleFields().mid(4, 3), (QStringList{u"avgwqszjdj"_s, u"zk"_s, u"zjkdrq"_s}));
}

TEST_F(DeliveryForms, AuditWarnsOfNegativeStockAndStoppingWritesNothing) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew(4, u"0"_s);
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    ASSERT_TRUE(list->locate(djbh));
    gSpSz.spfkcstx = 1;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<Tsp_spfkcstx_frm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        EXPECT_EQ(dialog->grid()->rowCount(), 1);
        EXPECT_EQ(dialog->ClientDataSet1()->value(0, u"spbh"_s).toString(), u"A001"_s);
        EXPECT_DOUBLE_EQ(dialog->ClientDataSet1()->value(0, u"kcsl"_s).toDouble(), 2);
        EXPECT_DOUBLE_EQ(dialog->ClientDataSet1()->value(0, u"hkcsl"_s).toDouble(), -2);
        QTest::mouseClick(findRequired<QPushButton>(dialog, u"BitBtn2"_s), Qt::LeftButton);
    });
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(responder.saw(ld::sales::salesDeliveryKind().questions.confirmAudit))
        << "stopped before the last question";
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_spkclslsb"_s).toInt(), 0);
}

TEST_F(DeliveryForms, AuditUnauditAndVoidThroughTheList) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew(2, u"10"_s);
    ASSERT_TRUE(list->locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s)
        << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cbj FROM sp_xschjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 8);
    const QString ys = scalar(u"SELECT cwdh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString();
    EXPECT_TRUE(ys.startsWith(u"YS"_s));
    EXPECT_EQ(scalar(u"SELECT lx FROM sp_skdb WHERE djbh = ?"_s, {ys}).toString(), u"应收款"_s);

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_skdb"_s).toInt(), 0);

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s));
    EXPECT_EQ(scalar(u"SELECT sfzf FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(), 2);
    EXPECT_EQ(list->headerGrid()->rowColour(0), QColor(Qt::red));
}

TEST_F(DeliveryForms, PrintLeavesOutTheAmountInCapitalsForCustomersWithoutPrices) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew(2, u"0"_s);
    ASSERT_TRUE(list->locate(djbh));
    const QString capitals = ld::report::AmountInCapitals(30.0);
    const struct {
        const char* dr;
        bool shown;
    } cases[] = {{"Y", true}, {"N", false}};
    for (const auto& c : cases) {
        conn().execute(u"UPDATE sp_wldwb SET dr = ? WHERE wldwbh = 'C01'"_s, {QString::fromLatin1(c.dr)});
        list->N60Click();
        ASSERT_TRUE(list->lastPreview()) << responder.texts().join(u'|').toStdString();
        const QString dump = list->lastPreview()->report().dump();
        EXPECT_EQ(dump.contains(capitals), c.shown) << c.dr;
        EXPECT_TRUE(dump.contains(u"销售出货单"_s)) << c.dr;
        EXPECT_TRUE(dump.contains(u"螺丝"_s)) << c.dr;
        delete list->lastPreview();
    }
}

}  // namespace
