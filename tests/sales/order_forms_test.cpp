#include "sales/order_forms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "database/procedures.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "sales/delivery_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
using ld::test::whileModal;

namespace {

// Quotations, orders and deliveries of goods A001 (报价 12, 零售价 15, in
// stock 20 in 总仓) for customer C01, whose four salespersons the documents
// carry, entered by operator 0001 with the rights of the three lists.
class SalesOrderForms : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerBuiltinProcedures();
        ld::shell::setBusinessDb(&conn());
        QString rights;
        for (const char* stem : {"05a1f1", "05a2f1", "05a3f1"})
            for (const char* button : {"k1z", "k4z", "k5z", "k6z", "k7z"})
                rights += QString::fromLatin1(stem) + QString::fromLatin1(button) + u"_0/"_s;
        gSpUser = {u"0001"_s, u"销售员"_s, rights};
        gSpSz = Tsp_sz{};
        gSpSz.xsyj = 1;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty, zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, ywybh, "
                  "ywyxm, bmbh, bmmc) VALUES ('C01', '华北商贸', '北京', 'N', 'R1', '张一', 'R2', '李二', 'R3', "
                  "'王三', 'R4', '赵四', 'D1', '销售部')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spbj, spsj, spcbj, spty) "
                  "VALUES ('A001', '螺丝', '个', 10, 12, 15, 8, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A001', 20, 8, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
    }
    void TearDown() override {
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static void setCell(ld::family::DocumentEntryForm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }
    static void click(QWidget* form, const QString& button) {
        QTest::mouseClick(findRequired<QAbstractButton>(form, button), Qt::LeftButton);
    }
    // A new document of a list for customer C01 with `goods` typed into the code box.
    template <class Entry>
    Entry* newDocument(ld::family::DocumentListForm* list, const QStringList& goods) {
        auto* f = qobject_cast<Entry*>(list->createEntry(u"add"_s));
        EXPECT_TRUE(f);
        f->show();
        findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"C01"_s);
        f->Edit3Exit();
        for (const QString& g : goods) {
            QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), g);
            click(f, u"SpeedButton7"_s);
        }
        return f;
    }
    // The names of the entry form's "其它信息" items.
    static QStringList otherItems(ld::family::DocumentEntryForm* f) {
        QStringList out;
        for (QAction* a : findRequired<QToolButton>(f, u"SpeedButton111"_s)->menu()->actions())
            out << a->objectName() + u":"_s + a->text();
        return out;
    }
};

