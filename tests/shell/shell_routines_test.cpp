// The shared routines with widgets or globals: stock unit cost with its
// message, the code tree, the report context and the designer wiring, the
// splash window, the account-set chooser and the connection settings.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "database/accountset.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportdesigner.h"
#include "kit/report/reportstore.h"
#include "kit/settings/datafolder.h"
#include "kit/settings/scramble.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_ljsz.h"
#include "shell/sp_public.h"
#include "shell/sp_ztxz.h"
#include "shell/startup.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class SharedRoutines : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00001"_s, u"张三"_s, QString()};
        gSpGsxx = {u"星辰贸易有限公司"_s, u"某路1号"_s, u"010-1234"_s, u"010-5678"_s};
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj) VALUES ('A', '螺丝', '个', 1.5, 2)"_s);
    }
    void TearDown() override {
        ld::shell::setBusinessDb(nullptr);
        gSpUser = {};
        gSpGsxx = {};
        gReportKey.clear();
        gReportCaption.clear();
        DbTest::TearDown();
    }
    ld::test::ScriptedResponder responder;
};

QTreeWidgetItem* child(QTreeWidgetItem* parent, int i) { return parent ? parent->child(i) : nullptr; }
QString codeOf(QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toString() : QString(); }

}  // namespace

TEST_F(SharedRoutines, StockUnitCostAnswersTheCostOrN) {
    struct Case { const char* name; const char* method; const char* ckmc; const char* answer; bool message; };
    const Case cases[] = {
        {"cost_price_method", nullptr, "总仓", "1.5", false},
        {"purchase_price_method", "商品进价", "总仓", "2", false},
        {"warehouse_method_unknown_warehouse", "移动平均法", "没有的仓库", "N", true},
    };
    for (const Case& k : cases) {
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        if (k.method)
            conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s, {QString::fromUtf8(k.method)});
        responder.clear();
        EXPECT_EQ(ld::shell::GetStockUnitCost(QString::fromUtf8(k.ckmc), u"A"_s), QString::fromUtf8(k.answer)) << k.name;
        EXPECT_EQ(responder.saw(u"执行语句时出现错误,无返回值!"_s), k.message) << k.name;
    }
}

TEST_F(SharedRoutines, StockUnitCostRunsInsideTheCallersTransactionAndReportsFaults) {
    {
        ld::db::Transaction t(conn());
        conn().execute(u"UPDATE sp_spb SET spcbj = 7 WHERE spbh = 'A'"_s);
        EXPECT_EQ(ld::shell::GetStockUnitCost(u"总仓"_s, u"A"_s), u"7"_s) << "sees the caller's own change";
        EXPECT_EQ(conn().transactionDepth(), 1);
    }
    EXPECT_EQ(conn().transactionDepth(), 0);
    conn().failStatement(1);
    EXPECT_EQ(ld::shell::GetStockUnitCost(u"总仓"_s, u"A"_s), u"N"_s);
    conn().failStatement(0);
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_FALSE(responder.texts().first().isEmpty());
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST(CodeTree, NodesHangUnderTheirParentsInAnyOrderAndAnySize) {
    QTreeWidget tree;
    QList<QPair<QString, QString>> rows = {
        {u"000000020001"_s, u"苹果"_s}, {u"00000002"_s, u"水果"_s}, {u"00000001"_s, u"文具"_s},
        {u"000099990001"_s, u"孤儿"_s},  // parent 00009999 is missing
        {u"0000000200010001"_s, u"红富士"_s}};
    // Far more than ten thousand categories still build.
    for (int i = 1; i <= 12000; ++i) rows.append({u"00000001"_s + u"%1"_s.arg(i, 4, 36, QChar(u'0')), u"笔%1"_s.arg(i)});
    ld::shell::BuildCodeTree(u"商品分类"_s, &tree, rows);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), u"商品分类"_s);
    EXPECT_EQ(codeOf(root), u"0000"_s);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(codeOf(child(root, 0)), u"00000001"_s) << "siblings in code order";
    EXPECT_EQ(child(root, 0)->childCount(), 12000);
    QTreeWidgetItem* fruit = child(root, 1);
    EXPECT_EQ(fruit->text(0), u"水果"_s);
    EXPECT_EQ(child(fruit, 0)->text(0), u"苹果"_s);
    EXPECT_EQ(child(child(fruit, 0), 0)->text(0), u"红富士"_s);
    EXPECT_EQ(codeOf(child(child(fruit, 0), 0)), u"0000000200010001"_s);
    EXPECT_EQ(child(root, 2)->text(0), u"孤儿"_s) << "a missing parent leaves the node under the root";

    ld::shell::BuildCodeTree(u"部门"_s, &tree, {});
    ASSERT_EQ(tree.topLevelItemCount(), 1) << "the tree is emptied first";
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
}

