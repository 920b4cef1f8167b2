#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "kit/db/connection.h"

namespace ld::database {

// The program's identity as the version row and the catalog record it.
inline const QString kApplicationId = QStringLiteral("stockwarden");
inline const QString kVersion = QStringLiteral("V3.06.18");
inline const QString kAdministrator = QStringLiteral("00000");

// What a new account set starts with besides the schema.
struct SeedOptions {
    QString administratorPassword;  // hashed before it is stored
    QString companyName = QStringLiteral("本公司");
};

// Where account sets live. For SQLite `server.file` is ignored and `folder`
// holds one file per account set plus the catalog file; for PostgreSQL the
// server settings are used with the database names given.
struct AccountSetServer {
    db::ConnectionSettings server;
    QString folder;
    QString catalogName = QStringLiteral("ledgerdesk_catalog");
};

struct AccountSetEntry {
    QString sjkmc;  // the database (SQLite file name without ".db", or PostgreSQL database)
    QString ztmc;   // the account-set name shown in the chooser
    QString xtbs;
    QString bbh;
};

// Checks a database name built by the program or typed by the operator:
// lower-case letters, digits and "_", starting with a letter, at most 48.
bool isValidDatabaseName(const QString& name);

db::ConnectionSettings accountSetSettings(const AccountSetServer& where, const QString& sjkmc);
bool accountSetExists(const AccountSetServer& where, const QString& sjkmc);
// True when the account set's database exists and holds its tables (on
// PostgreSQL an empty database made by the server's administrator is not).
bool isAccountSetInitialised(const AccountSetServer& where, const QString& sjkmc);

// Creates the tables and seed rows in an empty, open database.
void initializeAccountSet(db::Connection& c, const SeedOptions& seed);
// Creates a new account set (database + schema + seed) and records it in the
// catalog. On PostgreSQL the database is made through the catalog unless the
// server's administrator made it empty beforehand; either way it is
// initialised here, with the login of `where`, and its operators' roles are
// set up (database/operator_roles.h).
std::unique_ptr<db::Connection> createAccountSet(const AccountSetServer& where, const QString& sjkmc,
                                                 const QString& ztmc, const SeedOptions& seed);
std::unique_ptr<db::Connection> openAccountSet(const AccountSetServer& where, const QString& sjkmc);

// Opens the catalog, creating its table when missing. A PostgreSQL catalog
// database is made by the server's administrator (see the README).
std::unique_ptr<db::Connection> openCatalog(const AccountSetServer& where);
// Lists the account set under its name, or renames its row; a name another
// account set has is refused (DbError with accountSetNameTakenMessage) and
// nothing changes. On a server set up as the README says, only the set's
// administrator may, and for their own set alone.
void registerAccountSet(db::Connection& catalog, const AccountSetEntry& entry);
QString accountSetNameTakenMessage(const QString& ztmc);
// Lets the role `catalogRole` read a PostgreSQL catalog's list of account
// sets and gives the list to the catalog database's owner, when the login of
// `catalog` may: for a catalog an earlier version's shared login made.
void shareCatalog(db::Connection& catalog, const QString& catalogRole);
// The companies of an account set as its login lists them before anyone logs
// in: on a server only the catalog is readable then, so the administrator's
// login keeps a copy of each set's company names there (PostgreSQL only).
struct PublishedCompany {
    QString gsbh;
    QString gsmc;
    bool operator==(const PublishedCompany&) const = default;
};
// Replaces the copy for `sjkmc`, in one transaction; makes the catalog's
// table when missing, readable by `catalogRole` and owned like the list.
void publishCompanies(db::Connection& catalog, const QString& catalogRole, const QString& sjkmc,
                      const std::vector<PublishedCompany>& companies);
// The copy for `sjkmc`, by gsbh; none when nothing was published.
std::vector<PublishedCompany> publishedCompanies(db::Connection& catalog, const QString& sjkmc);
// The account sets of this program and version; an empty sjkmc lists them all.
std::vector<AccountSetEntry> listAccountSets(db::Connection& catalog, const QString& sjkmc = {});

// Creates or drops a PostgreSQL database through the database `via` names
// (no-op for SQLite, whose file is made on open). The program goes through
// its catalog; it never opens the server's maintenance database.
void createDatabase(const db::ConnectionSettings& via, const QString& name, const QString& templateName = {});
void dropDatabase(const db::ConnectionSettings& via, const QString& name);

}  // namespace ld::database
