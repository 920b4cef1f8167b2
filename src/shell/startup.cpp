#include "shell/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include "kit/settings/datafolder.h"
#include "kit/settings/scramble.h"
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

void showSplash() {
    if (qEnvironmentVariableIsSet("LEDGERDESK_NO_SPLASH")) return;
    QLabel splash(applicationTitle() + u"\n\n"_s + database::kVersion);
    splash.setObjectName(u"启动界面"_s);
    splash.setWindowTitle(u"启动界面"_s);
    splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setAlignment(Qt::AlignCenter);
    splash.setStyleSheet(u"font-size: 24px; padding: 40px; background: #f0f4fa;"_s);
    splash.resize(480, 260);
    splash.show();
    QEventLoop wait;
    QTimer::singleShot(3000, &wait, &QEventLoop::quit);
    wait.exec();
}

bool editConnectionSettings() {
    Tsp_ljsz_frm form;
    return form.exec() == QDialog::Accepted;
}

}  // namespace

int runProgram() {
    showSplash();
    while (true) {
        if (!QFileInfo::exists(connectFilePath()) && !editConnectionSettings()) return 0;
        const ConnectFile file = readConnectFile(connectFilePath());
        settings::IniFile ini(settingsIniPath());
        const QString scrambled = ini.text(keys::kPassword);
        gServer = serverRecord(file, scrambled);
        const database::AccountSetServer where = accountSetServer(file, settings::unscramble(scrambled),
                                                                 settings::dataFolder());
        std::unique_ptr<db::Connection> conn;
        try {
            QString sjkmc = file.sjk;
            if (ini.text(keys::kShowing) != u"N"_s) {
                auto catalog = database::openCatalog(where);
                Tsp_ztxz_frm chooser(database::listAccountSets(*catalog, file.sjk), ini.text(keys::kInitialCatalog));
                chooser.setOtherServerVisible(true);
                if (chooser.exec() != QDialog::Accepted) {
                    if (chooser.otherServerChosen() && editConnectionSettings()) continue;
                    return 0;
                }
                sjkmc = chooser.chosen().sjkmc;
                ini.setText(keys::kInitialCatalog, chooser.chosen().ztmc);
            }
            conn = database::openAccountSet(where, sjkmc);
        } catch (const db::DbError& e) {
            ui::logFault(e);
            ui::information(nullptr, u"连接数据库失败,请检查连接设置!"_s);
            if (editConnectionSettings()) continue;
            return 0;
        }

        Tsp_login_frm login(*conn);
        login.setOtherServerVisible(!login.versionOk());
        if (login.exec() != QDialog::Accepted) {
            if (login.otherServerChosen() && editConnectionSettings()) continue;
            return 0;
        }

        // Areas register their actions (and any menu entries of their own)
        // before the main window builds its menu from the table.
        registerShellActions();
        registerAllActions();
        auto* main = new Tsp_main_frm;
        sp_main_frm = main;
        main->setConnection(std::move(conn));
        main->applyRights();
        main->showMaximized();
        const int rc = qApp->exec();
        delete main;
        return rc;
    }
}

}  // namespace ld::shell
