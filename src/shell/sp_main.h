#pragma once

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "kit/db/connection.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ld::report {
struct ReportTemplate;
class ReportDesigner;
}  // namespace ld::report

// The MDI frame every management, report and settings form opens in. It owns
// the business connection of the chosen account set, builds the main menu and
// the navigation tree from the one action table, keeps one tab per open child
// (told by each child's qvzshowform signal), shows the clock, and checks the
// connection every 30 seconds. UI thread only.
class Tsp_main_frm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tsp_main_frm(QWidget* parent = nullptr);
    ~Tsp_main_frm() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    QTabBar* tabBar() const { return m_tabs; }
    QTreeWidget* navigationTree() const { return m_tree; }

    // Takes the business connection; it becomes businessDb() for every form.
    void setConnection(std::unique_ptr<ld::db::Connection> conn);
    // After login: hides the actions the operator may not use, disables those
    // without a form yet, rebuilds the navigation tree and the start page.
    void applyRights();
    void buildNavigationTree();

    // Runs a main-menu action by name, as the menu and the tree do; an action
    // that is hidden or has no form does nothing. Returns whether it ran.
    bool runAction(const QString& name);
    QAction* action(const QString& name) const { return m_actions.value(name); }

    // The server's current date and time on the business connection.
    QDateTime GetServerTime();
    // Fills "YMemo100" with the company name before a preview or print.
    void SetReportCompanyName(ld::report::ReportTemplate& t);
    // The report designer now open (see ld::shell::designReport), or nullptr.
    ld::report::ReportDesigner* frDesigner1() const;
    // The designer's save: the report-save dialog while gReportKey is set.
    void frDesigner1SaveReport(const ld::report::ReportTemplate& designed);
    // Deletes a file or folder tree inside the data folder; false otherwise.
    bool DeleteFolder(const QString& path);

    // Re-login: restart flag, exit row, and the program ends without asking.
    void fzsz_zxdlExecute();
    // Ends without the exit question (the connection is gone, or a restart).
    void closeWithoutAsking();
    // Starts the calculator ("calculator") or the text editor ("editor") named in the settings.
    void startProgram(const char* which);

    // One heartbeat as the 30-second timer runs it (also for tests).
    void heartbeat();
    qint64 runningSeconds() const { return m_seconds; }
    void setRunningSeconds(qint64 s) { m_seconds = s; }

    // Handles a child's "qvzshowform": 1 selects or adds its tab, 2 removes it.
    void qvzshowform(int param, const QString& text);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Closes the windows open modally over the program, each by its own way
    // out; false when one stays open.
    bool closeModalWindows();
    void buildMenu();
    void hostChild(QWidget* form);
    void tabChosen(int index);
    void clockTick();
    bool reconnect();
    void updateStartPage();

    QMdiArea* m_mdi;
    QTabBar* m_tabs;
    QTreeWidget* m_tree;
    QLabel* m_clock;
    QLabel* m_startPage;
    QTimer* m_clockTimer;
    QTimer* m_heartbeat;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    std::unique_ptr<ld::db::Connection> m_conn;
    qint64 m_seconds = 0;
    bool m_closeWithoutAsking = false;
    bool m_inHeartbeat = false;
};

extern QPointer<Tsp_main_frm> sp_main_frm;

