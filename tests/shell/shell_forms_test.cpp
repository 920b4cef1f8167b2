#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "database/operator_roles.h"
#include "database/schema_upgrade.h"
#include "shell/sp_admin.h"
#include "shell/globals.h"
#include "shell/mdichild.h"
#include "shell/session.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "shell/sp_login.h"
#include "shell/sp_main.h"
#include "shell/startup.h"
#include "support/earlier_set.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class ShellForms : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        gSpUser = {};
        gSpSz = {};
    }
    void login(const QString& code, const QString& password) { login(conn(), code, password); }
    void login(ld::db::Connection& c, const QString& code, const QString& password) {
        auto* form = new Tsp_login_frm(c);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        findRequired<QLineEdit>(form, u"Edit1"_s)->setText(code);
        QTest::keyClicks(findRequired<QLineEdit>(form, u"Edit2"_s), password);
        QTest::mouseClick(findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
        m_result = form->result();
        form->close();
    }
    QTemporaryDir m_home;
    int m_result = -1;
};

TEST_F(ShellForms, LoginThroughTheWidgetsFillsTheSession) {
    ld::test::ScriptedResponder r;
    login(u"00000"_s, ld::test::testAdminPassword());
    EXPECT_EQ(m_result, QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(gSpUser.czybh, u"00000"_s);
    EXPECT_EQ(gSpGsxx.gsmc, u"测试公司"_s);
    EXPECT_EQ(gSpSz.jegs, u"0.##"_s);
    EXPECT_EQ(ld::shell::readLastOperator(m_home.path()), u"00000"_s);
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_czrzb WHERE nr = '登录系统' AND czybh = '00000'"_s));
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_czrzb WHERE nr LIKE ?"_s, {u"%"_s + ld::test::testAdminPassword() + u"%"_s}));
}

// The demo account set's administrator, whose password the README gives,
// changes it at the first login: closed without a change, no login; changed,
// the login goes on and the next one asks nothing.
TEST_F(ShellForms, TheDemoSetsFirstLoginAsksForANewPassword) {
    ld::database::giveInitialPassword(conn(), u"00000"_s);
    const auto onPasswordChange = [](std::function<void(QWidget*)> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w->objectName() != u"sp_xgmm_frm"_s) continue;
                poll->stop();
                poll->deleteLater();
                act(w);
                return;
            }
        });
        poll->start(10);
    };
    ld::test::ScriptedResponder r;
    onPasswordChange([](QWidget* w) { w->close(); });
    login(u"00000"_s, ld::test::testAdminPassword());
    EXPECT_NE(m_result, QDialog::Accepted);
    EXPECT_EQ(r.texts(), QStringList{ld::shell::kDemoPasswordMustChange});
    EXPECT_TRUE(gSpUser.czybh.isEmpty());

    r.clear();
    onPasswordChange([](QWidget* w) {
        findRequired<QLineEdit>(w, u"Edit1"_s)->setText(ld::test::testAdminPassword());
        findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"own-pw-1"_s);
        findRequired<QLineEdit>(w, u"Edit3"_s)->setText(u"own-pw-1"_s);
        QTest::mouseClick(findRequired<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
    });
    login(u"00000"_s, ld::test::testAdminPassword());
    EXPECT_EQ(m_result, QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r.texts(), (QStringList{ld::shell::kDemoPasswordMustChange, u"密码修改成功!"_s}));

    r.clear();
    gSpUser = {};
    login(u"00000"_s, u"own-pw-1"_s);
    EXPECT_EQ(m_result, QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(u"|"_s).toStdString();
}

