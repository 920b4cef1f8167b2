#pragma once

#include <QString>
#include <QStringList>

#include "kit/db/connection.h"

namespace ld::database {

// On PostgreSQL each operator of an account set logs in to the server as a
// role of their own, whose password the server checks (scram-sha-256):
//
//   <sjkmc>            the account set's operators' role (no login), named as
//                      its database, so that one pg_hba.conf line with
//                      "samerole" lets exactly its members reach it;
//   <sjkmc>_<czybh>    each operator's login role, a member of the above;
//   <sjkmc>_00000      the administrator's, which also owns the account set's
//                      database and tables (so runs its schema changes) and
//                      may create roles (so manages the operators).
//
// The operators' role reads and writes the business tables and nothing that
// grants rights or changes logins: the operators' and rights tables are read
// only, and the password column not at all.
//
// An account set an earlier version made on a server was reached by every PC
// through one shared login that owned its tables, and the program checked
// the operators' passwords itself. Its administrator moves it once
// (moveToOperatorRoles); until then the role work below is skipped where
// the operators' role does not exist.

// Letters and digits only, at most 14, so the role name is a plain identifier.
bool isValidOperatorCode(const QString& czybh);
QString operatorsRoleName(const QString& sjkmc);
QString operatorRoleName(const QString& sjkmc, const QString& czybh);

// The server-side verifier of a password in PostgreSQL's own form
// ("SCRAM-SHA-256$<iterations>:<salt>$<stored key>:<server key>"). Only the
// verifier reaches the server, so the plain password appears in no statement
// and no server log; it is made only of base64 characters, so it can stand as
// a literal where the server takes no bound values.
QString scramVerifier(const QString& password, int iterations = 4096);

// True on PostgreSQL when the account set of `c` has its operators' role.
bool hasOperatorRoles(db::Connection& c);

// The operator's role, in the caller's transaction (role statements are
// transactional on PostgreSQL, so a failure later in the step undoes them).
// Each throws DbError on a server refusal.
void createOperatorRole(db::Connection& c, const QString& czybh, const QString& password, bool canLogin);
void dropOperatorRole(db::Connection& c, const QString& czybh);
void setOperatorRoleLogin(db::Connection& c, const QString& czybh, bool canLogin);
void setOperatorRolePassword(db::Connection& c, const QString& czybh, const QString& password);

// Gives the operators' role its rights on every table of the account set:
// run by the administrator after the tables are made or upgraded.
void grantOperatorRights(db::Connection& c);

// Makes the account set of `c` (just initialised, connected as its
// administrator or a superuser) one that operators log in to as themselves:
// the operators' role and the administrator's role exist, the administrator
// owns the database and its tables, the operators' role may connect to it
// and nobody else may, and the rights are granted. `catalogRole` (the role
// named as the catalog database, when it exists) lets the administrator
// reach the catalog.
void setUpOperatorRoles(db::Connection& c, const QString& administratorPassword, const QString& catalogRole);

// True on PostgreSQL when the account set of `c` is still one of an earlier
// version on a shared login: its tables do not belong to its administrator's
// role.
bool isOnSharedLogin(db::Connection& c);

// The operators whose login roles a move created, each with the initial
// password; the administrator's role is not among them.
struct MovedAccountSet {
    QStringList operators;
    QString formerOwner;  // the shared login that owned the tables
};

// Moves the account set of `c` from its shared login to its operators' own
// roles, in one transaction: run by the administrator's own login role (made
// by the server's administrator, a member of the shared login so that it may
// take the tables over). The administrator's role takes the tables, every
// other operator gets a role with `initialPassword` (a stopped operator's may
// not log in), the operators' role gets its rights, the passwords the program
// checked are removed, and the administrator's membership of the shared login
// is given up. Every row stays. Throws DbError and leaves everything as it
// was when any step is refused (an operator code that cannot name a role
// among them).
MovedAccountSet moveToOperatorRoles(db::Connection& c, const QString& initialPassword, const QString& catalogRole);

// True when `password` is the initial password a move gave operator
// `czybh` (or the one the demo account set was made with): the operator is
// asked to change it before working. Readable by the operator's own login;
// false on a set never given one.
bool isInitialPassword(db::Connection& c, const QString& czybh, const QString& password);

// Records `password` as operator `czybh`'s initial password, which the first
// login asks to change: the demo account set's administrator, whose password
// the README publishes.
void giveInitialPassword(db::Connection& c, const QString& czybh, const QString& password);

}  // namespace ld::database
