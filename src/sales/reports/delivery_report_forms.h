#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The sales delivery report windows: each is the generic report window
// configured by its descriptor.
LD_REPORT_FORM(Tsp_xschmx_frm, sp_xschmx_frm)
LD_REPORT_FORM(Tsp_xschhz_frm, sp_xschhz_frm)
LD_REPORT_FORM(Tsp_xschrbb_frm, sp_xschrbb_frm)
LD_REPORT_FORM(Tsp_xschybb_frm, sp_xschybb_frm)
LD_REPORT_FORM(Tsp_xschzxmx_frm, sp_xschzxmx_frm)

namespace ld::sales {
// Registers xsgl_xschmx, xsgl_xschhz, xsgl_xschrbb, xsgl_xschybb, xsgl_xschzxmx.
void registerDeliveryReportActions();
}  // namespace ld::sales
