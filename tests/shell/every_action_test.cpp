// Opens every form of the main menu through the main window, as an operator
// with every right would, closes it again, and finally closes the main window
// with many forms open. The actions come from the menu table itself, so a
// form joins this test by being in the table. Run under the sanitizers, a
// form that frees something twice, reads freed memory or leaks fails here.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "app/actions_all.h"
#include "family/documentforms.h"
#include "family/kindforms.h"
#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/settings/datafolder.h"
#include "kit/ui/titlebar.h"
#include "masterdata/dictforms.h"
#include "masterdata/sp_bhsz.h"
#include "stock/stocktake_forms.h"
#include "shell/globals.h"
#include "shell/menu_table.h"
#include "shell/session.h"
#include "shell/sp_admin.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "shell/sp_main.h"
#include "shell/startup.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "kind_lists.h"

using namespace Qt::StringLiterals;

namespace {

// Faults a handler swallowed and logged ("fault: ...", "database fault: ...").
QStringList g_faults;
QtMessageHandler g_previousHandler = nullptr;

void recordFaults(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(u"fault:"_s) || text.startsWith(u"database fault:"_s)) g_faults << text;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

// The leaves of the rights tree: the codes an operator is granted.
QStringList allRightLeaves(const std::vector<ld::shell::RightsNode>& tree) {
    std::set<QString> parents;
    for (const auto& n : tree) parents.insert(n.sjbh);
    QStringList leaves;
    for (const auto& n : tree)
        if (!parents.count(n.qxbh)) leaves << n.qxbh;
    return leaves;
}

// Modal dialogs a form opens by itself (exec) are noted and closed, so no
// action can block the test.
class ModalCloser : public QObject {
public:
    ModalCloser() {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            misfits += ld::test::partsOffScreen(modal);
            closed << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                     : modal->objectName());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start();
    }
    QStringList closed;
    QStringList misfits;  // what did not fit on the screen of each dialog closed

private:
    QTimer m_timer;
};

class EveryAction : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        g_faults.clear();
        g_previousHandler = qInstallMessageHandler(recordFaults);
        gSpSz = ld::shell::loadSystemSettings(conn(), ld::settings::dataFolder() + u"/"_s);
        gSpSz.xsyj = 1;  // the sales-performance actions show too
        const auto companies = ld::shell::listCompanies(conn());
        if (!companies.empty()) gSpGsxx = ld::shell::loadCompany(conn(), companies.front().gsbh);
        ld::shell::setCustomColumns(ld::shell::loadCustomColumns(conn()));
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
    }
    void TearDown() override {
        delete m_main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(g_previousHandler);
        gSpUser = {};
        gSpSz = {};
        gSpGsxx = {};
        DbTest::TearDown();
    }

    // Logs in as an operator holding every right of the rights tree (or as
    // the administrator) and builds the main window as the start-up does.
    Tsp_main_frm* openMainWindow(bool administrator) {
        if (administrator) {
            gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
        } else {
            const auto tree = ld::shell::loadRightsTree(conn());
            gSpUser = {u"00009"_s, u"全权"_s, ld::shell::buildRightsString(tree, allRightLeaves(tree))};
        }
        m_main = new Tsp_main_frm;
        sp_main_frm = m_main;
        m_main->setConnection(database().openAnother());
        m_main->applyRights();
        m_main->resize(1366, 768);
        m_main->show();
        return m_main;
    }

    // The actions that open a form and have one registered; the others
    // (re-login, calculator, text editor) end the session or start programs.
    static QStringList formActions(bool adminOnly) {
        QStringList names;
        for (const ld::shell::MenuEntry& e : ld::shell::menuTable())
            if (e.adminOnly == adminOnly && !e.formClass.isEmpty() && ld::shell::actionHandler(e.name))
                names << e.name;
        return names;
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Runs each action, checks that a window opened, closes it and checks
    // that it is gone. Gives how many of the actions opened a window in the
    // main window's area.
    int openAndCloseEach(const QStringList& actions) {
        int inArea = 0;
        ModalCloser closer;
        for (const QString& name : actions) {
            SCOPED_TRACE(name.toStdString());
            const QStringList faultsBefore = g_faults;
            const int modalsBefore = int(closer.closed.size());
            const QList<QWidget*> topsBefore = QApplication::topLevelWidgets();
            if (!m_main->runAction(name)) {
                ADD_FAILURE() << "hidden or disabled for an operator with every right";
                continue;
            }
            settle();
            QList<QPointer<QWidget>> opened;
            for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList()) opened << w;
            if (!opened.isEmpty()) ++inArea;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !topsBefore.contains(w) && w != m_main) {
                    opened << w;
                    closer.misfits += ld::test::partsOffScreen(w);
                }
            const QRect area = m_main->mdiArea()->viewport()->rect();
            for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList())
                if (!area.contains(w->geometry()))
                    closer.misfits << w->widget()->objectName() + u" reaches out of the main window's area"_s;
            EXPECT_TRUE(closer.misfits.isEmpty()) << closer.misfits.join(u"\n"_s).toStdString();
            closer.misfits.clear();
            EXPECT_TRUE(!opened.isEmpty() || int(closer.closed.size()) > modalsBefore) << "nothing opened";
            EXPECT_EQ(g_faults, faultsBefore) << "a fault while opening";
            for (const QPointer<QWidget>& w : opened)
                if (w) w->close();
            settle();
            EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty()) << "the form did not close";
        }
        return inArea;
    }

    QTemporaryDir m_home;
    QPointer<Tsp_main_frm> m_main;
};

