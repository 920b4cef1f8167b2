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

QString quoted(const QString& name) {
    return db::SqlDialect::quoteIdentifier(name);
}

QString currentDatabase(db::Connection& c) {
    return c.scalar(u"SELECT current_database()"_s).toString();
}

bool roleExists(db::Connection& c, const QString& role) {
    return c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {role});
}

const QString kAdministratorCode = u"00000"_s;
const QString kKeeper = u"ledgerdesk_keeper"_s;

// Where an earlier step of the move kept the initial passwords' hashes:
// read only, like the operators' table, where a set still has it.
const QString kInitialPasswords = u"sp_czycsmmb"_s;

QString databaseOwner(db::Connection& c) {
    return c.scalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"_s)
        .toString();
}

QString tableOwner(db::Connection& c, const QString& table) {
    return c
        .scalar(u"SELECT tableowner FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?"_s,
                {table})
        .toString();
}

}  // namespace

bool isValidOperatorCode(const QString& czybh) {
    static const QRegularExpression re(u"^[A-Za-z0-9]{1,14}$"_s);
    return re.match(czybh).hasMatch();
}

QString operatorsRoleName(const QString& sjkmc) {
    return sjkmc;
}

QString workingRoleName(const QString& sjkmc) {
    return sjkmc + u"-working"_s;
}

// operatorRoleNameSql gives the server the same name.
QString operatorRoleName(const QString& sjkmc, const QString& czybh) {
    return sjkmc + u"_"_s + czybh.toLower();
}

QString operatorRoleNameSql(const QString& databaseExpression, const QString& codeExpression) {
    return databaseExpression + u" || '_' || pg_catalog.lower("_s + codeExpression + u")"_s;
}

namespace {
const QString kLogCheck = u"czrzb_login_check"_s;
}  // namespace

void installLogLoginCheck(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) return;
    // Only the set's own logins are held to it (members of the logins' role
    // named as the database): the server's superuser, and the shared login
    // of a set an earlier version made, write as before. A row of theirs
    // carries their own code, their name as the operators' table has it and
    // the server's time; the PC's name and address stay the PC's. The
    // function runs with the writer's rights and reads the server's catalog
    // and the operators' table (the set's own) alone.
    const QString body =
              u"\nBEGIN\n"
              // Nested, so that the membership is asked of a role that exists.
              u"    IF EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = session_user AND NOT rolsuper)\n"
              u"       AND EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = pg_catalog.current_database())\n"
              u"    THEN\n"
              u"        IF pg_catalog.pg_has_role(session_user, pg_catalog.current_database(), 'MEMBER')\n"
              u"        THEN\n"
              u"            IF session_user::text IS DISTINCT FROM "_s +
              operatorRoleNameSql(u"pg_catalog.current_database()::text"_s, u"NEW.czybh::text"_s) +
              u" THEN\n"
              u"                RAISE EXCEPTION USING ERRCODE = '"_s + kRefusalCode +
              u"', MESSAGE = '操作日志只能记录本人的操作!';\n"
              u"            END IF;\n"
              u"            NEW.czyxm := (SELECT o.czyxm FROM public.sp_czyb o\n"
              u"                           WHERE pg_catalog.lower(o.czybh) OPERATOR(pg_catalog.=) "
              u"pg_catalog.lower(NEW.czybh)\n"
              u"                           ORDER BY o.czybh OPERATOR(pg_catalog.=) NEW.czybh DESC LIMIT 1);\n"
              u"            NEW.czsj := LOCALTIMESTAMP(0);\n"
              u"        END IF;\n"
              u"    END IF;\n"
              u"    RETURN NEW;\n"
              u"END\n"_s;
    // Made again only where it differs (an account set an earlier version
    // made): replacing the trigger locks the log against every PC for a
    // moment.
    if (c.exists(u"SELECT 1 FROM pg_proc p JOIN pg_trigger t ON t.tgfoid = p.oid "
                 u"WHERE p.proname = ? AND p.pronamespace = 'public'::regnamespace AND p.prosrc = ? "
                 u"AND t.tgname = ? AND t.tgrelid = 'public.sp_czrzb'::regclass"_s,
                 {kLogCheck, body, kLogCheck}))
        return;
    c.execute(u"CREATE OR REPLACE FUNCTION public."_s + kLogCheck +
              u"() RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$"_s + body +
              u"$f$"_s);
    c.execute(u"CREATE OR REPLACE TRIGGER "_s + kLogCheck + u" BEFORE INSERT OR UPDATE ON public.sp_czrzb "_s +
              u"FOR EACH ROW EXECUTE FUNCTION public."_s + kLogCheck + u"()"_s);
}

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
           u"$"_s + QString::fromLatin1(storedKey.toBase64()) + u":"_s +
           QString::fromLatin1(serverKey.toBase64());
}