TEST_F(SharedRoutines, ReportContextAndCompanyNameComeFromTheGlobals) {
    const ld::report::ReportContext ctx = ld::shell::reportContext(u"sp_cgjhgl_frm"_s, u"采购进货管理"_s);
    EXPECT_EQ(ctx.conn, &conn());
    EXPECT_EQ(ctx.key, u"sp_cgjhgl_frm"_s);
    EXPECT_EQ(ctx.caption, u"采购进货管理"_s);
    EXPECT_EQ(ctx.czybh, u"00001"_s);
    EXPECT_EQ(ctx.czyxm, u"张三"_s);
    EXPECT_EQ(ctx.gsmc, u"星辰贸易有限公司"_s);
    EXPECT_EQ(ctx.lxdh, u"010-1234"_s);
    EXPECT_EQ(ctx.gscz, u"010-5678"_s);

    ld::report::ReportTemplate t = ld::report::buildDefaultTemplate({.caption = u"采购进货管理"_s});
    ASSERT_NE(t.findObject(u"YMemo100"_s), nullptr);
    ld::shell::SetReportCompanyName(t);
    EXPECT_EQ(t.findObject(u"YMemo100"_s)->text, u"星辰贸易有限公司"_s);
    ld::report::ReportTemplate bare;
    ld::shell::SetReportCompanyName(bare);  // no such object: nothing happens
    EXPECT_TRUE(bare.bands.empty());
}

TEST_F(SharedRoutines, DesignerSavesThroughTheDialogWhileTheKeyIsSetAndClearsIt) {
    const ld::report::ReportTemplate fallback = ld::report::buildDefaultTemplate({.caption = u"商品列表"_s});
    QPointer<ld::report::ReportDesigner> d =
        ld::shell::designReport(nullptr, u"sp_splb_frm"_s, u"商品列表"_s, fallback);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ld::shell::frDesigner1(), d.data());
    EXPECT_EQ(d->objectName(), u"frDesigner1"_s);
    EXPECT_EQ(gReportKey, u"sp_splb_frm"_s);
    EXPECT_EQ(gReportCaption, u"商品列表"_s);

    // Save: the report-save dialog opens and stores under the key with the caption.
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogSeen = dialog->windowTitle() == u"保存报表"_s;
        findRequired<QPushButton>(dialog, u"btnDatabase"_s)->click();
    });
    findRequired<QPushButton>(d, u"btnSave"_s)->click();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(conn().scalar(u"SELECT bbmc FROM sp_reportb WHERE bbbh = 'sp_splb_frm'"_s).toString(), u"商品列表"_s);
    EXPECT_EQ(conn().scalar(u"SELECT cj_rbh FROM sp_reportb WHERE bbbh = 'sp_splb_frm'"_s).toString(), u"00001"_s);

    // A second design closes the first; the first's late end leaves the second's globals.
    QPointer<ld::report::ReportDesigner> second =
        ld::shell::designReport(nullptr, u"sp_khlb_frm"_s, u"客户列表"_s, fallback);
    ASSERT_NE(second, nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(gReportKey, u"sp_khlb_frm"_s);
    EXPECT_EQ(gReportCaption, u"客户列表"_s);
    d = second;

    // Closing empties both globals; a save with the key empty stores nothing.
    d->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(gReportKey.isEmpty());
    EXPECT_TRUE(gReportCaption.isEmpty());
    EXPECT_EQ(ld::shell::frDesigner1(), nullptr);
    conn().execute(u"DELETE FROM sp_reportb"_s);
    ld::shell::frDesigner1SaveReport(nullptr, fallback);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_reportb"_s));
}

TEST_F(SharedRoutines, DesignerThatFailsToOpenLeavesTheGlobalsEmpty) {
    conn().execute(u"INSERT INTO sp_reportb (bbbh, bbmc, zdybb, mrbb) VALUES ('sp_bad_frm', 'x', 'garbage', 'garbage')"_s);
    EXPECT_EQ(ld::shell::designReport(nullptr, u"sp_bad_frm"_s, u"坏报表"_s, {}), nullptr);
    EXPECT_TRUE(gReportKey.isEmpty());
    EXPECT_TRUE(gReportCaption.isEmpty());
    EXPECT_TRUE(responder.saw(u"查询报表出现错误,可能是数据库连接中断引起的!"_s));

    conn().failStatement(1);
    EXPECT_EQ(ld::shell::designReport(nullptr, u"sp_other_frm"_s, u"别的"_s, {}), nullptr);
    conn().failStatement(0);
    EXPECT_TRUE(gReportKey.isEmpty());
}

