#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The supplier and customer statements: the generic report window over their
// descriptors, with a sum under each number custom column.
LD_REPORT_FORM(Tsp_gysdzmx_frm, sp_gysdzmx_frm)
LD_REPORT_FORM(Tsp_khdzmx_frm, sp_khdzmx_frm)

namespace ld::money {
// Registers the menu actions of the two statements.
void registerStatementActions();
}  // namespace ld::money