// Before anyone logs in the login lists the account set's companies, each
// under its code, and the session takes the one chosen.
TEST_F(ShellForms, TheLoginListsTheCompaniesBeforeAnyoneLogsIn) {
    ASSERT_TRUE(ld::shell::saveCompany(conn(), u"99"_s, {u"第二公司"_s, u"二路"_s, u"555"_s, u"556"_s}).ok());
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(conn());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    auto* box = findRequired<QComboBox>(form, u"ComboBox1"_s);
    const auto companies = ld::shell::listCompanies(conn());
    ASSERT_GE(companies.size(), 2u);
    ASSERT_EQ(box->count(), int(companies.size()));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemText(i), companies[size_t(i)].info.gsmc) << i;
        EXPECT_EQ(box->itemData(i).toString(), companies[size_t(i)].gsbh) << i;
    }
    box->setCurrentIndex(box->findData(u"99"_s));
    findRequired<QLineEdit>(form, u"Edit1"_s)->setText(u"00000"_s);
    QTest::keyClicks(findRequired<QLineEdit>(form, u"Edit2"_s), ld::test::testAdminPassword());
    QTest::mouseClick(findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(gSpGsxx.gsmc, u"第二公司"_s);
    EXPECT_EQ(gSpGsxx.lxdh, u"555"_s);
    form->close();
}