TEST(Splash, ClosesItselfWhenItsTimeIsUp) {
    qunsetenv("LEDGERDESK_SPLASH_MS");
    EXPECT_EQ(ld::shell::SplashWindow::duration(), 3000);
    qputenv("LEDGERDESK_SPLASH_MS", "40");
    ld::shell::SplashWindow splash;
    qunsetenv("LEDGERDESK_SPLASH_MS");
    EXPECT_EQ(splash.timer()->interval(), 40);
    EXPECT_EQ(splash.windowTitle(), u"启动界面"_s);
    QSignalSpy finished(&splash, &ld::shell::SplashWindow::finished);
    splash.start();
    EXPECT_TRUE(splash.isVisible());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(splash.isVisible());
}

TEST(AccountSetChooser, PreselectsTheInitialSetAndAnswersTheChoice) {
    ld::test::ScriptedResponder responder;
    std::vector<ld::database::AccountSetEntry> sets(3);
    sets[0].sjkmc = u"a1"_s, sets[0].ztmc = u"总公司"_s;
    sets[1].sjkmc = u"b2"_s, sets[1].ztmc = u"分公司"_s;
    sets[2].sjkmc = u"c3"_s, sets[2].ztmc = u"测试账套"_s;
    Tsp_ztxz_frm chooser(sets, u"分公司"_s);
    chooser.show();
    auto* list = findRequired<QListWidget>(&chooser, u"ListView1"_s);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentItem()->text(), u"分公司"_s);
    EXPECT_FALSE(findRequired<QPushButton>(&chooser, u"SpeedButton1"_s)->isVisible());
    list->setCurrentRow(2);
    findRequired<QPushButton>(&chooser, u"BitBtn1"_s)->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosen().sjkmc, u"c3"_s);

    Tsp_ztxz_frm other(sets, u"没有这个"_s);
    other.setOtherServerVisible(true);
    other.show();
    EXPECT_EQ(findRequired<QListWidget>(&other, u"ListView1"_s)->currentRow(), 0) << "the first when none matches";
    findRequired<QPushButton>(&other, u"SpeedButton1"_s)->click();
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_TRUE(other.otherServerChosen());

    Tsp_ztxz_frm empty({}, QString());
    empty.show();
    findRequired<QPushButton>(&empty, u"BitBtn1"_s)->click();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_EQ(responder.lastText(), u"请选择账套!"_s);
}

TEST(ConnectionSettings, AutomaticLocalSetUpCreatesTheAccountSetAndWritesTheFiles) {
    ld::test::ScriptedResponder responder;
    QTemporaryDir home;
    const QByteArray before = qgetenv("LEDGERDESK_HOME");
    qputenv("LEDGERDESK_HOME", home.path().toUtf8());
    {
        Tsp_ljsz_frm form;
        form.show();
        findRequired<QRadioButton>(&form, u"RadioButton1"_s)->click();
        EXPECT_FALSE(findRequired<QLineEdit>(&form, u"Edit_ym"_s)->isEnabled()) << "no server for the local set-up";
        findRequired<QLineEdit>(&form, u"Edit_sjk"_s)->setText(u"demo_set"_s);
        findRequired<QLineEdit>(&form, u"Edit_ztmc"_s)->setText(u"演示账套"_s);

        // A new account set needs the administrator's password first.
        findRequired<QPushButton>(&form, u"BitBtn1"_s)->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(responder.lastText(), u"新建账套时请输入系统管理员的密码!"_s);

        QTest::keyClicks(findRequired<QLineEdit>(&form, u"Edit_admin"_s), u"s3cret!"_s);
        findRequired<QPushButton>(&form, u"BitBtn1"_s)->click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << responder.texts().join(u"|"_s).toStdString();
    }
    const ld::shell::ConnectFile f = ld::shell::readConnectFile(ld::shell::connectFilePath());
    EXPECT_TRUE(f.ym.isEmpty());
    EXPECT_EQ(f.sjk, u"demo_set"_s);
    ld::settings::IniFile ini(ld::shell::settingsIniPath());
    EXPECT_EQ(ini.text(ld::shell::keys::kDlfs), u"1"_s);
    EXPECT_EQ(ini.text(ld::shell::keys::kInitialCatalog), u"演示账套"_s);
    const auto where = ld::shell::accountSetServer(f, ld::settings::dataFolder());
    auto catalog = ld::database::openCatalog(where);
    const auto sets = ld::database::listAccountSets(*catalog, u"demo_set"_s);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().ztmc, u"演示账套"_s);
    EXPECT_TRUE(ld::database::accountSetExists(where, u"demo_set"_s));

    // The remote way wants a server name.
    {
        Tsp_ljsz_frm form;
        form.show();
        findRequired<QRadioButton>(&form, u"RadioButton3"_s)->click();
        findRequired<QLineEdit>(&form, u"Edit_ym"_s)->clear();
        findRequired<QPushButton>(&form, u"BitBtn1"_s)->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(responder.lastText(), u"请输入服务器名称!"_s);
    }
    qputenv("LEDGERDESK_HOME", before);
}
