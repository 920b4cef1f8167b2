#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "family/document_ops.h"
#include "kit/grid/datagrid.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/peopleforms.h"
#include "masterdata/treeforms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "statistics/ledger_ops.h"
#include "statistics/reports/trade_report_forms.h"
#include "statistics/sp_spkclsls.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

class StatisticsWindows : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个')"_s);
        ld::statistics::registerLedgerActions();
        ld::statistics::registerTradeReportActions();
    }
    void TearDown() override {
        delete sp_spkclsls_frm;
        delete sp_cgjthhhz_frm;
        delete sp_khxsephb_frm;
        ld::masterdata::freePicker(sp_dqselect_frm);
        ld::masterdata::freePicker(sp_hyselect_frm);
        gSpUser.czybh = u"00000"_s;
        gSpUser.czyqx.clear();
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }

    void auditedReceipt(std::vector<std::pair<QString, double>> lines) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        for (const auto& [spbh, sl] : lines)
            d.lines.push_back(ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl}, {u"je"_s, sl * 2}}));
        const SaveResult s = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, {u"00000"_s, {}}, 2);
        ASSERT_TRUE(s.ok()) << s.message.toStdString();
        ASSERT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), s.djbh, {u"00000"_s, {}}, 2).ok());
    }

    // Opens a window's search dialog and runs `inside` while it shows.
    static void withDialog(QWidget* form, const QString& dialogName, const std::function<void(QDialog*)>& inside) {
        QTimer::singleShot(0, [=] {
            auto* dialog = form->findChild<QDialog*>(dialogName);
            ASSERT_NE(dialog, nullptr);
            inside(dialog);
            dialog->close();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(form, "SpeedButton1"), Qt::LeftButton);
    }
};

// Each audited movement is a ledger row with its type and the stock before
// and after; the type box filters by the chosen names.
TEST_F(StatisticsWindows, LedgerListsAuditedMovementsByType) {
    auditedReceipt({{u"A"_s, 5}, {u"B"_s, 2}});
    auditedReceipt({{u"A"_s, 3}});
    conn().execute(u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, cz, spbh, ykcsl, rksl, cksl, hkcsl)"
                   u" VALUES (CURRENT_TIMESTAMP, '01', '总仓', '商品调拨', 'DB1', '审核', 'A', 8, 0, 1, 7)"_s);
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"kcgl_spkclsls"_s)();
    ASSERT_TRUE(sp_spkclsls_frm);
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_spkclsls_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 0) << "the ledger opens empty";
    withDialog(sp_spkclsls_frm, u"sp_spkclslsfind_frm"_s, [](QDialog* dialog) {
        auto* types = ld::test::findRequired<QComboBox>(dialog, "ComboBox1");
        EXPECT_EQ(types->findText(u"组装与装卸"_s), 20);
        ld::test::findRequired<QToolButton>(dialog, "ComboBox1Button");
        types->setCurrentText(u"/采购进货/"_s);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_EQ(grid->rowCount(), 3);
    ld::dataset::DataSet* rows = grid->dataSet();
    // Newest first: the second receipt's line on top.
    struct Want { const char* spbh; double before, in, after; };
    const Want want[] = {{"A", 5, 3, 8}, {"B", 0, 2, 2}, {"A", 0, 5, 5}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows->value(i, u"djlx"_s).toString(), u"采购进货"_s);
        EXPECT_EQ(rows->value(i, u"cz"_s).toString(), u"审核"_s);
        EXPECT_EQ(rows->value(i, u"spbh"_s).toString(), QString::fromLatin1(want[i].spbh));
        EXPECT_DOUBLE_EQ(rows->value(i, u"ykcsl"_s).toDouble(), want[i].before);
        EXPECT_DOUBLE_EQ(rows->value(i, u"rksl"_s).toDouble(), want[i].in);
        EXPECT_DOUBLE_EQ(rows->value(i, u"hkcsl"_s).toDouble(), want[i].after);
    }
    EXPECT_DOUBLE_EQ(grid->footerValue(u"rksl"_s, 1), 10);
    EXPECT_TRUE(responder.messages().empty());
}

