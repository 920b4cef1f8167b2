#include "goods/actions.h"
#include "masterdata/actions.h"
#include "shell/session.h"

namespace ld::shell {

// Each area adds its registration call here as it joins the program.
void registerAllActions() {
    ld::masterdata::registerActions();
    ld::goods::registerActions();
}

}  // namespace ld::shell
