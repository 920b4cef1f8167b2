#pragma once

#include "family/documentkind.h"

namespace ld::stock {

// Assembly and disassembly ("KX"): one document takes goods out of the
// out-warehouse (`sp_zzycxjlb`, consumed) and puts goods into the
// in-warehouse (`sp_zzycxjl02b`, produced); the two may be the same
// warehouse. Assembling and disassembling differ only in which of the two
// line sets a goods structure fills with its product and which with its
// components.
const family::DocumentKind& assemblyKind();

}  // namespace ld::stock
