#include "shell/sp_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <algorithm>
#include <functional>

#include "kit/settings/datafolder.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/mdichild.h"
#include "shell/menu_table.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "kit/report/reportdesigner.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_main_frm> sp_main_frm;

namespace {
constexpr qint64 kThreeDays = 259200;
constexpr int kActionRole = Qt::UserRole + 1;
}  // namespace

Tsp_main_frm::Tsp_main_frm(QWidget* parent)
    : QMainWindow(parent),
      m_mdi(new QMdiArea(this)),
      m_tabs(new QTabBar(this)),
      m_tree(new QTreeWidget(this)),
      m_clock(new QLabel(this)),
      m_startPage(nullptr),
      m_clockTimer(new QTimer(this)),
      m_heartbeat(new QTimer(this)) {
    setObjectName(u"sp_main_frm"_s);
    setWindowTitle(ld::shell::applicationTitle());

    m_mdi->setObjectName(u"MDIClient"_s);
    // A window of its own size (修改密码) opens over the maximised ones and
    // leaves them maximised; it is never stretched to the area.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_tabs->setObjectName(u"TabSet1"_s);
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_clock->setObjectName(u"StatusClock"_s);

    auto* right = new QWidget(this);
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_mdi, 1);
    auto* split = new QSplitter(this);
    split->addWidget(m_tree);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});
    setCentralWidget(split);

    m_startPage = new QLabel(m_mdi->viewport());
    m_startPage->setObjectName(u"StartPage"_s);
    m_startPage->setAlignment(Qt::AlignCenter);
    m_startPage->setStyleSheet(u"font-size: 20px; color: #305080;"_s);

    statusBar()->addPermanentWidget(m_clock);
    resize(1024, 700);

    buildMenu();
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const QString name = item->data(0, kActionRole).toString();
        if (!name.isEmpty()) runAction(name);
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &Tsp_main_frm::tabChosen);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (!w) return;
        if (auto* child = qobject_cast<ld::shell::MdiChild*>(w->widget())) qvzshowform(1, child->showFormText());
    });
    connect(m_clockTimer, &QTimer::timeout, this, &Tsp_main_frm::clockTick);
    m_heartbeat->setObjectName(u"heartbeat"_s);
    connect(m_heartbeat, &QTimer::timeout, this, &Tsp_main_frm::heartbeat);
    m_clockTimer->start(1000);
    m_heartbeat->start(30000);
    clockTick();

    ld::shell::setChildHost([this](QWidget* form) { hostChild(form); });
    updateStartPage();
}

Tsp_main_frm::~Tsp_main_frm() {
    ld::shell::setChildHost({});
    if (ld::shell::hasBusinessDb() && &ld::shell::businessDb() == m_conn.get()) ld::shell::setBusinessDb(nullptr);
}

void Tsp_main_frm::setConnection(std::unique_ptr<ld::db::Connection> conn) {
    m_conn = std::move(conn);
    ld::shell::setBusinessDb(m_conn.get());
}

void Tsp_main_frm::buildMenu() {
    for (const QString& group : ld::shell::menuGroups()) {
        QMenu* menu = menuBar()->addMenu(group);
        menu->setObjectName(u"menu_"_s + group);
        m_menus.insert(group, menu);
    }
    // The menu of a path, made with the sub-menus it needs on first use.
    const auto menuOf = [this](const QString& menuPath) -> QMenu* {
        const QStringList path = menuPath.split(u'/', Qt::SkipEmptyParts);
        if (path.isEmpty()) return nullptr;
        QMenu* menu = m_menus.value(path.first());
        QString key = path.first();
        for (int i = 1; i < path.size(); ++i) {
            key += u"/"_s + path.at(i);
            QMenu* sub = m_menus.value(key);
            if (!sub) {
                sub = menu->addMenu(path.at(i));
                sub->setObjectName(u"menu_"_s + key);
                m_menus.insert(key, sub);
            }
            menu = sub;
        }
        return menu;
    };
    for (const ld::shell::MenuEntry& e : ld::shell::menuTable()) {
        QMenu* menu = menuOf(e.menuPath);
        if (!menu) continue;
        if (e.separatorBefore) menu->addSeparator();
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(e.name);
        a->setData(e.name);
        connect(a, &QAction::triggered, this, [this, name = e.name] { runAction(name); });
        m_actions.insert(e.name, a);
        // One action in both menus: its right and state show in each.
        if (QMenu* also = menuOf(e.alsoPath)) also->addAction(a);
    }
}

