#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "sales/delivery_kind.h"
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

// Three deliveries: XA of 华北商行 and XB of 华南商行 audited, XU of 华北商行
// not audited, and a return beside them in the same tables.
class DeliveryPickers : public ld::test::BusinessDbTest {
protected:
    QString xa, xb, xu;

    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('K001', '华北商行', 'N'), ('K002', '华南商行', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spsj, spty) VALUES ('A001', '螺丝', '个', 8, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A001', 100, 3, 0, 0, 0, 0)"_s);
        const auto& delivery = ld::sales::salesDeliveryKind();
        xa = save(delivery, u"K001"_s, u"华北商行"_s);
        xb = save(delivery, u"K002"_s, u"华南商行"_s);
        xu = save(delivery, u"K001"_s, u"华北商行"_s);
        for (const QString& djbh : {xa, xb})
            ASSERT_TRUE(ld::family::auditDocument(c, delivery, djbh, {u"00000"_s, {}}, 2).ok());
        save(ld::sales::salesReturnKind(), u"K001"_s, u"华北商行"_s);
    }
    void TearDown() override {
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        BusinessDbTest::TearDown();
    }
    QString save(const ld::family::DocumentKind& k, const QString& wldwbh, const QString& wldwmc) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {u"wldwbh"_s, wldwbh}, {u"wldwmc"_s, wldwmc}};
        d.lines = {ld::family::namedLine(k, {{u"spbh"_s, u"A001"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 2.0},
                        {u"dj"_s, 8.0}, {u"zk"_s, 1.0}, {u"je"_s, 16.0}})};
        const auto r = ld::family::saveDocument(conn(), k, d, {u"00000"_s, {}}, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    QString flag(const QString& djbh, const char* column) {
        return conn()
            .scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_xschb WHERE djbh = ?"_s, {djbh})
            .toString();
    }
    // The listed deliveries as "djbh wldwbh wldwmc sfsh finished", top to bottom.
    static QStringList rows(ld::family::DocumentCopyPicker& picker, const char* finished) {
        const ld::dataset::DataSet* d = picker.headerGrid()->dataSet();
        QStringList out;
        for (int r = 0; d && r < d->rowCount(); ++r) {
            QStringList values;
            for (const QString& f : {u"djbh"_s, u"wldwbh"_s, u"wldwmc"_s, u"sfsh"_s, QString::fromLatin1(finished)})
                values << d->text(r, d->fieldIndex(f));
            out << values.join(u' ');
        }
        return out;
    }
    static void select(ld::family::DocumentCopyPicker& picker, const QString& djbh) {
        const ld::dataset::DataSet* d = picker.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r)
            if (d->text(r, d->fieldIndex(u"djbh"_s)) == djbh) return picker.headerGrid()->selectRow(r);
        ADD_FAILURE() << "not listed: " << djbh.toStdString();
    }
    QString row(const QString& djbh, const char* wldwbh, const char* wldwmc, const char* sfsh, const char* finished) {
        return QStringList{djbh, QString::fromLatin1(wldwbh), QString::fromUtf8(wldwmc), QString::fromLatin1(sfsh),
                           QString::fromLatin1(finished)}
            .join(u' ');
    }
};

// 完成 marks a delivery finished for returns only, under the delivery list's
// audit right: hidden and refused without it, asked about, refused for an
// unaudited delivery and for one another operator finished meanwhile.
TEST_F(DeliveryPickers, FinishNeedsTheDeliveryAuditRightAndMarksOnlyItsOwnKind) {
    ld::test::ScriptedResponder responder;
    std::unique_ptr<Tsp_xsthgl_frm> returns(new Tsp_xsthgl_frm());
    std::unique_ptr<ld::family::DocumentEntryForm> entry(returns->createEntry(u"add"_s));

    gSpUser = {u"00007"_s, u"李四"_s, u"05a4f1k1z_2/05a3f1k4z_2/"_s};
    {
        Tsp_xschglselect_frm picker(entry.get());
        auto* finish = findRequired<QPushButton>(&picker, u"SpeedButton12"_s);
        EXPECT_FALSE(finish->isVisibleTo(&picker));
        EXPECT_FALSE(findRequired<QPushButton>(&picker, u"SpeedButton60"_s)->isVisibleTo(&picker));
        select(picker, xa);
        finish->click();
        EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
        EXPECT_EQ(flag(xa, "sfone"), u"N"_s);
    }

    gSpUser.czyqx = u"05a4f1k1z_2/05a3f1k5z_2/"_s;
    Tsp_xschglselect_frm picker(entry.get());
    auto* finish = findRequired<QPushButton>(&picker, u"SpeedButton12"_s);
    EXPECT_TRUE(finish->isVisibleTo(&picker));
    EXPECT_EQ(rows(picker, "sfone"),
              (QStringList{row(xb, "K002", "华南商行", "Y", "N"), row(xa, "K001", "华北商行", "Y", "N")}));
    select(picker, xa);
    responder.answer(false);
    finish->click();
    EXPECT_EQ(responder.lastText(), u"真的要标识此单据为完成状态吗?"_s);
    EXPECT_EQ(flag(xa, "sfone"), u"N"_s);
    finish->click();
    EXPECT_EQ(flag(xa, "sfone"), u"Y"_s);
    EXPECT_EQ(flag(xa, "sftwo"), u"N"_s);
    EXPECT_EQ(rows(picker, "sfone"),
              (QStringList{row(xb, "K002", "华南商行", "Y", "N"), row(xa, "K001", "华北商行", "Y", "Y")}));
    responder.clear();
    finish->click();
    EXPECT_EQ(responder.texts(), QStringList{u"此单据已经处于完成状态了!"_s});

    findRequired<QPushButton>(&picker, u"SpeedButton10"_s)->click();  // 未完成
    EXPECT_EQ(rows(picker, "sfone"), QStringList{row(xb, "K002", "华南商行", "Y", "N")});
    // Another operator finishes XB after it was listed: the fresh row refuses it.
    conn().execute(u"UPDATE sp_xschb SET sfone = 'Y' WHERE djbh = ?"_s, {xb});
    select(picker, xb);
    responder.clear();
    finish->click();
    EXPECT_EQ(responder.texts(), QStringList{u"此单据已经处于完成状态了!"_s});

    findRequired<QPushButton>(&picker, u"SpeedButton1"_s)->click();  // 全部: every state, deliveries only
    EXPECT_EQ(rows(picker, "sfone"),
              (QStringList{row(xu, "K001", "华北商行", "N", "N"), row(xb, "K002", "华南商行", "Y", "Y"),
                           row(xa, "K001", "华北商行", "Y", "Y")}));
    select(picker, xu);
    responder.clear();
    finish->click();
    EXPECT_EQ(responder.texts(), QStringList{u"此单据还没有审核!"_s});
    EXPECT_EQ(flag(xu, "sfone"), u"N"_s);

    // Finished for returns, XA and XB are still offered for exchanges.
    std::unique_ptr<Tsp_xshhgl_frm> exchanges(new Tsp_xshhgl_frm());
    std::unique_ptr<ld::family::DocumentEntryForm> exchange(exchanges->createEntry(u"add"_s));
    Tsp_xschglselect02_frm exchangePicker(exchange.get());
    EXPECT_EQ(rows(exchangePicker, "sftwo"),
              (QStringList{row(xb, "K002", "华南商行", "Y", "N"), row(xa, "K001", "华北商行", "Y", "N")}));
}

