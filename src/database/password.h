#pragma once

#include <QByteArray>
#include <QString>

namespace ld::database {

// Operator passwords are stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in base64), never in the clear.
QString hashPassword(const QString& password, int iterations = 20000);
bool verifyPassword(const QString& password, const QString& stored);

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace ld::database
