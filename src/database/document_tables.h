#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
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

// What the database side knows of a registered kind beyond its tables, as the
// catalogue of kinds hands it over at start-up: the caption of its
// data-clearing item, and which money side's write-offs settle its documents
// and whether they hold its amounts negated (a return paid back), and the
// rights node of its list. The kinds' descriptors are the one source of these
// facts; nothing here lists kinds.
struct KindFacts {
    QString prefix;      // "CT"
    QString caption;     // "采购退货": the clearing item; empty: the kind has none
    QString settledBy;   // "fkd": the code of the money side settling it; empty: none
    bool negated = false;
    // The rights node of the kind's management list ("04a3f1": the node
    // "04a3f1z" under "04a3z", its caption the list's), whose buttons are the
    // document lists' own; empty: the kind's list rights are kept by hand.
    QString listRights = {};
    QString listCaption = {};
    // The list's buttons that carry rights, as the right's button part and
    // its caption ({"k1", "添加"}); empty: the document lists' own.
    std::vector<std::pair<QString, QString>> listButtons = {};
    // The stock cost calculation's row of the kind: its code and place among
    // the kinds offered (0: none), and whether a new account set ticks it.
    QString code = {};
    int costPlace = 0;
    bool costByDefault = false;
};

// A second registration of a prefix replaces the first; the facts keep the
// place of the first, so the clearing items keep the catalogue's order. Safe
// from any thread.
void registerKindFacts(const KindFacts& facts);
// The registered kinds' facts, in registration order.
std::vector<KindFacts> registeredKindFacts();
// The same, shared and unchanging: what a frequent reader walks.
std::shared_ptr<const std::vector<KindFacts>> kindFactsSnapshot();

// What the rights tree holds of a registered report screen, as the catalogue
// hands it over at start-up: its node ("04a3f4": "04a3f4z" under "04a3z";
// "04a7": "04a7z" under "04z"), its caption and its buttons that carry
// rights, as the right's button part and its caption ({"k1", "查询"}).
struct ReportFacts {
    QString rights;
    QString caption;
    std::vector<std::pair<QString, QString>> buttons;
};

// A second registration of a node replaces the first in its place. Safe from
// any thread.
void registerReportFacts(const ReportFacts& facts);
// The registered reports' facts, in registration order.
std::vector<ReportFacts> registeredReportFacts();

}  // namespace ld::database