TEST_F(ShellForms, ThreeWrongPasswordsEndTheLogin) {
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(conn());
    form->show();
    findRequired<QLineEdit>(form, u"Edit1"_s)->setText(u"00000"_s);
    for (int i = 0; i < 3; ++i) {
        findRequired<QLineEdit>(form, u"Edit2"_s)->setText(u"wrong"_s);
        QTest::mouseClick(findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    }
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(r.saw(ld::shell::kWrongPassword));
    EXPECT_EQ(r.lastText(), ld::shell::kThreeFailures);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
    delete form;
}

// The login is wide enough for its whole title bar: its caption, the
// program's name the window system adds and the bar's three buttons.
TEST_F(ShellForms, TheLoginsTitleBarShowsItsCaptionWhole) {
    ld::test::ScriptedResponder r;
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(ld::shell::applicationTitle());
    auto restore = qScopeGuard([&] { QGuiApplication::setApplicationDisplayName(before); });
    Tsp_login_frm form(conn());
    form.show();
    EXPECT_EQ(form.windowTitle(), u"系统登录"_s);
    const QFontMetrics bar(QApplication::font("QMdiSubWindowTitleBar"));
    const int title = bar.horizontalAdvance(u"系统登录 \u2014 进销存管理系统"_s);
    const int buttons = 3 * 32;
    EXPECT_GE(form.width(), title + buttons) << "title " << title << " px in a " << form.width() << " px window";
}

// 修改密码's 确定 and 退出 stand side by side on one row, of one width.
TEST_F(ShellForms, ThePasswordChangesTwoButtonsHaveOneWidth) {
    ld::test::ScriptedResponder r;
    Tsp_xgmm_frm form(conn(), u"00000"_s);
    form.show();
    QApplication::processEvents();
    auto* ok = findRequired<QPushButton>(&form, u"BitBtn1"_s);
    auto* quit = findRequired<QPushButton>(&form, u"BitBtn2"_s);
    EXPECT_EQ(ok->width(), quit->width());
    EXPECT_EQ(ok->y(), quit->y());
    EXPECT_LT(ok->x(), quit->x());
    EXPECT_TRUE(ld::test::partsOffScreen(&form).isEmpty()) << ld::test::partsOffScreen(&form).join(u"; "_s).toStdString();
}

// 公司信息's 保存 and 退出 stand side by side, each the size of its text,
// however wide the window (it fills the main window's area).
TEST_F(ShellForms, TheCompanyFormsButtonsKeepTheSizeOfTheirText) {
    ld::test::ScriptedResponder r;
    ld::shell::setBusinessDb(&conn());
    auto unset = qScopeGuard([] { ld::shell::setBusinessDb(nullptr); });
    Tsp_gsxx_frm form;
    form.resize(1200, 600);
    form.show();
    QApplication::processEvents();
    auto* ok = findRequired<QPushButton>(&form, u"BitBtn1"_s);
    auto* quit = findRequired<QPushButton>(&form, u"BitBtn2"_s);
    EXPECT_EQ(quit->text(), u"退出&Q"_s);
    EXPECT_EQ(quit->width(), quit->sizeHint().width());
    EXPECT_EQ(ok->width(), ok->sizeHint().width());
    EXPECT_EQ(ok->y(), quit->y());
    EXPECT_LT(ok->x(), quit->x());
    EXPECT_LT(quit->x() - ok->geometry().right(), 20) << "beside 保存";
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(u" | "_s).toStdString();
}

TEST_F(ShellForms, WrongVersionAllowsNoLogin) {
    conn().execute(u"UPDATE sp_xtbb SET bbh = 'V0.0'"_s);
    ld::test::ScriptedResponder r;
    login(u"00000"_s, ld::test::testAdminPassword());
    EXPECT_NE(m_result, QDialog::Accepted);
    EXPECT_TRUE(r.saw(u"数据库与此系统版本不符合,请与供应商联系!"_s));
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
}

// An account set of the first version with documents is brought up to date
// as it is opened, and the login says so before it takes the operator.
TEST_F(ShellForms, LoginOnAnAccountSetOfAnEarlierVersionUpgradesItAndSaysSo) {
    ld::test::ScratchDatabase earlier;
    ld::test::createFirstDocumentsSet(earlier.conn());
    ld::test::ScriptedResponder r;
    login(earlier.conn(), u"00000"_s, ld::test::testAdminPassword());
    EXPECT_EQ(m_result, QDialog::Accepted);
    EXPECT_EQ(r.texts(), QStringList{u"账套数据库已从结构版本 1 升级到结构版本 "_s +
                                     QString::number(ld::database::kSchemaVersion) +
                                     u",从现在起使用此账套的每台电脑都必须运行本版本的程序!"_s});
    EXPECT_EQ(ld::database::storedSchemaVersion(earlier.conn()), ld::database::kSchemaVersion);
    EXPECT_EQ(gSpGsxx.gsmc, u"早期公司"_s);
    EXPECT_EQ(earlier.conn().scalar(u"SELECT COUNT(*) FROM sp_czrzb WHERE nr = '登录系统'"_s).toInt(), 1);

    // The next login finds it current and says nothing of it.
    r.clear();
    login(earlier.conn(), u"00000"_s, ld::test::testAdminPassword());
    EXPECT_EQ(m_result, QDialog::Accepted);
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(u"|"_s).toStdString();
}

// An account set a newer program made is not logged into; the message names
// both schema versions, and the account set is left as it is.
TEST_F(ShellForms, LoginOnAnAccountSetOfANewerProgramIsRefusedNamingBothVersions) {
    const int newer = ld::database::kSchemaVersion + 1;
    conn().execute(u"UPDATE sp_xtbb SET jgbb = ?"_s, {newer});
    ld::test::ScriptedResponder r;
    login(u"00000"_s, ld::test::testAdminPassword());
    EXPECT_NE(m_result, QDialog::Accepted);
    const QString refusal = u"此账套的数据库结构版本为 "_s + QString::number(newer) + u",本程序的数据库结构版本为 "_s +
                            QString::number(ld::database::kSchemaVersion) +
                            u",账套由更新版本的程序建立,请使用新版本的程序登录!"_s;
    ASSERT_FALSE(r.texts().isEmpty());
    for (const QString& text : r.texts()) EXPECT_EQ(text, refusal);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
    EXPECT_EQ(ld::database::storedSchemaVersion(conn()), newer);
}

class TestChild : public ld::shell::MdiChild {
public:
    TestChild() {
        setObjectName(u"sp_cgjhgl_frm"_s);
        setWindowTitle(u"采购进货管理"_s);
    }
};
QPointer<TestChild> g_child;

TEST_F(ShellForms, MainWindowFollowsRightsAndKeepsOneTabPerChild) {
    ld::test::ScriptedResponder r;
    gSpUser = {u"00009"_s, u"李四"_s, u"04z_3/04a3z_3/04a3f1z_2/04a3f2z_1/"_s};
    // As the program's start sets them up.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(ld::shell::applicationTitle());
    ASSERT_TRUE(ld::shell::installQtTranslator());
    auto* main = new Tsp_main_frm;
    sp_main_frm = main;
    main->setConnection(database().openAnother());
    ld::shell::registerShellActions();
    ld::shell::registerAction(u"cggl_cgjhgl"_s, [] {
        if (!g_child) g_child = new TestChild;
        ld::shell::showChild(g_child);
    });
    main->applyRights();
    main->show();

    QAction* granted = main->action(u"cggl_cgjhgl"_s);
    ASSERT_NE(granted, nullptr);
    EXPECT_TRUE(granted->isVisible());
    EXPECT_TRUE(granted->isEnabled());
    QAction* noForm = main->action(u"cggl_cgjhrbb"_s);
    EXPECT_FALSE(noForm->isVisible()) << "state 1 hides it";
    EXPECT_FALSE(main->action(u"xtsz_czygl"_s)->isVisible()) << "administration stays with 00000";
    EXPECT_FALSE(main->runAction(u"xtsz_czygl"_s)) << "a hidden action cannot be started";
    EXPECT_TRUE(main->action(u"fzsz_zxdl"_s)->isVisible());

    // The tree holds only what the menu shows.
    QStringList treeActions;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
        if (!i->data(0, Qt::UserRole + 1).toString().isEmpty()) treeActions << i->data(0, Qt::UserRole + 1).toString();
        for (int k = 0; k < i->childCount(); ++k) walk(i->child(k));
    };
    for (int k = 0; k < main->navigationTree()->topLevelItemCount(); ++k) walk(main->navigationTree()->topLevelItem(k));
    EXPECT_TRUE(treeActions.contains(u"cggl_cgjhgl"_s));
    EXPECT_FALSE(treeActions.contains(u"cggl_cgjhrbb"_s));
    EXPECT_FALSE(treeActions.contains(u"xtsz_sjqk"_s));

    QTabBar* tabs = findRequired<QTabBar>(main, u"TabSet1"_s);
    EXPECT_EQ(tabs->count(), 0);
    // The start page shows while no form is open.
    QLabel* start = findRequired<QLabel>(main, u"StartPage"_s);
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->text().endsWith(u"\n操作员: 00009 李四"_s)) << start->text().toStdString();
    granted->trigger();
    ASSERT_TRUE(g_child);
    EXPECT_FALSE(start->isVisible());
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), u"采购进货管理"_s);
    // The title names the program once: the window system adds its name to
    // a title that does not end with it.
    QApplication::processEvents();
    EXPECT_EQ(main->windowTitle(), u"[采购进货管理] - 进销存管理系统"_s);
    EXPECT_TRUE(main->windowTitle().endsWith(QGuiApplication::applicationDisplayName()));
    EXPECT_TRUE(main->runAction(u"cggl_cgjhgl"_s));
    EXPECT_EQ(tabs->count(), 1) << "a second use brings the same window forward";
    g_child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_FALSE(g_child);
    EXPECT_TRUE(start->isVisible());
    // Closed as the event loop runs on its own, the last form's frame goes
    // after the form: the start page comes back once it is gone.
    granted->trigger();
    ASSERT_TRUE(g_child);
    EXPECT_FALSE(start->isVisible());
    g_child->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return start->isVisible(); }, 2000)) << "the start page after the last form";

    r.answer(true);
    main->close();
    EXPECT_TRUE(r.saw(u"真的要退出本系统吗?"_s));
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_czrzb WHERE nr = '退出系统' AND czybh = '00009'"_s));
    delete main;
    QApplication::setApplicationDisplayName(displayName);
}

