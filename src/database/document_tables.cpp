#include "database/document_tables.h"

#include <QMutex>
#include <algorithm>

namespace ld::database {

namespace {

QMutex& registryLock() {
    static QMutex m;
    return m;
}

std::vector<DocumentTables>& registry() {
    static std::vector<DocumentTables> r;
    return r;
}

}  // namespace

void registerDocumentTables(const DocumentTables& tables) {
    QMutexLocker lock(&registryLock());
    auto& r = registry();
    const auto same = std::find_if(r.begin(), r.end(), [&](const DocumentTables& t) { return t.prefix == tables.prefix; });
    if (same != r.end()) {
        *same = tables;
    } else {
        r.push_back(tables);
    }
}

std::vector<DocumentTables> registeredDocumentTables() {
    QMutexLocker lock(&registryLock());
    return registry();
}

std::optional<DocumentTables> documentTablesOf(const QString& prefix) {
    QMutexLocker lock(&registryLock());
    for (const DocumentTables& t : registry())
        if (t.prefix == prefix) return t;
    return std::nullopt;
}

QStringList registeredDocumentTableNames() {
    QStringList out;
    for (const DocumentTables& t : registeredDocumentTables())
        for (const QString& name : t.all())
            if (!name.isEmpty() && !out.contains(name)) out << name;
    return out;
}

}  // namespace ld::database
