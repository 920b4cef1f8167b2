#pragma once

#include <QRandomGenerator>
#include <QStringList>
#include <functional>
#include <vector>

#include "family/document_ops.h"
#include "support/testdb.h"

namespace ld::test {

// A document kind taking part in a run of concurrent operators. By default a
// new document names a different random warehouse for each of the kind's
// warehouse roles and carries three lines of 1 to 5 pieces of random goods in
// every line set; `adjust` changes the draft further (a stocktake's counted
// quantities, a category the kind requires, ...).
struct ConcurrentKind {
    const family::DocumentKind* kind;
    std::function<void(family::DocumentDraft&, QRandomGenerator&)> adjust = {};
    // The kind's own audit where its list runs one (a stocktake's, which
    // re-checks its counts); none: the family's audit.
    std::function<family::Outcome(db::Connection&, const QString& djbh)> audit = {};
};

// The warehouses and goods the run works over; both are created by the run.
// Goods are counted in their stock unit "个", so a line's quantity is its
// stock quantity.
struct ConcurrentWorld {
    QStringList warehouses{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                           QStringLiteral("04"), QStringLiteral("05")};
    int goods = 50;
    QString goodsCode(int g) const { return QStringLiteral("G") + QString::number(g); }
};

// `workers` connections, each taking `steps` random steps: save a new
// document (of the kinds in turn), or audit, un-audit or void a random one of
// its own. Give each worker about ten steps per kind so every kind is audited.
// Refusals of a step in the wrong state are expected; any other failure is
// counted and returned, with the first few messages in `faults`.
int runConcurrentOperators(const TestDatabase& db, const std::vector<ConcurrentKind>& kinds, int workers, int steps,
                           const ConcurrentWorld& world = {}, QStringList* faults = nullptr);

// The number of (warehouse, goods) pairs whose stock differs from what the
// audited, unvoided documents of `kinds` moved, leg by leg as each kind
// declares its movements; pairs without a stock row count as stock 0.
int stockOffItsDocuments(db::Connection& c, const std::vector<const family::DocumentKind*>& kinds);

// The checks every run must pass: stock equals the documents, numbers are
// unique, and exactly the audited, unvoided documents have their record of
// what the audit did. Reported through gtest expectations.
void expectConcurrentRunConsistent(db::Connection& c, const std::vector<const family::DocumentKind*>& kinds);

}  // namespace ld::test
