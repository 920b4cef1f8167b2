#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

bool hasRight(const QString& rights, const QString& code) {
    if (code.isEmpty()) return false;
    const QString needle = code + u"_"_s;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = rights.indexOf(needle, from);
        if (at < 0) return false;
        // The code must start a node, not end another code.
        if (at == 0 || rights.at(at - 1) == u'/') {
            const qsizetype state = at + needle.size();
            return state < rights.size() && rights.at(state) != u'1';
        }
        from = at + 1;
    }
}

}  // namespace ld::shell
