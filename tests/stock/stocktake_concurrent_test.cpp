// Several PCs at once: stocktakes saved and audited through their own audit
// (with every stale count accepted, as an operator answering Yes would)
// beside receipts, deliveries, other stock-in and other stock-out over the
// same goods and warehouses. Afterwards every stock row equals what the
// audited, unvoided documents moved, leg by leg, stocktakes by their
// recorded differences.
#include <gtest/gtest.h>

#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "stock/otherstock_kind.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "support/concurrent_kinds.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

class StocktakeConcurrent : public ld::test::DbTest {};

// A counted line: a book quantity of 0 to 5 and a count 1 to 3 away from
// it, never below zero, so every line moves stock.
void countLines(DocumentDraft& d, QRandomGenerator& rnd) {
    for (LineDraft& l : d.lines) {
        const double kcsl = rnd.bounded(6);
        double pdsl = kcsl + (rnd.bounded(2) == 0 ? -1 : 1) * (1 + rnd.bounded(3));
        if (pdsl < 0) pdsl = kcsl + 1;
        l.values[ld::stock::stocktakeLineColumns().indexOf(u"kcsl"_s)] = kcsl;
        l.values[ld::stock::stocktakeLineColumns().indexOf(u"pdsl"_s)] = pdsl;
        ld::stock::deriveStocktakeLine(l.values, {2, 2, 2});
    }
}

// The stocktake's own audit, answering Yes to whatever counts have gone stale.
Outcome auditAcceptingStaleCounts(ld::db::Connection& c, const QString& djbh) {
    for (int i = 0; i < 20; ++i) {
        const ld::stock::StocktakeAudit r = ld::stock::auditStocktake(c, djbh, kOperator, 2, ld::stock::staleCounts(c, djbh));
        if (!r.needsAnswer()) return r;
    }
    return {.ret = 1, .message = u"盘点数量一直在变化"_s};
}

TEST_F(StocktakeConcurrent, StocktakeAuditsBesideMovingKindsKeepStockExact) {
    const bool pg = isPostgres();
    const std::vector<const DocumentKind*> kinds{&ld::purchase::purchaseReceiptKind(), &ld::sales::salesDeliveryKind(),
                                                 &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind(),
                                                 &ld::stock::stocktakeKind()};
    std::vector<ld::test::ConcurrentKind> run;
    for (const DocumentKind* k : kinds) run.push_back({k});
    run.back().adjust = countLines;
    run.back().audit = auditAcceptingStaleCounts;
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, pg ? 60 : 40, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
    // Every audited stocktake moved its warehouse by exactly its differences.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sppdb h WHERE h.sfsh = 'Y' AND h.sfzf = 'N' AND "
                            "(SELECT COALESCE(SUM(sysl), 0) FROM sp_sppdjlb l WHERE l.djbh = h.djbh) <> "
                            "(SELECT COALESCE(SUM(sl), 0) FROM sp_kcczjlb r WHERE r.djbh = h.djbh)"_s)
                  .toInt(),
              0);
}

}  // namespace