void Tsp_main_frm::applyRights() {
    const bool admin = gSpUser.czybh == u"00000"_s;
    for (const ld::shell::MenuEntry& e : ld::shell::menuTable()) {
        QAction* a = m_actions.value(e.name);
        if (!a) continue;
        bool visible = e.adminOnly ? admin : (e.right.isEmpty() || ld::shell::operatorHasRight(e.right));
        if (ld::shell::isSalesPerformanceAction(e.name) && gSpSz.xsyj != 1) visible = false;
        a->setVisible(visible);
        a->setEnabled(bool(ld::shell::actionHandler(e.name)));
    }
    // A menu with nothing visible in it is hidden as well (deepest first).
    QStringList keys = m_menus.keys();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& key : keys) {
        QMenu* m = m_menus.value(key);
        bool any = false;
        // A separator is no command: a menu of hidden commands and a separator is empty.
        for (QAction* a : m->actions()) any = any || (a->isVisible() && !a->isSeparator());
        m->menuAction()->setVisible(any);
    }
    buildNavigationTree();
    updateStartPage();
}

void Tsp_main_frm::buildNavigationTree() {
    m_tree->clear();
    std::function<void(QMenu*, QTreeWidgetItem*)> add = [&](QMenu* menu, QTreeWidgetItem* parent) {
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, a->text());
            if (a->menu()) {
                add(a->menu(), item);
            } else {
                item->setData(0, kActionRole, a->objectName());
                if (!a->isEnabled()) item->setDisabled(true);
            }
        }
    };
    // One root per menu group, as the menu bar shows them; the groups open
    // one level, so the tree starts as an overview rather than a long list.
    for (QAction* top : menuBar()->actions()) {
        if (!top->isVisible() || !top->menu()) continue;
        auto* group = new QTreeWidgetItem(m_tree, QStringList{top->text()});
        add(top->menu(), group);
    }
    m_tree->expandToDepth(0);
}

bool Tsp_main_frm::runAction(const QString& name) {
    QAction* a = m_actions.value(name);
    // Hidden or not yet built: the tree cannot start what the menu does not offer.
    if (!a || !a->isVisible() || !a->isEnabled()) return false;
    const auto handler = ld::shell::actionHandler(name);
    if (!handler) return false;
    try {
        handler();
    } catch (const std::exception& e) {
        ld::ui::logFault(e);  // an action that fails to open its form stays quiet
    }
    return true;
}

void Tsp_main_frm::hostChild(QWidget* form) {
    // A second use brings the open window forward.
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        if (w->widget() == form) {
            m_mdi->setActiveSubWindow(w);
            return;
        }
    }
    if (auto* child = qobject_cast<ld::shell::MdiChild*>(form))
        connect(child, &ld::shell::MdiChild::qvzshowform, this, &Tsp_main_frm::qvzshowform);
    QMdiSubWindow* w = m_mdi->addSubWindow(form);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(form->windowTitle());
    // A form that closes itself takes its frame with it; once the frame is
    // gone, the start page shows again when it was the last.
    connect(form, &QObject::destroyed, w, [w] { w->close(); });
    connect(w, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &Tsp_main_frm::updateStartPage); });
    if (auto* child = qobject_cast<ld::shell::MdiChild*>(form); child && child->keepsOwnSize()) {
        // Fixed, so that activating it after a maximised window does not stretch it.
        w->setFixedSize(w->sizeHint());
        w->show();
    } else {
        w->showMaximized();
    }
    m_mdi->setActiveSubWindow(w);
    if (auto* child = qobject_cast<ld::shell::MdiChild*>(form)) qvzshowform(1, child->showFormText());
    updateStartPage();
}

void Tsp_main_frm::qvzshowform(int param, const QString& text) {
    int found = -1;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == text) found = i;
    if (param == 1) {
        if (found < 0) {
            const QSignalBlocker block(m_tabs);
            found = m_tabs->addTab(text.section(u'=', 0, 0));
            m_tabs->setTabData(found, text);
        }
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(found);
    } else if (param == 2 && found >= 0) {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(found);
        QTimer::singleShot(0, this, &Tsp_main_frm::updateStartPage);
    }
}

void Tsp_main_frm::tabChosen(int index) {
    if (index < 0) return;
    const QString text = m_tabs->tabData(index).toString();
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        auto* child = qobject_cast<ld::shell::MdiChild*>(w->widget());
        if (child && child->showFormText() == text) {
            m_mdi->setActiveSubWindow(w);
            return;
        }
    }
}

void Tsp_main_frm::updateStartPage() {
    if (!m_startPage) return;
    // A frame closed but not yet deleted counts as gone.
    const QList<QMdiSubWindow*> frames = m_mdi->subWindowList();
    const bool empty = std::none_of(frames.cbegin(), frames.cend(), [](QMdiSubWindow* w) { return !w->isHidden(); });
    QString text = ld::shell::applicationTitle();
    if (!gSpGsxx.gsmc.isEmpty()) text += u"\n\n"_s + gSpGsxx.gsmc;
    if (!gSpUser.czybh.isEmpty()) text += u"\n操作员: "_s + gSpUser.czybh + u" "_s + gSpUser.czyxm;
    m_startPage->setText(text);
    m_startPage->resize(m_mdi->viewport()->size());
    m_startPage->setVisible(empty);
}

