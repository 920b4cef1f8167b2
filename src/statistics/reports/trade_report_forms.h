#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The purchase and sales statistics windows: each is the generic report
// window configured by its descriptor.
LD_REPORT_FORM(Tsp_cgjthhrbb_frm, sp_cgjthhrbb_frm)
LD_REPORT_FORM(Tsp_cgjthhybb_frm, sp_cgjthhybb_frm)
LD_REPORT_FORM(Tsp_cgjthhmx_frm, sp_cgjthhmx_frm)
LD_REPORT_FORM(Tsp_cgjthhhz_frm, sp_cgjthhhz_frm)
LD_REPORT_FORM(Tsp_xscthhrbb_frm, sp_xscthhrbb_frm)
LD_REPORT_FORM(Tsp_xscthhybb_frm, sp_xscthhybb_frm)
LD_REPORT_FORM(Tsp_xscthhmx_frm, sp_xscthhmx_frm)
LD_REPORT_FORM(Tsp_xscthhhz_frm, sp_xscthhhz_frm)
LD_REPORT_FORM(Tsp_spxslphb_frm, sp_spxslphb_frm)
LD_REPORT_FORM(Tsp_spxsephb_frm, sp_spxsephb_frm)
LD_REPORT_FORM(Tsp_spxslrphb_frm, sp_spxslrphb_frm)
LD_REPORT_FORM(Tsp_khxsephb_frm, sp_khxsephb_frm)
LD_REPORT_FORM(Tsp_khxslrphb_frm, sp_khxslrphb_frm)
LD_REPORT_FORM(Tsp_spxsmx_frm, sp_spxsmx_frm)
LD_REPORT_FORM(Tsp_khxsmx_frm, sp_khxsmx_frm)
LD_REPORT_FORM(Tsp_spxshz_frm, sp_spxshz_frm)
LD_REPORT_FORM(Tsp_khxshz_frm, sp_khxshz_frm)
LD_REPORT_FORM(Tsp_bmyjmx_frm, sp_bmyjmx_frm)
LD_REPORT_FORM(Tsp_ywyyjmx_frm, sp_ywyyjmx_frm)
LD_REPORT_FORM(Tsp_bmyjhz_frm, sp_bmyjhz_frm)
LD_REPORT_FORM(Tsp_ywyyjhz_frm, sp_ywyyjhz_frm)

namespace ld::statistics {
// Registers the menu actions of the windows above.
void registerTradeReportActions();
}  // namespace ld::statistics
