#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "kit/grid/datagrid.h"
#include "money/reports/settlement_report_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;

namespace {

class StatementWindows : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
        // A receipt with one line and a return without lines, both audited.
        conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, sfsh, sfzf) VALUES"
                       u" ('CJ0001', ?, 'S1', '甲公司', '人民币', 40, 10, 'Y', 'N'),"
                       u" ('CT0001', ?, 'S1', '甲公司', '人民币', 15, 0, 'Y', 'N')"_s,
                       {QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QDateTime(QDate(2026, 3, 6), QTime(9, 0))});
        conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, sl, dj, je) VALUES ('CJ0001', 'A', '螺丝', 4, 10, 40)"_s);
        // A number custom column of the goods, summed under the line rows.
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
        conn().execute(u"UPDATE sp_spb SET zd0002 = 2.5"_s);
        ld::shell::setCustomColumns({{.zdbh = u"zd0002"_s, .zdmc = u"长度"_s, .nx = u"数字"_s, .zdnx = u"FLOAT"_s}});
        ld::money::registerSettlementReportActions();
    }
    void TearDown() override {
        delete sp_gysdzmx_frm;
        delete sp_khdzmx_frm;
        ld::shell::setCustomColumns({});
        gSpUser.czybh = u"00000"_s;
        gSpUser.czyqx.clear();
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }

    // Opens the statement's search dialog, fills it by `fill`, unticks the dates
    // and presses 确定.
    static void search(QWidget* form, const std::function<void(QDialog*)>& fill) {
        QTimer::singleShot(0, [=] {
            auto* dialog = form->findChild<QDialog*>(u"sp_gysdzmxfind_frm"_s);
            ASSERT_NE(dialog, nullptr);
            fill(dialog);
            ld::test::findRequired<QCheckBox>(dialog, "DateTimePicker1Tick")->setChecked(false);
            ld::test::findRequired<QCheckBox>(dialog, "DateTimePicker2Tick")->setChecked(false);
            QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
            dialog->close();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(form, "SpeedButton1"), Qt::LeftButton);
    }
};

// Header rows are blue, line rows plain; the footers count every row and sum
// each amount once; a malformed kind text leaves the rows as they were.
TEST_F(StatementWindows, SupplierStatementSearchesAndColoursHeaderRows) {
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"cwgl_gysdzmx"_s)();
    ASSERT_TRUE(sp_gysdzmx_frm);
    EXPECT_EQ(sp_gysdzmx_frm->windowTitle(), u"供应商对帐明细表"_s);
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_gysdzmx_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 0) << "the statement opens empty";
    search(sp_gysdzmx_frm, [](QDialog* dialog) {
        // Shown first, the document dates are ticked and the due dates not.
        EXPECT_TRUE(ld::test::findRequired<QCheckBox>(dialog, "DateTimePicker1Tick")->isChecked());
        EXPECT_FALSE(ld::test::findRequired<QCheckBox>(dialog, "DateTimePicker5Tick")->isChecked());
        EXPECT_TRUE(ld::test::findRequired<QDateEdit>(dialog, "DateTimePicker5"));
        EXPECT_TRUE(ld::test::findRequired<QDateEdit>(dialog, "DateTimePicker6"));
        auto* kinds = ld::test::findRequired<QComboBox>(dialog, "ComboBox78");
        EXPECT_EQ(kinds->findText(u"采购换货"_s), 2);
        kinds->setCurrentText(u"/采购进货/采购退货/"_s);
    });
    ASSERT_EQ(grid->rowCount(), 4);
    const QString djbh[] = {u"CJ0001"_s, {}, u"CT0001"_s, {}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid->dataSet()->value(r, u"djbh"_s).toString(), djbh[r]);
        EXPECT_EQ(grid->rowColour(r), djbh[r].isEmpty() ? QColor() : QColor(Qt::blue));
    }
    EXPECT_DOUBLE_EQ(grid->footerValue(u"ze"_s, 1), 25);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"wje"_s, 1), 15);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sl"_s, 1), 4);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"je"_s, 1), 40);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"zd0002"_s, 1), 2.5);
    EXPECT_EQ(grid->columnTitle(u"zd0002"_s), u"长度"_s);
    EXPECT_EQ(grid->columnTitle(u"tempbh"_s), u"编号"_s);
    EXPECT_FALSE(grid->visibleFields().contains(u"tempbh"_s)) << "the partner code of every row is no column";
    EXPECT_EQ(grid->dataSet()->value(1, u"tempbh"_s).toString(), u"S1"_s);
    // A title click sorts header and line rows together.
    grid->sortByField(u"je"_s, true);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"je"_s, 1), 40);
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();

    search(sp_gysdzmx_frm, [](QDialog* dialog) {
        ld::test::findRequired<QComboBox>(dialog, "ComboBox78")->setCurrentText(u"采购退货/"_s);
    });
    EXPECT_EQ(responder.lastText(), u"采购单据不规范!"_s);
    EXPECT_EQ(grid->rowCount(), 4);

    // A statement that cannot run says so in its own words.
    responder.clear();
    conn().execute(u"DROP TABLE sp_cgjhjlb"_s);
    search(sp_gysdzmx_frm, [](QDialog* dialog) {
        ld::test::findRequired<QComboBox>(dialog, "ComboBox78")->setCurrentText(QString());
    });
    EXPECT_EQ(responder.lastText(), u"查询过程时出现错误!"_s);
}

// The export menu's items and the buttons follow the statement's f-rights.
TEST_F(StatementWindows, ExportItemsAndRights) {
    gSpUser.czybh = u"00001"_s;
    gSpUser.czyqx = u"07a5f1z_0/07a5f4z_0/"_s;
    ld::shell::actionHandler(u"cwgl_khdzmx"_s)();
    ASSERT_TRUE(sp_khdzmx_frm);
    EXPECT_EQ(sp_khdzmx_frm->windowTitle(), u"客户对帐明细表"_s);
    auto* plain = sp_khdzmx_frm->findChild<QAction*>(u"N63"_s);
    auto* pictures = sp_khdzmx_frm->findChild<QAction*>(u"N64"_s);
    ASSERT_TRUE(plain && pictures);
    EXPECT_EQ(plain->text(), u"客户对帐明细表(无默认图)"_s);
    EXPECT_EQ(pictures->text(), u"客户对帐明细表(有默认图)"_s);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(pictures->isVisible());
    const auto shown = [](const char* name) {
        return ld::test::findRequired<QToolButton>(sp_khdzmx_frm, name)->isVisibleTo(sp_khdzmx_frm);
    };
    EXPECT_TRUE(shown("SpeedButton1"));
    EXPECT_TRUE(shown("SpeedButton78"));
    EXPECT_FALSE(shown("SpeedButton2"));
    EXPECT_FALSE(shown("SpeedButton_wgl"));
    EXPECT_EQ(sp_khdzmx_frm->findChild<QAction*>(u"N301"_s), nullptr);
}

}  // namespace
