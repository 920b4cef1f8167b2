#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The requisition, order and purchase plan report windows: each is the
// generic report window configured by its descriptor.
LD_REPORT_FORM(Tsp_cgsqmx_frm, sp_cgsqmx_frm)
LD_REPORT_FORM(Tsp_cgsqhz_frm, sp_cgsqhz_frm)
LD_REPORT_FORM(Tsp_cgsqzxmx_frm, sp_cgsqzxmx_frm)
LD_REPORT_FORM(Tsp_cgddmx_frm, sp_cgddmx_frm)
LD_REPORT_FORM(Tsp_cgddhz_frm, sp_cgddhz_frm)
LD_REPORT_FORM(Tsp_cgddrbb_frm, sp_cgddrbb_frm)
LD_REPORT_FORM(Tsp_cgddybb_frm, sp_cgddybb_frm)
LD_REPORT_FORM(Tsp_cgddzxmx_frm, sp_cgddzxmx_frm)
LD_REPORT_FORM(Tsp_cgjhfxb_frm, sp_cgjhfxb_frm)

namespace ld::purchase {
// Registers the requisition's and the order's report actions and cggl_cgjhfxb.
void registerOrderReportActions();
}  // namespace ld::purchase