const QString kRefusalCode = u"LD000"_s;

QString serverRefusal(const db::DbError& e) {
    if (e.code() != kRefusalCode) return {};
    if (e.driverMessage().isEmpty()) return e.message();
    // The driver's text: "ERROR:  <message>" and the context on the lines after.
    QString text = e.driverMessage();
    if (const qsizetype at = text.indexOf(u"ERROR:"_s); at >= 0) text = text.mid(at + 6);
    return text.section(u'\n', 0, 0).trimmed();
}

bool hasOperatorRoles(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) return false;
    return c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = current_database()"_s);
}

namespace {

// A valid time as the server reads it; none: the password does not expire.
QVariant expiry(const QDateTime& validUntil) {
    return validUntil.isValid() ? QVariant(validUntil.toUTC().toString(Qt::ISODate))
                                : QVariant(QMetaType(QMetaType::QString));
}

// A boolean as the server reads it from a bound value.
QString flag(bool on) {
    return on ? u"true"_s : u"false"_s;
}

QVariant verifierOf(const QString& password) {
    return password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(scramVerifier(password));
}

}  // namespace

void createOperatorRole(db::Connection& c, const QString& czybh, const QString& password, bool canLogin,
                        const QDateTime& validUntil) {
    c.execute(u"SELECT ledgerdesk.create_operator(?, ?, CAST(? AS boolean), CAST(? AS timestamptz))"_s,
              {czybh, verifierOf(password), flag(canLogin), expiry(validUntil)});
}

void dropOperatorRole(db::Connection& c, const QString& czybh) {
    c.execute(u"SELECT ledgerdesk.drop_operator(?)"_s, {czybh});
}

void setOperatorRoleLogin(db::Connection& c, const QString& czybh, bool canLogin) {
    c.execute(u"SELECT ledgerdesk.set_operator_login(?, CAST(? AS boolean))"_s, {czybh, flag(canLogin)});
}

void setOperatorRolePassword(db::Connection& c, const QString& czybh, const QString& password,
                             const QDateTime& validUntil) {
    c.execute(u"SELECT ledgerdesk.set_operator_password(?, ?, CAST(? AS timestamptz))"_s,
              {czybh, verifierOf(password), expiry(validUntil)});
}

void changeOwnRolePassword(db::Connection& c, const QString& password) {
    c.execute(u"SELECT ledgerdesk.change_own_password(?)"_s, {verifierOf(password)});
}

void grantOperatorRights(db::Connection& c) {
    // One routine on the server grants them, for the program's steps and
    // for the server's administrator bringing an earlier set-up's set under
    // these rights alike.
    c.execute(u"SELECT ledgerdesk.grant_operator_rights()"_s);
}