// The menu's forms in groups of about twenty, whole submenus together, each
// group its own test: a group opens and closes each of its forms, then opens
// them all at once and closes the main window with them. A path takes the
// first group naming it or a menu above it.
struct MenuShard {
    const char* name;
    std::vector<const char*> menus;
};

const std::vector<MenuShard>& menuShards() {
    static const std::vector<MenuShard> shards = {
        {"menu_basics", {"基础信息", "系统设置", "辅助设置"}},
        {"menu_purchase", {"采购管理"}},
        {"menu_sales_documents",
         {"销售管理/销售报价", "销售管理/销售订单", "销售管理/销售出货", "销售管理/销售退货", "销售管理/销售换货"}},
        {"menu_sales_reports", {"销售管理"}},
        {"menu_stock_partners",
         {"库存管理/借入单", "库存管理/借入归还单", "库存管理/借出单", "库存管理/借出归还单", "库存管理/赠送单",
          "库存管理/获赠单", "库存管理/外发加工入库", "库存管理/外发加工出库"}},
        {"menu_stock_departments",
         {"库存管理/领料单", "库存管理/领料归还单", "库存管理/领用单", "库存管理/领用归还单", "库存管理/其它入库",
          "库存管理/其它出库"}},
        {"menu_stock", {"库存管理"}},
        {"menu_money", {"财务管理"}},
    };
    return shards;
}

// The group a menu path falls in (by its name: a test's parameter is a copy), or null.
const char* shardOf(const QString& menuPath) {
    for (const MenuShard& s : menuShards())
        for (const char* menu : s.menus) {
            const QString m = QString::fromUtf8(menu);
            if (menuPath == m || menuPath.startsWith(m + u'/')) return s.name;
        }
    return nullptr;
}

// The operator's form actions of one group, in menu order; the partner and
// staff lists first where the group has them, as their grids once outlived
// their rows.
QStringList shardActions(const MenuShard& shard) {
    QStringList names;
    for (const QString& first : {u"jcxx_wldw"_s, u"jcxx_ryxx"_s})
        if (const auto* e = ld::shell::findMenuEntry(first); e && shardOf(e->menuPath) == shard.name) names << first;
    for (const ld::shell::MenuEntry& e : ld::shell::menuTable())
        if (!e.adminOnly && !e.formClass.isEmpty() && ld::shell::actionHandler(e.name) &&
            shardOf(e.menuPath) == shard.name && !names.contains(e.name))
            names << e.name;
    return names;
}

