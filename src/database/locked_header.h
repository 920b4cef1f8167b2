#pragma once

#include <QString>

namespace ld::database {

// The output under which a successful stock routine (audit, un-audit, void)
// hands back the document's header row (column name → value) as it read it
// under its lock, so the caller goes on from it without reading it again.
inline const QString kLockedHeaderOutput = QStringLiteral("header");

}  // namespace ld::database
