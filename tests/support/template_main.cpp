#include <QCoreApplication>
#include <cstdio>

#include "app/kinds_all.h"
#include "support/testdb.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ld::app::registerAllKinds();  // the template's clearing items are the kinds'
    ld::test::useTestPasswordCosts();
    try {
        ld::test::buildTemplate();
    } catch (const ld::db::DbError& e) {
        std::fprintf(stderr, "cannot build the template account set: %s\n", e.what());
        return 1;
    }
    return 0;
}
