#include "kit/settings/scramble.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace ld::settings {

namespace {

constexpr char kKey[] = "qvz30618sp";
constexpr int kKeyLength = sizeof(kKey) - 1;

QByteArray mix(QByteArray bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(bytes[i] ^ kKey[i % kKeyLength] ^ char((i * 29) & 0x7f));
    }
    return bytes;
}

}  // namespace

QString scramble(const QString& plain) {
    if (plain.isEmpty()) return {};
    return u"~"_s + QString::fromLatin1(mix(plain.toUtf8()).toBase64(QByteArray::Base64UrlEncoding));
}

QString unscramble(const QString& scrambled) {
    if (!scrambled.startsWith(u'~')) return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(scrambled.mid(1).toLatin1(), QByteArray::Base64UrlEncoding |
                                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    return QString::fromUtf8(mix(*decoded));
}

}  // namespace ld::settings
