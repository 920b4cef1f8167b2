#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace ld::settings {

// Writes a file the operator named (a saved report or picture, an export) so
// that a symbolic link planted at that name is replaced, never written
// through: `write` fills a new file beside `path`, which is then renamed over
// the name. The rename replaces the link itself, so the link's target is left
// as it was. Nothing is left beside the name when `write` or the rename fails.
// `error` (may be null) receives the reason of a failure.
bool writeReplacing(const QString& path, const std::function<bool(const QString& temporary)>& write,
                    QString* error = nullptr);
bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace ld::settings
