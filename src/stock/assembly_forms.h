#pragma once

#include "family/documentforms.h"

namespace ld::stock {
// The assembly and disassembly forms: its list, entry form with two line
// grids, settings, search and its detail and summary reports.
const family::KindForms& assemblyForms();
// Registers kcgl_zzycxgl, kcgl_zzycxmxb, kcgl_zzycxhzb and kcgl_spgzb.
void registerAssemblyActions();
}  // namespace ld::stock