// 批量删除 follows its own right; the purge asks first and reports what is left.
TEST_F(StatisticsWindows, LedgerPurgeButtonAndDialog) {
    gSpUser.czybh = u"00001"_s;
    gSpUser.czyqx = u"06c5f1z_0/06c5f7z_0/"_s;
    ld::shell::actionHandler(u"kcgl_spkclsls"_s)();
    ASSERT_TRUE(sp_spkclsls_frm);
    auto* purge = ld::test::findRequired<QToolButton>(sp_spkclsls_frm, "SpeedButton18");
    EXPECT_FALSE(purge->isVisibleTo(sp_spkclsls_frm));
    EXPECT_TRUE(ld::test::findRequired<QToolButton>(sp_spkclsls_frm, "SpeedButton_wgl")->isVisibleTo(sp_spkclsls_frm))
        << "the grid columns take the seventh right";
    delete sp_spkclsls_frm;

    gSpUser.czyqx = u"06c5f6z_0/"_s;
    ld::shell::actionHandler(u"kcgl_spkclsls"_s)();
    purge = ld::test::findRequired<QToolButton>(sp_spkclsls_frm, "SpeedButton18");
    EXPECT_TRUE(purge->isVisibleTo(sp_spkclsls_frm));

    const QDate old = QDate::currentDate().addDays(-100);
    for (int i = 0; i < 12; ++i)
        conn().execute(u"INSERT INTO sp_spkclslsb (czrq, djlx, djbh, cz, spbh) VALUES (?, '采购进货', 'CJ1', '审核', 'A')"_s,
                       {QDateTime(old.addDays(i), QTime(12, 0))});
    ld::test::ScriptedResponder responder;
    responder.answer(false);
    responder.answer(true);
    QString shownCount;
    QTimer::singleShot(0, [&] {
        auto* dialog = sp_spkclsls_frm->findChild<QDialog*>(u"sp_spkclslsdel_frm"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ld::test::findRequired<QDateEdit>(dialog, "DateTimePicker1")->date(),
                  QDate::currentDate().addDays(-90));
        EXPECT_EQ(ld::test::findRequired<QLineEdit>(dialog, "Edit2")->text(), u"12"_s);
        auto* ok = ld::test::findRequired<QPushButton>(dialog, "SpeedButton1");
        QTest::mouseClick(ok, Qt::LeftButton);  // answered no: nothing goes
        EXPECT_EQ(ld::statistics::ledgerRowCount(conn()), 12);
        QTest::mouseClick(ok, Qt::LeftButton);
        shownCount = ld::test::findRequired<QLineEdit>(dialog, "Edit2")->text();
        dialog->close();
    });
    QTest::mouseClick(purge, Qt::LeftButton);
    // The rows of the first eleven days are on or before the day 90 days ago.
    EXPECT_EQ(shownCount, u"1"_s);
    EXPECT_EQ(ld::statistics::ledgerRowCount(conn()), 1);
    EXPECT_EQ(responder.lastText(), u"数据删除成功,目前剩下1笔数据!"_s);
}

TEST_F(StatisticsWindows, PurchaseSummaryOpensFromItsActionAndSearches) {
    auditedReceipt({{u"A"_s, 5}, {u"B"_s, 2}});
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"cggl_cgjthhhz"_s)();
    ASSERT_TRUE(sp_cgjthhhz_frm);
    EXPECT_EQ(sp_cgjthhhz_frm->windowTitle(), u"采购进退换货汇总表"_s);
    withDialog(sp_cgjthhhz_frm, u"sp_cgjthhhzfind_frm"_s, [](QDialog* dialog) {
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
    });
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_cgjthhhz_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sumsl"_s, 1), 7);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sumwqsje"_s, 1), 14);
    EXPECT_TRUE(responder.messages().empty());
}

