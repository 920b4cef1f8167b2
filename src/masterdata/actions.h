#pragma once

namespace ld::masterdata {

// Registers every main-menu action of the master data (group jcxx) with the
// shell: the management lists, the imports and the numbering settings.
void registerActions();

}  // namespace ld::masterdata
