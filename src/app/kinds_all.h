#pragma once

namespace ld::app {

// Registers every area's document kinds in the catalogue once, in the order
// of the menus and the data-clearing items: purchase, sales, stock, money;
// then every area's report screens, which give their menu rows and rights.
// The program does it before anything opens an account set; the tests'
// support does it too, so plain code sees the full catalogue without forms.
void registerAllKinds();

}  // namespace ld::app