TEST_F(EveryAction, EveryFormActionIsVisibleToAnOperatorWithEveryRightAndInOneMenuGroup) {
    ld::test::ScriptedResponder responder;
    openMainWindow(false);
    const QStringList actions = formActions(false);
    ASSERT_GT(actions.size(), 20) << "the menu table lists the program's forms";
    QStringList grouped;
    for (const MenuShard& s : menuShards()) grouped += shardActions(s);
    for (const QString& name : actions) {
        EXPECT_TRUE(m_main->action(name)->isVisible()) << name.toStdString();
        EXPECT_EQ(grouped.count(name), 1) << name.toStdString() << " in no menu group or in two";
    }
    EXPECT_EQ(grouped.size(), actions.size());
    // An action listed under two menus is the one action in both.
    int twice = 0;
    for (const ld::shell::MenuEntry& e : ld::shell::menuTable()) {
        if (e.alsoPath.isEmpty()) continue;
        ++twice;
        for (const QString& path : {e.menuPath, e.alsoPath}) {
            auto* menu = m_main->findChild<QMenu*>(u"menu_"_s + path);
            ASSERT_NE(menu, nullptr) << path.toStdString();
            EXPECT_TRUE(menu->actions().contains(m_main->action(e.name))) << e.name.toStdString();
        }
    }
    EXPECT_EQ(twice, 6);
    // The rankings menu: the goods rankings, a separator, the customer rankings.
    auto* rankings = m_main->findChild<QMenu*>(u"menu_销售管理/销售排行榜"_s);
    ASSERT_NE(rankings, nullptr);
    QStringList items;
    for (QAction* a : rankings->actions()) items << (a->isSeparator() ? u"-"_s : a->objectName());
    EXPECT_EQ(items, QStringList({u"xsgl_spxslphb"_s, u"xsgl_spxsephb"_s, u"xsgl_spxslrphb"_s, u"-"_s,
                                  u"xsgl_khxsephb"_s, u"xsgl_khxslrphb"_s}));
    m_main->closeWithoutAsking();
}

class EveryActionOfAMenu : public EveryAction, public ::testing::WithParamInterface<MenuShard> {};

TEST_P(EveryActionOfAMenu, OpensAndClosesEachFormThenClosesTheMainWindowWithThemAllOpen) {
    ld::test::ScriptedResponder responder;  // answers yes to every question
    openMainWindow(false);
    const QStringList actions = shardActions(GetParam());
    ASSERT_FALSE(actions.isEmpty()) << "the group names menus of the table";
    const int windows = openAndCloseEach(actions);

    // The group's forms open at once, then the main window closes with them.
    ModalCloser closer;
    for (const QString& name : actions) m_main->runAction(name);
    settle();
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), windows) << "each form opens one window of its own";
    QList<QPointer<QWidget>> forms;
    for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList()) forms << w->widget();
    m_main->close();
    EXPECT_TRUE(responder.saw(u"真的要退出本系统吗?"_s));
    EXPECT_FALSE(m_main->isVisible());
    delete m_main.data();
    settle();
    for (const QPointer<QWidget>& f : forms) EXPECT_TRUE(f.isNull()) << "a form outlived the main window";
    EXPECT_TRUE(g_faults.isEmpty()) << g_faults.join(u"\n"_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menus, EveryActionOfAMenu, ::testing::ValuesIn(menuShards()),
                         [](const auto& i) { return std::string(i.param.name); });

// Every window of a group, once per grid it shows: Esc in that grid closes
// the window, as its 退出 does (lists, reports, 盘点开启与关闭 and the rest).
class EveryGridOfAMenu : public EveryAction, public ::testing::WithParamInterface<MenuShard> {
protected:
    // The shown grids of the window `action` opens in the main window's area (none for a dialog).
    QStringList gridsOf(const QString& action) {
        QStringList names;
        if (QWidget* form = openOne(action))
            for (const ld::grid::DataGrid* g : form->findChildren<ld::grid::DataGrid*>())
                if (g->objectName().startsWith(u"DBGridEh"_s) && g->isVisible()) names << g->objectName();
        closeAll();
        return names;
    }
    QWidget* openOne(const QString& action) {
        m_main->runAction(action);
        settle();
        const auto windows = m_main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr : windows.front()->widget();
    }
    void closeAll() {
        for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList()) w->close();
        settle();
    }
};

