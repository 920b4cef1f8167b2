#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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
// The login's check: verifies `password` against `stored` (none: the code
// is unknown) with at least the work of a verification at the iterations new
// hashes get, whatever `stored` holds, so an unknown code, a missing or
// damaged hash and an older hash of fewer iterations are refused after the
// same work as a wrong password.
bool verifyLoginPassword(const QString& password, const std::optional<QString>& stored);

// How many PBKDF2 rounds (HMAC computations of the iteration loop) the
// calling thread has spent so far: lets a test compare the work of two paths.
quint64 pbkdf2RoundsSpent();

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace ld::database
