#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

QString applicationTitle() { return u"进销存管理系统"_s; }

}  // namespace ld::shell