// The customer ranking's region and industry boxes show the picked tree
// node's name; the search keeps the customers of that node and of every node
// below it, and the tree's root clears the box and its condition.
TEST_F(StatisticsWindows, CustomerRankingPicksRegionAndIndustryFromTheirTrees) {
    using ld::masterdata::Tree;
    const auto node = [this](Tree t, const QString& parent, const QString& name) {
        const ld::masterdata::Outcome o = addTreeNode(conn(), ld::masterdata::treeKind(t), parent, name);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return o.code;
    };
    const QString east = node(Tree::Region, {}, u"华东"_s);
    const QString shanghai = node(Tree::Region, east, u"上海"_s);
    const QString south = node(Tree::Region, {}, u"华南"_s);
    const QString making = node(Tree::Industry, {}, u"制造"_s);
    const QString retail = node(Tree::Industry, {}, u"零售"_s);
    struct Customer { const char* code; QString region, regionName, industry, industryName; double amount; };
    const Customer customers[] = {{"K1", shanghai, u"上海"_s, making, u"制造"_s, 100},
                                  {"K2", east, u"华东"_s, retail, u"零售"_s, 200},
                                  {"K3", south, u"华南"_s, making, u"制造"_s, 400}};
    int n = 0;
    for (const Customer& c : customers) {
        const QString djbh = u"XC%1"_s.arg(++n, 4, 10, QLatin1Char('0'));
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dqbh, dqmc, hybh, hymc) VALUES (?, ?, ?, ?, ?, ?)"_s,
                       {QString::fromLatin1(c.code), u"客户"_s + QString::fromLatin1(c.code), c.region, c.regionName,
                        c.industry, c.industryName});
        conn().execute(u"INSERT INTO sp_xschb (djbh, kdrq, wldwbh, ckmc, sfsh, sfzf) VALUES (?, ?, ?, '总仓', 'Y', 'N')"_s,
                       {djbh, QDateTime(QDate::currentDate(), QTime(9, 0)), QString::fromLatin1(c.code)});
        conn().execute(u"INSERT INTO sp_xschjlb (djbh, spbh, spdwmc, sl, je) VALUES (?, 'A', '个', 1, ?)"_s,
                       {djbh, c.amount});
    }
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"xsgl_khxsephb"_s)();
    ASSERT_TRUE(sp_khxsephb_frm);
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_khxsephb_frm, "DBGridEh1");
    // The ranked customers with their amounts, highest first.
    std::vector<std::pair<QString, double>> ranked;
    withDialog(sp_khxsephb_frm, u"sp_khxsephbfind_frm"_s, [&](QDialog* dialog) {
        auto* region = ld::test::findRequired<QLineEdit>(dialog, "Edit60");
        auto* industry = ld::test::findRequired<QLineEdit>(dialog, "Edit61");
        EXPECT_TRUE(region->isReadOnly());
        EXPECT_TRUE(industry->isReadOnly());
        // Picks `code` (the root for none) in the tree picker the button opens.
        const auto pick = [&](const char* button, const QString& code) {
            QTimer::singleShot(0, [code] {
                auto* picker = qobject_cast<ld::masterdata::TreePicker*>(QApplication::activeModalWidget());
                ASSERT_NE(picker, nullptr);
                ASSERT_TRUE(picker->panel()->selectCode(code.isEmpty() ? ld::masterdata::treeRootCode() : code));
                QTest::mouseClick(ld::test::findRequired<QPushButton>(picker, "btnPick"), Qt::LeftButton);
            });
            QTest::mouseClick(ld::test::findRequired<QToolButton>(dialog, button), Qt::LeftButton);
        };
        const auto search = [&] {
            QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
            ranked.clear();
            for (int r = 0; r < grid->rowCount(); ++r)
                ranked.emplace_back(grid->dataSet()->value(r, u"wldwbh"_s).toString(),
                                    grid->dataSet()->value(r, u"sumwqsje"_s).toDouble());
        };
        using Ranked = std::vector<std::pair<QString, double>>;
        pick("SpeedButton4", east);
        EXPECT_EQ(region->text(), u"华东"_s);
        search();
        EXPECT_EQ(ranked, (Ranked{{u"K2"_s, 200}, {u"K1"_s, 100}})) << "the region and its sub-region";
        pick("SpeedButton3", making);
        EXPECT_EQ(industry->text(), u"制造"_s);
        search();
        EXPECT_EQ(ranked, (Ranked{{u"K1"_s, 100}}));
        pick("SpeedButton4", {});
        EXPECT_EQ(region->text(), QString()) << "the root is no region";
        search();
        EXPECT_EQ(ranked, (Ranked{{u"K3"_s, 400}, {u"K1"_s, 100}}));
    });
    EXPECT_TRUE(responder.messages().empty());
}

// The salesperson code of the performance search comes from the staff picker.
TEST_F(StatisticsWindows, SalespersonPerformancePicksTheSalespersonFromTheStaff) {
    conn().execute(u"INSERT INTO sp_ryb (rybh, ryxm, ryty) VALUES ('00007', '李四', 'N')"_s);
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"xsgl_ywyyjmx"_s)();
    ASSERT_TRUE(sp_ywyyjmx_frm);
    withDialog(sp_ywyyjmx_frm, u"sp_ywyyjmxfind_frm"_s, [](QDialog* dialog) {
        QTimer::singleShot(0, [] {
            auto* picker = dynamic_cast<Tsp_ryselect_frm*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            auto* staff = ld::test::findRequired<QTableView>(picker, "DBGridEh1");
            ASSERT_EQ(staff->model()->rowCount(), 1);
            staff->setCurrentIndex(staff->model()->index(0, 0));
            QTest::keyClick(staff, Qt::Key_Return);  // Enter picks
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(dialog, "SpeedButton5"), Qt::LeftButton);
        EXPECT_EQ(ld::test::findRequired<QLineEdit>(dialog, "Edit2")->text(), u"00007"_s);
    });
    EXPECT_TRUE(responder.messages().empty());
}

}  // namespace
