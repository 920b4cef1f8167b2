#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "kit/settings/readbudget.h"

namespace ld::settings {

// A value kept in an INI file, declared once with its section, key and the
// value used when the file has none.
template <class T>
struct Setting {
    const char* section;
    const char* key;
    T fallback;
};

// What reading a settings or connection file may cost. A file past a bound
// reads as holding nothing: every value falls back to its default.
inline constexpr ReadBounds kIniBounds{.bytes = 1LL << 20, .chars = 1LL << 20, .cells = 10000, .sheets = 256};

// The sections of an INI text, each with its keys in file order. Reading is
// line by line and never recurses; values are plain texts. The text written
// is read by the common INI readers (keys and values escaped as they expect:
// "%20" for a space in a key, quotes round a value with commas), and the
// common escapes are read back, but a value such as "@Variant(...)" stays a
// text, never a serialized object.
struct IniData {
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> values;
    };
    std::vector<Section> sections;

    // Parses a file's bytes; nothing at all when a bound is passed (and
    // *whole false then).
    static IniData parse(QByteArrayView bytes, bool* whole = nullptr);
    QByteArray text() const;

    const QString* find(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);
};

// One INI file (UTF-8). Reads fall back to the declared default; writes reach
// the disk at once, each under the file's lock and over what the disk holds
// then, so two copies of the program never lose each other's settings.
class IniFile {
public:
    explicit IniFile(const QString& path);
    const QString& path() const { return m_path; }

    QString text(const Setting<const char*>& s) const;
    int number(const Setting<int>& s) const;
    void setText(const Setting<const char*>& s, const QString& value);
    void setNumber(const Setting<int>& s, int value);

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool contains(const QString& section, const QString& key) const;
    void remove(const QString& section, const QString& key);
    // Reads the file again (another copy of the program may have written it).
    void sync();

private:
    template <class Change>
    void write(Change change);

    QString m_path;
    IniData m_data;
};

}  // namespace ld::settings
