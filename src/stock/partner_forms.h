#pragma once

#include "family/kindforms.h"
#include "stock/partner_kinds.h"

namespace ld::stock {

// The forms of a partner stock kind: the generic list, entry form
// ("sp_jrdgladd_frm", ...), settings and search under the kind's names, the
// 其它信息 menu of the one-warehouse stock documents, and the kind's detail
// and summary reports.
const family::KindForms& partnerForms(PartnerKind kind);

// Registers kcgl_<code>gl, kcgl_<code>mxb and kcgl_<code>hzb for the eight kinds.
void registerPartnerStockActions();

}  // namespace ld::stock
