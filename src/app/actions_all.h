#pragma once

namespace ld::app {

// The composition root: every area's registration of its menu actions, so
// the shell runs them by name without knowing the areas. Each area adds its
// call here as it joins the program.
void registerAllActions();

}  // namespace ld::app
