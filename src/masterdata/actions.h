#pragma once

namespace ld::masterdata {

// Registers every main-menu action of the master data (group jcxx) with the
// shell: the management lists and the imports. The staff and partner code
// numbering settings open from their lists.
void registerActions();

}  // namespace ld::masterdata
