// Every window of the menu, and the entry forms and pickers the lists open,
// for an operator holding only the window's menu right: each guarded command
// is hidden, and triggered through its action or called through its handler
// it runs no statement, shows no message, opens no window and no dialog. For
// an operator holding every right each command passes its check. The
// windows come from the menu table and the commands from the windows
// themselves, so a window or a command joins this test by existing.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/actions_all.h"
#include "family/documentforms.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/settings/datafolder.h"
#include "kit/ui/commands.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/treeforms.h"
#include "money/money_forms.h"
#include "money/money_kind.h"
#include "shell/globals.h"
#include "shell/menu_table.h"
#include "shell/session.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "shell/sp_main.h"
#include "support/responder.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::ui::Commands;

namespace {

// Modal dialogs a command opens (exec) are counted and closed, so no command
// blocks the test; popups are closed too.
class ModalCloser : public QObject {
public:
    ModalCloser() {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            ++closed;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        });
        m_timer.start();
    }
    int closed = 0;

private:
    QTimer m_timer;
};

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What an operator sees happen: statements on the business connection,
// messages and questions, dialogs, windows.
struct Trace {
    int statements = 0;
    size_t messages = 0;
    int modals = 0;
    std::set<QWidget*> windows;
    int subWindows = 0;
};

class GuardedCommands : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        gSpSz = ld::shell::loadSystemSettings(conn(), ld::settings::dataFolder() + u"/"_s);
        gSpSz.xsyj = 1;   // the sales-performance windows show too
        gSpSz.sptp = 1;   // and the picture exports
        const auto companies = ld::shell::listCompanies(conn());
        if (!companies.empty()) gSpGsxx = ld::shell::loadCompany(conn(), companies.front().gsbh);
        ld::shell::setCustomColumns(ld::shell::loadCustomColumns(conn()));
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
        m_tree = ld::shell::loadRightsTree(conn());
        m_responder.defaultAnswer = false;
        gSpUser = {u"00009"_s, u"操作员"_s, {}};
        m_main = new Tsp_main_frm;
        sp_main_frm = m_main;
        m_main->setConnection(database().openAnother());
        // The connection check every 30 seconds is a statement of its own,
        // which a long run of commands would count against one of them.
        QTimer* heartbeat = m_main->findChild<QTimer*>(u"heartbeat"_s);
        ASSERT_TRUE(heartbeat);
        heartbeat->stop();
        m_main->resize(1366, 768);
        m_main->show();
    }
    void TearDown() override {
        delete m_main.data();
        settle();
        gSpUser = {};
        gSpSz = {};
        gSpGsxx = {};
        DbTest::TearDown();
    }

    // The rights string of an operator holding `granted` (and the nodes above
    // them, partly), and no other node.
    QString rightsOf(const QStringList& granted) const {
        std::map<QString, QString> parent;
        for (const auto& n : m_tree) parent[n.qxbh] = n.sjbh;
        std::set<QString> on;
        for (QString code : granted)
            for (; !code.isEmpty(); code = parent[code]) on.insert(code);
        QString out;
        for (const auto& n : m_tree) out += n.qxbh + (on.count(n.qxbh) ? u"_3/"_s : u"_1/"_s);
        return out;
    }
    QString everyRight() const {
        std::set<QString> parents;
        for (const auto& n : m_tree) parents.insert(n.sjbh);
        QStringList leaves;
        for (const auto& n : m_tree)
            if (!parents.count(n.qxbh)) leaves << n.qxbh;
        return ld::shell::buildRightsString(m_tree, leaves);
    }
    QStringList childrenOf(const QString& code) const {
        QStringList out;
        for (const auto& n : m_tree)
            if (n.sjbh == code) out << n.qxbh;
        return out;
    }
    void grant(const QString& rights) {
        gSpUser.czyqx = rights;
        m_main->applyRights();
    }

    Trace trace() const {
        Trace t;
        t.statements = ld::shell::businessDb().statementCount();
        t.messages = m_responder.messages().size();
        t.modals = m_closer.closed;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) t.windows.insert(w);
        t.subWindows = int(m_main->mdiArea()->subWindowList().size());
        return t;
    }
    // Closes what a command opened: windows beside those in `before`.
    void closeOpened(const Trace& before) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.windows.count(w) && w != m_main) w->close();
        const auto subs = m_main->mdiArea()->subWindowList();
        for (int i = before.subWindows; i < subs.size(); ++i) subs[i]->close();
        settle();
    }

    // Every guarded command inside `window`, for an operator without its
    // right: hidden, and neither its action nor its handler does anything.
    void expectRefused(QWidget* window) {
        settle();
        for (Commands* set : Commands::of(window)) {
            for (const Commands::Command& c : set->commands()) {
                SCOPED_TRACE(c.name.toStdString());
                ASSERT_TRUE(c.action);
                EXPECT_FALSE(set->allowed(c.name));
                EXPECT_FALSE(c.action->isVisible()) << "shown without its right";
                for (const QPointer<QWidget>& b : c.buttons) {
                    if (b) {
                        EXPECT_FALSE(b->isVisibleTo(window)) << "its button shows";
                    }
                }
                for (QToolBar* bar : window->findChildren<QToolBar*>()) {
                    if (QWidget* b = bar->widgetForAction(c.action)) {
                        EXPECT_FALSE(b->isVisibleTo(window));
                    }
                }
                int entered = 0;
                const auto counter = QObject::connect(set, &Commands::entered, set, [&] { ++entered; });
                const Trace before = trace();
                c.action->trigger();
                settle();
                c.handler();
                settle();
                const Trace after = trace();
                QObject::disconnect(counter);
                EXPECT_EQ(entered, 0);
                EXPECT_EQ(after.statements, before.statements) << "a statement ran";
                EXPECT_EQ(after.messages, before.messages) << "a message showed";
                EXPECT_EQ(after.modals, before.modals) << "a dialog opened";
                EXPECT_EQ(after.windows, before.windows) << "a window opened";
                EXPECT_EQ(after.subWindows, before.subWindows) << "a window opened";
                closeOpened(before);
            }
        }
        // A button dropping a menu shows only while an item of it does.
        for (auto* b : window->findChildren<QToolButton*>()) {
            QMenu* menu = b->menu();
            if (!menu || !b->isVisibleTo(window)) continue;
            bool any = false;
            for (QAction* a : menu->actions()) any = any || (!a->isSeparator() && a->isVisible());
            EXPECT_TRUE(any) << b->objectName().toStdString() << " drops an empty menu";
        }
    }

    // For an operator holding every right each command passes its check on
    // both paths. Returns how many commands ran.
    int expectRuns(QWidget* window) {
        int count = 0;
        QPointer<QWidget> alive(window);
        for (QPointer<Commands> set : Commands::of(window)) {
            set->apply();
            const std::vector<Commands::Command> commands = set->commands();
            for (const Commands::Command& c : commands) {
                if (!alive || !set || !c.action) return count;
                SCOPED_TRACE(c.name.toStdString());
                EXPECT_TRUE(set->allowed(c.name));
                int entered = 0;
                const auto counter = QObject::connect(set, &Commands::entered, set, [&](const QString& name) {
                    if (name == c.name) ++entered;
                });
                const Trace before = trace();
                c.action->trigger();
                settle();
                closeOpened(before);
                if (!alive || !set) return count;
                EXPECT_GE(entered, 1) << "the action did not run";
                const int byAction = entered;
                c.handler();
                settle();
                closeOpened(before);
                if (set) QObject::disconnect(counter);
                EXPECT_GT(entered, byAction) << "the handler did not run";
                ++count;
            }
        }
        return count;
    }

    QWidget* openWindow(const QString& action) {
        const Trace before = trace();
        if (!m_main->runAction(action)) return nullptr;
        settle();
        const auto subs = m_main->mdiArea()->subWindowList();
        if (int(subs.size()) > before.subWindows) return subs.back()->widget();
        return nullptr;
    }
    void closeAll() {
        for (QMdiSubWindow* w : m_main->mdiArea()->subWindowList()) w->close();
        settle();
    }

    QTemporaryDir m_home;
    std::vector<ld::shell::RightsNode> m_tree;
    ld::test::ScriptedResponder m_responder;
    ModalCloser m_closer;
    QPointer<Tsp_main_frm> m_main;
};

