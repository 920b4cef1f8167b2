#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScopeGuard>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reportstore.h"
#include "sales/delivery_kind.h"
#include "sales/delivery_forms.h"
#include "sales/return_forms.h"
#include "sales/return_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class SalesReturnForms : public ld::test::BusinessDbTest {
protected:
    QString xc;

    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, ty) VALUES ('K001', '华北商行', '北京', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spsj, spty) VALUES ('A001', '螺丝', '个', 8, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A001', 100, 3, 0, 0, 0, 0)"_s);
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {u"wldwbh"_s, u"K001"_s}, {u"wldwmc"_s, u"华北商行"_s}};
        d.lines = {ld::family::namedLine(ld::sales::salesDeliveryKind(), {{u"spbh"_s, u"A001"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 10.0},
                        {u"dj"_s, 8.0}, {u"zk"_s, 1.0}, {u"je"_s, 80.0}})};
        const auto& delivery = ld::sales::salesDeliveryKind();
        xc = ld::family::saveDocument(c, delivery, d, {u"00000"_s, {}}, 2).djbh;
        ASSERT_TRUE(ld::family::auditDocument(c, delivery, xc, {u"00000"_s, {}}, 2).ok());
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

// Take part of a delivery back through 其它信息 → 销售出货, audit it from the
// list (stock rises, a negated receipt appears) and take it back.
TEST_F(SalesReturnForms, ASalesReturnDrawnFromADeliveryThroughTheWidgets) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;
    auto* list = new Tsp_xsthgl_frm();
    list->resize(1300, 700);
    list->show();
    EXPECT_EQ(list->windowTitle(), u"销售退货管理"_s);
    EXPECT_EQ(list->headerGrid()->rowCount(), 0) << "the delivery is not a return";

    auto* f = qobject_cast<Tsp_xsthgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->resize(1300, 760);
    f->show();
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox53"_s)->title(), u"付款管理"_s);
    EXPECT_EQ(findRequired<QLabel>(f, u"Label53"_s)->text(),
              u"提示:审核销售退货时,将会自动在收款单管理中生成一笔对应已审核的总额为负的收款单!"_s);
    {
        Tsp_xschglselect_frm picker(f);
        ASSERT_EQ(picker.headerGrid()->rowCount(), 1);
        EXPECT_GE(picker.lineGrid()->columnOf(u"thsl"_s), 0);
        ld::test::whileModal([this](QWidget* w) {
            auto* look = qobject_cast<Tsp_xschgladd_frm*>(w);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->number(), xc);
            EXPECT_EQ(look->Mode, u"look"_s);
        });
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton82"_s), Qt::LeftButton);
        QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton55"_s), Qt::LeftButton);
    }
    ASSERT_EQ(f->lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit3"_s)->text(), u"K001"_s);
    setCell(f, 0, u"sl"_s, 3);
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QLineEdit>(f, u"Edit70"_s)->setText(u"100"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s);
    findRequired<QLineEdit>(f, u"Edit70"_s)->setText(u"24"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString xt = f->number();
    ASSERT_TRUE(xt.startsWith(u"XT"_s)) << responder.texts().join(u'|').toStdString();
    shoot(f, u"sales_return_entry"_s);
    delete f;

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 93);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT thsl FROM sp_xschjlb WHERE djbh = ?"_s, {xc}).toDouble(), 3);
    const QString ys = scalar(u"SELECT cwdh FROM sp_xschb WHERE djbh = ?"_s, {xt}).toString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_skdb WHERE djbh = ?"_s, {ys}).toDouble(), -24);
    list->LoadDetailLines();
    shoot(list, u"sales_return_list"_s);

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 90);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT thsl FROM sp_xschjlb WHERE djbh = ?"_s, {xc}).toDouble(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_skdb WHERE djbh = ?"_s, {ys}).toInt(), 0);
    delete list;

    // The exchange's own list, money section and picker.
    auto* exchanges = new Tsp_xshhgl_frm();
    exchanges->show();
    auto* x = qobject_cast<Tsp_xshhgladd_frm*>(exchanges->createEntry(u"add"_s));
    x->show();
    EXPECT_EQ(findRequired<QGroupBox>(x, u"GroupBox53"_s)->title(), u"收款管理"_s);
    {
        Tsp_xschglselect02_frm picker(x);
        EXPECT_GE(picker.lineGrid()->columnOf(u"hhsl"_s), 0);
    }
    delete x;
    delete exchanges;
}