TEST_P(EveryGridOfAMenu, EscInAnyShownGridClosesItsWindow) {
    ld::test::ScriptedResponder responder;
    ModalCloser closer;
    openMainWindow(false);
    int pressed = 0;
    for (const QString& action : shardActions(GetParam())) {
        for (const QString& grid : gridsOf(action)) {
            SCOPED_TRACE((action + u" "_s + grid).toStdString());
            QWidget* form = openOne(action);
            ASSERT_TRUE(form);
            QAbstractItemView* view = nullptr;
            for (QAbstractItemView* v : form->findChildren<QAbstractItemView*>(grid))
                if (v->isVisible()) view = v;
            ASSERT_TRUE(view);
            QApplication::setActiveWindow(m_main);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Escape);
            settle();
            ++pressed;
            EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty()) << "Esc left the window open";
            closeAll();
        }
    }
    EXPECT_GT(pressed, 0);
    m_main->closeWithoutAsking();
    EXPECT_TRUE(g_faults.isEmpty()) << g_faults.join(u"\n"_s).toStdString();
}

// The operation log closes as the other windows do: 退出 (its Alt+Q), Esc
// in its grid, and Ctrl+F4 of the main window's area, pressed in the window
// or anywhere else in the main window.
TEST_F(EveryAction, TheOperationLogClosesByItsExitEscAndCtrlF4) {
    ld::test::ScriptedResponder responder;
    openMainWindow(true);
    const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
        {"exit_button", [](QWidget* f) {
             auto* quit = ld::test::findRequired<QPushButton>(f, u"SpeedButton13"_s);
             EXPECT_EQ(quit->text(), u"退出&Q"_s) << "Alt+Q presses it";
             QTest::mouseClick(quit, Qt::LeftButton);
         }},
        {"esc_in_grid",
         [](QWidget* f) { QTest::keyClick(ld::test::findRequired<QWidget>(f, u"DBGridEh1"_s), Qt::Key_Escape); }},
        {"ctrl_f4",
         [](QWidget* f) { QTest::keyClick(ld::test::findRequired<QWidget>(f, u"DBGridEh1"_s), Qt::Key_F4, Qt::ControlModifier); }},
        // The active window closes wherever the main window's focus is.
        {"ctrl_f4_in_the_navigation_tree",
         [this](QWidget*) {
             auto* tree = ld::test::findRequired<QWidget>(m_main, u"TreeView1"_s);
             tree->setFocus();
             QTest::keyClick(tree, Qt::Key_F4, Qt::ControlModifier);
         }},
        {"ctrl_f4_in_the_tab_bar",
         [this](QWidget*) {
             auto* tabs = ld::test::findRequired<QWidget>(m_main, u"TabSet1"_s);
             tabs->setFocus();
             QTest::keyClick(tabs, Qt::Key_F4, Qt::ControlModifier);
         }},
    };
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(m_main->runAction(u"xtsz_czrz"_s));
        settle();
        const auto windows = m_main->mdiArea()->subWindowList();
        ASSERT_EQ(windows.size(), 1);
        QWidget* form = windows.front()->widget();
        EXPECT_EQ(form->objectName(), u"sp_czrz_frm"_s);
        QApplication::setActiveWindow(m_main);
        ld::test::findRequired<QWidget>(form, u"DBGridEh1"_s)->setFocus();
        press(form);
        settle();
        EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty()) << "the log stayed open";
        for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList()) w->close();
        settle();
    }
    m_main->closeWithoutAsking();
}

// A menu whose every command is hidden is hidden, a separator between its
// commands notwithstanding, and so is the menu holding only it.
TEST_F(EveryAction, AMenuOfHiddenCommandsIsHiddenItsSeparatorNotwithstanding) {
    ld::test::ScriptedResponder responder;
    gSpUser = {u"00010"_s, u"无权限"_s, {}};
    m_main = new Tsp_main_frm;
    sp_main_frm = m_main;
    m_main->setConnection(database().openAnother());
    m_main->applyRights();
    for (const QString& path : {u"销售管理/销售排行榜"_s, u"销售管理"_s}) {
        auto* menu = m_main->findChild<QMenu*>(u"menu_"_s + path);
        ASSERT_NE(menu, nullptr) << path.toStdString();
        EXPECT_FALSE(menu->menuAction()->isVisible()) << path.toStdString();
    }
    m_main->closeWithoutAsking();
}

