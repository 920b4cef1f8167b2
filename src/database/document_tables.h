#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ld::database {

// The tables of one document kind as the kind registers them: where the "in
// use" checks of master data look, and what the data clearing of the kind
// empties. The kinds live above this layer; they register here as the
// program starts (the document family's kinds with their forms, the money
// documents with theirs).
struct DocumentTables {
    QString prefix;          // "KX": the number prefix, also the clearing item's key
    QString headerTable;     // "sp_zzycxb"
    QStringList lineTables;  // every line set: "sp_zzycxjlb", "sp_zzycxjl02b"
    QStringList all() const { return QStringList{headerTable} + lineTables; }
};

// A second registration of a prefix replaces the first. Safe from any thread.
void registerDocumentTables(const DocumentTables& tables);
// The registered kinds, in registration order.
std::vector<DocumentTables> registeredDocumentTables();
std::optional<DocumentTables> documentTablesOf(const QString& prefix);
// The header and line tables of every registered kind, each once.
QStringList registeredDocumentTableNames();

}  // namespace ld::database