TEST_F(SalesOrderForms, QuotationOrderDeliveryThroughTheWidgets) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;

    // A quotation priced at 报价, audited from its list under the list's own audit right.
    auto* quotations = new Tsp_xsbjgl_frm();
    quotations->show();
    EXPECT_EQ(quotations->windowTitle(), u"销售报价管理"_s);
    EXPECT_FALSE(findRequired<QToolButton>(quotations, u"SpeedButton60"_s)->isHidden());
    auto* q = newDocument<Tsp_xsbjgladd_frm>(quotations, {u"A001"_s});
    EXPECT_EQ(otherItems(q), QStringList{u"MenuItem2:客户--商品关联"_s});
    EXPECT_EQ(findRequired<QLineEdit>(q, u"Edit311"_s)->text(), u"张一"_s);
    EXPECT_TRUE(findRequired<QComboBox>(q, u"ComboBox93"_s)->isHidden()) << "one currency";
    EXPECT_TRUE(findRequired<QToolButton>(q, u"SpeedButton93"_s)->isHidden());
    EXPECT_DOUBLE_EQ(q->lines()->value(0, u"dj"_s).toDouble(), 12);
    setCell(q, 0, u"sl"_s, 10);
    click(q, u"SpeedButton2"_s);
    const QString xb = q->number();
    ASSERT_TRUE(xb.startsWith(u"XB"_s)) << responder.texts().join(u'|').toStdString();
    delete q;
    EXPECT_EQ(scalar(u"SELECT zrxm FROM sp_xsbjb WHERE djbh = ?"_s, {xb}).toString(), u"张一"_s);
    EXPECT_EQ(scalar(u"SELECT bbmc FROM sp_xsbjb WHERE djbh = ?"_s, {xb}).toString(), QString());
    click(quotations, u"SpeedButton60"_s);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xsbjb WHERE djbh = ?"_s, {xb}).toString(), u"Y"_s);
    conn().execute(u"UPDATE sp_xsbjjlb SET ddsl = 4 WHERE djbh = ?"_s, {xb});

    // The order draws the outstanding 6 through 其它信息 → 销售报价 and takes a deposit.
    auto* orders = new Tsp_xsddgl_frm();
    orders->show();
    auto* o = qobject_cast<Tsp_xsddgladd_frm*>(orders->createEntry(u"add"_s));
    ASSERT_TRUE(o);
    o->show();
    EXPECT_EQ(otherItems(o), (QStringList{u"N1:销售报价"_s, u"N2:销售订单"_s, u"MenuItem2:客户--商品关联"_s}));
    EXPECT_EQ(findRequired<QLabel>(o, u"Label53"_s)->text(),
              u"提示:审核销售订单时,将会自动在收款单管理中生成一笔对应已审核的收款单!"_s);
    {
        Tsp_xsbjglselect_frm picker(o);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 1);
        picker.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
        click(&picker, u"SpeedButton2"_s);
    }
    ld::dataset::DataSet* lines = o->lines();
    ASSERT_EQ(lines->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(lines->value(0, u"sl"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 72);
    EXPECT_EQ(lines->value(0, u"yddh"_s).toString(), xb);
    EXPECT_EQ(findRequired<QLineEdit>(o, u"Edit3"_s)->text(), u"C01"_s) << "the first take fills the customer";
    EXPECT_EQ(findRequired<QLineEdit>(o, u"Edit312"_s)->text(), u"李二"_s);
    struct Refusal { const char* deposit; const char* received; const char* message; };
    for (const Refusal& r : {Refusal{"-1", "", "所需订金不能小于零!"},
                             Refusal{"72.01", "", "所需订金不正常,所需订金应为不大于单据总额的正数或零!"},
                             Refusal{"x", "", "您输入的不是小数类型的所需订金!"},
                             Refusal{"72", "-1", "收款金额不能小于零!"},
                             Refusal{"72", "72.01", "收款金额不正常,收款金额应为不大于单据总额的正数或零!"}}) {
        findRequired<QLineEdit>(o, u"Edit77"_s)->setText(QString::fromUtf8(r.deposit));
        findRequired<QLineEdit>(o, u"Edit70"_s)->setText(QString::fromUtf8(r.received));
        click(o, u"SpeedButton2"_s);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message)) << r.deposit << " " << r.received;
        EXPECT_TRUE(o->number().isEmpty());
    }
    findRequired<QLineEdit>(o, u"Edit77"_s)->setText(u"30"_s);
    findRequired<QLineEdit>(o, u"Edit70"_s)->setText(u"20"_s);
    findRequired<QComboBox>(o, u"ComboBox67"_s)->setEditText(u"现金"_s);
    findRequired<QLineEdit>(o, u"Edit67"_s)->setText(u"PO-1"_s);
    click(o, u"SpeedButton2"_s);
    const QString xd = o->number();
    ASSERT_TRUE(xd.startsWith(u"XD"_s)) << responder.texts().join(u'|').toStdString();
    delete o;
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sxdj FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toDouble(), 30);
    EXPECT_EQ(scalar(u"SELECT wldwdh FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toString(), u"PO-1"_s);
    EXPECT_EQ(scalar(u"SELECT ywyxm FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toString(), u"赵四"_s);
    click(orders, u"SpeedButton60"_s);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cwyje FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toDouble(), 20);
    EXPECT_EQ(scalar(u"SELECT lx FROM sp_skdb WHERE dddh = ?"_s, {xd}).toString(), u"预收款"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ddsl FROM sp_xsbjjlb WHERE djbh = ?"_s, {xb}).toDouble(), 10);

    // A second order, left unaudited, is audited from the delivery's order picker.
    auto* second = newDocument<Tsp_xsddgladd_frm>(orders, {u"A001"_s});
    setCell(second, 0, u"sl"_s, 2);
    findRequired<QLineEdit>(second, u"Edit70"_s)->setText(u"5"_s);
    click(second, u"SpeedButton2"_s);
    const QString xd2 = second->number();
    ASSERT_TRUE(xd2.startsWith(u"XD"_s)) << responder.texts().join(u'|').toStdString();
    delete second;

    // The delivery draws the first order through 其它信息 → 销售订单; its audit raises chsl.
    auto* deliveries = new Tsp_xschgl_frm();
    auto* d = qobject_cast<Tsp_xschgladd_frm*>(deliveries->createEntry(u"add"_s));
    d->show();
    EXPECT_EQ(otherItems(d).value(0), u"N1:销售订单"_s);
    {
        Tsp_xsddglselect_frm picker(d);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 1) << "the open orders only";
        click(&picker, u"SpeedButton1"_s);
        ASSERT_EQ(picker.headerGrid()->rowCount(), 2);
        picker.headerGrid()->selectRow(0);
        click(&picker, u"SpeedButton60"_s);
        EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xsddb WHERE djbh = ?"_s, {xd2}).toString(), u"Y"_s);
        EXPECT_DOUBLE_EQ(scalar(u"SELECT cwyje FROM sp_xsddb WHERE djbh = ?"_s, {xd2}).toDouble(), 5);
        EXPECT_EQ(scalar(u"SELECT yddh FROM sp_skdb WHERE dddh = ?"_s, {xd2}).toString(), xd2);
        picker.headerGrid()->selectRow(1);
        // 查看 shows the order under the cursor in the order's own entry form.
        whileModal([&xd](QWidget* w) {
            auto* look = qobject_cast<Tsp_xsddgladd_frm*>(w);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->number(), xd);
            EXPECT_EQ(look->lines()->rowCount(), 1);
        });
        click(&picker, u"SpeedButton82"_s);
        click(&picker, u"SpeedButton55"_s);
    }
    ASSERT_EQ(d->lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(d->lines()->value(0, u"sl"_s).toDouble(), 6);
    EXPECT_EQ(d->lines()->value(0, u"yddh"_s).toString(), xd);
    EXPECT_EQ(findRequired<QLineEdit>(d, u"Edit3"_s)->text(), u"C01"_s);
    findRequired<QComboBox>(d, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    click(d, u"SpeedButton2"_s);
    const QString xc = d->number();
    ASSERT_TRUE(xc.startsWith(u"XC"_s)) << responder.texts().join(u'|').toStdString();
    click(d, u"SpeedButton60"_s);
    delete d;
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {xc}).toString(), u"Y"_s)
        << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT chsl FROM sp_xsddjlb WHERE djbh = ?"_s, {xd}).toDouble(), 6);

    // Delivered in full: 完成 takes the order out of the picker's 未完成 list.
    {
        auto* next = qobject_cast<Tsp_xschgladd_frm*>(deliveries->createEntry(u"add"_s));
        next->show();
        Tsp_xsddglselect_frm picker(next);
        ASSERT_EQ(picker.headerGrid()->rowCount(), 2);
        picker.headerGrid()->selectRow(1);
        EXPECT_EQ(picker.lineGrid()->rowColour(0), QColor(Qt::darkGreen));
        click(&picker, u"SpeedButton12"_s);
        EXPECT_EQ(scalar(u"SELECT sfone FROM sp_xsddb WHERE djbh = ?"_s, {xd}).toString(), u"Y"_s);
        click(&picker, u"SpeedButton10"_s);
        EXPECT_EQ(picker.headerGrid()->rowCount(), 1);
        delete next;
    }
    delete deliveries;
    delete orders;
    delete quotations;
}

// 审核 of the quotation list and of the quotation picker follow the
// quotation's own audit right.
TEST_F(SalesOrderForms, QuotationAuditFollowsItsOwnRight) {
    gSpUser.czyqx = u"05a1f1k1z_0/05a1f1k4z_0/05a2f1k1z_0/"_s;
    auto* quotations = new Tsp_xsbjgl_frm();
    quotations->show();
    EXPECT_TRUE(findRequired<QToolButton>(quotations, u"SpeedButton60"_s)->isHidden());
    EXPECT_FALSE(findRequired<QToolButton>(quotations, u"SpeedButton2"_s)->isHidden());
    auto* orders = new Tsp_xsddgl_frm();
    auto* o = qobject_cast<Tsp_xsddgladd_frm*>(orders->createEntry(u"add"_s));
    {
        Tsp_xsbjglselect_frm picker(o);
        EXPECT_TRUE(findRequired<QPushButton>(&picker, u"SpeedButton60"_s)->isHidden());
        EXPECT_TRUE(findRequired<QPushButton>(&picker, u"SpeedButton12"_s)->isHidden());
    }
    delete o;
    delete orders;
    delete quotations;
}

}  // namespace