TEST_F(ShellForms, AdministratorSeesAdministrationAndDisabledActionsWithoutForms) {
    gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
    auto* main = new Tsp_main_frm;
    main->setConnection(database().openAnother());
    ld::shell::registerShellActions();
    main->applyRights();
    EXPECT_TRUE(main->action(u"xtsz_czygl"_s)->isVisible());
    EXPECT_TRUE(main->action(u"xtsz_czygl"_s)->isEnabled());
    EXPECT_TRUE(main->action(u"kcgl_spkclsls"_s)->isVisible());
    EXPECT_FALSE(main->action(u"kcgl_spkclsls"_s)->isEnabled()) << "no form yet: disabled, not hidden";
    EXPECT_FALSE(main->action(u"xsgl_ywyyjmx"_s)->isVisible()) << "sales performance is off";
    EXPECT_TRUE(main->runAction(u"xtsz_sjqk"_s));
    EXPECT_EQ(findRequired<QTabBar>(main, u"TabSet1"_s)->tabText(0), u"数据清空"_s);
    main->closeWithoutAsking();
    delete main;
}

TEST_F(ShellForms, HeartbeatOffersReconnectAndContinues) {
    ld::test::ScriptedResponder r;
    gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
    auto* main = new Tsp_main_frm;
    main->setConnection(database().openAnother());
    main->heartbeat();
    EXPECT_TRUE(r.messages().empty());
    ld::shell::businessDb().failStatement(1);
    r.answerChoice(0);  // 连接&O
    main->heartbeat();
    EXPECT_TRUE(r.saw(u"数据库连接因网络问题已经中断!"_s));
    EXPECT_EQ(ld::shell::businessDb().scalar(u"SELECT 1"_s).toInt(), 1) << "the new connection works";
    main->setRunningSeconds(259200);
    main->heartbeat();
    EXPECT_TRUE(r.lastText().contains(u"三天"_s));
    delete main;
}

