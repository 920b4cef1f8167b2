#pragma once

#include <QPointer>

#include "family/documentforms.h"
#include "family/kindforms.h"
#include "shell/session.h"

namespace ld::test {

// Opens a kind's document list through its menu action, as the operator
// does; null when the action opened no list under the kind's form name. The
// pointer follows the window, so a list that closed itself reads as null.
inline QPointer<family::DocumentListForm> openKindList(const family::DocumentKind& kind) {
    shell::actionHandler(kind.list.action)();
    return qobject_cast<family::DocumentListForm*>(family::formSlot(kind.list.listForm).data());
}

}  // namespace ld::test
