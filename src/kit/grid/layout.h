#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "kit/settings/readbudget.h"

namespace ld::db {
class Connection;
}

namespace ld::grid {

// One column of a saved grid layout.
struct ColumnLayout {
    QString field;
    int width = 0;
    bool shown = true;
    bool operator==(const ColumnLayout&) const = default;
};

// The layout text kept in sp_jmwgxslb.nr: per column, in display order,
// ";" + field + "/" + width as five digits + "1" shown or "0" hidden.
QString layoutText(const std::vector<ColumnLayout>& columns);
// What reading a layout text may cost: its characters and the columns kept.
inline constexpr settings::ReadBounds kLayoutBounds{.chars = 1 << 20, .cells = 4096};
// Reads a layout text back, entry by entry; malformed entries are skipped,
// and nothing past the bounds is read.
std::vector<ColumnLayout> parseLayoutText(QStringView text);

// The stored layout text of a key, or nothing when no row exists. Throws
// db::DbError when the database fails.
std::optional<QString> loadGridLayout(db::Connection& conn, const QString& key);
// Writes the layout under the key with its caption, adding the row when missing.
void saveGridLayout(db::Connection& conn, const QString& key, const QString& caption, const QString& text);

}  // namespace ld::grid
