#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The sales quotation and sales order report windows: each is the generic
// report window configured by its descriptor.
LD_REPORT_FORM(Tsp_xsbjmx_frm, sp_xsbjmx_frm)
LD_REPORT_FORM(Tsp_xsbjhz_frm, sp_xsbjhz_frm)
LD_REPORT_FORM(Tsp_xsddmx_frm, sp_xsddmx_frm)
LD_REPORT_FORM(Tsp_xsddhz_frm, sp_xsddhz_frm)
LD_REPORT_FORM(Tsp_xsddrbb_frm, sp_xsddrbb_frm)
LD_REPORT_FORM(Tsp_xsddybb_frm, sp_xsddybb_frm)
LD_REPORT_FORM(Tsp_xsddzxmx_frm, sp_xsddzxmx_frm)

namespace ld::sales {
// Registers the quotation's and the order's report actions.
void registerOrderReportActions();
}  // namespace ld::sales
