#include "kit/settings/settings.h"

#include <QDebug>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include "kit/settings/datafolder.h"

using namespace Qt::StringLiterals;

namespace ld::settings {

namespace {

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}
bool isHex(QChar c) {
    return hexValue(c) >= 0;
}

// A key or section name as the common INI writers escape it: letters,
// digits, "-", "_" and "." stay, "/" becomes "\", anything else "%XX" or
// "%UXXXX".
QString escapeKey(const QString& key) {
    QString out;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '_' || u == '.')
            out += c;
        else if (u == '/')
            out += u'\\';
        else if (u <= 0xFF)
            out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += u"%U"_s + QString::number(u, 16).toUpper().rightJustified(4, u'0');
    }
    return out;
}

QString unescapeKey(QStringView key) {
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c == u'\\') {
            out += u'/';
        } else if (c == u'%' && i + 5 < key.size() && key[i + 1] == u'U' && isHex(key[i + 2]) &&
                   isHex(key[i + 3]) && isHex(key[i + 4]) && isHex(key[i + 5])) {
            out += QChar(char16_t(key.sliced(i + 2, 4).toUShort(nullptr, 16)));
            i += 5;
        } else if (c == u'%' && i + 2 < key.size() && isHex(key[i + 1]) && isHex(key[i + 2])) {
            out += QChar(char16_t(key.sliced(i + 1, 2).toUShort(nullptr, 16)));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// A value as the common INI writers write it: quoted when it has commas,
// semicolons, equals signs or spaces at its ends, backslash escapes for
// quotes, backslashes and control characters, a leading "@" doubled.
QString escapeValue(const QString& value) {
    QString body;
    bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
            case ';':
            case ',':
            case '=':
                quote = true;
                body += c;
                break;
            case '"':
                body += u"\\\""_s;
                break;
            case '\\':
                body += u"\\\\"_s;
                break;
            case '\n':
                body += u"\\n"_s;
                break;
            case '\r':
                body += u"\\r"_s;
                break;
            case '\t':
                body += u"\\t"_s;
                break;
            default:
                if (c.unicode() < 0x20 || c.isSurrogate()) {
                    body += u"\\x"_s + QString::number(c.unicode(), 16);
                    // Hex digits after a hex escape would be read as part of it.
                    while (i + 1 < value.size() && isHex(value[i + 1]))
                        body += u"\\x"_s + QString::number(value[++i].unicode(), 16);
                } else {
                    body += c;
                }
        }
    }
    if (value.startsWith(u'@')) body.prepend(u'@');
    return quote ? u'"' + body + u'"' : body;
}

// Reads a value back: quotes and escapes as above; an unquoted ";" starts a
// comment. Then, as the common readers do, "@@" stands for "@";
// "@ByteArray(...)" holds plain text; any other "@Type(...)" is a serialized
// object this program never writes, and reads as empty.
QString unescapeValue(QStringView v) {
    QString out;
    bool quoted = false;
    qsizetype trailingSpace = 0;  // unquoted spaces at the end, dropped
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'"') {
            quoted = !quoted;
            trailingSpace = 0;
            continue;
        }
        if (!quoted && c == u';') break;
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar e = v[++i];
            trailingSpace = 0;
            switch (e.unicode()) {
                case 'a':
                    out += u'\a';
                    break;
                case 'b':
                    out += u'\b';
                    break;
                case 'f':
                    out += u'\f';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'v':
                    out += u'\v';
                    break;
                case 'x': {
                    char32_t code = 0;
                    int digits = 0;
                    while (i + 1 < v.size() && isHex(v[i + 1]) && digits < 8) {
                        code = code * 16 + char32_t(hexValue(v[++i]));
                        ++digits;
                    }
                    if (code < 0x10000)
                        out += QChar(char16_t(code));
                    else if (code <= 0x10FFFF)
                        out += QString::fromUcs4(&code, 1);
                    break;
                }
                default:
                    if (e >= u'0' && e <= u'7') {
                        char16_t code = char16_t(e.unicode() - '0');
                        for (int d = 0; d < 2 && i + 1 < v.size() && v[i + 1] >= u'0' && v[i + 1] <= u'7';
                             ++d)
                            code = char16_t(code * 8 + (v[++i].unicode() - '0'));
                        out += QChar(code);
                    } else {
                        out += e;  // \" \' \\ \? and any other escaped character stand for themselves
                    }
            }
            continue;
        }
        if (!quoted && c.isSpace()) {
            ++trailingSpace;
        } else {
            trailingSpace = 0;
        }
        out += c;
    }
    out.chop(trailingSpace);
    if (out.startsWith(u"@@")) return out.mid(1);
    if (out.startsWith(u'@')) {
        if (out.startsWith(u"@ByteArray(") && out.endsWith(u')')) return out.mid(11, out.size() - 12);
        return {};
    }
    return out;
}

}  // namespace

