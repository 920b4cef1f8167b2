#pragma once

#include <vector>

#include "family/documentkind.h"

namespace ld::stock {

// The stock documents of one warehouse without a trading partner: stock
// adjustment ("KM", signed lines with a reason), requisition for use ("KL"),
// return of items taken for use ("KT"), material requisition ("KS"),
// material return ("KY"), all four with a department, and production
// in-stock ("KA"). They differ only in the facts of their descriptors.
const family::DocumentKind& stockAdjustmentKind();     // kctz
const family::DocumentKind& requisitionForUseKind();   // lyd
const family::DocumentKind& useReturnKind();           // lyghd
const family::DocumentKind& materialRequisitionKind(); // lld
const family::DocumentKind& materialReturnKind();      // llghd
const family::DocumentKind& productionInKind();        // scrk

// All six, in the order above.
std::vector<const family::DocumentKind*> departmentStockKinds();

}  // namespace ld::stock
