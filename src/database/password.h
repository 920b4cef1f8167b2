#pragma once

#include <QByteArray>
#include <QString>

namespace ld::database {

// Operator passwords are stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in base64), never in the clear.
inline constexpr int kPasswordHashIterations = 600'000;
// The iterations new hashes get: kPasswordHashIterations unless a test
// lowered them (setPasswordHashIterationsForTesting), to keep its runs short.
int passwordHashIterations();
void setPasswordHashIterationsForTesting(int iterations);
// `iterations` 0: passwordHashIterations().
QString hashPassword(const QString& password, int iterations = 0);
bool verifyPassword(const QString& password, const QString& stored);
// True when `stored` was made with fewer iterations than new hashes get: it
// is hashed again at the operator's next good login.
bool needsRehash(const QString& stored);
// Spends the time of one verification and answers false, so an unknown
// operator code is refused as slowly as a wrong password.
bool verifyAgainstNothing(const QString& password);

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace ld::database