void Tsp_main_frm::clockTick() {
    ++m_seconds;
    m_clock->setText(QDateTime::currentDateTime().toString(QString::fromUtf8(ld::shell::kLongDateFormat) + u" "_s +
                                                          QString::fromLatin1(ld::shell::kTimeFormat)));
    if (m_startPage && m_startPage->isVisible()) m_startPage->resize(m_mdi->viewport()->size());
}

void Tsp_main_frm::heartbeat() {
    if (m_inHeartbeat) return;
    m_inHeartbeat = true;
    const auto done = qScopeGuard([this] { m_inHeartbeat = false; });
    if (m_seconds >= kThreeDays) {
        ld::ui::information(this, u"本系统已连续运行三天,请重新启动本系统!"_s);
        closeWithoutAsking();
        return;
    }
    if (!m_conn) return;
    try {
        m_conn->scalar(u"SELECT 1"_s);
        return;
    } catch (const std::exception&) {
    }
    while (true) {
        const int choice = ld::ui::choose(this, u"数据库连接因网络问题已经中断!"_s, {u"连接&O"_s, u"退出&Q"_s});
        if (choice != 0) {
            closeWithoutAsking();
            return;
        }
        if (reconnect()) return;
    }
}

bool Tsp_main_frm::reconnect() {
    if (!m_conn) return false;
    try {
        auto fresh = ld::db::Connection::open(m_conn->settings());
        fresh->scalar(u"SELECT 1"_s);
        setConnection(std::move(fresh));
        return true;
    } catch (const std::exception& e) {
        ld::ui::logFault(e);
        return false;
    }
}

QDateTime Tsp_main_frm::GetServerTime() { return ld::shell::businessDb().serverTime(); }

void Tsp_main_frm::SetReportCompanyName(ld::report::ReportTemplate& t) { ld::shell::SetReportCompanyName(t); }

ld::report::ReportDesigner* Tsp_main_frm::frDesigner1() const { return ld::shell::frDesigner1(); }

void Tsp_main_frm::frDesigner1SaveReport(const ld::report::ReportTemplate& designed) {
    QWidget* owner = ld::shell::frDesigner1();
    ld::shell::frDesigner1SaveReport(owner ? owner : this, designed);
}

bool Tsp_main_frm::DeleteFolder(const QString& path) {
    return ld::shell::deleteInside(ld::settings::dataFolder(), path);
}

void Tsp_main_frm::fzsz_zxdlExecute() {
    try {
        ld::shell::restartSession();
    } catch (...) {
    }
    m_closeWithoutAsking = true;
    close();
}

void Tsp_main_frm::closeWithoutAsking() {
    m_closeWithoutAsking = true;
    close();
}

// Ctrl+F4 closes the active window wherever the focus is. Inside a window
// its frame's own shortcut takes the key first; pressed anywhere else (the
// navigation tree, the tab bar) the key reaches the main window here.
void Tsp_main_frm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::ControlModifier && m_mdi->activeSubWindow()) {
        m_mdi->closeActiveSubWindow();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool Tsp_main_frm::closeModalWindows() {
    QWidget* last = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == last || !modal->close()) return false;
        last = modal;
    }
    return true;
}

void Tsp_main_frm::closeEvent(QCloseEvent* e) {
    // A close that carries out a requested restart is not the operator's exit: it never asks.
    if (!m_closeWithoutAsking && !ld::shell::restartRequested()) {
        // A form open over the program (an entry form being typed into) is
        // left first by its own way out, so it keeps what was typed unless
        // the operator gives it up.
        if (!closeModalWindows()) {
            e->ignore();
            return;
        }
        if (!ld::ui::question(this, u"真的要退出本系统吗?"_s)) {
            e->ignore();
            return;
        }
        ld::shell::logOperation(u"退出系统"_s);
    }
    m_mdi->closeAllSubWindows();
    m_clockTimer->stop();
    m_heartbeat->stop();
    e->accept();
}

void Tsp_main_frm::startProgram(const char* which) {
    ld::settings::IniFile ini(ld::shell::settingsIniPath());
    const QString program = std::string_view(which) == "calculator" ? ini.text(ld::shell::keys::kCalculator)
                                                                     : ini.text(ld::shell::keys::kTextEditor);
    // Program and arguments go separately; nothing passes through a shell.
    if (!QProcess::startDetached(program, {})) ld::ui::information(this, u"无法启动程序: "_s + program);
}

