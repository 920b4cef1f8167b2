#include "database/password.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {
thread_local quint64 g_rounds = 0;
}  // namespace

quint64 pbkdf2RoundsSpent() {
    return g_rounds;
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
        }
        out += t;
        g_rounds += quint64(iterations);
    }
    return out.left(length);
}

namespace {
int g_iterations = kPasswordHashIterations;

int iterationsOf(const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256"_s) return 0;
    return parts[1].toInt();
}
}  // namespace

int passwordHashIterations() { return g_iterations; }
void setPasswordHashIterationsForTesting(int iterations) { g_iterations = iterations > 0 ? iterations : kPasswordHashIterations; }

bool needsRehash(const QString& stored) { return iterationsOf(stored) < passwordHashIterations(); }

bool verifyLoginPassword(const QString& password, const std::optional<QString>& stored) {
    const quint64 before = g_rounds;
    const bool ok = stored && verifyPassword(password, *stored);
    // The rest of a verification at today's count, on a salt of nobody's.
    if (const quint64 done = g_rounds - before; done < quint64(passwordHashIterations()))
        pbkdf2Sha256(password.toUtf8(), QByteArray(16, 'x'), int(quint64(passwordHashIterations()) - done), 32);
    return ok;
}

QString hashPassword(const QString& password, int iterations) {
    if (iterations <= 0) iterations = passwordHashIterations();
    QByteArray salt(16, '\0');
    for (auto& b : salt) b = char(QRandomGenerator::system()->generate() & 0xff);
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, iterations, 32);
    return u"pbkdf2-sha256$"_s + QString::number(iterations) + u"$"_s + QString::fromLatin1(salt.toBase64()) + u"$"_s +
           QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256"_s) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (expected.isEmpty()) return false;
    const QByteArray actual = pbkdf2Sha256(password.toUtf8(), salt, iterations, int(expected.size()));
    // Compare without an early exit so the time taken does not hint at the hash.
    int diff = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) diff |= (expected[i] ^ actual[i]);
    return diff == 0;
}

}  // namespace ld::database
