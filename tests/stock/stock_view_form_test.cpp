#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkc.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;

namespace {

class StockView : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        // Stock rows as the stock routines leave them.
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('01', 'A', 5), ('02', 'A', -2), ('01', 'B', 0)"_s);
    }
    void TearDown() override {
        delete sp_spkc_frm;
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(StockView, BothPagesAndTheQuantityFilter) {
    ld::stock::registerActions();
    ld::shell::actionHandler(u"kcgl_spkc"_s)();
    ASSERT_TRUE(sp_spkc_frm);
    auto* totals = ld::test::findRequired<ld::grid::DataGrid>(sp_spkc_frm, "DBGridEh1");
    EXPECT_EQ(totals->rowCount(), 2);
    EXPECT_DOUBLE_EQ(totals->footerValue(u"sumkcsl"_s, 1), 3);
    auto* combo = ld::test::findRequired<QComboBox>(sp_spkc_frm, "ComboBox1");
    combo->setCurrentText(u">0"_s);
    EXPECT_FALSE(totals->isRowHidden(0));
    EXPECT_TRUE(totals->isRowHidden(1)) << "B has no stock";

    auto* tabs = ld::test::findRequired<QTabWidget>(sp_spkc_frm, "PageControl1");
    tabs->setCurrentIndex(1);
    auto* per = ld::test::findRequired<ld::grid::DataGrid>(sp_spkc_frm, "DBGridEh4");
    EXPECT_EQ(per->rowCount(), 3);
    EXPECT_EQ(per->columnTitle(u"ckmc"_s), u"仓库名称"_s);
}

}  // namespace
