#include "money/money_formsupport.h"

#include "shell/globals.h"
#include "shell/session.h"

namespace ld::money {

Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }
int decimals() { return ::gSpSz.jews; }

}  // namespace ld::money
