#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The payables and receivables lists and the payment, receipt and order
// deposit analyses: each is the generic report window configured by its
// descriptor, with 查看 opening the current row's document read-only.
LD_REPORT_FORM(Tsp_cgdjyfklb_frm, sp_cgdjyfklb_frm)
LD_REPORT_FORM(Tsp_xsdjysklb_frm, sp_xsdjysklb_frm)
LD_REPORT_FORM(Tsp_cgdjfkfxb_frm, sp_cgdjfkfxb_frm)
LD_REPORT_FORM(Tsp_xsdjskfxb_frm, sp_xsdjskfxb_frm)
LD_REPORT_FORM(Tsp_cgdddjfkfxb_frm, sp_cgdddjfkfxb_frm)
LD_REPORT_FORM(Tsp_xsdddjskfxb_frm, sp_xsdddjskfxb_frm)

// The supplier and customer statements: the generic report window over their
// descriptors, with a sum under each number custom column.
LD_REPORT_FORM(Tsp_gysdzmx_frm, sp_gysdzmx_frm)
LD_REPORT_FORM(Tsp_khdzmx_frm, sp_khdzmx_frm)

namespace ld::money {
// Registers the menu actions of the windows above.
void registerSettlementReportActions();
}  // namespace ld::money
