#include "kit/office/xmlscanner.h"

#include <cstring>

namespace ld::office {

namespace {

using settings::Bound;

// Bytes asked of the device at a time, and the longest tag (with its
// attributes) or declaration kept whole: a workbook's longest are a few
// hundred bytes.
constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kMaxTag = 64 * 1024;
constexpr int kMaxAttributes = 256;
// The longest text piece handed out at once.
constexpr qsizetype kMaxPiece = 64 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool endsName(char c) {
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

QByteArrayView localOf(QByteArrayView qualified) {
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// The character of a reference between '&' and ';'; 0 when it is none.
char32_t reference(QByteArrayView r) {
    if (r == "lt") return U'<';
    if (r == "gt") return U'>';
    if (r == "amp") return U'&';
    if (r == "quot") return U'"';
    if (r == "apos") return U'\'';
    if (r.size() < 2 || r.size() > 10 || r[0] != '#') return 0;
    const bool hex = r[1] == 'x';
    const QByteArrayView digits = r.sliced(hex ? 2 : 1);
    if (digits.isEmpty()) return 0;
    char32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        v = v * (hex ? 16 : 10) + char32_t(d);
        if (v > 0x10FFFF) return 0;
    }
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return v;
}

void appendCodePoint(QString* out, char32_t c) {
    if (c < 0x10000) {
        out->append(QChar(char16_t(c)));
    } else {
        out->append(QChar::highSurrogate(c));
        out->append(QChar::lowSurrogate(c));
    }
}

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends UTF-8 text to *out, checked as XML reads it: a byte sequence that
// is no UTF-8 character (a cut, overlong or surrogate one included) or a
// character XML does not allow in a document (U+0001) fails. Line ends are
// given as XML gives them: CR LF and a lone CR become LF.
bool appendUtf8(QByteArrayView raw, QString* out) {
    const auto* p = reinterpret_cast<const uchar*>(raw.data());
    const qsizetype n = raw.size();
    const qsizetype at = out->size();
    out->resize(at + n);
    char16_t* o = reinterpret_cast<char16_t*>(out->data()) + at;
    char16_t* const start = o;
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b >= 0x20 && b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        if (b < 0x80) {
            if (b == '\r') {
                *o++ = u'\n';
                i += (i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            if (b != '\t' && b != '\n') return false;
            *o++ = b;
            ++i;
            continue;
        }
        int extra;
        char32_t c, least;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar t = p[i + k];
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        if (c < least || (c >= 0xD800 && c <= 0xDFFF) || !isXmlChar(c)) return false;
        if (c >= 0x10000) {
            *o++ = QChar::highSurrogate(c);
            *o++ = QChar::lowSurrogate(c);
        } else {
            *o++ = char16_t(c);
        }
        i += 1 + extra;
    }
    out->resize(at + (o - start));
    return true;
}

// Decodes raw UTF-8 with its references into *out; false when the text is
// malformed (see appendUtf8) or a reference is none of XML's.
bool appendDecoded(QByteArrayView raw, QString* out) {
    qsizetype from = 0;
    while (from < raw.size()) {
        const qsizetype amp = raw.indexOf('&', from);
        const qsizetype end = amp < 0 ? raw.size() : amp;
        if (end > from && !appendUtf8(raw.sliced(from, end - from), out)) return false;
        if (amp < 0) break;
        const qsizetype semi = raw.indexOf(';', amp);
        if (semi < 0) return false;
        const char32_t c = reference(raw.sliced(amp + 1, semi - amp - 1));
        if (c == 0 || !isXmlChar(c)) return false;
        appendCodePoint(out, c);
        from = semi + 1;
    }
    return true;
}

// True when the bytes are plain printable ASCII: nothing to check or decode.
bool isPlain(QByteArrayView raw) {
    for (char ch : raw) {
        const auto b = uchar(ch);
        if (b < 0x20 || b >= 0x80 || b == '&') return false;
    }
    return true;
}

// How much of a piece of text that goes on after it may be handed out now:
// neither a UTF-8 sequence nor a CR LF pair is cut, the rest waits for the
// next piece. 0 when nothing may.
qsizetype wholeCharacters(QByteArrayView piece) {
    qsizetype end = piece.size();
    for (qsizetype k = end - 1; k >= 0 && k >= end - 4; --k) {
        const auto b = uchar(piece[k]);
        if ((b & 0xC0) == 0x80) continue;
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (k + length > end) end = k;
        break;
    }
    if (end > 0 && piece[end - 1] == '\r') --end;
    return end;
}

}  // namespace

XmlScanner::XmlScanner(QIODevice& in, settings::ReadBudget& budget) : m_in(in), m_budget(budget) {}

bool XmlScanner::more() {
    if (m_eof) return false;
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buf.size();
    m_buf.resize(old + kChunk);
    const qint64 n = m_in.read(m_buf.data() + old, kChunk);
    if (n <= 0) {
        m_buf.resize(old);
        m_eof = true;
        return false;
    }
    m_buf.resize(old + qsizetype(n));
    return true;
}

// At least n bytes from the position on, unless the stream ends first.
bool XmlScanner::ensure(qsizetype n) {
    while (m_buf.size() - m_pos < n)
        if (!more()) return false;
    return true;
}

XmlScanner::Token XmlScanner::fail() {
    m_failed = true;
    m_text.clear();
    m_attributes.clear();
    m_local = {};
    return Token::Invalid;
}

QByteArrayView XmlScanner::rawAttribute(QByteArrayView localName) const {
    for (const Attribute& a : m_attributes)
        if (a.local == localName) return a.raw.isNull() ? QByteArrayView("") : a.raw;
    return {};
}

bool XmlScanner::skipElement() {
    const int d = depth();
    m_skipping = true;
    while (true) {
        const Token t = next();
        if ((t == Token::EndElement && depth() < d) || t == Token::Invalid || t == Token::EndOfDocument) {
            m_skipping = false;
            return t == Token::EndElement;
        }
    }
}

void XmlScanner::push(QByteArrayView qualified) {
    m_starts.push_back(m_names.size());
    m_names.append(qualified);
}

// Ends the innermost open element; its name stays readable until the next token.
void XmlScanner::pop() {
    const QByteArrayView top = openName();
    m_endName.resize(top.size());
    std::memcpy(m_endName.data(), top.data(), size_t(top.size()));
    m_names.truncate(m_starts.back());
    m_starts.pop_back();
    m_budget.refund(Bound::Depth);
    while (!m_namespaces.empty() && m_namespaces.back().depth > depth()) m_namespaces.pop_back();
    m_local = localOf(m_endName);
    if (m_starts.empty()) m_rootClosed = true;
}

QByteArrayView XmlScanner::namespaceUri() const {
    if (m_starts.empty()) return {};
    const QByteArrayView qualified = openName();
    const qsizetype colon = qualified.indexOf(':');
    const QByteArrayView prefix = colon < 0 ? QByteArrayView() : qualified.first(colon);
    for (auto it = m_namespaces.rbegin(); it != m_namespaces.rend(); ++it)
        if (QByteArrayView(it->prefix) == prefix) return it->uri;
    return prefix;
}

QString XmlScanner::attribute(QByteArrayView localName) const {
    for (const Attribute& a : m_attributes) {
        if (a.local != localName) continue;
        QString out;
        // The view was checked when the tag was read; a reference that
        // fails here cannot happen, and an empty value is still a value.
        appendDecoded(a.raw, &out);
        if (out.isNull()) out = QStringLiteral("");
        return out;
    }
    return {};
}

// Skips to just past `terminator`, however far it is, holding no more than a
// buffer's worth.
bool XmlScanner::skipUntil(QByteArrayView terminator) {
    while (true) {
        const qsizetype at = QByteArrayView(m_buf).sliced(m_pos).indexOf(terminator);
        if (at >= 0) {
            m_pos += at + terminator.size();
            return true;
        }
        // Keep what could be the start of the terminator.
        m_pos = std::max(m_pos, m_buf.size() - (terminator.size() - 1));
        if (!more()) return false;
    }
}

// The byte order mark and the XML declaration: UTF-8 only.
bool XmlScanner::declaration() {
    m_started = true;
    ensure(5);
    const QByteArrayView head = QByteArrayView(m_buf).sliced(m_pos);
    if (head.startsWith("\xEF\xBB\xBF"))
        m_pos += 3;
    else if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE"))
        return false;
    if (!ensure(6) || QByteArrayView(m_buf).sliced(m_pos, 6) != "<?xml ") return true;
    // The declaration is a tag: it must end within the longest tag.
    qsizetype end;
    while ((end = QByteArrayView(m_buf).sliced(m_pos).indexOf("?>")) < 0) {
        if (m_buf.size() - m_pos > kMaxTag || !more()) return false;
    }
    const QByteArray decl = QByteArrayView(m_buf).sliced(m_pos, end).toByteArray().toLower();
    m_pos += end + 2;
    const qsizetype enc = decl.indexOf("encoding");
    if (enc < 0) return true;
    qsizetype q = decl.indexOf('"', enc);
    const qsizetype q1 = decl.indexOf('\'', enc);
    if (q < 0 || (q1 >= 0 && q1 < q)) q = q1;
    if (q < 0) return false;
    const qsizetype close = decl.indexOf(decl[q], q + 1);
    if (close < 0) return false;
    const QByteArrayView name = QByteArrayView(decl).sliced(q + 1, close - q - 1);
    return name == "utf-8" || name == "utf8";
}

XmlScanner::Token XmlScanner::next() {
    if (m_failed) return Token::Invalid;
    m_text.resize(0);
    m_attributes.clear();
    if (m_pendingEnd) {
        m_pendingEnd = false;
        pop();
        return Token::EndElement;
    }
    if (!m_started && !declaration()) return fail();
    while (true) {
        if (m_pos >= m_buf.size() && !more()) {
            if (!m_starts.empty() || !m_rootClosed) return fail();
            return Token::EndOfDocument;
        }
        const char c = m_buf[m_pos];
        if (c != '<') {
            if (m_starts.empty()) {
                // Outside the root only white space may stand.
                if (!isSpace(c)) return fail();
                ++m_pos;
                continue;
            }
            const Token t = characters();
            if (t == Token::Text && m_text.isEmpty()) continue;
            return t;
        }
        if (!ensure(2)) return fail();
        const char d = m_buf[m_pos + 1];
        if (d == '?') {
            m_pos += 2;
            if (!skipUntil("?>")) return fail();
            continue;
        }
        if (d == '!') {
            if (ensure(4) && QByteArrayView(m_buf).sliced(m_pos, 4) == "<!--") {
                m_pos += 4;
                if (!skipUntil("-->")) return fail();
                continue;
            }
            if (ensure(9) && QByteArrayView(m_buf).sliced(m_pos, 9) == "<![CDATA[" && !m_starts.empty()) {
                m_pos += 9;
                return cdata();
            }
            // A document type declaration, or markup no workbook part holds.
            return fail();
        }
        if (d == '/') return endTag();
        return startTag();
    }
}

XmlScanner::Token XmlScanner::startTag() {
    if (m_rootClosed) return fail();
    // Finds the closing '>' outside quoted values; the tag must fit the bound.
    qsizetype scan = 1;
    char quote = 0;
    while (true) {
        const qsizetype have = m_buf.size() - m_pos;
        for (; scan < have; ++scan) {
            const char c = m_buf[m_pos + scan];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if (c == '<')
                    return fail();
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '<') {
                return fail();
            }
        }
        if (scan < have) break;
        if (have > kMaxTag || !more()) return fail();
    }
    const QByteArrayView tag = QByteArrayView(m_buf).sliced(m_pos + 1, scan - 1);
    m_pos += scan + 1;
    qsizetype i = 0;
    while (i < tag.size() && !endsName(tag[i])) ++i;
    if (i == 0) return fail();
    const QByteArrayView qualified = tag.first(i);
    bool empty = false;
    // An element skipped over needs its name only.
    if (m_skipping) {
        empty = tag.endsWith('/');
        i = tag.size();
    }
    while (true) {
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size()) break;
        if (tag[i] == '/') {
            if (i + 1 != tag.size()) return fail();
            empty = true;
            break;
        }
        const qsizetype nameStart = i;
        while (i < tag.size() && !endsName(tag[i])) ++i;
        if (i == nameStart) return fail();
        const QByteArrayView attrName = tag.sliced(nameStart, i - nameStart);
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') return fail();
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return fail();
        const char q = tag[i++];
        const qsizetype valueStart = i;
        while (i < tag.size() && tag[i] != q) ++i;
        if (i >= tag.size()) return fail();
        const QByteArrayView raw = tag.sliced(valueStart, i - valueStart);
        ++i;
        if (i < tag.size() && !isSpace(tag[i]) && tag[i] != '/') return fail();
        // Every reference must be one of XML's, and the value well-formed text.
        QString probe;
        if (!isPlain(raw) && !appendDecoded(raw, &probe)) return fail();
        if (int(m_attributes.size()) >= kMaxAttributes) return fail();
        m_attributes.push_back({localOf(attrName), raw});
        if (attrName == "xmlns" || attrName.startsWith("xmlns:")) {
            QString uri;
            appendDecoded(raw, &uri);
            m_namespaces.push_back({attrName.sliced(std::min<qsizetype>(attrName.size(), 6)).toByteArray(),
                                    uri.toUtf8(), depth() + 1});
        }
    }
    if (!m_budget.spend(Bound::Depth)) return fail();
    push(qualified);
    m_local = localOf(qualified);
    m_pendingEnd = empty;
    return Token::StartElement;
}

XmlScanner::Token XmlScanner::endTag() {
    qsizetype end;
    while ((end = QByteArrayView(m_buf).sliced(m_pos).indexOf('>')) < 0) {
        if (m_buf.size() - m_pos > kMaxTag || !more()) return fail();
    }
    QByteArrayView name = QByteArrayView(m_buf).sliced(m_pos + 2, end - 2);
    while (!name.isEmpty() && isSpace(name.back())) name.chop(1);
    if (m_starts.empty() || name != openName()) return fail();
    m_pos += end + 1;
    pop();
    return Token::EndElement;
}

// Text up to the next markup, at most a piece at a time.
XmlScanner::Token XmlScanner::characters() {
    if (m_skipping) {
        // Text skipped over is not decoded: on to the next markup.
        while (true) {
            const QByteArrayView rest = QByteArrayView(m_buf).sliced(m_pos);
            const void* lt = std::memchr(rest.data(), '<', size_t(rest.size()));
            if (lt) {
                m_pos += static_cast<const char*>(lt) - rest.data();
                return Token::Text;
            }
            m_pos = m_buf.size();
            if (!more()) return fail();
        }
    }
    while (true) {
        const QByteArrayView rest = QByteArrayView(m_buf).sliced(m_pos);
        const void* lt = std::memchr(rest.data(), '<', size_t(std::min(rest.size(), kMaxPiece)));
        qsizetype end = lt ? static_cast<const char*>(lt) - rest.data() : std::min(rest.size(), kMaxPiece);
        bool goesOn = !lt;  // the text may go on past the piece
        // A reference cut by the end of the buffer waits for the rest of it.
        const qsizetype amp = rest.first(end).lastIndexOf('&');
        if (amp >= 0 && rest.first(end).sliced(amp).indexOf(';') < 0) {
            if (amp > 0) {
                end = amp;
                goesOn = false;
            } else if (!lt && end - amp < 16 && more()) {
                continue;
            } else {
                return fail();
            }
        }
        // So does a character or a line end cut there.
        if (end > 0 && goesOn) {
            const qsizetype whole = wholeCharacters(rest.first(end));
            if (whole > 0)
                end = whole;
            else if (more())
                continue;
        }
        if (end == 0) {
            if (!more()) return fail();
            continue;
        }
        if (!appendDecoded(rest.first(end), &m_text)) return fail();
        m_pos += end;
        return Token::Text;
    }
}

XmlScanner::Token XmlScanner::cdata() {
    while (true) {
        const QByteArrayView rest = QByteArrayView(m_buf).sliced(m_pos);
        const qsizetype at = rest.indexOf("]]>");
        if (at >= 0) {
            if (!appendUtf8(rest.first(at), &m_text)) return fail();
            m_pos += at + 3;
            return Token::Text;
        }
        // Hand out what cannot be part of the terminator, in whole characters.
        const qsizetype safe = wholeCharacters(rest.first(std::max<qsizetype>(0, std::min(rest.size() - 2, kMaxPiece))));
        if (safe > 0) {
            if (!appendUtf8(rest.first(safe), &m_text)) return fail();
            m_pos += safe;
            return Token::Text;
        }
        if (!more()) return fail();
    }
}

}  // namespace ld::office
