// The report windows of deliveries, sales returns and exchanges, orders and
// the purchase plan as the operator meets them: opened from their menu
// actions, searched through their dialogs, rows coloured, columns hidden by
// the settings, buttons by the rights.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "kit/grid/datagrid.h"
#include "kit/report/reportpreview.h"
#include "purchase/reports/order_report_forms.h"
#include "sales/reports/delivery_report_forms.h"
#include "sales/reports/return_report_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class DocumentReportWindows : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
        ld::purchase::registerOrderReportActions();
        ld::sales::registerDeliveryReportActions();
        ld::sales::registerSalesReturnReportActions();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
    }
    void TearDown() override {
        delete sp_cgddzxmx_frm;
        delete sp_xschmx_frm;
        delete sp_xschybb_frm;
        delete sp_cgjhfxb_frm;
        delete sp_xsthmx_frm;
        delete sp_xshhhz_frm;
        gSpSz.xsyj = 0;
        gSpSz.bbmc = 0;
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }

    // An order of this month with one line per quantity and an advance.
    void order(const char* djbh, const char* sfone, std::initializer_list<double> quantities,
               double advance) {
        conn().execute(
            u"INSERT INTO sp_cgddb (djbh, kdrq, sfsh, sfzf, sfone, cxyje, sxdj) VALUES (?, ?, 'Y', 'N', ?, ?, 0)"_s,
            {QString::fromLatin1(djbh), QDateTime(QDate::currentDate(), QTime(8, 0)),
             QString::fromLatin1(sfone), advance});
        for (double sl : quantities)
            conn().execute(
                u"INSERT INTO sp_cgddjlb (djbh, spbh, spdwmc, sl, je, jhsl) VALUES (?, 'A', '个', ?, ?, 1)"_s,
                {QString::fromLatin1(djbh), sl, sl * 10});
    }

    // Opens the form's search dialog and runs `inside` while it shows.
    static void withDialog(QWidget* form, const QString& dialogName,
                           const std::function<void(QDialog*)>& inside) {
        QTimer::singleShot(0, [form, dialogName, inside] {
            auto* dialog = form->findChild<QDialog*>(dialogName);
            ASSERT_NE(dialog, nullptr);
            inside(dialog);
            dialog->close();
        });
        QTest::mouseClick(findRequired<QToolButton>(form, "SpeedButton1"), Qt::LeftButton);
    }
};