TEST_F(ShellForms, OperatorAndRoleEditorsListRowsAndSaveThroughTheirWidgets) {
    ld::test::ScriptedResponder r;
    ld::shell::setBusinessDb(&conn());
    {
        Tsp_czygl_frm operators;
        auto* list = findRequired<QTableWidget>(&operators, u"DBGridEh1"_s);
        EXPECT_EQ(list->columnCount(), 4);
        EXPECT_GE(list->rowCount(), 1);
        EXPECT_GT(findRequired<QTreeWidget>(&operators, u"TreeView1"_s)->topLevelItemCount(), 0);
        findRequired<QPushButton>(&operators, u"SpeedButton4"_s);
    }
    Tsp_jsqx_frm roles;
    findRequired<QLineEdit>(&roles, u"Edit1"_s)->setText(u"R01"_s);
    findRequired<QLineEdit>(&roles, u"Edit2"_s)->setText(u"仓管"_s);
    QTest::mouseClick(findRequired<QPushButton>(&roles, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_TRUE(r.saw(u"保存成功!"_s)) << r.texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_jsqxb WHERE jsbh = 'R01' AND jsmc = '仓管'"_s));
    EXPECT_EQ(findRequired<QTableWidget>(&roles, u"DBGridEh1"_s)->rowCount(), 1);
    ld::shell::setBusinessDb(nullptr);
}

}  // namespace

namespace {

// In a maximised window on a 1366 px wide screen the initial settings keep
// their own width at the top left instead of stretching across the window.
TEST_F(ShellForms, TheInitialSettingsKeepTheirWidthInAWideWindow) {
    Tsp_xtcssz_frm form;
    form.resize(1366, 700);
    form.show();
    QApplication::processEvents();
    auto* page = findRequired<QWidget>(&form, u"Panel1"_s);
    EXPECT_EQ(page->geometry().topLeft(), form.layout()->contentsRect().topLeft());
    EXPECT_EQ(page->width(), page->sizeHint().width());
    EXPECT_LT(page->width(), 700);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit_lj"_s)->parentWidget(), page);
}

}  // namespace
