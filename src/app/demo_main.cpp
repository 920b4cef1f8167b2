// Creates the demo account set in the data folder when there is none, and the
// connection file and settings pointing at it when they are missing, so that
// the program can be tried at once and starts straight into the login. The administrator's initial password is
// taken from LEDGERDESK_DEMO_PASSWORD (the README gives its default).
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "app/kinds_all.h"
#include "database/accountset.h"
#include "database/operator_roles.h"
#include "kit/settings/datafolder.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ld::app::registerAllKinds();  // the new account set's clearing items are the kinds'
    QTextStream out(stdout);
    ld::database::AccountSetServer where;
    where.server.backend = ld::db::Backend::Sqlite;
    where.folder = ld::settings::dataPath(u"accounts"_s);
    const QString sjkmc = u"stockwarden30618"_s;
    if (!QFile::exists(ld::shell::connectFilePath())) {
        ld::shell::writeConnectFile(ld::shell::connectFilePath(), {.sjk = sjkmc});
        ld::settings::IniFile ini(ld::shell::settingsIniPath());
        ini.setText(ld::shell::keys::kShowing, u"N"_s);
        ini.setText(ld::shell::keys::kInitialCatalog, u"演示账套"_s);
        ini.setText(ld::shell::keys::kDataSource, where.folder);
        ini.setText(ld::shell::keys::kDlfs, u"1"_s);
        ini.sync();
        out << "connection file written to " << ld::shell::connectFilePath() << "\n";
    }
    try {
        if (ld::database::accountSetExists(where, sjkmc)) {
            out << "demo account set already present in " << where.folder << "\n";
            return 0;
        }
        QString password = qEnvironmentVariable("LEDGERDESK_DEMO_PASSWORD");
        if (password.isEmpty()) password = u"admin"_s;
        const auto set = ld::database::createAccountSet(
            where, sjkmc, u"演示账套"_s, {.administratorPassword = password, .companyName = u"演示公司"_s});
        // The password is published in the README: the first login asks for a new one.
        ld::database::giveInitialPassword(*set, ld::database::kAdministrator);
        out << "demo account set created in " << where.folder << "\n";
    } catch (const ld::db::DbError& e) {
        QTextStream(stderr) << "cannot create the demo account set: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
