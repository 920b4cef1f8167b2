#pragma once

#include "family/kindforms.h"

namespace ld::stock {

// The forms of the stock adjustment, the requisition for use, the three
// department documents and production in-stock: the generic list, entry,
// settings and search forms under each kind's names, with its detail and
// summary reports. One hooks class serves all six: the adjustment's reason
// picker and signed-quantity hint, and the stock picker of "其它信息".
const family::KindForms& departmentStockForms(const family::DocumentKind& kind);
// Registers each kind's list and report actions (kcgl_kctzgl, kcgl_kctzmxb,
// kcgl_kctzhzb, ... kcgl_scrkhzb).
void registerDepartmentStockActions();

}  // namespace ld::stock
