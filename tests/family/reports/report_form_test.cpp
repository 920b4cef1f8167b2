#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "family/document_ops.h"
#include "kit/grid/datagrid.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/receipt_report_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

class ReportWindow : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        for (double paid : {30.0, 40.0}) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, paid}};
            d.lines = {{0, {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"箱"_s}, {u"sl"_s, 1}, {u"je"_s, 100}}},
                       {0, {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 2}, {u"je"_s, 10}}}};
            const SaveResult s = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, {u"00000"_s, {}}, 2);
            ASSERT_TRUE(s.ok()) << s.message.toStdString();
            ASSERT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), s.djbh, {u"00000"_s, {}}, 2).ok());
        }
    }
    void TearDown() override {
        delete sp_cgjhmx_frm;
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(ReportWindow, DetailOpensEmptyAndTheDialogsDefaultsListThisMonth) {
    ld::purchase::registerReportActions();
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"cggl_cgjhmx"_s)();
    ASSERT_TRUE(sp_cgjhmx_frm);
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_cgjhmx_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->columnTitle(u"sumsl"_s), u"转为库存数量"_s);
    EXPECT_FALSE(grid->isFieldShown(u"id"_s));

    QTimer::singleShot(0, [] {
        auto* dialog = sp_cgjhmx_frm->findChild<QDialog*>(u"sp_cgjhmxfind_frm"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
        dialog->close();
    });
    QTest::mouseClick(ld::test::findRequired<QToolButton>(sp_cgjhmx_frm, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sumsl"_s, 1), 28);
    EXPECT_EQ(grid->footerText(u"cxyje"_s, 1), u"70.00"_s) << "paid once per receipt, not once per line";
    EXPECT_TRUE(responder.messages().empty());
}

}  // namespace
