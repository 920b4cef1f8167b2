#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "kit/db/connection.h"

namespace ld::database {

// On PostgreSQL each operator of an account set logs in to the server as a
// role of their own, whose password the server checks (scram-sha-256):
//
//   <sjkmc>            the account set's logins' role (no login), named as
//                      its database, so that one pg_hba.conf line with
//                      "samerole" lets exactly its members reach it;
//   <sjkmc>-working    the rights of its operators who are not stopped;
//   <sjkmc>_<czybh>    each operator's login role, a member of both;
//   <sjkmc>_00000      the administrator's, which also owns the account set's
//                      database and tables (so runs its schema changes).
//
// No login of an account set holds a server right: the roles are made,
// changed and dropped by the functions of the schema "ledgerdesk" the
// server's administrator installs in every account set's database
// (server/ledgerdesk.sql), which let the administrator touch the roles of
// their own set alone and refuse any role not made for it. The calls below
// go through them, in the caller's transaction (role statements are
// transactional on PostgreSQL, so a failure later in the step undoes them).
//
// The working operators' role reads and writes the business tables and nothing the
// administrator keeps: the operators', rights, initial-password, version and
// company tables are read only, the password column not at all, the system
// settings only in the rows the operators' own commands write, and the
// operation log takes new rows only.
//
// An account set an earlier version made on a server was reached by every PC
// through one shared login that owned its tables, and the program checked
// the operators' passwords itself. Its administrator moves it once
// (moveToOperatorRoles); until then the role work below is skipped where
// the operators' role does not exist.

// Letters and digits only, at most 14, so the role name is a plain identifier.
bool isValidOperatorCode(const QString& czybh);
QString operatorsRoleName(const QString& sjkmc);
QString workingRoleName(const QString& sjkmc);
QString operatorRoleName(const QString& sjkmc, const QString& czybh);

// The same name as the server computes it from SQL text expressions for the
// database and the operator's code, for the server's own checks.
QString operatorRoleNameSql(const QString& databaseExpression, const QString& codeExpression);

// Makes the server tie each new row of the operation log (sp_czrzb) to the
// login that writes it: a login of the account set's operators may add rows
// only under its own operator's code, with that operator's name and the
// server's time whatever the row says. Run in the transaction that makes or
// upgrades the tables and at each of the administrator's logins (where it
// is made again only when it differs), by their owner (the administrator,
// who then owns the check); the server's superuser is not held to it. Nothing on SQLite, where
// the PC's own account is the boundary.
void installLogLoginCheck(db::Connection& c);

// The server-side verifier of a password in PostgreSQL's own form
// ("SCRAM-SHA-256$<iterations>:<salt>$<stored key>:<server key>"). Only the
// verifier reaches the server, so the plain password appears in no statement
// and no server log; it is made only of base64 characters, so it can stand as
// a literal where the server takes no bound values.
QString scramVerifier(const QString& password, int iterations = 4096);

// The message a function of the schema "ledgerdesk" refused a step with, for
// the operator (SQLSTATE LD000), or one the program refused the same way
// (DbError with that code and no driver's text); empty for any other fault.
extern const QString kRefusalCode;
QString serverRefusal(const db::DbError& e);

// True on PostgreSQL when the account set of `c` has its operators' role.
bool hasOperatorRoles(db::Connection& c);

// The operator's role, in the caller's transaction, run by the set's
// administrator. An empty password leaves the role without one (it cannot
// log in until it is given one); a valid `validUntil` makes the password
// expire then. A stopped operator's role may not log in and is no member of
// the operators' role. Each throws DbError on a server refusal.
void createOperatorRole(db::Connection& c, const QString& czybh, const QString& password, bool canLogin,
                        const QDateTime& validUntil = {});
void dropOperatorRole(db::Connection& c, const QString& czybh);
void setOperatorRoleLogin(db::Connection& c, const QString& czybh, bool canLogin);
void setOperatorRolePassword(db::Connection& c, const QString& czybh, const QString& password,
                             const QDateTime& validUntil = {});
// The session's own operator's new password, which no longer expires.
void changeOwnRolePassword(db::Connection& c, const QString& password);

// Gives the operators' role its rights on every table of the account set:
// run by the administrator in the transaction that makes or upgrades the
// tables, and again at each of the administrator's logins, which finishes
// what an earlier step left undone.
void grantOperatorRights(db::Connection& c);

// Makes the account set of `c` (just initialised, connected as its
// administrator) one that operators log in to as themselves, when the
// server's administrator made its roles (see the README): the administrator
// owns its tables, the operators' role may connect to it and nobody else
// may, the seeded password hash goes and the rights are granted. Throws
// DbError with the operator's message when a role named for the set was not
// made for it, or the administrator does not own the database. Without the
// operators' role (a set a superuser made) nothing is done.
void setUpOperatorRoles(db::Connection& c);

// True on PostgreSQL when the account set of `c` is still one of an earlier
// version on a shared login: its tables do not belong to its administrator's
// role.
bool isOnSharedLogin(db::Connection& c);

// The fewest characters of a password the program sets for a server login.
inline constexpr int kMinimumServerPasswordLength = 8;

// How long the initial password a move gives each operator lets them log in.
inline constexpr int kInitialPasswordDays = 30;

// An operator a move gave a login role: the initial password the program
// made for them alone, empty for a stopped operator, who gets none.
struct InitialPassword {
    QString czybh, czyxm, password;
};
// The operators whose login roles a move created; the administrator's role
// is not among them.
struct MovedAccountSet {
    std::vector<InitialPassword> operators;
    QString formerOwner;  // the shared login that owned the tables
};

// A new initial password: 12 letters and digits that cannot be taken for
// one another, from the system's source of randomness.
QString generateInitialPassword();

// Moves the account set of `c` from its shared login to its operators' own
// roles, in one transaction: run by the administrator's own login role (made
// by the server's administrator, a member of the shared login so that it may
// take the tables over). The administrator's role takes the tables, every
// other operator gets a role with an initial password of their own, which
// expires after kInitialPasswordDays (a stopped operator's gets none and may
// not log in),
// the operators' role gets its rights, the passwords the program checked are
// removed, and the administrator's membership of the shared login is given
// up. Every row stays. Throws DbError and leaves everything as it was when
// any step is refused (an operator code that cannot name a role among
// them).
MovedAccountSet moveToOperatorRoles(db::Connection& c);

// True when the session's own login still has a password that expires (the
// initial one a move gave): the operator is asked to change it before
// working. False on SQLite and on a set never moved.
bool isOnInitialPassword(db::Connection& c);

// True when operator `czybh`, whose login just verified `password`, still
// has the initial password the demo account set was made with: the
// administrator is asked to change it before working. The initial password's
// row holds a copy of the operator's stored hash, so the answer costs no
// second verification of the password.
bool isInitialPassword(db::Connection& c, const QString& czybh, const QString& password);

// Records operator `czybh`'s present password as the initial one, which the
// first login asks to change: the demo account set's administrator, whose
// password the README publishes.
void giveInitialPassword(db::Connection& c, const QString& czybh);

// Forgets that operator `czybh` has an initial password: their password was
// changed. Runs inside the change's transaction.
void forgetInitialPassword(db::Connection& c, const QString& czybh);

}  // namespace ld::database