namespace {

bool isRoleFor(db::Connection& c, const QString& role, const QString& mark) {
    return c.exists(
        u"SELECT 1 FROM pg_roles WHERE rolname = ? AND NOT rolsuper AND NOT rolcreaterole "
        u"AND shobj_description(oid, 'pg_authid') = ?"_s,
        {role, mark});
}

QString markOf(const QString& sjkmc, const QString& kind) {
    return u"ledgerdesk account set "_s + sjkmc + u": "_s + kind;
}

}  // namespace

void setUpOperatorRoles(db::Connection& c) {
    const QString database = currentDatabase(c);
    const QString group = operatorsRoleName(database);
    const QString admin = operatorRoleName(database, kAdministratorCode);
    if (!roleExists(c, group)) return;
    for (const auto& [role, kind] :
         {std::pair{group, u"logins"_s}, std::pair{workingRoleName(database), u"working operators"_s},
          std::pair{admin, u"operator 00000"_s}})
        if (!isRoleFor(c, role, markOf(database, kind)))
            throw db::DbError(u"数据库服务器上已有登录名 "_s + role + u",它不属于此账套,不能使用!"_s, {}, {},
                              kRefusalCode);
    // The keeper owns the database (server/ledgerdesk.sql): an owner among
    // the set's logins could create extensions and give the database
    // defaults that every session there, the superuser's included, starts
    // with.
    if (databaseOwner(c) != kKeeper)
        throw db::DbError(u"账套数据库 "_s + database + u" 不属于 "_s + kKeeper +
                              u",请由数据库服务器的超级用户按说明再运行 server/ledgerdesk.sql!"_s,
                          {}, {}, kRefusalCode);
    // Made by an earlier version's shared login: the administrator becomes
    // the owner, so that the schema changes run under their login.
    QStringList foreign;
    {
        auto q = c.exec(
            u"SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND tableowner <> ? "
            u"ORDER BY tablename"_s,
            {admin});
        while (q.next()) foreign << q.value(0).toString();
    }
    for (const QString& table : foreign)
        c.execute(u"ALTER TABLE "_s + quoted(table) + u" OWNER TO "_s + quoted(admin));
    // The operation log's check is the administrator's like the log itself.
    if (c.exists(u"SELECT 1 FROM pg_proc WHERE proname = ? AND pronamespace = 'public'::regnamespace "
                 u"AND pg_get_userbyid(proowner) <> ?"_s,
                 {kLogCheck, admin}))
        c.execute(u"ALTER FUNCTION public."_s + kLogCheck + u"() OWNER TO "_s + quoted(admin));
    // The server checks the passwords now: the seeded hash goes.
    c.execute(u"UPDATE sp_czyb SET mm = ''"_s);
    // Who may connect is the keeper's to say: add_account_set left the
    // database open to the set's logins' role alone.
    grantOperatorRights(c);
}

bool isOnSharedLogin(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) return false;
    return tableOwner(c, u"sp_xtbb"_s) != operatorRoleName(currentDatabase(c), kAdministratorCode);
}

QString generateInitialPassword() {
    static const QString letters = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789"_s;
    QString out;
    for (int i = 0; i < 12; ++i)
        out += letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size()))));
    return out;
}

