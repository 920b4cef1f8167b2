#include "database/operator_roles.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "database/password.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

QString quoted(const QString& name) { return db::SqlDialect::quoteIdentifier(name); }

QString currentDatabase(db::Connection& c) { return c.scalar(u"SELECT current_database()"_s).toString(); }

bool roleExists(db::Connection& c, const QString& role) {
    return c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {role});
}

QString roleOf(db::Connection& c, const QString& czybh) {
    if (!isValidOperatorCode(czybh)) throw db::DbError(u"操作员编号不能作为数据库登录名: "_s + czybh);
    return operatorRoleName(currentDatabase(c), czybh);
}

// The tables only the administrator writes: who may log in and what each
// operator may do.
const QStringList kRightsTables = {u"sp_czyb"_s, u"sp_jsqxb"_s, u"sp_xtqxb"_s};
const QString kPasswordColumn = u"mm"_s;

}  // namespace

bool isValidOperatorCode(const QString& czybh) {
    static const QRegularExpression re(u"^[A-Za-z0-9]{1,14}$"_s);
    return re.match(czybh).hasMatch();
}

QString operatorsRoleName(const QString& sjkmc) { return sjkmc; }

QString operatorRoleName(const QString& sjkmc, const QString& czybh) { return sjkmc + u"_"_s + czybh.toLower(); }

QString scramVerifier(const QString& password, int iterations) {
    QByteArray salt(16, '\0');
    for (auto& b : salt) b = char(QRandomGenerator::system()->generate() & 0xff);
    // The client normalises the password the same way before it answers the
    // server's challenge, so the stored keys match what it proves.
    const QByteArray secret = password.normalized(QString::NormalizationForm_KC).toUtf8();
    const QByteArray salted = pbkdf2Sha256(secret, salt, iterations, 32);
    const QByteArray clientKey =
        QMessageAuthenticationCode::hash("Client Key", salted, QCryptographicHash::Sha256);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey =
        QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha256);
    return u"SCRAM-SHA-256$"_s + QString::number(iterations) + u":"_s + QString::fromLatin1(salt.toBase64()) +
           u"$"_s + QString::fromLatin1(storedKey.toBase64()) + u":"_s + QString::fromLatin1(serverKey.toBase64());
}

bool hasOperatorRoles(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) return false;
    return c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = current_database()"_s);
}

void createOperatorRole(db::Connection& c, const QString& czybh, const QString& password, bool canLogin) {
    const QString role = roleOf(c, czybh);
    c.execute(u"CREATE ROLE "_s + quoted(role) + (canLogin ? u" LOGIN"_s : u" NOLOGIN"_s) + u" PASSWORD '"_s +
              scramVerifier(password) + u"' IN ROLE "_s + quoted(operatorsRoleName(currentDatabase(c))));
}

void dropOperatorRole(db::Connection& c, const QString& czybh) {
    c.execute(u"DROP ROLE "_s + quoted(roleOf(c, czybh)));
}

void setOperatorRoleLogin(db::Connection& c, const QString& czybh, bool canLogin) {
    c.execute(u"ALTER ROLE "_s + quoted(roleOf(c, czybh)) + (canLogin ? u" LOGIN"_s : u" NOLOGIN"_s));
}

void setOperatorRolePassword(db::Connection& c, const QString& czybh, const QString& password) {
    c.execute(u"ALTER ROLE "_s + quoted(roleOf(c, czybh)) + u" PASSWORD '"_s + scramVerifier(password) + u"'"_s);
}

void grantOperatorRights(db::Connection& c) {
    const QString group = quoted(operatorsRoleName(currentDatabase(c)));
    c.execute(u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "_s + group);
    c.execute(u"GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO "_s + group);
    const QStringList tables = c.tables();
    for (const QString& table : kRightsTables) {
        if (!tables.contains(table)) continue;
        c.execute(u"REVOKE ALL ON "_s + quoted(table) + u" FROM "_s + group);
        if (table != u"sp_czyb"_s) {
            c.execute(u"GRANT SELECT ON "_s + quoted(table) + u" TO "_s + group);
            continue;
        }
        // Every column of the operators' table but the password's.
        QStringList columns;
        for (const QString& column : c.columns(table))
            if (column.compare(kPasswordColumn, Qt::CaseInsensitive) != 0) columns << quoted(column);
        c.execute(u"GRANT SELECT ("_s + columns.join(u", "_s) + u") ON "_s + quoted(table) + u" TO "_s + group);
    }
}

void setUpOperatorRoles(db::Connection& c, const QString& administratorPassword, const QString& catalogRole) {
    const QString database = currentDatabase(c);
    const QString group = operatorsRoleName(database);
    const QString admin = operatorRoleName(database, u"00000"_s);
    if (!roleExists(c, group)) c.execute(u"CREATE ROLE "_s + quoted(group) + u" NOLOGIN"_s);
    if (!roleExists(c, admin))
        c.execute(u"CREATE ROLE "_s + quoted(admin) + u" LOGIN CREATEROLE PASSWORD '"_s +
                  scramVerifier(administratorPassword) + u"'"_s);
    for (const QString& member : {group, catalogRole}) {
        if (member.isEmpty() || !roleExists(c, member)) continue;
        if (!c.exists(u"SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                      u"JOIN pg_roles u ON u.oid = m.member WHERE r.rolname = ? AND u.rolname = ?"_s,
                      {member, admin}))
            c.execute(u"GRANT "_s + quoted(member) + u" TO "_s + quoted(admin));
    }
    if (c.scalar(u"SELECT current_user"_s).toString() != admin) {
        // Made by a superuser: the administrator becomes the owner, so that
        // the schema changes run under their login.
        c.execute(u"ALTER DATABASE "_s + quoted(database) + u" OWNER TO "_s + quoted(admin));
        for (const QString& table : c.tables())
            c.execute(u"ALTER TABLE "_s + quoted(table) + u" OWNER TO "_s + quoted(admin));
    }
    // The server checks the passwords now: the seeded hash goes.
    c.execute(u"UPDATE sp_czyb SET mm = ''"_s);
    c.execute(u"REVOKE ALL ON DATABASE "_s + quoted(database) + u" FROM PUBLIC"_s);
    c.execute(u"GRANT CONNECT ON DATABASE "_s + quoted(database) + u" TO "_s + quoted(group));
    grantOperatorRights(c);
}

}  // namespace ld::database