// The windows of the menu an operator may open: those with a form and a right.
QStringList menuWindows() {
    QStringList names;
    for (const ld::shell::MenuEntry& e : ld::shell::menuTable())
        if (!e.adminOnly && !e.formClass.isEmpty() && !e.right.isEmpty() && ld::shell::actionHandler(e.name))
            names << e.name;
    return names;
}

// The menu's chapters (基础信息, 采购管理, 销售管理, the three parts of 库存管理,
// ...), by the first three characters of their windows' rights: one test
// each, so they run side by side.
const char* const kChapters[] = {"03a", "04a", "05a", "06a", "06b", "06c", "07a", "07b", "09a"};

QString chapterOf(const QString& window) { return ld::shell::findMenuEntry(window)->right.left(3); }

TEST_F(GuardedCommands, EveryMenuWindowIsInAChapterOfTheTest) {
    QStringList windows = menuWindows(), outside;
    for (const QString& name : windows)
        if (std::find(std::begin(kChapters), std::end(kChapters), chapterOf(name).toStdString()) == std::end(kChapters))
            outside << name;
    EXPECT_GT(windows.size(), 100) << "the menu's windows";
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u", "_s).toStdString();
}

class GuardedChapter : public GuardedCommands, public ::testing::WithParamInterface<const char*> {};