// The pickers' search dialog lists the deliveries its criteria select,
// whatever their state, and its 执行情况 reads the picker's own finished flag.
TEST_F(DeliveryPickers, TheSearchDialogSelectsDeliveriesByItsCriteria) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"UPDATE sp_xschb SET sfone = 'Y' WHERE djbh = ?"_s, {xa});
    std::unique_ptr<Tsp_xsthgl_frm> returns(new Tsp_xsthgl_frm());
    std::unique_ptr<ld::family::DocumentEntryForm> entry(returns->createEntry(u"add"_s));
    Tsp_xschglselect_frm picker(entry.get());
    const QString a = row(xa, "K001", "华北商行", "Y", "Y");
    const QString b = row(xb, "K002", "华南商行", "Y", "N");
    const QString u = row(xu, "K001", "华北商行", "N", "N");
    struct Search {
        const char* name;
        const char* customer;      // Edit3
        const char* customerName;  // Edit4, contains
        const char* audited;       // ComboBox3
        const char* execution;     // RadioButton1 全部, 2 已完成, 3 未完成
        QStringList expected;
    };
    const Search searches[] = {
        {"nothing", "", "", "", "RadioButton1", {u, b, a}},
        {"customer", "K001", "", "", "RadioButton1", {u, a}},
        {"customer_finished", "K001", "", "", "RadioButton2", {a}},
        {"customer_open", "K001", "", "", "RadioButton3", {u}},
        {"name_contains", "", "南", "", "RadioButton1", {b}},
        {"audited", "", "", "Y", "RadioButton1", {b, a}},
    };
    ld::test::whileModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), u"sp_xschglselectfind_frm"_s);
        for (const Search& s : searches) {
            SCOPED_TRACE(s.name);
            findRequired<QLineEdit>(w, u"Edit3"_s)->setText(QString::fromLatin1(s.customer));
            findRequired<QLineEdit>(w, u"Edit4"_s)->setText(QString::fromUtf8(s.customerName));
            findRequired<QComboBox>(w, u"ComboBox51"_s)->setEditText(QString::fromLatin1(s.audited));
            findRequired<QRadioButton>(w, QString::fromLatin1(s.execution))->setChecked(true);
            findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
            EXPECT_EQ(rows(picker, "sfone"), s.expected);
        }
    });
    findRequired<QPushButton>(&picker, u"SpeedButton5"_s)->click();
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();

    // The exchange picker's 已完成 reads sftwo: XA, finished for returns, is not listed.
    std::unique_ptr<Tsp_xshhgl_frm> exchanges(new Tsp_xshhgl_frm());
    std::unique_ptr<ld::family::DocumentEntryForm> exchange(exchanges->createEntry(u"add"_s));
    Tsp_xschglselect02_frm exchangePicker(exchange.get());
    ld::test::whileModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), u"sp_xschglselect02find_frm"_s);
        findRequired<QRadioButton>(w, u"RadioButton2"_s)->setChecked(true);
        findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
        EXPECT_EQ(rows(exchangePicker, "sftwo"), QStringList{});
        findRequired<QRadioButton>(w, u"RadioButton3"_s)->setChecked(true);
        findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
        EXPECT_EQ(rows(exchangePicker, "sftwo"),
                  (QStringList{row(xu, "K001", "华北商行", "N", "N"), row(xb, "K002", "华南商行", "Y", "N"),
                               row(xa, "K001", "华北商行", "Y", "N")}));
    });
    findRequired<QPushButton>(&exchangePicker, u"SpeedButton5"_s)->click();
}

}  // namespace