// Small dialogs are wide enough for their title bars: the caption and the
// program's name show whole. 修改密码 is shown on its own at a login.
TEST_F(EveryAction, SmallDialogsShowTheirTitlesWhole) {
    ld::test::ScriptedResponder responder;
    ld::shell::setBusinessDb(&conn());
    gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
    const std::pair<const char*, std::function<QWidget*()>> dialogs[] = {
        {"adjustment_reason_search", [] { return new ld::masterdata::DictFindForm(ld::masterdata::Dict::AdjustmentReason); }},
        {"structure_numbering", [] { return new ld::masterdata::NumberingForm(ld::masterdata::CodeKind::Structure); }},
        {"cost_method", [] { return new Tsp_spcbjsfs_frm; }},
        {"change_password", [] { return new Tsp_xgmm_frm; }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QWidget> d(make());
        d->show();
        settle();
        EXPECT_GE(d->width(), ld::ui::wholeTitleWidth(d->windowTitle())) << name;
    }
    ld::shell::setBusinessDb(nullptr);
}

// 修改密码 opens at its own size over a maximised list, with its own frame,
// and the list stays maximised behind it.
TEST_F(EveryAction, AWindowOfItsOwnSizeLeavesTheMaximisedOnesMaximised) {
    ld::test::ScriptedResponder responder;
    openMainWindow(true);
    ASSERT_TRUE(m_main->runAction(u"kcgl_kctzyy"_s));
    settle();
    QMdiSubWindow* list = m_main->mdiArea()->activeSubWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isMaximized());
    ASSERT_TRUE(m_main->runAction(u"fzsz_xgmm"_s));
    settle();
    QMdiSubWindow* password = m_main->mdiArea()->activeSubWindow();
    ASSERT_NE(password, nullptr);
    ASSERT_NE(password, list);
    EXPECT_EQ(password->widget()->objectName(), u"sp_xgmm_frm"_s);
    EXPECT_FALSE(password->isMaximized());
    EXPECT_LT(password->width(), m_main->mdiArea()->width());
    EXPECT_TRUE(list->isMaximized()) << "the list behind it stays maximised";
    m_main->mdiArea()->setActiveSubWindow(list);
    settle();
    EXPECT_TRUE(list->isMaximized());
    EXPECT_FALSE(password->isMaximized());
    m_main->closeWithoutAsking();
}

INSTANTIATE_TEST_SUITE_P(Menus, EveryGridOfAMenu, ::testing::ValuesIn(menuShards()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EveryAction, AdministratorOpensAndClosesTheAdministrationForms) {
    ld::test::ScriptedResponder responder;
    openMainWindow(true);
    const QStringList actions = formActions(true);
    ASSERT_FALSE(actions.isEmpty());
    openAndCloseEach(actions);
    m_main->closeWithoutAsking();
    EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty());
}

// Every document kind the program registers: its action opens its list under
// the kind's list name, and that list creates the entry, settings and search
// forms under the kind's names; each report action opens its report window
// under the report's name.
TEST_F(EveryAction, EachRegisteredKindsActionsOpenItsFormsUnderTheirNames) {
    ld::test::ScriptedResponder responder;
    ld::shell::setBusinessDb(&conn());
    gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
    const auto kinds = ld::family::registeredKinds();
    ASSERT_GE(kinds.size(), 11u) << "receipts, orders, deliveries, returns, exchanges and other stock";
    for (const ld::family::KindForms* k : kinds) {
        const ld::family::DocumentKind& kind = k->kind;
        SCOPED_TRACE(kind.list.listForm.toStdString());
        QPointer<ld::family::DocumentListForm> list = ld::test::openKindList(kind);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->objectName(), kind.list.listForm);
        EXPECT_EQ(&list->kind(), &kind);
        const std::pair<QString, std::function<QDialog*()>> roles[] = {
            {kind.forms.entryForm, [list] { return list->createEntry(u"add"_s); }},
            {kind.forms.settingsForm, [list] { return list->createSettingsForm(); }},
            {kind.forms.findForm, [list] { return list->createFindForm(); }},
        };
        for (const auto& [name, create] : roles) {
            std::unique_ptr<QDialog> f(create());
            ASSERT_TRUE(f) << name.toStdString();
            EXPECT_EQ(f->objectName(), name);
        }
        for (const ld::family::reports::ReportKind* r : k->reports) {
            ld::shell::actionHandler(r->action)();
            QPointer<QWidget> report = ld::family::formSlot(r->formName);
            ASSERT_TRUE(qobject_cast<ld::family::reports::ReportForm*>(report.data())) << r->formName.toStdString();
            EXPECT_EQ(report->objectName(), r->formName);
            delete report.data();
        }
        delete list.data();
        settle();
    }
    EXPECT_TRUE(g_faults.isEmpty()) << g_faults.join(u"\n"_s).toStdString();
    ld::shell::setBusinessDb(nullptr);
}

