#include "database/operator_roles.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <vector>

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

const QString kAdministratorCode = u"00000"_s;

// The initial passwords a move gave, as salted hashes: the operators' own
// logins read them to tell whether the password just typed is still the
// initial one, which every moved operator was given alike.
const QString kInitialPasswords = u"sp_czycsmmb"_s;

// The tables only the administrator writes: who may log in, what each
// operator may do, and the initial passwords.
const QStringList kRightsTables = {u"sp_czyb"_s, u"sp_jsqxb"_s, u"sp_xtqxb"_s, kInitialPasswords};
const QString kPasswordColumn = u"mm"_s;

QString databaseOwner(db::Connection& c) {
    return c.scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"_s)
        .toString();
}

QString tableOwner(db::Connection& c, const QString& table) {
    return c.scalar(u"SELECT tableowner FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?"_s,
                    {table})
        .toString();
}

bool isDirectMember(db::Connection& c, const QString& group, const QString& member) {
    return c.exists(u"SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                    u"JOIN pg_roles u ON u.oid = m.member WHERE r.rolname = ? AND u.rolname = ?"_s,
                    {group, member});
}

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
        if (!isDirectMember(c, member, admin)) c.execute(u"GRANT "_s + quoted(member) + u" TO "_s + quoted(admin));
    }
    // Made by a superuser or by an earlier version's shared login: the
    // administrator becomes the owner, so that the schema changes run under
    // their login.
    if (databaseOwner(c) != admin)
        c.execute(u"ALTER DATABASE "_s + quoted(database) + u" OWNER TO "_s + quoted(admin));
    QStringList foreign;
    {
        auto q = c.exec(u"SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND tableowner <> ? "
                        u"ORDER BY tablename"_s,
                        {admin});
        while (q.next()) foreign << q.value(0).toString();
    }
    for (const QString& table : foreign) c.execute(u"ALTER TABLE "_s + quoted(table) + u" OWNER TO "_s + quoted(admin));
    // The server checks the passwords now: the seeded hash goes.
    c.execute(u"UPDATE sp_czyb SET mm = ''"_s);
    c.execute(u"REVOKE ALL ON DATABASE "_s + quoted(database) + u" FROM PUBLIC"_s);
    c.execute(u"GRANT CONNECT ON DATABASE "_s + quoted(database) + u" TO "_s + quoted(group));
    grantOperatorRights(c);
}

bool isOnSharedLogin(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) return false;
    return tableOwner(c, u"sp_xtbb"_s) != operatorRoleName(currentDatabase(c), kAdministratorCode);
}

MovedAccountSet moveToOperatorRoles(db::Connection& c, const QString& initialPassword, const QString& catalogRole) {
    if (c.backend() != db::Backend::Postgres) throw db::DbError(u"只有数据库服务器上的账套需要转换"_s);
    if (initialPassword.isEmpty()) throw db::DbError(u"操作员初始密码不能为空"_s);
    const QString database = currentDatabase(c);
    const QString admin = operatorRoleName(database, kAdministratorCode);
    // The server's administrator makes the administrator's role; the move
    // gives it no password of the program's choosing.
    if (!roleExists(c, admin)) throw db::DbError(u"数据库服务器上没有系统管理员的登录名: "_s + admin);
    MovedAccountSet moved;
    db::Transaction tx(c);
    moved.formerOwner = tableOwner(c, u"sp_xtbb"_s);
    struct Operator {
        QString code;
        bool canLogin;
    };
    std::vector<Operator> operators;
    {
        auto q = c.exec(u"SELECT czybh, sfty FROM sp_czyb ORDER BY czybh"_s);
        while (q.next()) operators.push_back({q.text(u"czybh"_s), q.text(u"sfty"_s) != u"Y"_s});
    }
    // Every code is checked before any role is made, so the message names
    // the first that cannot be a login.
    for (const Operator& o : operators)
        if (!isValidOperatorCode(o.code)) throw db::DbError(u"操作员编号不能作为数据库登录名: "_s + o.code);
    c.execute(u"CREATE TABLE "_s + kInitialPasswords + u" (czybh varchar(50) PRIMARY KEY, mm text NOT NULL)"_s);
    setUpOperatorRoles(c, QString(), catalogRole);
    // One hash serves every row: the password is the same for all.
    const QString hash = hashPassword(initialPassword);
    for (const Operator& o : operators) {
        if (o.code == kAdministratorCode) continue;
        createOperatorRole(c, o.code, initialPassword, o.canLogin);
        c.execute(u"INSERT INTO "_s + kInitialPasswords + u" (czybh, mm) VALUES (?, ?)"_s, {o.code, hash});
        moved.operators << o.code;
    }
    // The administrator needed the shared login's rights to take its tables
    // over, and keeps none of them.
    if (moved.formerOwner != admin && isDirectMember(c, moved.formerOwner, admin))
        c.execute(u"REVOKE "_s + quoted(moved.formerOwner) + u" FROM "_s + quoted(admin));
    tx.commit();
    return moved;
}

bool isInitialPassword(db::Connection& c, const QString& czybh, const QString& password) {
    if (!c.tables().contains(kInitialPasswords)) return false;
    auto q = c.exec(u"SELECT mm FROM "_s + kInitialPasswords + u" WHERE czybh = ?"_s, {czybh});
    return q.next() && verifyPassword(password, q.text(u"mm"_s));
}

void giveInitialPassword(db::Connection& c, const QString& czybh, const QString& password) {
    db::Transaction tx(c);
    if (!c.tables().contains(kInitialPasswords))
        c.execute(u"CREATE TABLE "_s + kInitialPasswords + u" (czybh varchar(50) PRIMARY KEY, mm text NOT NULL)"_s);
    c.execute(u"DELETE FROM "_s + kInitialPasswords + u" WHERE czybh = ?"_s, {czybh});
    c.execute(u"INSERT INTO "_s + kInitialPasswords + u" (czybh, mm) VALUES (?, ?)"_s, {czybh, hashPassword(password)});
    tx.commit();
}

}  // namespace ld::database
