#include "shell/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "kit/settings/datafolder.h"
#include "kit/settings/credentials.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "shell/sp_ljsz.h"
#include "shell/sp_login.h"
#include "shell/sp_main.h"
#include "shell/sp_ztxz.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

namespace {

// Qt's Chinese texts keep the kinds of entries a file dialog lists (文件夹,
// 驱动器) under the file dialog's name, while Qt asks for them under the icon
// provider's; this translator looks them up where they are. It also puts a
// maximized window's name before the program's in the main window's title:
// the window system adds the program's name to a title that does not end
// with it, which would name the program twice.
class FileKindTexts : public QTranslator {
public:
    FileKindTexts(const QTranslator* qt, QObject* parent) : QTranslator(parent), m_qt(qt) {}
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        if (qstrcmp(context, "QMdiSubWindow") == 0) {
            if (qstrcmp(source, "%1 - [%2]") == 0) return u"[%2] - %1"_s;
            if (qstrcmp(source, "- [%1]") == 0) return u"[%1] -"_s;
            return {};
        }
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return m_qt->translate("QFileDialog", source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator* m_qt;
};

}  // namespace

void useChineseEnvironment() { qputenv("LC_ALL", "zh_CN.UTF-8"); }

bool installQtTranslator() {
    // The program speaks Simplified Chinese whatever the environment says: the
    // default locale names months and days, and Qt's own dialogs follow it.
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    // Qt's own file dialogs everywhere: a desktop's native dialog speaks the
    // language of its environment, not the program's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(chinese, u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    QCoreApplication::installTranslator(new FileKindTexts(translator, qApp));
    return true;
}

SplashWindow::SplashWindow() : m_timer(new QTimer(this)) {
    setObjectName(u"启动界面"_s);
    setWindowTitle(u"启动界面"_s);
    setText(applicationTitle() + u"\n\n"_s + database::kVersion);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(u"font-size: 24px; padding: 40px; background: #f0f4fa;"_s);
    resize(480, 260);
    m_timer->setSingleShot(true);
    m_timer->setInterval(duration());
    connect(m_timer, &QTimer::timeout, this, [this] {
        close();
        emit finished();
    });
}

int SplashWindow::duration() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LEDGERDESK_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : kDefaultMs;
}

void SplashWindow::start() {
    show();
    m_timer->start();
}

namespace {

void showSplash() {
    if (qEnvironmentVariableIsSet("LEDGERDESK_NO_SPLASH") || SplashWindow::duration() <= 0) return;
    SplashWindow splash;
    QEventLoop wait;
    QObject::connect(&splash, &SplashWindow::finished, &wait, &QEventLoop::quit);
    splash.start();
    wait.exec();
}

bool editConnectionSettings() {
    Tsp_ljsz_frm form;
    return form.exec() == QDialog::Accepted;
}

}  // namespace

int runProgram(const std::function<void()>& registerAreas) {
    showSplash();
    // A link where the program's own file or folder belongs is never written
    // through; the operator learns which one.
    for (const QString& link : settings::linksWhereProgramFilesBelong())
        ui::information(nullptr, u"数据文件夹中的 "_s + link + u" 是一个链接,程序不会写入它!"_s);
    while (true) {
        if (!QFileInfo::exists(connectFilePath()) && !editConnectionSettings()) return 0;
        const ConnectFile file = readConnectFile(connectFilePath());
        settings::IniFile ini(settingsIniPath());
        gServer = serverRecord(file);
        // No database password is kept on this PC: what an earlier version
        // kept is removed.
        forgetDatabasePasswords(ini, settings::desktopCredentialStore().get());
        const database::AccountSetServer where = accountSetServer(file, settings::dataFolder());
        const bool onServer = where.server.backend == db::Backend::Postgres;
        std::unique_ptr<db::Connection> conn;
        QString sjkmc = file.sjk;
        std::vector<Company> companies;
        // A server's catalog that cannot be read leaves the PC the set of its
        // connection settings, and the way to change them at the login.
        bool catalogMissed = false;
        try {
            if (ini.text(keys::kShowing) != u"N"_s) {
                Tsp_ztxz_frm chooser(
                    accountSetsBeforeLogin(where, file.sjk, ini.text(keys::kInitialCatalog), catalogMissed),
                    ini.text(keys::kInitialCatalog));
                chooser.setOtherServerVisible(true);
                if (chooser.exec() != QDialog::Accepted) {
                    if (chooser.otherServerChosen() && editConnectionSettings()) continue;
                    return 0;
                }
                sjkmc = chooser.chosen().sjkmc;
                ini.setText(keys::kInitialCatalog, chooser.chosen().ztmc);
            }
            // On a server the operator's own login opens the account set;
            // before it only the catalog is read, its copy of the companies too.
            if (!onServer) conn = database::openAccountSet(where, sjkmc);
            else companies = companiesBeforeLogin(where, sjkmc, catalogMissed);
        } catch (const db::DbError& e) {
            ui::logFault(e);
            ui::information(nullptr, u"连接数据库失败,请检查连接设置!"_s);
            if (editConnectionSettings()) continue;
            return 0;
        }

        std::unique_ptr<Tsp_login_frm> login;
        if (onServer)
            login = std::make_unique<Tsp_login_frm>([where, sjkmc](const QString& czybh, const QString& password) {
                return db::Connection::open(operatorConnection(where, sjkmc, czybh, password));
            });
        else
            login = std::make_unique<Tsp_login_frm>(*conn);
        if (onServer) login->setCompanies(companies);
        login->setOtherServerVisible(!login->versionOk() || catalogMissed);
        if (login->exec() != QDialog::Accepted) {
            if (login->otherServerChosen() && editConnectionSettings()) continue;
            return 0;
        }
        if (onServer) conn = login->takeConnection();
        login.reset();
        if (onServer) {
            // The administrator's login keeps the companies listed before
            // the next login as they now are.
            try {
                publishCompanyList(*conn, where.catalogName);
            } catch (const db::DbError& e) {
                ui::logFault(e);
            }
        }

        // Areas register their actions (and any menu entries of their own)
        // before the main window builds its menu from the table.
        registerShellActions();
        registerAreas();
        auto* main = new Tsp_main_frm;
        sp_main_frm = main;
        main->setConnection(std::move(conn));
        main->applyRights();
        // Sized to the screen first: without a window manager (or with one
        // that ignores the request) showMaximized alone leaves it small.
        if (QScreen* screen = main->screen()) main->setGeometry(screen->availableGeometry());
        main->showMaximized();
        const int rc = qApp->exec();
        delete main;
        return rc;
    }
}

}  // namespace ld::shell
