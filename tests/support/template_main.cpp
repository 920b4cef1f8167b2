#include <QCoreApplication>
#include <cstdio>

#include "support/testdb.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        ld::test::buildTemplate();
    } catch (const ld::db::DbError& e) {
        std::fprintf(stderr, "cannot build the template account set: %s\n", e.what());
        return 1;
    }
    return 0;
}