TEST_F(DocumentReportWindows, OrderExecutionColoursFinishedOrdersAndFiltersByExecution) {
    ld::test::ScriptedResponder responder;
    order("CD01", "Y", {2, 3}, 40);
    order("CD02", "N", {5}, 25);
    ld::shell::actionHandler(u"cggl_cgddzxmx"_s)();
    ASSERT_TRUE(sp_cgddzxmx_frm);
    auto* grid = findRequired<ld::grid::DataGrid>(sp_cgddzxmx_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 0) << "opens empty";
    EXPECT_EQ(grid->columnTitle(u"avgwqsdj"_s), u"未去税|单价"_s) << "one currency: no 本位币";
    EXPECT_FALSE(grid->isFieldShown(u"bbmc"_s));
    EXPECT_EQ(grid->columnTitle(u"jhsl"_s), u"已进数量"_s);

    withDialog(sp_cgddzxmx_frm, u"sp_cgddzxmxfind_frm"_s, [&](QDialog* dialog) {
        auto* ok = findRequired<QPushButton>(dialog, "SpeedButton1");
        EXPECT_TRUE(findRequired<QRadioButton>(dialog, "RadioButton1")->isChecked());
        EXPECT_TRUE(findRequired<QCheckBox>(dialog, "DateTimePicker1Tick")->isChecked());
        EXPECT_FALSE(findRequired<QCheckBox>(dialog, "DateTimePicker5Tick")->isChecked());
        EXPECT_FALSE(findRequired<QCheckBox>(dialog, "DateTimePicker3Tick")->isChecked());
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(grid->rowCount(), 3);
        const ld::dataset::DataSet* d = grid->dataSet();
        for (int r = 0; r < 3; ++r) {
            const bool finished = d->text(r, d->fieldIndex(u"djbh"_s)) == u"CD01"_s;
            EXPECT_EQ(grid->rowColour(r), finished ? QColor(Qt::darkGreen) : QColor(Qt::blue)) << r;
        }
        EXPECT_DOUBLE_EQ(grid->footerValue(u"hssl"_s, 1), 10 - 3);
        EXPECT_EQ(grid->footerText(u"cxyje"_s, 1), u"65.00"_s) << "each order's advance once";

        findRequired<QRadioButton>(dialog, "RadioButton3")->setChecked(true);  // 未完成
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(grid->rowCount(), 1);
        d = grid->dataSet();
        EXPECT_EQ(d->text(0, d->fieldIndex(u"djbh"_s)), u"CD02"_s);
    });
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(DocumentReportWindows, DeliveryReportsSpeakOfCustomersAndHideSalespersonsWithoutSalesPerformance) {
    for (int xsyj : {0, 1}) {
        SCOPED_TRACE(xsyj);
        gSpSz.xsyj = xsyj;
        ld::shell::actionHandler(u"xsgl_xschmx"_s)();
        ASSERT_TRUE(sp_xschmx_frm);
        auto* grid = findRequired<ld::grid::DataGrid>(sp_xschmx_frm, "DBGridEh1");
        EXPECT_EQ(grid->isFieldShown(u"zrxm"_s), xsyj == 1);
        EXPECT_EQ(grid->isFieldShown(u"bmmc"_s), xsyj == 1);
        EXPECT_EQ(grid->columnTitle(u"cxyje"_s), u"收款金额"_s);
        delete sp_xschmx_frm;
    }
    ld::shell::actionHandler(u"xsgl_xschmx"_s)();
    withDialog(sp_xschmx_frm, u"sp_xschmxfind_frm"_s, [](QDialog* dialog) {
        QStringList labels;
        for (auto* l : dialog->findChildren<QLabel*>()) labels << l->text();
        for (const QString& want :
             {u"客户编号"_s, u"客户名称%"_s, u"客户单号%"_s, u"出库仓库"_s, u"出货日期"_s, u"收款期限"_s})
            EXPECT_TRUE(labels.contains(want)) << want.toStdString();
        findRequired<QLineEdit>(dialog, "Edit67");
    });
    ld::shell::actionHandler(u"xsgl_xschybb"_s)();
    withDialog(sp_xschybb_frm, u"sp_xschybbfind_frm"_s, [](QDialog* dialog) {
        QStringList labels;
        for (auto* l : dialog->findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(u"出货月份"_s));
        EXPECT_EQ(findRequired<QDateEdit>(dialog, "DateTimePicker1")->displayFormat(), u"yyyy年  MM月"_s);
    });
}

TEST_F(DocumentReportWindows, SalesReturnAndExchangeReportsListOnlyTheirOwnDocuments) {
    ld::test::ScriptedResponder responder;
    // A delivery, a return and an exchange of this month in the shared tables.
    for (const auto& [djbh, sl] : {std::pair{"XC01", 5.0}, std::pair{"XT01", 2.0}, std::pair{"XH01", 3.0}}) {
        conn().execute(u"INSERT INTO sp_xschb (djbh, kdrq, sfsh, sfzf, cxyje) VALUES (?, ?, 'Y', 'N', 7)"_s,
                       {QString::fromLatin1(djbh), QDateTime(QDate::currentDate(), QTime(8, 0))});
        conn().execute(u"INSERT INTO sp_xschjlb (djbh, spbh, spdwmc, sl, je) VALUES (?, 'A', '个', ?, ?)"_s,
                       {QString::fromLatin1(djbh), sl, sl * 10});
    }
    ld::shell::actionHandler(u"xsgl_xsthmx"_s)();
    ASSERT_TRUE(sp_xsthmx_frm);
    EXPECT_EQ(sp_xsthmx_frm->windowTitle(), u"销售退货明细表"_s);
    auto* grid = findRequired<ld::grid::DataGrid>(sp_xsthmx_frm, "DBGridEh1");
    EXPECT_EQ(grid->columnTitle(u"cxyje"_s), u"付款金额"_s);
    withDialog(sp_xsthmx_frm, u"sp_xsthmxfind_frm"_s, [&](QDialog* dialog) {
        QStringList labels;
        for (auto* l : dialog->findChildren<QLabel*>()) labels << l->text();
        for (const QString& want : {u"退货日期"_s, u"付款期限"_s, u"入库仓库"_s})
            EXPECT_TRUE(labels.contains(want)) << want.toStdString();
        QTest::mouseClick(findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
        ASSERT_EQ(grid->rowCount(), 1);
        const ld::dataset::DataSet* d = grid->dataSet();
        EXPECT_EQ(d->text(0, d->fieldIndex(u"djbh"_s)), u"XT01"_s);
        EXPECT_DOUBLE_EQ(grid->footerValue(u"sl"_s, 1), 2);
    });

    ld::shell::actionHandler(u"xsgl_xshhhz"_s)();
    ASSERT_TRUE(sp_xshhhz_frm);
    EXPECT_EQ(sp_xshhhz_frm->windowTitle(), u"销售换货汇总表"_s);
    auto* summary = findRequired<ld::grid::DataGrid>(sp_xshhhz_frm, "DBGridEh1");
    withDialog(sp_xshhhz_frm, u"sp_xshhhzfind_frm"_s, [&](QDialog* dialog) {
        QTest::mouseClick(findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
        ASSERT_EQ(summary->rowCount(), 1);
        EXPECT_DOUBLE_EQ(summary->footerValue(u"sumsl"_s, 1), 3);
        EXPECT_DOUBLE_EQ(summary->footerValue(u"sumwqsje"_s, 1), 30);
    });
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(DocumentReportWindows, PlanAnalysisOpensWithRowsAndItsButtonsFollowTheirRights) {
    conn().execute(
        u"INSERT INTO sp_spb (spbh, spmc, spdwmc, sphlkcl, spty) VALUES ('B', '螺母', '个', 8, 'Y'),"
        u" ('C', '垫片', '个', 3, 'N')"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', 'B', 2)"_s);
    gSpUser = {u"00009"_s, u"赵六"_s, u"04a7f1z_0/"_s};
    ld::shell::actionHandler(u"cggl_cgjhfxb"_s)();
    ASSERT_TRUE(sp_cgjhfxb_frm);
    for (const char* shown : {"SpeedButton11", "SpeedButton1", "SpeedButton_help", "SpeedButton5"})
        EXPECT_FALSE(findRequired<QToolButton>(sp_cgjhfxb_frm, shown)->isHidden()) << shown;
    for (const char* hidden : {"SpeedButton2", "SpeedButton78", "SpeedButton_wgl"})
        EXPECT_TRUE(findRequired<QToolButton>(sp_cgjhfxb_frm, hidden)->isHidden()) << hidden;

    auto* grid = findRequired<ld::grid::DataGrid>(sp_cgjhfxb_frm, "DBGridEh1");
    ASSERT_EQ(grid->rowCount(), 2) << "the first view lists the goods below their level";
    const ld::dataset::DataSet* d = grid->dataSet();
    EXPECT_EQ(d->text(0, d->fieldIndex(u"spbh"_s)), u"B"_s);
    EXPECT_DOUBLE_EQ(d->number(0, d->fieldIndex(u"cysl"_s)), 6);
    EXPECT_EQ(grid->rowColour(0), QColor(Qt::red)) << "stopped goods are red";
    EXPECT_FALSE(grid->rowColour(1).isValid());
    EXPECT_DOUBLE_EQ(grid->footerValue(u"cysl"_s, 1), 9);

    conn().execute(u"UPDATE sp_spkcb SET kcsl = 9 WHERE spbh = 'B'"_s);
    QTest::mouseClick(findRequired<QToolButton>(sp_cgjhfxb_frm, "SpeedButton11"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 1) << "全部 runs the analysis again";
    d = grid->dataSet();
    EXPECT_EQ(d->text(0, d->fieldIndex(u"spbh"_s)), u"C"_s);
}

}  // namespace
