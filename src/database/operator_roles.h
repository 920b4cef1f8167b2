#pragma once

#include <QString>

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
// An account set whose operators' role does not exist still works through
// one shared login, as before; the role work below is then skipped.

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

}  // namespace ld::database