TEST_P(GuardedChapter, EachMenuWindowHidesAndRefusesEachCommandWithoutItsRightAndRunsItWithIt) {
    int windows = 0, commands = 0, ran = 0;
    QStringList uncovered;
    for (const QString& name : menuWindows()) {
        if (chapterOf(name) != QLatin1String(GetParam())) continue;
        SCOPED_TRACE(name.toStdString());
        const ld::shell::MenuEntry* e = ld::shell::findMenuEntry(name);
        grant(rightsOf({e->right}));
        QWidget* window = openWindow(name);
        if (!window) continue;  // a dialog the action ran and the closer closed
        ++windows;
        const QList<Commands*> sets = Commands::of(window);
        for (Commands* set : sets) commands += int(set->commands().size());
        // Each button right of the window's node is the right of a command in it.
        for (const QString& child : childrenOf(e->right)) {
            if (!childrenOf(child).isEmpty()) continue;  // a page of its own, with its own buttons
            grant(rightsOf({e->right, child}));
            bool used = false;
            for (Commands* set : sets)
                for (const Commands::Command& c : set->commands()) used = used || set->allowed(c.name);
            if (!used) uncovered << name + u":"_s + child;
        }
        grant(rightsOf({e->right}));
        for (Commands* set : sets) set->apply();
        expectRefused(window);
        grant(everyRight());
        ran += expectRuns(window);
        closeAll();
    }
    // A chapter of dialogs only (系统设置's cost method) opens no window to look at.
    if (windows == 0) return;
    EXPECT_GT(commands, windows) << "their guarded commands were found";
    EXPECT_EQ(ran, commands);
    EXPECT_TRUE(uncovered.isEmpty()) << "rights no command checks: " << uncovered.join(u", "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Chapters, GuardedChapter, ::testing::ValuesIn(kChapters),
                         [](const auto& i) { return std::string("chapter_") + i.param; });

// The entry forms and pickers the lists open, each with the commands it guards.
struct Opened {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
};

std::vector<Opened> entryFormsAndPickers() {
    using namespace ld;
    return {
        {"document entry",
         [](QWidget*) -> QWidget* {
             for (const family::KindForms* k : family::registeredKinds()) {
                 auto* list = new family::DocumentListForm(*k);
                 family::DocumentEntryForm* entry = list->createEntry(u"add"_s);
                 entry->setParent(list, Qt::Dialog);
                 return entry;
             }
             return nullptr;
         }},
        {"document draw picker",
         [](QWidget*) -> QWidget* {
             for (const family::KindForms* k : family::registeredKinds()) {
                 auto* list = new family::DocumentListForm(*k);
                 family::DocumentEntryForm* entry = list->createEntry(u"add"_s);
                 entry->setParent(list, Qt::Dialog);
                 return new family::DocumentCopyPicker(k->kind, entry, entry, family::DocumentCopyPicker::Role::Draw);
             }
             return nullptr;
         }},
        {"payment entry",
         [](QWidget*) -> QWidget* {
             auto* list = new family::DocumentListForm(money::moneyListForms(money::paymentKind()));
             family::DocumentEntryForm* entry = list->createEntry(u"add"_s);
             entry->setParent(list, Qt::Dialog);
             return entry;
         }},
        {"settled documents picker",
         [](QWidget*) -> QWidget* {
             auto* list = new family::DocumentListForm(money::moneyListForms(money::receiptKind()));
             family::DocumentEntryForm* entry = list->createEntry(u"add"_s);
             entry->setParent(list, Qt::Dialog);
             return new money::SettledDocumentPicker(money::receiptKind(), {}, entry,
                                                     money::SettledDocumentPicker::Mode::Append);
         }},
        {"deposit order picker",
         [](QWidget* parent) -> QWidget* {
             return new money::DepositOrderPicker(money::paymentKind(), {}, new QLineEdit(parent), parent);
         }},
        {"goods picker", [](QWidget* parent) -> QWidget* { return new Tsp_spselect_frm(parent); }},
        {"warehouse picker",
         [](QWidget* parent) -> QWidget* {
             static int counter = 0;
             static QString target;
             return new masterdata::DictPicker(masterdata::Dict::Warehouse, &counter, &target, parent);
         }},
        {"staff picker",
         [](QWidget* parent) -> QWidget* { return new Tsp_ryselect_frm(parent); }},
        {"department picker",
         [](QWidget* parent) -> QWidget* {
             static int counter = 0;
             static QString code, name;
             return new masterdata::TreePicker(masterdata::Tree::Department, &counter, &code, &name, parent);
         }},
    };
}

TEST_F(GuardedCommands, EntryFormsAndPickersHideAndRefuseTheirCommandsWithoutTheRightAndRunThemWithIt) {
    for (const Opened& o : entryFormsAndPickers()) {
        SCOPED_TRACE(o.name);
        grant(rightsOf({}));
        QWidget* form = o.make(m_main);
        ASSERT_TRUE(form);
        QWidget* owner = form;
        while (owner->parentWidget() && owner->parentWidget() != m_main) owner = owner->parentWidget();
        QPointer<QWidget> keep(owner);
        form->show();
        settle();
        size_t commands = 0;
        for (Commands* set : Commands::of(form)) {
            set->apply();
            commands += set->commands().size();
        }
        EXPECT_GT(commands, 0u) << "no guarded command";
        expectRefused(form);
        grant(everyRight());
        EXPECT_EQ(expectRuns(form), int(commands));
        if (keep) delete keep.data();
        settle();
    }
}

}  // namespace
