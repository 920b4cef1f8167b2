#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <vector>

#include "kit/settings/readbudget.h"

namespace ld::office {

// Reads the XML of a workbook part as a stream of tokens. It never recurses,
// holds at most one tag and one piece of text at a time, and keeps the names
// of the open elements only: each open element spends one unit of the
// budget's depth, so nesting beyond it stops the read at once. Parts of a
// workbook need no more of XML than this: UTF-8 only, and no document type
// declaration (refused, and with it every entity but the five predefined
// ones), so no entity can expand. Text is read as XML defines it: malformed
// UTF-8 or a character XML forbids (U+0001) makes the document invalid, and
// line ends come as LF.
class XmlScanner {
public:
    enum class Token { StartElement, EndElement, Text, EndOfDocument, Invalid };

    XmlScanner(QIODevice& in, settings::ReadBudget& budget);

    // The next token. After Invalid every further call gives Invalid; the
    // budget tells whether a bound was passed or the XML was malformed.
    Token next();

    // The local name (without a prefix) of the element just started or ended.
    QByteArrayView name() const { return m_local; }
    // The namespace of the element just started, as its prefix (or the
    // default namespace) is declared where it stands; empty when it is in
    // none. A prefix declared nowhere stands for itself, so it is never taken
    // for a namespace.
    QByteArrayView namespaceUri() const;
    // An attribute of the element just started, by local name, entities
    // resolved; a null string when it has none such.
    QString attribute(QByteArrayView localName) const;
    // The same as written in the file (valid until the next token): what a
    // reader of plain ASCII values (references, types) compares without
    // making a string. Null when the element has no such attribute.
    QByteArrayView rawAttribute(QByteArrayView localName) const;
    // A piece of the text of the current element, entities resolved. A long
    // text comes as several pieces in a row.
    const QString& text() const { return m_text; }
    // Elements open now (the element just started counts, the one just ended not).
    int depth() const { return int(m_starts.size()); }
    bool failed() const { return m_failed; }
    // Reads on to the end of the element just started, neither decoding its
    // text nor reading its attributes: the cheap way past what is not kept.
    // False when the XML ends or breaks first.
    bool skipElement();

private:
    bool more();
    bool ensure(qsizetype n);
    Token fail();
    Token startTag();
    Token endTag();
    QByteArrayView openName() const { return QByteArrayView(m_names).sliced(m_starts.back()); }
    void push(QByteArrayView qualified);
    void pop();
    bool skipUntil(QByteArrayView terminator);
    Token cdata();
    Token characters();
    bool declaration();

    struct Attribute {
        QByteArrayView local;
        QByteArrayView raw;
    };

    QIODevice& m_in;
    settings::ReadBudget& m_budget;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_started = false;  // past the byte order mark and declaration
    bool m_rootClosed = false;
    bool m_pendingEnd = false;  // the element just started was empty (<a/>)
    bool m_skipping = false;
    // The names of the open elements, one after the other, and where each
    // starts: no allocation per element once the stack has grown.
    QByteArray m_names;
    std::vector<qsizetype> m_starts;
    QByteArrayView m_local;
    QByteArray m_endName;  // the name of the element just ended
    std::vector<Attribute> m_attributes;
    // The namespaces declared by the open elements, innermost last.
    struct Namespace {
        QByteArray prefix;
        QByteArray uri;
        int depth;
    };
    std::vector<Namespace> m_namespaces;
    QString m_text;
};

}  // namespace ld::office
