#pragma once

namespace ld::goods {

// Registers the main-menu action "jcxx_txmxx" (条码信息).
void registerPickerActions();

}  // namespace ld::goods
