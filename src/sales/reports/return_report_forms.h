#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The sales return and exchange report windows: each is the generic report
// window configured by its descriptor.
LD_REPORT_FORM(Tsp_xsthmx_frm, sp_xsthmx_frm)
LD_REPORT_FORM(Tsp_xsthhz_frm, sp_xsthhz_frm)
LD_REPORT_FORM(Tsp_xshhmx_frm, sp_xshhmx_frm)
LD_REPORT_FORM(Tsp_xshhhz_frm, sp_xshhhz_frm)

namespace ld::sales {
// Registers xsgl_xsthmx, xsgl_xsthhz, xsgl_xshhmx, xsgl_xshhhz.
void registerSalesReturnReportActions();
}  // namespace ld::sales
