#include "database/document_tables.h"

#include <QMutex>
#include <algorithm>
#include <memory>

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

// The facts as one list that is never changed once published: a registration
// publishes a new list, so a reader walks its snapshot without the lock and
// without copying it (the money routines ask for each line they settle).
std::shared_ptr<const std::vector<KindFacts>>& factsRegistry() {
    static std::shared_ptr<const std::vector<KindFacts>> r = std::make_shared<const std::vector<KindFacts>>();
    return r;
}

std::vector<ReportFacts>& reportRegistry() {
    static std::vector<ReportFacts> r;
    return r;
}

// A second registration of a prefix takes the place of the first.
template <class Entry>
void replaceOrAppend(std::vector<Entry>& entries, const Entry& entry) {
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.prefix == entry.prefix; });
    if (same != entries.end()) {
        *same = entry;
    } else {
        entries.push_back(entry);
    }
}

}  // namespace

void registerDocumentTables(const DocumentTables& tables) {
    QMutexLocker lock(&registryLock());
    replaceOrAppend(registry(), tables);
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

void registerKindFacts(const KindFacts& facts) {
    QMutexLocker lock(&registryLock());
    auto next = std::make_shared<std::vector<KindFacts>>(*factsRegistry());
    replaceOrAppend(*next, facts);
    factsRegistry() = std::move(next);
}

std::shared_ptr<const std::vector<KindFacts>> kindFactsSnapshot() {
    QMutexLocker lock(&registryLock());
    return factsRegistry();
}

std::vector<KindFacts> registeredKindFacts() { return *kindFactsSnapshot(); }

void registerReportFacts(const ReportFacts& facts) {
    QMutexLocker lock(&registryLock());
    auto& r = reportRegistry();
    const auto same =
        std::find_if(r.begin(), r.end(), [&](const ReportFacts& e) { return e.rights == facts.rights; });
    if (same != r.end()) {
        *same = facts;
    } else {
        r.push_back(facts);
    }
}

std::vector<ReportFacts> registeredReportFacts() {
    QMutexLocker lock(&registryLock());
    return reportRegistry();
}

}  // namespace ld::database