// Every registered kind's entry, settings and search forms and its reports'
// search dialogs, shown on a 1366 x 768 screen, lie on it whole with every
// button on it. The menu groups' tests check the windows and dialogs the
// menu's actions open the same way.
TEST_F(EveryAction, EveryRegisteredKindsDialogsFitA1366By768Screen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768))
        << "the test's screen description was not read";
    ld::test::ScriptedResponder responder;
    ModalCloser closer;
    ld::shell::setBusinessDb(&conn());
    gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
    // A warehouse with a long name: a search dialog's lists show it whole.
    const QString longName = u"华东区第一成品仓库(浦东新区)"_s;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('LONG', ?)"_s, {longName});
    QStringList misfits;
    int checked = 0, lists = 0;
    const auto check = [&](QWidget* w, bool search) {
        w->show();
        settle();
        misfits += ld::test::partsOffScreen(w);
        ++checked;
        for (const QComboBox* box : w->findChildren<QComboBox*>()) {
            if (!search || !box->isVisible()) continue;
            const int room = box->lineEdit() ? box->lineEdit()->width() : box->width();
            for (int i = 0; i < box->count(); ++i) {
                const int needs = box->fontMetrics().horizontalAdvance(box->itemText(i));
                if (box->itemText(i) == longName) ++lists;
                if (needs > room)
                    misfits << w->objectName() + u": "_s + box->objectName() + u" shows "_s +
                                   QString::number(room) + u" px of \""_s + box->itemText(i) + u"\""_s;
            }
        }
        w->close();
    };
    for (const ld::family::KindForms* k : ld::family::registeredKinds()) {
        const ld::family::DocumentKind& kind = k->kind;
        QPointer<ld::family::DocumentListForm> list = ld::test::openKindList(kind);
        ASSERT_TRUE(list) << kind.list.listForm.toStdString();
        const std::pair<std::function<QDialog*()>, bool> dialogs[] = {
            {[list] { return list->createEntry(u"add"_s); }, false},
            {[list] { return list->createSettingsForm(); }, false},
            {[list] { return list->createFindForm(); }, true}};
        for (const auto& [create, search] : dialogs) {
            std::unique_ptr<QDialog> f(create());
            ASSERT_TRUE(f);
            check(f.get(), search);
        }
        {
            // Looking at a document takes the screen but 100 px of its width
            // and 50 of its height, and lies on it.
            const QString djbh = kind.identity.prefix + u"2603010001"_s;
            conn().execute(u"INSERT INTO "_s + kind.tables.headerTable +
                               u" (djbh, kdrq, sfsh, sfzf) VALUES (?, ?, 'N', 'N')"_s,
                           {djbh, QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
            list->reload(djbh);
            std::unique_ptr<QDialog> look(list->createEntry(u"look"_s));
            ASSERT_TRUE(look) << kind.list.listForm.toStdString();
            look->show();
            settle();
            EXPECT_EQ(look->size(), QSize(1266, 718)) << kind.list.listForm.toStdString();
            EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(look->frameGeometry()))
                << kind.list.listForm.toStdString();
            check(look.get(), false);
        }
        for (const ld::family::reports::ReportKind* r : k->reports) {
            ld::shell::actionHandler(r->action)();
            QPointer<QWidget> report = ld::family::formSlot(r->formName);
            auto* form = qobject_cast<ld::family::reports::ReportForm*>(report.data());
            ASSERT_TRUE(form) << r->formName.toStdString();
            {
                ld::family::reports::ReportSearchDialog search(form, *r);
                check(&search, true);
            }
            delete report.data();
        }
        delete list.data();
        settle();
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(lists, 20) << "search dialogs list the warehouses";
    misfits += closer.misfits;
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u"\n"_s).toStdString();
    ld::shell::setBusinessDb(nullptr);
}

