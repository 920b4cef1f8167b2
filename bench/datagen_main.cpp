// ledgerdesk-datagen <sqlite file>: creates an account set there and fills it
// with benchmark volume.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "database/accountset.h"
#include "datagen.h"
#include "kit/db/connection.h"

int main(int argc, char* argv[]) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: ledgerdesk-datagen <account-set.db>\n";
        return 2;
    }
    ld::db::ConnectionSettings s;
    s.file = QString::fromLocal8Bit(argv[1]);
    s.createIfMissing = true;
    const bool fresh = !QFile::exists(s.file);
    auto c = ld::db::Connection::open(s);
    if (fresh) ld::database::initializeAccountSet(*c, {.administratorPassword = QStringLiteral("bench")});
    ld::bench::DataGenerator gen(*c, {});
    gen.run([&](const QString& t) { out << "filling " << t << "\n" << Qt::flush; });
    return 0;
}