MovedAccountSet moveToOperatorRoles(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres) throw db::DbError(u"只有数据库服务器上的账套需要转换"_s);
    const QString database = currentDatabase(c);
    const QString admin = operatorRoleName(database, kAdministratorCode);
    // The server's administrator makes the administrator's role; the move
    // gives it no password of the program's choosing.
    if (!roleExists(c, admin)) throw db::DbError(u"数据库服务器上没有系统管理员的登录名: "_s + admin);
    MovedAccountSet moved;
    db::Transaction tx(c);
    moved.formerOwner = tableOwner(c, u"sp_xtbb"_s);
    struct Operator {
        QString code, name;
        bool canLogin;
    };
    std::vector<Operator> operators;
    {
        auto q = c.exec(u"SELECT czybh, czyxm, sfty FROM sp_czyb ORDER BY czybh"_s);
        while (q.next())
            operators.push_back({q.text(u"czybh"_s), q.text(u"czyxm"_s), q.text(u"sfty"_s) != u"Y"_s});
    }
    // Every code is checked before any role is made, so the message names
    // the first that cannot be a login.
    for (const Operator& o : operators)
        if (!isValidOperatorCode(o.code)) throw db::DbError(u"操作员编号不能作为数据库登录名: "_s + o.code);
    setUpOperatorRoles(c);
    if (!roleExists(c, operatorsRoleName(database)))
        throw db::DbError(u"数据库服务器上没有此账套的操作员角色: "_s + operatorsRoleName(database));
    // The initial password expires on the server; a stopped operator gets
    // none.
    const QDateTime expires = c.serverTime().addDays(kInitialPasswordDays);
    for (const Operator& o : operators) {
        if (o.code == kAdministratorCode) continue;
        const QString password = o.canLogin ? generateInitialPassword() : QString();
        createOperatorRole(c, o.code, password, o.canLogin, expires);
        moved.operators.push_back({o.code, o.name, password});
    }
    // The administrator needed the shared login's rights to take its tables
    // over, and keeps none of them.
    if (moved.formerOwner != admin) c.execute(u"SELECT ledgerdesk.leave_role(?)"_s, {moved.formerOwner});
    tx.commit();
    return moved;
}

bool isOnInitialPassword(db::Connection& c) {
    if (c.backend() != db::Backend::Postgres || !hasOperatorRoles(c)) return false;
    return c.exists(
        u"SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolvaliduntil IS NOT NULL "
        u"AND rolvaliduntil <> 'infinity'"_s);
}

bool isInitialPassword(db::Connection& c, const QString& czybh, const QString& password) {
    if (!c.tables().contains(kInitialPasswords)) return false;
    QString initial, current;
    {
        auto q = c.exec(u"SELECT i.mm AS initial, o.mm AS current FROM "_s + kInitialPasswords +
                            u" i INNER JOIN sp_czyb o ON o.czybh = i.czybh WHERE i.czybh = ?"_s,
                        {czybh});
        if (!q.next()) return false;
        initial = q.text(u"initial"_s);
        current = q.text(u"current"_s);
    }
    // The row holds the operator's own stored hash while the password is the
    // initial one: the login's verification already covers it.
    if (initial == current) return true;
    // A row that holds a hash of its own (an earlier version's, or one the
    // operator's hash was made again since) is verified this once and then
    // kept as the operator's hash, or removed when the password was changed.
    const bool same = verifyPassword(password, initial);
    db::Transaction tx(c);
    if (same)
        c.execute(u"UPDATE "_s + kInitialPasswords + u" SET mm = ? WHERE czybh = ? AND mm = ?"_s,
                  {current, czybh, initial});
    else
        c.execute(u"DELETE FROM "_s + kInitialPasswords + u" WHERE czybh = ? AND mm = ?"_s, {czybh, initial});
    tx.commit();
    return same;
}

void giveInitialPassword(db::Connection& c, const QString& czybh) {
    db::Transaction tx(c);
    if (!c.tables().contains(kInitialPasswords))
        c.execute(u"CREATE TABLE "_s + kInitialPasswords +
                  u" (czybh varchar(50) PRIMARY KEY, mm text NOT NULL)"_s);
    c.execute(u"DELETE FROM "_s + kInitialPasswords + u" WHERE czybh = ?"_s, {czybh});
    c.execute(u"INSERT INTO "_s + kInitialPasswords + u" (czybh, mm) SELECT czybh, mm FROM sp_czyb WHERE czybh = ?"_s,
              {czybh});
    tx.commit();
}

void forgetInitialPassword(db::Connection& c, const QString& czybh) {
    if (c.tables().contains(kInitialPasswords))
        c.execute(u"DELETE FROM "_s + kInitialPasswords + u" WHERE czybh = ?"_s, {czybh});
}

}  // namespace ld::database