// Qt's own buttons speak Chinese once the start-up routine loaded the translator.
TEST(QtTexts, StandardButtonsAreChineseAfterStartUp) {
    ASSERT_TRUE(ld::shell::installQtTranslator()) << "the Qt translations package is missing";
    EXPECT_TRUE(ld::shell::installQtTranslator()) << "a second call keeps the one translator";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), u"确定"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), u"是(&Y)"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), u"否(&N)"_s);
}

// The locale is Chinese whatever LANG says: Qt's month names and the file
// dialog's texts follow it.
TEST(QtTexts, TheLocaleIsSimplifiedChineseWhateverTheEnvironmentSays) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ld::shell::installQtTranslator();
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);
    EXPECT_EQ(QLocale().monthName(3), u"三月"_s);
    EXPECT_EQ(QLocale().dayName(1), u"星期一"_s);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), u"打开"_s);
}

// The file dialogs the program opens are Qt's own, with Chinese buttons and labels.
TEST(QtTexts, TheFileDialogIsQtsOwnAndSpeaksChinese) {
    ASSERT_TRUE(ld::shell::installQtTranslator());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    struct Case {
        QFileDialog::AcceptMode mode;
        const char* accept;
    };
    for (const Case c : {Case{QFileDialog::AcceptOpen, "打开(&O)"}, Case{QFileDialog::AcceptSave, "保存(&S)"}}) {
        QFileDialog dialog(nullptr, u"导出"_s);
        dialog.setAcceptMode(c.mode);
        dialog.show();
        QApplication::processEvents();
        const auto* buttons = dialog.findChild<QDialogButtonBox*>(u"buttonBox"_s);
        ASSERT_TRUE(buttons) << "a native dialog has no buttons of Qt's";
        const auto buttonText = [&](QDialogButtonBox::StandardButton b) {
            const QPushButton* p = buttons->button(b);
            return p ? p->text() : QString();
        };
        EXPECT_EQ(buttonText(c.mode == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save),
                  QString::fromUtf8(c.accept));
        EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"取消"_s);
        const auto labelText = [&](const char* name) {
            const auto* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QString();
        };
        EXPECT_EQ(labelText("lookInLabel"), u"查找范围："_s);
        EXPECT_EQ(labelText("fileNameLabel"), u"文件名称(&N)："_s);
        EXPECT_EQ(labelText("fileTypeLabel"), u"文件类型："_s);
        dialog.close();
    }
}

// Whatever language the environment names, Qt's file dialog titles its
// columns, names a folder's kind and writes its dates in Chinese: the
// program's start-up is run in a process of its own under LANG and LC_ALL C.
TEST(QtTexts, TheFileDialogListsInChineseUnderAnEnglishEnvironment) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        env.insert(QString::fromLatin1(name), u"C"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(LEDGERDESK_FILE_DIALOG_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    QHash<QString, QString> shown;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        shown.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    EXPECT_EQ(shown.value(u"typeTitle"_s), u"类型"_s);
    EXPECT_EQ(shown.value(u"dateTitle"_s), u"修改日期"_s);
    EXPECT_EQ(shown.value(u"type"_s), u"文件夹"_s);
    EXPECT_EQ(shown.value(u"december"_s), u"十二月"_s);
    const QDateTime changed = QDateTime::fromString(shown.value(u"changed"_s), Qt::ISODate);
    ASSERT_TRUE(changed.isValid()) << shown.value(u"changed"_s).toStdString();
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    EXPECT_EQ(shown.value(u"date"_s), chinese.toString(changed, QLocale::ShortFormat));
}

}  // namespace
