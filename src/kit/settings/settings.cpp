#include "kit/settings/settings.h"

#include "kit/settings/datafolder.h"

using namespace Qt::StringLiterals;

namespace ld::settings {

namespace {
QString fullKey(const QString& section, const QString& key) { return section + u"/"_s + key; }
}  // namespace

IniFile::IniFile(const QString& path) : m_path(path), m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

QString IniFile::text(const Setting<const char*>& s) const {
    return value(QString::fromUtf8(s.section), QString::fromUtf8(s.key), QString::fromUtf8(s.fallback));
}

int IniFile::number(const Setting<int>& s) const {
    bool ok = false;
    const int v = value(QString::fromUtf8(s.section), QString::fromUtf8(s.key)).toInt(&ok);
    return ok ? v : s.fallback;
}

void IniFile::setText(const Setting<const char*>& s, const QString& value) {
    setValue(QString::fromUtf8(s.section), QString::fromUtf8(s.key), value);
}

void IniFile::setNumber(const Setting<int>& s, int value) {
    setValue(QString::fromUtf8(s.section), QString::fromUtf8(s.key), QString::number(value));
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    return m_settings->value(fullKey(section, key), fallback).toString();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    m_settings->setValue(fullKey(section, key), value);
    sync();
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return m_settings->contains(fullKey(section, key));
}

void IniFile::remove(const QString& section, const QString& key) {
    m_settings->remove(fullKey(section, key));
    sync();
}

// Every file of the data folder is its owner's alone: the settings hold the
// connection and, without a credential store, the database password.
void IniFile::sync() {
    m_settings->sync();
    makeOwnerOnly(m_path);
}

}  // namespace ld::settings
