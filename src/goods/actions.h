#pragma once

namespace ld::goods {

// Registers the goods master's main-menu action "jcxx_spxx" (商品信息).
void registerActions();

}  // namespace ld::goods