IniData IniData::parse(QByteArrayView bytes, bool* whole) {
    if (whole) *whole = true;
    ReadBudget budget(kIniBounds);
    const auto refuse = [&] {
        if (whole) *whole = false;
        return IniData();
    };
    if (!budget.spend(Bound::Bytes, bytes.size())) return refuse();
    const QString text = QString::fromUtf8(bytes);
    IniData data;
    Section* current = nullptr;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0) to = text.size();
        const QStringView line = QStringView(text).sliced(from, to - from).trimmed();
        from = to + 1;
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close < 0) continue;
            const QString name = unescapeKey(line.sliced(1, close - 1));
            current = nullptr;
            for (Section& s : data.sections)
                if (s.name == name) current = &s;
            if (!current) {
                if (!budget.spend(Bound::Sheets)) return refuse();
                data.sections.push_back({name, {}});
                current = &data.sections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        if (!budget.spend(Bound::Cells)) return refuse();
        if (!current) {
            // Keys before any section belong to the general one.
            data.sections.push_back({u"General"_s, {}});
            current = &data.sections.back();
        }
        const QString key = unescapeKey(line.first(eq).trimmed());
        const QString value = unescapeValue(line.sliced(eq + 1).trimmed());
        bool replaced = false;
        for (auto& kv : current->values)
            if (kv.first == key) {
                kv.second = value;
                replaced = true;
            }
        if (!replaced) current->values.emplace_back(key, value);
    }
    return data;
}

QByteArray IniData::text() const {
    QString out;
    for (const Section& s : sections) {
        if (s.values.empty()) continue;
        if (!out.isEmpty()) out += u'\n';
        out += u'[' + escapeKey(s.name) + u"]\n"_s;
        for (const auto& [key, value] : s.values) out += escapeKey(key) + u'=' + escapeValue(value) + u'\n';
    }
    return out.toUtf8();
}

const QString* IniData::find(const QString& section, const QString& key) const {
    for (const Section& s : sections) {
        if (s.name != section) continue;
        for (const auto& kv : s.values)
            if (kv.first == key) return &kv.second;
    }
    return nullptr;
}

void IniData::set(const QString& section, const QString& key, const QString& value) {
    for (Section& s : sections) {
        if (s.name != section) continue;
        for (auto& kv : s.values)
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        s.values.emplace_back(key, value);
        return;
    }
    sections.push_back({section, {{key, value}}});
}

bool IniData::remove(const QString& section, const QString& key) {
    for (Section& s : sections) {
        if (s.name != section) continue;
        for (auto it = s.values.begin(); it != s.values.end(); ++it)
            if (it->first == key) {
                s.values.erase(it);
                return true;
            }
    }
    return false;
}

namespace {

IniData load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // A file longer than any settings file is not read at all.
    if (f.size() > kIniBounds.bytes) return {};
    return IniData::parse(f.read(kIniBounds.bytes + 1));
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path), m_data(load(path)) {}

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
    const QString* v = m_data.find(section, key);
    return v ? *v : fallback;
}

template <class Change>
void IniFile::write(Change change) {
    if (QFileInfo(m_path).isSymLink() || isLinkInDataFolder(m_path)) {
        qWarning().noquote() << "not written, it is a link:" << m_path;
        return;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Another copy of the program may write the same file: the change is
    // made to what the disk holds now, under the file's lock.
    QLockFile lock(m_path + u".lock"_s);
    lock.tryLock(5000);
    m_data = load(m_path);
    change(m_data);
    QSaveFile f(m_path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(m_data.text());
        // The settings hold the connection: the file is its owner's alone.
        if (f.commit()) makeOwnerOnly(m_path);
    }
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    write([&](IniData& d) { d.set(section, key, value); });
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return m_data.find(section, key);
}

void IniFile::remove(const QString& section, const QString& key) {
    write([&](IniData& d) { d.remove(section, key); });
}

void IniFile::sync() {
    m_data = load(m_path);
}

}  // namespace ld::settings