// The delivery's and the exchange's prints put the company telephone and fax
// into a designed template's "YMemo38" and "YMemo62"; the return's leaves
// them as designed. Each fills the amount in capitals of its lines.
TEST_F(SalesReturnForms, ExchangeAndDeliveryPrintTheCompanyTelephoneAndFaxTheReturnDoesNot) {
    using ld::report::BandKind;
    ld::test::ScriptedResponder responder;
    gSpGsxx = {u"华北贸易"_s, u""_s, u"010-8888"_s, u"010-9999"_s};
    const auto resetCompany = qScopeGuard([] { gSpGsxx = {}; });
    ld::report::ReportTemplate designed;
    auto& title = designed.addBand(BandKind::ReportTitle, 24);
    const std::pair<const char*, const char*> memos[] = {
        {"YMemo100", "公司"}, {"YMemo38", "电话"}, {"YMemo62", "传真"}, {"YMemo88", "大写"}};
    double y = 0;
    for (const auto& [name, text] : memos) {
        title.objects.push_back({.name = QString::fromLatin1(name), .rect = {0, y, 100, 6}, .text = QString::fromUtf8(text)});
        y += 6;
    }
    designed.addBand(BandKind::MasterData, 6).objects.push_back({.name = u"Memo_d_spbh"_s, .rect = {0, 0, 40, 6}, .text = u"[spbh]"_s});

    const auto saveKind = [&](const ld::family::DocumentKind& k, double sl, double dj) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {u"wldwbh"_s, u"K001"_s}, {u"wldwmc"_s, u"华北商行"_s}};
        d.lines = {ld::family::namedLine(k, {{u"spbh"_s, u"A001"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
                        {u"dj"_s, dj}, {u"zk"_s, 1.0}, {u"je"_s, sl * dj}})};
        const auto r = ld::family::saveDocument(conn(), k, d, {u"00000"_s, {}}, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    };
    struct Case {
        const char* name;
        QString djbh;
        std::function<ld::family::DocumentListForm*()> list;
        bool contact;
        const char* capitals;
    };
    const Case cases[] = {
        {"delivery", xc, [] { return new Tsp_xschgl_frm(); }, true, "捌拾元"},
        {"exchange", saveKind(ld::sales::salesExchangeKind(), 2, 8.25), [] { return new Tsp_xshhgl_frm(); }, true,
         "壹拾陆元伍角"},
        {"return", saveKind(ld::sales::salesReturnKind(), 3, 8.5), [] { return new Tsp_xsthgl_frm(); }, false,
         "贰拾伍元伍角"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ld::family::DocumentListForm> list(c.list());
        ASSERT_TRUE(ld::report::saveReportToDatabase(conn(), list->objectName(), list->windowTitle(), designed,
                                                     u"00000"_s, u"管理员"_s).ok);
        ASSERT_TRUE(list->locate(c.djbh)) << c.djbh.toStdString();
        list->N60Click();
        ASSERT_TRUE(list->lastPreview()) << responder.texts().join(u'|').toStdString();
        QHash<QString, QString> printed;
        for (const auto& item : list->lastPreview()->report().items) printed.insert(item.object, item.text);
        EXPECT_EQ(printed.value(u"YMemo100"_s), u"华北贸易"_s);
        EXPECT_EQ(printed.value(u"YMemo38"_s), c.contact ? u"010-8888"_s : u"电话"_s);
        EXPECT_EQ(printed.value(u"YMemo62"_s), c.contact ? u"010-9999"_s : u"传真"_s);
        EXPECT_EQ(printed.value(u"YMemo88"_s), QString::fromUtf8(c.capitals));
        EXPECT_EQ(printed.value(u"Memo_d_spbh"_s), u"A001"_s);
        delete list->lastPreview();
    }
}

}  // namespace
