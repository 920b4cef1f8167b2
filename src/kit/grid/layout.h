#pragma once

#include <QString>
#include <optional>
#include <vector>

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
// Reads a layout text back; malformed entries are skipped.
std::vector<ColumnLayout> parseLayoutText(const QString& text);

// The stored layout text of a key, or nothing when no row exists. Throws
// db::DbError when the database fails.
std::optional<QString> loadGridLayout(db::Connection& conn, const QString& key);
// Writes the layout under the key with its caption, adding the row when missing.
void saveGridLayout(db::Connection& conn, const QString& key, const QString& caption, const QString& text);

}  // namespace ld::grid
