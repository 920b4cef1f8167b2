#include "family/document_ops.h"
#include "family/line_rules.h"

// What the stock routines are told of a kind: its movement legs in the
// routines' own terms, when its lists preview negative stock, and the audit
// of a kind whose stock needs the operator's word first.

namespace ld::family {

database::StockKind stockKindOf(const DocumentKind& k) {
    const std::vector<LineSet> sets = k.lineSets();
    const std::vector<WarehouseRole> roles = k.warehouses();
    std::vector<database::StockLeg> legs;
    for (const MovementLeg& leg : k.movementLegs()) {
        // A leg naming a set or a role the kind lacks names no table: the
        // routine refuses the kind before it writes anything.
        const bool known = leg.lineSet >= 0 && size_t(leg.lineSet) < sets.size() && leg.warehouse >= 0 &&
                           size_t(leg.warehouse) < roles.size();
        const WarehouseRole role = known ? roles[size_t(leg.warehouse)] : WarehouseRole{};
        legs.push_back({.lineTable = known ? sets[size_t(leg.lineSet)].table : QString(),
                        .warehouseColumn = role.codeColumn,
                        .warehouseNameColumn = role.nameColumn,
                        .sign = leg.sign,
                        .quantityColumn = leg.quantityColumn,
                        .cost = leg.cost,
                        .costLeg = leg.costLeg,
                        .skipsZero = leg.skipsZero,
                        .rowsLockedFirst = leg.rowsLockedFirst});
    }
    return {.code = k.identity.code,
            .ledgerType = k.ledgerTypeName(),
            .headerTable = k.tables.headerTable,
            .lineTable = k.tables.lineTable,
            .sign = 0,
            .sourceLineTable = k.drawing.sourceLineTable,
            .sourceQuantityColumn = k.drawing.sourceQuantityColumn,
            .lineCostColumn = k.stock.lineCostColumn,
            .legs = legs,
            .callerColumns = headerColumnsAfterRoutine(k)};
}

bool warnsOfNegativeStock(const DocumentKind& k, int spfkcstx) {
    using Check = DocumentKind::NegativeStockCheck;
    if (!k.stock.hasProcedures || k.movementLegs().empty() || k.stock.negativeStockCheck == Check::Never)
        return false;
    return k.stock.negativeStockCheck == Check::Always || spfkcstx != 0;
}

std::vector<dataset::NegativeStockRow> previewNegativeStock(db::Connection& c, const DocumentKind& k,
                                                            const QString& djbh, database::StockOperation op) {
    if (!k.stock.hasProcedures) return {};
    return database::previewNegativeStock(c, stockKindOf(k), djbh, op);
}

AuditOutcome auditOrAsk(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                        const LineDecimals& d, const std::any& accepted) {
    if (k.stock.audit) return k.stock.audit(c, djbh, op, d, accepted);
    AuditOutcome out;
    static_cast<Outcome&>(out) = auditDocument(c, k, djbh, op, d.amount);
    return out;
}

}  // namespace ld::family
