#pragma once

#include "family/documentkind.h"

namespace ld::sales {

// The sales quotation: prices offered to a customer. It moves no stock and
// no money; its audit only sets flags. Sales orders draw its lines, raising
// their ordered quantity `ddsl`.
const family::DocumentKind& salesQuotationKind();

// The sales order: no stock; its audit raises the ordered quantity of the
// quotation lines it drew and writes the deposit received with it as an
// advance receipt. Sales deliveries draw its lines, raising `chsl`.
const family::DocumentKind& salesOrderKind();

}  // namespace ld::sales
