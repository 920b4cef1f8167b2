#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace ld::settings {

// A value kept in an INI file, declared once with its section, key and the
// value used when the file has none.
template <class T>
struct Setting {
    const char* section;
    const char* key;
    T fallback;
};

// One INI file (UTF-8). Reads fall back to the declared default; writes reach
// the disk at once, so a crash never loses a setting the operator saved.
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
    void sync();

private:
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace ld::settings
